/*
 * Runs a split-payment model through tables of cashier edits and checks what the dialog would show
 * and what Confirm would record. A row builds a fresh model over accounts A and B, applies its
 * edits in order, and then reads the texts, the total, the error and the recorded lines from that
 * same model. Edit order matters, because an edit of A recomputes B while an edit of B leaves A
 * alone. The static rules for comparing totals, choosing the balancing account and labelling a
 * field are tested apart from any model.
 */
#include "pos/split_payment_model.h"
#include "support/test_main.h"
#include <QSignalSpy>
#include <QtTest>

namespace test_split_payment_model {

namespace {

using Lines = QList<QPair<QString, double>>;
using Edits = QList<QPair<int, QString>>;

// A null bank leaves the bank_name key out instead of storing an empty one. The id also builds the
// account number, so "A" gives "acct-A", which fieldLabels expects in brackets.
Json account(const char *id, const char *bank, bool isDefault = false)
{
    Json a = Json{{"id", id}, {"account_number_or_upi_id", std::string("acct-") + id}, {"is_default", isDefault}};
    if (bank)
        a["bank_name"] = bank;
    return a;
}

// Accounts A and B, neither marked default: B balances.
Json twoAccounts() { return Json::array({account("A", "HDFC"), account("B", "SBI")}); }

} // namespace

class TestSplitPaymentModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the dialog shows and what Confirm records after the cashier's edits, in order.
    void splitTable_data()
    {
        // Rows stream their values in this column order and splitTable finds them by these names
        // at run time, so a change here must be made in the rows and the fetches too.
        QTest::addColumn<double>("grandTotal");
        QTest::addColumn<Edits>("edits");
        QTest::addColumn<QString>("balancingText");
        QTest::addColumn<double>("enteredTotal");
        QTest::addColumn<QString>("errorLine");
        QTest::addColumn<bool>("canConfirm");
        QTest::addColumn<Lines>("recorded");

        QTest::newRow("opens balanced") << 100.0 << Edits{} << "100.00" << 100.0 << "" << true << Lines{{"B", 100.0}};
        QTest::newRow("typing into A rebalances B")
            << 100.0 << Edits{{0, "30"}} << "70.00" << 100.0 << "" << true << Lines{{"A", 30.0}, {"B", 70.0}};
        QTest::newRow("A takes it all, B zero and left out")
            << 100.0 << Edits{{0, "100"}} << "0.00" << 100.0 << "" << true << Lines{{"A", 100.0}};
        // B becomes 100 - 150 = -50, and the sum is still 100.00. The total check alone would
        // pass, so the sign is checked separately. The recorded lines leave the negative amount
        // out but still hold A's 150.
        QTest::newRow("A over the total makes B negative: refused")
            << 100.0 << Edits{{0, "150"}} << "-50.00" << 100.0
            << QString::fromUtf8("Amounts cannot be negative (Current: ₹100.00)") << false << Lines{{"A", 150.0}};
        QTest::newRow("a negative amount typed: refused")
            << 100.0 << Edits{{0, "-20"}} << "120.00" << 100.0
            << QString::fromUtf8("Amounts cannot be negative (Current: ₹100.00)") << false << Lines{{"B", 120.0}};
        // The field being edited keeps its text as typed, "90" and not "90.00"; two decimals
        // appear when the model rewrites it. The lines are still listed although Confirm is
        // refused.
        QTest::newRow("balancing field edited short")
            << 100.0 << Edits{{1, "90"}} << "90" << 90.0
            << QString::fromUtf8("Total must match ₹100.00 (Current: ₹90.00)") << false << Lines{{"B", 90.0}};
        QTest::newRow("one paisa short: refused")
            << 100.0 << Edits{{1, "99.99"}} << "99.99" << 99.99
            << QString::fromUtf8("Total must match ₹100.00 (Current: ₹99.99)") << false << Lines{{"B", 99.99}};
        QTest::newRow("one paisa over: refused")
            << 100.0 << Edits{{1, "100.01"}} << "100.01" << 100.01
            << QString::fromUtf8("Total must match ₹100.00 (Current: ₹100.01)") << false << Lines{{"B", 100.01}};
        // A third decimal is rounded to paise (a tie away from zero) before the total is compared
        // and before anything is recorded.
        QTest::newRow("half a paisa over rounds up: refused")
            << 100.0 << Edits{{1, "100.005"}} << "100.005" << 100.01
            << QString::fromUtf8("Total must match ₹100.00 (Current: ₹100.01)") << false << Lines{{"B", 100.01}};
        QTest::newRow("just under a paisa short rounds down: refused")
            << 100.0 << Edits{{1, "99.991"}} << "99.991" << 99.99
            << QString::fromUtf8("Total must match ₹100.00 (Current: ₹99.99)") << false << Lines{{"B", 99.99}};
        QTest::newRow("half a paisa short rounds up: accepted")
            << 100.0 << Edits{{1, "99.995"}} << "99.995" << 100.0 << "" << true << Lines{{"B", 100.0}};
        QTest::newRow("three decimals in A: recorded in paise")
            << 100.0 << Edits{{0, "33.333"}} << "66.67" << 100.0 << "" << true << Lines{{"A", 33.33}, {"B", 66.67}};
        // A records 50.00 and B is 100 - 50.004 = 49.996, shown as 50.00. Recording A unrounded
        // would make the lines add up to 100.004.
        QTest::newRow("under half a paisa in A: balanced and recorded in paise")
            << 100.0 << Edits{{0, "50.004"}} << "50.00" << 100.0 << "" << true << Lines{{"A", 50.0}, {"B", 50.0}};
        QTest::newRow("thirds add up") << 100.0 << Edits{{0, "33.33"}} << "66.67" << 100.0 << "" << true
                                       << Lines{{"A", 33.33}, {"B", 66.67}};
        // The text counts as 0, so B rises to 100.00 and the total matches; the unreadable text by
        // itself must refuse.
        QTest::newRow("not a number: refused, counted as nothing")
            << 100.0 << Edits{{0, "12,5"}} << "100.00" << 100.0
            << QString::fromUtf8("Enter each amount as a number (Current: ₹100.00)") << false << Lines{{"B", 100.0}};
        // The first edit takes B to 60.00 and the second brings it back. Spaces count as an empty
        // field, unlike "12,5", and raise no error.
        QTest::newRow("blank field is zero") << 100.0 << Edits{{0, "40"}, {0, "  "}} << "100.00" << 100.0 << ""
                                             << true << Lines{{"B", 100.0}};
        QTest::newRow("empty cart") << 0.0 << Edits{} << "0.00" << 0.0 << "" << true << Lines{};
    }

    void splitTable()
    {
        QFETCH(double, grandTotal);
        QFETCH(Edits, edits);
        SplitPaymentModel model(grandTotal, twoAccounts());
        QCOMPARE(model.balancingIndex(), 1);
        for (const auto &[index, text] : edits)
            model.setAmountText(index, text);
        QTEST(model.amountText(1), "balancingText");
        // The lambda keeps QFETCH's variable out of the enclosing scope. Sums of doubles can
        // differ in their last bits, and 1e-9 allows for that while staying far below a paisa.
        QVERIFY(qAbs(model.enteredTotal() - [] {
                    QFETCH(double, enteredTotal);
                    return enteredTotal;
                }()) < 1e-9);
        QTEST(model.errorLine(), "errorLine");
        QTEST(model.canConfirm(), "canConfirm");
        QFETCH(Lines, recorded);
        const Lines lines = model.recordedLines();
        // A failed comparison returns here, so the loop cannot index past the end of recorded.
        QCOMPARE(lines.size(), recorded.size());
        for (int i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines[i].first, recorded[i].first);
            QVERIFY(qAbs(lines[i].second - recorded[i].second) < 1e-9);
        }
        // Whatever Confirm may record adds up to the grand total, by the same test the review uses.
        if (model.canConfirm())
            QVERIFY(SplitPaymentModel::totalMatches(SplitPaymentModel::recordedTotal(lines), grandTotal));
    }

    // The one comparison: closer than a paisa matches, a paisa or more apart does not.
    void totalMatches_data()
    {
        QTest::addColumn<double>("entered");
        QTest::addColumn<double>("grandTotal");
        QTest::addColumn<bool>("matches");
        QTest::newRow("equal") << 250.5 << 250.5 << true;
        // This function compares the amounts as given. In splitTable the same 100.005 is refused
        // because it is first rounded to 100.01.
        QTest::newRow("+0.005") << 100.005 << 100.0 << true;
        QTest::newRow("-0.009") << 99.991 << 100.0 << true;
        QTest::newRow("+0.01") << 100.01 << 100.0 << false;
        QTest::newRow("-0.01") << 99.99 << 100.0 << false;
        QTest::newRow("+0.01 on a small total") << 0.3 << 0.29 << false;
        // Doubles of this size lie about 1.5e-11 apart, so the difference is not exactly 0.01 and
        // a bare comparison could fall on the wrong side.
        QTest::newRow("-0.01 on a large total") << 123456.77 << 123456.78 << false;
        QTest::newRow("float noise") << 0.1 + 0.2 << 0.3 << true;
    }

    void totalMatches()
    {
        QFETCH(double, entered);
        QFETCH(double, grandTotal);
        QTEST(SplitPaymentModel::totalMatches(entered, grandTotal), "matches");
    }

    // The last account marked default balances; without one, the last account.
    void balancingAccount_data()
    {
        QTest::addColumn<Json>("accounts");
        QTest::addColumn<int>("index");
        QTest::newRow("A default, B, C default") << Json::array({account("A", "x", true), account("B", "y"),
                                                                 account("C", "z", true)})
                                                 << 2;
        QTest::newRow("A default, B") << Json::array({account("A", "x", true), account("B", "y")}) << 0;
        QTest::newRow("no default") << twoAccounts() << 1;
        // Were the text taken as true, A would balance and the index would be 0; instead the last
        // account is used.
        QTest::newRow("default given as text does not count")
            << Json::array({Json{{"id", "A"}, {"is_default", "true"}}, account("B", "y")}) << 1;
        // With no accounts the index is -1, so it must be checked before it is used to reach a
        // field.
        QTest::newRow("none") << Json::array() << -1;
    }

    void balancingAccount()
    {
        QFETCH(Json, accounts);
        QTEST(SplitPaymentModel::balancingIndexOf(accounts), "index");
    }

    void fieldLabels()
    {
        // The bank name comes with the number in brackets; without a bank the holder's name stands
        // alone, and without either the number does.
        QCOMPARE(SplitPaymentModel::fieldLabelOf(account("A", "HDFC")), QStringLiteral("HDFC (acct-A)"));
        QCOMPARE(SplitPaymentModel::fieldLabelOf(Json{{"account_holder_name", "Asha"}, {"account_number_or_upi_id", "a@upi"}}),
                 QStringLiteral("Asha"));
        QCOMPARE(SplitPaymentModel::fieldLabelOf(Json{{"account_number_or_upi_id", "a@upi"}}), QStringLiteral("a@upi"));
    }

    // With no account there is nothing to record: Confirm stays off and the dialog says why.
    void noAccounts()
    {
        SplitPaymentModel model(100.0, Json::array());
        QCOMPARE(model.accountCount(), 0);
        QCOMPARE(model.balancingIndex(), -1);
        QVERIFY(!model.canConfirm());
        QCOMPARE(model.noAccountsText(), SplitPaymentModel::kNoAccountsText);
        QVERIFY(model.recordedLines().isEmpty());
        SplitPaymentModel withAccounts(100.0, twoAccounts());
        QVERIFY(withAccounts.noAccountsText().isEmpty());
    }

    // Only another field's edit rewrites the balancing field, and the view hears of it.
    void balancingRewriteSignal()
    {
        SplitPaymentModel model(80.0, twoAccounts());
        QSignalSpy rewritten(&model, &SplitPaymentModel::amountTextChanged);
        // 80 - 20.5 = 59.50, which the signal carries as text after the index of the rewritten
        // field.
        model.setAmountText(0, QStringLiteral("20.5"));
        QCOMPARE(rewritten.size(), 1);
        QCOMPARE(rewritten.at(0).at(0).toInt(), 1);
        QCOMPARE(rewritten.at(0).at(1).toString(), QStringLiteral("59.50"));
        // Editing the balancing field itself must not signal or touch A; otherwise the two fields
        // could keep rewriting each other.
        model.setAmountText(1, QStringLiteral("59.5"));
        QCOMPARE(rewritten.size(), 1);
        QCOMPARE(model.amountText(0), QStringLiteral("20.5"));
        QCOMPARE(model.grandTotalLine(), QString::fromUtf8("Grand Total: ₹80.00"));
    }
};

DORMEK_TEST_GUILESS_MAIN(TestSplitPaymentModel)
} // namespace test_split_payment_model

#include "test_split_payment_model.moc"
