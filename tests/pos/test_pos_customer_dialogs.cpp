#include "support/test_main.h"
#include "core/customer_workflow.h"
#include "ui/kit/country_code_picker.h"
#include "core/preferences.h"
#include "core/spawn.h"
#include "platform/code_scanner.h"
#include "pos/pos_cart.h"
#include "pos/pos_sale_fixture.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_choice_sheet.h"
#include "pos/pos_customer_capture.h"
#include "pos/pos_customer_dialogs.h"
#include "pos/pos_customer_phone_sheet.h"
#include "pos/pos_view_preferences.h"
#include "scanner/qr_scanner_screen.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "ui/kit/busy_button.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/navigator.h"
#include "ui/keyboard/onscreen_keyboard_aware_field.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/translated_text.h"
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace test_pos_customer_dialogs {

namespace {
const QString kLookup = QStringLiteral("/view-user-data/");
const QString kRegister = QStringLiteral("/add-store-customer/");
const QString kAddresses = QStringLiteral("/user-address/");

Json customer(const char *id) { return Json{{"id", id}, {"first_name", "Ravi"}, {"last_name", "Kumar"}}; }
} // namespace

class TestPosCustomerDialogs : public QObject
{
    Q_OBJECT

    PosSaleFixture f;
    ScreenFixture &s = f.screen;
    PosCustomerCapture *capture() const { return f.cart->customers(); }

    PosCustomerPhoneSheet *openPhoneSheet()
    {
        spawn(capture()->showCustomerPhoneDialog());
        PosCustomerPhoneSheet *sheet = nullptr;
        [&] { QTRY_VERIFY((sheet = s.window->findChild<PosCustomerPhoneSheet *>())); }();
        return sheet;
    }

    void answerFollowUps()
    {
        for (const char *path : {"/order-method/", "/user-address/", "/auto-validate-cart/", "/product/"})
            f.backend->on("POST", QLatin1String(path), FakeResponse::envelope(200, Json::array()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        f.backend = startSharedBackend(this);
        QVERIFY(f.backend);
    }

    void init()
    {
        resetForNextTest(*f.backend);
        ScreenRegistry::instance().registerScreen(ScreenNames::QrScanner, QStringLiteral("Scan QR Code"),
                                                  [](const ScreenArgs &) { return new QRScannerScreen; });
        f.openWithViews();
    }

    // Follow-ups a test started (validation, grid refresh) may still be on their way: let them land
    // before the next test counts its own requests.
    void cleanup()
    {
        f.closeAll();
        for (qsizetype seen = -1; seen != f.backend->requests().size();) {
            seen = f.backend->requests().size();
            QTest::qWait(150);
        }
    }

    // ---- the phone sheet ----

    // The subtitle follows the workflow; the sheet starts on India and an empty field, and a tap
    // outside does not close it.
    void phoneSheetOpens_data()
    {
        QTest::addColumn<QString>("workflow");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("ask first") << "ask_first" << "Link customer for rewards";
        QTest::newRow("at checkout") << "ask_at_checkout" << "Enter number to finalize order";
    }

    void phoneSheetOpens()
    {
        QFETCH(QString, workflow);
        f.catalogue->setCustomerWorkflow(workflow);
        qApp->setFont(AppTheme::textStyle(AppTheme::TextStyle::BodyMedium));
        qApp->setStyleSheet(AppTheme::styleSheet());
        const auto plainStyle = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        PosCustomerPhoneSheet *sheet = openPhoneSheet();
        QTEST(sheet->findChild<TranslatedText *>(QStringLiteral("customerSheetSubtitle"))->text(), "subtitle");
        QCOMPARE(sheet->findChild<TranslatedText *>(QStringLiteral("customerSheetTitle"))->text(),
                 QStringLiteral("Customer Details"));
        // Under the application's style sheet the title keeps its own size.
        const auto *title = sheet->findChild<TranslatedText *>(QStringLiteral("customerSheetTitle"))->findChild<QLabel *>();
        QCOMPARE(title->fontInfo().pixelSize(), AppTheme::textStyle(AppTheme::TextStyle::TitleLarge).pixelSize());
        QCOMPARE(sheet->picker()->dialCode(), QStringLiteral("+91"));
        QVERIFY(sheet->phoneField()->text().isEmpty());
        QCOMPARE(sheet->phoneField()->placeholderText(), QStringLiteral("Phone number"));
        QTest::mouseClick(s.window, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(sheet->phoneField(), Qt::Key_Escape);
        // A closing sheet would be gone by now.
        QTest::qWait(50);
        QCOMPARE(s.host->modalCount(), 1);
    }

    // While the lookup runs both buttons are off and Continue turns; a found customer closes the sheet.
    void phoneSheetBusyThenCloses()
    {
        f.backend->on("POST", kLookup, FakeResponse::envelope(200, Json::array({customer("u-2")})));
        f.backend->hold("POST", kLookup);
        answerFollowUps();
        PosCustomerPhoneSheet *sheet = openPhoneSheet();
        QTest::keyClicks(sheet->phoneField(), QStringLiteral("9876543210"));
        QTest::mouseClick(sheet->continueButton(), Qt::LeftButton);
        QTRY_COMPARE(f.backend->heldCount("POST", kLookup), 1);
        QVERIFY(sheet->isBusy());
        QVERIFY(sheet->continueButton()->isBusy());
        QVERIFY(!sheet->continueButton()->isEnabled());
        QVERIFY(!sheet->guestButton()->isEnabled());
        f.backend->release("POST", kLookup);
        QTRY_COMPARE(s.host->modalCount(), 0);
        QCOMPARE(f.catalogue->state().customerUserId, std::optional<QString>(QStringLiteral("u-2")));
        QCOMPARE(f.lastBody(kLookup)["phone_number"], Json(qint64(919876543210)));
    }

    // A malformed number: the message, not busy, still open; the next try clears the line.
    void phoneSheetStaysOnError()
    {
        PosCustomerPhoneSheet *sheet = openPhoneSheet();
        QTest::keyClicks(sheet->phoneField(), QStringLiteral("98 76"));
        QTest::mouseClick(sheet->continueButton(), Qt::LeftButton);
        QTRY_COMPARE(f.messages.size(), 1);
        QVERIFY(f.messages.first().startsWith(QStringLiteral("Error: Invalid phone number")));
        // The sheet covers the snack bar: it shows the failure itself.
        QVERIFY(sheet->errorLine()->isVisible());
        QCOMPARE(sheet->errorLine()->text(), f.messages.first());
        QVERIFY(!sheet->isBusy());
        QVERIFY(sheet->continueButton()->isEnabled());
        QCOMPARE(s.host->modalCount(), 1);
        // Only the lookup counts: a grid refresh of the test before may still land here.
        QCOMPARE(f.backend->countOf("POST", kLookup), 0);
        f.backend->on("POST", kLookup, FakeResponse::envelope(200, Json::array({customer("u-4")})));
        answerFollowUps();
        sheet->phoneField()->clear();
        QTest::keyClicks(sheet->phoneField(), QStringLiteral("9876"));
        QTest::mouseClick(sheet->continueButton(), Qt::LeftButton);
        QVERIFY(!sheet->errorLine()->isVisible());
        QTRY_COMPARE(s.host->modalCount(), 0);
        QTRY_COMPARE(f.count(QStringLiteral("/auto-validate-cart/")), 1);
    }

    // A number without a record is registered, the sheet's write: the top-level customer id wins over
    // the record's own and the sheet closes with the customer current. A refused or failed
    // registration keeps the sheet open with the number and says why, in its line and a snack bar;
    // an accepted one without a record closes it without a customer.
    void phoneSheetRegisters_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("customerId");
        QTest::addColumn<QString>("message");
        FakeResponse topLevel = FakeResponse::json(
            201, Json{{"status", 201}, {"customer_user_id", "u-top"}, {"response", Json::array({customer("u-rec")})}});
        QTest::newRow("top-level id") << topLevel << "u-top" << "";
        QTest::newRow("record id") << FakeResponse::envelope(200, Json::array({customer("u-rec")})) << "u-rec" << "";
        QTest::newRow("refused with a message")
            << FakeResponse::envelope(400, nullptr, QStringLiteral("Number blocked")) << "" << "Number blocked";
        QTest::newRow("refused without one") << FakeResponse::envelope(409, nullptr) << ""
                                             << "Failed to register customer";
        QTest::newRow("failed") << FakeResponse::json(500, Json{{"detail", "down"}}) << ""
                                << "Error: The server refused (HTTP 500).";
        QTest::newRow("accepted, no record") << FakeResponse::envelope(200, Json::array()) << "" << "";
    }

    void phoneSheetRegisters()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, customerId);
        QFETCH(QString, message);
        f.backend->on("POST", kLookup, FakeResponse::envelope(200, Json::array()));
        f.backend->on("POST", kRegister, answer);
        answerFollowUps();
        f.backend->on("POST", kAddresses, FakeResponse::envelope(200, Json::array({Json{{"id", "addr-9"}}})));
        const auto closed = std::make_shared<bool>(false);
        spawn([](QPointer<PosCustomerCapture> capture, std::shared_ptr<bool> closed) -> QCoro::Task<> {
            co_await capture->showCustomerPhoneDialog();
            *closed = true;
        }(capture(), closed));
        PosCustomerPhoneSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = s.window->findChild<PosCustomerPhoneSheet *>()));
        QTest::keyClicks(sheet->phoneField(), QStringLiteral("9000000001"));
        QTest::mouseClick(sheet->continueButton(), Qt::LeftButton);
        QTRY_COMPARE(f.count(kRegister), 1);
        if (message.isEmpty()) {
            // The opener goes on once the customer made is current with its address.
            QTRY_VERIFY(*closed);
            QCOMPARE(s.host->modalCount(), 0);
            QCOMPARE(f.cart->userAddressId().has_value(), !customerId.isEmpty());
        } else {
            QTRY_VERIFY(sheet->errorLine()->isVisible());
            QVERIFY2(sheet->errorLine()->text().startsWith(message), qPrintable(sheet->errorLine()->text()));
            QVERIFY2(snackText(s.host).startsWith(message), qPrintable(snackText(s.host)));
            QTRY_VERIFY(sheet->continueButton()->isEnabled());
            QVERIFY(!sheet->isBusy());
            QCOMPARE(s.host->modalCount(), 1);
            QCOMPARE(sheet->phoneField()->text(), QStringLiteral("9000000001"));
        }
        QCOMPARE(f.catalogue->state().customerUserId.value_or(QString()), customerId);
        QCOMPARE(f.count(kAddresses), customerId.isEmpty() ? 0 : 1);
        QVERIFY(f.messages.isEmpty());   // no "Customer loaded" for a customer made here
    }

    // The scanner's text replaces the field's text without a lookup; closing the scanner keeps it.
    void phoneSheetScan()
    {
        PosCustomerPhoneSheet *sheet = openPhoneSheet();
        QTest::keyClicks(sheet->phoneField(), QStringLiteral("111"));
        const int depth = s.navigator->depth();
        QTest::mouseClick(sheet->scanButton(), Qt::LeftButton);
        QTRY_COMPARE(s.navigator->depth(), depth + 1);
        auto *scanner = qobject_cast<QRScannerScreen *>(s.navigator->currentPage());
        QVERIFY(scanner);
        scanner->handleDetection(CodeDetection{{ScannedCode{std::nullopt}, ScannedCode{QStringLiteral("9123456789")}}});
        QTRY_COMPARE(s.navigator->depth(), depth);
        QTRY_COMPARE(sheet->phoneField()->text(), QStringLiteral("9123456789"));
        QCOMPARE(f.count(kLookup), 0);

        QTest::mouseClick(sheet->scanButton(), Qt::LeftButton);
        QTRY_COMPARE(s.navigator->depth(), depth + 1);
        s.navigator->pop();
        QTRY_COMPARE(s.navigator->depth(), depth);
        QCOMPARE(sheet->phoneField()->text(), QStringLiteral("9123456789"));
        QCOMPARE(s.host->modalCount(), 1);
    }

    // ---- the profile dialog ----

    // No customer: the banner's button opens the phone sheet instead.
    void profileWithoutCustomer()
    {
        f.cart->showCustomerProfileDialog();
        QTRY_VERIFY(s.window->findChild<PosCustomerPhoneSheet *>());
        QVERIFY(!s.window->findChild<PosCustomerProfileDialog *>());
    }

    void profileShowsRecordAndSwitches()
    {
        capture()->setCustomer(QStringLiteral("u-1"),
                               Json{{"id", "u-1"}, {"last_name", "Verma"}, {"credit_score", 80}, {"loyalty_score", 49}});
        f.cart->showCustomerProfileDialog();
        PosCustomerProfileDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = s.window->findChild<PosCustomerProfileDialog *>()));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("profileInitial"))->text(), QStringLiteral("G"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("profileName"))->text(), QStringLiteral("Guest Verma"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("profilePhone"))->text(), QStringLiteral("N/A"));
        QStringList scores;
        for (const char *name : {"scoreCredit", "scoreLoyalty", "scoreBehavior"})
            scores << dialog->findChild<QWidget *>(QLatin1String(name))->findChild<QLabel *>(QStringLiteral("scoreValue"))->text();
        QCOMPARE(scores, (QStringList{"80", "49", "0"}));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("profileSwitchButton")), Qt::LeftButton);
        QTRY_VERIFY(s.window->findChild<PosCustomerPhoneSheet *>());
        QTRY_VERIFY(!s.window->findChild<PosCustomerProfileDialog *>());
    }

    // ---- the workflow dialog ----

    // The current value is marked; "Ask First" without a customer stores the choice and opens the
    // phone sheet over the dialog, which stays until "Done".
    void workflowDialog()
    {
        f.catalogue->setCustomerWorkflow(QStringLiteral("ask_at_checkout"));
        f.cart->showCustomerWorkflowDialog();
        PosCustomerWorkflowDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = s.window->findChild<PosCustomerWorkflowDialog *>()));
        QStringList titles;
        for (const auto *row : dialog->rows())
            titles << row->title() + (row->isChosen() ? QStringLiteral("*") : QString());
        QCOMPARE(titles, (QStringList{"Ask First", "Ask at Checkout*", "Skip / Guest Only"}));
        QTest::mouseClick(dialog->rows()[0], Qt::LeftButton);
        QVERIFY(dialog->rows()[0]->isChosen());
        QVERIFY(!dialog->rows()[1]->isChosen());
        QCOMPARE(Preferences::getString(QLatin1String(CustomerWorkflow::kKey)), QStringLiteral("ask_first"));
        QTRY_COMPARE(s.host->modalCount(), 2);
        QVERIFY(s.window->findChild<PosCustomerPhoneSheet *>());
        // The sheet ends through its guest button; the dialog is still there.
        f.backend->on("POST", kLookup, FakeResponse::envelope(200, Json::array()));
        QTest::mouseClick(s.window->findChild<PosCustomerPhoneSheet *>()->guestButton(), Qt::LeftButton);
        QTRY_COMPARE(s.host->modalCount(), 1);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("workflowDoneButton")), Qt::LeftButton);
        QTRY_COMPARE(s.host->modalCount(), 0);
    }

    // After the counter's first frame: the sheet for "ask_first", the walk-in customer for "skip".
    void afterFirstFrame()
    {
        f.backend->on("POST", kLookup, FakeResponse::envelope(200, Json::array({customer("walk-in")})));
        answerFollowUps();
        capture()->afterFirstFrame(QStringLiteral("skip"));
        QTRY_COMPARE(f.catalogue->state().customerUserId, std::optional<QString>(QStringLiteral("walk-in")));
        QCOMPARE(s.host->modalCount(), 0);
        capture()->afterFirstFrame(QStringLiteral("ask_at_checkout"));
        // No sheet opens, now or a moment later.
        QTest::qWait(20);
        QCOMPARE(s.host->modalCount(), 0);
        capture()->afterFirstFrame(QStringLiteral("ask_first"));
        QTRY_COMPARE(s.host->modalCount(), 1);
    }
};

DORMEK_TEST_MAIN(TestPosCustomerDialogs)
} // namespace test_pos_customer_dialogs

#include "test_pos_customer_dialogs.moc"
