#pragma once
#include "ui/kit/tone.h"
#include "ui/overlays/form_dialog.h"
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The frame the year-end writes share: a form of its own card and title over two steps (choose,
// confirm), the form's wait page and its result as the end page; the confirmation's two buttons, the
// outcome's panel, badge and headline, and the way to check a result that is unknown. The write is the
// form's: the confirmation saves it. Names of its parts start with the dialog's prefix.
class YearEndDialog : public FormDialog
{
    Q_OBJECT
Q_SIGNALS:
    // After a result that is unknown: the owner asked to read the year's opening balances (the dialog
    // has closed).
    void openingBalancesAsked(const QString &yearId, const QString &label);

protected:
    // The steps, in the order of the flows' phases; the wait and the result follow them.
    enum Step { Choose, Confirm };

    // `thing` names the write in the owner's words.
    YearEndDialog(const QString &prefix, const QString &title, const QString &thing, int width, QWidget *parent);

    // Adds the next step: a column without margins; the step's content is the column's parent widget.
    QVBoxLayout *addStep(int spacing);
    // What an earlier write of this store left unknown, said before another is offered.
    QLabel *earlierNote(const QStringList &notes, QWidget *page);
    // The choice's CANCEL: it closes the dialog.
    QPushButton *cancelButton(QWidget *page);

    // The confirmation: its text, the chosen year's note (shown when it has one), a way back and the
    // button that saves the form.
    struct ConfirmPage
    {
        QLabel *text;
        QLabel *note;
        QPushButton *back;
        QPushButton *go;
    };
    ConfirmPage addConfirmPage(Qt::TextFormat format, const QString &goText, const QString &goName);

    // The wait: a spinner over its lines.
    void addSpinnerPage(Kit::Tone tone, const QStringList &lines);
    // The result: a panel to fill (its parent widget) above OPEN OPENING BALANCES, shown for a result
    // that is unknown, and CLOSE.
    QVBoxLayout *addResultPage();
    // The outcome's badge and headline, into `column` of a part of the panel.
    void addOutcomeHead(QVBoxLayout *column, QWidget *parent, const QString &headlineName);
    // The flow's write, taken once: none when the flow has nothing to send (already sent, or no
    // choice). Only the confirmation saves.
    virtual Saving takeSend() = 0;
    std::variant<QString, Saving> prepareSave() final;
    // The year a result that is unknown is checked in.
    virtual QString checkYearId() const = 0;
    virtual QString checkYearLabel() const = 0;

    // Shows the flow's step (the wait and the result show themselves as the write runs and ends).
    void showStep(int step);
    // The result's panel, badge, headline and the way to check it.
    void showOutcome(bool ok, bool unknown, const QString &headline);
    // The choice's own action: it takes the focus when the choice shows again (none: the field keeps it).
    void setChooseAction(QPushButton *action) { m_chooseAction = action; }

private:
    QVBoxLayout *addContent(QVBoxLayout *page, int spacing);
    void pageShown();

    QString m_prefix;
    QStackedWidget *m_stack = nullptr;
    QList<QWidget *> m_contents;   // one per page
    QPushButton *m_chooseAction = nullptr;
    QWidget *m_result = nullptr;
    QLabel *m_badge = nullptr;
    QLabel *m_headline = nullptr;
    QPushButton *m_openBalances = nullptr;
};
