#include "app/screen_catalog.h"
#include "core/api_service.h"
#include "core/write_once.h"
#include "purchases/add_purchase_order_screen.h"
#include "purchases/create_store_dialog.h"
#include "purchases/payment_review_screens.h"
#include "purchases/purchase_screen.h"
#include "purchases/purchase_wizard_state.h"
#include "purchases/supplier_details_screen.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_registry.h"
#include "ui/kit/write_button.h"
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

namespace test_purchase_writes {

namespace {
using namespace std::chrono_literals;
using State = PurchaseWizardState;

Json J(const char *text) { return Json::parse(text); }

const QString kRegister = QStringLiteral("/store-registration-by-store/");
const QString kCreate = QStringLiteral("/create-purchase-entry/");
const QString kEntries = QStringLiteral("/view-purchase-entry/");
const QString kSearch = QStringLiteral("/search-store/");

// The purchase writes: the scan road's supplier registration and its confirmation, the manual
// wizard's partner store registration and its submission.
enum Site { SupplierStep, ConfirmPurchase, PartnerStore, ManualWizard };
enum End { HeldAndPressedAgain, NoAnswerInTime, Refused };

// A reading whose supplier is not known yet (nothing is looked up until asked).
Json scanReading()
{
    return Json{{"job_status", "done"},
                {"response", Json{{"supplier_details", Json{{"supplier_name", "Kaveri Foods"}, {"supplier_gst_in", "29ABCDE1234F1Z5"}}},
                                  {"invoice_id", "INV-9"},
                                  {"invoice_date", "2024-03-15"},
                                  {"product_data", J(R"([{"quantity": 2, "rate": 10, "products_combination_template_id": "45"}])")}}}};
}
} // namespace

class TestPurchaseWrites : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;

    // What a site is, once opened and filled up to its write.
    struct Opened
    {
        QPointer<QWidget> form;              // the page or dialog that writes
        QPointer<QAbstractButton> button;    // what sends
        QString thing;                       // the owner's word for what it writes
        QString listPath;                    // what shows whether it was written
        bool closesWhenUnsure = true;        // else it stays, locked
        std::function<void()> reachConfirm;  // the press that brings the button up as a confirmation
        std::function<bool()> inputKept;
    };

    template<typename T>
    T *find(const QString &name) const
    {
        return f.window->findChild<T *>(name);
    }

    void typeInto(QLineEdit *field, const QString &text)
    {
        QVERIFY(field);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    void serveWizardStartup()
    {
        backend->on("POST", QStringLiteral("/units/"), FakeResponse::envelope(200, J(R"([{"id": 2, "code": "PCS", "name": "Pieces"}])")));
        backend->on("POST", QStringLiteral("/godowns/"), FakeResponse::envelope(200, J(R"([{"id": 1, "name": "Main"}])")));
        backend->on("POST", QStringLiteral("/racks/"), FakeResponse::envelope(200, J(R"([{"id": 11, "name": "A1", "godown": 1}])")));
        backend->on("POST", QStringLiteral("/store-bank-details/"),
                    FakeResponse::envelope(200, J(R"([{"id": 6, "bank_name": "Cash", "account_number_or_upi_id": "CASH-IN-HAND"}])")));
    }

    PurchaseScreen *openRegister()
    {
        auto *page = new PurchaseScreen(QStringLiteral("store-1"), QStringLiteral("Dosa Corner"));
        (void)f.navigator->push(page);
        [&] { QTRY_COMPARE(backend->countOf("POST", kEntries), 1); }();
        return page;
    }

    Opened openSupplierStep()
    {
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Home"), QStringLiteral("Home"), {}));
        auto *page = new SupplierDetailsScreen(scanReading(), QStringLiteral("store-1"));
        (void)f.navigator->push(page);
        Opened o{page, page->actionButton(), QStringLiteral("supplier"), kSearch, false, {}, {}};
        o.inputKept = [page = QPointer(page)] {
            return page && page->actionButton()->text() == QStringLiteral("Create Supplier && Continue");
        };
        return o;
    }

    Opened openConfirmPurchase()
    {
        openRegister();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Lines"), QStringLiteral("Lines"), {}));
        auto *review = new ReviewConfirmScreen(scanReading(), QStringLiteral("Paid"), QString(), QStringLiteral("store-1"),
                                               QStringLiteral("501"), 20);
        Opened o{review, review->findChild<QPushButton *>(QStringLiteral("confirmPurchaseButton")),
                 QStringLiteral("purchase"), kEntries, true, {}, {}};
        // "Review & Confirm" pressed on the payment step brings the review up under the pointer.
        o.reachConfirm = [this, review] {
            (void)f.navigator->push(review);
            QTRY_VERIFY(review->isVisible());
        };
        o.inputKept = [this, review = QPointer(review)] { return review && f.navigator->currentPage() == review.data(); };
        return o;
    }

    AddPurchaseOrderScreen *openWizard()
    {
        serveWizardStartup();
        auto *wizard = new AddPurchaseOrderScreen(QStringLiteral("store-1"));
        wizard->state()->setSearchDelays(20ms, 20ms);
        (void)f.navigator->push(wizard);
        [&] { QTRY_VERIFY(!wizard->state()->isLoading()); }();
        return wizard;
    }

    Opened openPartnerStore()
    {
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Home"), QStringLiteral("Home"), {}));
        backend->on("POST", kSearch, FakeResponse::envelope(200, Json::array()));
        backend->on("GET", QStringLiteral("/pincode/411001"), FakeResponse::json(404, Json::object()));
        AddPurchaseOrderScreen *wizard = openWizard();
        typeInto(find<QLineEdit>(QStringLiteral("supplierSearchField")), QStringLiteral("Green"));
        [&] { QTRY_VERIFY(find<QPushButton>(QStringLiteral("createSupplierRow")) &&
                          find<QPushButton>(QStringLiteral("createSupplierRow"))->isVisible()); }();
        QTest::mouseClick(find<QPushButton>(QStringLiteral("createSupplierRow")), Qt::LeftButton);
        [&] { QTRY_VERIFY(qobject_cast<CreateStoreDialog *>(f.host->topModalContent())); }();
        auto *dialog = qobject_cast<CreateStoreDialog *>(f.host->topModalContent());
        typeInto(dialog->field(PartnerStoreForm::StoreName), QStringLiteral("Green Valley"));
        QTest::mouseClick(dialog->nextButton(), Qt::LeftButton);
        typeInto(dialog->field(PartnerStoreForm::Pin), QStringLiteral("411001"));
        typeInto(dialog->field(PartnerStoreForm::City), QStringLiteral("Pune"));
        dialog->form()->setSelectedState(QStringLiteral("Maharashtra"));
        [&] { QTRY_VERIFY(!dialog->form()->isLookingUpPin()); }();
        QTest::mouseClick(dialog->nextButton(), Qt::LeftButton);
        [&] { QCOMPARE(dialog->form()->currentStep(), int(PartnerStoreForm::Business)); }();
        Opened o{dialog, dialog->nextButton(), QStringLiteral("supplier"), kSearch, true, {}, {}};
        // "Next" on the business step turns into "Finish" where it stands.
        o.reachConfirm = [dialog] { QTest::mouseClick(dialog->nextButton(), Qt::LeftButton); };
        o.inputKept = [dialog = QPointer(dialog)] {
            return dialog && dialog->field(PartnerStoreForm::StoreName)->text() == QStringLiteral("Green Valley") &&
                   dialog->form()->currentStep() == PartnerStoreForm::Gst;
        };
        (void)wizard;
        return o;
    }

    Opened openManualWizard()
    {
        PurchaseScreen *registerPage = openRegister();
        serveWizardStartup();
        spawn(registerPage->showAddPurchaseMenu());
        [&] { QTRY_VERIFY(f.host->topModalContent()); }();
        QTest::mouseClick(f.host->topModalContent()->findChild<QPushButton *>(QStringLiteral("manualEntryOption")),
                          Qt::LeftButton);
        [&] { QTRY_VERIFY(qobject_cast<AddPurchaseOrderScreen *>(f.navigator->currentPage())); }();
        auto *wizard = qobject_cast<AddPurchaseOrderScreen *>(f.navigator->currentPage());
        State *state = wizard->state();
        [&] { QTRY_VERIFY(!state->isLoading()); }();
        state->chooseSupplier(J(R"({"id": 401, "name": "Sharma"})"));
        state->setInvoiceNumber(QStringLiteral("INV-1"));
        state->addProduct(J(R"({"id": 11, "product_combination_template_name": "Rice 5kg", "mrp": 150,
                                "cost_price": 100, "selling_price": 140, "gst_rate": 18})"));
        state->setLineNumber(0, State::Quantity, QStringLiteral("2"));
        state->setLineGodown(0, QStringLiteral("1"));
        state->setPaymentStatus(State::kCredit);
        state->setBankAccountId(QStringLiteral("6"));
        state->goTo(State::Payment);
        Opened o{wizard, wizard->stepButton(), QStringLiteral("purchase"), kEntries, true, {}, {}};
        // "Review" turns into "Submit" where it stands.
        o.reachConfirm = [wizard] {
            QCOMPARE(wizard->stepButton()->text(), QStringLiteral("Review"));
            QTest::mouseClick(wizard->stepButton(), Qt::LeftButton);
            QCOMPARE(wizard->state()->currentStep(), int(State::Review));
        };
        o.inputKept = [wizard = QPointer(wizard)] {
            return wizard && wizard->state()->currentStep() == State::Review &&
                   wizard->state()->invoiceNumber() == QStringLiteral("INV-1");
        };
        return o;
    }

    Opened open(Site site)
    {
        switch (site) {
        case SupplierStep:
            return openSupplierStep();
        case ConfirmPurchase:
            return openConfirmPurchase();
        case PartnerStore:
            return openPartnerStore();
        case ManualWizard:
            break;
        }
        return openManualWizard();
    }

    static QString writePath(Site site) { return site == SupplierStep || site == PartnerStore ? kRegister : kCreate; }

    static FakeResponse accepted(Site site)
    {
        return site == SupplierStep || site == PartnerStore
                   ? FakeResponse::json(201, J(R"({"status": 201, "data": {"store_id": "s-9", "store_name": "Green Valley"}})"))
                   : FakeResponse::envelope(200, Json::object(), QStringLiteral("ok"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        resetForNextTest(*backend);
        registerAppScreens(ScreenRegistry::instance());
        qputenv("DORMEK_PINCODE_BASE_URL", backend->rootUrl().toUtf8());
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        backend->on("POST", kEntries, FakeResponse::envelope(200, Json{{"vouchers", Json::array()}, {"count", 0}}));
        setConfirmArmDelay(300ms);
        f.openWindow(QSize(1280, 800));
        f.showWindow();
    }
    void cleanup()
    {
        setConfirmArmDelay(kConfirmArmDelay);
        if (f.host) {
            f.host->clearSnackBars();
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        }
        f.closeWindow();
        qunsetenv("DORMEK_PINCODE_BASE_URL");
    }

    // Every purchase write goes out once: a press while it runs, and the press of a double-click that
    // lands on a confirmation just shown, send nothing; with no answer in time the owner reads that it
    // may have been saved, the form closes or stays locked, and what shows it is asked again; a
    // refusal keeps what was entered and offers the write again.
    void aWriteGoesOutOnce_data()
    {
        QTest::addColumn<int>("site");
        QTest::addColumn<int>("end");
        const char *const sites[] = {"supplier step", "confirm purchase", "partner store", "manual wizard"};
        const char *const ends[] = {"held, pressed again", "no answer in time", "refused"};
        for (int site = SupplierStep; site <= ManualWizard; ++site)
            for (int end = HeldAndPressedAgain; end <= Refused; ++end)
                QTest::addRow("%s, %s", sites[site], ends[end]) << site << end;
    }
    void aWriteGoesOutOnce()
    {
        QFETCH(int, site);
        QFETCH(int, end);
        const QString path = writePath(Site(site));
        switch (End(end)) {
        case HeldAndPressedAgain:
            backend->on("POST", path, accepted(Site(site)));
            backend->hold("POST", path);
            break;
        case NoAnswerInTime:
            backend->on("POST", path, FakeResponse::hang());
            break;
        case Refused:
            backend->on("POST", path, FakeResponse::json(200, J(R"({"status": 400, "message": "Refused here"})")));
            break;
        }
        backend->on("POST", kSearch, FakeResponse::envelope(200, Json::array()));
        Opened o = open(Site(site));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(o.form && o.button);
        if (End(end) == NoAnswerInTime)
            ApiService::setTimeoutOverride(300ms);
        const int listed = backend->countOf("POST", o.listPath);
        if (o.reachConfirm) {
            o.reachConfirm();
            QTest::mouseClick(o.button, Qt::LeftButton);   // the second press of the double-click
            QTest::keyClick(o.button, Qt::Key_Return);
            QTRY_VERIFY(!o.button->property(kPressesDead).toBool());
            QCOMPARE(backend->countOf("POST", path), 0);
        }
        QVERIFY(o.button->isEnabled());
        QTest::mouseClick(o.button, Qt::LeftButton);
        switch (End(end)) {
        case HeldAndPressedAgain:
            QTRY_COMPARE(backend->heldCount("POST", path), 1);
            QVERIFY(!o.button->isEnabled());
            QTest::mouseClick(o.button, Qt::LeftButton);
            QTest::keyClick(o.button, Qt::Key_Return);
            QVERIFY(backend->release("POST", path));
            QTRY_VERIFY(!o.form || !o.form->isVisible());
            break;
        case NoAnswerInTime:
            QTRY_COMPARE(snackText(f.host), maybeSavedText(o.thing));
            QTRY_COMPARE(backend->countOf("POST", o.listPath), listed + 1);
            if (o.closesWhenUnsure) {
                QTRY_VERIFY(!o.form || !o.form->isVisible());
            } else {
                QVERIFY(o.form && o.form->isVisible());
                QVERIFY(!o.button->isEnabled());
                QTest::mouseClick(o.button, Qt::LeftButton);
            }
            break;
        case Refused:
            QTRY_COMPARE(snackText(f.host), QStringLiteral("Refused here"));
            QVERIFY(o.inputKept());
            QTRY_VERIFY(o.button->isEnabled());
            break;
        }
        QCOMPARE(backend->countOf("POST", path), 1);
    }
};

DORMEK_TEST_MAIN(TestPurchaseWrites)
} // namespace test_purchase_writes

#include "test_purchase_writes.moc"
