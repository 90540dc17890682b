/*
 * Supplies the widgets and small helpers that the wizard's frame and steps are built from. A
 * search step puts a BoundedList into searchPanel(), empties its rows with clearLayout(), fills
 * them again with resultRow() and then restores the keyboard's path with chainTabOrder(). No
 * helper here changes the wizard's state; clicks are connected by the caller.
 */
#include "purchases/add_purchase_parts.h"
#include "ui/kit/badge.h"
#include "ui/kit/state_panel.h"
#include "ui/kit/widgets.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/control_look.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace AddPurchase {

// There is no default case, so a compiler can warn when a new message kind is left out. Error
// shares the final return, which also catches a value outside the enum.
SnackKind snackKind(PurchaseWizardState::MessageKind kind)
{
    switch (kind) {
    case PurchaseWizardState::MessageKind::Warning:
        return SnackKind::Warning;
    case PurchaseWizardState::MessageKind::Success:
        return SnackKind::Success;
    case PurchaseWizardState::MessageKind::Error:
        break;
    }
    return SnackKind::Error;
}

// Deletion is put off because the rebuild may come from a click on one of these very widgets,
// which must outlive its own signal. Hiding them at once keeps old and new rows from showing
// together. takeAt() hands over the layout item, so that is deleted here.
void clearLayout(QVBoxLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

QLabel *strongLabel(const QString &text, AppTheme::TextStyle style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(AppTheme::textStyle(style));
    return label;
}

// Links each focusable row to the one before. For a field, row A, a divider and row B the path is
// field, A, B: dividers and items without a widget are passed over. With no rows, the field leads
// straight to `after`.
void chainTabOrder(QWidget *first, QVBoxLayout *rows, QWidget *after)
{
    QWidget *previous = first;
    for (int i = 0; i < rows->count(); ++i) {
        QWidget *row = rows->itemAt(i)->widget();
        if (!row || row->focusPolicy() == Qt::NoFocus)
            continue;
        QWidget::setTabOrder(previous, row);
        previous = row;
    }
    if (after)
        QWidget::setTabOrder(previous, after);
}

QWidget *searchPanel(const QString &prefix, QWidget *results, LoadState *search, QWidget *parent)
{
    auto *panel = new StatePanel(parent, prefix);
    panel->setFitted(true);
    // The spinner beside the field tells a search on its way; nothing stands in the results' place.
    auto *waiting = new QWidget;
    waiting->setFixedHeight(0);
    panel->setLoadingView(waiting);
    panel->setContent(results);
    panel->follow(search);
    return panel;
}

// The button has no text of its own; everything shown is in child labels, so the accessible name
// is put together from title and subtitle. An empty subtitle or chip adds no label and leaves no
// gap.
QPushButton *resultRow(const QString &objectName, const QString &initial, const QString &title,
                       const QString &subtitle, const QString &chip, QWidget *parent)
{
    auto *row = new QPushButton(parent);
    row->setObjectName(objectName);
    setStyleProperty(row, "variant", QStringLiteral("bare"));
    Kit::asListRow(row);
    row->setAccessibleName(subtitle.isEmpty() ? title : title + QStringLiteral(", ") + subtitle);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(12);
    auto *square = new QLabel(initial, row);
    square->setAlignment(Qt::AlignCenter);
    square->setFixedSize(36, 36);
    square->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleMedium));
    Kit::ground(square, Kit::Panel::chip, Kit::Role::accent, Kit::Shade::marked);
    layout->addWidget(square);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = strongLabel(QString(), AppTheme::TextStyle::TitleSmall, row);
    name->setText(title);
    name->setMinimumWidth(0);
    // Ignored lets the label be narrower than its text, so a long name is cut off instead of
    // widening the list, which has no horizontal scroll bar.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(name);
    if (!subtitle.isEmpty()) {
        auto *line = roleLabel(subtitle, TextRole::Muted, row);
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(line);
    }
    if (!chip.isEmpty()) {
        texts->addWidget(new Kit::Badge(chip, Kit::Role::positive, row), 0, Qt::AlignLeft);
    }
    layout->addLayout(texts, 1);
    layout->addWidget(iconLabel(Icons::chevronRight, 20, Ink::muted(), row));
    // A push button sizes itself by its own text and icon, not by a layout inside it. Without this
    // height the labels would be squeezed.
    row->setMinimumHeight(layout->sizeHint().height());
    return row;
}

// The state is shared by all steps and not owned here, so it must outlive the page's use of it.
StepPage::StepPage(PurchaseWizardState *state, const QString &objectName, QWidget *parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(objectName);
}

BoundedList::BoundedList(int maxHeight, QWidget *parent) : QScrollArea(parent), m_maxHeight(maxHeight)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from the search field straight to the rows.
    setFocusPolicy(Qt::NoFocus);
}

// With a limit of 250, rows of 100 pixels give 102 and rows of 400 give 250, where scrolling
// starts. The minimum hint returns the same height, so a layout does not squeeze the list. Call
// updateGeometry() when the rows change.
QSize BoundedList::sizeHint() const
{
    const int rows = widget() ? widget()->sizeHint().height() : 0;
    return {QScrollArea::sizeHint().width(), qMin(rows + 2, m_maxHeight)};
}

} // namespace AddPurchase
