#include "books/books_api.h"

namespace {
std::string booksText(const QString &text) { return text.toStdString(); }

ApiCall::Rules booksRules(const QString &fallback, ApiCall::Accept accept = ApiCall::Accept::OkOrCreated)
{
    return {.accept = accept, .words = ApiCall::Words::MessageOnly, .fallback = fallback};
}

// The envelope of an answer whose status is exactly 200; any other answer is a refusal.
QCoro::Task<Json> booksReadOk(QString path, Json body, QString fallback)
{
    const ApiCall::Options options{.rules = booksRules(fallback, ApiCall::Accept::OkOnly)};   // out of the co_await (GCC 12)
    co_return co_await ApiCall::readEnvelope(ApiCall::Verb::Post, std::move(path), std::move(body), options);
}

QCoro::Task<QList<Json>> booksReadList(QString path, Json body, QString fallback)
{
    const ApiCall::Options options{.rules = booksRules(fallback, ApiCall::Accept::OkOnly)};   // out of the co_await (GCC 12)
    co_return co_await ApiCall::list(ApiCall::Verb::Post, std::move(path), std::move(body), options);
}

QCoro::Task<Json> booksReadMap(QString path, Json body, QString fallback)
{
    const ApiCall::Options options{.rules = booksRules(fallback, ApiCall::Accept::OkOnly)};   // out of the co_await (GCC 12)
    const Json response = co_await ApiCall::read(ApiCall::Verb::Post, std::move(path), std::move(body), options);
    if (!response.is_null() && !response.is_object())
        throw MalformedAnswer("FormatException: the answer's response is not a JSON object");
    co_return response;
}
// The envelope as it came, whatever its status.
// A read's envelope as it came, whatever its status; an answer that is no JSON map could not be read.
QCoro::Task<Json> booksPostRaw(QString path, Json body)
{
    const ApiResult result = co_await ApiCall::send(ApiCall::Verb::Post, std::move(path), std::move(body));
    if (!result.envelope())
        throw MalformedAnswer("FormatException: the answer is not a JSON object");
    co_return *result.envelope();
}

// A write's envelope as it came, whatever its status, judged by the write answer rule first: a 2xx
// answer without a numeric status to read (none, not JSON, no map) may stand for a write carried out
// and raises MalformedAnswer.
QCoro::Task<Json> booksWrite(QString path, Json body)
{
    const ApiResult result = co_await ApiCall::send(ApiCall::Verb::Post, std::move(path), std::move(body));
    co_return ApiCall::judgeWrite(result).data;
}
} // namespace

Json BooksApi::groupsListBody(const QString &storeId)
{
    return Json::object({{"action", "list"}, {"store_id", booksText(storeId)}});
}

Json BooksApi::groupCreateBody(const QString &storeId, const QString &name, const QString &nature)
{
    return Json::object({{"action", "create"},
                         {"store_id", booksText(storeId)},
                         {"name", booksText(name.trimmed())},
                         {"nature", booksText(nature)}});
}

Json BooksApi::groupDetailBody(const QString &storeId, const QString &financialYearId, const QString &groupId)
{
    return Json::object({{"action", "detail"},
                         {"store_id", booksText(storeId)},
                         {"financial_year_id", booksText(financialYearId)},
                         {"group_id", booksText(groupId)}});
}

Json BooksApi::accountsListBody(const QString &storeId)
{
    return Json::object({{"action", "list"}, {"store_id", booksText(storeId)}});
}

Json BooksApi::accountCreateBody(const QString &storeId, const QString &name, const QString &groupId, AccountType type)
{
    return Json::object({{"action", "create"},
                         {"store_id", booksText(storeId)},
                         {"name", booksText(name.trimmed())},
                         {"group_id", booksText(groupId)},
                         {"is_bank", type == AccountType::Bank},
                         {"is_cash", type == AccountType::Cash},
                         {"is_control", false}});
}

Json BooksApi::accountDetailBody(const QString &storeId, const QString &financialYearId, const QString &accountId)
{
    return Json::object({{"action", "detail"},
                         {"store_id", booksText(storeId)},
                         {"financial_year_id", booksText(financialYearId)},
                         {"account_id", booksText(accountId)}});
}

Json BooksApi::ledgerBody(const QString &storeId, const QString &financialYearId, const QString &accountId)
{
    return Json::object({{"action", "list"},
                         {"store_id", booksText(storeId)},
                         {"financial_year_id", booksText(financialYearId)},
                         {"account_id", booksText(accountId)},
                         {"limit", kLedgerLimit}});
}

QCoro::Task<QList<Json>> BooksApi::listGroups(QString storeId)
{
    return booksReadList(QStringLiteral("/account-groups/"), groupsListBody(storeId),
                         QStringLiteral("Failed to load Account Groups"));
}

QCoro::Task<Json> BooksApi::groupDetail(QString storeId, QString financialYearId, QString groupId)
{
    return booksReadMap(QStringLiteral("/account-group-detail/"), groupDetailBody(storeId, financialYearId, groupId),
                        QStringLiteral("Failed to load group detail"));
}

QCoro::Task<ApiCall::WriteOutcome> BooksApi::createGroup(QString storeId, QString name, QString nature)
{
    return ApiCall::write(ApiCall::Verb::Post, QStringLiteral("/account-groups/"),
                          groupCreateBody(storeId, name, nature),
                          {.rules = booksRules(QStringLiteral("Failed to create group"))});
}

QCoro::Task<QList<Json>> BooksApi::listAccounts(QString storeId)
{
    return booksReadList(QStringLiteral("/accounts/"), accountsListBody(storeId),
                         QStringLiteral("Failed to load accounts"));
}

QCoro::Task<ApiCall::WriteOutcome> BooksApi::createAccount(QString storeId, QString name, QString groupId,
                                                           AccountType type)
{
    return ApiCall::write(ApiCall::Verb::Post, QStringLiteral("/accounts/"),
                          accountCreateBody(storeId, name, groupId, type),
                          {.rules = booksRules(QStringLiteral("Failed to create account"))});
}

QCoro::Task<Json> BooksApi::accountDetail(QString storeId, QString financialYearId, QString accountId)
{
    return booksReadMap(QStringLiteral("/account-detail/"), accountDetailBody(storeId, financialYearId, accountId),
                        QStringLiteral("Failed to load account data"));
}

QCoro::Task<BooksApi::Ledger> BooksApi::accountLedger(QString storeId, QString financialYearId, QString accountId)
{
    const Json envelope = co_await booksReadOk(QStringLiteral("/account-ledger/"),
                                               ledgerBody(storeId, financialYearId, accountId),
                                               QStringLiteral("Failed to load account data"));
    Ledger read{.ledger = ApiCall::payloadOf(envelope)};
    if (!read.ledger.is_null() && !read.ledger.is_object())
        throw MalformedAnswer("FormatException: the ledger's response is not a JSON object");
    // A count that is no whole number only leaves the limit line without it.
    if (const Json count = envelope.value("count", Json()); count.is_number_integer())
        read.count = count.get<qint64>();
    co_return read;
}

Json BooksApi::partiesListBody(const QString &storeId)
{
    return Json::object({{"action", "list"}, {"store_id", booksText(storeId)}});
}

Json BooksApi::partyDetailBody(const QString &storeId, const QString &financialYearId, const QString &partyId)
{
    return Json::object({{"action", "detail"},
                         {"store_id", booksText(storeId)},
                         {"financial_year_id", booksText(financialYearId)},
                         {"party_id", booksText(partyId)}});
}

QCoro::Task<QList<Json>> BooksApi::listParties(QString storeId)
{
    return booksReadList(QStringLiteral("/parties/"), partiesListBody(storeId), QStringLiteral("Failed to load parties"));
}

QCoro::Task<Json> BooksApi::partyDetail(QString storeId, QString financialYearId, QString partyId)
{
    return booksReadMap(QStringLiteral("/party-detail/"), partyDetailBody(storeId, financialYearId, partyId),
                        QStringLiteral("Failed to load party detail"));
}

Json BooksApi::openingBalancesBody(const QString &storeId, const QString &financialYearId)
{
    return Json::object({{"store_id", booksText(storeId)}, {"financial_year_id", booksText(financialYearId)}});
}

QCoro::Task<Json> BooksApi::openingBalances(QString storeId, QString financialYearId)
{
    const Json response = co_await booksReadMap(QStringLiteral("/opening-balances-master/"),
                                                openingBalancesBody(storeId, financialYearId),
                                                QStringLiteral("Failed to load opening balances"));
    if (!response.is_object())
        throw MalformedAnswer("FormatException: the answer's response is not a JSON object");
    const Json records = response.value("records", Json());
    const Json summary = response.value("summary", Json());
    if (!records.is_null() && !records.is_array())
        throw MalformedAnswer("FormatException: the opening balance records are not a list");
    if (!summary.is_null() && !summary.is_object())
        throw MalformedAnswer("FormatException: the opening balance summary is not a JSON object");
    co_return response;
}

Json BooksApi::trialBalanceBody(const QString &storeId, const QString &financialYearId)
{
    return Json::object({{"store_id", booksText(storeId)}, {"financial_year_id", booksText(financialYearId)}});
}

std::optional<qint64> BooksApi::wholeStatus(const Json &envelope)
{
    if (!envelope.is_object() || !envelope.contains("status") || envelope["status"].is_null())
        return 0;
    const Json &status = envelope["status"];
    if (status.is_number_integer())
        return status.get<qint64>();
    return std::nullopt;
}

QCoro::Task<Json> BooksApi::trialBalance(QString storeId, QString financialYearId)
{
    const Json envelope = co_await booksPostRaw(QStringLiteral("/trial-balance/"), trialBalanceBody(storeId, financialYearId));
    // A status must be there, and a whole number.
    const std::optional<qint64> status = envelope.contains("status") ? wholeStatus(envelope) : std::nullopt;
    if (!status || *status == 0)
        throw MalformedAnswer("FormatException: the answer's status is not a whole number");
    const Json &response = ApiCall::payloadOf(envelope);
    if (*status == 200 && response.is_object()) {
        if (const Json accounts = response.value("accounts", Json()); accounts.is_array())
            for (const Json &account : accounts)
                if (!account.is_object())
                    throw MalformedAnswer("FormatException: an account of the trial balance is not a JSON object");
        co_return response;
    }
    const bool worded = !response.is_null();
    throw ApiRefusal(worded ? jsonText(response) : QStringLiteral("Failed to load trial balance."),
                     envelope.value("status", Json()), worded);
}

Json BooksApi::financialYearRowsBody(const QString &storeId)
{
    return Json::object({{"store_id", booksText(storeId)}});
}

QCoro::Task<ReadableRecords> BooksApi::financialYearRows(QString storeId)
{
    // A whole envelope with its list: anything less could not be read.
    const ApiCall::Options options{.rules = {.wholeEnvelope = true}};
    ApiCall::PageShape shape;
    shape.readable = [](const Json &row) { return holdsTextOrNumber(row, "id"); };
    const Page rows = co_await ApiCall::page(ApiCall::Verb::Post, QStringLiteral("/financial-years/"),
                                             financialYearRowsBody(storeId), options, shape);
    co_return ReadableRecords{rows.records, rows.skipped};
}

Json BooksApi::voucherRegisterBody(const QString &storeId, const QString &startDate, const QString &endDate, int page,
                                   const QStringList &voucherTypes)
{
    Json body = Json::object({{"store_id", booksText(storeId)}, {"store_access", true}, {"page", page},
                              {"page_size", kVoucherPageSize}, {"include_lines", false}});
    if (!voucherTypes.isEmpty()) {
        Json types = Json::array();
        for (const QString &type : voucherTypes)
            types.push_back(booksText(type));
        body["voucher_types"] = std::move(types);
    }
    body["start_date"] = booksText(startDate);
    body["end_date"] = booksText(endDate);
    body["is_cancelled"] = false;
    return body;
}

QCoro::Task<Page> BooksApi::voucherRegister(QString storeId, QString startDate, QString endDate, int page,
                                            QStringList voucherTypes)
{
    // The register's page lies beside the envelope's own keys, with the period's totals.
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to fetch voucher register: "),
                                   .rules = {.wholeEnvelope = true}};
    const Json envelope = co_await ApiCall::readEnvelope(ApiCall::Verb::Post, QStringLiteral("/voucher-register/"),
                                                         voucherRegisterBody(storeId, startDate, endDate, page,
                                                                             voucherTypes),
                                                         options);
    ApiCall::PageShape shape{.records = "/vouchers", .total = "/count", .pages = "/total_pages", .current = "/page",
                             .absentIsNothingFound = true};
    shape.readable = [](const Json &) { return true; };   // every map is a voucher
    Page read = ApiCall::readPage(envelope, shape, options.rules);
    const Json summary = envelope.value("summary", Json());
    if (!summary.is_null() && !summary.is_object())
        throw MalformedAnswer("FormatException: the voucher register's summary is not a JSON object");
    read.summary = summary.is_null() ? Json::object() : summary;
    co_return read;
}

Json BooksApi::createFinancialYearBody(const QString &storeId, const QString &startDate, const QString &endDate,
                                       bool isActive, bool isLocked)
{
    return Json::object({{"create", true}, {"store_id", booksText(storeId)}, {"store_access", true},
                         {"start_date", booksText(startDate)}, {"end_date", booksText(endDate)},
                         {"is_active", isActive}, {"is_locked", isLocked}});
}

QCoro::Task<ApiCall::WriteOutcome> BooksApi::createFinancialYear(QString storeId, QString startDate, QString endDate,
                                                                 bool isActive, bool isLocked)
{
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to create financial year: "),
                                   .rules = {.words = ApiCall::Words::MessageThenAnyResponse,
                                             .fallback = QStringLiteral("Failed to create")}};
    co_return co_await ApiCall::write(ApiCall::Verb::Post, QStringLiteral("/financial-year-operations/"),
                                      createFinancialYearBody(storeId, startDate, endDate, isActive, isLocked),
                                      options);
}

Json BooksApi::generateVoucherBody(const QString &storeId, const QString &financialYearId)
{
    return Json::object({{"store_id", booksText(storeId)}, {"financial_year_id", booksText(financialYearId)}});
}

Json BooksApi::carryForwardBody(const QString &storeId, const QString &fromYearId, const QString &toYearId)
{
    return Json::object({{"store_id", booksText(storeId)},
                         {"from_financial_year_id", booksText(fromYearId)},
                         {"to_financial_year_id", booksText(toYearId)},
                         {"auto_generate_ob_voucher", true}});
}

QCoro::Task<Json> BooksApi::generateOpeningVoucher(QString storeId, QString financialYearId)
{
    return booksWrite(QStringLiteral("/generate-opening-voucher/"), generateVoucherBody(storeId, financialYearId));
}

QCoro::Task<Json> BooksApi::carryForward(QString storeId, QString fromYearId, QString toYearId)
{
    return booksWrite(QStringLiteral("/carry-forward-balances/"), carryForwardBody(storeId, fromYearId, toYearId));
}
