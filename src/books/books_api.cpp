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
    co_return co_await ApiCall::readEnvelope(ApiCall::Verb::Post, std::move(path), std::move(body),
                                             {.rules = booksRules(fallback, ApiCall::Accept::OkOnly)});
}

QCoro::Task<QList<Json>> booksReadList(QString path, Json body, QString fallback)
{
    const Json envelope = co_await booksReadOk(std::move(path), std::move(body), std::move(fallback));
    const Json rows = envelope.value("response", Json());
    QList<Json> list;
    if (rows.is_null())
        co_return list;
    if (!rows.is_array())
        throw MalformedAnswer("FormatException: the answer's response is not a list");
    for (const Json &row : rows) {
        if (!row.is_object())
            throw MalformedAnswer("FormatException: an entry of the answer's response is not a JSON object");
        list.append(row);
    }
    co_return list;
}

QCoro::Task<Json> booksReadMap(QString path, Json body, QString fallback)
{
    const Json envelope = co_await booksReadOk(std::move(path), std::move(body), std::move(fallback));
    const Json response = envelope.value("response", Json());
    if (!response.is_null() && !response.is_object())
        throw MalformedAnswer("FormatException: the answer's response is not a JSON object");
    co_return response;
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

QCoro::Task<Json> BooksApi::accountLedger(QString storeId, QString financialYearId, QString accountId)
{
    return booksReadOk(QStringLiteral("/account-ledger/"), ledgerBody(storeId, financialYearId, accountId),
                       QStringLiteral("Failed to load account data"));
}
