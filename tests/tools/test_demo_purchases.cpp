/*
 * Plays a whole purchase through the wizard's own widgets: a new supplier, an invoice file, two
 * kinds of product line, prices, payment, review and submit. The helpers send key presses and
 * choices as a user would, and the wizard's state is read alongside the widgets to confirm each
 * step. One demo back-end serves the class, while each test gets its own window. At the end the
 * request the back-end received is compared with what was entered.
 */
#include "app/screen_catalog.h"
#include "catalogue/ai_sheet_parts.h"
#include "catalogue/ai_template_generator_sheet.h"
#include "platform/file_picker.h"
#include "purchases/add_purchase_order_screen.h"
#include "purchases/create_store_dialog.h"
#include "purchases/purchase_line_card.h"
#include "purchases/purchase_wizard_state.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "tools/demo_session.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/write_button.h"
#include "core/format.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace test_demo_purchases {

namespace {
using State = PurchaseWizardState;

// Picks an entry as a user would. setCurrentIndex alone does not emit activated, which Qt keeps
// for a user's choice, so it is emitted by hand for code that listens to it. A failed check
// returns from this helper only, and the calling test runs on.
void choose(QComboBox *combo, int index)
{
    QVERIFY(combo && combo->count() > index);
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// Selects the old text before typing, so the new text replaces it: a field holding "0" ends as
// "100", not "0100".
void typeInto(QLineEdit *field, const QString &text)
{
    QVERIFY(field);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}
} // namespace

// The wizard walked as a person would, against the demo store.
class TestDemoPurchases : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    ScreenFixture f;

    template<typename T>
    T *find(const QString &name) const
    {
        return f.window->findChild<T *>(name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startDemoSession(this);
        QVERIFY(backend);
        // Points the PIN lookup at the demo back-end. The supplier dialog below counts on its
        // answer for the city and state.
        qputenv("DORMEK_PINCODE_BASE_URL", backend->rootUrl().toUtf8());
        registerAppScreens(ScreenRegistry::instance());
    }
    void init()
    {
        f.openWindow(QSize(1366, 768));
        f.showWindow();
    }
    void cleanup()
    {
        // The picker is set globally, so it is reset here to keep one test's answer out of the
        // next, even after a failure.
        FilePicker::setPickerForTests({});
        f.closeWindow();
    }

    void enteringAPurchaseFromEndToEnd()
    {
        // Gives the wizard a page to return to when it closes itself after the submit.
        f.navigator->push(new QWidget);   // the page that opened the wizard
        auto *screen = new AddPurchaseOrderScreen(QStringLiteral("1"));
        // Turns null when the wizard is deleted, which is how the end of the test sees that it has
        // closed.
        QPointer<AddPurchaseOrderScreen> alive(screen);
        f.navigator->push(screen);
        State *state = screen->state();
        QTRY_VERIFY(!state->isLoading());
        // The godowns come with the first load, and each product line needs one later on.
        QVERIFY(!state->godowns().isEmpty());

        // A supplier the back-end does not know: registered with its PIN's city and state.
        typeInto(find<QLineEdit>(QStringLiteral("supplierSearchField")), QStringLiteral("Green"));
        // The row may not exist yet, so the null test has to come before isVisible() on every
        // poll.
        QTRY_VERIFY(find<QPushButton>(QStringLiteral("createSupplierRow")) &&
                    find<QPushButton>(QStringLiteral("createSupplierRow"))->isVisible());
        QTest::mouseClick(find<QPushButton>(QStringLiteral("createSupplierRow")), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<CreateStoreDialog *>(f.host->topModalContent()));
        auto *dialog = qobject_cast<CreateStoreDialog *>(f.host->topModalContent());
        typeInto(dialog->field(PartnerStoreForm::StoreName), QStringLiteral("Green Valley"));
        // The same button leads through all the dialog's steps, so each press here moves on by one
        // until its text turns to "Finish".
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        typeInto(dialog->field(PartnerStoreForm::Pin), QStringLiteral("560001"));
        // The city arrives from the PIN lookup, so it is polled for. The state is then compared at
        // once, so both must be filled in together.
        QTRY_COMPARE(dialog->field(PartnerStoreForm::City)->text(), QStringLiteral("Bengaluru"));
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("stateChoice"))->currentText(), QStringLiteral("Karnataka"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("gstPanel")), Qt::LeftButton);
        typeInto(dialog->field(PartnerStoreForm::GstIn), QStringLiteral("29AAAAA0000A1Z5"));
        QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Finish"));
        // mouseClick sends one press and does not repeat it, so the button has to be ready to take
        // it first.
        QTRY_VERIFY(!dialog->saveButton()->property(kPressesDead).toBool());
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 0);
        // The wizard takes the registered store once the dialog's answer reaches it.
        QTRY_COMPARE(state->selectedSupplierName(), std::optional<QString>(QStringLiteral("Green Valley (29AAAAA0000A1Z5)")));
        // The field shows the bare name, while the state's text also carries the GSTIN in
        // brackets.
        QCOMPARE(find<QLineEdit>(QStringLiteral("supplierSearchField"))->text(), QStringLiteral("Green Valley"));

        typeInto(find<QLineEdit>(QStringLiteral("invoiceNumberField")), QStringLiteral("INV-100"));
        // Stands in for the system's file dialog. It answers only when "pdf" is among the
        // extensions asked for, so a wrong filter would leave the title below unchanged. The list
        // is taken by value, so the coroutine holds its own copy.
        FilePicker::setPickerForTests([](QStringList extensions) -> QCoro::Task<std::optional<QString>> {
            co_return extensions.contains(QStringLiteral("pdf")) ? std::optional<QString>(QStringLiteral("C:\\Bills\\inv-7.pdf"))
                                                                 : std::nullopt;
        });
        QTest::mouseClick(find<QPushButton>(QStringLiteral("invoiceFileArea")), Qt::LeftButton);
        // Only the file's name is shown: "C:\Bills\inv-7.pdf" becomes "inv-7.pdf".
        QTRY_COMPARE(find<QLabel>(QStringLiteral("invoiceFileTitle"))->text(), QStringLiteral("inv-7.pdf"));
        QTest::mouseClick(screen->stepButton(), Qt::LeftButton);
        QCOMPARE(state->currentStep(), int(State::Products));

        // One line from the catalogue, one from a template the AI writes.
        typeInto(find<QLineEdit>(QStringLiteral("productSearchField")), QStringLiteral("rice"));
        QTRY_VERIFY(find<QPushButton>(QStringLiteral("productResultRow")) &&
                    find<QPushButton>(QStringLiteral("productResultRow"))->isVisible());
        QTest::mouseClick(find<QPushButton>(QStringLiteral("productResultRow")), Qt::LeftButton);
        // The card is waited for before the field is used again, so the first line is in place
        // when the next search begins.
        QTRY_COMPARE(screen->lineCards().size(), 1);
        typeInto(find<QLineEdit>(QStringLiteral("productSearchField")), QStringLiteral("mango pickle"));
        QTRY_VERIFY(find<QPushButton>(QStringLiteral("addNewProductRow")) &&
                    find<QPushButton>(QStringLiteral("addNewProductRow"))->isVisible());
        QTest::mouseClick(find<QPushButton>(QStringLiteral("addNewProductRow")), Qt::LeftButton);
        QTRY_VERIFY(f.host->topModalContent() &&
                    f.host->topModalContent()->findChild<AiActionButton *>(QStringLiteral("aiGenerateButton")));
        QWidget *sheet = f.host->topModalContent();
        auto *generator = sheet->findChild<AiProductTemplateGeneratorSheet *>();
        // findChild looks only at descendants, so when the modal content is itself the generator
        // it has to be cast instead.
        if (!generator)
            generator = qobject_cast<AiProductTemplateGeneratorSheet *>(sheet);
        QVERIFY(generator);
        // The text searched for is carried over as the description, so nothing is typed before
        // generating.
        QCOMPARE(generator->descriptionField()->toPlainText(), QStringLiteral("mango pickle"));
        QTest::mouseClick(sheet->findChild<AiActionButton *>(QStringLiteral("aiGenerateButton")), Qt::LeftButton);
        QTRY_VERIFY(sheet->findChild<AiActionButton *>(QStringLiteral("aiPublishButton"))->isVisible());
        QTest::mouseClick(sheet->findChild<AiActionButton *>(QStringLiteral("aiPublishButton")), Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 0);
        // At least two and not exactly two: the test leaves room for a template that brings more
        // than one line.
        QTRY_VERIFY(screen->lineCards().size() >= 2);

        // Leaving with unpriced lines is refused; then every line gets its prices and godown.
        QTest::mouseClick(screen->stepButton(), Qt::LeftButton);
        // The step is compared without waiting, so the refusal must come within the click itself.
        QCOMPARE(state->currentStep(), int(State::Products));
        for (PurchaseLineCard *card : screen->lineCards()) {
            typeInto(card->numberField(State::Cost), QStringLiteral("100"));
            typeInto(card->numberField(State::Selling), QStringLiteral("120"));
            choose(card->godownChoice(), 0);
        }
        QTest::mouseClick(screen->stepButton(), Qt::LeftButton);
        QCOMPARE(state->currentStep(), int(State::Payment));
        // The amount paid is already filled with the full total, to two decimals. It is left
        // alone, and the request at the end says "PAID".
        QCOMPARE(find<QLineEdit>(QStringLiteral("amountPaidField"))->text(), Format::fixed(state->total(), 2));
        QCOMPARE(screen->stepButton()->text(), QStringLiteral("Review"));
        // This choice is what the bank id in the request is checked for below.
        choose(find<QComboBox>(QStringLiteral("paymentMethodChoice")), 0);
        QTest::mouseClick(screen->stepButton(), Qt::LeftButton);
        QCOMPARE(state->currentStep(), int(State::Review));
        QCOMPARE(find<QLabel>(QStringLiteral("reviewInvoiceFile"))->text(), QStringLiteral("inv-7.pdf"));
        QCOMPARE(screen->stepButton()->text(), QStringLiteral("Submit"));

        QTRY_VERIFY(!screen->stepButton()->property(kPressesDead).toBool());
        QTest::mouseClick(screen->stepButton(), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Purchase Order Created!"));
        // The wizard is gone from here on, so screen and state must not be used again. What
        // follows reads only the back-end and the host.
        QTRY_VERIFY(!alive);
        const auto entries = backend->requestsTo("POST", QStringLiteral("/create-purchase-entry/"));
        // Exactly one entry: the single press of "Submit" must not post the purchase twice.
        QCOMPARE(entries.size(), 1);
        const Json body = entries.at(0).json();
        QCOMPARE(jsonText(body["supplier_invoice_id"]), QStringLiteral("INV-100"));
        QCOMPARE(jsonText(body["payment_status"]), QStringLiteral("PAID"));
        QVERIFY(body["items"].size() >= 2);
        QVERIFY(body.contains("payment_method_store_bank_id"));
        f.host->clearSnackBars();
    }
};

DORMEK_TEST_MAIN(TestDemoPurchases)
} // namespace test_demo_purchases

#include "test_demo_purchases.moc"
