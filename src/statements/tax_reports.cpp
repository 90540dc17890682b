/*
 * Turns the back-end's JSON for the income-tax, TDS, credit-ledger and e-way bill reports into
 * view structs that hold finished texts and colour tones. Small lookup helpers step down into the
 * JSON and replace what is absent with null, an empty map or an empty list, so a gap does not stop
 * the builders. Line builders then pair a label with a formatted amount and its tone. Because of
 * that leniency a wrong answer would still give a plausible page, so the matching require function
 * has to run before a builder. Apart from constants nothing is kept between calls.
 */
#include "statements/tax_reports.h"
#include "core/api_exception.h"
#include "core/format.h"
#include "core/readable_records.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include <algorithm>
#include <QStringList>

namespace {

const QString kRupee = QStringLiteral("\u20B9");
const QString kEnDash = QStringLiteral("\u2013");

// A member of a map; null when the map is no map or lacks it.
const Json &taxMember(const Json &map, const char *key)
{
    // A reference is returned, so the null for a miss has to outlive the call; hence one static
    // value shared by the lookups. A hit refers into `map` itself, which must stay alive and
    // unchanged while the result is in use.
    static const Json none;
    if (!map.is_object())
        return none;
    const auto it = map.find(key);
    return it == map.end() ? none : *it;
}

// A member that must be a map; anything else counts as an empty map.
const Json &taxMap(const Json &map, const char *key)
{
    // Static for the same reason as the null above. Members can be looked up in it as in a real
    // section and come back null, which is how a missing section ends up as a run of "0.00" lines.
    static const Json empty = Json::object();
    const Json &value = taxMember(map, key);
    return value.is_object() ? value : empty;
}

// The maps of a member that must be a list; anything else counts as an empty list, an item that is
// no map as absent.
QList<const Json *> taxMaps(const Json &map, const char *key)
{
    // The list holds pointers into `map`, not copies, so it must not outlive the report it was
    // taken from.
    QList<const Json *> items;
    const Json &value = taxMember(map, key);
    if (!value.is_array())
        return items;
    for (const Json &item : value)
        if (item.is_object())
            items.append(&item);
    return items;
}

// A scalar's text form; absent or null gives the fallback.
QString taxText(const Json &map, const char *key, const QString &fallback = {})
{
    // A text that is present but empty is not replaced by the fallback; callers that treat it as
    // missing test isEmpty themselves, as tds does for the period.
    const Json &value = taxMember(map, key);
    return value.is_null() ? fallback : jsonText(value);
}

// The first of two keys that is there.
const Json &eitherMember(const Json &map, const char *key, const char *otherKey)
{
    // The second key is tried when the first is absent or holds null. A first key with an empty
    // text still wins, and the other spelling is not consulted then.
    const Json &first = taxMember(map, key);
    return first.is_null() ? taxMember(map, otherKey) : first;
}

using TaxReports::Line;
using TaxReports::Tone;

// A given tone wins; without one, emphasis picks Ink and a plain line Slate. Zero does not grey
// these lines, unlike the section, total and tax lines below.
Line mainLine(const QString &label, const Json &value, bool emphasised, std::optional<Tone> valueTone = {})
{
    return {.kind = Line::Kind::Main, .label = label, .value = TaxReports::amount(value),
            .tone = valueTone.value_or(emphasised ? Tone::Ink : Tone::Slate), .emphasised = emphasised};
}

Line sectionLine(const QString &label, const Json &value)
{
    return {.kind = Line::Kind::Section, .label = label, .value = TaxReports::amount(value),
            .tone = TaxReports::isZero(value) ? Tone::Zero : Tone::Ink};
}

// The box and label keep `colour` at zero and just the figure turns grey: add-backs of "0.00"
// still sit in the Gain box.
Line totalLine(const QString &label, const Json &value, Tone colour)
{
    return {.kind = Line::Kind::Total, .label = label, .value = TaxReports::amount(value),
            .tone = TaxReports::isZero(value) ? Tone::Zero : colour, .boxTone = colour};
}

Line caption(const QString &text) { return {.kind = Line::Kind::Caption, .label = text, .tone = Tone::Zero}; }
Line rule() { return {.kind = Line::Kind::Rule}; }

Line taxLine(const QString &label, const Json &value)
{
    return {.kind = Line::Kind::Tax, .label = label, .value = TaxReports::rupees(value),
            .tone = TaxReports::isZero(value) ? Tone::Zero : Tone::Ink};
}

// A rate is shown as received, always grey.
Line rateLine(const QString &label, const QString &rate)
{
    return {.kind = Line::Kind::Tax, .label = label, .value = rate, .tone = Tone::Zero};
}

} // namespace

const Json &TaxReports::member(const Json &map, const char *key) { return taxMember(map, key); }

QStringList TaxReports::tdsTypes()
{
    return {QString::fromLatin1(kBoth), QString::fromLatin1(kDeducted), QString::fromLatin1(kReceivable)};
}

QStringList TaxReports::eWayStatuses()
{
    return {QString::fromLatin1(kAll), QString::fromLatin1(kActive), QString::fromLatin1(kExpired),
            QString::fromLatin1(kCancelled)};
}

QString TaxReports::amount(const Json &value) { return Format::signedGroupedText(value); }

// The sign goes before whatever amount returns, its minus included: "-123456.00" reads
// "₹−1,23,456.00".
QString TaxReports::rupees(const Json &value) { return kRupee + amount(value); }

bool TaxReports::isZero(const Json &value) { return Format::isZeroAmount(value); }

// ---- income-tax computation ----

TaxReports::IncomeTax TaxReports::incomeTax(const Json &report, const QString &label)
{
    IncomeTax view;
    const QString year = taxText(report, "fy_label", label);
    const QString assessmentYear = taxText(report, "assessment_year");
    view.heading = assessmentYear.isEmpty() ? year : assessmentYear + QStringLiteral(" (") + year + QStringLiteral(")");
    const QString regime = taxText(report, "tax_regime");
    if (!regime.isEmpty())
        view.heading += QStringLiteral("  \u2022  ") + regime + QStringLiteral(" Regime");
    view.entity = taxText(report, "entity_type");

    const Json &computation = taxMap(report, "computation");
    const Json &addBacks = taxMap(computation, "add_backs");
    const Json &deductions = taxMap(computation, "deductions");
    QList<Line> &lines = view.computation;
    // The order of this chain is the order on the page. Totals and subtotals are read from the
    // report, not added up here, so they show what the back-end sent even if the lines above them
    // sum to something else.
    lines << mainLine(QStringLiteral("Net Profit as per P&L"), taxMember(computation, "net_profit_as_per_pnl"), true)
          << caption(QStringLiteral("ADD: INADMISSIBLE EXPENSES"))
          << sectionLine(QStringLiteral("Depreciation as per Books"), taxMember(addBacks, "depreciation_books"))
          << sectionLine(QStringLiteral("Personal Expenses"), taxMember(addBacks, "personal_expenses"))
          << sectionLine(QStringLiteral("Provision for Doubtful Debts"), taxMember(addBacks, "provision_dbt"))
          << sectionLine(QStringLiteral("Other Disallowances"), taxMember(addBacks, "other"))
          << totalLine(QStringLiteral("Total Add-backs"), taxMember(addBacks, "total_add_backs"), Tone::Gain) << rule()
          << mainLine(QStringLiteral("Gross Total Income"), taxMember(computation, "gross_total_income"), true)
          << caption(QStringLiteral("LESS: DEDUCTIONS"))
          << sectionLine(QStringLiteral("Depreciation (IT Act)"), taxMember(deductions, "depreciation_it_act"))
          << sectionLine(QStringLiteral("Section 80-IC"), taxMember(deductions, "section_80ic"))
          << sectionLine(QStringLiteral("Other Deductions"), taxMember(deductions, "other_deductions"))
          << totalLine(QStringLiteral("Total Deductions"), taxMember(deductions, "total_deductions"), Tone::Loss)
          << rule()
          << mainLine(QStringLiteral("Net Taxable Income"), taxMember(computation, "net_taxable_income"), true,
                      Tone::Violet);
    // The rounded income shows only when it reads otherwise than the net income, compared as texts.
    const QString net = taxText(computation, "net_taxable_income", QStringLiteral("0.00"));
    // Both texts share the fallback "0.00", so a report with neither member adds no extra line.
    // "1234567.00" against "1234570.00" adds one; so does "500" against "500.00", equal in value
    // but not as text.
    const QString rounded = taxText(computation, "rounded_taxable_income", QStringLiteral("0.00"));
    if (rounded != net)
        lines << mainLine(QStringLiteral("Rounded Taxable Income"), taxMember(computation, "rounded_taxable_income"),
                          false);

    const Json &tax = taxMap(report, "tax_calculation");
    // The rate goes into the label and the amount into the value: a rate of "4%" gives "Health &
    // Education Cess (4%)". For the cess the rate sits under health_education_cess and the money
    // under cess_amount.
    const auto bracketed = [](const char *name, const QString &rate) {
        return QString::fromUtf8(name) + QStringLiteral(" (") + rate + QStringLiteral(")");
    };
    view.taxLines << taxLine(bracketed("Basic Tax", taxText(tax, "basic_tax_rate")), taxMember(tax, "basic_tax"))
                  << taxLine(bracketed("Surcharge", taxText(tax, "surcharge_rate")), taxMember(tax, "surcharge"))
                  << taxLine(bracketed("Health & Education Cess", taxText(tax, "health_education_cess")),
                             taxMember(tax, "cess_amount"));
    view.totalTax = rupees(taxMember(tax, "total_tax"));
    const QString rate = taxText(tax, "effective_rate");
    if (!rate.isEmpty())
        view.effectiveRate = QStringLiteral("Effective Rate: ") + rate;

    const Json &mat = taxMap(report, "mat_check");
    // A missing mat_check and an empty one both arrive here as an empty map and leave this false.
    // The lines below are filled regardless, so showsMat has to be tested before they are drawn.
    view.showsMat = !mat.empty();
    const Json &applicable = taxMember(mat, "mat_applicable");
    // Only a JSON true counts. The type test comes first because get<bool> throws on another type;
    // "true" as text or the number 1 leaves this false.
    view.matApplicable = applicable.is_boolean() && applicable.get<bool>();
    view.matLines << rateLine(QStringLiteral("MAT Rate"), taxText(mat, "mat_rate"))
                  << taxLine(QStringLiteral("Book Profit"), taxMember(mat, "book_profit"))
                  << taxLine(QStringLiteral("MAT Tax"), taxMember(mat, "mat_tax"))
                  << taxLine(QStringLiteral("Normal Tax"), taxMember(mat, "normal_tax"));
    view.matNote = taxText(mat, "note");

    for (const Json *item : taxMaps(report, "advance_tax_schedule")) {
        // A share of 15 becomes "15%". Null is tested before jsonText and emptiness after it, so
        // an absent share and an empty text both end as the dash instead of a bare "%".
        const Json &share = eitherMember(*item, "percentage", "percent");
        const QString percent = share.is_null() ? QString() : jsonText(share);
        view.schedule.append({.instalment = taxText(*item, "instalment"),
                              .dueDate = taxText(*item, "due_date"),
                                .percent = !percent.isEmpty() ? percent + QStringLiteral("%") : kEnDash,
                              .amount = rupees(taxMember(*item, "amount"))});
    }
    // last() needs a list with something in it, hence the test. The flag goes to the last row
    // kept, even if the schedule's final item was no map and was dropped.
    if (!view.schedule.isEmpty())
        view.schedule.last().last = true;
    return view;
}

// The key groups are plain members, maps and lists, in that order. The names have to match those
// incomeTax reads: a key renamed in one place alone could get a good answer refused or a section
// shown as zeros.
void TaxReports::requireIncomeTax(const Json &report)
{
    requireMembers(report, {"fy_label", "assessment_year", "tax_regime", "entity_type"},
                   {"computation", "tax_calculation", "mat_check"}, {"advance_tax_schedule"}, "report");
}

void TaxReports::requireTds(const Json &report)
{
    requireMembers(report, {"fy_label", "period", "disclaimer"}, {"summary"}, {"sections"}, "report");
}

void TaxReports::requireCreditLedger(const Json &report)
{
    requireMembers(report, {"period"}, {"itc_ledger", "output_tax_liability", "net_payable"}, {}, "report");
}

// ---- TDS report ----

TaxReports::Tds TaxReports::tds(const Json &report, const QString &label)
{
    Tds view;
    view.period = taxText(report, "period");
    // The fallback chain is period, then fy_label, then the caller's label. An empty period also
    // moves on, whereas an empty fy_label is kept.
    if (view.period.isEmpty())
        view.period = taxText(report, "fy_label", label);
    const Json &summary = taxMap(report, "summary");
    const auto card = [&](const char *caption, const char *key, Tone accent) {
        const Json &value = taxMember(summary, key);
        return SummaryCard{.caption = QString::fromLatin1(caption), .amount = rupees(value), .accent = accent,
                           .tone = isZero(value) ? Tone::Zero : accent};
    };
    // TdsReportScreen::showReport picks these by index and gives each its icon, so the order and
    // the count of three must hold. They do even when the summary is missing; the amounts are then
    // "₹0.00" in grey.
    view.cards << card("TOTAL TDS DEDUCTED", "total_tds_deducted", Tone::Loss)
               << card("TOTAL TDS RECEIVABLE", "total_tds_receivable", Tone::Gain)
               << card("NET TDS LIABILITY", "net_tds_liability", Tone::Ink);
    for (const Json *section : taxMaps(report, "sections")) {
        TdsSection part{.code = taxText(*section, "section"), .description = taxText(*section, "description")};
        const Json &deducted = taxMember(*section, "tds_deducted");
        const Json &receivable = taxMember(*section, "tds_receivable");
        part.deducted = rupees(deducted);
        part.deductedTone = isZero(deducted) ? Tone::Zero : Tone::Loss;
        part.receivable = rupees(receivable);
        part.receivableTone = isZero(receivable) ? Tone::Zero : Tone::Gain;
        for (const Json *entry : taxMaps(*section, "entries")) {
            const Json &name = eitherMember(*entry, "ledger_name", "name");
            part.entries.append({.name = name.is_null() ? QString() : jsonText(name),
                                 .amount = rupees(taxMember(*entry, "amount")),
                                 .tds = QStringLiteral("TDS ") + rupees(taxMember(*entry, "tds"))});
        }
        if (!part.entries.isEmpty())
            part.entries.last().last = true;
        view.sections.append(part);
    }
    view.disclaimer = taxText(report, "disclaimer");
    return view;
}

// ---- GST electronic credit ledger ----

TaxReports::CreditLedger TaxReports::creditLedger(const Json &report)
{
    CreditLedger view;
    view.subtitle = QStringLiteral("Running balance of ITC \u2022 ") + taxText(report, "period");
    const Json &ledger = taxMap(report, "itc_ledger");
    const Json &output = taxMap(report, "output_tax_liability");
    // One table drives both lists, which keeps credits and output at the same four heads in the
    // same order. A head the report lacks still gets a row, of "0.00" figures.
    const struct
    {
        const char *head;
        const char *key;
    } heads[] = {{"IGST", "igst"}, {"CGST", "cgst"}, {"SGST", "sgst"}, {"CESS", "cess"}};
    for (const auto &head : heads) {
        const Json &row = taxMap(ledger, head.key);
        view.credits.append({.head = QString::fromLatin1(head.head),
                             .opening = amount(taxMember(row, "opening")),
                             .credits = amount(taxMember(row, "credits")),
                             .utilized = amount(taxMember(row, "utilized")),
                             .closing = amount(taxMember(row, "closing"))});
        const Json &owed = taxMember(output, head.key);
        view.output.append({.head = QString::fromLatin1(head.head), .amount = amount(owed),
                            .tone = isZero(owed) ? Tone::Zero : Tone::Loss});
    }
    view.totalClosing = amount(taxMember(ledger, "total_closing_itc"));
    view.outputTotal = QStringLiteral("Total: ") + amount(taxMember(output, "total"));
    const Json &net = taxMap(report, "net_payable");
    // A note that is there, even an empty one, stands in place of the default.
    view.netNote = taxText(net, "note", QStringLiteral("After ITC offset as per Section 49A of CGST Act"));
    view.netPayable = amount(taxMember(net, "total"));
    return view;
}

// ---- e-way bill register ----

TaxReports::BillLook TaxReports::billLook(const QString &status)
{
    // Upper-casing makes the match ignore case: "Active" and "ACTIVE" look the same. An empty or
    // unknown status is Other.
    const QString upper = status.toUpper();
    if (upper == QLatin1String(kActive))
        return BillLook::Active;
    if (upper == QLatin1String(kExpired))
        return BillLook::Expired;
    if (upper == QLatin1String(kCancelled))
        return BillLook::Cancelled;
    return BillLook::Other;
}

QString TaxReports::billDate(const QString &text)
{
    if (text.isEmpty())
        return kEnDash;
    const QDate date = Format::parseIsoDate(text);
    return date.isValid() ? Format::englishDate(date, QStringLiteral("dd MMM yyyy")) : text;
}

TaxReports::Bill TaxReports::bill(const Json &record)
{
    const auto field = [&](const char *key, const char *otherKey = nullptr) {
        const Json &value = otherKey ? eitherMember(record, key, otherKey) : taxMember(record, key);
        return value.is_null() ? QString() : jsonText(value);
    };
    Bill view;
    const QString number = field("ewb_no", "eway_bill_number");
    view.number = QStringLiteral("EWB: ") + (number.isEmpty() ? QStringLiteral("N/A") : number);
    const QString party = field("party_name", "buyer_name");
    view.party = party.isEmpty() ? kEnDash : party;
    view.status = field("status").toUpper();
    view.look = billLook(view.status);
    // The amount as the back-end wrote it: no grouping, no second decimal.
    const QString amountText = field("total_value", "amount");
    view.amount = kRupee + (amountText.isEmpty() ? QStringLiteral("0.00") : amountText);
    view.validFrom = billDate(field("valid_from", "generated_date"));
    view.validUpto = billDate(field("valid_upto", "expiry_date"));
    const QString vehicle = field("vehicle_no");
    const QString distance = field("distance");
    // One of the two is enough. A distance without a vehicle gives "–" and "120 km"; a vehicle
    // without a distance leaves the distance text empty.
    view.travels = !vehicle.isEmpty() || !distance.isEmpty();
    view.vehicle = vehicle.isEmpty() ? kEnDash : vehicle;
    if (!distance.isEmpty())
        view.distance = distance + QStringLiteral(" km");
    return view;
}

QString TaxReports::countText(const Json &value)
{
    if (value.is_null())
        return QStringLiteral("0");
    return jsonText(value);
}

QString TaxReports::countLine(const Json &total)
{
    const QString count = countText(total);
    // The integer test guards get, which throws on a text or null. 1 gives "1 bill found"; 0, 2
    // and an absent total take the plural.
    const bool one = total.is_number_integer() && total.get<long long>() == 1;
    return count + (one ? QStringLiteral(" bill") : QStringLiteral(" bills")) + QStringLiteral(" found");
}

QString TaxReports::emptyText(const QString &status)
{
    // The comparison is exact, so the status is expected in the spelling of eWayStatuses.
    // "EXPIRED" gives "No expired bills for this period."
    if (status == QLatin1String(kAll))
        return QStringLiteral("No E-Way bills have been generated yet.");
    return QStringLiteral("No ") + status.toLower() + QStringLiteral(" bills for this period.");
}

TaxReports::Counts TaxReports::counts(const Json &register_)
{
    // These figures come from the summary and are not counted from the bill list, so they need not
    // agree with what bills returns.
    const Json &summary = taxMap(register_, "summary");
    return {.total = countText(taxMember(summary, "total_eway_bills")),
            .active = countText(taxMember(summary, "active")),
            .expired = countText(taxMember(summary, "expired")),
            .cancelled = countText(taxMember(summary, "cancelled"))};
}

int TaxReports::skippedBills(const Json &register_)
{
    const Json &list = taxMember(register_, "eway_bills");
    if (!list.is_array())
        return 0;
    // The complement of the test in taxMaps: for a list of five with one text in it this gives 1
    // and bills gives 4. The two tests have to change together.
    return int(std::count_if(list.begin(), list.end(), [](const Json &bill) { return !bill.is_object(); }));
}

void TaxReports::requireEWayRegister(const Json &register_)
{
    requireMembers(register_, {"total"}, {"summary"}, {"eway_bills"}, "report");
}

Json TaxReports::bills(const Json &register_)
{
    // Starts as an array so that a register without bills gives [] and not null. The maps are
    // copied in, so the result can outlive the register.
    Json maps = Json::array();
    for (const Json *item : taxMaps(register_, "eway_bills"))
        maps.push_back(*item);
    return maps;
}

Kit::Tone TaxReports::toneColor(Tone tone)
{
    // There is no default case, so a compiler that checks switches can point out a new tone left
    // out here; the return after it serves a value outside the enum.
    switch (tone) {
    case Tone::Ink:
        return Kit::Words::title;
    case Tone::Slate:
        return Kit::Words::body;
    case Tone::Zero:
        return Kit::Words::faint;
    case Tone::Loss:
        return Kit::Tone(Kit::Role::negative);
    case Tone::Gain:
        return Kit::Tone(Kit::Role::positive, Kit::Shade::deep);
    case Tone::Violet:
        return Kit::Tone(Hue::violet);
    case Tone::Teal:
        return Kit::Tone(Hue::teal);
    }
    return Kit::Words::title;
}
