#pragma once
#include <QScrollArea>

class QStackedWidget;

// A scroll area that asks for its content's whole height and gives way when there is less: a sheet
// or panel grows with what it shows, up to the room it is given, and scrolls beyond.
class FittingScrollArea : public QScrollArea
{
public:
    explicit FittingScrollArea(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Shows `page` of `stack` and lets the stack ask only for that page's size (a stack otherwise asks
// for its largest page's), so that what holds it fits the page shown.
void showFittingPage(QStackedWidget *stack, QWidget *page);
