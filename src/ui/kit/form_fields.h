#pragma once
#include <QColor>
#include <QString>
#include <QStringView>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class ToggleSwitch;

// The parts of a form in a sheet: section titles, labelled boxes and toggle cards.
namespace Kit {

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
                    const QString &objectName, QWidget *parent);
// A label over a drop-down the caller made.
QWidget *labelledDropdown(const QString &label, QComboBox *combo, QWidget *parent);
// A label over a box of three lines.
QWidget *labelledText(const QString &label, QStringView icon, const QString &hint, QPlainTextEdit **field,
                      const QString &objectName, QWidget *parent);
// A card with an icon badge, a title, a line under it and a switch; its border and icon take the
// accent while the switch is on. The switch is named objectName, the card objectName + "Card".
QWidget *toggleCard(const QString &title, const QString &line, QStringView icon, const QColor &accent,
                    ToggleSwitch **toggle, const QString &objectName, QWidget *parent);

} // namespace Kit
