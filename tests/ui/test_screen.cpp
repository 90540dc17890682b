#include "core/api_exception.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "support/test_helpers.h"
#include "ui/placeholder_screen.h"
#include "ui/screen.h"
#include "ui/screen_registry.h"
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <qcoro/qcorotimer.h>

namespace {
// A screen whose load follows a script: each entry fails with its text, or succeeds when empty.
class ScriptedScreen : public Screen
{
public:
    QStringList failures;
    int loads = 0;
    QLabel *content;
    ScriptedScreen()
    {
        content = new QLabel(QStringLiteral("rows"));
        content->setObjectName(QStringLiteral("rows"));
        contentLayout()->addWidget(content);
    }

protected:
    QCoro::Task<> load() override
    {
        const QString failure = loads < failures.size() ? failures.at(loads) : QString();
        ++loads;
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        if (!failure.isEmpty())
            throw ApiException(failure);
        setData(Json::array({1, 2}));
    }
};

// A screen whose loads finish in the reverse order of their start.
class OverlappingScreen : public Screen
{
public:
    QStringList applied;
    int started = 0;

protected:
    QCoro::Task<> load() override
    {
        const int mine = currentLoad();
        const int delay = ++started == 1 ? 60 : 5;
        co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
        if (!isLatestLoad(mine))
            co_return;
        applied << QString::number(mine);
        setData(Json(mine));
    }
};

QPushButton *visibleRetry(QWidget *screen)
{
    for (auto *button : screen->findChildren<QPushButton *>(QStringLiteral("retryButton"))) {
        if (button->isVisible())
            return button;
    }
    return nullptr;
}

QLabel *visibleError(QWidget *screen)
{
    for (auto *label : screen->findChildren<QLabel *>(QStringLiteral("errorText"))) {
        if (label->isVisible())
            return label;
    }
    return nullptr;
}
} // namespace

class TestScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
    }

    void aFirstFailureFillsThePageAndRetryLoadsAgain()
    {
        ScriptedScreen screen;
        screen.failures = {QStringLiteral("Store not found")};
        screen.show();
        auto first = screen.reload();
        QVERIFY(screen.isLoading());
        QVERIFY(screen.findChild<QWidget *>(QStringLiteral("loadingPanel"))->isVisible());
        QVERIFY(awaitTask(std::move(first)).ok());
        QVERIFY(!screen.isLoading());
        QCOMPARE(screen.errorText(), QStringLiteral("Store not found"));
        QVERIFY(!screen.content->isVisible());
        QCOMPARE(visibleError(&screen)->text(), QStringLiteral("Store not found"));

        QTest::mouseClick(visibleRetry(&screen), Qt::LeftButton);
        QTRY_VERIFY(screen.hasData());
        QTRY_VERIFY(!screen.isLoading());
        QCOMPARE(screen.loads, 2);
        QVERIFY(screen.errorText().isEmpty());
        QVERIFY(screen.content->isVisible());
        QVERIFY(!visibleRetry(&screen));
    }

    void aLaterFailureKeepsWhatWasShown()
    {
        ScriptedScreen screen;
        screen.failures = {QString(), QStringLiteral("Network error: timeout")};
        screen.show();
        QVERIFY(awaitTask(screen.reload()).ok());
        QVERIFY(screen.content->isVisible());
        QVERIFY(awaitTask(screen.reload()).ok());
        QCOMPARE(screen.errorText(), QStringLiteral("Network error: timeout"));
        // The rows stay, with the failure above them.
        QVERIFY(screen.content->isVisible());
        QVERIFY(screen.findChild<QWidget *>(QStringLiteral("errorStrip"))->isVisible());
        QCOMPARE(screen.data(), Json::array({1, 2}));
        QVERIFY(visibleRetry(&screen));
    }

    void theLatestLoadWins()
    {
        OverlappingScreen screen;
        auto older = screen.reload();
        auto newer = screen.reload();
        QVERIFY(awaitTask(std::move(newer)).ok());
        QVERIFY(awaitTask(std::move(older)).ok());
        QCOMPARE(screen.applied, QStringList({QStringLiteral("2")}));
        QCOMPARE(screen.data(), Json(2));
        QVERIFY(!screen.isLoading());
    }

    void theRegistryBuildsAPlaceholderWithItsValues()
    {
        ScreenRegistry &registry = ScreenRegistry::instance();
        registry.clear();
        registry.registerPlaceholder(QStringLiteral("SalesScreen"), QStringLiteral("Sales"));
        ScreenArgs args;
        args.storeId = QStringLiteral("42");
        QWidget *built = registry.build(QStringLiteral("SalesScreen"), args);
        auto *placeholder = qobject_cast<PlaceholderScreen *>(built);
        QVERIFY(placeholder);
        QCOMPARE(placeholder->title(), QStringLiteral("Sales"));
        QCOMPARE(placeholder->findChild<QLabel *>(QStringLiteral("placeholderTitle"))->text(), QStringLiteral("Sales"));
        QCOMPARE(placeholder->args().storeId, std::optional<QString>(QStringLiteral("42")));
        QCOMPARE(placeholder->property("screenName").toString(), QStringLiteral("SalesScreen"));
        delete built;

        // A registered factory replaces the placeholder and receives the values.
        QString received;
        registry.registerScreen(QStringLiteral("SalesScreen"), QStringLiteral("Sales"), [&received](const ScreenArgs &a) {
            received = a.storeId.value_or(QString());
            return new QLabel(QStringLiteral("real"));
        });
        QVERIFY(!registry.isPlaceholder(QStringLiteral("SalesScreen")));
        built = registry.build(QStringLiteral("SalesScreen"), args);
        QCOMPARE(received, QStringLiteral("42"));
        QVERIFY(!qobject_cast<PlaceholderScreen *>(built));
        delete built;

        // An unknown name never crashes a menu.
        built = registry.build(QStringLiteral("NoSuchScreen"));
        QCOMPARE(qobject_cast<PlaceholderScreen *>(built)->title(), QStringLiteral("NoSuchScreen"));
        delete built;
        registry.clear();
    }
};

QTEST_MAIN(TestScreen)
#include "test_screen.moc"
