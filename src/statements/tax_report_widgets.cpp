/*
 * Supplies the small pieces tax reports are drawn with: colours for tones, fonts, labels, note
 * boxes and filter chips, along with the scrolling page that holds them. The helpers build on each
 * other, as noteBox() makes its label through text() and font(). What they create belongs to the
 * parent passed in, so callers need not delete it.
 */
#include "statements/tax_report_widgets.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/badge.h"
#include "ui/theme/looks.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

QColor TaxWidgets::toneColor(TaxReports::Tone tone)
{
    switch (tone) {
    case TaxReports::Tone::Ink:
        return Ink::title();
    case TaxReports::Tone::Slate:
        return Ink::body();
    case TaxReports::Tone::Zero:
        return Ink::faint();
    case TaxReports::Tone::Loss:
        return Tones::negative().ink;
    case TaxReports::Tone::Gain:
        return Tones::positive().deep;
    case TaxReports::Tone::Violet:
        return Hue::of(Hue::violet);
    case TaxReports::Tone::Teal:
        return Hue::of(Hue::teal);
    }
    // Reached only by a value outside the cases above. With no default in the switch, a compiler
    // can warn when a new tone has no case.
    return Ink::title();
}

QFont TaxWidgets::font(qreal pointSize, QFont::Weight weight)
{
    // Starts from the theme's body font, so only size and weight differ from it. The size must be
    // above zero, as Qt refuses others.
    QFont f = AppTheme::textStyle(AppTheme::TextStyle::BodyMedium);
    f.setPointSizeF(pointSize);
    f.setWeight(weight);
    return f;
}

QLabel *TaxWidgets::text(const QString &text, QWidget *parent, QFont font, const QColor &colour)
{
    auto *label = new QLabel(text, parent);
    // Without this, QLabel guesses the format, and a text that looks like markup would be rendered
    // instead of shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setLabelColor(label, colour);
    return label;
}

QFrame *TaxWidgets::noteBox(const QString &name, const QString &note, QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(name);
    Look::statBox(box, AppTheme::Role::warning);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    // Held at the top so the icon stays beside the first line when a long note wraps.
    row->addWidget(iconLabel(Icons::info, 18, Tones::warning().bright, box), 0, Qt::AlignTop);
    auto *label = text(note, box, font(10), Ink::title());
    label->setObjectName(name + QStringLiteral("Text"));
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return box;
}

void TaxWidgets::styleFilterChip(QPushButton *chip, bool chosen, const QColor &)
{
    // Takes effect only on a checkable button. It can emit toggled but not clicked, so a clicked
    // handler may restyle its chips without setting itself off again.
    chip->setChecked(chosen);
    // As wide as its chosen look (bold words) all along, so choosing it moves no chip after it.
    chip->ensurePolished();
    // Put on only to be measured; the last call sets the look that stays, so it must come after
    // the width is taken.
    Look::chip(chip, AppTheme::Role::accent, true);
    chip->setMinimumWidth(chip->sizeHint().width());
    Look::chip(chip, AppTheme::Role::accent, chosen);
}

TaxReportPage::TaxReportPage(const QString &name, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(name);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(this);
    body->setObjectName(name + QStringLiteral("Body"));
    body->setAttribute(Qt::WA_StyledBackground);
    Look::panel(body, Ground::page(), Corner::square);
    auto *outer = new QHBoxLayout(body);
    outer->setContentsMargins(16, 12, 16, 40);
    outer->addStretch(0);
    auto *inner = new QWidget(body);
    inner->setMaximumWidth(kMaxWidth);
    m_column = new QVBoxLayout(inner);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    m_column->setAlignment(Qt::AlignTop);
    outer->addWidget(inner, 1);
    outer->addStretch(0);
    setWidget(body);
}

void TaxReportPage::clear(int keep)
{
    while (m_column->count() > keep) {
        QLayoutItem *item = m_column->takeAt(keep);
        // The item is out of the layout by now, so deleting the widget does not make the layout
        // delete the item too. A spacer has no widget, and deleting null does nothing.
        delete item->widget();
        delete item;
    }
}

void TaxReportPage::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *bar = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Space:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case Qt::Key_End:
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    default:
        // QScrollArea handles Page Up and Page Down itself; returning here leaves it to decide
        // whether the event is accepted.
        QScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}
