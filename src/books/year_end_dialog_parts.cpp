/*
 * Builds the labels, buttons and rows the year-end dialogs are made of, styles a result by its
 * outcome and fits a dialog's height to its current page. The builders give each widget the parent
 * passed in but leave placing it to the caller. The badge starts blank and gets its mark and
 * colour from setOutcomeBadge. Badge, panel and headline each choose by the same three cases, with
 * warning for whatever is neither success nor failure, so a new outcome must be added to all
 * three.
 */
#include "books/year_end_dialog_parts.h"
#include "ui/kit/box_look.h"
#include "ui/kit/control_look.h"
#include "books/book_widgets.h"
#include "ui/kit/spinner.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace YearEndParts {
QLabel *dialogTitle(const QString &text, QWidget *parent)
{
    auto *title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setFont(BookWidgets::resized(AppTheme::textStyle(AppTheme::TextStyle::TitleMedium), 1, true));
    return title;
}

QLabel *wrapped(const QString &text, QWidget *parent, TextRole role)
{
    QLabel *label = roleLabel(text, role, parent);
    label->setWordWrap(true);
    return label;
}

QLabel *plainWrapped(QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Text set later is shown literally, even when it contains something that looks like markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QPushButton *textButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setProperty("variant", QStringLiteral("text"));
    return button;
}

QPushButton *actionButton(const QString &text, const QString &name, AppTheme::Role role, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Lets Return press the button while it has the focus; outside a QDialog, a QPushButton does
    // not do so by default.
    button->setAutoDefault(true);
    button->setCursor(Qt::PointingHandCursor);
    Kit::asButton(button, Kit::ButtonKind::primary, role);
    return button;
}

QHBoxLayout *buttonRow(QPushButton *cancel, QPushButton *go)
{
    auto *row = new QHBoxLayout;
    // The leading stretch pushes the buttons to the right. Either may be null and is then skipped,
    // which leaves a row with one button or none.
    row->addStretch();
    if (cancel)
        row->addWidget(cancel);
    if (go)
        row->addWidget(go);
    return row;
}

QWidget *spinnerPage(Kit::Tone tone, const QStringList &lines, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(10);
    column->addWidget(new Spinner(36, tone.color(), page), 0, Qt::AlignHCenter);
    for (const QString &line : lines) {
        // One label per line, without wrapping, so the longest line sets the width the page asks
        // for.
        auto *label = new QLabel(line, page);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
    return page;
}

QLabel *outcomeBadge(QWidget *parent)
{
    auto *badge = new QLabel(parent);
    // The fixed square keeps the badge's place the same whichever mark is set; the 28-pixel mark
    // sits centred in its 48 pixels.
    badge->setFixedSize(48, 48);
    badge->setAlignment(Qt::AlignCenter);
    return badge;
}

void setOutcomeBadge(QLabel *badge, Outcome outcome)
{
    const QStringView mark = outcome == Outcome::Success   ? Icons::check
                             : outcome == Outcome::Failure ? Icons::close
                                                           : Icons::info;
    badge->setPixmap(svgIconPixmap(mark, 28, Ground::surface()));
    // The headline's colour: the role's ink, the warning's darker one.
    if (outcome == Outcome::Success || outcome == Outcome::Failure)
        Kit::ground(badge, Kit::Panel::round, outcome == Outcome::Success ? Kit::Role::positive : Kit::Role::negative,
                    Kit::Shade::ink);
    else
        Kit::ground(badge, Kit::Panel::round, Kit::Role::warning, Kit::Shade::dark);
}

void setPanel(QWidget *panel, Outcome outcome)
{
    Kit::asToneBox(panel, outcome == Outcome::Success   ? AppTheme::Role::positive
                         : outcome == Outcome::Failure ? AppTheme::Role::negative
                                                       : AppTheme::Role::warning);
}

Kit::Tone headlineColour(Outcome outcome)
{
    return outcome == Outcome::Success   ? Kit::Tone(Kit::Role::positive)
           : outcome == Outcome::Failure ? Kit::Tone(Kit::Role::negative)
                                         : Kit::Tone(Kit::Role::warning, Kit::Shade::dark);
}

void fitHeight(QWidget *dialog, QStackedWidget *pages)
{
    // Texts just set and parts just shown reach the layouts above them only with the next round of
    // events: the page on show is laid out afresh, from its innermost parts out, before it is measured.
    if (QWidget *page = pages->currentWidget()) {
        QList<QWidget *> parts = page->findChildren<QWidget *>();
        // findChildren lists a parent before its own children, so the reversed list reaches the
        // innermost first: a panel holding a box comes as panel, box and is laid out as box,
        // panel.
        std::reverse(parts.begin(), parts.end());
        for (QWidget *part : std::as_const(parts)) {
            // Visibility is asked relative to the page, so this also works before the dialog
            // itself is on screen; parts hidden within the page are passed over.
            if (part->layout() && part->isVisibleTo(page))
                part->layout()->activate();
        }
        if (page->layout())
            page->layout()->activate();
    }
    // Tells the layout around the stack that its size hint may have changed, so that the measuring
    // below does not use the old one.
    pages->updateGeometry();
    // Measured at the width it has: at its narrower hint width the wrapped texts take more lines,
    // and the dialog would keep that empty height.
    const int width = std::max(dialog->width(), dialog->minimumWidth());
    // With a minimum of 420, a dialog 300 wide is measured at 420 and one 460 wide at 460. Without
    // wrapped content there is no height for a width, and the size hint's height is used.
    dialog->resize(width, dialog->hasHeightForWidth() ? dialog->heightForWidth(width) : dialog->sizeHint().height());
}

QWidget *dialogCard(QWidget *dialog, int width)
{
    dialog->setMinimumWidth(width);
    // Leaves 80 pixels to grow: a card of 420 can be 420 to 500 wide.
    dialog->setMaximumWidth(width + 80);
    dialog->setFocusPolicy(Qt::TabFocus);
    return dialog;
}
} // namespace YearEndParts
