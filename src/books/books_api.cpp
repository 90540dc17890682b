/*
 * Builds the request bodies of the account books, sends them through ApiCall and checks the
 * answers before a screen sees them. Each call pairs a body builder with a path and a set of rules
 * that say which answers count and whose words a failure shows. Detail and list reads mostly go
 * through booksReadMap() and booksReadList(); answers with parts beside the record are read with
 * readParts() or page(). An answer of the wrong form raises MalformedAnswer instead of passing as
 * empty. Creates return their outcome, while the year-end writes raise a refusal as ApiRefusal.
 */
#include "books/books_api.h"
#include "core/format.h"
#include <cmath>

namespace {
// The Json type holds std::string, and toStdString() encodes as UTF-8, so names in any script go
// through unchanged.
std::string booksText(const QString &text) { return text.toStdString(); }

// The default for `accept` suits the creates, which may be answered with OK or Created; the read
// helpers below pass OkOnly.
ApiCall::Rules booksRules(const QString &fallback, ApiCall::Accept accept = ApiCall::Accept::OkOrCreated)
{
    return {.accept = accept, .words = ApiCall::Words::MessageOnly, .fallback = fallback};
}

// The parameters are taken by value because a coroutine can outlive the caller's arguments;
// references to them could dangle after the first suspension.
QCoro::Task<QList<Json>> booksReadList(QString path, Json body, QString fallback)
{
    const ApiCall::Options options{.rules = booksRules(fallback, ApiCall::Accept::OkOnly)};   // out of the co_await (GCC 12)
    co_return co_await ApiCall::list(ApiCall::ReadVerb::Post, std::move(path), std::move(body), options);
}

// A map answered under "response" (null when none came); `check` raises MalformedAnswer for a map
// that is none of its kind (requireMembers).
using MapCheck = void (*)(const Json &response);

// Three outcomes: a null response is returned as it is and skips `check`, a map goes through
// `check` if one was given, and a list or a text raises MalformedAnswer. Callers therefore have to
// expect null.
QCoro::Task<Json> booksReadMap(QString path, Json body, QString fallback, MapCheck check = nullptr)
{
    const ApiCall::Options options{.rules = booksRules(fallback, ApiCall::Accept::OkOnly)};   // out of the co_await (GCC 12)
    const Json response = co_await ApiCall::read(ApiCall::ReadVerb::Post, std::move(path), std::move(body), options);
    if (!response.is_null() && !response.is_object())
        throw MalformedAnswer("FormatException: the answer's response is not a JSON object");
    if (check && !response.is_null())
        check(response);
    co_return response;
}

// What each detail may hold: one that holds none of it could not be read, never "0.00 DR".
void requireGroupDetail(const Json &detail)
{
    requireMembers(detail, {"name", "nature", "parent_name", "group_closing_balance", "group_closing_balance_type"}, {},
                   {"sub_groups", "accounts"}, "group detail");
}

void requireAccountDetail(const Json &detail)
{
    requireMembers(detail,
                   {"name", "group_name", "nature", "opening_balance", "opening_balance_type", "period_debit",
                    "period_credit", "closing_balance", "closing_balance_type"},
                   {}, {}, "account detail");
}

void requirePartyDetail(const Json &detail)
{
    requireMembers(detail, {"name", "gstin", "party_type", "account_id"}, {"outstanding"}, {"ledger"}, "party detail");
}

// ---- the year-end writes: their answers in the dialogs' words ----

const QString kTryAgain = QStringLiteral("An error occurred. Please try again.");

// A carry-forward is done only with its counts in a map; a refusal's words are its "response" text.
const ApiCall::Rules kCarryRules{.words = ApiCall::Words::ResponseOnly, .fallback = kTryAgain,
                                 .record = ApiCall::Record::Map};
// A text in place of the voucher is the back-end saying why there is none; a refusal's words are its
// "response" text, else the "message" or "detail" inside it.
const ApiCall::Rules kVoucherRules{.words = ApiCall::Words::ResponseThenItsWords, .fallback = kTryAgain,
                                   .record = ApiCall::Record::NoText};

// A count of the answer: a number cut to its whole part, 0 when absent; anything else is no answer.
qint64 wholeCount(const Json &map, const char *key)
{
    // Absent and null are treated alike. A text such as "12" or a boolean is not turned into a
    // number but raises MalformedAnswer.
    const Json value = map.value(key, Json());
    if (value.is_null())
        return 0;
    if (!value.is_number())
        throw MalformedAnswer("FormatException: a count of the answer is not a number");
    // Cuts towards zero: 12.9 gives 12 and -3.7 gives -3.
    return qint64(std::trunc(value.get<double>()));
}

// What an accepted carry-forward carried: its record is a map (Record::Map).
BooksApi::Carried carriedOf(const ApiCall::Parts &answer)
{
    // Reading with value() needs an object, which Record::Map in kCarryRules demands; loosening
    // that rule would make the reads below throw.
    const Json &response = answer.record();
    BooksApi::Carried carried;
    carried.accounts = wholeCount(response, "balance_sheet_accounts_carried");
    carried.items = wholeCount(response, "inventory_items_carried");
    const Json profit = response.value("net_profit", Json());
    if (!profit.is_null())
        carried.netProfit = jsonText(profit);
    // The flag is taken when it is a real boolean; a 1 or a "true" counts as no flag and the
    // figure decides.
    const Json flag = response.value("is_profit", Json());
    if (flag.is_boolean()) {
        carried.isProfit = flag.get<bool>();
    } else {
        // Without a flag the side follows the figure's sign.
        const std::optional<double> value = Format::readAmount(profit);
        // A figure of -250 makes it a loss. Zero, and a figure that is absent or cannot be read,
        // count as a profit.
        carried.isProfit = !(value && *value < 0);
    }
    // Strictly the boolean true; an absent flag or any other value means that no voucher was made.
    carried.voucherGenerated = response.value("ob_voucher_generated", Json()) == Json(true);
    const Json voucherError = response.value("ob_voucher_error", Json());
    carried.voucherError = voucherError.is_null() ? QString() : jsonText(voucherError);
    return carried;
}

// The voucher an accepted answer made; a record that is no map names none.
BooksApi::OpeningVoucher voucherOf(const ApiCall::Parts &answer)
{
    // Record::NoText in kVoucherRules rules out a text, not a null or a list, so the object test
    // below is still needed before value() is called.
    const Json &response = answer.record();
    BooksApi::OpeningVoucher voucher;
    if (response.is_object()) {
        // An absent or null number leaves the field as it was made. The write was accepted all the
        // same, so this raises nothing.
        if (const Json number = response.value("voucher_number", Json()); !number.is_null())
            voucher.number = jsonText(number);
        if (const Json warning = response.value("warning", Json()); !warning.is_null())
            voucher.warning = jsonText(warning);
    }
    return voucher;
}
} // namespace

// Listing and creating groups share one path; "action" is what tells the two requests apart.
Json BooksApi::groupsListBody(const QString &storeId)
{
    return Json::object({{"action", "list"}, {"store_id", booksText(storeId)}});
}

// Blanks around the name are cut, so "  Rent " is sent as "Rent". The nature goes out exactly as
// given.
Json BooksApi::groupCreateBody(const QString &storeId, const QString &name, const QString &nature)
{
    return Json::object({{"action", "create"},
                         {"store_id", booksText(storeId)},
                         {"name", booksText(name.trimmed())},
                         {"nature", booksText(nature)}});
}

// The year belongs in the body because the closing balance of a group is asked for one financial
// year, unlike the list of groups.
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

// At most one flag is true. Bank sends is_bank true and is_cash false; a type that is neither Bank
// nor Cash sends both false. These are the flags AccountsScreen::kindOf() reads, and a control
// account cannot be created through this body.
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

// The ledger is asked for with an upper limit of entries; accountLedger() reads the count beside
// them so that a screen can tell of the limit.
Json BooksApi::ledgerBody(const QString &storeId, const QString &financialYearId, const QString &accountId)
{
    return Json::object({{"action", "list"},
                         {"store_id", booksText(storeId)},
                         {"financial_year_id", booksText(financialYearId)},
                         {"account_id", booksText(accountId)},
                         {"limit", kLedgerLimit}});
}

// Not a coroutine itself: it passes on the task of booksReadList(), which holds its own copies of
// path, body and fallback, so nothing refers to this call's parameters after it returns.
QCoro::Task<QList<Json>> BooksApi::listGroups(QString storeId)
{
    return booksReadList(QStringLiteral("/account-groups/"), groupsListBody(storeId),
                         QStringLiteral("Failed to load Account Groups"));
}

// May return null, since booksReadMap() lets a null response through without running
// requireGroupDetail().
QCoro::Task<Json> BooksApi::groupDetail(QString storeId, QString financialYearId, QString groupId)
{
    return booksReadMap(QStringLiteral("/account-group-detail/"), groupDetailBody(storeId, financialYearId, groupId),
                        QStringLiteral("Failed to load group detail"), requireGroupDetail);
}

// Returns the outcome as ApiCall::write() gives it. Unlike the year-end writes it does not turn a
// refusal into an exception, so the caller has to look at the outcome.
QCoro::Task<ApiCall::WriteOutcome> BooksApi::createGroup(const WritePass &pass, QString storeId, QString name, QString nature)
{
    return ApiCall::write(pass, ApiCall::WriteVerb::Post, QStringLiteral("/account-groups/"),
                          groupCreateBody(storeId, name, nature),
                          {.rules = booksRules(QStringLiteral("Failed to create group"))});
}

QCoro::Task<QList<Json>> BooksApi::listAccounts(QString storeId)
{
    return booksReadList(QStringLiteral("/accounts/"), accountsListBody(storeId),
                         QStringLiteral("Failed to load accounts"));
}

// Goes to the same path as listAccounts(), with "create" as the action. The default accept of
// booksRules() applies, so a Created answer counts as done as well as an OK.
QCoro::Task<ApiCall::WriteOutcome> BooksApi::createAccount(const WritePass &pass, QString storeId, QString name, QString groupId,
                                                           AccountType type)
{
    return ApiCall::write(pass, ApiCall::WriteVerb::Post, QStringLiteral("/accounts/"),
                          accountCreateBody(storeId, name, groupId, type),
                          {.rules = booksRules(QStringLiteral("Failed to create account"))});
}

// The balances are those of the year passed in; the same account with another year id is another
// request, not a filter on this answer.
QCoro::Task<Json> BooksApi::accountDetail(QString storeId, QString financialYearId, QString accountId)
{
    return booksReadMap(QStringLiteral("/account-detail/"), accountDetailBody(storeId, financialYearId, accountId),
                        QStringLiteral("Failed to load account data"), requireAccountDetail);
}

// Uses readParts() instead of booksReadMap(), because that helper returns the response alone and
// would lose the count. The form of the ledger is therefore checked here by hand.
QCoro::Task<BooksApi::Ledger> BooksApi::accountLedger(QString storeId, QString financialYearId, QString accountId)
{
    // The count comes beside "response".
    const ApiCall::Options options{.rules = booksRules(QStringLiteral("Failed to load account data"),
                                                      ApiCall::Accept::OkOnly)};
    const Places places{"/count"};   // out of the co_await (GCC 12)
    const ApiCall::Parts answer = co_await ApiCall::readParts(ApiCall::ReadVerb::Post, QStringLiteral("/account-ledger/"),
                                                              ledgerBody(storeId, financialYearId, accountId), options,
                                                              places);
    Ledger read{.ledger = answer.record()};
    // A null ledger is let through here and skips the member check below; any other value that is
    // no object raises.
    if (!read.ledger.is_null() && !read.ledger.is_object())
        throw MalformedAnswer("FormatException: the ledger's response is not a JSON object");
    if (!read.ledger.is_null())
        requireMembers(read.ledger, {}, {}, {"transactions"}, "ledger");
    // A count that is no whole number only leaves the limit line without it.
    if (const Json &count = answer.at("/count"); count.is_number_integer())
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

// Parties follow the same pattern as groups and accounts: a list by store, then a detail by store,
// year and party.
QCoro::Task<QList<Json>> BooksApi::listParties(QString storeId)
{
    return booksReadList(QStringLiteral("/parties/"), partiesListBody(storeId), QStringLiteral("Failed to load parties"));
}

// requirePartyDetail() runs on a map and not on null, so a caller can still receive null here.
QCoro::Task<Json> BooksApi::partyDetail(QString storeId, QString financialYearId, QString partyId)
{
    return booksReadMap(QStringLiteral("/party-detail/"), partyDetailBody(storeId, financialYearId, partyId),
                        QStringLiteral("Failed to load party detail"), requirePartyDetail);
}

// This path takes no "action"; the store and the year are the whole request.
Json BooksApi::openingBalancesBody(const QString &storeId, const QString &financialYearId)
{
    return Json::object({{"store_id", booksText(storeId)}, {"financial_year_id", booksText(financialYearId)}});
}

// Stricter than booksReadMap() alone: a null response, which that helper lets through, is refused
// here. Inside the map, "records" and "summary" may each be absent or null, but a present one must
// be a list and an object respectively.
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


QCoro::Task<Json> BooksApi::trialBalance(QString storeId, QString financialYearId)
{
    // Only a 200 with its map is the balance; a refusal's words are its response in their text form.
    const ApiCall::Options options{.rules = {.accept = ApiCall::Accept::OkOnly,
                                             .words = ApiCall::Words::AnyResponseOnly,
                                             .fallback = QStringLiteral("Failed to load trial balance."),
                                             .wholeEnvelope = true,
                                             .record = ApiCall::Record::Map}};
    // Calls ApiCall directly, as booksReadMap() would apply the booksRules() wording. Record::Map
    // asks for an object, which value() below relies on.
    const Json response = co_await ApiCall::read(ApiCall::ReadVerb::Post, QStringLiteral("/trial-balance/"),
                                                 trialBalanceBody(storeId, financialYearId), options);
    // One entry that is no object fails the whole balance, since leaving a row out would make the
    // totals look complete when they are not. An "accounts" value that is absent or no list is not
    // checked here.
    if (const Json accounts = response.value("accounts", Json()); accounts.is_array())
        for (const Json &account : accounts)
            if (!account.is_object())
                throw MalformedAnswer("FormatException: an account of the trial balance is not a JSON object");
    co_return response;
}

Json BooksApi::financialYearRowsBody(const QString &storeId)
{
    return Json::object({{"store_id", booksText(storeId)}});
}

// Returns the rows with the number left out, so a screen can show the years it could read and tell
// of the others.
QCoro::Task<ReadableRecords> BooksApi::financialYearRows(QString storeId)
{
    // A whole envelope with its list: anything less could not be read.
    const ApiCall::Options options{.rules = {.wholeEnvelope = true}};
    ApiCall::PageShape shape;
    // A row needs an id that is a text or a number to count as readable, because the year is named
    // by that id in the other requests.
    shape.readable = [](const Json &row) { return holdsTextOrNumber(row, "id"); };
    const Page rows = co_await ApiCall::page(ApiCall::ReadVerb::Post, QStringLiteral("/financial-years/"),
                                             financialYearRowsBody(storeId), options, shape);
    co_return ReadableRecords{rows.records, rows.skipped};
}

// Builds the fixed part first and then adds the filters. An empty `voucherTypes` leaves the key
// out altogether instead of sending an empty list, so the request then names no types.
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
    // Cancelled vouchers are filtered by the request itself, so the count and the page numbers
    // asked for belong to the same selection as the rows.
    body["is_cancelled"] = false;
    return body;
}

// Works in two steps: readParts() fetches the named places, then pageOf() makes the page from them
// without another request. The summary is checked last and placed on the page.
QCoro::Task<Page> BooksApi::voucherRegister(QString storeId, QString startDate, QString endDate, int page,
                                            QStringList voucherTypes)
{
    // The register's page lies beside the envelope's own keys, with the period's totals.
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to fetch voucher register: "),
                                   .rules = {.wholeEnvelope = true}};
    // Read whole first, under the prefix; what the page holds is read after, outside it.
    const Places places{"/vouchers", "/count", "/total_pages", "/page", "/summary", "/pagination", "/has_next"};
    const Parts answer = co_await ApiCall::readParts(ApiCall::ReadVerb::Post, QStringLiteral("/voucher-register/"),
                                                     voucherRegisterBody(storeId, startDate, endDate, page,
                                                                         voucherTypes),
                                                     options, places);
    // The places named in this shape also stand in the list given to readParts() above; one added
    // here has to be added there too.
    ApiCall::PageShape shape{.records = "/vouchers", .total = "/count", .pages = "/total_pages", .current = "/page",
                             .absentIsNothingFound = true, .beside = {"/summary"}};
    shape.readable = [](const Json &) { return true; };   // every map is a voucher
    Page read = ApiCall::pageOf(answer, shape, options.rules);
    const Json summary = read.beside.at("/summary");
    if (!summary.is_null() && !summary.is_object())
        throw MalformedAnswer("FormatException: the voucher register's summary is not a JSON object");
    // An absent or null summary becomes an empty object, so readers can look up keys in it without
    // testing for null.
    read.summary = summary.is_null() ? Json::object() : summary;
    co_return read;
}

// This path serves several operations and takes "create": true where the others take an "action".
// The dates go out as the texts passed in, without a check of their order.
Json BooksApi::createFinancialYearBody(const QString &storeId, const QString &startDate, const QString &endDate,
                                       bool isActive, bool isLocked)
{
    return Json::object({{"create", true}, {"store_id", booksText(storeId)}, {"store_access", true},
                         {"start_date", booksText(startDate)}, {"end_date", booksText(endDate)},
                         {"is_active", isActive}, {"is_locked", isLocked}});
}

// The coroutine holds `pass` by reference and not as a copy, so the caller keeps it alive until
// the task is done. The other arguments are its own copies.
QCoro::Task<ApiCall::WriteOutcome> BooksApi::createFinancialYear(const WritePass &pass, QString storeId, QString startDate, QString endDate,
                                                                 bool isActive, bool isLocked)
{
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to create financial year: "),
                                   .rules = {.words = ApiCall::Words::MessageThenAnyResponse,
                                             .fallback = QStringLiteral("Failed to create")}};
    co_return co_await ApiCall::write(pass, ApiCall::WriteVerb::Post, QStringLiteral("/financial-year-operations/"),
                                      createFinancialYearBody(storeId, startDate, endDate, isActive, isLocked),
                                      options);
}

Json BooksApi::generateVoucherBody(const QString &storeId, const QString &financialYearId)
{
    return Json::object({{"store_id", booksText(storeId)}, {"financial_year_id", booksText(financialYearId)}});
}

// All three ids are plain texts, so the compiler does not notice swapped years: the balances leave
// the first year and enter the second. The voucher is requested in the same call, which is why
// carriedOf() reads its result and its error.
Json BooksApi::carryForwardBody(const QString &storeId, const QString &fromYearId, const QString &toYearId)
{
    return Json::object({{"store_id", booksText(storeId)},
                         {"from_financial_year_id", booksText(fromYearId)},
                         {"to_financial_year_id", booksText(toYearId)},
                         {"auto_generate_ob_voucher", true}});
}

namespace {
// The year-end writes show a refusal as a failure of their own: it is raised in its words.
const Parts &acceptedParts(const ApiCall::Outcome<Parts> &written)
{
    // The test comes before the record is dereferenced, as a refused write may have none. The
    // returned reference points into `written`, so callers keep that in a named variable while
    // they use it.
    if (!written.accepted)
        throw ApiRefusal(written.message, written.worded);
    return *written.record;
}
} // namespace

// Ends in one of two ways: a voucher, possibly with a warning or without a number, or an
// exception. The caller needs no test of an accepted flag.
QCoro::Task<BooksApi::OpeningVoucher> BooksApi::generateOpeningVoucher(const WritePass &pass, QString storeId, QString financialYearId)
{
    const ApiCall::Options options{.rules = kVoucherRules};
    const Places places;   // out of the co_await (GCC 12)
    const ApiCall::Outcome<Parts> written =
        co_await ApiCall::write(pass, ApiCall::WriteVerb::Post, QStringLiteral("/generate-opening-voucher/"),
                                generateVoucherBody(storeId, financialYearId), options, places);
    // acceptedParts() runs first, so a refusal is raised before voucherOf() looks at the record.
    co_return voucherOf(acceptedParts(written));
}

QCoro::Task<BooksApi::Carried> BooksApi::carryForward(const WritePass &pass, QString storeId, QString fromYearId, QString toYearId)
{
    const ApiCall::Options options{.rules = kCarryRules};
    const Places places;   // out of the co_await (GCC 12)
    const ApiCall::Outcome<Parts> written =
        co_await ApiCall::write(pass, ApiCall::WriteVerb::Post, QStringLiteral("/carry-forward-balances/"),
                                carryForwardBody(storeId, fromYearId, toYearId), options, places);
    // A refusal and a malformed count both leave as exceptions, but they differ: the refusal means
    // the write was turned down, while a MalformedAnswer from carriedOf() comes after the write
    // was accepted.
    co_return carriedOf(acceptedParts(written));
}
