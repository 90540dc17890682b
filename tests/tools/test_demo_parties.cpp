/*
 * Checks the demo store's party lists from the client side: a sorted page, a name search, the
 * reports of a matched party, and a registration that a later search must find. init() asks for a
 * back-end before each test and cleanup() deletes it, so the tests share only the pointer. Calls
 * are coroutines that awaitTask runs to an answer, and ok() is checked before the value is read.
 */
#include "parties/new_supplier_form.h"
#include "parties/parties_api.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/write_pass.h"
#include "tools/demo_session.h"
#include <QtTest>

// The demo store's customers and suppliers: pages, search, sorts, the reports of one party, and a
// supplier registered through the one registration handler joining the list.

namespace test_demo_parties {

class TestDemoParties : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

private Q_SLOTS:
    void init()
    {
        backend = startDemoSession(this);
        QVERIFY(backend);
    }

    void cleanup()
    {
        // Runs after a failed test too, so the back-end goes even when a QVERIFY returned early.
        delete backend;
        backend = nullptr;
    }

    void listsPagesAndSorts()
    {
        PartyListOptions byBalance;
        byBalance.sortBy = QStringLiteral("total_outstanding");
        byBalance.sortOrder = QStringLiteral("desc");
        // The customer list writes its count as text.
        const auto customers = awaitTask(PartiesApi::listPage(QStringLiteral("st-1"), QStringLiteral("customers"), 3,
                                                              std::nullopt, byBalance, true));
        QVERIFY2(customers.ok(), qPrintable(customers.errorText()));
        // Page 3 holds 10 of the 60 records and nothing follows, so the two pages before it hold
        // 50, or 25 each at the default page size.
        QVERIFY(customers.value->total == std::optional<qint64>(60));
        QCOMPARE(customers.value->records.size(), size_t(10));
        QVERIFY(!customers.value->hasNext);
        // The last page of the highest balances first ends with the lowest.
        QVERIFY(jsonText(customers.value->records.back()["total_outstanding"]).startsWith(QLatin1Char('-')));

        const auto found = awaitTask(
            PartiesApi::listPage(QStringLiteral("st-1"), QStringLiteral("suppliers"), 1, QStringLiteral("sharma")));
        QVERIFY(found.ok());
        const Json parties = found.value->records;   // kept: a loop over a temporary's member would dangle
        // Without this an empty answer would pass, since the loop below would check nothing.
        QVERIFY(!parties.empty());
        for (const Json &party : parties)
            QVERIFY(jsonString(party, "name").contains(QStringLiteral("Sharma"), Qt::CaseInsensitive));
    }

    void reportsOfOneParty()
    {
        // Both reports are asked for in one list call, each with its own dates: one day for the
        // aging, a 30-day range for the ledger.
        PartyListOptions reports;
        reports.pageSize = 50;
        reports.includeAgingReport = true;
        reports.asOfDate = QStringLiteral("2026-03-15");
        reports.includeLedgerReport = true;
        reports.ledgerStartDate = QStringLiteral("2026-02-13");
        reports.ledgerEndDate = QStringLiteral("2026-03-15");
        const auto answer = awaitTask(
            PartiesApi::listPage(QStringLiteral("st-1"), QStringLiteral("suppliers"), 1, QStringLiteral("2003"), reports));
        QVERIFY(answer.ok());
        // The id is searched as text: another supplier's GSTIN holds "2003" too, as on the real service.
        const Json parties = answer.value->records;
        QCOMPARE(parties.size(), size_t(2));
        // The order counts: the party whose id matches must come first, as its reports are read by
        // index below.
        QCOMPARE(parties[0]["id"], Json(2003));
        QCOMPARE(parties[1]["gstin"], Json("33AAFCS2003K1Z3"));
        const Json lines = parties[0]["ledger_report"]["transactions"];
        QCOMPARE(lines.size(), size_t(10));
        // Lines run oldest first and stay inside the asked range: the first is a day after its
        // start, the last two days before its end.
        QCOMPARE(lines.front()["date"], Json("2026-02-14"));
        QCOMPARE(lines.back()["date"], Json("2026-03-13"));
        QVERIFY(parties[0]["aging_report"].contains("above_180"));
        // The reports are added to the other match as well, not just to the party meant.
        QVERIFY(parties[1].contains("ledger_report"));
    }

    void aRegisteredSupplierIsListed()
    {
        NewSupplierForm form(QStringLiteral("st-1"));
        form.setText(NewSupplierForm::Name, QStringLiteral("Kaveri Rice Mills"));
        form.setText(NewSupplierForm::City, QStringLiteral("Mysuru"));
        form.setText(NewSupplierForm::State, QStringLiteral("Karnataka"));
        form.setText(NewSupplierForm::Pincode, QStringLiteral("570001"));
        form.setGstRegistered(true);
        form.setText(NewSupplierForm::GstIn, QStringLiteral("29AAKCK1234R1Z5"));
        const auto added = awaitTask(form.registration()(testPass()));
        QVERIFY(added.ok());
        // The outcome carries an optional text of its own, so ok() alone is not enough: it must be
        // empty for a registration that went through.
        QCOMPARE(*added.value, std::optional<QString>());
        const auto found = awaitTask(
            PartiesApi::listPage(QStringLiteral("st-1"), QStringLiteral("suppliers"), 1, QStringLiteral("Kaveri")));
        QVERIFY(found.ok());
        const Json parties = found.value->records;
        // Exactly one match shows that the name was not in the list before and was added once.
        QCOMPARE(parties.size(), size_t(1));
        QCOMPARE(parties[0]["gstin"], Json("29AAKCK1234R1Z5"));
        QCOMPARE(parties[0]["total_outstanding"], Json(0));
    }
};

DORMEK_TEST_MAIN(TestDemoParties)
} // namespace test_demo_parties

#include "test_demo_parties.moc"
