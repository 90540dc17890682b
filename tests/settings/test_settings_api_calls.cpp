/*
 * Checks the staff and payout calls of the settings as tables, where a row ties one call to the
 * request it must send and to the results it must give. everyCall runs a call against a fixed set
 * of answers, while oddAnswers pairs a call with one unusual answer of its own. The calls yield
 * different types, so asJson brings them to Json and one kind of row fits all. The back-end is
 * started and signed in once, before the first row, and is shared by both tables.
 */
#include "core/api_exception.h"
#include "support/write_pass.h"
#include "core/api_service.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "settings/settings_api.h"
#include "support/envelope_rows.h"
#include "support/fake_backend.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QtTest>

// The staff and payout calls of the settings: what each sends, and what it answers under each envelope.
namespace test_settings_api_calls {

using Call = EnvelopeRows::Call;
using EnvelopeRows::row;
} // namespace test_settings_api_calls
namespace test_settings_api_calls {

namespace {

// One overload for each type that the calls yield; this one lets a read's response through
// unchanged. They stand before asJson because the bool version, having no class type to be found
// by, must already be declared there.
Json toJson(const Json &value) { return value; }
Json toJson(bool flag) { return flag; }
// Keeps the flag and the message together, so a row can check the words shown to the user as well
// as the success.
Json toJson(const SettingsApi::StaffOutcome &outcome)
{
    return Json::object({{"success", outcome.success}, {"message", outcome.message.toStdString()}});
}

// The task is taken by value, so it lives in this coroutine's frame while it waits. If it fails,
// the exception passes through co_await to whoever awaits the Json.
template<typename T>
QCoro::Task<Json> asJson(QCoro::Task<T> task)
{
    co_return toJson(co_await std::move(task));
}

Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

const char *const kServerErrorChain = "ApiException: Network error: ApiException: HTTP 500: Internal Server Error";

// What the back-end puts under "response" in the scripted envelopes.
const char *const kList = R"([{"id":1,"name":"First"},{"id":2,"name":"Second"}])";
// The made object does not turn up in the results: creating and updating yield a flag, or an
// outcome with a message.
const char *const kMap = R"({"id":7,"name":"Made"})";

// Expected results under the four answers, in the order of the situations below.
// "!refused": the read fails with the call's prefix and the envelope's message; "$resp" stands for the
// response inside the envelope.
// The staff and their roles are shown as all there is: a null response could not be read.
const char *const kListRequired = R"(["$resp","!refused","$resp","!malformed"])";
// The second answer, the refusal, is the one that gives false. Unlike for the lists above, a null
// response in the fourth still counts as written.
const char *const kFlagIfWritten = R"([true,false,true,true])";

// Every optional field is filled, so the bodies built from it hold "financial_year_id" and
// "opening_balance". The labels are sent as codes: "Savings Account" as "savings", "Individual" as
// "individual".
SettingsApi::StoreBankDetailsFields savingsAccount()
{
    SettingsApi::StoreBankDetailsFields f;
    f.accountNumberOrUpiId = QStringLiteral("123456789012");
    f.accountType = QStringLiteral("Savings Account");
    f.address = QStringLiteral("1 MG Road");
    f.bankName = QStringLiteral("State Bank");
    f.city = QStringLiteral("Bengaluru");
    f.country = QStringLiteral("India");
    f.financialYearId = Json(5);
    f.holderName = QStringLiteral("Ram");
    f.holderType = QStringLiteral("Individual");
    f.ifscCode = QStringLiteral("SBIN0000001");
    f.isActive = true;
    f.isDefault = false;
    f.openingBalance = 2500.0;
    f.state = QStringLiteral("Karnataka");
    return f;
}

// The opposite case: what is not set here is either sent as an empty text, like the address and
// the IFSC code, or left out, like the financial year and the opening balance. isActive is not set
// either and goes out as true.
SettingsApi::StoreBankDetailsFields walletAccount(const QString &label)
{
    SettingsApi::StoreBankDetailsFields f;
    f.accountNumberOrUpiId = QStringLiteral("ram@okbank");
    f.accountType = label;
    f.bankName = QStringLiteral("Wallet");
    f.holderName = QStringLiteral("Ram");
    f.holderType = QStringLiteral("BUSINESS");
    f.isDefault = true;
    return f;
}

// The body of a wallet account after account_type_choices.
QByteArray walletTail()
{
    // A fragment without braces: the caller writes the start up to "account_type_choices" and
    // closes the object, which lets an update add "is_verified" after it. The holder type
    // "BUSINESS" is expected in lower case.
    return R"("bank_name":"Wallet","account_number_or_upi_id":"ram@okbank","ifsc_code":"","account_holder_name":"Ram",)"
           R"("account_holder_type":"business","account_holder_address":"","account_holder_city":"",)"
           R"("account_holder_state":"","account_holder_country":"","is_default":true,"is_active":true)";
}

} // namespace

class TestSettingsApiCalls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyCall_data();
    void everyCall();
    void oddAnswers_data();
    void oddAnswers();

private:
    // Shared by all the rows, so it has to be started before the first of them runs.
    FakeBackend m_backend;
};

// A failure here stops the run before any row, as no call could reach the back-end.
void TestSettingsApiCalls::initTestCase() { QVERIFY(EnvelopeRows::startSignedIn(m_backend)); }


void TestSettingsApiCalls::everyCall_data()
{
    EnvelopeRows::addColumns();

    // Staff and roles.
    row("getStoreStaff", [] { return asJson(SettingsApi::fetchStaff("12")); }, "POST", "/store-staff/",
        R"({"store_id":"12","view":true,"create":false,"staff_data":{}})", kList, kListRequired,
        "Failed to fetch store staff: ");
    // Only an envelope status 201 means created: with 200 the back-end made no one and says why.
    const char *staffResults =
        R"([{"success":false,"message":"Done"},{"success":false,"message":"Not allowed"},)"
        R"({"success":true,"message":"Staff created"},{"success":false,"message":"Done"}])";
    // createStaff reports a failed request as an outcome instead of throwing. Its rows therefore
    // have an empty error prefix and give this result for the HTTP 500 case.
    const char *staffFailure =
        R"({"success":false,"message":"The server refused (HTTP 500)."})";
    // A phone number of digits alone goes out as a JSON number. 9876543210 is above 4294967295, so
    // it needs more than 32 bits on the way.
    row("createStoreStaff numeric phone", [] { return asJson(SettingsApi::createStaff(testPass(), "9876543210", 2, "12")); }, "POST",
        "/store-staff/",
        R"({"store_id":"12","create":true,"view":false,"staff_data":{"phone_number":9876543210,"role_id":2}})", kMap,
        staffResults, QString(), staffFailure);
    // The space keeps the phone number a text, sent as typed. The role id keeps its own type too:
    // "r2" here, the number 2 above.
    row("createStoreStaff phone with space", [] { return asJson(SettingsApi::createStaff(testPass(), "98765 43210", "r2", "12")); },
        "POST", "/store-staff/",
        R"({"store_id":"12","create":true,"view":false,"staff_data":{"phone_number":"98765 43210","role_id":"r2"}})",
        kMap, staffResults, QString(), staffFailure);
    // The changes are passed on as given under "data_to_be_updated"; the staff id stays a number
    // while the store id is text.
    row("updateStoreStaff", [] { return asJson(SettingsApi::updateStaff(testPass(), J(R"({"role_id":3})"), 44, "12")); }, "PUT",
        "/store-staff/", R"({"data_to_be_updated":{"role_id":3},"staff_id":44,"store_id":"12"})", kMap,
        kFlagIfWritten, "Failed to update store staff: ");
    row("viewUserRoles", [] { return asJson(SettingsApi::fetchUserRoles("12")); }, "POST", "/view-user-roles/",
        R"({"store_id":"12"})", kList, kListRequired, "Failed to fetch user roles: ");


    // Payout accounts.
    row("createStoreBankDetails", [] { return asJson(SettingsApi::createBankDetails(testPass(), savingsAccount(), "12")); }, "POST",
        "/store-bank-details/",
        R"({"store_id":"12","store_access":true,"create":true,"account_type_choices":"savings","bank_name":"State Bank","account_number_or_upi_id":"123456789012","ifsc_code":"SBIN0000001","account_holder_name":"Ram","account_holder_type":"individual","account_holder_address":"1 MG Road","account_holder_city":"Bengaluru","account_holder_state":"Karnataka","account_holder_country":"India","is_default":false,"is_active":true,"financial_year_id":5,"opening_balance":2500.0})",
        kMap, kFlagIfWritten, "Failed to create store bank details: ");
    row("createStoreBankDetails, opening balance in paise",
        [] {
            SettingsApi::StoreBankDetailsFields f = savingsAccount();
            // Three decimals go in and 1500.01 is expected in the body: the amount is rounded to
            // two decimals before it is sent.
            f.openingBalance = 1500.005;
            return asJson(SettingsApi::createBankDetails(testPass(), f, "12"));
        },
        "POST", "/store-bank-details/",
        R"({"store_id":"12","store_access":true,"create":true,"account_type_choices":"savings","bank_name":"State Bank","account_number_or_upi_id":"123456789012","ifsc_code":"SBIN0000001","account_holder_name":"Ram","account_holder_type":"individual","account_holder_address":"1 MG Road","account_holder_city":"Bengaluru","account_holder_state":"Karnataka","account_holder_country":"India","is_default":false,"is_active":true,"financial_year_id":5,"opening_balance":1500.01})",
        kMap, kFlagIfWritten, "Failed to create store bank details: ");
    // The row's name, the label as the user sees it, and the code expected in
    // "account_type_choices".
    struct Label
    {
        const char *name;
        const char *label;
        const char *code;
    };
    // Payment apps lose their spaces and capitals and end in "upi" once: "Google Pay" gives
    // "googlepayupi", and "PhonePe UPI" gives "phonepeupi" without doubling it. "Cash Savings" and
    // the unknown "Wallet" both come out as "savings".
    static const Label labels[] = {
        {"account type Google Pay", "Google Pay", "googlepayupi"},
        {"account type PhonePe UPI", "PhonePe UPI", "phonepeupi"},
        {"account type cash and savings", "Cash Savings", "savings"},
        {"account type BHIM", "BHIM UPI", "bhimupi"},
        {"account type unknown word", "Wallet", "savings"},
    };
    for (const Label &l : labels) {
        const QString label = QString::fromUtf8(l.label);
        // The label is captured by value, as the call runs later from the table, when this loop
        // and its variables are gone.
        row(l.name, [label] { return asJson(SettingsApi::createBankDetails(testPass(), walletAccount(label), "12")); }, "POST",
            "/store-bank-details/",
            R"({"store_id":"12","store_access":true,"create":true,"account_type_choices":")" + QByteArray(l.code)
                + R"(",)" + walletTail() + "}",
            kMap, kFlagIfWritten, "Failed to create store bank details: ");
    }
    // Beyond the fields of a create, the update names the account by "bank_details_id", turns
    // "create" and "view" off, and sends "is_verified" as false.
    row("updateStoreBankDetails", [] { return asJson(SettingsApi::updateBankDetails(testPass(), savingsAccount(), 77, "12")); }, "PUT",
        "/store-bank-details/",
        R"({"store_id":"12","store_access":true,"create":false,"view":false,"bank_details_id":77,"account_type_choices":"savings","bank_name":"State Bank","account_number_or_upi_id":"123456789012","ifsc_code":"SBIN0000001","account_holder_name":"Ram","account_holder_type":"individual","account_holder_address":"1 MG Road","account_holder_city":"Bengaluru","account_holder_state":"Karnataka","account_holder_country":"India","is_default":false,"is_active":true,"is_verified":false,"financial_year_id":5,"opening_balance":2500.0})",
        kMap, kFlagIfWritten, "Failed to update store bank details: ");
    // "Paytm" becomes "paytmupi". The optional keys are left out of an update too, rather than
    // sent as null.
    row("updateStoreBankDetails without optionals",
        [] { return asJson(SettingsApi::updateBankDetails(testPass(), walletAccount("Paytm"), 78, "12")); }, "PUT",
        "/store-bank-details/",
        R"({"store_id":"12","store_access":true,"create":false,"view":false,"bank_details_id":78,"account_type_choices":"paytmupi",)"
            + walletTail() + R"(,"is_verified":false})",
        kMap, kFlagIfWritten, "Failed to update store bank details: ");

}

// QtTest calls this once for each row of everyCall_data; the checking itself is common to the
// tables built on EnvelopeRows.
void TestSettingsApiCalls::everyCall() { EnvelopeRows::checkRow(m_backend); }

// A row holds the call, its method and path, the answer, then the expected result and the expected
// error text. One of the last two stays empty, depending on whether the call should succeed or
// throw.
void TestSettingsApiCalls::oddAnswers_data()
{
    EnvelopeRows::addOddColumns();

    // The given status goes into the body, while the HTTP status stays 200.
    const auto envelope = [](int status, const char *response) {
        return FakeResponse::json(200, Json::object({{"status", status}, {"response", J(response)}}));
    };

    // An object where a list is due must fail with the call's prefix, not pass for an empty staff.
    QTest::newRow("response that is not a list")
        << Call([] { return asJson(SettingsApi::fetchStaff("12")); }) << QByteArray("POST") << QString("/store-staff/")
        << envelope(200, R"({"id":1})") << QByteArray()
        << QString("Exception: Failed to fetch store staff: FormatException: the answer's response is not a list");
    // The body is plain text and still the update counts as done, since HTTP 201 came with no
    // envelope that refuses.
    QTest::newRow("payout update answered 201 with text")
        << Call([] { return asJson(SettingsApi::updateBankDetails(testPass(), walletAccount("Cash"), 9, "12")); }) << QByteArray("PUT")
        << QString("/store-bank-details/") << FakeResponse::text(201, "Created") << QByteArray("true") << QString();
    // An envelope without "status" is not taken for a refusal.
    QTest::newRow("payout create answered without status")
        << Call([] { return asJson(SettingsApi::createBankDetails(testPass(), walletAccount("Cash"), "12")); }) << QByteArray("POST")
        << QString("/store-bank-details/") << FakeResponse::json(200, J(R"({"message":"saved"})")) << QByteArray("true") << QString();
    // A refusal without words gets the call's own text, so the message is not left empty.
    QTest::newRow("staff refused without a message")
        << Call([] { return asJson(SettingsApi::createStaff(testPass(), "1", 2, "12")); }) << QByteArray("POST")
        << QString("/store-staff/") << FakeResponse::json(200, J(R"({"status":409})"))
        << QByteArray(R"({"success":false,"message":"Failed to add staff"})") << QString();
    // The two statuses disagree here: HTTP says 201, the envelope 200, and the envelope decides
    // that no one was created.
    QTest::newRow("staff: envelope 200 without a message creates no one")
        << Call([] { return asJson(SettingsApi::createStaff(testPass(), "1", 2, "12")); }) << QByteArray("POST")
        << QString("/store-staff/") << FakeResponse::json(201, J(R"({"status":200})"))
        << QByteArray(R"({"success":false,"message":"Failed to add staff"})") << QString();
    // Not a refusal: the member may have been added (the failure goes to the write road).
    QTest::newRow("staff answered without a body")
        << Call([] { return asJson(SettingsApi::createStaff(testPass(), "1", 2, "12")); }) << QByteArray("POST")
        << QString("/store-staff/") << FakeResponse::text(204, "", "")
        << QByteArray(R"({"success":false,"message":"The answer could not be read."})") << QString();
}

// Runs once for each odd row, on the same signed-in back-end as everyCall.
void TestSettingsApiCalls::oddAnswers() { EnvelopeRows::checkOddRow(m_backend); }

DORMEK_TEST_GUILESS_MAIN(TestSettingsApiCalls)
} // namespace test_settings_api_calls

#include "test_settings_api_calls.moc"
