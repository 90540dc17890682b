/*
 * Drives the product detail screen against a fake back-end and checks what its BOM and production
 * dialogs send, show and reload. A test sets canned answers, shows the screen with open(), reaches
 * a dialog by clicks or by calling its opener, and then compares recorded requests, counters and
 * widget texts. The request handlers share `listed` and `created` with the tests: openCreate()
 * waits on `listed`, so a test that replaces the BOM handler and still uses it must go on
 * counting. Answers come through the event loop, hence the QTRY macros; a plain QVERIFY or
 * QCOMPARE states what must already hold at that moment.
 */
#include "catalogue/manufacturing_dialogs.h"
#include "catalogue/product_detail_screen.h"
#include "catalogue/product_detail_state.h"
#include "core/api_service.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/overlays/form_dialog.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/placeholder_screen.h"
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

// The manufacturing dialogs as the product detail opens them: what a user types reaches the
// back-end, and the tab reloads only after a BOM was created.

namespace test_manufacturing_dialogs {

namespace {
const QString kDetail = QStringLiteral("/show-my-store-products-combinations/");
// This one path serves listing, creating, producing and viewing details; the handlers tell them
// apart by a flag in the request body.
const QString kBoms = QStringLiteral("/bom-operations/");
const QString kMethods = QStringLiteral("/order-method/");
const QString kUnits = QStringLiteral("/units/");
const QString kSearch = QStringLiteral("/search-product-combinations/");
const QString kValidate = QStringLiteral("/validate-production-possibility/");

// Takes the parsed value without a check, so it is meant for literals known to be valid JSON.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// Gives one top-level field of a request's body, or null when the field is missing. Callers
// compare the result with Json(true), so an absent flag and a string "true" both count as not set.
Json bodyFlag(const RecordedRequest &r, const char *key)
{
    // The object check comes first because value() throws on JSON that is not an object.
    const Json body = r.json();
    return body.is_object() ? body.value(key, Json()) : Json();
}
} // namespace

// Qt Test runs the private slots as tests: initTestCase() once, then init() and cleanup() around
// each test function and around each row of a data-driven one. A slot ending in _data fills the
// table that the slot of the same name reads with QFETCH.
class TestManufacturingDialogs : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    // Set once in initTestCase() and shared by the tests; init() resets it instead of starting
    // another.
    FakeBackend *backend = nullptr;
    // A QPointer, so it turns null when the screen is destroyed instead of dangling.
    QPointer<ProductDetailScreen> screen;
    int listed = 0;    // list requests of the tab
    // Null until a create request arrives, which lets a test prove that nothing was sent.
    Json created;      // the last create body
    // What init()'s handler returns to a create request. It is read when the request arrives, so a
    // test may change it up to the moment it saves.
    FakeResponse createAnswer;

    // Returns once the screen is visible, while its product request may still be running; a test
    // that needs the loaded record waits for that itself. By default a failed QTRY check in a
    // helper returns from the helper only, and the calling test goes on.
    void open(int width, int height = 800)
    {
        f.openWindow(QSize(width, height));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("List"), QStringLiteral("List"), {}));
        // These two ids come back in the create body: "s-1" as store_id and "c-1" as
        // finished_combination_id.
        screen = new ProductDetailScreen(QStringLiteral("s-1"), QStringLiteral("c-1"),
                                         J(R"({"id":"c-1","product_name":"Masala Tea"})"));
        (void)f.navigator->push(screen);
        QTRY_VERIFY(screen->isVisible());
    }
    // Searches the whole tree below the window by object name and gives null when nothing matches.
    // A widget that is hidden but not destroyed is still found, so tests that care about being
    // shown check isVisible() as well.
    QWidget *dialog(const char *name) const { return f.window->findChild<QWidget *>(QLatin1String(name)); }
    // Finds a child by type and name inside a dialog, null when either is missing. That makes it
    // fit for polling with QTRY_VERIFY while a dialog is being built; code that dereferences the
    // result must first know that the dialog is open.
    template<typename T>
    T *in(const char *dialogName, const char *name) const
    {
        QWidget *d = dialog(dialogName);
        return d ? d->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    // The component cards from top to bottom, without hidden ones. The create dialog must be open.
    // The list is a snapshot: after a card is added or deleted, call this again.
    QList<QWidget *> cards() const
    {
        QList<QWidget *> shown;
        for (QWidget *card : dialog("createBomDialog")->findChildren<QWidget *>(QStringLiteral("bomComponentCard")))
            if (card->isVisible())
                shown << card;
        // findChildren() follows the object tree, not the screen, so the position decides which
        // card is at(0). y() is relative to the parent, which works as long as the cards share
        // one.
        std::sort(shown.begin(), shown.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
        return shown;
    }
    // Pairs of shown texts in `page` that are drawn over one another.
    static QStringList overlaps(QWidget *page)
    {
        // isVisibleTo(page) asks whether a label would show if the page did, so hidden labels and
        // empty ones cannot count as an overlap.
        QList<QLabel *> shown;
        for (QLabel *label : page->findChildren<QLabel *>())
            if (label->isVisibleTo(page) && !label->text().isEmpty())
                shown << label;
        QStringList found;
        // Starting at i + 1 tests each pair once and never a label against itself: three labels
        // give 0-1, 0-2 and 1-2.
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j) {
                // A label's own position is relative to its direct parent, so both rectangles are
                // mapped to the page before they are compared. Labels that merely touch pass: one
                // 10 pixels high at y 0 ends at y 9 and does not intersect one that starts at y
                // 10.
                const QRect a(shown[i]->mapTo(page, QPoint(0, 0)), shown[i]->size());
                const QRect b(shown[j]->mapTo(page, QPoint(0, 0)), shown[j]->size());
                if (a.intersects(b))
                    found << shown[i]->text() + QStringLiteral(" / ") + shown[j]->text();
            }
        return found;
    }
    // Opens the tab and the create dialog with its units loaded.
    void openCreate()
    {
        // Switches the tab through the state, so this works without looking for a tab control at
        // the given width. The next check expects the first list load of the test, so `listed`
        // must still be 0 here.
        screen->state()->onTabChanged(ProductDetailState::ManufacturingTab);
        QTRY_COMPARE(listed, 1);
        // The order methods come with the list's load: a person sees their filter before creating.
        QTRY_VERIFY(screen->findChild<QToolButton *>(QStringLiteral("orderMethodFilter"))->isVisible());
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("createBomButton")), Qt::LeftButton);
        QTRY_VERIFY(dialog("createBomDialog"));
        // Two is the number of units in init()'s answer. A test that serves another number of
        // units cannot use this helper and opens the dialog itself.
        QTRY_VERIFY(in<QComboBox>("createBomDialog", "createBomOutputUnit")->count() == 2);
    }
    // Types into a card's search and picks the first result.
    void pick(QWidget *card, const QString &text)
    {
        // keyClicks() sends the text key by key, so the card may show answers to shorter texts on
        // the way. When the chip shows, the card holds a chosen component.
        auto *search = card->findChild<QLineEdit *>(QStringLiteral("bomComponentSearch"));
        QTest::keyClicks(search, text);
        auto *results = card->findChild<QListWidget *>(QStringLiteral("bomComponentResults"));
        // A search goes out on every key: wait for the answer to the whole text, not to its first letters.
        QTRY_VERIFY(results->isVisible() && results->count() > 0
                    && results->item(0)->text().contains(QStringLiteral("Item ") + text));
        // An item view takes its mouse events on the viewport, and visualItemRect() is in viewport
        // coordinates, so the click goes there and not to the list widget.
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(results->item(0)).center());
        QTRY_VERIFY(card->findChild<QPushButton *>(QStringLiteral("bomComponentChip"))->isVisible());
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
        listed = 0;
        created = Json();
        createAnswer = FakeResponse::envelope(201, J(R"({"message":"Recipe saved"})"));
        backend->on("POST", kDetail, FakeResponse::envelope(200, J(R"([{"id":"c-1","product_name":"Masala Tea"}])")));
        // One method here means two entries in the dialog's combo box, because "Universal Recipe"
        // comes before it.
        backend->on("POST", kMethods, FakeResponse::envelope(200, J(R"([{"id":4,"order_method_name":"Parcel"}])")));
        backend->on("POST", kUnits, FakeResponse::envelope(200, J(R"([{"id":1,"code":"PCS","description":"Pieces"},
                                                                     {"id":2,"code":"KG","description":"Kilogram"}])")));
        // The answer echoes the search text: "rice" gives the id "raw-rice" and the name "Item
        // rice". A test can thus tell which request's answer is on screen, and the ids in the
        // create body follow from what was typed.
        backend->onHandler("POST", kSearch, [](const RecordedRequest &r) {
            const QString query = jsonText(bodyFlag(r, "query"));
            return FakeResponse::envelope(200, Json::array({Json{{"id", ("raw-" + query).toStdString()},
                                                                 {"product_name", ("Item " + query).toStdString()}}}));
        });
        // A create request is recorded and answered with the test's own answer. The rest is taken
        // for a list request and gets an empty list.
        backend->onHandler("POST", kBoms, [this](const RecordedRequest &r) {
            if (bodyFlag(r, "create") == Json(true)) {
                created = r.json();
                return createAnswer;
            }
            // Counts each request without the create flag, so a test that also asks for details or
            // produces brings its own handler.
            ++listed;
            return FakeResponse::envelope(200, J(R"({"boms":[]})"));
        });
    }

    void cleanup()
    {
        // A test may end with a dialog open, after an early return or a failed check, and the host
        // may not exist if no window was opened. closeTop() returns false while a form is saving,
        // so a test that holds a write lets it be answered before it ends.
        if (f.host)
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        f.closeWindow();
    }

    // A narrow window's "Manufacturing" pill opens the tab, which loads its BOMs.
    void narrowPillOpensTheTab()
    {
        // 600 pixels is narrow enough for the pills that this test clicks; the other tests open
        // wider windows.
        open(600);
        QTRY_VERIFY(!screen->state()->isLoading());
        auto *pill = screen->findChild<QPushButton *>(QStringLiteral("tabPill2"));
        // The click lands on the pill's centre, so the pill must have been given a size by the
        // layout first.
        QTRY_VERIFY(pill->height() > 0);
        QTest::mouseClick(pill, Qt::LeftButton);
        // This test counts the load itself instead of using openCreate(), since the click on the
        // pill is what must cause it.
        QTRY_COMPARE(listed, 1);
        QCOMPARE(screen->state()->tabIndex(), int(ProductDetailState::ManufacturingTab));
        QTRY_VERIFY(screen->findChild<QWidget *>(QStringLiteral("noBoms"))->isVisible());
    }

    // A tap outside and "CANCEL" leave the tab as it was; the close icon too.
    void cancelCreatesAndReloadsNothing()
    {
        open(1000);
        openCreate();
        // The point is given because the default is the barrier's centre; (5, 5) lies near its
        // corner, beside the dialog. The tap must leave the dialog open, so the modal count stays
        // at 1 until CANCEL is pressed.
        QTest::mouseClick(f.window->findChild<QWidget *>(QStringLiteral("dialogBarrier")), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(f.host->modalCount(), 1);
        QVERIFY(dialog("createBomDialog"));
        QTest::mouseClick(in<QPushButton>("createBomDialog", "createBomCancelButton"), Qt::LeftButton);
        QTRY_VERIFY(!dialog("createBomDialog"));
        QCOMPARE(f.host->modalCount(), 0);
        // Still the one load that openCreate() waited for: leaving the dialog adds none.
        QCOMPARE(listed, 1);
        QVERIFY(created.is_null());
    }

    // Two components typed and chosen by hand: the body carries them in order, the dialog closes,
    // "BOM Created!" shows the back-end's message and the tab reloads once.
    void createSendsWhatWasTypedAndReloadsOnce()
    {
        open(1000);
        openCreate();
        auto *output = in<QLineEdit>("createBomDialog", "createBomOutputQuantity");
        // The dialog opens with the quantity focused, so a user can type at once.
        QCOMPARE(QApplication::focusWidget(), output);
        // Selecting first makes the keys replace the field's text; without it they would be added
        // to what is already there.
        output->selectAll();
        QTest::keyClicks(output, QStringLiteral("5"));
        auto *unit = in<QComboBox>("createBomDialog", "createBomOutputUnit");
        QTRY_VERIFY(unit->count() > 1);
        unit->setCurrentIndex(1);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the signal is sent by hand. Index 1 is KG with id 2, which the body carries as
        // output_unit_id "2".
        Q_EMIT unit->activated(1);
        auto *method = in<QComboBox>("createBomDialog", "createBomOrderMethod");
        // "Universal Recipe" and "Parcel". Index 1 picks Parcel with id 4, sent as order_method_id
        // "4".
        QTRY_COMPARE(method->count(), 2);
        method->setCurrentIndex(1);
        Q_EMIT method->activated(1);
        pick(cards().at(0), QStringLiteral("rice"));
        QTest::mouseClick(in<QPushButton>("createBomDialog", "addBomComponentButton"), Qt::LeftButton);
        QTRY_COMPARE(cards().size(), 2);
        // cards() is called again because the earlier list was taken before the second card
        // existed.
        pick(cards().at(1), QStringLiteral("oil"));
        auto *quantity = cards().at(1)->findChild<QLineEdit *>(QStringLiteral("bomComponentQuantity"));
        // Only the second card's quantity is changed. The first keeps the value it opened with,
        // which goes out as 1.0.
        quantity->selectAll();
        QTest::keyClicks(quantity, QStringLiteral("0.25"));
        cards().at(1)->findChild<QCheckBox *>(QStringLiteral("bomComponentOptional"))->setChecked(true);

        QTest::mouseClick(in<QPushButton>("createBomDialog", "saveBomButton"), Qt::LeftButton);
        QTRY_VERIFY(dialog("bomCreatedDialog"));
        QVERIFY(!dialog("createBomDialog"));
        QCOMPARE(in<QLabel>("bomCreatedDialog", "bomCreatedMessage")->text(), QStringLiteral("Recipe saved"));
        // Comparing bytes pins the order of the fields and the form of the numbers too: the typed
        // 5 goes out as 5.0, and the numeric ids of units and methods go out as strings. The
        // components follow the cards from top to bottom, rice before oil.
        QCOMPARE(jsonBytes(created),
                 QByteArray(R"({"create":true,"store_id":"s-1","store_access":true,"finished_combination_id":"c-1",)"
                            R"("output_quantity":5.0,"output_unit_id":"2","components":[)"
                            R"({"raw_combination_id":"raw-rice","quantity":1.0,"scrap_percentage":0.0,"is_optional":false},)"
                            R"({"raw_combination_id":"raw-oil","quantity":0.25,"scrap_percentage":0.0,"is_optional":true}],)"
                            R"("order_method_id":"4"})"));
        // One load when the tab opened and one after the save. The same count is checked again
        // once the message is closed, so pressing OK must not reload a second time.
        QTRY_COMPARE(listed, 2);
        QTest::mouseClick(in<QPushButton>("bomCreatedDialog", "bomCreatedOk"), Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 0);
        QCOMPARE(listed, 2);
    }

    // Deleting the first card keeps the second card's own fields and renumbers it.
    void deletingTheFirstCardKeepsTheSecond()
    {
        open(1000);
        openCreate();
        // A BOM keeps at least one component: a card that stands alone shows no delete button. The
        // last check of this test expects the same after the deletion.
        QVERIFY(!cards().at(0)->findChild<QToolButton *>(QStringLiteral("bomComponentDelete"))->isVisible());
        QTest::mouseClick(in<QPushButton>("createBomDialog", "addBomComponentButton"), Qt::LeftButton);
        QTRY_COMPARE(cards().size(), 2);
        // The second card is filled before the first is deleted, so a mix-up of the two would show
        // in the name or in the scrap value.
        QWidget *second = cards().at(1);
        pick(second, QStringLiteral("ghee"));
        auto *scrap = second->findChild<QLineEdit *>(QStringLiteral("bomComponentScrap"));
        scrap->selectAll();
        QTest::keyClicks(scrap, QStringLiteral("3"));
        QTest::mouseClick(cards().at(0)->findChild<QToolButton *>(QStringLiteral("bomComponentDelete")), Qt::LeftButton);
        QTRY_COMPARE(cards().size(), 1);
        QWidget *kept = cards().at(0);
        QCOMPARE(kept->findChild<QLabel *>(QStringLiteral("bomComponentHeading"))->text(), QStringLiteral("Component #1"));
        QCOMPARE(kept->findChild<QPushButton *>(QStringLiteral("bomComponentChip"))->text(), QStringLiteral("Item ghee"));
        QCOMPARE(kept->findChild<QLineEdit *>(QStringLiteral("bomComponentScrap"))->text(), QStringLiteral("3"));
        QVERIFY(!kept->findChild<QToolButton *>(QStringLiteral("bomComponentDelete"))->isVisible());
    }

    // A component's search that is refused is a failure with Retry where the results go, not "no results"
    // and not the earlier text's results; one never answered shows it is on its way.
    void componentSearchRefusedOrUnanswered_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("refused") << true;
        QTest::newRow("never answered") << false;
    }
    void componentSearchRefusedOrUnanswered()
    {
        QFETCH(bool, answers);
        open(1000);
        openCreate();
        QWidget *card = cards().at(0);
        auto *search = card->findChild<QLineEdit *>(QStringLiteral("bomComponentSearch"));
        auto *results = card->findChild<QListWidget *>(QStringLiteral("bomComponentResults"));
        // A first search that succeeds leaves "Item su" in the list, so the checks below can prove
        // that a later failure does not keep showing it.
        QTest::keyClicks(search, QStringLiteral("su"));
        QTRY_VERIFY(results->isVisible() && results->count() > 0 && results->item(0)->text() == QStringLiteral("Item su"));
        // The answer is changed only after the results for "su" have arrived. Set earlier, it
        // would also catch the requests for the first letters, and the held count would not be 1.
        if (answers)
            backend->on("POST", kSearch, FakeResponse::envelope(403, Json(), "Search not allowed"));
        else
            backend->hold("POST", kSearch);
        // One more key means one more request, for "sug".
        QTest::keyClicks(search, QStringLiteral("g"));
        const auto shown = [card](const char *name) {
            auto *widget = card->findChild<QWidget *>(QLatin1String(name));
            return widget && widget->isVisible();
        };
        if (!answers) {
            QTRY_COMPARE(backend->heldCount("POST", kSearch), 1);
            QVERIFY(card->findChild<QProgressBar *>(QStringLiteral("screenProgress"))->isVisible());
            QVERIFY(!shown("componentSearchRetry"));
            // Ends with the request still unanswered; the waiting state is all this row is about.
            return;
        }
        QTRY_VERIFY(shown("componentSearchRetry"));
        // The dialog puts its own words before the back-end's message.
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("componentSearchError"))->text(),
                 QStringLiteral("Failed to search combinations: Search not allowed"));
        QVERIFY(!results->isVisible());
        // The back-end must answer again before Retry is pressed. Retry has to send the text now
        // in the field, so the result must read "Item sug" and not "Item su".
        backend->onHandler("POST", kSearch, [](const RecordedRequest &r) {
            return FakeResponse::envelope(200, Json::array({Json{{"id", "raw-1"}, {"product_name", "Item " + jsonText(bodyFlag(r, "query")).toStdString()}}}));
        });
        clickWhenPlaced(card->findChild<QPushButton *>(QStringLiteral("componentSearchRetry")));
        QTRY_VERIFY(results->isVisible() && results->count() > 0 && results->item(0)->text() == QStringLiteral("Item sug"));
        QVERIFY(!shown("componentSearchRetry"));
    }

    // The dialog's order methods load where they are chosen: a refusal is a failure with Retry in that
    // row (never "Universal Recipe" alone as if the store had no method), one never answered shows it
    // is on its way, and a store without methods offers "Universal Recipe" alone.
    void orderMethodsLoadInTheirRow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("refused") << "refused";
        QTest::newRow("never answered") << "held";
        QTest::newRow("none") << "none";
    }
    void orderMethodsLoadInTheirRow()
    {
        QFETCH(QString, how);
        open(1000);
        openCreate();
        // The first opening runs with init()'s answer, because openCreate() needs the tab's order
        // methods loaded. It is cancelled, and the second opening below meets the changed answer.
        QTest::mouseClick(in<QPushButton>("createBomDialog", "createBomCancelButton"), Qt::LeftButton);
        QTRY_VERIFY(!dialog("createBomDialog"));
        if (how == QLatin1String("refused"))
            backend->on("POST", kMethods, FakeResponse::envelope(403, Json(), "Not allowed"));
        else if (how == QLatin1String("none"))
            backend->on("POST", kMethods, FakeResponse::envelope(200, Json::array()));
        else
            backend->hold("POST", kMethods);
        // Counted after the tab's own load and before the second opening, so the dialog's request
        // is the one that makes it asked + 1.
        const int asked = backend->countOf("POST", kMethods);
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("createBomButton")), Qt::LeftButton);
        QTRY_VERIFY(dialog("createBomDialog"));
        const auto shown = [this](const char *name) {
            auto *widget = in<QWidget>("createBomDialog", name);
            return widget && widget->isVisible();
        };
        auto *method = in<QComboBox>("createBomDialog", "createBomOrderMethod");
        if (how == QLatin1String("held")) {
            // One held request belongs to this opening of the dialog: it asks for the methods
            // again although the tab has already loaded them.
            QTRY_COMPARE(backend->heldCount("POST", kMethods), 1);
            QVERIFY(shown("createBomMethodsSpinner"));
            QVERIFY(!method->isVisible());
            QVERIFY(!shown("createBomMethodsRetry"));
            return;
        }
        if (how == QLatin1String("none")) {
            // Waiting for the new request first ensures that the single entry is judged after this
            // dialog has asked, not before.
            QTRY_COMPARE(backend->countOf("POST", kMethods), asked + 1);
            QTRY_VERIFY(method->isVisible());
            QCOMPARE(method->count(), 1);
            QCOMPARE(method->itemText(0), QStringLiteral("Universal Recipe"));
            QVERIFY(!shown("createBomMethodsRetry"));
            return;
        }
        QTRY_VERIFY(shown("createBomMethodsRetry"));
        QCOMPARE(in<QLabel>("createBomDialog", "createBomMethodsError")->text(),
                 QStringLiteral("Failed to fetch order methods: Not allowed"));
        QVERIFY(!method->isVisible());
        backend->on("POST", kMethods, FakeResponse::envelope(200, J(R"([{"id":4,"order_method_name":"Parcel"}])")));
        clickWhenPlaced(in<QPushButton>("createBomDialog", "createBomMethodsRetry"));
        QTRY_VERIFY(method->isVisible());
        // "Universal Recipe" and the method that Retry has just loaded.
        QCOMPARE(method->count(), 2);
        QCOMPARE(method->itemText(1), QStringLiteral("Parcel"));
        QVERIFY(!shown("createBomMethodsRetry"));
    }

    // Both writes of the tab go out once however often they are pressed, and their dialogs cannot be
    // left while they write (Escape, the close icon, CANCEL): each waits for its answer. A refusal
    // keeps the dialog, what was typed and a live button, with the back-end's words. No answer in
    // time, or one without a status to read (none, an empty body, a gateway's 502): the record may
    // have been saved. The BOM dialog closes saying so and the BOM list reloads; a production run's
    // result is unknown: the dialog says so in place of its inputs, names the Inventory tab, which
    // shows and reloads, Escape closes it, and PRODUCE waits for that reload.
    void writesGoOutOnce_data()
    {
        QTest::addColumn<bool>("produce");   // else a new BOM
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("leave");   // how the dialog is left while it writes
        QTest::addColumn<QString>("shown");   // the dialog's error; empty when the write went through
        QTest::addColumn<QString>("said");    // the BOM dialog's words as it closes unsure of its save
        // HTTP 200 with a readable body, but no status inside it. The dialog cannot tell whether
        // the record was saved, so it must not treat this as success.
        const FakeResponse noStatus = FakeResponse::json(200, J(R"({"response":{"message":"ok"}})"));
        const FakeResponse empty = FakeResponse::text(200, QByteArray());
        const FakeResponse gateway = FakeResponse::json(502, Json::object());
        // Eight cases for each of the two writes, sixteen rows in all. addRow() formats its name,
        // which gives for example "BOM, time-out" and "production run, time-out".
        for (const bool produce : {false, true}) {
            const char *site = produce ? "production run" : "BOM";
            // The BOM's refusal comes in the envelope; the production's as an error status (a refusing
            // envelope is a production result of its own, shown in place of the inputs).
            const FakeResponse refused = produce ? FakeResponse::json(422, J(R"({"message":"Short of sugar"})"))
                                                 : FakeResponse::envelope(400, J(R"({"message":"Duplicate recipe"})"));
            const FakeResponse saved = produce ? FakeResponse::envelope(201, J(R"({"message":"Done"})"))
                                               : FakeResponse::envelope(201, J(R"({"message":"Recipe saved"})"));
            // A production run unsure of its result says so in a dialog of its own.
            const auto said = [produce](FailureKind why) {
                return produce ? QString() : maybeSavedText(QStringLiteral("BOM"), why);
            };
            // hang() never answers. The dialog's wait ends through the shortened time-out that the
            // test sets.
            QTest::addRow("%s, time-out", site) << produce << FakeResponse::hang() << "" << ""
                                                << said(FailureKind::Timeout);
            QTest::addRow("%s, refused", site)
                << produce << refused << ""
                << (produce ? "Failed to execute production: Short of sugar" : "Duplicate recipe") << "";
            QTest::addRow("%s, 2xx without status", site) << produce << noStatus << "" << ""
                                                          << said(FailureKind::Malformed);
            QTest::addRow("%s, empty answer", site) << produce << empty << "" << "" << said(FailureKind::Malformed);
            QTest::addRow("%s, 502 after it left", site) << produce << gateway << "" << ""
                                                         << said(FailureKind::Gateway);
            // These three rows end in a successful save. What they vary is the way the user tries
            // to leave while the write runs.
            QTest::addRow("%s, left mid-write by Escape", site) << produce << saved << "escape" << "" << "";
            QTest::addRow("%s, left mid-write by the close icon", site) << produce << saved << "close" << "" << "";
            QTest::addRow("%s, left mid-write by CANCEL", site) << produce << saved << "cancel" << "" << "";
        }
    }
    void writesGoOutOnce()
    {
        QFETCH(bool, produce);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, leave);
        QFETCH(QString, shown);
        QFETCH(QString, said);
        const bool timeOut = answer.noAnswer;
        // The row's columns choose one of three paths. An error text means refused, as in "BOM,
        // refused" with "Duplicate recipe"; neither an error text nor a way to leave means the
        // result is unknown, as in "BOM, time-out"; a way to leave, such as "escape", takes the
        // branch that tries it.
        const bool refused = !shown.isEmpty();
        const bool unknown = !refused && leave.isEmpty();
        // Shared because the handler is stored in the back-end, beyond the scope of this function.
        const auto writes = std::make_shared<int>(0);
        backend->on("POST", QStringLiteral("/godowns/"), FakeResponse::envelope(200, J(R"([{"id":"g1","name":"Main"}])")));
        backend->on("POST", QStringLiteral("/racks/"), FakeResponse::envelope(200, Json::array()));
        // Replaces init()'s handler, so it must count `listed` itself for openCreate() and the
        // reload checks. Its list holds one BOM, because the produce button needs one to stand on.
        backend->onHandler("POST", kBoms, [this, writes, answer](const RecordedRequest &r) {
            if (bodyFlag(r, "create") == Json(true) || bodyFlag(r, "produce") == Json(true)) {
                ++*writes;
                return answer;
            }
            ++listed;
            return FakeResponse::envelope(200, J(R"({"boms":[{"id":7,"finished_item":"Masala Tea","is_active":true}]})"));
        });
        open(1000);
        const char *dialogName = produce ? "produceDialog" : "createBomDialog";
        // QPointers, because the dialog that owns these widgets may be destroyed when it closes.
        QPointer<QPushButton> press;
        QPointer<QLineEdit> typed;
        if (produce) {
            screen->state()->onTabChanged(ProductDetailState::ManufacturingTab);
            QTRY_VERIFY(screen->findChild<QPushButton *>(QStringLiteral("bomProduceButton")));
            QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("bomProduceButton")), Qt::LeftButton);
            QTRY_VERIFY(dialog(dialogName));
            auto *godown = in<QComboBox>(dialogName, "produceGodown");
            // The box becomes usable once the godowns have arrived.
            QTRY_VERIFY(godown->isEnabled());
            godown->setCurrentIndex(0);
            Q_EMIT godown->activated(0);
            typed = in<QLineEdit>(dialogName, "produceQuantity");
            typed->setText(QStringLiteral("3"));
            press = in<QPushButton>(dialogName, "produceButton");
        } else {
            openCreate();
            auto *unit = in<QComboBox>(dialogName, "createBomOutputUnit");
            unit->setCurrentIndex(0);
            Q_EMIT unit->activated(0);
            pick(cards().at(0), QStringLiteral("rice"));
            typed = in<QLineEdit>(dialogName, "createBomOutputQuantity");
            typed->setText(QStringLiteral("5"));
            // setText() does not emit textEdited(), so the signal a typing user would cause is
            // sent by hand.
            Q_EMIT typed->textEdited(typed->text());
            press = in<QPushButton>(dialogName, "saveBomButton");
        }
        // Taken when the dialog is ready and before the write, so the later checks count only what
        // the write causes.
        const int listedBefore = listed;
        const int detailsBefore = backend->countOf("POST", kDetail);
        // A time-out needs the real wait, cut to 300 milliseconds. In the other rows the answer is
        // held until releaseAll(), so the checks on the running write cannot race with its end.
        if (timeOut)
            ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        else
            backend->hold("POST", kBoms);
        const QString typedText = typed->text();
        // Two clicks and a Return follow one another without a wait for the answer. The button
        // must be disabled by the time they return, and one request must come of the three
        // presses.
        QTest::mouseClick(press, Qt::LeftButton);
        QTest::mouseClick(press, Qt::LeftButton);
        QTest::keyClick(press, Qt::Key_Return);
        QVERIFY(!press->isEnabled());
        // Reaches 1 while the answer is still held, so the handler runs when the request arrives
        // and holding delays only the answer.
        QTRY_COMPARE(*writes, 1);
        // The presses after the first met a form whose write runs: they sent nothing, and the one
        // request is still the form's.
        auto *form = qobject_cast<FormDialog *>(dialog(dialogName));
        QVERIFY(form && form->isSaving());
        QCOMPARE(*writes, 1);
        // The run's multiplier stays the one sent.
        if (produce)
            QVERIFY(typed->isReadOnly());

        if (!leave.isEmpty()) {
            QWidget *form = dialog(dialogName);
            auto *close = in<QToolButton>(dialogName, "manufacturingDialogClose");
            auto *cancel = in<QPushButton>(dialogName, produce ? "produceCancelButton" : "createBomCancelButton");
            // Both ways out are disabled during the write, and the attempts below must fail all
            // the same.
            QVERIFY(!close->isEnabled() && !cancel->isEnabled());
            if (leave == QStringLiteral("escape"))
                QTest::keyClick(typed, Qt::Key_Escape);
            else
                QTest::mouseClick(leave == QStringLiteral("close") ? static_cast<QWidget *>(close) : cancel, Qt::LeftButton);
            // Closing from code is refused as well, both for this form and for the topmost modal,
            // so the guard does not rest on the disabled buttons alone.
            QVERIFY(!OverlayHost::close(form));
            QVERIFY(!f.host->closeTop());
            QTRY_COMPARE(snackText(f.host), waitForWriteText());
            // Removes the "wait" message once it is checked, so it does not stay over the result
            // that follows.
            f.host->clearSnackBars();
            QVERIFY(dialog(dialogName));
            QCOMPARE(*writes, 1);
            // The answer ends it, as after any save: the result shows and the page reloads.
            backend->releaseAll("POST", kBoms);
            // The two writes end differently. A run shows its result inside its dialog and reloads
            // the product record; a new BOM closes its dialog, opens the confirmation and reloads
            // the list.
            if (produce) {
                QTRY_VERIFY(in<QLabel>("produceResult", "produceResultTitle"));
                QVERIFY(dialog("produceResult")->isVisible());
                QCOMPARE(in<QLabel>("produceResult", "produceResultTitle")->text(),
                         QStringLiteral("Production Recorded Successfully"));
                QTRY_COMPARE(backend->countOf("POST", kDetail), detailsBefore + 1);
            } else {
                QTRY_VERIFY(!dialog(dialogName));
                QTRY_VERIFY(dialog("bomCreatedDialog"));
                QTRY_COMPARE(listed, listedBefore + 1);
            }
            QCOMPARE(*writes, 1);
            return;
        }
        if (refused) {
            backend->releaseAll("POST", kBoms);
            // The button coming back to life marks the answer as handled, so the checks after it
            // need no wait of their own.
            QTRY_VERIFY(press->isEnabled());
            QVERIFY(dialog(dialogName));
            QCOMPARE(in<QLabel>(dialogName, produce ? "produceError" : "createBomErrorText")->text(), shown);
            QCOMPARE(typed->text(), typedText);
            QVERIFY(!typed->isReadOnly());
            // A refusal changed nothing on the server, so neither the BOM list nor the product
            // record is read again.
            QCOMPARE(listed, listedBefore);
            QCOMPARE(backend->countOf("POST", kDetail), detailsBefore);
            return;
        }
        // The record may have been saved.
        QVERIFY(unknown);
        // Must be held before the write is answered: the answer starts the reload, and the checks
        // below need it still on its way.
        if (produce)
            backend->hold("POST", kDetail);
        if (!timeOut)
            backend->releaseAll("POST", kBoms);
        if (!produce) {
            QTRY_VERIFY(!dialog(dialogName));
            // The confirmation must not appear, because it would claim a save that nobody has
            // confirmed.
            QVERIFY(!dialog("bomCreatedDialog"));
            QTRY_COMPARE(snackText(f.host), said);
            QTRY_COMPARE(listed, listedBefore + 1);
            QCOMPARE(*writes, 1);
            return;
        }
        QTRY_VERIFY(in<QLabel>("produceResult", "produceResultTitle"));
        QVERIFY(dialog("produceResult")->isVisible());
        // The inputs are hidden while the dialog stays, which is why the pointer can still be used
        // here.
        QVERIFY(!typed->isVisible());
        QCOMPARE(in<QLabel>("produceResult", "produceResultTitle")->text(), QStringLiteral("Result unknown"));
        QCOMPARE(in<QLabel>("produceResult", "produceResultMessage")->text(), produceUnknownText());
        // The Inventory tab shows and reads the stock again; no run is offered until it did.
        QCOMPARE(screen->state()->tabIndex(), int(ProductDetailState::InventoryTab));
        QTRY_COMPARE(backend->heldCount("POST", kDetail), 1);
        // Held and counted, the two checks prove exactly one reload of the product record.
        QCOMPARE(backend->countOf("POST", kDetail), detailsBefore + 1);
        QTest::keyClick(in<QPushButton>("produceResult", "produceResultClose"), Qt::Key_Escape);
        QTRY_COMPARE(f.host->modalCount(), 0);
        screen->state()->onTabChanged(ProductDetailState::ManufacturingTab);
        QTRY_VERIFY(screen->findChild<QPushButton *>(QStringLiteral("bomProduceButton")));
        // The reload is still held, so the stock on the page is old and the run must not be
        // offered yet. Releasing it enables the button again.
        QVERIFY(!screen->findChild<QPushButton *>(QStringLiteral("bomProduceButton"))->isEnabled());
        backend->releaseAll("POST", kDetail);
        QTRY_VERIFY(screen->findChild<QPushButton *>(QStringLiteral("bomProduceButton"))->isEnabled());
        // One write to the end, although the result was never known: nothing repeats a run by
        // itself.
        QCOMPARE(*writes, 1);
    }

    // A refusal keeps the dialog with its message in the error box and what was typed; the tab
    // does not reload. What the dialog's own check refuses is said there too and sends nothing.
    void refusalStaysInTheDialog_data()
    {
        QTest::addColumn<bool>("unitChosen");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("shown");
        const FakeResponse duplicate = FakeResponse::envelope(400, J(R"({"message":"Duplicate recipe"})"));
        QTest::newRow("refused by the back-end") << true << duplicate << "Duplicate recipe";
        // The inner status is 409 and there is no message, so the dialog falls back to its own
        // sentence with the number in it.
        QTest::newRow("refused without words") << true << FakeResponse::json(200, J(R"({"status":409})"))
                                               << "Failed to create BOM (status 409).";
        // The answer in this row is not used, because the dialog refuses before it sends.
        QTest::newRow("checked before sending") << false << duplicate << "Select an output unit.";
    }
    void refusalStaysInTheDialog()
    {
        QFETCH(bool, unitChosen);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, shown);
        // init()'s handler reads this when the save arrives, so setting it before the dialog opens
        // is early enough.
        createAnswer = answer;
        open(1000);
        openCreate();
        if (unitChosen) {
            auto *unit = in<QComboBox>("createBomDialog", "createBomOutputUnit");
            unit->setCurrentIndex(0);
            Q_EMIT unit->activated(0);
        }
        pick(cards().at(0), QStringLiteral("rice"));
        QTest::mouseClick(in<QPushButton>("createBomDialog", "saveBomButton"), Qt::LeftButton);
        QTRY_COMPARE(in<QLabel>("createBomDialog", "createBomErrorText")->text(), shown);
        QVERIFY(in<QWidget>("createBomDialog", "createBomError")->isVisible());
        QVERIFY(in<QPushButton>("createBomDialog", "saveBomButton")->isEnabled());
        QCOMPARE(cards().at(0)->findChild<QPushButton *>(QStringLiteral("bomComponentChip"))->text(), QStringLiteral("Item rice"));
        // A body was recorded exactly when a unit was chosen: the back-end's refusals come after
        // sending, the dialog's own check before it.
        QCOMPARE(created.is_null(), !unitChosen);
        QCOMPARE(listed, 1);
    }

    // A run the back-end answered ends on its result in place of the inputs: recorded, with its
    // figures, and the product's record reloads; not recorded, with the back-end's words, and
    // nothing reloads. The result's CLOSE, Escape or a tap beside it closes the dialog; a tap beside the
    // inputs does not.
    void produceEndsOnItsResult_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("leave");   // "close", "escape" or "beside"
        const FakeResponse recorded =
            FakeResponse::envelope(201, J(R"({"message":"Done","voucher_number":"PRD-9","output_item":"Tea",)"
                                          R"("components_consumed":"","total_cost":1250.5})"));
        const QStringList figures{"Voucher: PRD-9", "Output Item: Tea", "Total Cost: ₹1250.5"};
        QTest::newRow("recorded, CLOSE") << recorded << "Production Recorded Successfully" << "Done" << figures
                                         << "close";
        QTest::newRow("recorded, a tap beside") << recorded << "Production Recorded Successfully" << "Done"
                                                << figures << "beside";
        // A status of 400 inside the envelope is an answer about the run, so it ends on a result
        // with the title "Production Failed" and not on the error line of the inputs.
        QTest::newRow("not recorded, Escape") << FakeResponse::envelope(400, J(R"({"message":"Short of sugar"})"))
                                              << "Production Failed" << "Short of sugar" << QStringList() << "escape";
        QTest::newRow("not recorded, a tap beside")
            << FakeResponse::envelope(400, J(R"({"message":"Short of sugar"})")) << "Production Failed"
            << "Short of sugar" << QStringList() << "beside";
    }
    void produceEndsOnItsResult()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QStringList, rows);
        QFETCH(QString, leave);
        backend->on("POST", QStringLiteral("/godowns/"), FakeResponse::envelope(200, J(R"([{"id":"g1","name":"Main"}])")));
        backend->on("POST", QStringLiteral("/racks/"), FakeResponse::envelope(200, Json::array()));
        // Does not count `listed`; this test judges reloads by the requests for the product record
        // alone.
        backend->onHandler("POST", kBoms, [answer](const RecordedRequest &r) {
            if (bodyFlag(r, "produce") == Json(true))
                return answer;
            return FakeResponse::envelope(200, J(R"({"boms":[{"id":7,"finished_item":"Masala Tea","is_active":true}]})"));
        });
        open(1000);
        screen->state()->onTabChanged(ProductDetailState::ManufacturingTab);
        QTRY_VERIFY(screen->findChild<QPushButton *>(QStringLiteral("bomProduceButton")));
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("bomProduceButton")), Qt::LeftButton);
        QTRY_VERIFY(dialog("produceDialog"));
        auto *godown = in<QComboBox>("produceDialog", "produceGodown");
        QTRY_VERIFY(godown->isEnabled());
        godown->setCurrentIndex(0);
        Q_EMIT godown->activated(0);
        const int detailsBefore = backend->countOf("POST", kDetail);
        // Kept for a second tap later. The first, beside the inputs, must leave the dialog open;
        // in the "beside" rows the same tap on the result must close it.
        QPointer<QWidget> barrier = visibleChild<QWidget>(f.window, QStringLiteral("dialogBarrier"));
        QVERIFY(barrier);
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(f.host->modalCount(), 1);
        QTest::mouseClick(in<QPushButton>("produceDialog", "produceButton"), Qt::LeftButton);

        QTRY_VERIFY(in<QLabel>("produceResult", "produceResultTitle"));
        QVERIFY(dialog("produceResult")->isVisible());
        QVERIFY(!in<QLineEdit>("produceDialog", "produceQuantity")->isVisible());
        QVERIFY(!in<QPushButton>("produceDialog", "produceButton")->isVisible());
        QCOMPARE(in<QLabel>("produceResult", "produceResultTitle")->text(), title);
        QCOMPARE(in<QLabel>("produceResult", "produceResultMessage")->text(), message);
        for (const QString &row : rows) {
            const QList<QLabel *> labels = dialog("produceResult")->findChildren<QLabel *>();
            // The row's text is passed on so that a failure names the figure that is missing.
            QVERIFY2(std::any_of(labels.begin(), labels.end(), [&row](QLabel *l) { return l->text() == row; }), qPrintable(row));
        }
        const QList<QLabel *> labels = dialog("produceResult")->findChildren<QLabel *>();
        QVERIFY(std::none_of(labels.begin(), labels.end(), [](QLabel *l) { return l->text().startsWith(QStringLiteral("Components Used")); }));
        // The data gives figures only for a recorded run, so they also decide the expected
        // reloads: one with the three figures, none without.
        const bool recorded = !rows.isEmpty();
        if (!recorded)
            QTest::qWait(50);   // nothing may follow: only letting the loop turn shows that none did
        QTRY_COMPARE(backend->countOf("POST", kDetail), detailsBefore + (recorded ? 1 : 0));
        auto *close = in<QPushButton>("produceResult", "produceResultClose");
        // The close button has the focus, so Escape and Return work on the result without a click.
        QTRY_COMPARE(QApplication::focusWidget(), close);
        if (leave == QStringLiteral("escape"))
            QTest::keyClick(close, Qt::Key_Escape);
        else if (leave == QStringLiteral("beside"))
            QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        else
            QTest::mouseClick(close, Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 0);
        if (!recorded)
            QTest::qWait(50);   // nothing may follow: only letting the loop turn shows that none did
        // Checked again after closing, because leaving the result must not start another reload.
        QTRY_COMPARE(backend->countOf("POST", kDetail), detailsBefore + (recorded ? 1 : 0));
        QVERIFY(screen->findChild<QPushButton *>(QStringLiteral("bomProduceButton"))->isEnabled());
    }

    // A drop-down's pop-up opens under (or over) its field with ten whole entries and scrolls for
    // the rest; a short list shows all of its entries.
    void dropDownsShowTenWholeEntries_data()
    {
        QTest::addColumn<QString>("dialogName");
        QTest::addColumn<QString>("boxName");
        // The number of entries the box must hold, including a fixed first one: the 12 records
        // below give 13 where "Auto" or "All Godowns" leads. The order methods come from init()
        // and stand for the short list.
        QTest::addColumn<int>("entries");
        QTest::newRow("create, output unit") << "createBomDialog" << "createBomOutputUnit" << 12;
        QTest::newRow("create, component unit") << "createBomDialog" << "bomComponentUnit" << 13;   // "Auto" first
        QTest::newRow("create, order method") << "createBomDialog" << "createBomOrderMethod" << 2;
        QTest::newRow("report, godown") << "feasibilityDialog" << "feasibilityGodown" << 13;      // "All Godowns" first
        QTest::newRow("produce, godown") << "produceDialog" << "produceGodown" << 12;
    }
    void dropDownsShowTenWholeEntries()
    {
        QFETCH(QString, dialogName);
        QFETCH(QString, boxName);
        QFETCH(int, entries);
        // One array serves both endpoints: each record has a name for the godown boxes and a code
        // with a description for the unit boxes.
        Json many = Json::array();
        for (int i = 1; i <= 12; ++i)
            many.push_back(Json{{"id", i}, {"name", "Godown " + std::to_string(i)}, {"code", "U" + std::to_string(i)},
                                {"description", "Unit " + std::to_string(i)}});
        backend->on("POST", kUnits, FakeResponse::envelope(200, many));
        backend->on("POST", QStringLiteral("/godowns/"), FakeResponse::envelope(200, many));
        open(1000);
        // The dialogs are opened by their functions, not through the tab: openCreate() waits for
        // two units, and init()'s empty BOM list offers no button for the other two.
        if (dialogName == QLatin1String("createBomDialog"))
            (void)startTask(openCreateBom(screen, QStringLiteral("s-1"), QStringLiteral("c-1"), QStringLiteral("Masala Tea")));
        else if (dialogName == QLatin1String("feasibilityDialog"))
            spawn(openFeasibilityReport(screen, QStringLiteral("s-1"), QStringLiteral("7"), QStringLiteral("10")));
        else
            spawn(openProduce(screen, QStringLiteral("7"), QStringLiteral("s-1")));
        QTRY_VERIFY(dialog(qPrintable(dialogName)));
        auto *box = in<QComboBox>(qPrintable(dialogName), qPrintable(boxName));
        QVERIFY(box);
        QTRY_COMPARE(box->count(), entries);
        QTRY_VERIFY(box->isVisible() && box->isEnabled());
        box->showPopup();
        QAbstractItemView *list = box->view();
        QTRY_VERIFY(list->isVisible());
        // 12 or 13 entries give 10, the 2 order methods give 2.
        const int shown = std::min(entries, 10);
        const int row = list->visualRect(box->model()->index(0, 0)).height();
        QVERIFY(row > 0);
        // Whole division drops a cut-off row: with rows of 30 pixels, a viewport of 300 counts as
        // 10 but one of 299 only as 9.
        QCOMPARE(list->viewport()->height() / row, shown);
        // Looks one pixel into the last row that should show. With 10 rows of 30 pixels that is y
        // 271, and the entry there must be index 9, so the list has to start at the top and its
        // rows must be equally high.
        QCOMPARE(list->indexAt(QPoint(1, (shown - 1) * row + 1)).row(), shown - 1);
        // The pop-up is a window of its own, so the field is mapped to global coordinates before
        // the two are compared.
        const QRect field(box->mapToGlobal(QPoint(0, 0)), box->size());
        const QRect popup = list->window()->geometry();
        // Wholly below or wholly above the field; one shared pixel line at the edge is allowed.
        QVERIFY(popup.top() >= field.bottom() || popup.bottom() <= field.top());
        box->hidePopup();
    }

    // A refused BOM's details say the refusal with Retry (never "could not be read"); Retry shows them.
    void refusedDetailsRetry()
    {
        int asked = 0;
        backend->onHandler("POST", kBoms, [&asked](const RecordedRequest &r) {
            // The other requests to this path get an empty list and are not counted, so `asked`
            // stands for requests for details alone.
            if (bodyFlag(r, "view_details") != Json(true))
                return FakeResponse::envelope(200, Json::array());
            // The first request is refused, and later ones get the BOM.
            return ++asked == 1 ? FakeResponse::envelope(403, Json(), "Not your BOM")
                                : FakeResponse::envelope(200, J(R"({"bom":{"finished_item":"Tea","components":[]}})"));
        });
        open(1366, 768);
        spawn(openBomDetails(screen, QStringLiteral("7")));
        QTRY_VERIFY(dialog("bomDetailsDialog") && in<QWidget>("bomDetailsDialog", "bomDetailsFailure")
                    && in<QWidget>("bomDetailsDialog", "bomDetailsFailure")->isVisible());
        QCOMPARE(in<QLabel>("bomDetailsDialog", "bomDetailsError")->text(), QStringLiteral("Not your BOM"));
        clickWhenPlaced(in<QPushButton>("bomDetailsDialog", "bomDetailsRetry"));
        QTRY_VERIFY(in<QLabel>("bomDetailsDialog", "bomFinishedItem"));
        QCOMPARE(in<QLabel>("bomDetailsDialog", "bomFinishedItem")->text(), QStringLiteral("Tea"));
        QVERIFY(!in<QWidget>("bomDetailsDialog", "bomDetailsFailure")->isVisible());
        // One request from opening the dialog and one from Retry; neither may be sent twice.
        QCOMPARE(asked, 2);
    }

    // A long BOM or report in a 768-pixel window: the dialog fits, its body scrolls and no text is
    // drawn over another. A failed report after it leaves nothing of the one before.
    void longContentScrolls_data()
    {
        QTest::addColumn<QString>("dialogName");
        QTest::newRow("BOM details, 25 components") << "bomDetailsDialog";
        QTest::newRow("report, 10 components and 3 warnings") << "feasibilityDialog";
    }
    void longContentScrolls()
    {
        QFETCH(QString, dialogName);
        Json components = Json::array();
        // The remainders mix the rows so that different layouts meet: number 3 has scrap and is
        // optional, number 4 has neither, number 6 is optional without scrap.
        for (int i = 1; i <= 25; ++i)
            components.push_back(Json{{"raw_item", QStringLiteral("Raw material number %1").arg(i).toStdString()},
                                      {"quantity", i},
                                      {"unit", "kg"},
                                      {"scrap_percentage", i % 2 ? 2.5 : 0},
                                      {"is_optional", i % 3 == 0}});
        backend->on("POST", kBoms,
                    FakeResponse::envelope(200, Json{{"bom", Json{{"finished_item", "Masala Tea"}, {"version", 2},
                                                                  {"output_quantity", 10}, {"output_unit", "kg"},
                                                                  {"is_active", true}, {"components", components}}}}));
        // Component 1 needs 12.5 and has 10, component 3 needs 37.5 and has 30, which gives the
        // 2.5 and 7.5 kg in the report's warnings. The costs of 100 to 1000 add up to its estimate
        // of 5500.
        Json parts = Json::array();
        for (int i = 1; i <= 10; ++i)
            parts.push_back(Json{{"raw_item", QStringLiteral("Component %1").arg(i).toStdString()},
                                 {"is_sufficient", i % 2 == 0},
                                 {"required_quantity", 12.5 * i},
                                 {"available_quantity", 10 * i},
                                 {"unit", "kg"},
                                 {"total_cost", 100 * i}});
        const Json report{{"feasible", false},
                          {"output_item", "Masala Tea"},
                          {"total_cost_estimate", 5500},
                          {"output_quantity", 10},
                          {"production_limit", Json{{"max_producible_quantity", 8}}},
                          {"warnings", Json::array({"Component 1 is short by 2.5 kg",
                                                    "Component 3 is short by 7.5 kg",
                                                    "Prices of two components are estimates"})},
                          {"components", parts}};
        backend->on("POST", kValidate, FakeResponse::envelope(200, report));
        open(1366, 768);
        const bool details = dialogName == QLatin1String("bomDetailsDialog");
        if (details) {
            spawn(openBomDetails(screen, QStringLiteral("7")));
            // Waits for the filled body and not just for the dialog, since the measurements below
            // need the components in place.
            QTRY_VERIFY(dialog("bomDetailsDialog") && dialog("bomDetailsDialog")->findChild<QLabel *>(QStringLiteral("bomFinishedItem")));
        } else {
            spawn(openFeasibilityReport(screen, QStringLiteral("s-1"), QStringLiteral("7"), QStringLiteral("10")));
            QTRY_VERIFY(dialog("feasibilityDialog"));
            QTest::mouseClick(in<QPushButton>("feasibilityDialog", "generateReportButton"), Qt::LeftButton);
            QTRY_VERIFY(in<QLabel>("feasibilityDialog", "feasibilityBadge"));
        }
        QWidget *shown = dialog(qPrintable(dialogName));
        QVERIFY(shown->geometry().bottom() < f.window->height());
        auto *scroll = shown->findChild<QScrollArea *>();
        QVERIFY2(scroll, "the body does not scroll");
        // The bar has a range only when the body is taller than its viewport, so this proves that
        // the content really scrolls.
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        // Lets pending layout work finish, because labels not yet placed would give false
        // overlaps.
        QApplication::processEvents();
        // Comparing with an empty list makes a failure print the texts that collide.
        QCOMPARE(overlaps(scroll->widget()), QStringList());
        if (details)
            return;
        // The same open dialog now gets a failure, so whatever the first report left behind would
        // still be on screen.
        backend->on("POST", kValidate, FakeResponse::envelope(500, nullptr, QStringLiteral("Stock service down")));
        QTest::mouseClick(in<QPushButton>("feasibilityDialog", "generateReportButton"), Qt::LeftButton);
        QTRY_VERIFY(in<QLabel>("feasibilityDialog", "feasibilityErrorText")->isVisibleTo(shown));
        QApplication::processEvents();
        // The names and the warnings of the first report contain "Component", so a visible label
        // with that word is left over from it. Hidden labels do not count.
        QStringList left;
        for (QLabel *label : scroll->widget()->findChildren<QLabel *>())
            if (label->isVisibleTo(shown) && label->text().contains(QStringLiteral("Component")))
                left << label->text();
        QCOMPARE(left, QStringList());
        QCOMPARE(overlaps(scroll->widget()), QStringList());
    }
};

DORMEK_TEST_MAIN(TestManufacturingDialogs)
} // namespace test_manufacturing_dialogs

#include "test_manufacturing_dialogs.moc"
