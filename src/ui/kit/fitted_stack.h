#pragma once
#include <QStackedWidget>

// A stack of pages as large as the page it shows, not the largest one: a dialog's short phase, or a
// short tab in a scrolling page, takes its own height. (A plain stack answers the tallest page's
// height for a width whichever page shows.)
class FittedStack : public QStackedWidget
{
    Q_OBJECT
public:
    explicit FittedStack(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
};
