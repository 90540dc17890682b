#include "books/year_end_dialog_parts.h"
#include "books/book_widgets.h"
#include "ui/kit/spinner.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/look.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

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

QPushButton *actionButton(const QString &text, const QString &name, QColor colour, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(true);
    button->setCursor(Qt::PointingHandCursor);
    // Bold through the font, so the button's size hint fits its text.
    button->setFont(BookWidgets::resized(button->font(), 0, true));
    const QColor ink = Ground::surface();
    Look::box(button, {.fill = colour, .radius = 8, .padding = QStringLiteral("9px 18px"), .words = {.ink = ink},
                       .focusBorder = colour.darker(140), .focusBorderWidth = 2,
                       .disabledFill = Edge::field(), .disabledInk = ink});
    return button;
}

QHBoxLayout *buttonRow(QPushButton *cancel, QPushButton *go)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    if (cancel)
        row->addWidget(cancel);
    if (go)
        row->addWidget(go);
    return row;
}

QWidget *spinnerPage(const QColor &colour, const QStringList &lines, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(10);
    column->addWidget(new Spinner(36, colour, page), 0, Qt::AlignHCenter);
    for (const QString &line : lines) {
        auto *label = new QLabel(line, page);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
    return page;
}

QLabel *outcomeBadge(QWidget *parent)
{
    auto *badge = new QLabel(parent);
    badge->setFixedSize(48, 48);
    badge->setAlignment(Qt::AlignCenter);
    return badge;
}

void setOutcomeBadge(QLabel *badge, Outcome outcome)
{
    const QColor colour = headlineColour(outcome);
    const QStringView mark = outcome == Outcome::Success   ? Icons::check
                             : outcome == Outcome::Failure ? Icons::close
                                                           : Icons::info;
    badge->setPixmap(svgIconPixmap(mark, 28, Ground::surface()));
    Look::box(badge, {.fill = colour, .radius = 24});
}

void setPanel(QWidget *panel, Outcome outcome)
{
    const QColor fill = outcome == Outcome::Success ? Tones::positive().fill : outcome == Outcome::Failure ? Tones::negative().fill : Tones::warning().fill;
    const QColor edge = outcome == Outcome::Success ? Tones::positive().deep : outcome == Outcome::Failure ? Tones::negative().ink : Tones::warning().ink;
    Look::box(panel, {.fill = fill, .radius = 12, .border = AppTheme::withAlpha(edge, 64)});
}

QColor headlineColour(Outcome outcome)
{
    return outcome == Outcome::Success ? Tones::positive().ink : outcome == Outcome::Failure ? Tones::negative().ink : Tones::warning().dark;
}

void showPhase(QStackedWidget *pages, int index)
{
    for (int i = 0; i < pages->count(); ++i) {
        const auto policy = i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        pages->widget(i)->setSizePolicy(policy, policy);
    }
    pages->setCurrentIndex(index);
    pages->updateGeometry();
    if (QWidget *dialog = pages->parentWidget())
        dialog->adjustSize();
}

QWidget *dialogCard(QWidget *dialog, int width)
{
    dialog->setMinimumWidth(width);
    dialog->setMaximumWidth(width + 80);
    dialog->setFocusPolicy(Qt::TabFocus);
    return dialog;
}
} // namespace YearEndParts
