/*
 * Reads accessibility interfaces the way a screen reader's bridge would, in two ways that share
 * readLikeABridge. While a probe lives, handleEvent receives the accessibility updates, counts
 * them and reads the interface each one names. walkAccessibleTree instead starts from a widget and
 * lets visit descend child by child, collecting inconsistencies as text. The event count and the
 * saved handler are file-wide, so probes must not overlap in lifetime.
 */
#include "support/accessibility/accessible_walk.h"
#include <QAccessible>
#include <QSet>
#include <QWidget>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

int g_eventsRead = 0;
QAccessible::UpdateHandler g_previousHandler = nullptr;

QPlatformAccessibility *platformAccessibility()
{
    // Null until the platform integration exists, so callers test the result before switching
    // anything.
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    return integration ? integration->accessibility() : nullptr;
}

QString describe(QAccessibleInterface *iface)
{
    QObject *object = iface->object();
    // A QPushButton named ok with the text Save reads as: QPushButton#ok "Save" (role 43).
    // Interfaces with no QObject behind them have no class name to show.
    return QStringLiteral("%1 \"%2\" (role %3)")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) + u'#' + object->objectName()
                    : QStringLiteral("painted item"),
             iface->text(QAccessible::Name))
        .arg(int(iface->role()));
}

// What a bridge asks of an interface it is told about or walks past.
void readLikeABridge(QAccessibleInterface *iface)
{
    // The answers are dropped on purpose: making the calls is the point, since a stale pointer
    // behind an interface shows up when it is used.
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help,
                                QAccessible::Accelerator})
        (void)iface->text(t);
    (void)iface->role();
    (void)iface->state();
    (void)iface->rect();
    (void)iface->window();
    if (QObject *object = iface->object())
        (void)object->metaObject()->className();
    (void)QAccessible::accessibleInterface(QAccessible::uniqueId(iface));
    if (QAccessibleActionInterface *actions = iface->actionInterface()) {
        for (const QString &name : actions->actionNames()) {
            (void)actions->localizedActionName(name);
            (void)actions->keyBindingsForAction(name);
        }
    }
    if (QAccessibleTextInterface *text = iface->textInterface())
        (void)text->text(0, text->characterCount());
    if (QAccessibleValueInterface *value = iface->valueInterface())
        (void)value->currentValue();
    if (QAccessibleInterface *parent = iface->parent()) {
        if (parent->isValid()) {
            (void)parent->indexOfChild(iface);
            (void)parent->role();
        }
    }
}

void handleEvent(QAccessibleEvent *event)
{
    ++g_eventsRead;
    // The object is asked about while the event is delivered, as the bridge does.
    QAccessibleInterface *iface = event->accessibleInterface();
    // A destroyed object's event still counts, but its interface is not read because the object is
    // on its way out.
    if (iface && iface->isValid() && event->type() != QAccessible::ObjectDestroyed)
        readLikeABridge(iface);
    if (g_previousHandler)
        g_previousHandler(event);
}

void visit(QAccessibleInterface *iface, int depth, QSet<QAccessibleInterface *> &seen, QStringList &faults, int &count)
{
    // The set stops cycles and repeat visits. The root is depth 0, so anything at depth 101 is
    // left out without a fault or a count.
    if (seen.contains(iface) || depth > 100)
        return;
    seen.insert(iface);
    ++count;
    readLikeABridge(iface);
    if (QAccessible::accessibleInterface(QAccessible::uniqueId(iface)) != iface)
        faults << QStringLiteral("%1: its id leads elsewhere").arg(describe(iface));
    (void)iface->focusChild();
    // Read once, so the loop and the past-the-end check below use the same number.
    const int children = iface->childCount();
    for (int i = 0; i < children; ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child) {
            faults << QStringLiteral("%1: child %2 of %3 is missing").arg(describe(iface)).arg(i).arg(children);
            continue;
        }
        if (!child->isValid()) {
            faults << QStringLiteral("%1: child %2 is invalid").arg(describe(iface)).arg(i);
            continue;
        }
        // The index is compared only when the parent matches, so a child adds at most one of these
        // two faults. If child 2 is reported by indexOfChild as 0, the text says it is found at 0.
        if (child->parent() != iface)
            faults << QStringLiteral("%1: child %2 (%3) names another parent").arg(describe(iface)).arg(i).arg(describe(child));
        else if (iface->indexOfChild(child) != i)
            faults << QStringLiteral("%1: child %2 (%3) is found at %4")
                          .arg(describe(iface))
                          .arg(i)
                          .arg(describe(child))
                          .arg(iface->indexOfChild(child));
        // A child with a wrong parent or index is still walked; only missing or invalid ones are
        // skipped.
        visit(child, depth + 1, seen, faults, count);
    }
    // A reader asks by the count it read a moment ago; past the end there is nothing to give.
    // (Qt's tables check the index themselves, with a warning.)
    if (!iface->tableInterface() && iface->child(children) != nullptr)
        faults << QStringLiteral("%1: answers a child past its %2").arg(describe(iface)).arg(children);
}

} // namespace

ScreenReaderProbe::ScreenReaderProbe()
{
    g_eventsRead = 0;
    // Installed before activation, so updates raised by switching on already reach handleEvent.
    g_previousHandler = QAccessible::installUpdateHandler(&handleEvent);
    if (QPlatformAccessibility *platform = platformAccessibility())
        platform->setActive(true);
}

ScreenReaderProbe::~ScreenReaderProbe()
{
    if (QPlatformAccessibility *platform = platformAccessibility())
        platform->setActive(false);
    QAccessible::installUpdateHandler(g_previousHandler);
    g_previousHandler = nullptr;
}

int ScreenReaderProbe::eventsRead() const { return g_eventsRead; }

QStringList walkAccessibleTree(QWidget *root, int *visited)
{
    QStringList faults;
    int count = 0;
    QSet<QAccessibleInterface *> seen;
    if (QAccessibleInterface *iface = root ? QAccessible::queryAccessibleInterface(root) : nullptr)
        visit(iface, 0, seen, faults, count);
    // A null root also yields an empty fault list; a count of 0 tells that apart from a tree
    // without faults.
    if (visited)
        *visited = count;
    return faults;
}
