/*
 * Gives plain scroll areas an accessibility interface whose children are worked out afresh on each
 * request. Counting, indexing and hit testing all go through parts(), so they agree with each
 * other at any one moment. Indexes are not lasting: with both bars shown the vertical one is child
 * 2, and once the horizontal one hides it is child 1. A factory registered with QAccessible
 * creates the interface.
 */
#include "ui/kit/accessible_scroll_area.h"
#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QScrollBar>

namespace {

class ScrollAreaAccessible : public QAccessibleWidget
{
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea *area) : QAccessibleWidget(area, QAccessible::Client) {}

    int childCount() const override { return int(parts().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QWidgetList list = parts();
        // An index from an earlier, longer list gets null here instead of reading past the end.
        return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list.at(index)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        QObject *object = child ? child->object() : nullptr;
        return object && object->isWidgetType() ? int(parts().indexOf(static_cast<QWidget *>(object))) : -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (!isValid())
            return nullptr;
        for (QWidget *part : parts()) {
            // Accessibility coordinates are screen coordinates, so each part's rectangle is mapped
            // to global first.
            if (part->isVisible() && QRect(part->mapToGlobal(QPoint(0, 0)), part->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(part);
        }
        return nullptr;
    }

private:
    // The viewport, then the scroll bars and the corner while they are shown.
    QWidgetList parts() const
    {
        QWidgetList list;
        auto *area = static_cast<QAbstractScrollArea *>(widget());
        if (!area)
            return list;
        if (QWidget *viewport = area->viewport())
            list << viewport;
        for (QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
            if (bar && bar->isVisible())
                list << (bar->parentWidget() && bar->parentWidget() != area ? bar->parentWidget() : bar);
        }
        if (QWidget *corner = area->cornerWidget(); corner && corner->isVisible())
            list << corner;
        return list;
    }
};

QAccessibleInterface *scrollAreaFactory(const QString &className, QObject *object)
{
    // Only the classes Qt answers with its scroll-area interface; views, text edits and the rest
    // keep theirs (they match on their own class name first).
    if ((className == QLatin1String("QScrollArea") || className == QLatin1String("QAbstractScrollArea")) && object &&
        object->isWidgetType())
        return new ScrollAreaAccessible(static_cast<QAbstractScrollArea *>(object));
    // Null lets QAccessible go on to the other factories.
    return nullptr;
}

} // namespace

void installAccessibleScrollAreas()
{
    // The static's initialiser runs once, so repeated calls do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&scrollAreaFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
