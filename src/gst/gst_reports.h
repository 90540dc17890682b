#pragma once
#include "core/json.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// The GST returns and registers the back-end generates, and how its answer is read, without widgets.
namespace GstReports {

struct ReportType
{
    QString id;            // sent as "report_type"
    QString title;
    QString description;
    QString icon;          // names the card's pictogram
    QString color;         // RRGGBB
};
// The nine returns and registers, in the order they are offered.
const QList<ReportType> &catalogue();
inline const QString kDefaultReport = QStringLiteral("GSTR1");

struct Output
{
    QString label;         // the button
    QString fileType;      // sent as "file_type"
    bool view = false;     // the summary dialog rather than a file
};
// "View", "PDF", "Excel", "CSV", "JSON".
const QList<Output> &outputs();

// Cards a row for the width the grid has: 4 above 900, else 2.
int gridColumns(int width);

inline constexpr int kPreviewLength = 500;
// The whole answer as text, cut after 500 characters with "...".
QString rawPreview(const Json &answer);

// What the view dialog shows of an answer.
struct ReportView
{
    QString title;                              // "report_name", or "GST Report"
    bool hasPeriod = false;
    QString periodLine;                         // "Period: <from> to <to>"
    QString yearLine;                           // "FY: <financial_year>"
    QList<QPair<QString, QString>> summary;     // Total Taxable Value, Total Tax; empty without totals
    QString preview;
};
ReportView reportView(const Json &answer);

// What a generation's answer leads to.
struct Outcome
{
    enum class Kind { ShowView, OpenFile, Message };
    Kind kind = Kind::Message;
    QUrl url;               // OpenFile: an http or https address
    QString message;        // Message
    bool failure = false;   // Message: told in red
};
inline const QString kCouldNotLaunch = QStringLiteral("Could not launch file URL");
Outcome readAnswer(const Json &answer, bool view);

} // namespace GstReports
