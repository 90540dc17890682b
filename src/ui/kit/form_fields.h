#pragma once
#include <QColor>
#include <QString>
#include <QStringView>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class ToggleSwitch;

// The parts of a form in a sheet: section titles, labelled boxes and toggle cards.
namespace Kit {

// Whether a field must be filled: a required one's label ends in a red star.
enum class Need { optional, required };
// How much a box of lines shows before it scrolls: a note's few lines, or a passage's more (the
// description a form is made from).
enum class TextSpace { note, passage };

// A small grey bold section title ("Information").
QLabel *sectionTitle(const QString &text, QWidget *parent);
// A label over a one-line field with a grey icon at its start and a hint. The field is named
// objectName, its box objectName + "Box".
QWidget *labelledLine(const QString &label, QStringView icon, const QString &hint, QLineEdit **field,
                      const QString &objectName, QWidget *parent);
// A label over a one-line field with a hint and, under it, a red line for what is wrong (hidden while
// empty, named objectName + "Error"). No icon when `icon` is empty.
struct LineField
{
    QWidget *box = nullptr;
    QLineEdit *edit = nullptr;
    QLabel *error = nullptr;
    void setError(const QString &text) const;
};
LineField lineField(const QString &label, QStringView icon, const QString &hint, const QString &text,
                    const QString &objectName, QWidget *parent, Need need = Need::optional);
// A label over a drop-down the caller made; a small grey icon beside the label when `icon` is given.
QWidget *labelledDropdown(const QString &label, QComboBox *combo, QWidget *parent, QStringView icon = {});
// A label over a box of lines (three, or five for a passage). No icon when `icon` is empty.
QWidget *labelledText(const QString &label, QStringView icon, const QString &hint, QPlainTextEdit **field,
                      const QString &objectName, QWidget *parent, TextSpace space = TextSpace::note);
// A label over a button drawn as the form's fields, for a value picked elsewhere (a date from a
// calendar), in the box a line field has; showPicked sets what it shows. The button is named
// objectName, its box objectName + "Box", and takes the label as its name for assistive technology.
struct PickField
{
    QWidget *box = nullptr;
    QPushButton *button = nullptr;
};
PickField pickField(const QString &label, QStringView icon, const QString &objectName, QWidget *parent);
// The picked value on the button, else the hint; assistive technology reads it after the name, as a
// line's text.
void showPicked(QPushButton *button, const QString &text, const QString &hint);
// A card with an icon badge, a title, a line under it and a switch; its border and icon take the
// accent while the switch is on. The switch is named objectName, the card objectName + "Card".
QWidget *toggleCard(const QString &title, const QString &line, QStringView icon, const QColor &accent,
                    ToggleSwitch **toggle, const QString &objectName, QWidget *parent);

} // namespace Kit
