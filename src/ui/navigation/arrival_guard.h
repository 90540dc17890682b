#pragma once

class QWidget;

// A press that opens a page opens one. The second half of a double-click, or a held key's repeats,
// would otherwise press whatever the new page shows in the same place ("Continue" opening a review
// whose "Confirm" sits where "Continue" was). A page shown by a press drops the mouse presses stamped
// within the system's double-click time of it at its place, and the repeats of its key, however late
// a busy window shows the page or handles them.
namespace ArrivalGuard {
// Starts noting presses application-wide (a navigator does, when made).
void watchPresses();
// A page just shown in place of another, or a step of a page in place of the last (a wizard's step,
// a form's page): the whole page is guarded, as the buttons that made the step stay where they were.
// Nothing happens unless a press came just before.
void pageShown(QWidget *page);
}
