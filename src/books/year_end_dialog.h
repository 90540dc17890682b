#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>

class QColor;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class WriteOnce;

// The frame the year-end writes share: a card with a title over four phase pages (choose, confirm,
// wait, result), the confirmation's two buttons, the outcome's panel, badge and headline, and the way
// to check a result that is unknown. Names of its parts start with the dialog's prefix.
class YearEndDialog : public QWidget
{
    Q_OBJECT
Q_SIGNALS:
    // After a result that is unknown: the owner asked to read the year's opening balances (the dialog
    // has closed).
    void openingBalancesAsked(const QString &yearId, const QString &label);

protected:
    // The pages in the order of the flows' phases.
    enum Page { Choose, Confirm, Waiting, Result };

    YearEndDialog(const QString &prefix, const QString &title, int width, QWidget *parent);

    // Adds the next page: a column without margins; the page is the column's parent widget.
    QVBoxLayout *addPage(int spacing);
    // What an earlier write of this store left unknown, said before another is offered.
    QLabel *earlierNote(const QStringList &notes, QWidget *page);
    // The choice's CANCEL: it closes the dialog.
    QPushButton *cancelButton(QWidget *page);

    // The confirmation: its text, the chosen year's note (shown when it has one), a way back and the
    // button that sends once.
    struct ConfirmPage
    {
        QLabel *text;
        QLabel *note;
        QPushButton *back;
        QPushButton *go;
    };
    ConfirmPage addConfirmPage(Qt::TextFormat format, const QString &goText, const QString &goName, WriteOnce *write);

    // The waiting page: a spinner over its lines.
    void addWaitPage(const QColor &colour, const QStringList &lines);
    // The result page: a panel to fill (its parent widget) above OPEN OPENING BALANCES, shown for a
    // result that is unknown, and CLOSE.
    QVBoxLayout *addResultPage();
    // The outcome's badge and headline, into `column` of a part of the panel.
    void addOutcomeHead(QVBoxLayout *column, QWidget *parent, const QString &headlineName);
    // The year a result that is unknown is checked in.
    virtual QString checkYearId() const = 0;
    virtual QString checkYearLabel() const = 0;

    // Shows the flow's phase; answers whether the page changed.
    bool showPage(int page);
    // The result's panel, badge, headline and the way to check it.
    void showOutcome(bool ok, bool unknown, const QString &headline);
    // After a change of page the new phase's action takes the focus, so Return acts on it: the
    // choice's own action (none: the field keeps it), else the page's last button.
    void focusAction(int page, QPushButton *chooseAction);

private:
    QString m_prefix;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_result = nullptr;
    QLabel *m_badge = nullptr;
    QLabel *m_headline = nullptr;
    QPushButton *m_openBalances = nullptr;
};
