/*
 * Turns the JSON report of a balance sheet, a profit and loss statement or a cash flow statement
 * into a flat list of rows ready to paint. Each builder adds a heading and then walks the report
 * in print order through small lookup helpers, which read a missing or mistyped member as null or
 * as an empty container, so a partly filled report still gives a readable page. Nothing is summed
 * here: totals, differences and flags are taken from the report as sent, and only wording, colour
 * and visibility are decided. The builders do not call the require functions, so a caller that
 * wants a foreign map refused has to run those first.
 */
#include "statements/statement_rows.h"
#include "core/format.h"
#include "core/readable_records.h"
#include <QStringList>


namespace {

// A member of a map; null when the map is no map or lacks it.
const Json &statementMember(const Json &map, const char *key)
{
    // A static, because the function returns a reference and a local null would be gone by the
    // time the caller reads it.
    static const Json none;
    // Tested first so that lookups can be chained: a null, a list or a number passed as the map
    // simply yields null.
    if (!map.is_object())
        return none;
    const auto it = map.find(key);
    // The result points into `map` itself, so it may be used only while that report lives
    // unchanged; do not pass a temporary.
    return it == map.end() ? none : *it;
}

// A member that must be a map; anything else counts as an empty map.
const Json &statementMap(const Json &map, const char *key)
{
    // Lets callers nest lookups without a test between them, as in
    // statementMap(statementMap(report, side), key): a missing side gives an empty map, and so
    // does the section looked up in it.
    static const Json empty = Json::object();
    const Json &value = statementMember(map, key);
    return value.is_object() ? value : empty;
}

// A member that must be a list; anything else counts as an empty list.
const Json &statementList(const Json &map, const char *key)
{
    // A range-for over this runs zero times, so a missing list adds no rows. Without the type
    // check a lone number in the list's place would be walked as one entry.
    static const Json empty = Json::array();
    const Json &value = statementMember(map, key);
    return value.is_array() ? value : empty;
}

// For names, dates and labels. Null is handled here so that it gives an empty text, whatever
// jsonText would write for it; amounts go through the Format functions instead.
QString statementText(const Json &map, const char *key)
{
    const Json &value = statementMember(map, key);
    return value.is_null() ? QString() : jsonText(value);
}

// The year chip's text: the report's own label, else the one the hub knows.
QString yearOf(const Json &report, const QString &label)
{
    // Only a missing or null "fy_label" falls back to `label`; an empty text in the report would
    // still win, and addHeading then leaves the chip out.
    const Json &own = statementMember(report, "fy_label");
    return own.is_null() ? label : jsonText(own);
}

// Only the JSON value true counts as set.
bool flagSet(const Json &map, const char *key)
{
    // The type is tested before get<bool>(), which throws on a value of another type. The text
    // "true" and the number 1 therefore count as not set.
    const Json &value = statementMember(map, key);
    return value.is_boolean() && value.get<bool>();
}

// The balance sheet hides only amounts that read as zero (absent reads 0.00); a text that is no
// number is shown as it came rather than vanishing.
bool shownOnBalanceSheet(const Json &value)
{
    // An absent amount is hidden here, before the test below, which would otherwise take a value
    // without a number as one to show.
    if (value.is_null())
        return false;
    const std::optional<double> amount = Format::readAmount(value);
    // The order matters: the optional is tested before it is read. A total of 0 gives false,
    // -250.5 gives true, and a text that readAmount cannot read gives true.
    return !amount || *amount != 0.0;
}

// Adds two rows, or three when the year is known, so code that works on the finished list must not
// count on a fixed position for what follows the heading.
void addHeading(QList<StatementRow> &rows, const QString &title, const QString &subtitle, const QString &year)
{
    // Designated initialisers must keep the order in which StatementRow declares its fields. Those
    // left out keep their defaults, here card 0 and inset 24.
    rows.append({.kind = StatementRow::Kind::Title, .label = title, .weight = StatementRow::Weight::Heavy, .size = 16});
    rows.append({.kind = StatementRow::Kind::Subtitle, .label = subtitle, .tone = StatementRow::Tone::Muted, .size = 12});
    if (!year.isEmpty())
        rows.append({.kind = StatementRow::Kind::YearChip, .label = year, .tone = StatementRow::Tone::Accent,
                     .weight = StatementRow::Weight::Bold, .size = 11});
}

// Serves the balance sheet and the profit and loss statement; the cash flow statement puts a plain
// rule in this place.
void addColumns(QList<StatementRow> &rows)
{
    // Both tones are given because the painter reads amountTone on its own and its default is Ink,
    // not the label's tone.
    rows.append({.kind = StatementRow::Kind::Columns, .label = QStringLiteral("PARTICULARS"),
                 .amount = QStringLiteral("AMOUNT (\u20B9)"), .tone = StatementRow::Tone::Muted,
                 .amountTone = StatementRow::Tone::Muted, .weight = StatementRow::Weight::Bold, .size = 11});
}

// Used for the balance sheet's sections and for the two lists under the operating activities. The
// amount stays empty, so the row is a label alone.
void addSmallHeading(QList<StatementRow> &rows, const QString &text)
{
    rows.append({.kind = StatementRow::Kind::SmallHeading, .label = text, .tone = StatementRow::Tone::Muted,
                 .amountTone = StatementRow::Tone::Muted, .weight = StatementRow::Weight::Bold, .size = 11});
}

// ---- balance sheet ----

struct BalanceLine
{
    // Looked up in the section's map. The block found there holds the "total" that decides whether
    // the line appears at all, and it may hold "groups".
    const char *key;
    // UTF-8 text, converted when the row is built.
    const char *label;
    const char *subLine = nullptr;   // the member of a named sub-line instead of group rows
    // Needed whenever subLine is set; left null, the sub-line would show an amount without a
    // label.
    const char *subLabel = nullptr;
    bool noGroups = false;           // nothing after the line
    bool highlight = false;          // the sub-line in the highlight colour
};

// One numbered block of the balance sheet. Its data is found at report[side][key], and the lines
// are looked up inside that map.
struct BalanceSection
{
    const char *heading;
    const char *side;    // "equity_and_liabilities" or "assets"
    const char *key;
    // Print order, which the letters (a), (b) and so on in the labels also spell out; moving a
    // line means relettering.
    QList<BalanceLine> lines;
    // When set, a subtotal also needs at least one visible line above it; otherwise a non-zero
    // subtotal is shown even under a bare heading.
    bool subtotalNeedsLine = false;
};

// The layout of the balance sheet as data, built on the first call and shared afterwards.
// balanceSheet picks the sections by index, 0 to 2 for the liabilities side and 3 to 4 for the
// assets, so adding, removing or moving one means changing those loops too.
const QList<BalanceSection> &balanceSections()
{
    // The values are positional. In a line the fifth is noGroups, set for Share Capital, and the
    // sixth is highlight, set for Reserves & Surplus; the `true` after the lines of the
    // non-current assets is subtotalNeedsLine.
    static const QList<BalanceSection> sections{
        {"1. SHAREHOLDERS' FUNDS", "equity_and_liabilities", "shareholders_funds",
         {{"share_capital", "(a) Share Capital", nullptr, nullptr, true},
          {"reserves_and_surplus", "(b) Reserves & Surplus", "net_profit_for_period", "Net Profit Transferred", false,
           true}}},
        {"2. NON-CURRENT LIABILITIES", "equity_and_liabilities", "non_current_liabilities",
         {{"long_term_borrowings", "(a) Long Term Borrowings"},
          {"deferred_tax_liabilities", "(b) Deferred Tax Liabilities"},
          {"other_long_term_liabilities", "(c) Other Long Term Liabilities"}}},
        {"3. CURRENT LIABILITIES", "equity_and_liabilities", "current_liabilities",
         {{"short_term_borrowings", "(a) Short Term Borrowings"},
          {"trade_payables", "(b) Trade Payables"},
          {"duties_and_taxes", "(c) Duties & Taxes"},
          {"provisions", "(d) Provisions"},
          {"other_current_liabilities", "(e) Other Current Liabilities"}}},
        {"1. NON-CURRENT ASSETS", "assets", "non_current_assets",
         {{"tangible_fixed_assets", "(a) Tangible Fixed Assets"},
          {"intangible_assets", "(b) Intangible Assets"},
          {"capital_work_in_progress", "(c) Capital Work in Progress"},
          {"non_current_investments", "(d) Non-Current Investments"},
          {"long_term_loans_and_advances", "(e) Long Term Loans & Advances"},
          {"other_non_current_assets", "(f) Other Non-Current Assets"}},
         true},
        {"2. CURRENT ASSETS", "assets", "current_assets",
         {{"inventories", "(a) Inventories", "closing_stock", "Closing Stock"},
          {"trade_receivables", "(b) Trade Receivables"},
          {"cash_and_cash_equivalents", "(c) Cash & Cash Equivalents"},
          {"short_term_loans_and_advances", "(d) Short Term Loans & Advances"},
          {"other_current_assets", "(e) Other Current Assets"}}},
    };
    return sections;
}

// Adds the heading, then each line with a visible total, followed by its named sub-line or its
// groups, and last the subtotal. Trade payables of 500 with groups of 300 and 200 give one bold
// row and two muted ones; with a total of 0 the line goes and its groups go with it, whatever they
// hold.
void addBalanceSection(QList<StatementRow> &rows, const Json &report, const BalanceSection &section)
{
    using StatementRows::balanceSheetAmount;
    // Added before anything is known about the section, so the numbering 1, 2, 3 has no holes when
    // a section is empty.
    addSmallHeading(rows, QString::fromUtf8(section.heading));
    // If the side or the section is missing this is an empty map; each total below then reads as
    // null and only the heading remains.
    const Json &map = statementMap(statementMap(report, section.side), section.key);
    bool anyLine = false;
    for (const BalanceLine &line : section.lines) {
        const Json &block = statementMap(map, line.key);
        const Json &total = statementMember(block, "total");
        if (!shownOnBalanceSheet(total))
            continue;
        // Counts lines alone, not sub-lines or groups, and is read once, for the subtotal.
        anyLine = true;
        rows.append({.kind = StatementRow::Kind::Line, .label = QString::fromUtf8(line.label),
                     .amount = balanceSheetAmount(total), .weight = StatementRow::Weight::Bold,
                     .amountWeight = StatementRow::Weight::Bold, .inset = 38});
        // A line with a named sub-line does not list its groups, not even when that sub-line is
        // hidden for being zero.
        if (line.subLine) {
            const Json &sub = statementMember(block, line.subLine);
            if (shownOnBalanceSheet(sub)) {
                const StatementRow::Tone tone = line.highlight ? StatementRow::Tone::Highlight : StatementRow::Tone::Muted;
                rows.append({.kind = StatementRow::Kind::Line, .label = QString::fromUtf8(line.subLabel),
                             .amount = balanceSheetAmount(sub), .tone = tone, .amountTone = tone, .inset = 52,
                             .size = 13});
            }
        } else if (!line.noGroups) {
            for (const Json &group : statementList(block, "groups")) {
                // An entry that is no map has neither a name nor a total to show, so it is passed
                // over and the rest of the list still appears.
                if (!group.is_object())
                    continue;
                // Groups are not tested for zero as lines are: one whose total is zero or missing
                // keeps its row. The inset equals that of the line above, so smaller muted text is
                // what tells them apart.
                rows.append({.kind = StatementRow::Kind::Line, .label = statementText(group, "group"),
                             .amount = balanceSheetAmount(statementMember(group, "total")),
                             .tone = StatementRow::Tone::Muted, .amountTone = StatementRow::Tone::Muted, .inset = 38, .size = 13});
            }
        }
    }
    const Json &subtotal = statementMember(map, "total");
    // The subtotal is the report's own figure, not the sum of the visible lines. Say it is 900 and
    // no line is visible: under the current assets it is still shown, under the non-current assets
    // it is left out.
    if (shownOnBalanceSheet(subtotal) && (anyLine || !section.subtotalNeedsLine))
        rows.append({.kind = StatementRow::Kind::Subtotal, .amount = balanceSheetAmount(subtotal),
                     .amountWeight = StatementRow::Weight::Bold});
}

// A grand total the report lacks is not a zero: it reads "—".
QString grandTotal(const Json &value)
{
    // The row of a grand total is added in any case, so absence needs a mark of its own, whereas a
    // line without a total is simply left out. A zero that was sent is formatted as an amount.
    return value.is_null() ? QStringLiteral("\u2014") : StatementRows::balanceSheetAmount(value);
}

// ---- profit and loss, cash flow ----

StatementRow signedRow(const QString &label, const Json &amount, StatementRow::Kind kind = StatementRow::Kind::Line)
{
    // Text and colour come from the same value, so an amount with a minus also takes the loss
    // colour, while the label stays in the default Ink. The helpers below start from this row and
    // change only kind, weight, label tone, inset or size.
    return {.kind = kind, .label = label, .amount = StatementRows::signedAmount(amount),
            .amountTone = StatementRows::signTone(amount), .amountWeight = StatementRow::Weight::SemiBold};
}

// The ordinary line: a label in normal weight beside a semi-bold amount.
StatementRow plainRow(const QString &label, const Json &amount) { return signedRow(label, amount); }

// Sets both weights, since label and amount carry their own; size and inset stay at the defaults.
StatementRow boldRow(const QString &label, const Json &amount)
{
    StatementRow row = signedRow(label, amount);
    row.weight = StatementRow::Weight::Bold;
    row.amountWeight = StatementRow::Weight::Bold;
    return row;
}

// Mutes the label only: amountTone keeps the colour of the sign, so a negative entry still stands
// out. A size of 13.5 is rounded to 14 when the font is made, while 13 stays 13.
StatementRow indentedRow(const QString &label, const Json &amount, qreal size)
{
    StatementRow row = signedRow(label, amount);
    row.tone = StatementRow::Tone::Muted;
    row.inset = 38;
    row.size = size;
    return row;
}

// The kind is what makes the painter draw the shaded box; the weights alone would give a heavy but
// unboxed line.
StatementRow boxRow(const QString &label, const Json &amount)
{
    StatementRow row = signedRow(label, amount, StatementRow::Kind::TotalBox);
    row.weight = StatementRow::Weight::Heavy;
    row.amountWeight = StatementRow::Weight::Heavy;
    return row;
}

} // namespace

// The hyphen is the one difference from signedAmount, so the same negative figure carries "-" on
// the balance sheet and "−" on the other two statements.
QString StatementRows::balanceSheetAmount(const Json &value)
{
    return Format::signedGroupedText(value, Format::Minus::Hyphen);
}

QString StatementRows::signedAmount(const Json &value) { return Format::signedGroupedText(value); }

StatementRow::Tone StatementRows::signTone(const Json &value)
{
    // Zero and a text that is no number both end as Ink. profitLoss also uses this result to tell
    // a profit from a loss when the flag is missing, so a change in what counts as Loss changes
    // that panel as well.
    const std::optional<double> amount = Format::readAmount(value);
    return amount && *amount < 0 ? StatementRow::Tone::Loss : StatementRow::Tone::Ink;
}

// Works on pieces between spaces and keeps the empty ones, which is how a doubled underscore
// survives: "a__b" becomes "a  b", splits into "a", "" and "b", and is joined again as "A  B".
QString StatementRows::readableKey(const QString &key)
{
    // The copy is needed because replace works in place and `key` is const.
    QStringList pieces = QString(key).replace(QLatin1Char('_'), QLatin1Char(' ')).split(QLatin1Char(' '));
    // An empty piece has no first character to change and must be skipped. The other letters are
    // left alone, so "userID" becomes "UserID".
    for (QString &piece : pieces)
        if (!piece.isEmpty())
            piece[0] = piece[0].toUpper();
    return pieces.join(QLatin1Char(' '));
}

// The rows come out in screen order: heading, columns, the two sides each closed by its grand
// total, the banner, then the audit card. An empty map still gives a page, with bare section
// headings, "—" for both grand totals and the red banner, which is why requireBalanceSheet has to
// come first.
QList<StatementRow> StatementRows::balanceSheet(const Json &report, const QString &label)
{
    QList<StatementRow> rows;
    addHeading(rows, QStringLiteral("BALANCE SHEET"),
               statementText(report, "store_name") + QStringLiteral(" \u2022 As of: ") + statementText(report, "as_of"),
               yearOf(report, label));
    addColumns(rows);
    const auto &sections = balanceSections();
    rows.append({.kind = StatementRow::Kind::SideHeading, .label = QStringLiteral("I. EQUITY & LIABILITIES"),
                 .tone = StatementRow::Tone::Accent, .weight = StatementRow::Weight::Bold, .size = 15});
    // Shareholders' funds and the two kinds of liabilities; the assets start at index 3 in
    // balanceSections.
    for (int i = 0; i < 3; ++i)
        addBalanceSection(rows, report, sections[i]);
    // The total lies directly in the side's map, beside its sections, so it can be present while
    // the sections are empty, and a missing side reads "—".
    rows.append({.kind = StatementRow::Kind::GrandTotal, .label = QStringLiteral("Total Equity & Liabilities"),
                 .amount = grandTotal(statementMember(statementMap(report, "equity_and_liabilities"),
                                                      "total_equity_liabilities")),
                 .weight = StatementRow::Weight::Heavy, .amountWeight = StatementRow::Weight::Heavy, .size = 15});
    rows.append({.kind = StatementRow::Kind::SideHeading, .label = QStringLiteral("II. ASSETS"), .tone = StatementRow::Tone::Accent,
                 .weight = StatementRow::Weight::Bold, .size = 15});
    for (int i = 3; i < 5; ++i)
        addBalanceSection(rows, report, sections[i]);
    rows.append({.kind = StatementRow::Kind::GrandTotal, .label = QStringLiteral("Total Assets"),
                 .amount = grandTotal(statementMember(statementMap(report, "assets"), "total_assets")),
                 .weight = StatementRow::Weight::Heavy, .amountWeight = StatementRow::Weight::Heavy, .size = 15});

    // Green only when the back-end said the sides agree; a difference it did not send reads "—".
    if (flagSet(report, "is_balanced")) {
        // The painter takes a banner's icon and colours from `good` and does not read its tone, so
        // both are set here to say the same.
        rows.append({.kind = StatementRow::Kind::Banner, .label = QStringLiteral("Balance Sheet is balanced."),
                     .tone = StatementRow::Tone::Gain, .weight = StatementRow::Weight::SemiBold, .good = true});
    } else {
        // A flag that is missing, null or no boolean ends here too. The difference is written with
        // jsonText, as sent, and not grouped like the amounts above.
        const Json &difference = statementMember(report, "difference");
        rows.append({.kind = StatementRow::Kind::Banner,
                     .label = QStringLiteral("Error: Balance Sheet is not balanced. Difference: ") +
                              (difference.is_null() ? QStringLiteral("\u2014") : jsonText(difference)),
                     .tone = StatementRow::Tone::Loss, .weight = StatementRow::Weight::SemiBold});
    }

    const Json &audit = statementMember(report, "audit_metadata");
    if (audit.is_object()) {
        // Card -1 belongs to no card. The model compares the card numbers of neighbours, so this
        // row closes the statement's card above it and lets the audit card open below it.
        rows.append({.kind = StatementRow::Kind::Gap, .card = -1});
        rows.append({.kind = StatementRow::Kind::AuditHeading, .label = QStringLiteral("Audit Metadata"),
                     .weight = StatementRow::Weight::Bold, .size = 14, .card = 1});
        // Each member is listed under its own key, so a new one appears without a change here.
        // They all carry card 1; a row left at the default 0 would split the card.
        for (auto it = audit.begin(); it != audit.end(); ++it) {
            rows.append({.kind = StatementRow::Kind::AuditRow, .label = readableKey(QString::fromStdString(it.key())),
                         .amount = it.value().is_null() ? QString() : jsonText(it.value()), .tone = StatementRow::Tone::Muted,
                         .size = 13, .card = 1});
        }
    }
    return rows;
}

// No row is hidden here for being zero or absent, unlike on the balance sheet, so the number of
// rows varies only with the year chip. The formulas in the labels, such as (III - IV), are text;
// each figure is read from the report.
QList<StatementRow> StatementRows::profitLoss(const Json &report, const QString &label)
{
    QList<StatementRow> rows;
    addHeading(rows, QStringLiteral("STATEMENT OF PROFIT & LOSS"),
               statementText(report, "store_name") + QStringLiteral(" \u2022 ") + statementText(report, "period"),
               yearOf(report, label));
    addColumns(rows);
    // Revenue and expense figures are nested in these two maps, while "pbt", "tax", "pat" and
    // "is_profit" lie at the top level of the report.
    const Json &revenue = statementMap(report, "revenue");
    const Json &expenses = statementMap(report, "expenses");
    rows.append(plainRow(QStringLiteral("I. Revenue from Operations"), statementMember(revenue, "revenue_from_operations")));
    rows.append(plainRow(QStringLiteral("II. Other Income"), statementMember(revenue, "other_income")));
    rows.append(boxRow(QStringLiteral("III. Total Revenue (I + II)"), statementMember(revenue, "total_revenue")));
    // A Line without an amount, so that it shares the inset of the numbered rows around it while
    // the heads below are indented further.
    rows.append({.kind = StatementRow::Kind::Line, .label = QStringLiteral("IV. Expenses"), .weight = StatementRow::Weight::Bold});
    // Print order of the expense heads, with the members of "expenses" they read. A member not
    // named here gets no row.
    const struct
    {
        const char *label;
        const char *key;
    } heads[] = {{"Cost of Materials Consumed / Purchases", "purchases"},
                 {"Changes in Inventories", "changes_in_inventory"},
                 {"Employee Benefit Expense", "employee_benefit"},
                 {"Finance Costs", "finance_costs"},
                 {"Depreciation", "depreciation"},
                 {"Other Expenses", "other_expenses"}};
    for (const auto &head : heads)
        rows.append(indentedRow(QString::fromUtf8(head.label), statementMember(expenses, head.key), 13.5));
    rows.append(boxRow(QStringLiteral("Total Expenses (IV)"), statementMember(expenses, "total_expenses")));
    rows.append(boldRow(QStringLiteral("V. Profit/Loss Before Tax (III - IV)"), statementMember(report, "pbt")));
    rows.append(plainRow(QStringLiteral("VI. Tax Expense"), statementMember(report, "tax")));

    // The panel follows the back-end's flag; without a boolean flag, the sign of the result.
    const Json &pat = statementMember(report, "pat");
    const Json &flag = statementMember(report, "is_profit");
    // A boolean flag wins even against the sign: false with a result of 50 gives a loss panel.
    // Without one, signTone reports Loss only below zero, so -20 is a loss, while 0, a missing
    // result or an unreadable text counts as a profit.
    const bool profit = flag.is_boolean() ? flag.get<bool>() : signTone(pat) != StatementRow::Tone::Loss;
    const StatementRow::Tone tone = profit ? StatementRow::Tone::Gain : StatementRow::Tone::Loss;
    // Label, amount and panel tint all follow the one decision above; the amount's sign alone does
    // not colour it as it does in signedRow.
    rows.append({.kind = StatementRow::Kind::ResultPanel, .label = QStringLiteral("VII. Profit/Loss After Tax (V - VI)"),
                 .amount = signedAmount(pat), .tone = tone, .amountTone = tone, .weight = StatementRow::Weight::Heavy,
                 .amountWeight = StatementRow::Weight::Heavy, .size = 16, .good = profit});
    return rows;
}

// The three activities share a pattern: a heading, the entries of one or two lists, and a boxed
// net figure. The reconciliation from opening to closing cash follows, and the banner comes last.
QList<StatementRow> StatementRows::cashFlow(const Json &report, const QString &label)
{
    QList<StatementRow> rows;
    addHeading(rows, QStringLiteral("CASH FLOW STATEMENT (INDIRECT METHOD)"),
               statementText(report, "store_name") + QStringLiteral(" \u2022 ") + statementText(report, "period"),
               yearOf(report, label));
    rows.append({.kind = StatementRow::Kind::Rule});
    // Both lambdas hold `rows` by reference and are used only within this function, while the list
    // lives.
    const auto activity = [&rows](const QString &text) {
        rows.append({.kind = StatementRow::Kind::SideHeading, .label = text, .tone = StatementRow::Tone::Accent,
                     .weight = StatementRow::Weight::Bold, .size = 14});
    };
    // Keeps the order of the list. An entry of "Depreciation" and 1200 gives one indented row; an
    // entry that is no map is dropped, while a map lacking a label or an amount keeps its row.
    const auto entries = [&rows](const Json &list) {
        for (const Json &entry : list) {
            if (entry.is_object())
                rows.append(indentedRow(statementText(entry, "label"), statementMember(entry, "amount"), 13));
        }
    };
    const Json &operating = statementMap(report, "operating_activities");
    activity(QStringLiteral("A. Cash Flow from Operating Activities"));
    rows.append(plainRow(QStringLiteral("Net Profit Before Tax"), statementMember(operating, "net_profit_before_tax")));
    // This heading and the next are added even when their lists are empty.
    addSmallHeading(rows, QStringLiteral("ADJUSTMENTS FOR NON-CASH/NON-OPERATING ITEMS"));
    entries(statementList(operating, "adjustments"));
    addSmallHeading(rows, QStringLiteral("CHANGES IN WORKING CAPITAL"));
    entries(statementList(operating, "working_capital_changes"));
    rows.append(plainRow(QStringLiteral("Cash Generated from Operations"),
                         statementMember(operating, "cash_generated_from_operations")));
    // The sign is the back-end's: the tax shows a minus and the loss colour only when it was sent
    // below zero.
    rows.append(plainRow(QStringLiteral("Taxes Paid"), statementMember(operating, "taxes_paid")));
    rows.append(boxRow(QStringLiteral("Net Cash from Operating Activities (A)"),
                       statementMember(operating, "net_cash_from_operations")));

    // Investing and financing have the same shape, a single list named "items" and one net figure,
    // unlike the operating part with its two named lists.
    const Json &investing = statementMap(report, "investing_activities");
    activity(QStringLiteral("B. Cash Flow from Investing Activities"));
    entries(statementList(investing, "items"));
    rows.append(boxRow(QStringLiteral("Net Cash from Investing Activities (B)"),
                       statementMember(investing, "net_cash_from_investing")));

    const Json &financing = statementMap(report, "financing_activities");
    activity(QStringLiteral("C. Cash Flow from Financing Activities"));
    entries(statementList(financing, "items"));
    rows.append(boxRow(QStringLiteral("Net Cash from Financing Activities (C)"),
                       statementMember(financing, "net_cash_from_financing")));

    rows.append({.kind = StatementRow::Kind::Rule});
    rows.append(boldRow(QStringLiteral("Net Increase / (Decrease) in Cash (A+B+C)"),
                        statementMember(report, "net_change_in_cash")));
    rows.append(plainRow(QStringLiteral("Opening Cash & Cash Equivalents"), statementMember(report, "opening_cash_balance")));
    // Closing is a kind of its own, so the row starts from signedRow, which sets the sign's
    // colour, and gets its weight and size here.
    StatementRow closing = signedRow(QStringLiteral("Closing Cash & Cash Equivalents"), statementMember(report, "closing_cash_balance"),
                            StatementRow::Kind::Closing);
    closing.weight = StatementRow::Weight::Heavy;
    closing.amountWeight = StatementRow::Weight::Heavy;
    closing.size = 15;
    rows.append(closing);

    // As on the balance sheet, only JSON true gives the green banner; a missing flag is reported
    // as not reconciled. The two balances are not compared here.
    if (flagSet(report, "is_reconciled")) {
        rows.append({.kind = StatementRow::Kind::Banner, .label = QStringLiteral("Cash Flow is reconciled."),
                     .tone = StatementRow::Tone::Gain, .weight = StatementRow::Weight::SemiBold, .good = true});
    } else {
        rows.append({.kind = StatementRow::Kind::Banner,
                     .label = QStringLiteral("Validation Error: Cash Flow closing balance does not equal physical "
                                             "ledger closing balance."),
                     .tone = StatementRow::Tone::Loss, .weight = StatementRow::Weight::SemiBold});
    }
    return rows;
}

// Has the signature of ReportScreen::Shape::check, as do the two functions below, so it can be
// given to a screen directly.
void StatementRows::requireBalanceSheet(const Json &report)
{
    // These are the top-level members balanceSheet reads, plain values first and then the maps; a
    // new one read there belongs here too.
    requireMembers(report, {"store_name", "as_of", "fy_label", "is_balanced", "difference"},
                   {"equity_and_liabilities", "assets", "audit_metadata"}, {}, "report");
}

// Names top-level members only. Those inside "revenue" and "expenses" are left to the lookups,
// which read a missing one as null.
void StatementRows::requireProfitLoss(const Json &report)
{
    requireMembers(report, {"store_name", "period", "fy_label", "pbt", "tax", "pat", "is_profit"},
                   {"revenue", "expenses"}, {}, "report");
}

// The lists inside the activities are not named here; cashFlow reads a missing one as empty.
void StatementRows::requireCashFlow(const Json &report)
{
    requireMembers(report,
                   {"store_name", "period", "fy_label", "net_change_in_cash", "opening_cash_balance",
                    "closing_cash_balance", "is_reconciled"},
                   {"operating_activities", "investing_activities", "financing_activities"}, {}, "report");
}
