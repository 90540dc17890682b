#pragma once
#include <QColor>
#include <QString>
#include <QStringView>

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
// A label over a box of three lines.
QWidget *labelledText(const QString &label, QStringView icon, const QString &hint, QPlainTextEdit **field,
                      const QString &objectName, QWidget *parent);
// A card with an icon badge, a title, a line under it and a switch; its border and icon take the
// accent while the switch is on. The switch is named objectName, the card objectName + "Card".
QWidget *toggleCard(const QString &title, const QString &line, QStringView icon, const QColor &accent,
                    ToggleSwitch **toggle, const QString &objectName, QWidget *parent);

} // namespace Kit
