/*
 * Drives the purchase screens in a real window against a fake backend and counts the requests each
 * write sends. An opener per site fills a form up to its write and returns an Opened record, whose
 * pointers and callbacks let one data-driven test run against three pages and one dialog. That
 * test sets the backend's answer, opens the form, passes the confirmation if there is one, presses
 * once, and checks what the owner sees and that exactly one POST arrived. Two further tests cover
 * double-clicks on "Next" and the Return key. The backend and the window fixture are shared by the
 * openers and tests, so routes have to be set before the form that calls them is opened.
 */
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
#include "ui/kit/busy_button.h"
#include "ui/kit/write_button.h"
#include "ui/overlays/overlay_host.h"
#include <QApplication>
#include <QKeyEvent>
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
// The order counts: the data function runs from the first value to kLastEnd and uses each value as
// an index into its array of row names. A new end needs a name at the same position there, and
// kLastEnd has to move if it is added last.
enum End {
    HeldAndPressedAgain, NoAnswerInTime, Refused,
    // answered after the request left, but not so that it can be read as an acceptance
    NoStatus, EmptyBody, Gateway502,
    // a way out tried while the write runs: pages have a back arrow, Alt+Left and the mouse's Back
    // button; the dialog Escape, a tap beside it and its close icon
    LeftByBackArrow, LeftByAltLeft, LeftByMouseBack, LeftByEscape, LeftByTapBeside, LeftByClose,
};
constexpr End kLastEnd = LeftByClose;

bool isPage(int site) { return site != PartnerStore; }
// Keeps the ways out to the sites that have them. Six ends fit any site and three more fit either
// pages or the dialog, so each site gets 9 rows and the whole table 36.
bool appliesTo(int site, End end)
{
    switch (end) {
    case LeftByBackArrow:
    case LeftByAltLeft:
    case LeftByMouseBack:
        return isPage(site);
    case LeftByEscape:
    case LeftByTapBeside:
    case LeftByClose:
        return !isPage(site);
    default:
        return true;
    }
}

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

// Openers return values, so the QTest macros, which leave a function with a bare return, are
// wrapped in lambdas there. A failed check then ends only its lambda and the opener runs on, which
// is why tests ask currentTestFailed() after opening.
class TestPurchaseWrites : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    // Started once in initTestCase and reset before each row; the request counts the tests compare
    // are read from it.
    FakeBackend *backend = nullptr;

    // What a site is, once opened and filled up to its write.
    struct Opened
    {
        // The widgets are held by QPointer because a form may be deleted once its write is over.
        // The pointer then turns null, so the checks for a closed form accept either null or not
        // visible.
        QPointer<QWidget> form;              // the page or dialog that writes
        QPointer<QAbstractButton> button;    // what sends
        QPointer<QAbstractButton> back;      // the page's back arrow, the dialog's Cancel
        QString thing;                       // the owner's word for what it writes
        QString listPath;                    // what shows whether it was written
        // True expects the form to go away after an unclear answer; false, as for the supplier
        // step, expects it to stay visible with its button disabled.
        bool closesWhenUnsure = true;        // else it stays, locked
        // Empty where the button writes at the first press, as on the supplier step; the test then
        // skips the whole double-click part.
        std::function<void()> reachConfirm;  // the press that brings the button up as a confirmation
        // Asked after a refusal: true if the form still stands on the same step with what was
        // entered.
        std::function<bool()> inputKept;
        std::function<bool()> showsMade;     // what the opener shows once the write was made
        std::function<QString()> refusal;    // where a refusal shows, when not in a snack
    };

    template<typename T>
    T *find(const QString &name) const
    {
        return f.window->findChild<T *>(name);
    }

    // Selecting everything first makes the typed keys replace what the field held. A null field
    // fails the check and leaves only this helper, so the caller carries on with the failure
    // recorded.
    void typeInto(QLineEdit *field, const QString &text)
    {
        QVERIFY(field);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // Has to run before a wizard is pushed, since the openers then wait for its loading to end.
    // The ids matter later: openManualWizard picks godown "1" and bank account "6" from these
    // answers.
    void serveWizardStartup()
    {
        backend->on("POST", QStringLiteral("/units/"), FakeResponse::envelope(200, J(R"([{"id": 2, "code": "PCS", "name": "Pieces"}])")));
        backend->on("POST", QStringLiteral("/godowns/"), FakeResponse::envelope(200, J(R"([{"id": 1, "name": "Main"}])")));
        backend->on("POST", QStringLiteral("/racks/"), FakeResponse::envelope(200, J(R"([{"id": 11, "name": "A1", "godown": 1}])")));
        backend->on("POST", QStringLiteral("/store-bank-details/"),
                    FakeResponse::envelope(200, J(R"([{"id": 6, "bank_name": "Cash", "account_number_or_upi_id": "CASH-IN-HAND"}])")));
    }

    // Waits for the register's first list request, so that a count taken afterwards starts from 1
    // and a later reload shows up as 2.
    PurchaseScreen *openRegister()
    {
        auto *page = new PurchaseScreen(QStringLiteral("store-1"), QStringLiteral("Dosa Corner"));
        (void)f.navigator->push(page);
        [&] { QTRY_COMPARE(backend->countOf("POST", kEntries), 1); }();
        return page;
    }

    // The placeholder goes in first so that there is a page under the supplier step for a back
    // press to lead to. Without it, staying on the page would prove nothing.
    Opened openSupplierStep()
    {
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Home"), QStringLiteral("Home"), {}));
        auto *page = new SupplierDetailsScreen(scanReading(), QStringLiteral("store-1"));
        (void)f.navigator->push(page);
        Opened o{page, page->actionButton(), page->findChild<QAbstractButton *>(QStringLiteral("backButton")),
                 QStringLiteral("supplier"), kSearch, false, {}, {}, {}, {}};
        // The caption stands for the whole state here: after a refusal the button must still offer
        // to create the supplier. The doubled ampersand is how Qt button text spells a literal
        // "&", and text() returns it as set.
        o.inputKept = [page = QPointer(page)] {
            return page && page->actionButton()->text() == QStringLiteral("Create Supplier && Continue");
        };
        // Made with its id: the road goes on to the lines.
        o.showsMade = [this, page = QPointer(page)] { return !page || f.navigator->currentPage() != page.data(); };
        return o;
    }

    // Stacks the register, a placeholder and then the review, but leaves the review unpushed. It
    // is pushed in reachConfirm, so the confirmation appears just before the test's second press,
    // as it would in a double-click.
    Opened openConfirmPurchase()
    {
        openRegister();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Lines"), QStringLiteral("Lines"), {}));
        auto *review = new ReviewConfirmScreen(scanReading(), QStringLiteral("Paid"), QString(), QStringLiteral("store-1"),
                                               QStringLiteral("501"), 20);
        Opened o{review, review->findChild<QPushButton *>(QStringLiteral("confirmPurchaseButton")),
                 review->findChild<QAbstractButton *>(QStringLiteral("backButton")), QStringLiteral("purchase"), kEntries,
                 true, {}, {}, {}, {}};
        // "Review & Confirm" pressed on the payment step brings the review up under the pointer.
        o.reachConfirm = [this, review] {
            (void)f.navigator->push(review);
            QTRY_VERIFY(review->isVisible());
        };
        o.inputKept = [this, review = QPointer(review)] { return review && f.navigator->currentPage() == review.data(); };
        // Taken after the register's first load. If that was its one request, listed is 1 and
        // showsMade waits for the count to be 2.
        const int listed = backend->countOf("POST", kEntries);
        o.showsMade = [this, listed] { return backend->countOf("POST", kEntries) == listed + 1; };
        return o;
    }

    // For tests that need the wizard alone, with no register beneath it. openManualWizard goes
    // through the register instead, because its check relies on the register reloading.
    AddPurchaseOrderScreen *openWizard()
    {
        serveWizardStartup();
        auto *wizard = new AddPurchaseOrderScreen(QStringLiteral("store-1"));
        // Shortened before the wizard is pushed, so that typing in the supplier search reaches the
        // backend without a long wait.
        wizard->state()->setSearchDelays(20ms, 20ms);
        (void)f.navigator->push(wizard);
        [&] { QTRY_VERIFY(!wizard->state()->isLoading()); }();
        return wizard;
    }

    // Walks the way an owner would: type a name that finds nothing, press the row that offers to
    // create it, fill in the name and location steps, and stop on the business step. One more
    // press from there brings up "Finish". Callers need the wizard beneath, since it is what
    // receives the new store.
    Opened openPartnerStore()
    {
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Home"), QStringLiteral("Home"), {}));
        // Set here as well as in aWriteGoesOutOnce, because the other tests call this opener
        // directly and need the empty search result too.
        backend->on("POST", kSearch, FakeResponse::envelope(200, Json::array()));
        // The PIN lookup finds nothing, so city and state are entered by hand below and do not
        // depend on a lookup's answer.
        backend->on("GET", QStringLiteral("/pincode/411001"), FakeResponse::json(404, Json::object()));
        AddPurchaseOrderScreen *wizard = openWizard();
        typeInto(find<QLineEdit>(QStringLiteral("supplierSearchField")), QStringLiteral("Green"));
        // The row does not exist until the search has answered, so the first find guards the
        // second against a null pointer while the wait polls.
        [&] { QTRY_VERIFY(find<QPushButton>(QStringLiteral("createSupplierRow")) &&
                          find<QPushButton>(QStringLiteral("createSupplierRow"))->isVisible()); }();
        QTest::mouseClick(find<QPushButton>(QStringLiteral("createSupplierRow")), Qt::LeftButton);
        [&] { QTRY_VERIFY(qobject_cast<CreateStoreDialog *>(f.host->topModalContent())); }();
        auto *dialog = qobject_cast<CreateStoreDialog *>(f.host->topModalContent());
        typeInto(dialog->field(PartnerStoreForm::StoreName), QStringLiteral("Green Valley"));
        // The same button serves as "Next" and "Finish"; this press only leaves the name step.
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        typeInto(dialog->field(PartnerStoreForm::Pin), QStringLiteral("411001"));
        typeInto(dialog->field(PartnerStoreForm::City), QStringLiteral("Pune"));
        dialog->form()->setSelectedState(QStringLiteral("Maharashtra"));
        // The lookup started by the PIN has to be over before the next press, so that the step is
        // not judged while it is still running.
        [&] { QTRY_VERIFY(!dialog->form()->isLookingUpPin()); }();
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        [&] { QCOMPARE(dialog->form()->currentStep(), int(PartnerStoreForm::Business)); }();
        Opened o{dialog, dialog->saveButton(), dialog->closeButton(),
                 QStringLiteral("supplier"), kSearch, true, {}, {}, {}, {}};
        // "Next" on the business step turns into "Finish" where it stands.
        o.reachConfirm = [dialog] { QTest::mouseClick(dialog->saveButton(), Qt::LeftButton); };
        // In a red snack bar.
        o.inputKept = [dialog = QPointer(dialog)] {
            return dialog && dialog->field(PartnerStoreForm::StoreName)->text() == QStringLiteral("Green Valley") &&
                   dialog->form()->currentStep() == PartnerStoreForm::Gst;
        };
        // Made: the wizard takes the new store as the supplier.
        o.showsMade = [wizard = QPointer(wizard)] {
            return wizard && wizard->state()->selectedSupplierId() == QStringLiteral("s-9");
        };
        return o;
    }

    // Opens the wizard from the register's add menu, so that the register is the page beneath it
    // and reloads when it closes. The entries are then set on the state directly, since only the
    // last two presses matter here, and the wizard is left on the payment step.
    Opened openManualWizard()
    {
        PurchaseScreen *registerPage = openRegister();
        serveWizardStartup();
        // Started without waiting for its result: the menu is answered by the click further down,
        // so waiting here would block that click.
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
        Opened o{wizard, wizard->stepButton(), wizard->findChild<QAbstractButton *>(QStringLiteral("purchaseBackButton")),
                 QStringLiteral("purchase"), kEntries, true, {}, {}, {}, {}};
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
        // The register reloads once the wizard has closed.
        const int listed = backend->countOf("POST", kEntries);
        o.showsMade = [this, listed] { return backend->countOf("POST", kEntries) == listed + 1; };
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

    // Two sites share each endpoint, which works because a row opens only one site and so every
    // POST counted on the path is its own.
    static QString writePath(Site site) { return site == SupplierStep || site == PartnerStore ? kRegister : kCreate; }

    // A registration carries a status inside its body along with the new store's id. The purchase
    // answer needs no id, as its success is seen by the register reloading.
    static FakeResponse accepted(Site site)
    {
        return site == SupplierStep || site == PartnerStore
                   ? FakeResponse::json(201, J(R"({"status": 201, "data": {"store_id": "s-9", "store_name": "Green Valley"}})"))
                   : FakeResponse::envelope(200, Json::object(), QStringLiteral("ok"));
    }

    // Whether the form is still up, where it was.
    bool stillShown(const Opened &o) const
    {
        // Being visible is not enough: a dialog must also be the topmost modal and a page the
        // navigator's current one, so a form covered by another one counts as left.
        if (!o.form || !o.form->isVisible())
            return false;
        return qobject_cast<CreateStoreDialog *>(o.form.data()) ? f.host->topModalContent() == o.form.data()
                                                                : f.navigator->currentPage() == o.form.data();
    }

    // Only makes the attempt; whether the form held is judged by the caller. The close case is the
    // exception and checks on the spot that Cancel is disabled and that closing from code is
    // turned down.
    void leave(const Opened &o, End way)
    {
        switch (way) {
        case LeftByBackArrow:
            QTest::mouseClick(o.back, Qt::LeftButton);
            break;
        case LeftByClose:
            // Cancel waits for the answer, and a close asked meanwhile is refused.
            QVERIFY(!o.back->isEnabled());
            QTest::mouseClick(o.back, Qt::LeftButton);
            QVERIFY(!OverlayHost::close(o.form));
            break;
        case LeftByAltLeft:
            // Keys go to whatever has the focus, as they would from a keyboard. The form is the
            // fallback, because nothing may hold the focus once the pressed button has been
            // disabled.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : o.form.data(), Qt::Key_Left,
                            Qt::AltModifier);
            break;
        case LeftByMouseBack:
            // Sent to the navigator itself and not to the page, at a point near its corner.
            QTest::mouseClick(f.navigator, Qt::BackButton, {}, QPoint(5, 5));
            break;
        case LeftByEscape:
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : o.form.data(), Qt::Key_Escape);
            break;
        case LeftByTapBeside:
            // Near the corner of the barrier, so that the tap falls beside the dialog and not on
            // it.
            QTest::mouseClick(f.window->findChild<QWidget *>(QStringLiteral("dialogBarrier")), Qt::LeftButton, {},
                              QPoint(3, 3));
            break;
        default:
            break;
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    // Runs before every row. The reset comes first so that it cannot undo what is set after it,
    // and the token and the empty purchase list are in place before any screen asks for something.
    void init()
    {
        resetForNextTest(*backend);
        registerAppScreens(ScreenRegistry::instance());
        qputenv("DORMEK_PINCODE_BASE_URL", backend->rootUrl().toUtf8());
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        backend->on("POST", kEntries, FakeResponse::envelope(200, Json{{"vouchers", Json::array()}, {"count", 0}}));
        // The time in which a confirmation just shown ignores presses. It must outlast the click
        // and the Return sent right after it appears, yet be short enough to wait out in each row.
        setConfirmArmDelay(300ms);
        f.openWindow(QSize(1280, 800));
        f.showWindow();
    }
    void cleanup()
    {
        // The delay and the environment variable belong to the process and not to the window, so
        // they are put back here or they would carry over.
        setConfirmArmDelay(kConfirmArmDelay);
        // There is no host if the window was never opened, for example when init failed early.
        if (f.host) {
            f.host->clearSnackBars();
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        }
        f.closeWindow();
        qunsetenv("DORMEK_PINCODE_BASE_URL");
    }

    // Every purchase write goes out once: a press while it runs, and the press of a double-click that
    // lands on a confirmation just shown, send nothing; with no answer in time, or one that cannot be
    // read as an acceptance after the request left, the owner reads that it may have been saved, the
    // form closes or stays locked, and what shows it is asked again; a refusal keeps what was entered
    // and offers the write again. While the write runs the form cannot be left: it stays, and once the
    // answer comes its opener shows what was made.
    void aWriteGoesOutOnce_data()
    {
        QTest::addColumn<int>("site");
        QTest::addColumn<int>("end");
        // Both arrays are indexed by enum value, so their order has to follow Site and End
        // exactly.
        const char *const sites[] = {"supplier step", "confirm purchase", "partner store", "manual wizard"};
        const char *const ends[] = {"held, pressed again", "no answer in time", "refused", "2xx without status",
                                    "2xx with no body", "502 after it left", "left by the back arrow mid-write",
                                    "left by Alt+Left mid-write", "left by the mouse's Back mid-write",
                                    "left by Escape mid-write", "left by a tap beside mid-write",
                                    "left by Cancel mid-write"};
        for (int site = SupplierStep; site <= ManualWizard; ++site)
            for (int end = HeldAndPressedAgain; end <= kLastEnd; ++end)
                if (appliesTo(site, End(end)))
                    QTest::addRow("%s, %s", sites[site], ends[end]) << site << end;
    }
    // The routes are set before opening and the timeout after it. Each branch then judges one
    // ending, and the count at the bottom holds for all of them.
    void aWriteGoesOutOnce()
    {
        QFETCH(int, site);
        QFETCH(int, end);
        const QString path = writePath(Site(site));
        switch (End(end)) {
        case HeldAndPressedAgain:
            backend->on("POST", path, accepted(Site(site)));
            // A held request has arrived but gets no answer until release(), which gives the test
            // time to press again while the write is running.
            backend->hold("POST", path);
            break;
        case NoAnswerInTime:
            backend->on("POST", path, FakeResponse::hang());
            break;
        case Refused:
            // The transport says 200 and the body says 400, so the refusal has to be read from the
            // body.
            backend->on("POST", path, FakeResponse::json(200, J(R"({"status": 400, "message": "Refused here"})")));
            break;
        case NoStatus:
            // Carries a store id but no status: the id alone must not be taken as an acceptance.
            backend->on("POST", path, FakeResponse::json(200, J(R"({"message": "ok", "data": {"store_id": "s-9"}})")));
            break;
        case EmptyBody:
            backend->on("POST", path, FakeResponse::text(200, QByteArray(), "application/json"));
            break;
        case Gateway502:
            backend->on("POST", path, FakeResponse::text(502, "<html>Bad Gateway</html>", "text/html"));
            break;
        default:
            backend->on("POST", path, accepted(Site(site)));
            backend->hold("POST", path);
            break;
        }
        backend->on("POST", kSearch, FakeResponse::envelope(200, Json::array()));
        Opened o = open(Site(site));
        // A failed check inside an opener returned only from its lambda or helper, so the row has
        // to be stopped here.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(o.form && o.button);
        // Set only now, so that the short limit applies to the write and not to the requests made
        // while opening.
        if (End(end) == NoAnswerInTime)
            ApiService::setTimeoutOverride(300ms);
        // The baseline for the reload checks. Searches and lists requested while opening are
        // already in it.
        const int listed = backend->countOf("POST", o.listPath);
        if (o.reachConfirm) {
            o.reachConfirm();
            QTest::mouseClick(o.button, Qt::LeftButton);   // the second press of the double-click
            QTest::keyClick(o.button, Qt::Key_Return);
            // Waits for the button to come alive. The count of 0 afterwards shows that the early
            // presses were dropped and not kept back to be sent later.
            QTRY_VERIFY(!o.button->property(kPressesDead).toBool());
            QCOMPARE(backend->countOf("POST", path), 0);
        }
        QVERIFY(o.button->isEnabled());
        // The one press that is meant to write.
        QTest::mouseClick(o.button, Qt::LeftButton);
        switch (End(end)) {
        case HeldAndPressedAgain:
            // Waiting until the backend holds the request makes sure the next presses fall inside
            // the running write and not before it.
            QTRY_COMPARE(backend->heldCount("POST", path), 1);
            QVERIFY(!o.button->isEnabled());
            QTest::mouseClick(o.button, Qt::LeftButton);
            QTest::keyClick(o.button, Qt::Key_Return);
            QVERIFY(backend->release("POST", path));
            QTRY_VERIFY(!o.form || !o.form->isVisible());
            break;
        case NoAnswerInTime:
        case NoStatus:
        case EmptyBody:
        case Gateway502: {
            // A missing status and an empty body are both Malformed; only the timeout and the 502
            // have kinds of their own, and the text shown depends on the kind.
            const FailureKind why = End(end) == NoAnswerInTime ? FailureKind::Timeout
                                    : End(end) == Gateway502   ? FailureKind::Gateway
                                                               : FailureKind::Malformed;
            QTRY_COMPARE(snackText(f.host), maybeSavedText(o.thing, why));
            // One more request than the baseline: the list is asked again so that the owner can
            // see whether the write went through.
            QTRY_COMPARE(backend->countOf("POST", o.listPath), listed + 1);
            if (o.closesWhenUnsure) {
                QTRY_VERIFY(!o.form || !o.form->isVisible());
            } else {
                QVERIFY(o.form && o.form->isVisible());
                QVERIFY(!o.button->isEnabled());
                // A press on the locked form; if it sent anything, the final count would be 2.
                QTest::mouseClick(o.button, Qt::LeftButton);
            }
            break;
        }
        case Refused:
            QTRY_COMPARE(o.refusal ? o.refusal() : snackText(f.host), QStringLiteral("Refused here"));
            QVERIFY(o.inputKept());
            // Unlike the unclear answers, a refusal means nothing was written, so the button has
            // to come back for another try.
            QTRY_VERIFY(o.button->isEnabled());
            break;
        default:
            QTRY_COMPARE(backend->heldCount("POST", path), 1);
            leave(o, End(end));
            // The attempt to leave has to be answered with the request to wait, with the form
            // still in front and the list not yet asked again. Only then is the answer let
            // through.
            QTRY_COMPARE(snackText(f.host), waitForWriteText());
            QVERIFY(stillShown(o));
            QCOMPARE(backend->countOf("POST", o.listPath), listed);
            QVERIFY(backend->release("POST", path));
            QTRY_VERIFY(!o.form || !o.form->isVisible());
            QTRY_VERIFY(o.showsMade());
            break;
        }
        // Holds for every ending, so it also rules out a silent resend after a timeout or a 502,
        // where the first request may already have been carried out.
        QCOMPARE(backend->countOf("POST", path), 1);
    }

    // A double-click on "Next" moves one step: the second click lands on the step it brought up and
    // presses nothing there (no warning of that step, no step passed over unseen).
    void aDoubleClickOnNextMovesOneStep_data()
    {
        QTest::addColumn<int>("site");
        QTest::newRow("manual wizard, supplier to products") << int(ManualWizard);
        QTest::newRow("partner store, location to business") << int(PartnerStore);
    }
    void aDoubleClickOnNextMovesOneStep()
    {
        QFETCH(int, site);
        if (site == ManualWizard) {
            AddPurchaseOrderScreen *wizard = openWizard();
            State *state = wizard->state();
            state->chooseSupplier(J(R"({"id": 401, "name": "Sharma"})"));
            state->setInvoiceNumber(QStringLiteral("INV-1"));
            // Created after the supplier and invoice number are set, so that only messages caused
            // by the clicks are counted.
            QSignalSpy warnings(state, &State::message);
            QTRY_VERIFY(takesClick(wizard->stepButton()));
            doubleClick(wizard->stepButton());
            QCOMPARE(state->currentStep(), int(State::Products));
            // Gives a late warning time to arrive; without it, a count of 0 might only mean that
            // it was still on its way.
            spinEventLoop(50);
            QCOMPARE(warnings.count(), 0);
            QCOMPARE(snackText(f.host), QString());
            // A click of its own goes on as ever: the products step says what it lacks.
            QTest::mouseClick(wizard->stepButton(), Qt::LeftButton);
            QCOMPARE(warnings.count(), 1);
            QCOMPARE(state->currentStep(), int(State::Products));
        } else {
            backend->on("POST", kRegister, accepted(PartnerStore));
            Opened o = openPartnerStore();
            if (QTest::currentTestFailed())
                return;
            auto *dialog = qobject_cast<CreateStoreDialog *>(o.form.data());
            QVERIFY(dialog);
            // The opener stops on the business step, so one step back puts the dialog on location,
            // where the double-click starts.
            dialog->form()->back();
            QCOMPARE(dialog->currentPage(), int(PartnerStoreForm::Location));
            doubleClick(dialog->saveButton());
            QCOMPARE(dialog->form()->currentStep(), int(PartnerStoreForm::Business));
            // The form's step and the page the dialog shows are checked separately, as one could
            // move without the other.
            QCOMPARE(dialog->currentPage(), int(PartnerStoreForm::Business));
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
            QCOMPARE(dialog->form()->currentStep(), int(PartnerStoreForm::Gst));
            QCOMPARE(backend->countOf("POST", kRegister), 0);
        }
    }

    // Return in the partner store's fields goes through Next as a press would: the Return that
    // brings "Finish" up on the GST step, its held repeats in the GSTIN field that takes the keyboard
    // and a second Return register nothing; a fresh Return once the step stands registers once.
    void returnInThePartnerStoreGoesThroughFinish()
    {
        backend->on("POST", kRegister, accepted(PartnerStore));
        Opened o = openPartnerStore();
        if (QTest::currentTestFailed())
            return;
        auto *dialog = qobject_cast<CreateStoreDialog *>(o.form.data());
        QVERIFY(dialog);
        QLineEdit *gstin = dialog->field(PartnerStoreForm::GstIn);
        // Filled in ahead of its step, so that an empty GSTIN cannot be the reason why the early
        // Returns register nothing.
        gstin->setText(QStringLiteral("27AAAAA0000A1Z5"));
        dialog->form()->toggleGst();
        typeInto(dialog->field(PartnerStoreForm::Phone), QStringLiteral("9876543210"));
        // Builds the events by hand because the auto-repeat flag has to be set, which
        // QTest::keyClick offers no way to do. sendEvent delivers them at once, so the effects can
        // be checked on the next line.
        const auto keyReturn = [](QWidget *target, bool repeat) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
            QApplication::sendEvent(target, &release);
        };
        // Moves from business to GST, and the focus moves along to the GSTIN field, where a key
        // still held down would go on repeating.
        keyReturn(dialog->field(PartnerStoreForm::Phone), false);
        QCOMPARE(dialog->form()->currentStep(), int(PartnerStoreForm::Gst));
        QVERIFY(gstin->hasFocus());
        for (int repeat = 0; repeat < 5; ++repeat)
            keyReturn(gstin, true);
        // A fresh Return, not a repeat, but sent while the confirmation still ignores presses, so
        // it must do nothing either.
        keyReturn(gstin, false);
        spinEventLoop(50);
        QCOMPARE(backend->countOf("POST", kRegister), 0);
        QTRY_VERIFY(!dialog->saveButton()->property(kPressesDead).toBool());
        // The button is live again by now, so these are turned down for being repeats and not
        // because of the delay.
        for (int repeat = 0; repeat < 5; ++repeat)
            keyReturn(gstin, true);
        spinEventLoop(50);
        QCOMPARE(backend->countOf("POST", kRegister), 0);
        // The only Return that is both fresh and sent after the delay; the wizard then holds the
        // new store and the count goes from 0 to 1.
        keyReturn(gstin, false);
        QTRY_VERIFY(o.showsMade());
        QCOMPARE(backend->countOf("POST", kRegister), 1);
    }
};

DORMEK_TEST_MAIN(TestPurchaseWrites)
} // namespace test_purchase_writes

#include "test_purchase_writes.moc"
