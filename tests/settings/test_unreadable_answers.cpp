#include "app/screen_catalog.h"
#include "core/api_service.h"
#include "core/json.h"
#include "marketing/coupons_screen.h"
#include "settings/method_list_view.h"
#include "settings/methods_tab.h"
#include "settings/my_store_qr_screen.h"
#include "settings/payout_accounts_model.h"
#include "settings/payout_list_view.h"
#include "settings/payouts_tab.h"
#include "settings/settings_screen.h"
#include "settings/store_qr_model.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/kit/card_grid_view.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_registry.h"
#include "ui/kit/widgets.h"
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace test_unreadable_answers {

namespace {
const QString kUnread = QStringLiteral("The answer could not be read.");

Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

Json coupon(const char *id, const char *code)
{
    return Json{{"id", id}, {"coupon_code", code}, {"amount", 50}, {"expiry_timestamp", 4102444800}};
}

// A screen that reads one list from the back-end, and where it shows the read's outcome.
struct Target
{
    QString path;       // the read fed the answers below; the screen's other reads answer well
    const char *key;    // where the records sit in the envelope
    Json good;          // a list the screen reads
    Json mixed;         // records of which some are none: no id, no name, the wrong type
    int readable = 0;   // of `mixed`, the records shown; -1: the whole answer cannot be read
    QString error;      // the failure's words, the Retry beside them, and the empty state they replace
    QString retry;
    QString empty;
    QString skipped;    // the line that counts what was left out; empty: the screen has none
};

const QMap<QString, Target> &targets()
{
    static const QMap<QString, Target> all{
        {QStringLiteral("Payouts"),
         {"/store-bank-details/", "response", J(R"([{"id": 1, "bank_name": "SBI"}])"),
          J(R"([{"id": 1, "bank_name": "SBI"}, {"bank_name": "No id"}, {"id": true}, {"id": ""}])"), 1,
          "payoutsError", "payoutsRetry", "payoutsEmpty", "payoutsSkipped"}},
        {QStringLiteral("Payments"),
         {"/payment-method/", "response", J(R"([{"id": "pm-1", "payment_method_name": "UPI"}])"),
          J(R"([{"id": "pm-1", "payment_method_name": "UPI"}, {"id": "pm-2"}, {"payment_method_name": "No id"}, 7,
                {"id": 3, "payment_method_name": 5}])"),
          1, "paymentMethodsError", "paymentMethodsRetry", "paymentMethodsEmpty", "paymentMethodsSkipped"}},
        {QStringLiteral("Orders"),
         {"/order-method-settings/", "order_methods", J(R"([{"id": 1, "order_method_name": "Dine in"}])"),
          J(R"([{"id": 1, "order_method_name": "Dine in"}, {"id": 2, "order_method_name": "  "}, null])"), 1,
          "orderMethodsError", "orderMethodsRetry", "orderMethodsEmpty", "orderMethodsSkipped"}},
        {QStringLiteral("QR list"),
         {"/link-qr-to-store/", "list", J(R"([{"qr_id": "q-1", "is_active": true}])"), J(R"([{"qr_id": "q-1"}, 7])"), -1,
          "linksError", "linksRetry", "noLinks", ""}},
        {QStringLiteral("QR sticker"),
         {"/generate-qr-code-sticker/", "url", Json("https://cdn.example.com/sticker.png"), Json(42), -1, "stickerError",
          "stickerRetry", "stickerMissing", ""}},
        {QStringLiteral("Coupons"),
         {"/coupons/", "response", Json::array({coupon("cp-1", "SAVE10")}),
          Json::array({coupon("cp-1", "SAVE10"), Json{{"id", 5}, {"coupon_code", "NUMBER"}}, Json{{"coupon_code", "NOID"}}, 7}),
          1, "errorText", "retryButton", "noCouponsState", "skippedCoupons"}},
    };
    return all;
}

FakeResponse listed(const Target &target, const Json &records)
{
    return FakeResponse::json(200, Json{{"status", 200}, {"message", "ok"}, {target.key, records}});
}
} // namespace

// Every list these screens read, fed an answer it cannot read, says so with Retry, never "nothing"
// or a count of 0; a list with some entries that are no records shows the others and counts them.
class TestUnreadableAnswers : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    ScreenFixture f;
    QPointer<QWidget> screen;

    void answerWell()
    {
        backend->on("POST", QStringLiteral("/user-stores/"), FakeResponse::envelope(200, Json::object()));
        backend->on("POST", QStringLiteral("/financial-year-operations/"), FakeResponse::envelope(200, Json::array()));
        for (const Target &target : targets())
            backend->on("POST", target.path, listed(target, target.good));
    }
    // Opens the screen of `name` and waits until its read has ended.
    void open(const QString &name)
    {
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        f.openWindow(QSize(1366, 768));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        if (name == QLatin1String("Coupons")) {
            auto *coupons = new CouponsScreen(QStringLiteral("store-1"));
            screen = coupons;
            (void)f.navigator->push(coupons);
            QTRY_VERIFY(!coupons->isLoading());
        } else if (name.startsWith(QLatin1String("QR"))) {
            auto *qr = new MyStoreQrScreen(QStringLiteral("store-1"), QStringLiteral("Demo Cafe"));
            screen = qr;
            (void)f.navigator->push(qr);
            QTRY_VERIFY(!qr->model()->isLoading());
        } else {
            auto *settings = new SettingsScreen(QStringLiteral("store-1"));
            screen = settings;
            (void)f.navigator->push(settings);
            QTest::mouseClick(settings->chip(name), Qt::LeftButton);
            QTRY_VERIFY(!settings->isTabLoading());
        }
    }
    // The widget of that name that shows, else the first: a screen's error strip and error page
    // name their words alike.
    QWidget *find(const QString &name) const
    {
        const QList<QWidget *> all = screen->findChildren<QWidget *>(name);
        for (QWidget *widget : all)
            if (widget->isVisible())
                return widget;
        return all.value(0);
    }
    // The records the screen shows of the read.
    int rows(const QString &name) const
    {
        if (auto *coupons = qobject_cast<CouponsScreen *>(screen.data()))
            return coupons->model()->rowCount();
        if (auto *qr = qobject_cast<MyStoreQrScreen *>(screen.data()))
            return name == QLatin1String("QR list") ? qr->linkedList()->model()->rowCount() : qr->model()->stickerUrl() ? 1 : 0;
        auto *settings = qobject_cast<SettingsScreen *>(screen.data());
        if (name == QLatin1String("Payouts"))
            return static_cast<PayoutsTab *>(settings->tab(name))->listModel()->rowCount();
        return static_cast<MethodsTab *>(settings->tab(name))->listModel()->rowCount();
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
    }
    void cleanup()
    {
        if (f.host)
            f.host->clearSnackBars();
        f.closeWindow();
    }

    void unreadableAnswers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        for (const QString &name : targets().keys())
            for (const char *kind : {"empty body", "null", "not JSON", "status as text", "null response", "{}",
                                     "a list for the envelope", "a map for the list", "wrong types"})
                QTest::addRow("%s, %s", qPrintable(name), kind) << name << QString::fromLatin1(kind);
    }
    void unreadableAnswers()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        const Target &target = targets()[name];
        const QMap<QString, FakeResponse> answers{
            {"empty body", FakeResponse::text(200, "", "application/json")},
            {"null", FakeResponse::text(200, "null", "application/json")},
            {"not JSON", FakeResponse::text(200, "not json at all", "text/plain")},
            {"status as text", FakeResponse::json(200, Json{{"status", "OK"}, {target.key, target.good}})},
            {"null response", FakeResponse::json(200, Json{{"status", 200}, {"response", nullptr}})},
            {"{}", FakeResponse::json(200, Json::object())},
            {"a list for the envelope", FakeResponse::json(200, Json::array({Json{{"status", 200}, {target.key, target.good}}}))},
            {"a map for the list", listed(target, Json{{"id", 1}})},
            {"wrong types", listed(target, target.mixed)},
        };
        answerWell();
        backend->on("POST", target.path, answers[kind]);
        open(name);
        QCOMPARE(backend->countOf("POST", target.path), 1);

        const bool partly = kind == QLatin1String("wrong types") && target.readable >= 0;
        auto *error = qobject_cast<QLabel *>(find(target.error));
        if (partly) {
            QCOMPARE(rows(name), target.readable);
            auto *note = qobject_cast<QLabel *>(find(target.skipped));
            QVERIFY(note && note->isVisible());
            QCOMPARE(note->text(), unreadEntriesText(target.mixed.size() - target.readable));
            QVERIFY(!error || !error->isVisible());
            QVERIFY(!find(target.empty)->isVisible());
            return;
        }
        // The coupons' page holds an empty list where it has none: nothing found, not unreadable.
        if (name == QLatin1String("Coupons") && kind == QLatin1String("null response")) {
            QVERIFY(!error || !error->isVisible());
            QTRY_VERIFY(find(target.empty)->isVisible());
            QCOMPARE(rows(name), 0);
            return;
        }
        QVERIFY2(error && error->isVisible(), qPrintable(name));
        QVERIFY2(error->text().endsWith(kUnread), qPrintable(error->text()));
        QVERIFY(!find(target.empty)->isVisible());
        QCOMPARE(rows(name), 0);
        if (name == QLatin1String("QR list"))
            QVERIFY(!find(QStringLiteral("qrCountTag"))->isVisible());   // no "0 STICKERS"

        // Retry reads again, and a good answer shows.
        auto *retry = qobject_cast<QPushButton *>(find(target.retry));
        QVERIFY(retry && retry->isVisible());
        backend->on("POST", target.path, listed(target, target.good));
        clickWhenPlaced(retry);
        QTRY_COMPARE(rows(name), 1);
        QTRY_VERIFY(!error->isVisible());
        QCOMPARE(backend->countOf("POST", target.path), 2);
    }
};

DORMEK_TEST_MAIN(TestUnreadableAnswers)
} // namespace test_unreadable_answers

#include "test_unreadable_answers.moc"
