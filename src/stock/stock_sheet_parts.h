#pragma once
#include "ui/theme/app_theme.h"
#include <QColor>
#include <QString>
#include <QStringView>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class ToggleSwitch;

// The looks the godown and rack sheets share: labelled boxes, toggle cards and small pills.
namespace StockSheetParts {

// A small grey bold section title ("Information").
QLabel *sectionTitle(const QString &text, QWidget *parent);
// A label over a one-line field with a grey icon at its start and a hint.
QWidget *labelledLine(const QString &label, QStringView icon, const QString &hint, QLineEdit **field,
                      const QString &objectName, QWidget *parent);
// A label over a box of three lines.
QWidget *labelledText(const QString &label, QStringView icon, const QString &hint, QPlainTextEdit **field,
                      const QString &objectName, QWidget *parent);
// A card with an icon badge, a title, a line under it and a switch; its border follows the switch.
QWidget *toggleCard(const QString &title, const QString &line, QStringView icon, const QColor &accent,
                    ToggleSwitch **toggle, const QString &objectName, QWidget *parent);
// A hue's badge colours (Kit::Badge): its ink on a pale wash of it, for hues no role names.
AppTheme::RoleColors tint(const QColor &hue);

// A banner's round button with its caption in small capitals over it.
QWidget *captioned(const QString &caption, QWidget *button, QWidget *parent);

// A ring (the accent unless given) around a styled button while it has the keyboard.
void showFocusRing(QAbstractButton *button, const QColor &ring = QColor());

} // namespace StockSheetParts
