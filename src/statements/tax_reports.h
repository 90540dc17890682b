#pragma once
#include "core/json.h"
#include "ui/kit/tone.h"
#include <QList>
#include <QString>
#include <QStringList>

// What the tax and compliance reports show, built from the back-end's report without any widget:
// the tests read these, the screens lay them out. A member of the wrong kind (a section that is no
// map, a list that is no list, an item that is no map) counts as absent.
namespace TaxReports {

inline constexpr char kBoth[] = "BOTH";
inline constexpr char kDeducted[] = "DEDUCTED";
inline constexpr char kReceivable[] = "RECEIVABLE";
inline constexpr char kAll[] = "ALL";
inline constexpr char kActive[] = "ACTIVE";
inline constexpr char kExpired[] = "EXPIRED";
inline constexpr char kCancelled[] = "CANCELLED";

// The TDS types and e-way statuses offered, in their order.
QStringList tdsTypes();
QStringList eWayStatuses();

// A member of a map; null when the map is no map or lacks it.
const Json &member(const Json &map, const char *key);

// The colour a text takes, each a theme token (toneColor).
enum class Tone { Ink, Slate, Zero, Loss, Gain, Violet, Teal };
Kit::Tone toneColor(Tone tone);

// Indian grouping with "−" (U+2212) before a negative; a text that is no number as it came; absent "0.00".
QString amount(const Json &value);
// "₹" and the amount.
QString rupees(const Json &value);
// Zero, and also no number at all.
bool isZero(const Json &value);

// ---- income-tax computation ----

struct Line
{
    enum class Kind {
        Main,      // a line of the computation, emphasised or plain
        Caption,   // a small grey caption
        Section,   // an indented line of a section
        Total,     // a section's total in a tinted box
        Rule,      // a thin rule
        Tax,       // a line of the tax and MAT cards
    };
    Kind kind = Kind::Main;
    QString label;
    QString value;
    Tone tone = Tone::Ink;        // the value's
    Tone boxTone = Tone::Ink;     // a total's box and label
    bool emphasised = false;

    bool operator==(const Line &) const = default;
};

struct ScheduleRow
{
    QString instalment;
    QString dueDate;
    QString percent;   // "15%", or "–" when there is none
    QString amount;    // "₹" and the amount
    bool last = false; // no rule beneath it

    bool operator==(const ScheduleRow &) const = default;
};

struct IncomeTax
{
    QString title = QStringLiteral("Income Tax Computation");
    QString heading;        // "2025-26 (FY 2024-25)  •  New Regime"
    QString entity;         // the entity chip; none when empty
    QList<Line> computation;
    QList<Line> taxLines;   // basic tax, surcharge, cess
    QString totalTax;       // "₹" and the amount, never greyed
    QString effectiveRate;  // the chip's text ("Effective Rate: 26%"); none when empty
    bool showsMat = false;
    bool matApplicable = false;
    QList<Line> matLines;
    QString matNote;
    QList<ScheduleRow> schedule;
};
IncomeTax incomeTax(const Json &report, const QString &label);
// Raises MalformedAnswer unless `report` is a computation: a map holding at least one of its own
// members, the sections among them maps and the schedule a list. Anything else (none, another
// record, {}) would read as zeros.
void requireIncomeTax(const Json &report);
// The TDS report and the GST credit ledger: a map holding none of their members could not be read.
void requireTds(const Json &report);
void requireCreditLedger(const Json &report);

// ---- TDS report ----

struct SummaryCard
{
    QString caption;
    QString amount;   // "₹" and the amount
    Tone accent = Tone::Ink;
    Tone tone = Tone::Ink;   // the amount's: the accent, or grey at zero
};

struct TdsEntry
{
    QString name;
    QString amount;   // "₹" and the amount
    QString tds;      // "TDS ₹" and the amount, red even at zero
    bool last = false;
};

struct TdsSection
{
    QString code;
    QString description;
    QString deducted;     // "₹" and the amount
    Tone deductedTone = Tone::Loss;
    QString receivable;
    Tone receivableTone = Tone::Gain;
    QList<TdsEntry> entries;
};

struct Tds
{
    QString period;   // the period, else the year text
    QList<SummaryCard> cards;
    QList<TdsSection> sections;
    QString disclaimer;
};
Tds tds(const Json &report, const QString &label);

// ---- GST electronic credit ledger ----

struct CreditRow
{
    QString head;   // "IGST", "CGST", "SGST", "CESS"
    QString opening;
    QString credits;
    QString utilized;
    QString closing;
};

struct OutputRow
{
    QString head;
    QString amount;
    Tone tone = Tone::Loss;   // grey at zero
};

struct CreditLedger
{
    QString subtitle;   // "Running balance of ITC • " and the period
    QList<CreditRow> credits;
    QString totalClosing;
    QList<OutputRow> output;
    QString outputTotal;   // "Total: " and the amount
    QString netNote;
    QString netPayable;
};
CreditLedger creditLedger(const Json &report);

// ---- e-way bill register ----

enum class BillLook { Active, Expired, Cancelled, Other };
BillLook billLook(const QString &status);

struct Bill
{
    QString number;     // "EWB: " and the number, or "EWB: N/A"
    QString party;      // "–" when there is none
    QString status;     // upper case
    BillLook look = BillLook::Other;
    QString amount;     // "₹" and the amount as received, "₹0.00" when there is none
    QString validFrom;
    QString validUpto;
    bool travels = false;   // a vehicle or a distance: the travel line shows
    QString vehicle;        // "–" when there is none
    QString distance;       // "120 km"; empty when there is none
};
Bill bill(const Json &bill);

// "05 Apr 2025" for an ISO date (a time allowed), "–" for none, any other text unchanged.
QString billDate(const QString &text);
// A count as shown: a whole number as digits, absent "0", anything else its text form.
QString countText(const Json &value);
// "1 bill found", "0 bills found".
QString countLine(const Json &total);
// The empty register's line for the chosen status.
QString emptyText(const QString &status);

struct Counts
{
    QString total, active, expired, cancelled;
};
Counts counts(const Json &register_);
// The bills of a register: its maps, in the order received.
Json bills(const Json &register_);
// The entries of its bill list that are no map, which the register leaves out.
int skippedBills(const Json &register_);
// Raises MalformedAnswer unless `register_` is a register: a map holding its count, summary or bill
// list, the summary a map and the list a list with some bill in it when it has entries.
void requireEWayRegister(const Json &register_);

} // namespace TaxReports
