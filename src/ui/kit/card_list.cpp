#include "ui/kit/card_list.h"
#include <QListView>

void setUpCardList(QListView *view, const QColor &background)
{
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setMouseTracking(true);
    view->setStyleSheet(QStringLiteral("QListView { background: %1; }")
                            .arg(background.isValid() ? background.name(QColor::HexArgb) : QStringLiteral("transparent")));
}
