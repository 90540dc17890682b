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

// The words of a write that may have been carried out, over `anchor`: a warning that stays twice as
// long as a plain note (two lines the owner must act on). A widget-free state hands them to its screen
// on a signal of their own (`maybeSaved(text)`), which the screen shows with this.
void showMaybeSaved(QWidget *anchor, const QString &text);
inline constexpr std::chrono::milliseconds kMaybeSavedSnackDuration{8000};

// How a form shows its write's end, the one way (settleWrite): a refusal, or a write that never left,
// goes to `showError` (inside the form) and the form keeps its input; one that may have been carried
// out is said over `anchor` (showMaybeSaved). Answers true when the form goes on as after a save
// (Saved or MaybeSaved): it closes and its opener reloads what shows the record.
bool showWriteEnd(QWidget *anchor, WriteEnd end, const QString &text,
                  const std::function<void(const QString &)> &showError);

// The same for a write's result (a WriteResult or a WriteVerdict).
template<typename Result>
bool showWriteEnd(QWidget *anchor, const Result &result, const std::function<void(const QString &)> &showError)
{
    return showWriteEnd(anchor, result.end, result.text, showError);
}

// A button that confirms a write takes no press that began before it was shown: it stays dead for
// a short interval each time it is shown (a double-click's second press, a second Return), and never
// takes a held key's repeats.
void guardConfirmButton(QAbstractButton *button);
// A button that becomes a write's confirmation where it stands (a wizard's NEXT turning into SUBMIT
// on its last step) takes no press from now for the same interval, and is guarded from then on.
void armConfirmButton(QAbstractButton *button);

// Return (or Enter) in `field` presses `button`, and only as a press of the button would: not while
// it is disabled or takes no presses (a confirmation just shown), never a held key's repeats. A
// field whose Return leads to a write goes this way, not to the write past the button. With `ready`,
// Return presses only while it allows (a code not yet whole is not sent by Return).
void pressOnReturn(QLineEdit *field, QAbstractButton *button, std::function<bool()> ready = {});

// Set on a confirm button while it takes no presses; whatever presses buttons for the keyboard asks it.
inline constexpr char kPressesDead[] = "dormekPressesDead";

// The interval a confirm button stays dead after it is shown; tests shorten it.
inline constexpr std::chrono::milliseconds kConfirmArmDelay{500};
void setConfirmArmDelay(std::chrono::milliseconds delay);
std::chrono::milliseconds confirmArmDelay();
