#pragma once
#include "statements/statements_api.h"
#include "ui/navigation/screen.h"
#include "ui/theme/tones.h"
#include <QString>

class QLabel;

// A report of one year: posts the store and the year to its path and lays out what the back-end
// computed. While loading, and after a failure, the report is hidden (the spinner or the error
// panel with its title and "Retry" take its place) until a load succeeds; an accepted answer
// without a report leaves the content empty. Only the latest load's answer is applied.
class ReportScreen : public Screen
{
    Q_OBJECT
public:
    // What tells one report screen from another.
    struct Shape
    {
        QString path;
        QString fallbackError;   // a refusal without a message
        QString title;           // the top bar's
        QString errorTitle;      // the error panel's
        Hue::Name accent;        // spinner, "Retry", year chip, headings
        bool acceptCreated = true;
        // Raises MalformedAnswer for a report map that is none of its kind (requireMembers).
        void (*check)(const Json &report) = nullptr;
    };

    ReportScreen(Shape shape, QString storeId, QString financialYearId, QString label, QWidget *parent = nullptr);
    ~ReportScreen() override;

    const Shape &shape() const { return m_shape; }
    QString storeId() const { return m_storeId; }
    QString financialYearId() const { return m_financialYearId; }
    QString label() const { return m_label; }
    // The last report shown; null when none was, or the back-end sent none.
    const Json &report() const { return m_report; }

protected:
    // The request's body; by default "store_id" then "financial_year_id".
    virtual Json requestBody() const;
    // Lays out a report map; called only with a map.
    virtual void showReport(const Json &report) = 0;
    // Where the report goes: shown after an answer with a report, hidden after one without.
    void setReportContent(QWidget *content);

    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;
    // A refusal shows its words, an answer that could not be read says so; any other failure its
    // whole text form ("ApiException: ...").

private:
    // Raises MalformedAnswer when the answer's report is a map the shape's check refuses; no report
    // (null) is read as none and leaves the content empty.
    void checkReport(const Json &report) const;
    void buildTopBar();
    void dressPanels();

    Shape m_shape;
    QString m_storeId;
    QString m_financialYearId;
    QString m_label;
    Json m_report;
    QWidget *m_content = nullptr;
};
