#pragma once
#include <QStringList>
#include <QtTest>

class QWidget;

// Switches assistive technology on for this process, as a screen reader attached to the window
// does, and reads every interface an accessibility event names the way the bridge reads it (its
// texts, states, parent and place there). Everything comes back as it was when it goes.
class ScreenReaderProbe
{
public:
    ScreenReaderProbe();
    ~ScreenReaderProbe();
    ScreenReaderProbe(const ScreenReaderProbe &) = delete;
    ScreenReaderProbe &operator=(const ScreenReaderProbe &) = delete;

    int eventsRead() const;
};

// Reads the whole accessible tree under `root` as a screen reader walking it does: every
// interface with its texts, role, states, rectangle, actions and children. Answers the faults it
// met (a listed child that is missing or invalid, or whose parent or index does not lead back);
// an interface left over a deleted object shows as a sanitizer report or a crash.
QStringList walkAccessibleTree(QWidget *root, int *visited = nullptr);

// Fails the running test with what the walk over `widget` met, naming where it took place.
#define VERIFY_ACCESSIBLE_TREE(widget, where)                                                              \
    do {                                                                                                   \
        const QStringList accessibleFaults = walkAccessibleTree(widget);                                   \
        QVERIFY2(accessibleFaults.isEmpty(),                                                               \
                 qPrintable(QStringLiteral(where) + QStringLiteral(": ") + accessibleFaults.join(u"; ")));  \
    } while (false)
