#pragma once
#include "core/json.h"
#include <QList>
#include <QString>

// A statement as the rows one delegate paints, built from the report without any widget, so that
// what a statement shows, hides and colours is tested on the rows alone.
struct StatementRow
{
    enum class Kind {
        Title,          // the centred heading
        Subtitle,       // the store and the date or period under it
        YearChip,       // the year's label in a small chip
        Columns,        // "PARTICULARS" and "AMOUNT (₹)" between two rules
        Rule,           // a line across the card
        SideHeading,    // "I. EQUITY & LIABILITIES", bold in the accent colour
        SmallHeading,   // small, spaced capitals: a sub-section or a list's heading
        Line,           // a label and its amount
        Subtotal,       // an amount alone, right-aligned under a short rule
        TotalBox,       // a label and amount inside a shaded box
        GrandTotal,     // the same, larger, the amount with a rule beneath it
        Closing,        // larger, no box, the amount with a rule beneath it
        ResultPanel,    // a tinted panel in the row's colour
        Banner,         // a tinted panel with an icon and wrapping text
        Gap,            // the space between two cards
        AuditHeading,   // "Audit Metadata" beside a shield
        AuditRow,       // a readable key in a fixed column, its value wrapping beside it
    };
    // The colour a row's texts take; the delegate maps each to a theme token.
    enum class Tone { Ink, Muted, Loss, Gain, Highlight, Accent };
    enum class Weight { Normal, SemiBold, Bold, Heavy };

    Kind kind = Kind::Line;
    QString label;
    QString amount;
    Tone tone = Tone::Ink;          // the label's colour (and the amount's unless amountTone says)
    Tone amountTone = Tone::Ink;
    Weight weight = Weight::Normal;         // the label's
    Weight amountWeight = Weight::Normal;
    int inset = 24;                 // the label's left inset
    qreal size = 14;                // the point size of label and amount
    int card = 0;                   // which card the row belongs to (0 the statement, 1 the audit)
    bool good = false;              // a banner that the back-end said agrees

    bool operator==(const StatementRow &) const = default;
};

namespace StatementRows {

// The balance sheet's amount: Indian grouping with a plain "-"; a text that is no number as it came;
// absent "0.00".
QString balanceSheetAmount(const Json &value);
// The profit and loss and cash flow amount: Indian grouping with "−" (U+2212).
QString signedAmount(const Json &value);
// Red for a number below zero, else the dark text colour.
StatementRow::Tone signTone(const Json &value);
// An audit key made readable: "created_by" -> "Created By", "a__b" -> "A  B".
QString readableKey(const QString &key);

// The rows of each statement from its report map; `label` stands in for the report's "fy_label".
// A report map holding none of its statement's members could not be read: never a statement of zeros.
void requireBalanceSheet(const Json &report);
void requireProfitLoss(const Json &report);
void requireCashFlow(const Json &report);

QList<StatementRow> balanceSheet(const Json &report, const QString &label);
QList<StatementRow> profitLoss(const Json &report, const QString &label);
QList<StatementRow> cashFlow(const Json &report, const QString &label);

} // namespace StatementRows
