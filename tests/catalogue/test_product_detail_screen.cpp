/*
 * Drives the product detail screen in a real window against a scripted backend and checks what the
 * user sees and which requests go out. Before each test the backend is reset and given a detail
 * record and a first review page; a test then overrides the answers it cares about, opens the
 * screen at a chosen width and waits on state, labels or request counts. Answers have to be
 * scripted before the action that sends the request. Width matters throughout: the wide layout
 * asks for reviews as it opens, while the narrow one waits until the tab is chosen.
 */
#include "catalogue/product_detail_lists.h"
#include "catalogue/product_detail_screen.h"
#include "catalogue/product_detail_state.h"
#include "core/api_service.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/kit/busy_button.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/kit/toggle_switch.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

namespace test_product_detail_screen {

namespace {
const QString kDetail = QStringLiteral("/show-my-store-products-combinations/");
const QString kUpdate = QStringLiteral("/product-combinations/");
const QString kReviews = QStringLiteral("/product-reviews/");
const QString kBoms = QStringLiteral("/bom-operations/");
const QString kMethods = QStringLiteral("/order-method/");

// Unwraps the parse result with no fallback, so the text has to be valid JSON.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

Json listRecord()
{
    return J(R"({"id":"c-1","product_id":"p-9","product_name":"Masala Tea","status":"active","sale_price":120,
                 "mrp":150,"cost_price":80,"max_discount_percent":12.5,"is_accessible_pos":true,
                 "inventory":[{"uni_barcode":"UNI-1","total_stocks_left":3.6},{"uni_barcode":"UNI-2","total_stocks_left":0}]})");
}

// The detail route answers with a list, so the record goes out as an array of one. An empty array
// is how the tests say that the product was not found.
FakeResponse recordAnswer(const Json &record) { return FakeResponse::envelope(200, Json::array({record}), "ok"); }

// `first` only numbers the customer names: reviewPage(2, 10, false) gives R2 to R11. `hasNext`
// decides whether the screen offers to load more.
FakeResponse reviewPage(int first, int count, bool hasNext)
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i)
        rows.push_back(Json::object({{"rating", 3.5}, {"comment", "Nice"}, {"customer_name", "R" + std::to_string(first + i)}}));
    // The body is written out whole because the pagination block sits beside "response", not
    // inside it.
    return FakeResponse::json(200, Json::object({{"status", 200}, {"response", rows},
                                                 {"pagination", Json::object({{"has_next", hasNext}})}}));
}
} // namespace

class TestProductDetailScreen : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;
    // A QPointer turns null when the screen is destroyed, so it does not dangle after a test
    // closes its window and before the next one opens.
    QPointer<ProductDetailScreen> screen;

    // Puts a placeholder under the detail screen, so it is not the first on the navigator. It
    // waits until the screen is visible, not until the reload has finished; a test that needs the
    // reloaded record waits for isLoading() to turn false as well.
    void open(int width, const Json &record = listRecord())
    {
        f.openWindow(QSize(width, 800));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("List"), QStringLiteral("List"), {}));
        screen = new ProductDetailScreen(QStringLiteral("s-1"), QStringLiteral("c-1"), record);
        (void)f.navigator->push(screen);
        QTRY_VERIFY(screen->isVisible());
    }

    // Searches the whole tree below the screen by object name, hidden widgets included. It gives
    // null when nothing matches, and most callers dereference the result at once, so the name must
    // exist by then.
    template<typename T>
    T *find(const char *name) const
    {
        return screen->findChild<T *>(QLatin1String(name));
    }
    QString text(const char *name) const { return find<QLabel>(name)->text(); }
    QWidget *shownPage() const { return find<QStackedWidget>("detailPages")->currentWidget(); }

private Q_SLOTS:
    // Runs once, before the first test. If it fails, QtTest runs none of the tests, so the others
    // can use `backend` without a check.
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }

    // Runs before each test and each data row, so answers scripted by one never reach the next.
    // The BOM and order-method routes are left for the tests that check them.
    void init()
    {
        resetForNextTest(*backend);
        backend->on("POST", kDetail, recordAnswer(listRecord()));
        backend->on("POST", kReviews, reviewPage(1, 1, true));
    }

    // QtTest calls this after a failed test too, so a window never outlives its test.
    void cleanup() { f.closeWindow(); }

    // Above 680 the wide layout, which loads the first review page at once, on whichever tab.
    void layoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The rows sit on both sides of the limit: 680 itself must still be narrow.
        QTest::newRow("680") << 680 << false;
        QTest::newRow("681") << 681 << true;
    }
    void layoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        open(width);
        QTRY_VERIFY(!screen->state()->isLoading());
        QCOMPARE(screen->isWide(), wide);
        QCOMPARE(shownPage()->objectName(), wide ? QStringLiteral("wideLayout") : QStringLiteral("narrowLayout"));
        QCOMPARE(screen->state()->tabIndex(), int(ProductDetailState::InventoryTab));
        if (wide) {
            QTRY_COMPARE(backend->countOf("POST", kReviews), 1);
            // The wide page never holds the window above the width at which it turns narrow.
            QVERIFY(screen->minimumSizeHint().width() <= ProductDetailScreen::kWideAbove);
        } else {
            // Nothing signals that a request was not sent, so the loop runs for a moment to let a
            // stray one arrive before the count is read.
            spinEventLoop(50);
            QCOMPARE(backend->countOf("POST", kReviews), 0);
            // The pill tabs: "Reviews" loads the first page.
            QTest::mouseClick(find<QPushButton>("tabPill1"), Qt::LeftButton);
            QTRY_COMPARE(backend->countOf("POST", kReviews), 1);
            QVERIFY(find<QWidget>("reviewsTab")->isVisible());
            QVERIFY(!find<QWidget>("inventoryTab")->isVisible());
        }
        // The chosen tab survives a change of width.
        screen->state()->onTabChanged(ProductDetailState::ManufacturingTab);
        // Crosses the 680 limit the other way: a wide window shrinks to 600, a narrow one grows to
        // 900.
        f.window->resize(wide ? 600 : 900, 800);
        QTRY_COMPARE(screen->isWide(), !wide);
        // Both tab controls are checked whichever layout is showing, as each has to follow the
        // shared tab index even while hidden.
        QCOMPARE(find<QTabBar>("wideTabBar")->currentIndex(), int(ProductDetailState::ManufacturingTab));
        QVERIFY(find<QPushButton>("tabPill2")->isChecked());
    }

    // The banner's status chip in the status's colour: red, green or slate as its words, on a tint.
    void bannerChipInTheStatusColour_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("inactive") << QStringLiteral("inactive") << QColor(0xEF, 0x44, 0x44);
        QTest::newRow("available") << QStringLiteral("available") << QColor(0x10, 0xB9, 0x81);
        QTest::newRow("draft") << QStringLiteral("draft") << QColor(0xF5, 0x9E, 0x0B);
        QTest::newRow("archived") << QStringLiteral("archived") << QColor(0x64, 0x74, 0x8B);
    }
    void bannerChipInTheStatusColour()
    {
        QFETCH(QString, status);
        QFETCH(QColor, colour);
        Json record = listRecord();
        record["status"] = status.toStdString();
        // The reload must carry the same status as the record passed in, or the answer from init()
        // would turn the chip back to "active".
        backend->on("POST", kDetail, recordAnswer(record));
        open(900, record);
        QTRY_VERIFY(!screen->state()->isLoading());
        auto *chip = find<QLabel>("statusChip");
        QCOMPARE(chip->text(), status.toUpper());
        // The style sheet writes colours with their alpha first, so 0xEF, 0x44, 0x44 is looked for
        // as "#ffef4444".
        QVERIFY2(chip->styleSheet().contains(QStringLiteral("color: ") + colour.name(QColor::HexArgb)), qPrintable(chip->styleSheet()));
    }

    void recordAtOnceAndTheErrorPanelOnlyWithout()
    {
        // With the reload held back, whatever the screen shows next can only come from the record
        // it was given.
        backend->hold("POST", kDetail);
        open(900);
        QCOMPARE(text("productTitle"), QStringLiteral("Masala Tea"));
        QCOMPARE(text("priceMaxDiscount"), QStringLiteral("12.5%"));
        // listRecord() has no rating, which is put in words and not shown as a zero.
        QCOMPARE(text("rowRating"), QStringLiteral("No ratings"));
        QTRY_COMPARE(backend->heldCount("POST", kDetail), 1);
        // The empty answer is in place before the release, so that the held request receives it
        // and the reload ends in "not found".
        backend->clearScript();
        backend->on("POST", kDetail, FakeResponse::envelope(200, Json::array()));
        backend->releaseAll("POST", kDetail);
        QTRY_VERIFY(!screen->state()->isLoading());
        QCOMPARE(shownPage()->objectName(), QStringLiteral("wideLayout"));
        QCOMPARE(text("productTitle"), QStringLiteral("Masala Tea"));
        // The record stays, with the failed reload said plainly over it.
        QVERIFY(find<QWidget>("errorStrip")->isVisible());
        QVERIFY(!find<QWidget>("detailStateBar")->isVisible());
        f.closeWindow();

        // Opened without a record: the error panel with "Retry".
        open(900, Json());
        QTRY_VERIFY(find<QWidget>("errorPanel")->isVisible());
        QVERIFY(find<QWidget>("detailStateBar")->isVisible());
        QCOMPARE(text("errorText"), QStringLiteral("Product not found."));
        backend->on("POST", kDetail, recordAnswer(listRecord()));
        // Forgets the requests made while opening, so that the count of 1 below is the one sent by
        // "Retry".
        backend->clearRequests();
        QPushButton *retry = nullptr;
        // More than one button can carry this name, and a search for the first might return a
        // hidden one, so the visible one is picked.
        for (QPushButton *button : screen->findChildren<QPushButton *>(QStringLiteral("retryButton")))
            if (button->isVisible())
                retry = button;
        QVERIFY(retry);
        clickWhenPlaced(retry);
        QTRY_COMPARE(backend->countOf("POST", kDetail), 1);
        QTRY_COMPARE(shownPage()->objectName(), QStringLiteral("wideLayout"));
    }

    void priceEditor()
    {
        open(900);
        QTRY_VERIFY(!screen->state()->isLoading());
        // One button opens and closes the editor; its text tells which it will do next.
        auto *edit = find<QPushButton>("editPricesButton");
        QCOMPARE(edit->text(), QStringLiteral("Edit"));
        QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(edit->text(), QStringLiteral("Cancel"));
        auto *discount = find<QLineEdit>("maxDiscountField");
        auto *mrp = find<QLineEdit>("mrpField");
        QCOMPARE(discount->text(), QStringLiteral("12.50"));
        mrp->clear();
        // Keys arrive one at a time, and the field drops those that cannot be part of a price:
        // without "a", "-" and "x", "1a-7x5.5" leaves "175.5".
        QTest::keyClicks(mrp, QStringLiteral("1a-7x5.5"));
        QCOMPARE(mrp->text(), QStringLiteral("175.5"));
        QTest::mouseClick(edit, Qt::LeftButton);   // Cancel
        QTest::mouseClick(edit, Qt::LeftButton);   // Edit
        // Cancel threw away the typed 175.5, and opening the editor again filled the field from
        // the record's 150.
        QCOMPARE(mrp->text(), QStringLiteral("150.00"));

        mrp->clear();
        QTest::keyClicks(mrp, QStringLiteral("175.5"));
        backend->on("PUT", kUpdate, FakeResponse::envelope(400, Json(), "no"));
        QTest::mouseClick(find<QPushButton>("savePricesButton"), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Failed to update prices. Please try again."));
        // A refused save keeps the editor open with the typed price, so the user can try again
        // without retyping.
        QVERIFY(find<QWidget>("priceEditor")->isVisible());
        QCOMPARE(mrp->text(), QStringLiteral("175.5"));

        // The answer to the update carries no record. The new price reaches the screen through the
        // reload that follows, so the detail route must return it.
        Json saved = listRecord();
        saved["mrp"] = 175.5;
        backend->on("PUT", kUpdate, FakeResponse::envelope(200, Json()));
        backend->on("POST", kDetail, recordAnswer(saved));
        backend->clearRequests();
        QTest::mouseClick(find<QPushButton>("savePricesButton"), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Prices updated successfully"));
        QTRY_COMPARE(backend->countOf("POST", kDetail), 1);
        // Waits, because the label changes only once the reloaded record is in; 175.5 is shown
        // with two decimals after the rupee sign.
        QTRY_COMPARE(text("priceMrp"), QStringLiteral("\u20B9 175.50"));
        QVERIFY(!find<QWidget>("priceEditor")->isVisible());
    }

    void switchMovesAtOnceAndComesBackWhenRefused()
    {
        open(900);
        QTRY_VERIFY(!screen->state()->isLoading());
        auto *pos = find<ToggleSwitch>("toggle_is_accessible_pos");
        QVERIFY(pos->isChecked());
        // Holding the update keeps the screen between click and answer, where the switch must
        // already have moved and must not take another click.
        backend->hold("PUT", kUpdate);
        backend->on("PUT", kUpdate, FakeResponse::envelope(400, Json()));
        QTest::mouseClick(pos, Qt::LeftButton);
        QVERIFY(!pos->isChecked());
        QVERIFY(!pos->isEnabled());
        QTRY_COMPARE(backend->heldCount("PUT", kUpdate), 1);
        backend->releaseAll("PUT", kUpdate);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Update failed. Please try again."));
        // The refusal undoes the early move: the switch is on again, as in the record, and can be
        // used.
        QVERIFY(pos->isChecked());
        QVERIFY(pos->isEnabled());
    }

    void batchesAndPrint()
    {
        open(900);
        QTRY_VERIFY(!screen->state()->isLoading());
        auto *list = find<BatchListView>("batchList");
        QCOMPARE(list->model()->rowCount(), 2);
        // The rows are read through the model's accessible text. 3.6 is rounded to 4, and a batch
        // with nothing left is still listed.
        QVERIFY(list->model()->index(0, 0).data(Qt::AccessibleTextRole).toString().contains(QStringLiteral("Left 4")));
        QVERIFY(list->model()->index(1, 0).data(Qt::AccessibleTextRole).toString().contains(QStringLiteral("Left 0")));
        QVERIFY(list->triggerControl(list->model()->index(0, 0), BatchCardDelegate::PrintAction));
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Print barcode \u2014 coming soon"));
    }

    // No batches: the placeholder; a refused first review page: the error panel until "Retry".
    void emptyAndFailedPanels()
    {
        Json record = listRecord();
        record.erase("inventory");
        backend->on("POST", kDetail, recordAnswer(record));
        // Scripted before opening, since at 900 wide the first review page is requested without
        // the tab being chosen.
        backend->on("POST", kReviews, FakeResponse::envelope(500, Json::array(), "Reviews are resting"));
        open(900, record);
        QTRY_VERIFY(!screen->state()->isLoading());
        QVERIFY(find<QWidget>("noBatches")->isVisible());
        QVERIFY(!find<QWidget>("batchList")->isVisible());
        screen->state()->onTabChanged(ProductDetailState::ReviewsTab);
        QTRY_VERIFY(find<QWidget>("reviewsFailure")->isVisible());
        // The screen puts its own words in front of the server's message.
        QCOMPARE(text("reviewsError"), QStringLiteral("Failed to fetch product reviews: Reviews are resting"));
        QVERIFY(!find<QWidget>("noReviews")->isVisible());
        backend->on("POST", kReviews, reviewPage(1, 2, false));
        clickWhenPlaced(find<QPushButton>("reviewsRetry"));
        // The two reviews from the retry replace the failure panel, and as that page has no next
        // one, the button for more stays hidden.
        QTRY_COMPARE(text("reviewCountChip"), QStringLiteral("2 reviews"));
        QVERIFY(!find<QWidget>("reviewsFailure")->isVisible());
        QVERIFY(!find<ReviewListView>("reviewList")->loadMoreButton()->isVisible());
    }

    void reviewsLoadMore()
    {
        open(900);
        QTRY_COMPARE(text("reviewCountChip"), QStringLiteral("1 review"));
        auto *list = find<ReviewListView>("reviewList");
        screen->state()->onTabChanged(ProductDetailState::ReviewsTab);
        QTRY_VERIFY(list->loadMoreButton()->isVisible());
        // Scripted only after the first page has arrived, so that page still gets the single
        // review from init(). The ten new rows are added to it: 1 + 10 = 11.
        backend->on("POST", kReviews, reviewPage(2, 10, false));
        QTest::mouseClick(list->loadMoreButton(), Qt::LeftButton);
        QTRY_COMPARE(text("reviewCountChip"), QStringLiteral("11 reviews"));
        // The fallback of 0 makes the check fail if the request carries no page number.
        QCOMPARE(backend->requestsTo("POST", kReviews).last().json().value("page", 0), 2);
        QVERIFY(!list->loadMoreButton()->isVisible());
        // The rating of 3.5 is rounded up to 4 stars.
        QVERIFY(list->model()->index(0, 0).data(Qt::AccessibleTextRole).toString().contains(QStringLiteral("4 of 5 stars")));
    }

    // The third tab loads the BOMs when first chosen; a store without order methods has no filter.
    void manufacturingTabShowsCards_data()
    {
        QTest::addColumn<Json>("methods");
        QTest::addColumn<bool>("filter");
        QTest::newRow("no order methods") << Json::array() << false;
        QTest::newRow("order methods") << J(R"([{"id":1,"order_method_name":"Retail"}])") << true;
    }
    void manufacturingTabShowsCards()
    {
        QFETCH(Json, methods);
        QFETCH(bool, filter);
        backend->on("POST", kBoms, FakeResponse::envelope(200, J(R"([{"id":7,"finished_item":"Masala Tea","is_active":true}])")));
        backend->on("POST", kMethods, FakeResponse::envelope(200, methods));
        open(600);
        // Opening the screen must not ask for BOMs; the single request counted at the end comes
        // from choosing the tab.
        QCOMPARE(backend->countOf("POST", kBoms), 0);
        screen->state()->onTabChanged(ProductDetailState::ManufacturingTab);
        // The title label does not exist until a card has been built, so each try looks it up
        // again and treats null as empty text.
        QTRY_COMPARE(find<QLabel>("bomTitle") ? find<QLabel>("bomTitle")->text() : QString(), QStringLiteral("Masala Tea"));
        QCOMPARE(text("bomCount"), QStringLiteral("1 active BOM"));
        QCOMPARE(find<QLabel>("bomStatus")->text(), QStringLiteral("Active"));
        // isVisibleTo() asks whether the filter would show whenever the screen does, so the result
        // does not depend on anything above the screen.
        QCOMPARE(find<QToolButton>("orderMethodFilter")->isVisibleTo(screen), filter);
        QCOMPARE(backend->countOf("POST", kBoms), 1);
    }

    // A failed or refused list is a failure with its words and Retry, never "No BOMs found"; Retry
    // loads again, and a list that comes back empty then says so.
    void manufacturingFailureWaitsForRetry_data()
    {
        QTest::addColumn<FakeResponse>("failure");
        QTest::addColumn<QString>("words");
        // Empty words mean that the text is not checked for this row, only that the failure panel
        // appears.
        QTest::newRow("server error") << FakeResponse::json(500, J(R"({"message":"down"})")) << QString();
        QTest::newRow("refused") << FakeResponse::envelope(403, Json(), "Manufacturing is not enabled")
                                 << QStringLiteral("Manufacturing is not enabled");
    }
    void manufacturingFailureWaitsForRetry()
    {
        QFETCH(FakeResponse, failure);
        QFETCH(QString, words);
        // The first request gets the failure and the second an empty list, so the "Retry" click
        // alone decides when the tab recovers.
        backend->onSequence("POST", kBoms, {failure, FakeResponse::envelope(200, Json::array())});
        backend->on("POST", kMethods, FakeResponse::envelope(200, Json::array()));
        open(600);
        screen->state()->onTabChanged(ProductDetailState::ManufacturingTab);
        QTRY_VERIFY(find<QWidget>("bomsFailure")->isVisibleTo(screen));
        QVERIFY(!find<QWidget>("noBoms")->isVisibleTo(screen));
        if (!words.isEmpty())
            QCOMPARE(text("bomsError"), words);
        // Still one request: the screen does not try again by itself.
        QCOMPARE(backend->countOf("POST", kBoms), 1);
        clickWhenPlaced(find<QPushButton>("bomsRetry"));
        QTRY_VERIFY(find<QWidget>("noBoms")->isVisibleTo(screen));
        QVERIFY(!find<QWidget>("bomsFailure")->isVisibleTo(screen));
        QCOMPARE(find<QWidget>("noBoms")->findChildren<QLabel *>().last()->text(), QStringLiteral("No BOMs found"));
        QCOMPARE(backend->countOf("POST", kBoms), 2);
    }
};

// The class declares Q_OBJECT in a .cpp, so the .moc include below has to stay: it brings in the
// meta-object code through which QtTest finds the slots.
DORMEK_TEST_MAIN(TestProductDetailScreen)
} // namespace test_product_detail_screen

#include "test_product_detail_screen.moc"
