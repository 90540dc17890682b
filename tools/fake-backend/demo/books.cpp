/*
 * Imitates the bookkeeping side of a store: vouchers, account groups, accounts with ledgers,
 * parties, financial years and the year-end. Inside, a balance is one signed number with debit
 * positive; answers mostly turn it into two-decimal text with a DR or CR side or column. Account
 * movements are not stored but generated from the account's number by demoEntries, so the group,
 * account, party and trial-balance answers agree with the ledger. Groups, accounts, years and
 * year-end data sit behind shared pointers held by the handlers, so a change made through one
 * route shows in the others. The accounts must be seeded before the opening balances, which are
 * worked out from them.
 */
#include "demo/books.h"
#include "demo/demo_common.h"
#include <QDate>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {
// "FY 2026-27" from the two dates, as the back-end composes a row's label.
std::string labelOf(const std::string &start, const std::string &end)
{
    // Both texts must start with a four-digit year, since substr throws on a text that is too
    // short; the create route checks the dates before it calls this. The voucher routes later cut
    // off the first three characters of a label, so the prefix must keep its length.
    return "FY " + start.substr(0, 4) + "-" + end.substr(2, 2);
}

// Works on a copy, so the stored year keeps its label, which the voucher numbers need. Missing
// flags are sent as false, and is_current_fy repeats is_active.
Json operationsRecord(const Json &year)
{
    Json record = year;
    record.erase("label");
    record["store"] = "store-1";
    record["store_name"] = "Dormek Demo Cafe";
    record["is_locked"] = year.value("is_locked", false);
    record["is_current_fy"] = year.value("is_active", false);
    return record;
}

// ---- vouchers, groups, accounts and ledgers ----

std::string money(double value)
{
    // Writes exactly two decimals with a point and no thousands separators. figuresOf and
    // voucherRegister read such texts back with std::stod, so the format has to stay a plain
    // number.
    return QString::number(value, 'f', 2).toStdString();
}

// The last field decides whether demoVouchers puts tax on vouchers of this type.
struct DemoVoucherType
{
    const char *value;
    const char *display;
    const char *prefix;
    bool taxed;
};

const std::vector<DemoVoucherType> &demoVoucherTypes()
{
    // The order matters: voucher i takes entry i % 8, so a change here reshuffles the types, taxes
    // and numbers of the seeded vouchers.
    static const std::vector<DemoVoucherType> types{
        {"SALES", "Sales Invoice", "SAL", true},       {"PURCHASE", "Purchase Bill", "PUR", true},
        {"RECEIPT", "Receipt", "RCT", false},          {"PAYMENT", "Payment", "PAY", false},
        {"JOURNAL", "Journal", "JRN", false},          {"STOCK_JRNL", "Stock Journal", "STJ", false},
        {"CREDIT_NOTE", "Credit Note", "CRN", true},   {"DEBIT_NOTE", "Debit Note", "DBN", true},
    };
    return types;
}

// About 60 vouchers of every type, spread over this month up to today.
std::vector<Json> demoVouchers()
{
    static const char *parties[] = {"Sharma Traders", "Green Leaf Foods", "Walk-in Customer", "Metro Wholesale",
                                    "Anand Dairy", ""};
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    // Counts both ends, so it is 15 on the 15th and 1 on the first of a month, and the remainder
    // below never divides by zero.
    const int days = int(first.daysTo(today)) + 1;
    std::vector<Json> vouchers;
    for (int i = 0; i < 62; ++i) {
        const DemoVoucherType &type = demoVoucherTypes()[size_t(i) % demoVoucherTypes().size()];
        // Journals whose index divides by 3, such as voucher 12, have an amount of zero. Others
        // vary with the index: voucher 1 gets 250 + 137 + 0.5 = 387.50. Comparing with a
        // std::string compares the text, not the pointers.
        const double taxable = type.value == std::string("JOURNAL") && i % 3 == 0 ? 0 : 250 + (i * 137) % 4800 + 0.5 * (i % 2);
        const bool interState = i % 5 == 0;
        // Within a state the tax is two equal halves of 9%, rounded to two decimals: 387.50 gives
        // 34.88 twice. Between states one 18% amount takes their place, so a voucher has either
        // the halves or igst.
        const double half = type.taxed && !interState ? std::round(taxable * 9) / 100 : 0;
        const double igst = type.taxed && interState ? std::round(taxable * 18) / 100 : 0;
        // An extra 1% on the taxed vouchers whose index divides by 7. Voucher 0 has all parts of
        // the interstate case: 250.00 taxable, 45.00 igst and 2.50 cess make 297.50.
        const double cess = type.taxed && i % 7 == 0 ? std::round(taxable) / 100 : 0;
        const std::string party = parties[size_t(i) % 6];
        // The sixth party name is empty and is sent as a null party. Vouchers whose index leaves 4
        // when divided by 9 are not posted, so both states occur.
        Json voucher{{"id", "vch-" + std::to_string(1000 + i)},
                     {"voucher_type", type.value},
                     {"voucher_type_display", type.display},
                     {"voucher_number", std::string(type.prefix) + "-" + std::to_string(1000 + i)},
                     {"date", first.addDays(i % days).toString(Qt::ISODate).toStdString()},
                     {"party", party.empty() ? Json(nullptr) : Json{{"id", "party-" + std::to_string(i % 6)}, {"name", party}}},
                     {"narration", i % 4 == 0 ? "Being goods settled against order #" + std::to_string(500 + i) : ""},
                     {"totals",
                      {{"taxable", money(taxable)},
                       {"cgst", money(half)},
                       {"sgst", money(half)},
                       {"igst", money(igst)},
                       {"cess", money(cess)},
                       {"grand_total", money(taxable + 2 * half + igst + cess)}}},
                     {"is_cancelled", false},
                     {"is_posted", i % 9 != 4}};
        vouchers.push_back(voucher);
    }
    // Newest first. ISO dates sort by time when compared as text; vouchers of the same day come in
    // no promised order.
    std::sort(vouchers.begin(), vouchers.end(),
              [](const Json &a, const Json &b) { return a["date"].get<std::string>() > b["date"].get<std::string>(); });
    return vouchers;
}

// Filters by date and type, then sends one page with totals over the whole filtered set.
FakeResponse voucherRegister(const std::vector<Json> &all, const Json &body)
{
    const std::string start = body.value("start_date", std::string());
    const std::string end = body.value("end_date", std::string());
    const Json types = body.value("voucher_types", Json());
    std::vector<Json> chosen;
    for (const Json &voucher : all) {
        const std::string date = voucher["date"].get<std::string>();
        // A missing start or end leaves that side open, and both given dates belong to the range.
        if ((!start.empty() && date < start) || (!end.empty() && date > end))
            continue;
        // Without an array of types all types pass, while an empty array lets none through.
        if (types.is_array() && std::find(types.begin(), types.end(), voucher["voucher_type"]) == types.end())
            continue;
        chosen.push_back(voucher);
    }
    // At least 1, because the next line divides by it.
    const int size = std::max(1, body.value("page_size", 25));
    // Rounds up: 62 vouchers at 25 a page make 3 pages. An empty result still has 1 page, which
    // keeps the range for the clamp below valid.
    const int pages = std::max(1, int((chosen.size() + size_t(size) - 1) / size_t(size)));
    // A page past the end becomes the last one, so asking for page 9 of 3 returns page 3.
    const int page = std::clamp(body.value("page", 1), 1, pages);
    Json vouchers = Json::array();
    double totals[6] = {0, 0, 0, 0, 0, 0};
    static const char *keys[] = {"taxable", "cgst", "sgst", "igst", "cess", "grand_total"};
    // Adds up every chosen voucher, not just those on the page. The page test picks indexes 25 to
    // 49 for page 2 at 25 a page.
    for (size_t i = 0; i < chosen.size(); ++i) {
        for (int k = 0; k < 6; ++k)
            totals[k] += std::stod(chosen[i]["totals"][keys[k]].get<std::string>());
        if (i >= size_t((page - 1) * size) && i < size_t(page * size))
            vouchers.push_back(chosen[i]);
    }
    return FakeResponse::json(200, Json{{"status", 200},
                                        {"message", "Voucher register fetched"},
                                        {"vouchers", vouchers},
                                        {"summary",
                                         {{"total_taxable", money(totals[0])},
                                          {"total_cgst", money(totals[1])},
                                          {"total_sgst", money(totals[2])},
                                          {"total_igst", money(totals[3])},
                                          {"total_cess", money(totals[4])},
                                          {"grand_total", money(totals[5])}}},
                                        {"page", page},
                                        {"total_pages", pages},
                                        {"count", chosen.size()},
                                        {"has_next", page < pages},
                                        {"has_prev", page > 1}});
}

struct DemoBooks
{
    std::vector<Json> groups;     // id, name, nature, nature_label, parent_id
    std::vector<Json> accounts;   // id, name, group_id, is_bank, is_cash, is_control, opening (DR positive)
    // Seeded ids stay below 100, so new ones cannot clash with them. demoEntries also relies on
    // this: it gives accounts numbered from 100 an empty ledger.
    int nextGroup = 100;
    int nextAccount = 100;
};

// Turns "ASSET" into "Asset". The empty case must leave first, as there is no first letter to
// raise.
std::string natureLabel(const std::string &nature)
{
    if (nature.empty())
        return "";
    QString label = QString::fromStdString(nature).toLower();
    label[0] = label[0].toUpper();
    return label.toStdString();
}

void seedBooks(DemoBooks &books)
{
    // A parent of 0 makes a top-level group, stored with an empty parent_id.
    const auto group = [&](int id, const char *name, const char *nature, int parent, bool labelled = true) {
        books.groups.push_back(Json{{"id", "grp-" + std::to_string(id)},
                                    {"name", name},
                                    {"nature", nature},
                                    {"nature_label", labelled ? natureLabel(nature) : ""},
                                    {"parent_id", parent ? "grp-" + std::to_string(parent) : ""}});
    };
    group(1, "Current Assets", "ASSET", 0);
    group(2, "Bank Accounts", "ASSET", 1);
    group(3, "Cash-in-Hand", "ASSET", 1);
    group(4, "Sundry Debtors", "ASSET", 1);
    group(5, "Current Liabilities", "LIABILITY", 0);
    group(6, "Sundry Creditors", "LIABILITY", 5);
    group(7, "Sales Accounts", "INCOME", 0);
    group(8, "Purchase Accounts", "EXPENSE", 0);
    group(9, "Indirect Expenses", "EXPENSE", 0);
    group(10, "Capital Account", "EQUITY", 0);
    // The only seeded group without a nature label, so clients meet an empty one too.
    group(11, "Suspense Account", "ASSET", 0, false);
    // The kind sets at most one of the three flags, and an empty kind sets none.
    const auto account = [&](int id, const char *name, int groupId, const char *kind, double opening) {
        books.accounts.push_back(Json{{"id", "acc-" + std::to_string(id)},
                                      {"name", name},
                                      {"group_id", "grp-" + std::to_string(groupId)},
                                      {"is_bank", std::string(kind) == "bank"},
                                      {"is_cash", std::string(kind) == "cash"},
                                      {"is_control", std::string(kind) == "control"},
                                      {"opening", opening}});
    };
    // Openings are signed, so the capital and the two payables are negative. Debits come to
    // 165450.50 and credits to 272950.00, which leaves the seeded books 107499.50 apart.
    account(1, "HDFC Current A/c", 2, "bank", 125000);
    account(2, "Cash", 3, "cash", 8450.5);
    account(3, "Sundry Debtors Control", 4, "control", 32000);
    account(4, "Sales Account", 7, "", 0);
    account(5, "Purchase Account", 8, "", 0);
    account(6, "Rent", 9, "", 0);
    account(7, "Electricity", 9, "", 0);
    account(8, "Owner's Capital", 10, "", -250000);
    account(9, "GST Payable", 5, "", -4200);
    account(10, "Metro Wholesale", 6, "", -18750);
}

// The pointer leads into the vector and is good only until a row is added, so use it within the
// request and do not keep it. It is null when no row has the id.
const Json *findById(const std::vector<Json> &rows, const std::string &id)
{
    for (const Json &row : rows)
        if (row["id"] == id)
            return &row;
    return nullptr;
}

// An account's entries over the year: the same for every year asked, "Sales Account" with 130.
std::vector<Json> demoEntries(const Json &account)
{
    const std::string id = account["id"].get<std::string>();
    // Skips the four characters of "acc-". The number then drives the length, sides and amounts of
    // the ledger, so changing a seeded id changes its figures.
    const int number = std::atoi(id.c_str() + 4);
    // Account 1 gets 7 entries and account 10 gets 34. The 130 of the sales account exceed the
    // default limit of 100 in the ledger route, so its cut-off can be seen.
    const int count = number == 4 ? 130 : (number >= 100 ? 0 : 4 + number * 3);
    static const char *types[] = {"SALES", "RECEIPT", "PAYMENT", "PURCHASE", "CN", "JOURNAL"};
    // The ledger starts on the latest 1 April: from January to March that lies in the previous
    // calendar year.
    const QDate start = QDate(QDate::currentDate().year() - (QDate::currentDate().month() < 4 ? 1 : 0), 4, 1);
    double balance = account["opening"].get<double>();
    std::vector<Json> entries;
    for (int i = 0; i < count; ++i) {
        // The sales account is credited except for each ninth entry. Other accounts are debited in
        // two of three entries.
        const bool debit = number == 4 ? i % 9 == 8 : (i + number) % 3 != 0;
        // Amounts move in steps of 0.25, which doubles hold exactly, so the sums do not drift. For
        // account 1 the first entry is 150 + 70 = 220, a debit that takes 125000 to 125220.
        const double amount = 150 + ((i + 1) * (number * 53 + 17)) % 2400 + (i % 4) * 0.25;
        balance += debit ? amount : -amount;
        const char *type = number == 4 ? (debit ? "CN" : "SALES") : types[size_t(i + number) % 6];
        // Sales entries are 2 days apart and others 7, which keeps the longest ledger inside one
        // year. Some sales entries carry their type in lower case, so a reader should not depend
        // on the case. The balance is sent without its sign, which moves into
        // running_balance_type.
        entries.push_back(Json{{"date", start.addDays(i * (number == 4 ? 2 : 7)).toString(Qt::ISODate).toStdString()},
                               {"voucher_number", std::string(type) + "/" + std::to_string(2400 + i)},
                               {"voucher_type", number == 4 && !debit && i % 5 == 0 ? "sales" : type},
                               {"narration", i % 3 == 0 ? "Settled as per bill dated " +
                                                              start.addDays(i).toString(QStringLiteral("dd/MM")).toStdString()
                                                        : ""},
                               {"debit", money(debit ? amount : 0)},
                               {"credit", money(debit ? 0 : amount)},
                               {"running_balance", money(std::abs(balance))},
                               {"running_balance_type", balance < 0 ? "CR" : "DR"}});
    }
    return entries;
}

struct DemoFigures
{
    double opening = 0;
    double debit = 0;
    double credit = 0;
    // Debit positive, so a negative result means the account closes in credit.
    double closing() const { return opening + debit - credit; }
};

// Adds up the generated ledger again on each call, so the totals match the entries a client sees.
// For account 1 that is 2081.50 debit and 930.75 credit, closing at 126150.75.
DemoFigures figuresOf(const Json &account)
{
    DemoFigures figures;
    figures.opening = account["opening"].get<double>();
    for (const Json &entry : demoEntries(account)) {
        figures.debit += std::stod(entry["debit"].get<std::string>());
        figures.credit += std::stod(entry["credit"].get<std::string>());
    }
    return figures;
}

// Gives an empty name for an id that is not in the books.
std::string groupName(const DemoBooks &books, const std::string &id)
{
    const Json *group = findById(books.groups, id);
    return group ? (*group)["name"].get<std::string>() : "";
}

// ---- parties, opening balances, the year-end ----

struct DemoParty
{
    const char *id;
    const char *name;
    const char *accountId;   // empty: no linked account
    bool customer;
    const char *gstin;
    double creditLimit;
};

// The accountId values point at accounts made by seedBooks and must change with them. The last
// party has no account and a negative credit limit, and the third has an empty gstin, so these
// cases reach the client.
const std::vector<DemoParty> &demoParties()
{
    static const std::vector<DemoParty> parties{
        {"pty-1", "Sharma Traders", "acc-3", true, "27AAPFS1234K1Z5", 50000},
        {"pty-2", "Metro Wholesale", "acc-10", false, "27AABCM5678L1Z2", 0},
        {"pty-3", "Anand Dairy", "acc-5", false, "", 25000},
        {"pty-4", "Green Leaf Foods", "", true, "29AAGCG4321M1Z9", -2500},
    };
    return parties;
}

// Accounts of these natures take their closing balance into the next year. The rest count towards
// the year's profit and start again from zero.
bool balanceSheetNature(const std::string &nature)
{
    return nature == "ASSET" || nature == "LIABILITY" || nature == "EQUITY";
}

// Each year's opening balances by account (debit positive), and each year's kept voucher number.
struct DemoYearEnd
{
    // Keyed by the financial year's id, then by account id. An account without an entry opens at
    // zero.
    std::map<int, std::map<std::string, double>> openings;
    std::map<int, std::string> vouchers;
    // One counter for the whole store, so two years do not get the same running number.
    int nextVoucher = 1;
};

double openingOf(const DemoYearEnd &yearEnd, int year, const std::string &accountId)
{
    // Looks up with find, as operator[] would add an empty year just because someone asked.
    const auto y = yearEnd.openings.find(year);
    if (y == yearEnd.openings.end())
        return 0;
    const auto a = y->second.find(accountId);
    return a == y->second.end() ? 0 : a->second;
}

// The year's figures of an account: its opening for that year and the demo ledger's movement.
DemoFigures yearFigures(const DemoYearEnd &yearEnd, int year, const Json &account)
{
    // Only the opening depends on the year, while the movement is the same in each. Account 1 goes
    // from 125000.00 to 126150.75 in year 1, and with that as its opening reaches 127301.50 in
    // year 2.
    DemoFigures figures = figuresOf(account);
    figures.opening = openingOf(yearEnd, year, account["id"].get<std::string>());
    return figures;
}

// Gives -1 when the text is no whole number; the callers then look the id up with yearById and
// refuse the request if nothing is found.
int yearIdOf(const Json &body, const char *key)
{
    const QString text = jsonString(body, key);
    bool ok = false;
    const int id = text.toInt(&ok);
    return ok ? id : -1;
}

// As with findById, the pointer holds only until a year is added.
const Json *yearById(const std::vector<Json> &years, int id)
{
    for (const Json &year : years)
        if (year.value("id", -1) == id)
            return &year;
    return nullptr;
}

bool matches(const Json &year, const Json &query)
{
    // No query means no filter. Otherwise each key in it has to match, and an empty object lets
    // all years through.
    if (!query.is_object())
        return true;
    for (auto it = query.begin(); it != query.end(); ++it)
        // A flag the year does not carry is false.
        if (year.value(it.key(), it.value().is_boolean() ? Json(false) : Json()) != it.value())
            return false;
    return true;
}
} // namespace

void installDemoBooks(FakeBackend &backend)
{
    auto vouchers = std::make_shared<std::vector<Json>>(demoVouchers());
    onSignedIn(backend, "POST", QStringLiteral("/voucher-register/"), [vouchers](const RecordedRequest &r) {
        const Json body = r.json();
        // A body that is no object is replaced by an empty one, because value() would throw on it.
        // The answer is then the unfiltered first page.
        return voucherRegister(*vouchers, body.is_object() ? body : Json::object());
    });

    auto books = std::make_shared<DemoBooks>();
    seedBooks(*books);
    // Counts the accounts directly in a group. "Current Assets" therefore shows 0 although its
    // sub-groups hold accounts.
    const auto accountsIn = [books](const std::string &groupId) {
        int n = 0;
        for (const Json &account : books->accounts)
            n += account["group_id"] == groupId ? 1 : 0;
        return n;
    };
    onSignedIn(backend, "POST", QStringLiteral("/account-groups/"), [books, accountsIn](const RecordedRequest &r) {
        const Json body = r.json();
        // The same route lists and creates: only an action of "create" adds a group, and anything
        // else falls through to the list.
        if (body.is_object() && body.value("action", std::string()) == "create") {
            const std::string name = body.value("name", std::string());
            const std::string nature = body.value("nature", std::string());
            if (name.empty())
                return FakeResponse::envelope(400, nullptr, QStringLiteral("Name is required"));
            // Names are compared without regard to case, so "cash-in-hand" clashes with
            // "Cash-in-Hand". This refusal has its 400 in the body of an HTTP 200 answer.
            for (const Json &group : books->groups)
                if (QString::fromStdString(group["name"].get<std::string>()).compare(QString::fromStdString(name),
                                                                                     Qt::CaseInsensitive) == 0)
                    return FakeResponse::json(200, Json{{"status", 400},
                                                        {"message", "A group named " + name + " already exists"}});
            // A created group is top-level, whatever parent the request names, and its nature is
            // kept as sent.
            Json group{{"id", "grp-" + std::to_string(books->nextGroup++)},
                       {"name", name},
                       {"nature", nature},
                       {"nature_label", natureLabel(nature)},
                       {"parent_id", ""}};
            books->groups.push_back(group);
            return FakeResponse::envelope(201, group, QStringLiteral("Account group created"));
        }
        Json rows = Json::array();
        for (const Json &group : books->groups) {
            const std::string parent = group["parent_id"].get<std::string>();
            // A top-level group has a null parent_name here, while the detail route sends an empty
            // string.
            rows.push_back(Json{{"id", group["id"]},
                                {"name", group["name"]},
                                {"nature", group["nature"]},
                                {"nature_label", group["nature_label"]},
                                {"parent_name", parent.empty() ? Json(nullptr) : Json(groupName(*books, parent))},
                                {"accounts_count", accountsIn(group["id"].get<std::string>())}});
        }
        return FakeResponse::envelope(200, rows, QStringLiteral("Account groups fetched"));
    });

    onSignedIn(backend, "POST", QStringLiteral("/account-group-detail/"), [books, accountsIn](const RecordedRequest &r) {
        const Json body = r.json();
        const std::string id = body.is_object() ? body.value("group_id", std::string()) : std::string();
        const Json *group = findById(books->groups, id);
        // An unknown or missing id is answered with HTTP 200 and a 404 in the body.
        if (!group)
            return FakeResponse::json(200, Json{{"status", 404}, {"message", "Account group not found"}});
        Json subGroups = Json::array();
        // Looks one level down only; groups below a sub-group are not listed.
        for (const Json &child : books->groups)
            if (child["parent_id"] == id)
                subGroups.push_back(Json{{"name", child["name"]},
                                         {"accounts_count", accountsIn(child["id"].get<std::string>())}});
        Json accounts = Json::array();
        double total = 0;
        for (const Json &account : books->accounts) {
            if (account["group_id"] != id)
                continue;
            const DemoFigures f = figuresOf(account);
            // Signed closings are added, so debit and credit accounts offset each other.
            // Sub-groups add nothing to this total.
            total += f.closing();
            accounts.push_back(Json{{"id", account["id"]},
                                    {"name", account["name"]},
                                    {"opening_balance", money(std::abs(f.opening))},
                                    {"opening_balance_type", f.opening < 0 ? "CR" : "DR"},
                                    {"movement_debit", money(f.debit)},
                                    {"movement_credit", money(f.credit)},
                                    {"closing_balance", money(std::abs(f.closing()))},
                                    {"closing_balance_type", f.closing() < 0 ? "CR" : "DR"}});
        }
        const std::string parent = (*group)["parent_id"].get<std::string>();
        return FakeResponse::envelope(200,
                                      Json{{"name", (*group)["name"]},
                                           {"nature", (*group)["nature"]},
                                           {"parent_name", parent.empty() ? "" : groupName(*books, parent)},
                                           {"group_closing_balance", money(std::abs(total))},
                                           {"group_closing_balance_type", total < 0 ? "CR" : "DR"},
                                           {"sub_groups", subGroups},
                                           {"accounts", accounts}},
                                      QStringLiteral("Account group fetched"));
    });

    onSignedIn(backend, "POST", QStringLiteral("/accounts/"), [books](const RecordedRequest &r) {
        const Json body = r.json();
        if (body.is_object() && body.value("action", std::string()) == "create") {
            const std::string name = body.value("name", std::string());
            const std::string groupId = body.value("group_id", std::string());
            // Checking the group here means a new account points at one that exists, and no route
            // in these books removes groups.
            if (name.empty() || !findById(books->groups, groupId))
                return FakeResponse::envelope(400, nullptr, QStringLiteral("A name and a group are required"));
            // The number starts at 100, so demoEntries gives the account no movement, and with a
            // zero opening its figures are all zero. The opening must be present, because
            // figuresOf reads it without a default.
            Json account{{"id", "acc-" + std::to_string(books->nextAccount++)},
                         {"name", name},
                         {"group_id", groupId},
                         {"is_bank", body.value("is_bank", false)},
                         {"is_cash", body.value("is_cash", false)},
                         {"is_control", body.value("is_control", false)},
                         {"opening", 0.0}};
            books->accounts.push_back(account);
            return FakeResponse::envelope(201, Json{{"id", account["id"]}, {"name", name}},
                                          QStringLiteral("Account created"));
        }
        Json rows = Json::array();
        for (const Json &account : books->accounts) {
            const Json *group = findById(books->groups, account["group_id"].get<std::string>());
            rows.push_back(Json{{"id", account["id"]},
                                {"name", account["name"]},
                                {"group_name", group ? (*group)["name"] : Json("")},
                                {"nature", group ? (*group)["nature"] : Json("")},
                                {"is_bank", account["is_bank"]},
                                {"is_cash", account["is_cash"]},
                                {"is_control", account["is_control"]}});
        }
        return FakeResponse::envelope(200, rows, QStringLiteral("Accounts fetched"));
    });

    onSignedIn(backend, "POST", QStringLiteral("/account-detail/"), [books](const RecordedRequest &r) {
        const Json body = r.json();
        // Anything but an object is treated as an empty id, which finds no account.
        const Json *account =
            findById(books->accounts, body.is_object() ? body.value("account_id", std::string()) : std::string());
        if (!account)
            return FakeResponse::json(200, Json{{"status", 404}, {"message", "Account not found"}});
        const Json *group = findById(books->groups, (*account)["group_id"].get<std::string>());
        // Uses the seeded opening, not the one of a particular financial year.
        const DemoFigures f = figuresOf(*account);
        return FakeResponse::envelope(200,
                                      Json{{"id", (*account)["id"]},
                                           {"name", (*account)["name"]},
                                           {"group_name", group ? (*group)["name"] : Json("")},
                                           {"nature", group ? (*group)["nature"] : Json("")},
                                           {"opening_balance", money(std::abs(f.opening))},
                                           {"opening_balance_type", f.opening < 0 ? "CR" : "DR"},
                                           {"period_debit", money(f.debit)},
                                           {"period_credit", money(f.credit)},
                                           {"closing_balance", money(std::abs(f.closing()))},
                                           {"closing_balance_type", f.closing() < 0 ? "CR" : "DR"}},
                                      QStringLiteral("Account fetched"));
    });

    onSignedIn(backend, "POST", QStringLiteral("/account-ledger/"), [books](const RecordedRequest &r) {
        const Json body = r.json();
        const Json *account =
            findById(books->accounts, body.is_object() ? body.value("account_id", std::string()) : std::string());
        if (!account)
            return FakeResponse::json(200, Json{{"status", 404}, {"message", "Account not found"}});
        const std::vector<Json> entries = demoEntries(*account);
        // A negative limit counts as 0. Only the transactions are cut: the sales account sends 100
        // of them by default but reports a count of 130.
        const size_t limit = size_t(std::max(0, body.value("limit", 100)));
        Json transactions = Json::array();
        for (size_t i = 0; i < entries.size() && i < limit; ++i)
            transactions.push_back(entries[i]);
        return FakeResponse::json(200, Json{{"status", 200},
                                            {"message", "Ledger fetched"},
                                            {"response", {{"transactions", transactions}}},
                                            {"count", entries.size()}});
    });

    auto years = std::make_shared<std::vector<Json>>();
    // Takes each year by value because a field is added. The creation time is made up from the
    // start date.
    for (Json year : demoFinancialYears()) {
        year["created_at"] = year["start_date"].get<std::string>() + "T09:00:00Z";
        years->push_back(year);
    }

    onSignedIn(backend, "POST", QStringLiteral("/financial-years/"), [years](const RecordedRequest &) {
        Json rows = Json::array();
        for (const Json &year : *years) {
            Json row = year;
            // This list leaves out created_at but keeps the label; the operations route does the
            // opposite.
            row.erase("created_at");
            rows.push_back(row);
        }
        return FakeResponse::envelope(200, rows, QStringLiteral("Financial years fetched"));
    });

    onSignedIn(backend, "POST", QStringLiteral("/financial-year-operations/"), [years](const RecordedRequest &r) {
        const Json body = r.json();
        // Only the JSON value true creates a year. The string "true" or the number 1 leads to the
        // listing below.
        if (body.is_object() && body.value("create", Json()) == Json(true)) {
            const QDate start = QDate::fromString(jsonString(body, "start_date"), QStringLiteral("yyyy-MM-dd"));
            const QDate end = QDate::fromString(jsonString(body, "end_date"), QStringLiteral("yyyy-MM-dd"));
            // A text that does not fit the format gives an invalid date and is refused too. A year
            // may start and end on the same day.
            if (!start.isValid() || !end.isValid() || end < start)
                return FakeResponse::envelope(400, nullptr, QStringLiteral("Enter a valid start and end date"));
            for (const Json &year : *years) {
                const QDate s = QDate::fromString(jsonString(year, "start_date"), QStringLiteral("yyyy-MM-dd"));
                const QDate e = QDate::fromString(jsonString(year, "end_date"), QStringLiteral("yyyy-MM-dd"));
                // Two ranges overlap when each starts no later than the other ends. Sharing a
                // single day is enough, while a year starting on 1 April may follow one that ends
                // on 31 March.
                if (start <= e && s <= end)
                    return FakeResponse::envelope(400, nullptr,
                                                  QStringLiteral("Overlaps %1").arg(jsonString(year, "label")));
            }
            // One more than the highest id in use, or 1 when there are no years.
            int next = 1;
            for (const Json &year : *years)
                next = std::max(next, year.value("id", 0) + 1);
            // Safe to cut up in labelOf, as both texts have passed the date check above.
            const std::string startText = body["start_date"].get<std::string>();
            const std::string endText = body["end_date"].get<std::string>();
            Json year{{"id", next},
                      {"label", labelOf(startText, endText)},
                      {"start_date", startText},
                      {"end_date", endText},
                      {"is_active", body.value("is_active", false)},
                      {"is_locked", body.value("is_locked", false)},
                      {"created_at", QDate::currentDate().toString(Qt::ISODate).toStdString() + "T09:00:00Z"}};
            years->push_back(year);
            return FakeResponse::envelope(201, operationsRecord(year), QStringLiteral("Financial year created"));
        }
        // Newest start first, as the screen asks ("-start_date").
        std::vector<Json> chosen;
        // Without a query object all years are chosen.
        for (const Json &year : *years)
            if (matches(year, body.is_object() ? body.value("query", Json()) : Json()))
                chosen.push_back(year);
        std::sort(chosen.begin(), chosen.end(), [](const Json &a, const Json &b) {
            return a["start_date"].get<std::string>() > b["start_date"].get<std::string>();
        });
        // At most 50 rows are sent unless a limit is given, while count tells how many years
        // matched before the cut.
        Json rows = Json::array();
        for (const Json &year : chosen)
            if (rows.size() < size_t(body.is_object() ? body.value("limit", 50) : 50))
                rows.push_back(operationsRecord(year));
        return FakeResponse::json(200, Json{{"status", 200},
                                            {"message", "Financial years fetched"},
                                            {"response", rows},
                                            {"count", chosen.size()}});
    });

    // The year-end: the earliest year opens with the accounts' seeded balances, the next with the
    // earlier year's closing balances of the balance-sheet accounts (as a carry-forward leaves them).
    auto yearEnd = std::make_shared<DemoYearEnd>();
    // Must run before the next loop, which reads these openings through yearFigures. Without them
    // year 2 would start from the movements alone.
    for (const Json &account : books->accounts)
        yearEnd->openings[1][account["id"].get<std::string>()] = account["opening"].get<double>();
    for (const Json &account : books->accounts) {
        const Json *group = findById(books->groups, account["group_id"].get<std::string>());
        // Income and expense accounts get no entry and so open year 2 at zero. The bank account
        // opens at 126150.75, its closing balance in year 1.
        if (group && balanceSheetNature((*group)["nature"].get<std::string>()))
            yearEnd->openings[2][account["id"].get<std::string>()] = yearFigures(*yearEnd, 1, account).closing();
    }

    onSignedIn(backend, "POST", QStringLiteral("/parties/"), [books](const RecordedRequest &) {
        Json rows = Json::array();
        for (const DemoParty &party : demoParties()) {
            // A party without a linked account has an empty id, which matches no row and gives an
            // empty account_name.
            const Json *account = findById(books->accounts, party.accountId);
            Json row{{"party_id", party.id}, {"name", party.name}};
            row["account_name"] = account ? (*account)["name"] : Json("");
            row["is_customer"] = party.customer;
            row["gstin"] = party.gstin;
            row["credit_limit"] = money(party.creditLimit);
            rows.push_back(row);
        }
        return FakeResponse::envelope(200, rows, QStringLiteral("Parties fetched"));
    });
    onSignedIn(backend, "POST", QStringLiteral("/party-detail/"), [books](const RecordedRequest &r) {
        const Json body = r.json();
        const std::string id = body.is_object() ? body.value("party_id", std::string()) : std::string();
        for (const DemoParty &party : demoParties()) {
            // Compares text, since one side is a std::string.
            if (id != party.id)
                continue;
            const Json *account = findById(books->accounts, party.accountId);
            Json detail{{"name", party.name},
                        {"gstin", party.gstin},
                        {"party_type", party.customer ? "CUSTOMER" : "VENDOR"},
                        {"account_id", account ? party.accountId : ""}};
            // Such a party has a null outstanding and an empty ledger instead of zero amounts.
            if (!account) {
                detail["outstanding"] = nullptr;
                detail["ledger"] = Json::array();
                return FakeResponse::envelope(200, detail, QStringLiteral("Party fetched"));
            }
            // The same figures as the linked account's own ledger shows.
            const double closing = figuresOf(*account).closing();
            // Both amounts keep their sign here, with the direction beside them: below zero the
            // store owes the party. A balance of exactly zero is called receivable.
            detail["outstanding"] = Json{{"net_payable_or_receivable", money(closing)},
                                         {"direction", closing < 0 ? "PAYABLE" : "RECEIVABLE"},
                                         {"closing_balance", money(closing)},
                                         {"closing_balance_type", closing < 0 ? "CR" : "DR"}};
            Json ledger = Json::array();
            // Copies the account's entries without their narration.
            for (const Json &entry : demoEntries(*account))
                ledger.push_back(Json{{"date", entry["date"]},
                                      {"voucher_number", entry["voucher_number"]},
                                      {"voucher_type", entry["voucher_type"]},
                                      {"debit", entry["debit"]},
                                      {"credit", entry["credit"]},
                                      {"running_balance", entry["running_balance"]},
                                      {"running_balance_type", entry["running_balance_type"]}});
            detail["ledger"] = ledger;
            return FakeResponse::envelope(200, detail, QStringLiteral("Party fetched"));
        }
        return FakeResponse::json(200, Json{{"status", 404}, {"message", "Party not found"}});
    });

    onSignedIn(backend, "POST", QStringLiteral("/opening-balances-master/"), [books, yearEnd, years](const RecordedRequest &r) {
        const int year = yearIdOf(r.json(), "financial_year_id");
        if (!yearById(*years, year))
            return FakeResponse::json(200, Json{{"status", 404}, {"message", "Financial year not found"}});
        Json records = Json::array();
        double debit = 0;
        double credit = 0;
        const auto y = yearEnd->openings.find(year);
        // A year nobody has carried balances into has no entry. It answers with no records and
        // zero totals, which count as balanced.
        if (y != yearEnd->openings.end()) {
            // Walks the accounts and not the map, whose text order would put acc-10 before acc-2.
            for (const Json &account : books->accounts) {
                const auto a = y->second.find(account["id"].get<std::string>());
                // Skips accounts without an opening and those whose amount would print as 0.00.
                if (a == y->second.end() || std::abs(a->second) < 0.005)
                    continue;
                const double amount = a->second;
                (amount < 0 ? credit : debit) += std::abs(amount);
                // Control accounts come one-sided with their side; the rest with both columns.
                if (account["is_control"] == Json(true))
                    records.push_back(Json{{"account_name", account["name"]},
                                           {"balance_type", "Account"},
                                           {"amount", money(std::abs(amount))},
                                           {"balance_entry_type", amount < 0 ? "cr" : "dr"}});
                else
                    records.push_back(Json{{"name", account["name"]},
                                           {"type", "Account"},
                                           {"debit", money(amount < 0 ? 0 : amount)},
                                           {"credit", money(amount < 0 ? -amount : 0)}});
            }
        }
        // Negative when credits are larger: the seeded first year gives 165450.50 - 272950.00 =
        // -107499.50.
        const double gap = debit - credit;
        return FakeResponse::envelope(200,
                                      Json{{"records", records},
                                           {"summary", {{"total_debit", money(debit)},
                                                        {"total_credit", money(credit)},
                                                        {"gap", money(gap)},
                                                        {"is_balanced", std::abs(gap) < 0.005}}}},
                                      QStringLiteral("Opening balances fetched"));
    });

    onSignedIn(backend, "POST", QStringLiteral("/generate-opening-voucher/"), [yearEnd, years](const RecordedRequest &r) {
        const int year = yearIdOf(r.json(), "financial_year_id");
        const Json *row = yearById(*years, year);
        if (!row)
            return FakeResponse::json(200, Json{{"status", 400}, {"response", {{"message", "Financial year not found"}}}});
        // operator[] adds an empty text for a year without a voucher, and the reference lets the
        // line below fill it in place.
        std::string &number = yearEnd->vouchers[year];
        // Has to be read before the number is set, as an empty number is the sign that no voucher
        // exists yet. Asking again keeps the number and answers 200 instead of 201.
        const bool created = number.empty();
        if (created)
            number = "OB/" + (*row)["label"].get<std::string>().substr(3) + "/" +
                     QStringLiteral("%1").arg(yearEnd->nextVoucher++, 4, 10, QLatin1Char('0')).toStdString();
        // Signed openings cancel out when the books agree. What remains is the difference named in
        // the warning, and half a hundredth is allowed for rounding.
        double sum = 0;
        for (const auto &[account, amount] : yearEnd->openings[year])
            sum += amount;
        Json answer{{"voucher_number", number}};
        if (std::abs(sum) >= 0.005)
            answer["warning"] = "Opening balances differ by " + money(std::abs(sum)) + "; the difference was posted to Suspense Account.";
        return FakeResponse::envelope(created ? 201 : 200, answer,
                                      created ? QStringLiteral("Opening voucher created") : QStringLiteral("Opening voucher updated"));
    });

    onSignedIn(backend, "POST", QStringLiteral("/carry-forward-balances/"), [books, yearEnd, years](const RecordedRequest &r) {
        const Json body = r.json();
        const int from = yearIdOf(body, "from_financial_year_id");
        const int to = yearIdOf(body, "to_financial_year_id");
        // Both refusals come before anything is changed, so a failed request leaves the openings
        // as they were.
        if (!yearById(*years, from) || !yearById(*years, to))
            return FakeResponse::json(200, Json{{"status", 400}, {"response", "Choose two financial years of the store."}});
        if (from == to)
            return FakeResponse::json(200, Json{{"status", 400}, {"response", "Source and target must be different years."}});
        // Collected apart and stored in one go below, so that the source year's figures are read
        // in full first.
        std::map<std::string, double> carried;
        double profit = 0;
        int accounts = 0;
        for (const Json &account : books->accounts) {
            const Json *group = findById(books->groups, account["group_id"].get<std::string>());
            // Starts from the openings of the source year. Later years are not updated by
            // themselves: after a change in year 1, year 2 has to be carried again before year 3.
            const DemoFigures f = yearFigures(*yearEnd, from, account);
            if (group && balanceSheetNature((*group)["nature"].get<std::string>())) {
                carried[account["id"].get<std::string>()] = f.closing();
                ++accounts;
            } else {
                // Closings are debit positive, so subtracting turns income into a plus. Sales
                // closing at -500 and rent at 300 give a profit of 200.
                profit -= f.closing();   // income closes in credit
            }
        }
        // Replaces the target year's openings altogether. Carrying twice gives the same result and
        // does not add up.
        yearEnd->openings[to] = carried;
        std::string &number = yearEnd->vouchers[to];
        // An existing voucher keeps its number, whether it came from here or from the generate
        // route; both draw on the same counter. For the label "FY 2026-27" the first number is
        // OB/2026-27/0001.
        if (number.empty())
            number = "OB/" + (*yearById(*years, to))["label"].get<std::string>().substr(3) + "/" +
                     QStringLiteral("%1").arg(yearEnd->nextVoucher++, 4, 10, QLatin1Char('0')).toStdString();
        // The profit is reported but not added to the openings. The inventory count is a fixed
        // figure, as these books hold no stock.
        return FakeResponse::envelope(201,
                                      Json{{"balance_sheet_accounts_carried", accounts},
                                           {"inventory_items_carried", 24},
                                           {"net_profit", money(profit)},
                                           {"is_profit", profit >= 0},
                                           {"ob_voucher_generated", true},
                                           {"ob_voucher_error", ""}},
                                      QStringLiteral("Balances carried forward"));
    });

    // The trial balance of a year from the demo ledgers. The earliest year shows the seeded books as
    // they are (not balanced); later years post what does not agree to the suspense account, as the
    // back-end does once an opening voucher exists, so they balance.
    onSignedIn(backend, "POST", QStringLiteral("/trial-balance/"), [books, yearEnd, years](const RecordedRequest &r) {
        const int year = yearIdOf(r.json(), "financial_year_id");
        if (!yearById(*years, year))
            return FakeResponse::json(200, Json{{"status", 400}, {"response", "Financial year not found"}});
        Json accounts = Json::array();
        // In order: opening debit and credit, period debit and credit, closing debit and credit.
        // The figures array in add uses the same order.
        double sums[6] = {};
        const auto add = [&](const std::string &name, const std::string &group, const std::string &nature, double opening,
                             double debit, double credit) {
            const double closing = opening + debit - credit;
            // Splits a signed balance into two columns with at most one filled: an opening of
            // -4200 becomes 0 in debit and 4200 in credit.
            const double figures[6] = {opening > 0 ? opening : 0, opening < 0 ? -opening : 0, debit, credit,
                                       closing > 0 ? closing : 0, closing < 0 ? -closing : 0};
            for (int i = 0; i < 6; ++i)
                sums[i] += figures[i];
            accounts.push_back(Json{{"account_name", name},
                                    {"group", group},
                                    {"nature", natureLabel(nature)},
                                    {"opening_balance_dr", money(figures[0])},
                                    {"opening_balance_cr", money(figures[1])},
                                    {"period_debit", money(figures[2])},
                                    {"period_credit", money(figures[3])},
                                    {"closing_balance_dr", money(figures[4])},
                                    {"closing_balance_cr", money(figures[5])}});
        };
        // Has to finish before the suspense row, which is worked out from the sums of these rows.
        for (const Json &account : books->accounts) {
            const Json *group = findById(books->groups, account["group_id"].get<std::string>());
            const DemoFigures f = yearFigures(*yearEnd, year, account);
            add(account["name"].get<std::string>(), group ? (*group)["name"].get<std::string>() : "",
                group ? (*group)["nature"].get<std::string>() : "", f.opening, f.debit, f.credit);
        }
        // The row is added to other years even when nothing is left to post.
        if (year != 1) {
            // Taken from the sums before add changes them. With openings of 100 debit and 160
            // credit the row opens at 60 in debit.
            const double opening = sums[1] - sums[0];
            // Only one of the two is above zero, the one that lifts the smaller side. Period
            // totals of 50 debit and 80 credit add a debit of 30. Once openings and movements
            // agree, the closings agree as well.
            const double debit = std::max(0.0, sums[3] - sums[2]);
            const double credit = std::max(0.0, sums[2] - sums[3]);
            add("Suspense Account", "Suspense Account", "ASSET", opening, debit, credit);
        }
        // The period columns need no test of their own: a closing difference is the opening
        // difference plus the period difference, so when the first two vanish the third does too.
        // Year 1 fails on its openings.
        const bool balanced = std::abs(sums[4] - sums[5]) < 0.005 && std::abs(sums[0] - sums[1]) < 0.005;
        return FakeResponse::envelope(200,
                                      Json{{"accounts", accounts},
                                           {"totals", {{"opening_balance_dr", money(sums[0])},
                                                       {"opening_balance_cr", money(sums[1])},
                                                       {"period_debit", money(sums[2])},
                                                       {"period_credit", money(sums[3])},
                                                       {"closing_balance_dr", money(sums[4])},
                                                       {"closing_balance_cr", money(sums[5])},
                                                       {"is_balanced", balanced}}}},
                                      QStringLiteral("Trial balance fetched"));
    });
}
