/*
 * Opens the sales overview page with a fixed clock and scripted answers, and checks its queries,
 * cards, charts, failures and layout. One fetch sends five requests, one to each path in kPaths,
 * so the total stands at 5 after opening and at 10 after one more fetch. Tests script the answers,
 * open the page, wait for it to settle and then read labels and geometry from widgets found by
 * object name, so renaming a widget breaks them. Charts are read through their graphics scene, as
 * the texts on their axes are not widgets.
 */
#include "core/api_service.h"
#include "marketing/marketing_api.h"
#include "marketing/overview_screen.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/navigation/placeholder_screen.h"
#include <QComboBox>
#include <QGraphicsWidget>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

namespace test_overview_screen {

using Period = SalesOverview::Period;

namespace {
// The tests pick paths by position, so the order is fixed: 0 revenue, 1 order count, 2 sentiment,
// 3 order methods, 4 payment methods. scriptAll pairs each index with records of that path's own
// shape.
const QStringList kPaths{QString::fromLatin1(StoreAnalyticsService::kRevenuePath),
                         QString::fromLatin1(StoreAnalyticsService::kOrderCountPath),
                         QString::fromLatin1(StoreAnalyticsService::kSentimentPath),
                         QString::fromLatin1(StoreAnalyticsService::kOrderMethodPath),
                         QString::fromLatin1(StoreAnalyticsService::kPaymentMethodPath)};

// Sunday 13 December 2026, mid-morning.
QDateTime fixedNow() { return QDateTime(QDate(2026, 12, 13), QTime(10, 30)); }

// An empty array makes a successful answer without data, which a chart reports as "No Data" and
// not as a failure.
FakeResponse listOf(const Json &records) { return FakeResponse::json(200, Json{{"status", 200}, {"response", records}}); }

// Revenue 12,345.50 and 9 orders for any period; a Monthly answer carries its month's name.
FakeResponse revenueAnswer(const RecordedRequest &request, double revenue = 12345.5)
{
    if (jsonString(request.json(), "type") == QLatin1String("monthly"))
        return listOf(Json::array({Json{{"month", "december"}, {"revenue", revenue}}}));
    // Two records share one date, so the card must add them up: 12,000 and 345.50 give 12,345.50.
    // A page that showed just one of them would fail the comparison.
    return listOf(Json::array({Json{{"date", "2026-12-13"}, {"revenue", revenue - 345.5}},
                               Json{{"date", "2026-12-13"}, {"revenue", 345.5}}}));
}
} // namespace

// The overview page: what it asks per period, its cards and charts, its failures, overlapping
// fetches and its layout by width.
class TestOverviewScreen : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;
    QPointer<OverviewScreen> screen;

    // The revenue path needs a handler because its answer depends on the type asked for; the other
    // four are the same for every period. Payment methods stay empty on purpose, so one chart has
    // nothing to draw. Calling this again replaces a failure scripted earlier, as the retry test
    // does.
    void scriptAll(double revenue = 12345.5)
    {
        backend->onHandler("POST", kPaths[0], [revenue](const RecordedRequest &r) { return revenueAnswer(r, revenue); });
        backend->on("POST", kPaths[1], listOf(Json::array({Json{{"date", "2026-12-13"}, {"order_count", 9}}})));
        backend->on("POST", kPaths[2], listOf(Json::array({Json{{"week", "W50"}, {"average_sentiment", 4.2}}})));
        backend->on("POST", kPaths[3], listOf(Json::array({Json{{"order_method_name", "Dine In"}, {"total_orders", 6}}})));
        backend->on("POST", kPaths[4], listOf(Json::array()));
    }

    // Returns without waiting for the answers, so each test decides whether to wait for the
    // request count, the end of loading, current figures or an error. The answers must already be
    // scripted.
    void openScreen(QSize size = QSize(1200, 800))
    {
        f.openWindow(size);
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        // The clock is passed in as a function, which makes "today" 13 December 2026 on whatever
        // day the test runs.
        screen = new OverviewScreen(QStringLiteral("12"), QStringLiteral("Asha"), &fixedNow);
        (void)f.navigator->push(screen);
    }

    QString text(const char *card, const char *label) const
    {
        auto *frame = screen->findChild<QWidget *>(QLatin1String(card));
        auto *child = frame ? frame->findChild<QLabel *>(QLatin1String(label)) : nullptr;
        return child ? child->text() : QStringLiteral("<none>");
    }
    QString revenueValue() const { return text("revenueCard", "statValue"); }
    QString ordersValue() const { return text("ordersCard", "statValue"); }
    QString chartMessage(const char *card) const { return text(card, "chartMessage"); }
    // Asks for visibility and not for text, since the message label remains in the card while the
    // chart is drawn. The card and its label must exist; there is no null check here.
    bool chartShowsMessage(const char *card) const
    {
        auto *label = screen->findChild<QWidget *>(QLatin1String(card))->findChild<QLabel *>(QStringLiteral("chartMessage"));
        return label->isVisible();
    }
    // The texts the chart's scene draws (axis labels among them).
    QStringList axisTexts(const char *card) const
    {
        QStringList texts;
        auto *view = screen->findChild<QWidget *>(QLatin1String(card))->findChild<QGraphicsView *>(QStringLiteral("chartView"));
        // Takes every text item in the scene, without the checks for visibility and place that
        // bottomLabels makes, so this suits a question such as whether a text occurs at all.
        for (QGraphicsItem *item : view->scene()->items()) {
            if (auto *label = qgraphicsitem_cast<QGraphicsTextItem *>(item))
                texts << label->toPlainText();
        }
        return texts;
    }
    // The texts under a bar chart's plot of `slots` bars, each with the bar position it stands at.
    QList<QPair<QString, int>> bottomLabels(const char *card, int slots) const
    {
        auto *view = screen->findChild<QWidget *>(QLatin1String(card))->findChild<QGraphicsView *>(QStringLiteral("chartView"));
        QGraphicsWidget *chart = nullptr;
        // The chart is recognised by its class name through the meta-object, so no chart header is
        // needed. The dynamic_cast comes first because plain graphics items are not QObjects and
        // have no inherits().
        for (QGraphicsItem *item : view->scene()->items())
            if (auto *widget = dynamic_cast<QGraphicsWidget *>(item); widget && widget->inherits("QChart"))
                chart = widget;
        QList<QPair<QString, int>> labels;
        if (!chart)
            return labels;
        // The plot area is given in the chart's own coordinates, so label centres are taken
        // through the scene into the same system before they are compared.
        const QRectF plot = chart->property("plotArea").toRectF();
        for (QGraphicsItem *item : view->scene()->items()) {
            auto *label = qgraphicsitem_cast<QGraphicsTextItem *>(item);
            if (!label || !label->isVisible() || label->toPlainText().isEmpty())
                continue;
            const QPointF centre = chart->mapFromScene(label->mapToScene(label->boundingRect().center()));
            if (centre.y() <= plot.bottom() || centre.x() < plot.left())   // not the value axis's 0
                continue;
            // Bar n is centred at (n + 0.5) / slots of the plot's width. With 53 slots on a plot
            // 530 wide, a label centred 55 pixels in gives 55 / 530 * 53 - 0.5 = 5, the sixth bar;
            // rounding absorbs small shifts.
            labels.append({label->toPlainText(), qRound((centre.x() - plot.left()) / plot.width() * slots - 0.5)});
        }
        // The scene lists its items by stacking order, not from left to right, so the labels are
        // sorted before a test compares them as a list.
        std::sort(labels.begin(), labels.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
        return labels;
    }
    // Counts requests to all paths together, so a stray query to some other path would show up
    // here as well.
    int requestCount() const { return int(backend->requests().size()); }
    // Needs at least one recorded request to the path, since last() on an empty list is invalid.
    Json lastBody(const QString &path) const { return backend->requestsTo("POST", path).last().json(); }
    // Setting the index from code does not emit activated, which Qt reserves for a choice by the
    // user, so it is emitted by hand. That also makes choosing the period already shown count as a
    // choice, though the index does not change. The enum's values must match the order of the
    // box's entries.
    void choose(Period period)
    {
        auto *box = screen->findChild<QComboBox *>(QStringLiteral("periodBox"));
        box->setCurrentIndex(int(period));
        Q_EMIT box->activated(int(period));
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    // The backend outlives each test, so its state is reset before the token is set and awaited;
    // the request totals of 5 and 10 rely on starting from zero.
    void init()
    {
        resetForNextTest(*backend);
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
    }
    void cleanup() { f.closeWindow(); }

    // The page opens on today: five queries, the greeting, the date tag and today's figures.
    void opensOnToday()
    {
        scriptAll();
        openScreen();
        QTRY_COMPARE(requestCount(), 5);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(text("overviewBanner", "greeting"), QStringLiteral("Hello, Asha"));
        QCOMPARE(text("overviewBanner", "dateTag"), QStringLiteral("SUNDAY, DEC 13, 2026"));
        QCOMPARE(revenueValue(), QStringLiteral("₹12,345.50"));
        QCOMPARE(ordersValue(), QStringLiteral("9"));
        QCOMPARE(text("revenueCard", "statLabel"), QStringLiteral("Today"));
        QCOMPARE(text("ordersCard", "statLabel"), QStringLiteral("Today"));
        // The start date sent must come from the injected clock, not from the machine's own date.
        QCOMPARE(jsonString(lastBody(kPaths[0]), "start_date"), QStringLiteral("2026-12-13"));
        // The empty payment answer says so; the others draw.
        QCOMPARE(chartMessage("paymentMethodsCard"), QStringLiteral("No Data"));
        QVERIFY(chartShowsMessage("paymentMethodsCard"));
        QVERIFY(!chartShowsMessage("revenueTrendsCard"));
        QVERIFY(!chartShowsMessage("orderChannelsCard"));
        QVERIFY(screen->figuresAreCurrent());
        // The revenue axis writes the rupee sign before its whole numbers.
        QTRY_VERIFY2(axisTexts("revenueTrendsCard").contains(QStringLiteral("₹0")),
                     qPrintable(axisTexts("revenueTrendsCard").join(QStringLiteral(", "))));
    }

    // Each period (also the one shown) fetches again and labels the cards its way.
    void periodsFetchAndLabel_data()
    {
        // The period travels through the table as an int and is cast back when chosen.
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("revenueLabel");
        QTest::addColumn<QString>("ordersLabel");
        QTest::addColumn<QString>("type");
        QTest::newRow("daily again") << int(Period::Daily) << "Today" << "Today" << "custom";
        QTest::newRow("weekly") << int(Period::Weekly) << "This Week" << "Orders" << "custom";
        QTest::newRow("monthly") << int(Period::Monthly) << "Dec Rev" << "Orders" << "monthly";
        QTest::newRow("yearly") << int(Period::Yearly) << "2026 Rev" << "Orders" << "yearly";
    }
    void periodsFetchAndLabel()
    {
        QFETCH(int, period);
        QFETCH(QString, revenueLabel);
        QFETCH(QString, ordersLabel);
        QFETCH(QString, type);
        scriptAll();
        openScreen();
        QTRY_VERIFY(!screen->isLoading());
        // Makes sure that opening alone sent five requests, so that the ten below can be put down
        // to the chosen period.
        QCOMPARE(requestCount(), 5);
        choose(Period(period));
        QTRY_COMPARE(requestCount(), 10);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(text("revenueCard", "statLabel"), revenueLabel);
        QCOMPARE(text("ordersCard", "statLabel"), ordersLabel);
        QCOMPARE(jsonString(lastBody(kPaths[0]), "type"), type);
        // The order method query stays "custom" for every row, even where the revenue query
        // switches to "monthly" or "yearly".
        QCOMPARE(jsonString(lastBody(kPaths[3]), "type"), QStringLiteral("custom"));
        // The total is the same for every row though the answer's shape is not: monthly brings one
        // record named by month, the others two dated records to add up.
        QCOMPARE(revenueValue(), QStringLiteral("₹12,345.50"));
    }

    // "Custom" asks nothing: the earlier figures stay under "Revenue" / "Orders" until "Apply Filter".
    void customWaitsForApply()
    {
        scriptAll();
        openScreen();
        QTRY_VERIFY(!screen->isLoading());
        choose(Period::Custom);
        // Long enough for a wrongly sent fetch to be recorded; the count must still be 5
        // afterwards.
        QTest::qWait(50);
        QCOMPARE(requestCount(), 5);
        auto *card = screen->findChild<QWidget *>(QStringLiteral("customDateCard"));
        QVERIFY(card->isVisible());
        QCOMPARE(screen->findChild<QPushButton *>(QStringLiteral("customStartField"))->text(),
                 QStringLiteral("Dec 13, 2026"));
        QCOMPARE(text("revenueCard", "statLabel"), QStringLiteral("Revenue"));
        QCOMPARE(text("ordersCard", "statLabel"), QStringLiteral("Orders"));
        QCOMPARE(revenueValue(), QStringLiteral("₹12,345.50"));

        // Changing a date updates the field's text but sends nothing; the count stays at 5 until
        // the button is clicked.
        screen->setCustomStart(QDate(2026, 11, 2));
        QCOMPARE(screen->findChild<QPushButton *>(QStringLiteral("customStartField"))->text(),
                 QStringLiteral("Nov 02, 2026"));
        QCOMPARE(requestCount(), 5);
        screen->findChild<QPushButton *>(QStringLiteral("applyFilterButton"))->click();
        QTRY_COMPARE(requestCount(), 10);
        // Revenue and payment queries are both checked, so the chosen range must reach more than
        // the first request. The end date was never touched and is still today.
        QCOMPARE(jsonString(lastBody(kPaths[0]), "start_date"), QStringLiteral("2026-11-02"));
        QCOMPARE(jsonString(lastBody(kPaths[0]), "end_date"), QStringLiteral("2026-12-13"));
        QCOMPARE(jsonString(lastBody(kPaths[4]), "start_date"), QStringLiteral("2026-11-02"));

        // Choosing "Custom" again puts both dates back to today.
        choose(Period::Custom);
        // The start had been moved to 2 November, so this shows that it really goes back and does
        // not just stay at its default.
        QCOMPARE(screen->customDates(), (SalesOverview::Dates{QDate(2026, 12, 13), QDate(2026, 12, 13)}));
    }

    // A first fetch that fails says so with Retry and shows no zeros and no "No Data".
    void failingFirstFetch()
    {
        scriptAll();
        // Scripted after scriptAll so that it takes the place of the good order count answer. HTTP
        // succeeds here and the body's status 400 carries the refusal, whose message must reach
        // the error text.
        backend->on("POST", kPaths[1], FakeResponse::json(200, Json{{"status", 400}, {"message", "Store closed"}}));
        openScreen();
        QTRY_VERIFY(!screen->errorText().isEmpty());
        QVERIFY(!screen->isLoading());
        QVERIFY2(screen->errorText().contains(QLatin1String("Failed to fetch order count analytics: Store closed")),
                 qPrintable(screen->errorText()));
        // Four of the five answers were good, yet one failure leaves the page without figures; a
        // partial set is not shown.
        QVERIFY(!screen->hasFigures());
        QVERIFY(revenueValue() != QStringLiteral("₹0.00"));
        QVERIFY(ordersValue() != QStringLiteral("0"));
        for (const char *card : {"revenueTrendsCard", "paymentMethodsCard", "orderChannelsCard",
                                 "customerSentimentCard", "orderVolumeCard"})
            QVERIFY(chartMessage(card) != QStringLiteral("No Data"));
        auto *retry = visibleChild<QPushButton>(screen, QStringLiteral("retryButton"));
        QVERIFY(retry);

        // The good script must be back before the click, or the retry would meet the same refusal.
        scriptAll();
        retry->click();
        QTRY_VERIFY(screen->figuresAreCurrent());
        QCOMPARE(revenueValue(), QStringLiteral("₹12,345.50"));
    }

    // A later fetch that fails keeps the earlier figures, marked as not current.
    void failingLaterFetch()
    {
        scriptAll();
        openScreen();
        QTRY_VERIFY(screen->figuresAreCurrent());
        // Only the payment query fails, but the whole fetch counts as failed and the figures are
        // marked as old.
        backend->on("POST", kPaths[4], FakeResponse::envelope(500, nullptr, "down"));
        choose(Period::Weekly);
        QTRY_VERIFY(!screen->errorText().isEmpty());
        QVERIFY(!screen->isLoading());
        QVERIFY(screen->errorText().contains(QLatin1String("Failed to fetch payment method analytics: ")));
        QCOMPARE(revenueValue(), QStringLiteral("₹12,345.50"));
        QVERIFY(screen->hasFigures());
        // The two questions differ: hasFigures says there is something to show, figuresAreCurrent
        // that it belongs to the latest successful fetch.
        QVERIFY(!screen->figuresAreCurrent());
        QVERIFY(screen->findChild<QLabel *>(QStringLiteral("staleNote"))->isVisible());
    }

    // Two fetches in flight: only the later one shows, whichever answers first.
    void overlappingFetches_data()
    {
        QTest::addColumn<bool>("newerFirst");
        QTest::newRow("newer answers first") << true;
        QTest::newRow("older answers first") << false;
    }
    void overlappingFetches()
    {
        QFETCH(bool, newerFirst);
        scriptAll();
        openScreen();
        QTRY_VERIFY(screen->figuresAreCurrent());
        // Drops the opening script, so the 12,345.50 already on the page can no longer come from
        // an answer, and 300 or 700 tells which fetch was shown.
        backend->clearScript();
        // Monthly answers 300 (its own month), Yearly answers 700.
        backend->onHandler("POST", kPaths[0], [](const RecordedRequest &r) {
            return revenueAnswer(r, jsonString(r.json(), "type") == QLatin1String("monthly") ? 300 : 700);
        });
        for (int i = 1; i < 5; ++i)
            backend->on("POST", kPaths[i], listOf(Json::array()));
        // Only the revenue answers are held: the client opens at most six connections to a host, so
        // ten held requests would queue behind each other until they timed out.
        const QString held = kPaths[0];
        // Set after the opening fetch has finished, since a held revenue answer would keep that
        // one loading.
        backend->hold("POST", held);

        // Waiting for each request to be held before the next choice makes Monthly the older and
        // Yearly the newer of the two.
        choose(Period::Monthly);
        QTRY_COMPARE(backend->heldCount("POST", held), 1);
        choose(Period::Yearly);
        QTRY_COMPARE(backend->heldCount("POST", held), 2);

        if (newerFirst) {
            QVERIFY(backend->release("POST", held, FakeBackend::Which::Newest));
            QTRY_VERIFY(!screen->isLoading());
            QCOMPARE(revenueValue(), QStringLiteral("₹700.00"));
            // Created before the release so that it cannot miss the answer. Waiting for its count
            // shows that the client has taken the late answer, so the 700 checked at the end has
            // really withstood it.
            AnswersTaken taken(held);
            QVERIFY(backend->release("POST", held, FakeBackend::Which::Oldest));
            QTRY_COMPARE(taken.count(), 1);
        } else {
            AnswersTaken taken(held);
            QVERIFY(backend->release("POST", held, FakeBackend::Which::Oldest));
            QTRY_COMPARE(taken.count(), 1);
            // The outdated answer must neither end the loading nor bring back its own label; the
            // page already belongs to Yearly.
            QVERIFY(screen->isLoading());
            QCOMPARE(text("revenueCard", "statLabel"), QStringLiteral("2026 Rev"));
            QVERIFY(backend->release("POST", held, FakeBackend::Which::Newest));
            QTRY_VERIFY(!screen->isLoading());
        }
        QCOMPARE(revenueValue(), QStringLiteral("₹700.00"));
        QVERIFY(screen->figuresAreCurrent());
    }

    // Opened in a wide window and never resized, the page lays out wide from the start.
    void opensWideAtItsFirstWidth()
    {
        scriptAll();
        openScreen(QSize(1366, 768));
        QTRY_VERIFY(screen->figuresAreCurrent());
        auto *revenue = screen->findChild<QWidget *>(QStringLiteral("revenueCard"));
        auto *orders = screen->findChild<QWidget *>(QStringLiteral("ordersCard"));
        auto *trend = screen->findChild<QWidget *>(QStringLiteral("revenueTrendsCard"));
        auto *payment = screen->findChild<QWidget *>(QStringLiteral("paymentMethodsCard"));
        // Equal y with a smaller x means the same row, revenue to the left. The check is retried
        // because the layout may settle after the figures arrive.
        QTRY_VERIFY(revenue->y() == orders->y() && revenue->x() < orders->x());
        QTRY_VERIFY(trend->y() == payment->y() && trend->x() < payment->x());
        QCOMPARE(text("paymentMethodsCard", "chartSubtitle"), QStringLiteral("Customer payment preferences."));
    }

    // Under Weekly the sentiment axis names every fifth of the 53 weeks at its own bar, W1 to
    // W51, and shows nothing under the others.
    void weekAxisNamesEveryFifthWeek()
    {
        scriptAll();
        openScreen(QSize(1366, 768));
        QTRY_VERIFY(screen->figuresAreCurrent());
        choose(Period::Weekly);
        QTRY_VERIFY(!screen->isLoading() && screen->figuresAreCurrent());
        QList<QPair<QString, int>> expected;
        // Positions 0, 5 and so on up to 50 give eleven labels, W1, W6 to W51; the next step, 55,
        // would lie past the last bar at 52. The scripted answer names a single week, so the 53
        // bars cannot come from the data.
        for (int position = 0; position <= 50; position += 5)
            expected.append({QStringLiteral("W%1").arg(position + 1), position});
        QTRY_COMPARE(bottomLabels("customerSentimentCard", 53), expected);
    }

    // 600 puts the summary cards side by side, 900 the charts, with the wide subtitles.
    void layoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("cardsSide");
        QTest::addColumn<bool>("chartsSide");
        // Each limit is tried at its last width below and its first width at it, so a comparison
        // off by one pixel fails.
        QTest::newRow("599") << 599 << false << false;
        QTest::newRow("600") << 600 << true << false;
        QTest::newRow("899") << 899 << true << false;
        QTest::newRow("900") << 900 << true << true;
    }
    void layoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, cardsSide);
        QFETCH(bool, chartsSide);
        scriptAll();
        openScreen(QSize(1000, 700));
        QTRY_VERIFY(screen->figuresAreCurrent());
        // The limits apply to the width the page has for itself, which can be less than the
        // window's. If 980 of 1000 are available the margin is 20, and the row for 599 resizes the
        // window to 619.
        const int margin = 1000 - screen->availableWidth();
        f.window->resize(width + margin, 700);
        QTRY_COMPARE(screen->availableWidth(), width);
        // Lets pending layout events run before positions are read.
        QApplication::processEvents();
        auto *revenue = screen->findChild<QWidget *>(QStringLiteral("revenueCard"));
        auto *orders = screen->findChild<QWidget *>(QStringLiteral("ordersCard"));
        QTRY_COMPARE(revenue->y() == orders->y(), cardsSide);
        auto *trend = screen->findChild<QWidget *>(QStringLiteral("revenueTrendsCard"));
        auto *payment = screen->findChild<QWidget *>(QStringLiteral("paymentMethodsCard"));
        QTRY_COMPARE(trend->y() == payment->y(), chartsSide);
        if (chartsSide)
            QVERIFY(qAbs(trend->width() - 2 * payment->width()) < 24);
        QCOMPARE(text("paymentMethodsCard", "chartSubtitle"),
                 chartsSide ? QStringLiteral("Customer payment preferences.") : QStringLiteral("How customers prefer to pay."));
        // The chart card is 400 high in every row, whether it stands beside the other or below it.
        QCOMPARE(payment->height(), 400);
    }
};

// The class uses Q_OBJECT inside a source file, so the generated .moc has to be included at its
// end; without it the class's meta-object would be missing when linking.
DORMEK_TEST_MAIN(TestOverviewScreen)

} // namespace test_overview_screen

#include "test_overview_screen.moc"
