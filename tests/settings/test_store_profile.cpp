/*
 * Checks the rules that turn a store's JSON record into the text, badges and counts of its
 * profile, with no window and no backend. Most cases are table rows: a small record goes through
 * StoreProfile::infoCards(), and shown() picks out one row as a string to compare. The remaining
 * tests cover the card order, the pending state, the count of submitted documents and which
 * branding addresses are shown as images. The functions are called directly on a record and the
 * tests share no state, so they can run in any order.
 */
#include "core/json.h"
#include "settings/store_profile.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QtTest>

namespace test_store_profile {

namespace {
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// The row of a card as it reads: its value, "[tone] value" for a badge.
QString shown(const Json &record, const QString &card, const QString &label)
{
    // Finds the card by name and the row by label. A pair that does not exist gives "(no row)" and
    // not an empty string, so a mistyped label in the table cannot pass as "Not provided".
    for (const StoreProfile::InfoCard &info : StoreProfile::infoCards(record)) {
        if (info.name != card)
            continue;
        for (const StoreProfile::InfoRow &row : info.rows) {
            if (row.label != label)
                continue;
            if (!row.badge)
                return row.value;
            // Indexed by the numeric value of the tone, so the words must stay in the order of the
            // enum, and a new tone needs an entry here.
            const char *tones[] = {"none", "green", "amber", "grey"};
            return QStringLiteral("[%1] %2").arg(QLatin1String(tones[int(row.tone)]), row.value);
        }
    }
    return QStringLiteral("(no row)");
}
} // namespace

class TestStoreProfile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void valueRules_data()
    {
        QTest::addColumn<Json>("record");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");   // empty: "Not provided"

        // A phone number of 0 counts as not given, while any real number gets "+91 " in front,
        // whether it was sent as a number or as text.
        QTest::newRow("phone 0") << J(R"({"contact": {"phone_number": 0}})") << "contact" << "Phone Number" << "";
        QTest::newRow("phone number") << J(R"({"contact": {"phone_number": 9876543210}})") << "contact"
                                      << "Phone Number" << "+91 9876543210";
        QTest::newRow("alternate phone as text") << J(R"({"contact": {"alternate_phone_number": "9000000001"}})")
                                                 << "contact" << "Alternate Phone" << "+91 9000000001";
        QTest::newRow("phone missing") << J(R"({})") << "contact" << "Phone Number" << "";
        // The literal text "undefined" is treated as missing, here and for the registered state
        // further down.
        QTest::newRow("weburl undefined") << J(R"({"contact": {"weburl": "undefined"}})") << "contact" << "Website" << "";
        QTest::newRow("weburl") << Json{{"contact", {{"weburl", "https://a.in"}}}} << "contact" << "Website"
                                << "https://a.in";
        QTest::newRow("pin 0") << J(R"({"address": {"pin": 0}})") << "address" << "PIN Code" << "";
        QTest::newRow("pin") << J(R"({"address": {"pin": 560038}})") << "address" << "PIN Code" << "560038";
        QTest::newRow("null text") << J(R"({"address": {"city": null}})") << "address" << "City" << "";
        // A section of the wrong type must not break the card: its rows are still there, with
        // empty values.
        QTest::newRow("contact not a map") << J(R"({"contact": "x"})") << "contact" << "Email" << "";
        // Text and tone come from different fields. The word is taken from "status", the colour
        // from "is_approved", so an approved status with the flag false stays amber.
        QTest::newRow("approved, is_approved false") << J(R"({"status": "approved", "is_approved": false})")
                                                     << "identity" << "Status" << "[amber] Approved";
        QTest::newRow("approved, is_approved true") << J(R"({"status": "approved", "is_approved": true})")
                                                    << "identity" << "Status" << "[green] Approved";
        // Only the first letter is raised: "live" becomes "Live", while "PENDING" is left as it is
        // and not turned into "Pending".
        QTest::newRow("PENDING unchanged") << J(R"({"status": "PENDING"})") << "identity" << "Status"
                                           << "[amber] PENDING";
        // The flag has to be a real boolean; the text "true" does not make the badge green.
        QTest::newRow("is_approved as text") << J(R"({"status": "live", "is_approved": "true"})") << "identity"
                                             << "Status" << "[amber] Live";
        QTest::newRow("no status") << J(R"({})") << "identity" << "Status" << "[amber] Unknown";
        QTest::newRow("switch true") << J(R"({"gst": {"is_gst_enabled": true}})") << "gst" << "GST Enabled"
                                     << "[green] Enabled";
        // The switches are just as strict: "true" as text, like a missing value, reads as
        // Disabled.
        QTest::newRow("switch as text") << J(R"({"gst": {"is_tds_enabled": "true"}})") << "gst" << "TDS Enabled"
                                        << "[grey] Disabled";
        QTest::newRow("switch missing") << J(R"({})") << "gst" << "Allow Mixed GST" << "[grey] Disabled";
        // Amounts are shown as they were sent, without rounding or added decimals: "50000.5" stays
        // so and 50000 gets no ".00". Only the fallback for a missing amount has two decimals.
        QTest::newRow("amount as sent") << J(R"({"gst": {"eway_bill_threshold_amount": "50000.5"}})") << "gst"
                                        << "Threshold Amount" << "₹ 50000.5";
        QTest::newRow("amount number") << J(R"({"gst": {"eway_bill_threshold_amount": 50000}})") << "gst"
                                       << "Threshold Amount" << "₹ 50000";
        QTest::newRow("amount missing") << J(R"({})") << "gst" << "Intrastate Threshold" << "₹ 0.00";
        QTest::newRow("registered state undefined") << J(R"({"gst": {"gst_registered_state": "undefined"}})") << "gst"
                                                    << "Registered State" << "";
        QTest::newRow("currency") << J(R"({"currency": "INR", "currency_symbol": "₹"})") << "currency" << "Symbol"
                                  << "₹";
        QTest::newRow("offer title") << J(R"({"branding": {"bottom_offer_title": "Brunch"}})") << "branding"
                                     << "Offer Title" << "Brunch";
    }
    void valueRules()
    {
        QFETCH(Json, record);
        QFETCH(QString, card);
        QFETCH(QString, label);
        QFETCH(QString, expected);
        QCOMPARE(shown(record, card, label), expected);
    }

    // Uses an empty record, so this also shows that a card is listed even when it has nothing to
    // display.
    void cardsInOrder()
    {
        QStringList titles;
        for (const StoreProfile::InfoCard &info : StoreProfile::infoCards(Json::object()))
            titles << info.title;
        QCOMPARE(titles, QStringList({"Store Identity", "Contact Information", "Store Address", "Branding",
                                      "GST Configuration", "Currency"}));
    }

    // The comparison ignores case, and a store without a status is not pending.
    void pending_data()
    {
        QTest::addColumn<Json>("status");
        QTest::addColumn<bool>("pending");
        QTest::newRow("PENDING") << Json("PENDING") << true;
        QTest::newRow("pending") << Json("pending") << true;
        QTest::newRow("approved") << Json("approved") << false;
        QTest::newRow("missing") << Json() << false;
    }
    void pending()
    {
        QFETCH(Json, status);
        QFETCH(bool, pending);
        Json record = Json::object();
        // A null in the table stands for a record without the key, so the "missing" row tests
        // absence and not a stored null.
        if (!status.is_null())
            record["status"] = status;
        QCOMPARE(StoreProfile::isPending(record), pending);
    }

    // The chip counts what the tiles show as uploaded: a non-empty address.
    void kycCount()
    {
        QCOMPARE(StoreProfile::countText(Json::object()), QStringLiteral("0/9 Submitted"));
        // Five entries but a count of 2: the empty text and the null are not uploads, and
        // "unknown_url" is not one of the nine documents. The total of 9 comes from the document
        // list and not from the record.
        const Json record{{"kyc",
                           {{"signatory_pan_front_url", "https://x/a.png"},
                            {"gst_certificate_url", ""},
                            {"trade_license_url", nullptr},
                            {"address_proof_url", "https://x/b.png"},
                            {"unknown_url", "https://x/c.png"}}}};
        QCOMPARE(StoreProfile::countText(record), QStringLiteral("2/9 Submitted"));
        QCOMPARE(StoreProfile::kycUrl(record, QStringLiteral("gst_certificate_url")), QString());
        QCOMPARE(StoreProfile::kycDocuments().size(), 9);
        // Fixes the fifth document as belonging to the company group, so reordering or inserting
        // documents before it needs a change here.
        QCOMPARE(StoreProfile::kycDocuments().at(4).group, StoreProfile::kCompanyGroup);
    }

    void brandingImage_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("shown");
        QTest::newRow("scheme and host only") << "https://cdn.example.com" << false;
        QTest::newRow("with a path") << "https://cdn.example.com/logo.png" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no uri") << "not a url at all" << false;
    }
    void brandingImage()
    {
        QFETCH(QString, url);
        QFETCH(bool, shown);
        QCOMPARE(StoreProfile::showsBrandingImage(url), shown);
    }
};

DORMEK_TEST_GUILESS_MAIN(TestStoreProfile)
} // namespace test_store_profile

#include "test_store_profile.moc"
