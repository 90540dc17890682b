#pragma once
#include "core/json.h"
#include "ui/kit/tone.h"
#include "ui/record_list_model.h"
#include <QList>
#include <QListView>
#include <QString>
#include <QStyledItemDelegate>

// The outstanding analysis's texts and colours, without any widget.
namespace Outstanding {

inline constexpr char kBoth[] = "BOTH";
inline constexpr char kReceivable[] = "RECEIVABLE";
inline constexpr char kPayable[] = "PAYABLE";

enum class Tone {
    Ink,     // a non-zero bucket
    Zero,    // a zero bucket, a balance that is zero or no number
    Light,   // the buckets' labels
    Loss,    // owed to us, the net value, the oldest bucket
    Gain,    // owed by us
};

// Indian grouping with "−" (U+2212) before a negative; a text that is no number as it came; none "0.00".
QString amount(const Json &value);
// Whether an amount reads as a number other than zero.
bool isNonZero(const Json &value);

struct AgingCell
{
    QString label;
    QString amount;
    Tone labelTone = Tone::Light;
    Tone amountTone = Tone::Ink;
};
// The six buckets, "0–30" to "180+", of an aging map (anything but a map counts as empty).
QList<AgingCell> aging(const Json &agingMap);

struct PartyCard
{
    QString name;
    QString gstinLine;     // "GSTIN: " and the number, or "—"
    QString oldestLine;    // "Oldest Invoice: " and the date; empty when there is none
    QString balance;
    Tone balanceTone = Tone::Zero;
    bool breached = false;
    QList<AgingCell> aging;
};
PartyCard partyCard(const Json &party);

// A report map holding none of the analysis's members could not be read: never 0 parties and 0.00.
void requireReport(const Json &report);

} // namespace Outstanding

// The parties of the analysis, in the order the back-end sent them.
class OutstandingPartyModel : public RecordListModel
{
    Q_OBJECT
public:
    using RecordListModel::RecordListModel;

protected:
    QString displayText(const Json &record) const override;
    QString accessibleText(const Json &record) const override;
};

// A party as a card: name, GSTIN and oldest invoice at the left, the balance (and "CREDIT BREACHED")
// at the right, the aging row under a thin line. Every card is as tall as the others.
class OutstandingPartyDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The colour of a tone from the theme.
Kit::Tone outstandingColor(Outstanding::Tone tone);
// Paints the six buckets across `box`.
void paintAgingRow(QPainter *painter, const QRectF &box, const QList<Outstanding::AgingCell> &cells);
