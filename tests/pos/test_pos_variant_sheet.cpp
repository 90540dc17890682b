/*
 * Tests the sheet where a product's variations and quantity are chosen and the product is added to
 * the cart, both through its model alone and on a real window. Choices and quantity changes make
 * the model ask a fake back-end whether the product is available; that answer sets the price and
 * enables Add, and an add that went in closes the sheet and calls back to the counter. One
 * back-end serves the whole class and is reset before each test, so request counts are exact.
 * Answers must be registered before the action that sends the request, and held answers let a test
 * look at the state while a request is still out.
 */
#include "core/format.h"
#include "core/write_once.h"
#include "pos/pos_variant_sheet.h"
#include "pos/pos_variant_sheet_model.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/kit/busy_button.h"
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace test_pos_variant_sheet {

namespace {

const QString kAvailability = QStringLiteral("/validate-product-availability/");
const QString kAdd = QStringLiteral("/add-product-in-cart/");

// Size (required): S, M; sugar: none.
Json groups()
{
    // The data covers the uneven cases: one id is text and one a number, one group does not say
    // whether it is required, and the last has neither a name nor values. groupsAsShown expects
    // the number 11 to become the text "11" and the nameless group to be headed "Options".
    return *parseJson(R"([{"variation_name":"size","is_required":true,"variation_value":[
                             {"id":"s","variation_value_name":"Small"},{"id":11,"variation_value_name":"Medium"}]},
                          {"variation_name":"sugar","variation_value":[{"id":"n","variation_value_name":"None"}]},
                          {"is_required":false}])");
}

// A null price leaves out the pricing object altogether, which is a different answer from a price
// of 0. The price is passed as Json so that one helper can build both.
FakeResponse availability(bool available, const Json &price)
{
    Json response = Json{{"is_available", available}};
    if (!price.is_null())
        response["pricing_details"] = Json{{"selling_amount_including_tax", price}};
    return FakeResponse::envelope(200, response);
}

} // namespace

class TestPosVariantSheet : public QObject
{
    Q_OBJECT

    FakeBackend *m_backend = nullptr;
    // The model is deleted along with a sheet that closes, so this pointer turns null by itself.
    // That makes the delete in cleanup harmless in tests where the sheet has already taken the
    // model with it.
    QPointer<PosVariantSheetModel> m_model;
    // Counts the model's callback to the counter, which must come once after an add that went in
    // or may have gone in, and not after a refused one.
    int m_added = 0;
    std::unique_ptr<ScreenFixture> m_screen;

    int count(const QString &path) const { return m_backend->countOf("POST", path); }
    // Needs at least one recorded request to the path, so tests first wait for the request count
    // or for a result that follows from it.
    Json lastBody(const QString &path) const { return m_backend->requestsTo("POST", path).last().json(); }

    // Returns the model without storing it; the caller assigns m_model, which cleanup relies on.
    // The guest session "g1" is passed even when a customer is given, so leaving it out of the
    // request is the model's own decision.
    PosVariantSheetModel *makeModel(std::optional<QString> customer = std::nullopt)
    {
        auto *model =
            new PosVariantSheetModel(Json{{"id", "p-2"}, {"product_name", "Filter Coffee"}}, groups(),
                                     QStringLiteral("s1"), customer, QStringLiteral("g1"), [this] { ++m_added; });
        return model;
    }

    // Works right after a choice because the model counts as loading from within the call that
    // starts the check. A timeout returns from this helper and not from the calling test, which
    // goes on with the failure recorded.
    void waitIdle() { QTRY_VERIFY(!m_model->isLoading()); }

    // The sheet on a window of its own, with the model's first size chosen and available.
    PosVariantSheet *openSheet()
    {
        m_screen = std::make_unique<ScreenFixture>();
        m_screen->openWindow(QSize(900, 800));
        m_screen->showWindow();
        PosVariantSheet::open(m_screen->host, m_model);
        auto *sheet = m_screen->window->findChild<PosVariantSheet *>();
        // The function returns a value, so QVERIFY cannot be used in it; callers verify the
        // pointer instead. The choice starts a check that is still running on return, so callers
        // must wait until the model is idle before they click Add, which stays disabled until
        // then.
        if (sheet) {
            m_backend->on("POST", kAvailability, availability(true, 10));
            m_model->selectVariation(0, QStringLiteral("s"));
        }
        return sheet;
    }
    BusyButton *addButton(PosVariantSheet *sheet)
    {
        return sheet->findChild<BusyButton *>(QStringLiteral("variantAddButton"));
    }
    int shown() const { return m_screen->host->modalCount(); }

private Q_SLOTS:
    void initTestCase()
    {
        // The back-end is started once for all tests; its parent is the test object, and each test
        // only resets it.
        m_backend = startSharedBackend(this);
        QVERIFY(m_backend);
    }

    void init()
    {
        resetForNextTest(*m_backend);
        m_added = 0;
        // The fresh model has nothing chosen and quantity 1, the starting point for the numbers in
        // the tests.
        m_model = makeModel();
    }

    // Runs after failed tests too, when a sheet may still be open. The model goes first, then the
    // window, and the screen exists only in tests that called openSheet.
    void cleanup()
    {
        delete m_model;
        if (m_screen)
            m_screen->closeWindow();
        m_screen.reset();
    }

    void groupsAsShown()
    {
        QCOMPARE(m_model->title(), QStringLiteral("Filter Coffee"));
        const auto &g = m_model->groups();
        QCOMPARE(g.size(), 3);
        QCOMPARE(g[0].heading, QStringLiteral("Size"));
        QVERIFY(g[0].isRequired);
        QCOMPARE(g[0].values[1].id, QStringLiteral("11"));
        QCOMPARE(g[2].heading, QStringLiteral("Options"));
        QVERIFY(g[2].values.isEmpty());
        // Opens with nothing chosen, quantity 1, not available: nothing is asked.
        QCOMPARE(m_model->quantity(), 1);
        // Add is off although no request was sent: without a choice there is no availability
        // answer to rely on.
        QVERIFY(!m_model->canAdd());
        QCOMPARE(m_model->addLabel(), QStringLiteral("Add item"));
        QCOMPARE(count(kAvailability), 0);
    }

    // One value per group, in the order of choosing; every choice is checked with the back-end.
    void choices()
    {
        m_backend->on("POST", kAvailability, availability(true, 10));
        m_model->selectVariation(0, QStringLiteral("s"));
        m_model->selectVariation(1, QStringLiteral("n"));
        // Choosing "11" replaces "s" in the same group and goes to the end: s, then s n, then n
        // 11. Keeping the old position would give 11 n and change the order sent to the back-end.
        m_model->selectVariation(0, QStringLiteral("11"));
        QCOMPARE(m_model->selectedVariations(), (QStringList{"n", "11"}));
        m_model->selectVariation(0, QStringLiteral("11"));   // chosen again: stays chosen
        QCOMPARE(m_model->selectedVariations(), (QStringList{"n", "11"}));
        // Four calls give four checks; the last one repeats a value already chosen and is still
        // sent.
        QTRY_COMPARE(count(kAvailability), 4);
        QCOMPARE(lastBody(kAvailability),
                 *parseJson(R"({"product_id":"p-2","store_id":"s1","store_access":true,"customer_user_id":"",)"
                            R"("quantity":1,"variations":["n","11"],"guest_session_id":"g1"})"));
    }

    // The stepper: minus at 1 does nothing and sends nothing; plus checks again.
    void stepper()
    {
        m_backend->on("POST", kAvailability, availability(true, 10));
        m_model->decrementQuantity();
        QCOMPARE(m_model->quantity(), 1);
        // The quantity still goes to 2 without a check. The choice below then sends the first
        // check with 2, and the next plus sends the second with 3.
        m_model->incrementQuantity();   // nothing chosen yet: no check
        QCOMPARE(count(kAvailability), 0);
        m_model->selectVariation(0, QStringLiteral("s"));
        m_model->incrementQuantity();
        QCOMPARE(m_model->quantity(), 3);
        QTRY_COMPARE(count(kAvailability), 2);
        QCOMPARE(lastBody(kAvailability)["quantity"], Json(3));
        waitIdle();
        // The step from 3 to 2 is above the minimum, so this minus does send a check, unlike the
        // one at 1.
        m_model->decrementQuantity();
        QTRY_COMPARE(count(kAvailability), 3);
    }

    // The label: no amount at a unit price of 0; unit price x quantity with two decimals.
    void priceLabel_data()
    {
        QTest::addColumn<QByteArray>("price");
        QTest::addColumn<int>("pluses");
        QTest::addColumn<QString>("label");
        QTest::newRow("no price") << QByteArray("0") << 0 << "Add item";
        QTest::newRow("price absent") << QByteArray("null") << 0 << "Add item";
        // Starts at quantity 1, so two pluses make 3, and 3 x 12.5 is 37.5, shown as 37.50.
        QTest::newRow("12.5 x 3") << QByteArray("12.5") << 2 << QStringLiteral("Add item \u20B937.50");
        QTest::newRow("a tie rounds up") << QByteArray("0.125") << 0 << QStringLiteral("Add item \u20B90.13");
    }

    void priceLabel()
    {
        QFETCH(QByteArray, price);
        QFETCH(int, pluses);
        QFETCH(QString, label);
        // The price travels as JSON text so that a row can also say null, which becomes an answer
        // without pricing.
        m_backend->on("POST", kAvailability, availability(true, *parseJson(price)));
        m_model->selectVariation(0, QStringLiteral("s"));
        waitIdle();
        for (int i = 0; i < pluses; ++i) {
            m_model->incrementQuantity();
            waitIdle();
        }
        QCOMPARE(m_model->addLabel(), label);
        // Add stays enabled in the rows without an amount too: availability decides, not the
        // price.
        QVERIFY(m_model->canAdd());
    }

    // Fixed decimals: an exact tie goes away from zero, decided on the shortest digits of the
    // price, and a line's amount is the decimal product, not a binary one.
    void fixedDecimalAmounts_data()
    {
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.125") << 0.125 << 1 << "0.13";
        QTest::newRow("2.675") << 2.675 << 1 << "2.68";
        // As a double, 1.005 lies slightly below the tie, so rounding its binary value would give
        // 1.00. Working from the digits "1.005" sees the tie and gives 1.01.
        QTest::newRow("1.005") << 1.005 << 1 << "1.01";
        QTest::newRow("-0.125") << -0.125 << 1 << "-0.13";
        // The exact product is 10048.995, again a tie in the third decimal, so it must round up to
        // 10049.00. A product taken in binary could fall on either side of it.
        QTest::newRow("9999 x 1.005") << 1.005 << 9999 << "10049.00";
        QTest::newRow("9999 x 2.675") << 2.675 << 9999 << "26747.33";
        QTest::newRow("9999 x 0.125") << 0.125 << 9999 << "1249.88";
        QTest::newRow("9999 x 145.5") << 145.5 << 9999 << "1454854.50";
        QTest::newRow("9999 x 0.1") << 0.1 << 9999 << "999.90";
    }

    void fixedDecimalAmounts()
    {
        QFETCH(double, unitPrice);
        QFETCH(int, quantity);
        QFETCH(QString, text);
        // Both steps are tested together: lineAmount must return a value that Format::fixed still
        // rounds correctly, so changing either can break these rows.
        QCOMPARE(Format::fixed(PosVariantSheetModel::lineAmount(unitPrice, quantity)), text);
    }

    // An unavailable answer disables Add and keeps the last price; a failure does the same.
    void unavailableKeepsThePrice()
    {
        m_backend->on("POST", kAvailability, availability(true, 20));
        m_model->selectVariation(0, QStringLiteral("s"));
        waitIdle();
        QVERIFY(m_model->canAdd());
        // This answer carries no price, so the unit price drops to 0. The failed check below
        // carries no answer at all, and there the 20 from before must survive.
        m_backend->on("POST", kAvailability, availability(false, Json()));
        m_model->selectVariation(0, QStringLiteral("11"));
        waitIdle();
        QVERIFY(!m_model->canAdd());
        QCOMPARE(m_model->unitPrice(), 0.0);   // the answer's own price: none
        m_backend->on("POST", kAvailability, availability(true, 20));
        m_model->selectVariation(0, QStringLiteral("s"));
        waitIdle();
        m_backend->on("POST", kAvailability, FakeResponse::json(500, Json::object()));
        // The capture starts after the successful checks and just before the failing one, so the
        // single line it finds belongs to that failure.
        LogCapture log;
        m_model->incrementQuantity();
        waitIdle();
        QVERIFY(!m_model->canAdd());
        // The plus raised the quantity to 2 before its check failed, so the label shows 2 x 20
        // even though Add is off.
        QCOMPARE(m_model->addLabel(), QStringLiteral("Add item \u20B940.00"));
        QVERIFY(log.lines().filter(QStringLiteral("Error validating availability: ")).size() == 1);
    }

    // Only the latest check counts: a slower answer to an earlier one is dropped, and the
    // sheet stays busy until the latest is in.
    void latestCheckWins()
    {
        // The answer depends on the quantity in the request, which tells the two checks apart: the
        // first, with quantity 1, would enable Add, and the second, with 2, must not.
        m_backend->onHandler("POST", kAvailability, [](const RecordedRequest &r) {
            return r.json()["quantity"] == 1 ? availability(true, 10) : availability(false, 10);
        });
        m_backend->hold("POST", kAvailability);
        m_model->selectVariation(0, QStringLiteral("s"));
        m_model->incrementQuantity();
        QTRY_COMPARE(m_backend->heldCount("POST", kAvailability), 2);
        QVERIFY(m_model->isLoading());
        // The later check is answered first, which ends the loading although the earlier one is
        // still held.
        m_backend->release("POST", kAvailability, FakeBackend::Which::Newest);
        waitIdle();
        QVERIFY(!m_model->isAvailable());
        // The earlier check's answer, available, comes last and changes nothing.
        QSignalSpy changes(m_model.data(), &PosVariantSheetModel::changed);
        // Must be set up before the release. Waiting for its count proves the late answer has been
        // taken in; without that, the compare with zero changes could pass simply because nothing
        // had arrived yet.
        AnswersTaken taken(kAvailability);
        QVERIFY(m_backend->release("POST", kAvailability));
        QTRY_COMPARE(taken.count(), 1);
        QCOMPARE(changes.size(), 0);
        QVERIFY(!m_model->isAvailable());
        QVERIFY(!m_model->canAdd());
    }

    // While an add runs: Add, the tiles and the stepper take nothing, and the sheet stays (Escape, its
    // close icon); one add goes out, and once it went in the sheet closes and the counter reads its cart.
    void doubleAddGuard()
    {
        PosVariantSheet *sheet = openSheet();
        QVERIFY(sheet);
        waitIdle();
        m_backend->on("POST", kAdd, FakeResponse::envelope(200, Json("Added")));
        // Holding the answer keeps the add running, so everything up to the release is tried while
        // it is out.
        m_backend->hold("POST", kAdd);
        BusyButton *add = addButton(sheet);
        QTest::mouseClick(add, Qt::LeftButton);
        QVERIFY(sheet->isSaving());
        QVERIFY(m_model->isAdding());
        QVERIFY(!m_model->canAdd());
        QVERIFY(!m_model->acceptsChoices());
        QVERIFY(!add->isEnabled());
        QVERIFY(add->isBusy());
        // Calls save directly, past the disabled button, so the guard has to be in the sheet or
        // the model and not only in the button.
        sheet->save();
        m_model->selectVariation(0, QStringLiteral("11"));
        m_model->incrementQuantity();
        QTest::keyClick(sheet, Qt::Key_Escape);
        QTest::mouseClick(sheet->findChild<QToolButton *>(QStringLiteral("variantSheetClose")), Qt::LeftButton);
        QCOMPARE(shown(), 1);
        QCOMPARE(m_model->selectedVariations(), QStringList{QStringLiteral("s")});
        QCOMPARE(m_model->quantity(), 1);
        // Waits for the request to arrive before releasing it, since a release has to find an
        // answer being held.
        QTRY_COMPARE(m_backend->heldCount("POST", kAdd), 1);
        m_backend->release("POST", kAdd);
        QTRY_COMPARE(shown(), 0);
        QTRY_COMPARE(m_added, 1);
        QCOMPARE(count(kAdd), 1);
        // The one check is from openSheet. The tile and the plus tried during the add sent none,
        // and the body below still has "s" and quantity 1.
        QCOMPARE(count(kAvailability), 1);
        QCOMPARE(lastBody(kAdd), *parseJson(R"({"quantity":1,"product_id":"p-2","store_id":"s1","store_access":true,)"
                                            R"("customer_user_id":"","variations":["s"],"guest_session_id":"g1"})"));
    }

    // A failed add keeps the sheet open with its choices, says why in a red snack and takes input again.
    void addFailures_data()
    {
        QTest::addColumn<int>("http");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // HTTP says 200 here and the refusal is only in the body's own status, so a model that
        // looked at the HTTP code alone would take it for a success.
        QTest::newRow("refused") << 200 << QByteArray(R"({"status":400,"response":"Out of stock"})") << "Out of stock";
        QTest::newRow("refused, nothing said") << 200 << QByteArray(R"({"status":400})") << "Failed to add product";
        QTest::newRow("failure") << 500 << QByteArray("{}") << "Error adding to cart: The server refused (HTTP 500).";
    }

    void addFailures()
    {
        QFETCH(int, http);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        PosVariantSheet *sheet = openSheet();
        QVERIFY(sheet);
        waitIdle();
        m_backend->on("POST", kAdd, FakeResponse::text(http, body, "application/json"));
        QTest::mouseClick(addButton(sheet), Qt::LeftButton);
        // Saving ends before the snack is checked, and the snack is waited for separately because
        // it may appear a moment later.
        QTRY_VERIFY(!sheet->isSaving());
        QTRY_VERIFY2(snackText(m_screen->host).contains(message), qPrintable(snackText(m_screen->host)));
        QCOMPARE(shown(), 1);
        QCOMPARE(m_added, 0);
        // The availability answer from before the add still holds, so the user can try again
        // without choosing anew.
        QVERIFY(m_model->canAdd());
        QVERIFY(m_model->acceptsChoices());
        QVERIFY(addButton(sheet)->isEnabled());
        QCOMPARE(m_model->selectedVariations(), QStringList{QStringLiteral("s")});
    }

    // An add answered in a way that cannot be read after it left may have gone in: it is not offered
    // again; the sheet closes as after an add, the counter reads its cart, and the owner is told.
    void addMayHaveBeenMade_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<int>("why");   // what the owner is told happened
        QTest::newRow("empty") << FakeResponse::text(200, QByteArray(), "application/json")
                               << int(FailureKind::Malformed);
        QTest::newRow("no status") << FakeResponse::json(200, Json{{"message", "ok"}}) << int(FailureKind::Malformed);
        // A 502 comes from something between the app and the server, so the add may have been
        // carried out. The plain 500 in addFailures counts as a refusal and leaves the sheet open
        // for another try.
        QTest::newRow("gateway") << FakeResponse::json(502, Json{{"detail", "gateway"}}) << int(FailureKind::Gateway);
    }

    void addMayHaveBeenMade()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(int, why);
        PosVariantSheet *sheet = openSheet();
        QVERIFY(sheet);
        waitIdle();
        m_backend->on("POST", kAdd, answer);
        QTest::mouseClick(addButton(sheet), Qt::LeftButton);
        QTRY_COMPARE(shown(), 0);
        QTRY_COMPARE(m_added, 1);
        // The snack is read from the host, which is still there after the sheet has closed. The
        // kind of failure is a column because the wording depends on it.
        QCOMPARE(snackText(m_screen->host),
                 QStringLiteral("Error adding to cart: ") + maybeSavedText(QStringLiteral("cart item"), FailureKind(why)));
        // A second request here could put the item in the cart twice.
        QCOMPARE(count(kAdd), 1);
    }

    // With a customer, neither body carries the guest session.
    void customerSendsNoGuestSession()
    {
        // The model from init has no customer and must be deleted first, or reassigning the
        // pointer would leave it behind. openSheet uses whatever m_model points to at that time.
        delete m_model;
        m_model = makeModel(QStringLiteral("u7"));
        PosVariantSheet *sheet = openSheet();
        QVERIFY(sheet);
        waitIdle();
        m_backend->on("POST", kAdd, FakeResponse::envelope(200, Json("Added")));
        QTest::mouseClick(addButton(sheet), Qt::LeftButton);
        QTRY_COMPARE(m_added, 1);
        QVERIFY(!lastBody(kAvailability).contains("guest_session_id"));
        QVERIFY(!lastBody(kAdd).contains("guest_session_id"));
        QCOMPARE(lastBody(kAdd)["customer_user_id"], Json("u7"));
    }

    // The sheet on screen: a bold title over "Choose your preferences" with the close icon at its right,
    // fixed above the groups; the groups scroll; the stepper beside Add in the bar under them; headings,
    // the badge, tiles; a tap chooses, Add follows the model and a successful add closes the sheet.
    void sheetOnScreen()
    {
        // Uses a fixture of its own, not m_screen, so cleanup has no window to close and the test
        // closes it at the end.
        ScreenFixture fixture;
        fixture.openWindow(QSize(900, 800));
        fixture.showWindow();
        m_backend->on("POST", kAvailability, availability(true, 12.5));
        // The hold stays in force after a release, so both checks below can be caught while Add is
        // busy.
        m_backend->hold("POST", kAvailability);
        m_backend->on("POST", kAdd, FakeResponse::envelope(200, Json("Added")));
        PosVariantSheetModel *model = m_model;
        PosVariantSheet::open(fixture.host, model);
        QTRY_COMPARE(fixture.host->modalCount(), 1);
        auto *sheet = fixture.window->findChild<PosVariantSheet *>();
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("variantSheetTitle"))->text(),
                 QStringLiteral("Filter Coffee"));
        // Three groups but one badge: a group that leaves out is_required counts as optional.
        QCOMPARE(sheet->findChildren<QLabel *>(QStringLiteral("variantRequiredBadge")).size(), 1);
        // The height is retried because the sheet may still be moving into place, and two pixels
        // are allowed for rounding.
        QTRY_VERIFY(qAbs(sheet->height() - int(800 * PosVariantSheet::kOpenHeight)) <= 2);
        auto *add = sheet->findChild<BusyButton *>(QStringLiteral("variantAddButton"));
        QVERIFY(!add->isEnabled());
        auto *title = sheet->findChild<QLabel *>(QStringLiteral("variantSheetTitle"));
        QVERIFY(title->font().bold());
        QCOMPARE(sheet->subtitleLabel()->text(), QStringLiteral("Choose your preferences"));
        auto *close = sheet->findChild<QToolButton *>(QStringLiteral("variantSheetClose"));
        auto *stepper = sheet->findChild<QWidget *>(QStringLiteral("variantStepper"));
        auto *tile = sheet->findChild<QPushButton *>(QStringLiteral("variantTile_11"));
        // The title, subtitle, close icon, stepper and Add must lie outside the scroll area, while
        // the tile must lie inside it, or long lists would push the buttons out of reach.
        for (QWidget *fixed : std::initializer_list<QWidget *>{title, sheet->subtitleLabel(), close, stepper, add})
            QVERIFY2(!scrollsAway(fixed), qPrintable(fixed->objectName()));
        QVERIFY(scrollsAway(tile));
        // Maps each widget to the sheet's coordinates, since widgets with different parents cannot
        // be compared by their own positions.
        const auto at = [sheet](QWidget *w) { return QRect(w->mapTo(sheet, QPoint()), w->size()); };
        QVERIFY(at(close).left() > at(title).right());
        QVERIFY(at(stepper).right() < at(add).left());
        // The two vertical ranges overlap, which means side by side on one bar without requiring
        // equal heights.
        QVERIFY(at(stepper).top() < at(add).bottom() && at(stepper).bottom() > at(add).top());
        QVERIFY(at(add).top() > at(tile).bottom());

        // The grab handle drags it between 50 % and 95 % of the height.
        auto *handle = sheet->findChild<QWidget *>(QStringLiteral("variantSheetHandle"));
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(10, 5));
        // Built by hand so that the move carries the left button as held down. It goes from y 5 to
        // y -75, 80 pixels up, which is 0.1 of the 800 pixel window; the sheet should then be 640
        // pixels high.
        QMouseEvent drag(QEvent::MouseMove, QPointF(10, -75), handle->mapToGlobal(QPointF(10, -75)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &drag);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(10, -75));
        QCOMPARE(sheet->heightFraction(), PosVariantSheet::kOpenHeight + 0.1);
        QTRY_VERIFY(qAbs(sheet->height() - 640) <= 2);
        // Values outside the range are clamped and not refused, so 2 gives the maximum and 0 the
        // minimum.
        sheet->setHeightFraction(2);
        QCOMPARE(sheet->heightFraction(), PosVariantSheet::kMaxHeight);
        sheet->setHeightFraction(0);
        QCOMPARE(sheet->heightFraction(), PosVariantSheet::kMinHeight);

        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("variantTile_11")), Qt::LeftButton);
        // Busy already within the click, before the request has reached the back-end.
        QVERIFY(add->isBusy());
        QTRY_COMPARE(m_backend->heldCount("POST", kAvailability), 1);
        m_backend->release("POST", kAvailability);
        QTRY_VERIFY(add->isEnabled());
        QCOMPARE(add->text(), QStringLiteral("Add item \u20B912.50"));
        QTest::mouseClick(sheet->findChild<QToolButton *>(QStringLiteral("variantPlus")), Qt::LeftButton);
        QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("variantQuantity"))->text(), QStringLiteral("2"));
        // The plus makes the earlier answer stale, so Add goes off at once and returns only with
        // the answer for quantity 2, now showing 2 x 12.5.
        QVERIFY(!add->isEnabled());
        QTRY_COMPARE(m_backend->heldCount("POST", kAvailability), 1);
        m_backend->release("POST", kAvailability);
        QTRY_VERIFY(add->isEnabled());
        QCOMPARE(add->text(), QStringLiteral("Add item \u20B925.00"));

        QTest::mouseClick(add, Qt::LeftButton);
        QTRY_COMPARE(fixture.host->modalCount(), 0);
        QTRY_COMPARE(m_added, 1);
        QCOMPARE(lastBody(kAdd)["quantity"], Json(2));
        // Checked through the QPointer; the plain pointer taken at the start of the test must not
        // be used from here on.
        QVERIFY(!m_model);   // went with the sheet
        fixture.closeWindow();
    }
};

DORMEK_TEST_MAIN(TestPosVariantSheet)
} // namespace test_pos_variant_sheet

#include "test_pos_variant_sheet.moc"
