#include "books/year_end_dialog.h"
#include "books/book_widgets.h"
#include "books/year_end_dialog_parts.h"
#include "ui/kit/fitted_stack.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/look.h"
#include "ui/theme/tones.h"
#include "ui/theme/looks.h"
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

YearEndDialog::YearEndDialog(const QString &prefix, const QString &title, int width, QWidget *parent)
    : QWidget(parent), m_prefix(prefix)
{
    YearEndParts::dialogCard(this, width);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 20, 22, 16);
    column->setSpacing(12);
    column->addWidget(YearEndParts::dialogTitle(title, this));
    m_pages = new FittedStack(this);
    column->addWidget(m_pages);
}

QVBoxLayout *YearEndDialog::addPage(int spacing)
{
    auto *page = new QWidget(m_pages);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    m_pages->addWidget(page);
    return column;
}

QLabel *YearEndDialog::earlierNote(const QStringList &notes, QWidget *page)
{
    auto *note = YearEndParts::wrapped(notes.join(QLatin1Char('\n')), page);
    note->setObjectName(m_prefix + QStringLiteral("UnknownNote"));
    Look::note(note, AppTheme::Role::warning);
    note->setVisible(!note->text().isEmpty());
    return note;
}

QPushButton *YearEndDialog::cancelButton(QWidget *page)
{
    auto *cancel = YearEndParts::textButton(QStringLiteral("CANCEL"), m_prefix + QStringLiteral("Cancel"), page);
    connect(cancel, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    return cancel;
}

YearEndDialog::ConfirmPage YearEndDialog::addConfirmPage(Qt::TextFormat format, const QString &goText, const QString &goName,
                                                         WriteOnce *write)
{
    QVBoxLayout *column = addPage(12);
    QWidget *page = column->parentWidget();
    ConfirmPage parts{};
    parts.text = new QLabel(page);
    parts.text->setObjectName(m_prefix + QStringLiteral("ConfirmText"));
    parts.text->setTextFormat(format);
    parts.text->setWordWrap(true);
    column->addWidget(parts.text);
    parts.note = YearEndParts::wrapped(QString(), page);
    parts.note->setObjectName(m_prefix + QStringLiteral("ConfirmNote"));
    setLabelColor(parts.note, Tones::warning().dark);
    column->addWidget(parts.note);
    parts.back = YearEndParts::textButton(QStringLiteral("CANCEL"), m_prefix + QStringLiteral("ConfirmCancel"), page);
    parts.go = YearEndParts::actionButton(goText, goName, AppTheme::Role::info, page);
    // It takes the choice's action's place and the focus: the rest of a double-click or a second
    // Return must not send.
    guardConfirmButton(parts.go);
    bindWriteButton(write, parts.go);
    column->addLayout(YearEndParts::buttonRow(parts.back, parts.go));
    return parts;
}

void YearEndDialog::addWaitPage(const QColor &colour, const QStringList &lines)
{
    m_pages->addWidget(YearEndParts::spinnerPage(colour, lines, m_pages));
}

QVBoxLayout *YearEndDialog::addResultPage()
{
    auto *result = new QWidget(m_pages);
    auto *resultColumn = new QVBoxLayout(result);
    resultColumn->setContentsMargins(0, 0, 0, 0);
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
        OverlayHost::close(this);
        Q_EMIT openingBalancesAsked(id, label);
    });
    auto *close = YearEndParts::actionButton(QStringLiteral("CLOSE"), m_prefix + QStringLiteral("Close"), AppTheme::Role::info, result);
    connect(close, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    resultColumn->addLayout(YearEndParts::buttonRow(m_openBalances, close));
    m_pages->addWidget(result);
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

bool YearEndDialog::showPage(int page)
{
    const bool moved = m_pages->currentIndex() != page;
    YearEndParts::showPhase(m_pages, page);
    return moved;
}

void YearEndDialog::showOutcome(bool ok, bool unknown, const QString &headline)
{
    const auto outcome = ok        ? YearEndParts::Outcome::Success
                         : unknown ? YearEndParts::Outcome::Unknown
                                   : YearEndParts::Outcome::Failure;
    YearEndParts::setPanel(m_result, outcome);
    YearEndParts::setOutcomeBadge(m_badge, outcome);
    m_headline->setText(headline);
    setLabelColor(m_headline, YearEndParts::headlineColour(outcome));
    m_openBalances->setVisible(unknown);
}

void YearEndDialog::focusAction(int page, QPushButton *chooseAction)
{
    if (page == Waiting)
        return;
    if (page == Choose) {
        if (chooseAction)
            chooseAction->setFocus();
        return;
    }
    const QList<QPushButton *> buttons = m_pages->currentWidget()->findChildren<QPushButton *>();
    if (!buttons.isEmpty())
        buttons.constLast()->setFocus();
}
