/*
 * Runs four screens against a fake backend whose answers are unreadable or of the wrong shape,
 * then checks what the page tells the user. Each data row gives a place, an answer and the
 * expected skipped and shown counts. The test registers the answer on that place's path, opens the
 * screen, waits for loading to end and reads widgets and models. A negative skipped count selects
 * the failure checks, otherwise the partial list is checked. The answer has to be registered
 * before the screen opens, because opening already waits for the read.
 */
#include "catalogue/product_list_state.h"
#include "catalogue/products_screen.h"
#include "core/api_service.h"
#include "purchases/purchase_register.h"
#include "purchases/purchase_screen.h"
#include "stock/inventory_screen.h"
#include "stock/stock_summary_items.h"
#include "stock/stock_summary_screen.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/navigation/placeholder_screen.h"
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

namespace test_malformed_reads {

namespace {
// For well-formed text only. Bodies that are broken on purpose go to FakeResponse::text as raw
// strings, so they reach the client unparsed.
Json J(const char *text) { return Json::parse(text); }

// The back-office reads fed answers they cannot read, or records of the wrong shape.
enum Place { Register, Inventory, StockSummary, Products };

const QString kEntries = QStringLiteral("/view-purchase-entry/");
const QString kGodowns = QStringLiteral("/godowns/");
const QString kRacks = QStringLiteral("/racks/");
const QString kSummary = QStringLiteral("/reports/stock-summary/");
const QString kProducts = QStringLiteral("/show-my-store-products-combinations/");
const QString kUnreadable = QStringLiteral("The answer could not be read.");

// Where each place's answer goes (the inventory's godowns answer well; its racks are fed).
QString pathOf(Place place)
{
    // There is no default label, so a compiler that warns about switches can point out a new Place
    // without a path. The return below serves only values outside the enum.
    switch (place) {
    case Register:
        return kEntries;
    case Inventory:
        return kRacks;
    case StockSummary:
        return kSummary;
    case Products:
        return kProducts;
    }
    return {};
}

// A "response" of the right shape, for the answers whose fault lies elsewhere.
Json goodResponse(Place place)
{
    // Used by the row whose envelope says "OK" instead of a number. As the payload is readable,
    // the failure expected there has to come from the envelope.
    switch (place) {
    case Register:
        return J(R"({"vouchers": [], "count": 0})");
    case Inventory:
        return J(R"([{"id": 11, "name": "A1", "godown": 1}])");
    case StockSummary:
        return J(R"({"summary": {"total_items": 0}, "items": []})");
    case Products:
        return J(R"([{"id": "p1", "product_name": "Tea"}])");
    }
    return {};
}

// A list where the place reads a map, or a map where it reads a list.
Json otherShape(Place place)
{
    switch (place) {
    case Register:
        return J(R"({"vouchers": {"id": 1}, "count": 1})");
    case Inventory:
        return J(R"({"id": 11, "name": "A1"})");
    case StockSummary:
        // The summary stays a readable map here, so the items map is the only thing wrong.
        return J(R"({"summary": {"total_items": 1}, "items": {"product_name": "Tea"}})");
    case Products:
        return J(R"({"id": "p1", "product_name": "Tea"})");
    }
    return {};
}

// Figures or records of the wrong type.
Json wrongTypes(Place place)
{
    switch (place) {
    case Register:
        // The list is valid and empty, and only the count is text. Reading it leniently would show
        // an empty register, which the test rejects.
        return J(R"({"vouchers": [], "count": "450"})");
    case Inventory:
        // Each record has one bad field, a list as name or a map as id. The outer list is sound,
        // so both are skipped and the read itself succeeds.
        return J(R"([{"id": 11, "name": ["A1"], "godown": 1}, {"id": {"x": 1}, "name": "A2", "godown": 1}])");
    case StockSummary:
        return J(R"({"summary": [0, 0], "items": []})");
    case Products:
        return J(R"("Tea")");
    }
    return {};
}

// Puts the payload into a well-formed envelope, so whatever goes wrong in such a row lies in the
// payload.
FakeResponse ok(const Json &response) { return FakeResponse::envelope(200, response, QStringLiteral("ok")); }
} // namespace

class TestMalformedReads : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;
    // Becomes null by itself when the screen is destroyed, so a page from an earlier row cannot
    // dangle.
    QPointer<QWidget> page;

    // Pushes the place's screen on top of a placeholder and returns once its first load has ended.
    // A failed wait returns only from this function, so the caller has to ask whether the test has
    // already failed.
    void open(Place place)
    {
        f.openWindow(QSize(1366, 768));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        switch (place) {
        case Register:
            page = new PurchaseScreen(QStringLiteral("store-1"), QStringLiteral("Dosa Corner"));
            break;
        case Inventory:
            page = new InventoryScreen(QStringLiteral("store-1"));
            break;
        case StockSummary:
            page = new StockSummaryScreen(QStringLiteral("store-1"), QStringLiteral("2"), QStringLiteral("FY 2026-27"));
            break;
        case Products:
            page = new ProductsScreen(QStringLiteral("store-1"));
            break;
        }
        (void)f.navigator->push(page);
        // The products screen reports loading through its state object, the other three through
        // the Screen base class.
        if (auto *products = qobject_cast<ProductsScreen *>(page.data()))
            QTRY_VERIFY(!products->state()->isLoading());
        else
            QTRY_VERIFY(!static_cast<Screen *>(page.data())->isLoading());
    }

    template<typename T>
    T *child(const char *name) const
    {
        return page->findChild<T *>(QString::fromLatin1(name));
    }

    bool retryShown() const
    {
        // findChildren also returns hidden buttons, so finding one is not enough and its
        // visibility is checked too.
        for (QPushButton *button : page->findChildren<QPushButton *>(QStringLiteral("retryButton")))
            if (button->isVisible())
                return true;
        // The product list's panels name their button by its words.
        for (QPushButton *button : page->findChildren<QPushButton *>())
            if (button->isVisible() && button->text() == QStringLiteral("Retry"))
                return true;
        return false;
    }

    // What stands for "nothing" or for zero on each page, when it is on screen.
    bool showsNothingOrZero(Place place) const
    {
        switch (place) {
        case Register:
            return static_cast<Screen *>(page.data())->showsEmptyState() || child<QLabel>("statTotalValue")->isVisible();
        case Inventory:
            return static_cast<Screen *>(page.data())->showsEmptyState() || child<QWidget>("godownGrid")->isVisible();
        case StockSummary:
            return child<QWidget>("summaryContent")->isVisible();
        case Products:
            return child<QWidget>("productsEmptyState")->isVisible() || child<QWidget>("productGrid")->isVisible();
        }
        // An unlisted place counts as showing something, so the negated check in the test would
        // fail instead of passing unnoticed.
        return true;
    }

    // Counts what the screen holds in its model or state, not the widgets drawn. The fallback of
    // -1 matches no expected count, as the rows expect 0 or 1.
    int shownRecords(Place place) const
    {
        switch (place) {
        case Register:
            return static_cast<PurchaseScreen *>(page.data())->purchaseRegister()->model()->rowCount();
        case Inventory:
            return int(static_cast<InventoryScreen *>(page.data())->racks().size());
        case StockSummary:
            return static_cast<StockSummaryScreen *>(page.data())->items()->rowCount();
        case Products:
            return int(static_cast<ProductsScreen *>(page.data())->state()->products().size());
        }
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    // Runs before each data row. The godown registered here has id 1, the one the rack records
    // refer to, and it has to follow the reset to be in place for the row.
    void init()
    {
        resetForNextTest(*backend);
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        backend->on("POST", kGodowns, ok(J(R"([{"id": 1, "name": "Main"}])")));
    }
    void cleanup() { f.closeWindow(); }

    // Every answer a read cannot take is a failure with Retry, never "nothing" or zero; a list whose
    // records are partly of the wrong shape shows the readable ones and says how many were left out.
    void unreadableAnswersFail_data()
    {
        // Rows stream their values in this column order. The place travels as an int and is cast
        // back in the test.
        QTest::addColumn<int>("place");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<int>("skipped");   // -1: the read fails; else the records it shows beside the note
        QTest::addColumn<int>("shown");
        const struct
        {
            Place place;
            const char *name;
        } places[] = {{Register, "purchases"}, {Inventory, "inventory racks"}, {StockSummary, "stock summary"},
                      {Products, "products"}};
        for (const auto &p : places) {
            // Names the row after place and fault, for example "products: null", and fills the
            // first column. The caller streams the other three, so nine faults at four places give
            // 36 rows.
            const auto row = [&](const char *kind) -> QTestData & {
                return QTest::addRow("%s: %s", p.name, kind) << int(p.place);
            };
            row("empty body") << FakeResponse::text(200, "", "application/json") << -1 << 0;
            row("null") << FakeResponse::text(200, "null", "application/json") << -1 << 0;
            row("cut off mid-JSON") << FakeResponse::text(200, "{\"status\": 200, \"response\": [{\"id\": 1, \"na",
                                                          "application/json")
                                    << -1 << 0;
            row("status OK as text") << FakeResponse::json(200, Json{{"status", "OK"}, {"response", goodResponse(p.place)}})
                                     << -1 << 0;
            row("response null") << FakeResponse::json(200, J(R"({"status": 200, "response": null})")) << -1 << 0;
            row("empty map") << FakeResponse::json(200, Json::object()) << -1 << 0;
            row("a list for the answer") << FakeResponse::json(200, J(R"([{"id": 1, "name": "Main"}])")) << -1 << 0;
            row("the other shape") << ok(otherShape(p.place)) << -1 << 0;
            // The inventory expects 2 skipped and 0 shown, since each of its records is bad in
            // itself. The other places fail as a whole.
            row("wrong types") << ok(wrongTypes(p.place)) << (p.place == Inventory ? 2 : -1) << 0;
        }
        // Records without a readable id or name are left out and counted; the others show.
        QTest::addRow("purchases: entries that are no vouchers")
            << int(Register)
            << ok(J(R"({"vouchers": [7, "PUR-1", {"voucher_number": "PUR-2", "payment_info": {"payment_status": "PAID"}}],
                       "count": 3})"))
            << 2 << 1;
        // The number 12345 is not accepted as a name, so rack 11 is skipped and A2 remains: 1
        // skipped, 1 shown.
        QTest::addRow("inventory: a godown named by a number")
            << int(Inventory) << ok(J(R"([{"id": 11, "name": 12345, "godown": 1}, {"id": 12, "name": "A2", "godown": 1}])"))
            << 1 << 1;
        // One name is a map and one is absent, so only "Tea" remains: 2 skipped, 1 shown.
        QTest::addRow("stock summary: items without a name")
            << int(StockSummary)
            << ok(J(R"({"summary": {"total_items": 3}, "items": [{"product_name": {"X": 1}}, {"quantity": 2}, {"product_name": "Tea"}]})"))
            << 2 << 1;
        // Record p1 has a map for a name and "Rice" has no id. Only p3 has both, which gives 2
        // skipped and 1 shown.
        QTest::addRow("products: a name of another type, a record without an id")
            << int(Products)
            << ok(J(R"([{"id": "p1", "product_name": {"X": 1}}, {"product_name": "Rice"}, {"id": "p3", "product_name": "Tea"}])"))
            << 2 << 1;
    }
    void unreadableAnswersFail()
    {
        QFETCH(int, place);
        QFETCH(FakeResponse, answer);
        QFETCH(int, skipped);
        QFETCH(int, shown);
        const auto where = Place(place);
        backend->on("POST", pathOf(where), answer);
        open(where);
        // Without this stop, the checks below would run on a page that never finished loading.
        if (QTest::currentTestFailed())
            return;

        if (skipped < 0) {
            // The products screen has a failure panel of its own, so its visibility is checked in
            // place of the error text.
            if (where == Products) {
                const auto *failure = child<QWidget>("productsFailure");
                QVERIFY(failure && failure->isVisibleTo(page.data()));
            } else {
                // The words after the lead its read is worded under ("Failed to fetch racks: ").
                const QString said = static_cast<Screen *>(page.data())->errorText();
                QVERIFY2(said == kUnreadable || said.endsWith(QStringLiteral(": ") + kUnreadable), qPrintable(said));
            }
            QVERIFY(retryShown());
            // An error beside an empty state or a zero total would still mislead, so those widgets
            // have to be hidden as well.
            QVERIFY(!showsNothingOrZero(where));
            QCOMPARE(shownRecords(where), 0);
            return;
        }
        QCOMPARE(shownRecords(where), shown);
        auto *note = child<QLabel>("skippedEntries");
        QVERIFY(note->isVisible());
        // The number in the note comes from the row: 2 skipped reads "Some entries could not be
        // read (2 skipped)."
        QCOMPARE(note->text(), QStringLiteral("Some entries could not be read (%1 skipped).").arg(skipped));
    }
};

// The class with Q_OBJECT is declared in a source file, so the .moc include below is needed to
// bring in its meta-object code.
DORMEK_TEST_MAIN(TestMalformedReads)
} // namespace test_malformed_reads

#include "test_malformed_reads.moc"
