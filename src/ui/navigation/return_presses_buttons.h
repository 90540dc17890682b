#pragma once

class QCoreApplication;

// Return and Enter press the focused push or tool button, as Space does. Qt leaves Return to
// buttons only inside dialogs; the screens here are worked from the keyboard at the counter.
void installReturnPressesButtons(QCoreApplication *app);
