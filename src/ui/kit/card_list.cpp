/*
 * Gives a list view its shared look and reports an opened row through one callback, whether a
 * click or a key opened it. Clicks come from the view's own signal; keys are caught by an event
 * filter that sees them before the view does.
 */
#include "ui/kit/card_list.h"
#include <QKeyEvent>
#include <QListView>

void setUpCardList(QListView *view, const QColor &background)
{
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setMouseTracking(true);
    // HexArgb keeps the colour's alpha: black at alpha 128 is written as #80000000, where the
    // plain form would lose it.
    view->setStyleSheet(QStringLiteral("QListView { background: %1; }")
                            .arg(background.isValid() ? background.name(QColor::HexArgb) : QStringLiteral("transparent")));
}

namespace {
class ReturnOpensRow : public QObject
{
public:
    ReturnOpensRow(QAbstractItemView *view, std::function<void(const QModelIndex &)> open)
        : QObject(view), m_view(view), m_open(std::move(open))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const QModelIndex current = m_view->currentIndex();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid()) {
                m_open(current);
                // Consumed, so the view's own handling of Return does not run for the same press.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView *m_view;
    std::function<void(const QModelIndex &)> m_open;
};
} // namespace

void onRowOpened(QAbstractItemView *view, std::function<void(const QModelIndex &)> open)
{
    // The connection copies the callback, so it must come before the next line moves it away. The
    // view is context here and parent there, so both end with it.
    QObject::connect(view, &QAbstractItemView::clicked, view, open);
    new ReturnOpensRow(view, std::move(open));
}
