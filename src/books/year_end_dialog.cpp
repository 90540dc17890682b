#include "books/year_end_dialog.h"
#include "ui/kit/box_look.h"
#include "books/book_widgets.h"
#include "books/year_end_dialog_parts.h"
#include "ui/kit/write_button.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

YearEndDialog::YearEndDialog(const QString &prefix, const QString &title, const QString &thing, int width, QWidget *parent)
    : FormDialog(Shape::Bare, prefix, title, QString(), parent), m_prefix(prefix)
{
    setThing(thing);
    YearEndParts::dialogCard(this, width);
    QVBoxLayout *column = formLayout();
    column->setContentsMargins(22, 20, 22, 16);
    column->setSpacing(12);
    column->addWidget(YearEndParts::dialogTitle(title, this));
}

// Each page holds one content widget, shown only while its page is: the form's stack answers the
// height of the tallest page for a width, and a hidden content asks none.
QVBoxLayout *YearEndDialog::addContent(QVBoxLayout *page, int spacing)
{
    QWidget *holder = page->parentWidget();
    if (!m_stack) {
        m_stack = qobject_cast<QStackedWidget *>(holder->parentWidget());
        // The wait and the result are shown by the form as its write runs and ends.
        connect(m_stack, &QStackedWidget::currentChanged, this, &YearEndDialog::pageShown);
    }
    auto *content = new QWidget(holder);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    page->addWidget(content);
    content->setVisible(holder == m_stack->currentWidget());
    m_contents << content;
    return column;
}

QVBoxLayout *YearEndDialog::addStep(int spacing) { return addContent(addPage(QString()), spacing); }

QLabel *YearEndDialog::earlierNote(const QStringList &notes, QWidget *page)
{
    auto *note = YearEndParts::wrapped(notes.join(QLatin1Char('\n')), page);
    note->setObjectName(m_prefix + QStringLiteral("UnknownNote"));
    Kit::asNote(note, Kit::Role::warning);
    note->setVisible(!note->text().isEmpty());
    return note;
}

QPushButton *YearEndDialog::cancelButton(QWidget *page)
{
    auto *cancel = YearEndParts::textButton(QStringLiteral("CANCEL"), m_prefix + QStringLiteral("Cancel"), page);
    cancelFrom(cancel);
    return cancel;
}

YearEndDialog::ConfirmPage YearEndDialog::addConfirmPage(Qt::TextFormat format, const QString &goText, const QString &goName)
{
    QVBoxLayout *column = addStep(12);
    QWidget *page = column->parentWidget();
    ConfirmPage parts{};
    parts.text = new QLabel(page);
    parts.text->setObjectName(m_prefix + QStringLiteral("ConfirmText"));
    parts.text->setTextFormat(format);
    parts.text->setWordWrap(true);
    column->addWidget(parts.text);
    parts.note = YearEndParts::wrapped(QString(), page);
    parts.note->setObjectName(m_prefix + QStringLiteral("ConfirmNote"));
    Kit::words(parts.note, Kit::Tone(AppTheme::Role::warning, Kit::Shade::dark));
    column->addWidget(parts.note);
    parts.back = YearEndParts::textButton(QStringLiteral("CANCEL"), m_prefix + QStringLiteral("ConfirmCancel"), page);
    parts.go = YearEndParts::actionButton(goText, goName, AppTheme::Role::info, page);
    // It takes the choice's action's place and the focus: the rest of a double-click or a second
    // Return must not send.
    guardConfirmButton(parts.go);
    saveFrom(parts.go);
    column->addLayout(YearEndParts::buttonRow(parts.back, parts.go));
    return parts;
}

void YearEndDialog::addSpinnerPage(Kit::Tone tone, const QStringList &lines)
{
    addContent(addWaitPage(), 0)->addWidget(YearEndParts::spinnerPage(tone, lines, this));
}

QVBoxLayout *YearEndDialog::addResultPage()
{
    QVBoxLayout *resultColumn = addContent(addEndPage(), -1);
    QWidget *result = resultColumn->parentWidget();
    m_result = new QWidget(result);
    m_result->setObjectName(m_prefix + QStringLiteral("ResultPanel"));
    m_result->setAttribute(Qt::WA_StyledBackground);
    auto *panel = new QVBoxLayout(m_result);
    panel->setContentsMargins(16, 18, 16, 18);
    resultColumn->addWidget(m_result);
    // A result that is unknown is settled by reading the opening balances of the year it wrote to.
    m_openBalances = YearEndParts::textButton(QStringLiteral("OPEN OPENING BALANCES"), m_prefix + QStringLiteral("OpenBalances"), result);
    connect(m_openBalances, &QPushButton::clicked, this, [this] {
        const QString id = checkYearId();
        const QString label = checkYearLabel();
        closeEnded();
        Q_EMIT openingBalancesAsked(id, label);
    });
    auto *close = YearEndParts::actionButton(QStringLiteral("CLOSE"), m_prefix + QStringLiteral("Close"), AppTheme::Role::info, result);
    connect(close, &QPushButton::clicked, this, &YearEndDialog::closeEnded);
    resultColumn->addLayout(YearEndParts::buttonRow(m_openBalances, close));
    return panel;
}

void YearEndDialog::addOutcomeHead(QVBoxLayout *column, QWidget *parent, const QString &headlineName)
{
    m_badge = YearEndParts::outcomeBadge(parent);
    column->addWidget(m_badge, 0, Qt::AlignHCenter);
    m_headline = new QLabel(parent);
    m_headline->setObjectName(headlineName);
    m_headline->setAlignment(Qt::AlignCenter);
    m_headline->setFont(BookWidgets::resized(m_headline->font(), 3, true));
    column->addWidget(m_headline);
}

// Only the confirmation sends; without a write to send, nothing is sent and nothing is said.
std::variant<QString, FormDialog::Saving> YearEndDialog::prepareSave()
{
    if (currentPage() != Confirm)
        return QString();
    Saving send = takeSend();
    if (!send)
        return QString();
    return send;
}

void YearEndDialog::showStep(int step)
{
    // The same step again changes no page (and moves no focus); its texts may have changed its height.
    showPage(step);
    YearEndParts::fitHeight(this, m_stack);
}

void YearEndDialog::showOutcome(bool ok, bool unknown, const QString &headline)
{
    const auto outcome = ok        ? YearEndParts::Outcome::Success
                         : unknown ? YearEndParts::Outcome::Unknown
                                   : YearEndParts::Outcome::Failure;
    YearEndParts::setPanel(m_result, outcome);
    YearEndParts::setOutcomeBadge(m_badge, outcome);
    m_headline->setText(headline);
    Kit::words(m_headline, YearEndParts::headlineColour(outcome));
    m_openBalances->setVisible(unknown);
}

// The page's height, and its action takes the focus so that Return acts on it: the choice's own
// action, else the page's last button (none on the wait).
void YearEndDialog::pageShown()
{
    QWidget *shown = m_stack->currentWidget();
    for (QWidget *content : std::as_const(m_contents))
        content->setVisible(content->parentWidget() == shown);
    YearEndParts::fitHeight(this, m_stack);
    if (shown == m_contents.constFirst()->parentWidget()) {
        if (m_chooseAction)
            m_chooseAction->setFocus();
        return;
    }
    const QList<QPushButton *> buttons = shown->findChildren<QPushButton *>();
    if (!buttons.isEmpty())
        buttons.constLast()->setFocus();
}
