#pragma once
#include <QString>
#include <chrono>
#include <functional>

enum class WriteEnd;

class QAbstractButton;
class QLineEdit;
class QWidget;
class WriteOnce;

// A form's save button follows its write: disabled (and turning, when it is a BusyButton) while
// the write runs, and for good once the form is locked. `canPress` adds the form's own condition
// (all required fields filled, say); the button is enabled only when both allow it.
void bindWriteButton(WriteOnce *write, QAbstractButton *button, std::function<bool()> canPress = {});
// Asks the bound buttons' form condition again (after the form's fields changed).
void refreshWriteButtons(WriteOnce *write);

// How a form shows a write that did not end Saved (the text is the road's): a refusal or a write
// that never left goes to `showError` and the form stays with its input; one that may have been
// carried out is said in a warning snack over `anchor`. Answers true when the form should close and
// its opener reload what shows the record, as after a save.
bool showUnsaved(QWidget *anchor, WriteEnd end, const QString &text,
                 const std::function<void(const QString &)> &showError);

// A button that confirms a write takes no press that began before it was shown: it stays dead for
// a short interval each time it is shown (a double-click's second press, a second Return), and never
// takes a held key's repeats.
void guardConfirmButton(QAbstractButton *button);
// A button that becomes a write's confirmation where it stands (a wizard's NEXT turning into SUBMIT
// on its last step) takes no press from now for the same interval, and is guarded from then on.
void armConfirmButton(QAbstractButton *button);

// Return (or Enter) in `field` presses `button`, and only as a press of the button would: not while
// it is disabled or takes no presses (a confirmation just shown), never a held key's repeats. A
// field whose Return leads to a write goes this way, not to the write past the button.
void pressOnReturn(QLineEdit *field, QAbstractButton *button);

// Set on a confirm button while it takes no presses; whatever presses buttons for the keyboard asks it.
inline constexpr char kPressesDead[] = "dormekPressesDead";

// The interval a confirm button stays dead after it is shown; tests shorten it.
inline constexpr std::chrono::milliseconds kConfirmArmDelay{500};
void setConfirmArmDelay(std::chrono::milliseconds delay);
std::chrono::milliseconds confirmArmDelay();
