/*
 * Forwards every size question to the current page, and announces a new size whenever the page
 * changes, since the layout around it would otherwise keep the old one.
 */
#include "ui/kit/fitted_stack.h"

FittedStack::FittedStack(QWidget *parent) : QStackedWidget(parent)
{
    connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
}

QSize FittedStack::sizeHint() const { return currentWidget() ? currentWidget()->sizeHint() : QSize(); }

QSize FittedStack::minimumSizeHint() const { return currentWidget() ? currentWidget()->minimumSizeHint() : QSize(); }

bool FittedStack::hasHeightForWidth() const { return currentWidget() && currentWidget()->hasHeightForWidth(); }

int FittedStack::heightForWidth(int width) const
{
    // With no page, -1 tells Qt that height does not depend on width.
    return currentWidget() ? currentWidget()->heightForWidth(width) : -1;
}
