/*
 * Checks the outstanding report at two levels: a real screen loading from a fake back-end, and the
 * pure functions that turn one party or one aging map into display text and tones. A screen test
 * first registers its answer for the path, then calls openScreen(), because opening the screen
 * already posts a request, and then polls until the answer has been applied. Holding and releasing
 * answers lets a test look at the loading state or reverse the order of arrival. The back-end is
 * shared by all tests and reset before each one.
 */
#include "core/api_service.h"
#include "statements/outstanding_parties.h"
#include "statements/outstanding_screen.h"
#include "statements/statements_api.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/theme/tones.h"
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QtTest>
#include "ui/private/tones_of.h"

namespace test_outstanding {

using Tone = Outstanding::Tone;

namespace {
// The formatted negative amounts expected here carry the true minus sign U+2212, not the keyboard
// hyphen, so an expected text typed with "-" would not match.
const QString kMinus = QStringLiteral("\u2212");

// Only the name varies, so it can serve as a tag that tells which of several answers the screen is
// showing.
Json partyNamed(const char *name)
{
    return Json{{"name", name}, {"gstin", "27AAPFS1234K1Z5"}, {"closing_balance", "100"}};
}

// The default summary claims 2 parties whatever the list holds; the two are independent, so a test
// about counts has to pass its own summary.
Json reportOf(Json parties, const Json &summary = Json{{"total_parties", 2}, {"total_outstanding", "10"}})
{
    return Json{{"as_of", "2026-12-15"}, {"summary", summary}, {"parties", std::move(parties)}};
}
} // namespace

// The outstanding analysis: its type chips, summary, party cards and aging rows.
class TestOutstanding : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;
    // Becomes null by itself once the screen is destroyed, so it cannot dangle between tests.
    QPointer<OutstandingScreen> screen;
    const QString kPath = QString::fromLatin1(StatementsApi::kOutstandingPath);

    // The answer must be registered before this call. The placeholder goes in first so that the
    // screen under test is not the bottom page of the navigator. The ids "store-1" and "2" come
    // back in the request bodies compared below.
    void openScreen()
    {
        f.openWindow(QSize(1280, 800));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Hub"), QStringLiteral("Hub"), {}));
        screen = new OutstandingScreen(QStringLiteral("store-1"), QStringLiteral("2"), QStringLiteral("FY 2026-27"));
        (void)f.navigator->push(screen);
    }
    // Chips are found by object name, the prefix "typeChip_" followed by the type as it is sent.
    // An unknown type gives null, and callers use the result directly.
    QPushButton *chip(const char *type) const
    {
        return screen->findChild<QPushButton *>(QStringLiteral("typeChip_") + QString::fromLatin1(type));
    }
    QString text(const char *name) const { return screen->findChild<QLabel *>(QString::fromLatin1(name))->text(); }
    // Gives an empty string while the list is empty, so QTRY_COMPARE can poll it before the first
    // answer has arrived.
    QString firstPartyName() const
    {
        return screen->parties()->rowCount() ? QString::fromStdString(screen->parties()->record(0)["name"].get<std::string>())
                                             : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    // Qt Test runs this before each test function and again before each data row, so rows of one
    // test do not see each other's requests. The token is in place before the screen asks for
    // anything.
    void init()
    {
        resetForNextTest(*backend);
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
    }
    void cleanup() { f.closeWindow(); }

    // A chip asks once with its type; the chosen one asks nothing; chips hide while loading.
    void chipsAskForTheirType()
    {
        backend->on("POST", kPath, FakeResponse::envelope(200, reportOf(Json::array({partyNamed("Gupta")}))));
        openScreen();
        QTRY_COMPARE(screen->parties()->rowCount(), 1);
        QVERIFY(chip(Outstanding::kBoth)->isChecked());
        // The body is compared byte for byte, so the order of the members matters as well as their
        // values.
        QCOMPARE(backend->requestsTo("POST", kPath).first().body,
                 QByteArray(R"({"store_id":"store-1","financial_year_id":"2","type":"BOTH"})"));

        // The hold has to come before the click; otherwise the answer could arrive before the
        // hidden chips are observed.
        backend->hold("POST", kPath);
        chip(Outstanding::kReceivable)->click();
        QTRY_COMPARE(backend->heldCount("POST", kPath), 1);
        QVERIFY(!chip(Outstanding::kReceivable)->isVisible());
        backend->releaseAll("POST", kPath);
        QTRY_VERIFY(!screen->isLoading());
        QVERIFY(chip(Outstanding::kReceivable)->isVisible());
        QVERIFY(chip(Outstanding::kReceivable)->isChecked());
        QVERIFY(!chip(Outstanding::kBoth)->isChecked());
        QCOMPARE(backend->requestsTo("POST", kPath).last().body,
                 QByteArray(R"({"store_id":"store-1","financial_year_id":"2","type":"RECEIVABLE"})"));

        chip(Outstanding::kReceivable)->click();
        // Gives the event loop one turn, so that a request started by the click could show in the
        // count. The count stays 2: one from opening, one from the first click on Receivable.
        QTest::qWait(0);
        QCOMPARE(backend->countOf("POST", kPath), 2);
        QVERIFY(chip(Outstanding::kReceivable)->isChecked());
        QVERIFY(!screen->isLoading());
    }

    // Chips tapped quickly: the last chip's answer shows, the earlier one arriving later changes nothing.
    void quickChipsKeepTheLatest()
    {
        // Answers are dealt in the order of the requests: opening gets "Both", the chip gets
        // "Receivable" and refresh() gets "Payable". The names only tag the answers; no payable
        // chip is clicked.
        backend->onSequence("POST", kPath,
                            {FakeResponse::envelope(200, reportOf(Json::array({partyNamed("Both")}))),
                             FakeResponse::envelope(200, reportOf(Json::array({partyNamed("Receivable")}))),
                             FakeResponse::envelope(200, reportOf(Json::array({partyNamed("Payable")})))});
        openScreen();
        QTRY_COMPARE(firstPartyName(), QStringLiteral("Both"));
        backend->hold("POST", kPath);
        chip(Outstanding::kReceivable)->click();
        QTRY_COMPARE(backend->heldCount("POST", kPath), 1);
        screen->refresh();   // the top bar's refresh while the chip's load runs
        QTRY_COMPARE(backend->heldCount("POST", kPath), 2);
        QVERIFY(backend->release("POST", kPath, FakeBackend::Which::Newest));
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(firstPartyName(), QStringLiteral("Payable"));
        // The superseded answer is let go last. Waiting for the held count to reach 0 and then for
        // one event loop turn gives it the chance to overwrite the list before the name is
        // compared again.
        QVERIFY(backend->release("POST", kPath, FakeBackend::Which::Oldest));
        QTRY_COMPARE(backend->heldCount("POST", kPath), 0);
        QTest::qWait(0);
        QCOMPARE(firstPartyName(), QStringLiteral("Payable"));
    }

    // A refusal in its words or the report's; an answer with nothing to read in the report's words; a
    // report holding none of its members could not be read, never 0 parties and 0.00.
    void failures_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("error");
        const QString unreadable = QStringLiteral("The answer could not be read.");
        // A 201 in the body's status counts as a failure here even though a report comes with it,
        // so its message is shown as the error.
        QTest::newRow("201 shows its message")
            << FakeResponse::json(200, Json{{"status", 201}, {"message", "Report queued"}, {"response", reportOf(Json::array())}})
            << "Report queued";
        QTest::newRow("201 without message") << FakeResponse::json(200, Json{{"status", 201}}) << "Failed to load Outstanding";
        QTest::newRow("refusal") << FakeResponse::json(200, Json{{"status", 400}, {"message", "No such year"}})
                                 << "No such year";
        QTest::newRow("no body") << FakeResponse::text(200, QByteArray()) << "Failed to load Outstanding";
        QTest::newRow("not JSON") << FakeResponse::text(200, "<html>") << "Failed to load Outstanding";
        // From here on the envelope itself is fine but the report has no usable member. A null
        // member counts as absent, and a party list of the wrong type spoils the answer even
        // beside a good date.
        QTest::newRow("{}") << FakeResponse::envelope(200, Json::object()) << unreadable;
        QTest::newRow("none of its members") << FakeResponse::envelope(200, Json{{"store_id", "store-1"}}) << unreadable;
        QTest::newRow("members all null")
            << FakeResponse::envelope(200, Json{{"as_of", nullptr}, {"summary", nullptr}, {"parties", nullptr}}) << unreadable;
        QTest::newRow("parties no list") << FakeResponse::envelope(200, Json{{"as_of", "2026-12-15"}, {"parties", "x"}})
                                         << unreadable;
    }
    void failures()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, error);
        backend->on("POST", kPath, answer);
        openScreen();
        QTRY_COMPARE(screen->errorText(), error);
        // The heading is fixed and differs from the fallback text: "Outstanding Analysis" above,
        // "Outstanding" in the error below it.
        QCOMPARE(text("errorHeading"), QStringLiteral("Failed to load Outstanding Analysis"));
        QVERIFY(!chip(Outstanding::kBoth)->isVisible());
        QCOMPARE(screen->parties()->rowCount(), 0);
    }

    void summary()
    {
        // There is no total_parties here, so the count reads 0 although one party is listed: the
        // figure comes from the summary, not from the list. The total shows Indian grouping, three
        // digits and then pairs, with two decimals: -1234567.891 gives 12,34,567.89 behind the
        // minus sign.
        const Json summaryMap{{"total_outstanding", -1234567.891},
                              {"aging", Json{{"0_30", "5"}, {"above_180", "0.00"}}}};
        backend->on("POST", kPath,
                    FakeResponse::envelope(200, reportOf(Json::array({partyNamed("A"), Json("junk")}), summaryMap)));
        openScreen();
        QTRY_COMPARE(screen->parties()->rowCount(), 1);
        QCOMPARE(text("asOf"), QStringLiteral("Aging statement as of 2026-12-15"));
        QCOMPARE(text("totalParties"), QStringLiteral("0"));
        QCOMPARE(text("partyBadge"), QStringLiteral("0"));
        QCOMPARE(text("netOutstanding"), kMinus + QStringLiteral("12,34,567.89"));
        QVERIFY(screen->findChild<QLabel *>(QStringLiteral("netOutstanding"))
                    ->styleSheet()
                    .contains(Tones::negative().ink.name()));
        // The 31–60 bucket is absent from the map and still reads 0.00. Only the first two buckets
        // are compared.
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("summaryAging"))
                    ->accessibleName()
                    .startsWith(QString::fromUtf8("0–30 5.00, 31–60 0.00")));
    }

    void partyCards_data()
    {
        QTest::addColumn<Json>("party");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("oldest");
        QTest::addColumn<bool>("breached");
        // A positive balance is red and a negative one green, the reverse of what the sign
        // suggests.
        QTest::newRow("owed to us, red") << Json{{"closing_balance", 125000}, {"gstin", "27AB"}, {"credit_breached", true},
                                                 {"oldest_invoice_date", "2026-05-12"}}
                                         << "1,25,000.00" << int(Tone::Loss) << "GSTIN: 27AB"
                                         << "Oldest Invoice: 2026-05-12" << true;
        QTest::newRow("we owe, green") << Json{{"closing_balance", "-2500.5"}, {"gstin", ""}, {"oldest_invoice_date", ""}}
                                       << kMinus + "2,500.50" << int(Tone::Gain) << QString::fromUtf8("GSTIN: —") << ""
                                       << false;
        // Text that is no number is shown as received in the neutral tone. The flag has to be a
        // real boolean: the text "true" does not mark a breach.
        QTest::newRow("no number, grey") << Json{{"closing_balance", "abc"}, {"credit_breached", "true"}} << "abc"
                                         << int(Tone::Zero) << QString::fromUtf8("GSTIN: —") << "" << false;
        QTest::newRow("absent, grey") << Json::object() << "0.00" << int(Tone::Zero) << QString::fromUtf8("GSTIN: —")
                                      << "" << false;
    }
    void partyCards()
    {
        QFETCH(Json, party);
        QFETCH(QString, balance);
        QFETCH(int, tone);
        QFETCH(QString, gstin);
        QFETCH(QString, oldest);
        QFETCH(bool, breached);
        const Outstanding::PartyCard card = Outstanding::partyCard(party);
        QCOMPARE(card.balance, balance);
        QCOMPARE(int(card.balanceTone), tone);
        QCOMPARE(card.gstinLine, gstin);
        QCOMPARE(card.oldestLine, oldest);
        QCOMPARE(card.breached, breached);
    }

    void agingRow_data()
    {
        QTest::addColumn<Json>("aging");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QList<int>>("amountTones");
        QTest::addColumn<int>("oldestLabelTone");
        const int ink = int(Tone::Ink), zero = int(Tone::Zero), loss = int(Tone::Loss);
        // The oldest bucket's amount is red even at 0.00, while its label turns red only when the
        // bucket is filled. The other buckets are grey at zero and ink otherwise.
        QTest::newRow("empty oldest bucket: red amount, grey label")
            << Json{{"0_30", "1500"}, {"61_90", 0}, {"above_180", "0.00"}}
            << QStringList{"1,500.00", "0.00", "0.00", "0.00", "0.00", "0.00"}
            << QList<int>{ink, zero, zero, zero, zero, loss} << int(Tone::Light);
        // A negative amount counts as filled: -5 is drawn in ink, not grey and not red.
        QTest::newRow("filled oldest bucket: red label")
            << Json{{"121_180", "-5"}, {"above_180", 250}}
            << QStringList{"0.00", "0.00", "0.00", "0.00", kMinus + "5.00", "250.00"}
            << QList<int>{zero, zero, zero, zero, ink, loss} << loss;
        QTest::newRow("not a map") << Json("x") << QStringList{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}
                                   << QList<int>{zero, zero, zero, zero, zero, loss} << int(Tone::Light);
    }
    void agingRow()
    {
        QFETCH(Json, aging);
        QFETCH(QStringList, amounts);
        QFETCH(QList<int>, amountTones);
        QFETCH(int, oldestLabelTone);
        const QList<Outstanding::AgingCell> cells = Outstanding::aging(aging);
        QStringList labels, texts;
        QList<int> tones;
        // Flattening the cells into lists lets one comparison check number, order and content
        // together.
        for (const auto &cell : cells) {
            labels << cell.label;
            texts << cell.amount;
            tones << int(cell.amountTone);
        }
        QCOMPARE(labels, QString::fromUtf8("0–30 31–60 61–90 91–120 121–180 180+").split(QLatin1Char(' ')));
        QCOMPARE(texts, amounts);
        QCOMPARE(tones, amountTones);
        QCOMPARE(int(cells.last().labelTone), oldestLabelTone);
        // Only the oldest label reacts to its amount: with 1,500.00 in the first bucket its label
        // stays light.
        QCOMPARE(int(cells.first().labelTone), int(Tone::Light));
    }
};

DORMEK_TEST_MAIN(TestOutstanding)
} // namespace test_outstanding

#include "test_outstanding.moc"
