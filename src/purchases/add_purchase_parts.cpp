#include "purchases/add_purchase_parts.h"
#include <QLabel>
#include <QVBoxLayout>

namespace AddPurchase {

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

BoundedList::BoundedList(int maxHeight, QWidget *parent) : QScrollArea(parent), m_maxHeight(maxHeight)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from the search field straight to the rows.
    setFocusPolicy(Qt::NoFocus);
}

QSize BoundedList::sizeHint() const
{
    const int rows = widget() ? widget()->sizeHint().height() : 0;
    return {QScrollArea::sizeHint().width(), qMin(rows + 2, m_maxHeight)};
}

} // namespace AddPurchase
