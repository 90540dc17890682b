#include "core/store_owner_api_service.h"
#include "core/api_exception.h"
#include "core/api_call.h"
#include "core/format.h"
#include "core/log.h"
#include "core/spawn.h"
#include <QDateTime>
#include <QRegularExpression>

namespace {

using ApiCall::anyData;
using ApiCall::call;
using ApiCall::flagIfOk;
using ApiCall::httpOk;
using ApiCall::postForList;
using ApiCall::postForMap;
using ApiCall::readableEnvelope;
using ApiCall::requiredResponseList;
using ApiCall::Verb;

Json str(const QString &s) { return Json(s.toStdString()); }

bool given(const std::optional<Json> &value) { return value && !value->is_null(); }

// A payout account counts as saved unless the answer says otherwise in so many words.
bool payoutFlag(const ApiResult &result)
{
    if (!httpOk(result))
        return false;
    const Json *data = result.envelope();
    if (data && data->contains("status"))
        return Envelope(*data).isSuccess();
    return true;
}

void appendBankFields(Json &body, const StoreBankDetailsFields &f, const QString &accountTypeCode)
{
    body["account_type_choices"] = str(accountTypeCode);
    body["bank_name"] = str(f.bankName);
    body["account_number_or_upi_id"] = str(f.accountNumberOrUpiId);
    body["ifsc_code"] = str(f.ifscCode);
    body["account_holder_name"] = str(f.holderName);
    body["account_holder_type"] = str(f.holderType.toLower());
    body["account_holder_address"] = str(f.address);
    body["account_holder_city"] = str(f.city);
    body["account_holder_state"] = str(f.state);
    body["account_holder_country"] = str(f.country);
    body["is_default"] = f.isDefault;
    body["is_active"] = f.isActive;
}

void appendBankOptionals(Json &body, const StoreBankDetailsFields &f)
{
    if (given(f.financialYearId))
        body["financial_year_id"] = *f.financialYearId;
    if (f.openingBalance)
        body["opening_balance"] = Format::money(*f.openingBalance);
}

} // namespace

// ---- catalogue and product templates ----

QCoro::Task<QList<Json>> StoreOwnerApiService::getUnits(QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", false}, {"limit", 100}});
    return postForList(QStringLiteral("/units/"), std::move(body), QStringLiteral("Failed to fetch units: "));
}

// ---- bills of materials and production ----

bool StoreOwnerApiService::writeAccepted(const Json &answer) { return Envelope(answer).isSuccess(); }

// ---- stock places and stock ----

QCoro::Task<QList<Json>> StoreOwnerApiService::getGodowns(QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", false},
                              {"order_by", "name"}, {"limit", 50}});
    // The stock places are shown as all there is: an unreadable answer is a failure, not "no godowns".
    return call<QList<Json>>(Verb::Post, QStringLiteral("/godowns/"), std::move(body),
                             QStringLiteral("Failed to fetch godowns: "), requiredResponseList);
}

QCoro::Task<QList<Json>> StoreOwnerApiService::getRacks(QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", false},
                              {"order_by", "name"}, {"limit", 1000}});
    return call<QList<Json>>(Verb::Post, QStringLiteral("/racks/"), std::move(body),
                             QStringLiteral("Failed to fetch racks: "), requiredResponseList);
}

// ---- purchases ----

// ---- parties and partner stores ----

// ---- books of account, receipts and GST reports ----

QCoro::Task<Json> StoreOwnerApiService::getVoucherRegister(QString endDate, int page, QString startDate, QString storeId,
                                                           std::optional<QStringList> voucherTypes)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"page", page}, {"page_size", 25},
                              {"include_lines", false}});
    if (voucherTypes && !voucherTypes->isEmpty()) {
        Json types = Json::array();
        for (const QString &type : *voucherTypes)
            types.push_back(str(type));
        body["voucher_types"] = std::move(types);
    }
    body["start_date"] = str(startDate);
    body["end_date"] = str(endDate);
    body["is_cancelled"] = false;
    return postForMap(QStringLiteral("/voucher-register/"), std::move(body),
                      QStringLiteral("Failed to fetch voucher register: "), readableEnvelope);
}

QCoro::Task<Json> StoreOwnerApiService::getFinancialYears(QString storeId, std::optional<Json> query)
{
    Json body = Json::object({{"create", false}, {"store_id", str(storeId)}, {"store_access", true},
                              {"query", query ? std::move(*query) : Json::object()}, {"order_by", "-start_date"},
                              {"limit", 50}, {"offset", 0}});
    return postForMap(QStringLiteral("/financial-year-operations/"), std::move(body),
                      QStringLiteral("Failed to fetch financial years: "), readableEnvelope);
}

QCoro::Task<Json> StoreOwnerApiService::getFinancialYearRows(QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}});
    const ApiResult result = co_await ApiService::post(QStringLiteral("/financial-years/"), std::move(body), true);
    const Envelope envelope(result);
    if (!envelope.isObject())
        co_return Json::array();
    // A refusal is a failure with the back-end's message, never "no years".
    envelope.requireSuccess();
    const Json *rows = envelope.response();
    if (!rows)
        co_return Json::array();
    if (!rows->is_array())
        throw GeneralException(QStringLiteral("the financial years are not a list"));
    for (const Json &row : *rows) {
        if (!row.is_object())
            throw GeneralException(QStringLiteral("a financial year is not a record"));
    }
    co_return *rows;
}

QCoro::Task<Json> StoreOwnerApiService::createFinancialYear(QString endDate, bool isActive, bool isLocked,
                                                            QString startDate, QString storeId)
{
    Json body = Json::object({{"create", true}, {"store_id", str(storeId)}, {"store_access", true},
                              {"start_date", str(startDate)}, {"end_date", str(endDate)}, {"is_active", isActive},
                              {"is_locked", isLocked}});
    return postForMap(QStringLiteral("/financial-year-operations/"), std::move(body),
                      QStringLiteral("Failed to create financial year: "), anyData);
}

// ---- staff and roles ----

QCoro::Task<QList<Json>> StoreOwnerApiService::getStoreStaff(QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"view", true}, {"create", false},
                              {"staff_data", Json::object()}});
    return postForList(QStringLiteral("/store-staff/"), std::move(body), QStringLiteral("Failed to fetch store staff: "));
}

QCoro::Task<StaffOutcome> StoreOwnerApiService::createStoreStaff(QString phoneNumber, RecordId roleId, QString storeId)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    const QString fallback = QStringLiteral("Failed to add staff");
    StaffOutcome outcome{false, fallback};
    try {
        Json phone = str(phoneNumber);
        bool ok = false;
        const qint64 asNumber = phoneNumber.toLongLong(&ok);
        if (ok && wholeNumber.match(phoneNumber).hasMatch())
            phone = asNumber;
        Json body = Json::object({{"store_id", str(storeId)}, {"create", true}, {"view", false},
                                  {"staff_data", Json::object({{"phone_number", std::move(phone)},
                                                               {"role_id", std::move(roleId)}})}});
        const ApiResult result = co_await ApiService::post(QStringLiteral("/store-staff/"), std::move(body), true);
        outcome.answered = true;
        const Envelope envelope(result);
        if (httpOk(result) && envelope.isObject()) {
            // Only 201 means created: with 200 the back-end says that it made no one.
            if (envelope.status() == 201.0)
                outcome = {true, QStringLiteral("Staff created"), true};
            else if (!envelope.message().isEmpty())
                outcome.message = envelope.message();
        }
    } catch (...) {
        outcome = {false, exceptionText(std::current_exception()), false, std::current_exception()};
    }
    co_return outcome;
}

QCoro::Task<bool> StoreOwnerApiService::updateStoreStaff(Json dataToBeUpdated, RecordId staffId, QString storeId)
{
    Json body = Json::object({{"data_to_be_updated", std::move(dataToBeUpdated)}, {"staff_id", std::move(staffId)},
                              {"store_id", str(storeId)}});
    return call<bool>(Verb::Put, QStringLiteral("/store-staff/"), std::move(body),
                           QStringLiteral("Failed to update store staff: "), flagIfOk);
}

QCoro::Task<QList<Json>> StoreOwnerApiService::viewUserRoles(QString storeId)
{
    return postForList(QStringLiteral("/view-user-roles/"), Json::object({{"store_id", str(storeId)}}),
                       QStringLiteral("Failed to fetch user roles: "));
}

// ---- payout accounts ----

QCoro::Task<QList<Json>> StoreOwnerApiService::getStoreBankDetails(QString storeId,
                                                                   std::optional<RecordId> financialYearId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", false},
                              {"order_by", "bank_name"}, {"limit", 50}});
    if (given(financialYearId))
        body["financial_year_id"] = *financialYearId;
    // The body holds ids only. Of the answer only counts and ids are printed: account
    // numbers, UPI ids, IFSC codes, holders and addresses stay out of the log.
    qCDebug(lcConsole).noquote() << QStringLiteral("Fetching bank details with body: ") + QString::fromUtf8(jsonBytes(body));
    try {
        const ApiResult result = co_await ApiService::post(QStringLiteral("/store-bank-details/"), body, true);
        const Json *response = Envelope(result).response();
        qCDebug(lcConsole).noquote() << QStringLiteral("Bank Details Response: HTTP %1, %2 entries")
                                            .arg(result.statusCode)
                                            .arg(response && response->is_array() ? qsizetype(response->size()) : 0);
        // An answer that is no whole envelope is one the list cannot read, never "no accounts".
        QList<Json> accounts = ApiCall::wholeResponseList(result);
        QStringList ids;
        for (const Json &account : accounts)
            ids.append(jsonString(account, "id", QStringLiteral("?")));
        qCDebug(lcConsole).noquote() << QStringLiteral("Parsed Bank Details List: %1 accounts, ids [%2]")
                                            .arg(accounts.size())
                                            .arg(ids.join(QStringLiteral(", ")));
        co_return accounts;
    } catch (...) {
        const QString text = ApiCall::failureText(std::current_exception());
        qCDebug(lcConsole).noquote() << QStringLiteral("Error fetching bank details: ") + text;
        throw GeneralException(QStringLiteral("Failed to fetch store bank details: ") + text,
                               failureKind(std::current_exception()));
    }
}

QCoro::Task<bool> StoreOwnerApiService::createStoreBankDetails(StoreBankDetailsFields fields, QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", true}});
    appendBankFields(body, fields, mapAccountTypeToApi(fields.accountType));
    appendBankOptionals(body, fields);
    return call<bool>(Verb::Post, QStringLiteral("/store-bank-details/"), std::move(body),
                           QStringLiteral("Failed to create store bank details: "), payoutFlag);
}

QCoro::Task<bool> StoreOwnerApiService::updateStoreBankDetails(StoreBankDetailsFields fields, RecordId bankDetailsId,
                                                               QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", false}, {"view", false},
                              {"bank_details_id", std::move(bankDetailsId)}});
    appendBankFields(body, fields, mapAccountTypeToApi(fields.accountType));
    body["is_verified"] = false;
    appendBankOptionals(body, fields);
    return call<bool>(Verb::Put, QStringLiteral("/store-bank-details/"), std::move(body),
                           QStringLiteral("Failed to update store bank details: "), payoutFlag);
}

QString StoreOwnerApiService::mapAccountTypeToApi(const QString &label)
{
    static const std::pair<const char *, const char *> codes[] = {
        {"savings", "savings"},   {"current", "current"},   {"cash", "cash"},
        {"bhim", "bhimupi"},      {"paytm", "paytmupi"},    {"phonepe", "phonepeupi"},
        {"google", "googlepayupi"}, {"amazon", "amazonpayupi"}, {"other", "other"},
    };
    const QString lower = label.toLower();
    for (const auto &[word, code] : codes)
        if (lower.contains(QLatin1String(word)))
            return QLatin1String(code);
    return QStringLiteral("savings");
}

const QStringList &StoreOwnerApiService::accountTypeLabels()
{
    static const QStringList labels{QStringLiteral("Savings Bank Account"), QStringLiteral("Current Account"),
                                    QStringLiteral("Cash Account"),         QStringLiteral("BHIM UPI"),
                                    QStringLiteral("PayTM UPI"),            QStringLiteral("PhonePe UPI"),
                                    QStringLiteral("Google Pay UPI"),       QStringLiteral("Amazon Pay UPI"),
                                    QStringLiteral("Other Payment Methods")};
    return labels;
}

QString StoreOwnerApiService::mapAccountTypeFromApi(const QString &code)
{
    const QString lower = code.toLower();
    for (const QString &label : accountTypeLabels())
        if (mapAccountTypeToApi(label) == lower)
            return label;
    // Older records carry wordier codes ("savings_account").
    for (const QString &label : accountTypeLabels().mid(0, 3))
        if (lower.contains(mapAccountTypeToApi(label)))
            return label;
    return accountTypeLabels().first();
}
