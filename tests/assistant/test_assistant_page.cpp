/*
 * Checks the parts of the assistant page that need no window: the page address, the chat address
 * built from it, the loader's ring geometry and the flags of the page's state. The address and
 * geometry tests are table driven, with each _data slot filling the rows that its twin fetches one
 * at a time. The geometry rows work out their numbers from the ring width, apart from the
 * painter's own arithmetic. The tests share only one environment variable, which is cleared after
 * each of them.
 */
#include "assistant/assistant_page_url.h"
#include "assistant/assistant_state.h"
#include "assistant/css_loader.h"
#include "support/test_main.h"
#include <QtTest>

namespace test_assistant_page {

class TestAssistantPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after every test and data row, even when a failed check returned early, so
    // a setting left by one test cannot reach the next.
    void cleanup() { qunsetenv("DORMEK_ASSISTANT_URL"); }

    // The setting supplies scheme, host, port and query, while its path is replaced:
    // /somewhere?x=1 becomes /chat-window?x=1. Once the variable is unset, the built-in default
    // must still give the same path, over https.
    void pageUrlTakesTheSettingsSchemeAndHost()
    {
        qputenv("DORMEK_ASSISTANT_URL", "http://127.0.0.1:8851/somewhere?x=1");
        QCOMPARE(assistantPageUrl().toString(), QStringLiteral("http://127.0.0.1:8851/chat-window?x=1"));
        qunsetenv("DORMEK_ASSISTANT_URL");
        QCOMPARE(assistantPageUrl().path(), QStringLiteral("/chat-window"));
        QVERIFY(assistantPageUrl().scheme() == QLatin1String("https"));
    }

    // An invalid QVariant stands for an absent token or user id, which must drop the whole
    // parameter rather than leave it with an empty value.
    void chatAddress_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("storeId");
        QTest::addColumn<QVariant>("token");
        QTest::addColumn<QVariant>("userId");
        QTest::addColumn<QString>("expected");
        const QString page = QStringLiteral("https://assistant.example/chat-window");
        QTest::newRow("all three") << page << "st-1" << QVariant("tok") << QVariant("u-7")
                                   << "https://assistant.example/chat-window?store_id=st-1&access_token=tok&user_id=u-7";
        QTest::newRow("no token") << page << "st-1" << QVariant() << QVariant("u-7")
                                  << "https://assistant.example/chat-window?store_id=st-1&user_id=u-7";
        QTest::newRow("no user id") << page << "st-1" << QVariant("tok") << QVariant()
                                    << "https://assistant.example/chat-window?store_id=st-1&access_token=tok";
        QTest::newRow("store alone") << page << "st-1" << QVariant() << QVariant()
                                     << "https://assistant.example/chat-window?store_id=st-1";
        // An unescaped & would end store_id at "a", and page code that decodes form style reads a
        // bare + as a blank, so both have to arrive as %26 and %2B.
        QTest::newRow("store id with & blank +")
            << page << "a&b c+d" << QVariant() << QVariant()
            << "https://assistant.example/chat-window?store_id=a%26b%20c%2Bd";
        QTest::newRow("token with = # & +")
            << page << "st-1" << QVariant("a=b#c&d+e f") << QVariant("u/1?")
            << "https://assistant.example/chat-window?store_id=st-1&access_token=a%3Db%23c%26d%2Be%20f&user_id=u%2F1%3F";
        // The page's own query and fragment are dropped, so the old store_id cannot appear beside
        // the new one. The port 8443 stays.
        QTest::newRow("setting with a query and fragment")
            << "https://assistant.example:8443/chat-window?lang=en&store_id=old#top" << "st-1" << QVariant("tok")
            << QVariant() << "https://assistant.example:8443/chat-window?store_id=st-1&access_token=tok";
    }

    void chatAddress()
    {
        QFETCH(QString, page);
        QFETCH(QString, storeId);
        QFETCH(QVariant, token);
        QFETCH(QVariant, userId);
        QFETCH(QString, expected);
        // Turns the table's invalid variant into nullopt. A plain toString() would give an empty
        // string, which is a present value and not an absent one.
        auto optional = [](const QVariant &v) { return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt; };
        const QUrl url = buildAssistantChatUrl(QUrl(page), storeId, optional(token), optional(userId));
        // FullyEncoded keeps every percent escape visible. The default form of toString() decodes
        // some of them and could hide a wrong escape.
        QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
        // What the page reads back is what was given.
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue(QStringLiteral("store_id"), QUrl::FullyDecoded), storeId);
        if (token.isValid())
            QCOMPARE(query.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded), token.toString());
    }

    // The numbers are for a drawing 100 wide. Where a ring is not drawn its columns hold 0.0 as
    // filler, and the test does not fetch them.
    void loaderGeometry_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<bool>("outer");
        QTest::addColumn<double>("outerThickness");
        QTest::addColumn<double>("outerOpacity");
        QTest::addColumn<double>("outerRadius");
        QTest::addColumn<bool>("inner");
        QTest::addColumn<double>("innerThickness");
        QTest::addColumn<double>("innerOpacity");
        QTest::addColumn<double>("innerRadius");
        // Full ring thickness, a sixth of the width: about 16.67.
        const double b = 100.0 / 6;
        // Outer at 0.3: t = E(0.5) = 0.75.  Inner at 0.5: t = E(1/6) = 11/36.  Inner at 0.8: t = E(2/3) = 8/9.
        QTest::newRow("0: outer ring whole, no inner") << 0.0 << true << b << 0.8 << 50 - b / 2 << false << 0.0 << 0.0 << 0.0;
        // What is left of the outer ring is 1 - 0.75 = 0.25, which scales thickness to 4.17 and
        // opacity to 0.8 * 0.25 = 0.2. The radius runs to the middle of the stroke: 50 - 4.17 / 2
        // = 47.92.
        QTest::newRow("0.3: outer thinning")
            << 0.3 << true << b * 0.25 << 0.2 << 50 - b * 0.25 / 2 << false << 0.0 << 0.0 << 0.0;
        // At 0.5 the outer ring is down to b / 36, under half a pixel: only the inner ring is drawn.
        const double tInner = 11.0 / 36;
        // The outer ring would be 16.67 / 36 = 0.46 thick. The inner one is 16.67 * 11 / 36 = 5.09
        // thick and grows outwards from 33.33, so its radius is 33.33 + 2.55 = 35.88.
        QTest::newRow("0.5: inner alone, outer too thin")
            << 0.5 << false << 0.0 << 0.0 << 0.0 << true << b * tInner << 0.8 * tInner
            << (100 - 2 * b) / 2 + b * tInner / 2;
        // At 0.45 both show: outer t = E(0.75) = 15/16, inner t = E(1/12) = 23/144.
        QTest::newRow("0.45: both") << 0.45 << true << b / 16 << 0.8 / 16 << 50 - b / 32 << true << b * 23 / 144
                                    << 0.8 * 23 / 144 << (100 - 2 * b) / 2 + b * 23 / 144 / 2;
        QTest::newRow("0.8: inner alone") << 0.8 << false << 0.0 << 0.0 << 0.0 << true << b * 8 / 9 << 0.8 * 8 / 9
                                          << (100 - 2 * b) / 2 + b * 8 / 9 / 2;
    }

    void loaderGeometry()
    {
        QFETCH(double, v);
        QFETCH(bool, outer);
        QFETCH(bool, inner);
        const LoaderFrame frame = CSSLoaderPainter::geometry(v, 100);
        QCOMPARE(frame.outer.has_value(), outer);
        QCOMPARE(frame.inner.has_value(), inner);
        // An absolute tolerance is enough here, as no expected value is above 50.
        auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
        if (outer) {
            QFETCH(double, outerThickness);
            QFETCH(double, outerOpacity);
            QFETCH(double, outerRadius);
            QVERIFY2(near(frame.outer->thickness, outerThickness), qPrintable(QString::number(frame.outer->thickness)));
            QVERIFY(near(frame.outer->opacity, outerOpacity));
            QVERIFY(near(frame.outer->radius, outerRadius));
            // Its outer edge stays at the drawing's edge.
            QVERIFY(near(frame.outer->radius + frame.outer->thickness / 2, 50));
        }
        if (inner) {
            QFETCH(double, innerThickness);
            QFETCH(double, innerOpacity);
            QFETCH(double, innerRadius);
            QVERIFY(near(frame.inner->thickness, innerThickness));
            QVERIFY(near(frame.inner->opacity, innerOpacity));
            QVERIFY(near(frame.inner->radius, innerRadius));
            // Its inner edge stays at w / 2 - b.
            QVERIFY(near(frame.inner->radius - frame.inner->thickness / 2, 50 - 100.0 / 6));
        }
    }

    void loaderSkipsRingsTooThinToSee()
    {
        // Just before 0.6 the outer ring is thinner than half a pixel; just after 0.4 the inner one is.
        QVERIFY(!CSSLoaderPainter::geometry(0.6, 100).outer);
        QVERIFY(!CSSLoaderPainter::geometry(0.4001, 100).inner);
        // At the end of the cycle the inner ring has its full thickness, so the missing ring above
        // is due to its thinness alone.
        QVERIFY(CSSLoaderPainter::geometry(1.0, 100).inner);
    }

    // Walks one state object through failure, reload, view creation, load and reset. The order
    // matters, since each check builds on the flags left by the step before.
    void stateMoves()
    {
        AssistantState state;
        QVERIFY(state.isAtStart());
        QVERIFY(state.showsLoader());
        // A failure without text falls back to the general message, so the error view is not
        // blank.
        state.failed(QString());
        QCOMPARE(state.errorText(), QStringLiteral("Please check your internet connection and try again."));
        // The first failure leaves the loader beneath the error view.
        QVERIFY(state.showsLoader() && state.showsError());
        state.failed(QStringLiteral("No GPU"));
        QCOMPARE(state.errorText(), QStringLiteral("No GPU"));
        // A reload must clear the old message as well as the error flag, or the text of the last
        // failure would outlive it.
        state.reloading();
        QVERIFY(!state.hasError() && state.isLoading() && state.errorMessage().isEmpty());
        state.webViewCreated();
        // The view shows only when the argument is true, and the loader stays up over it until the
        // page has loaded.
        QVERIFY(state.showsWebView(true) && !state.showsWebView(false) && state.showsLoader());
        state.pageLoaded();
        QVERIFY(!state.showsLoader());
        state.reset();
        QVERIFY(state.isAtStart());
    }
};

DORMEK_TEST_GUILESS_MAIN(TestAssistantPage)
} // namespace test_assistant_page

#include "test_assistant_page.moc"
