#pragma once
#include "ui/kit/form_fields.h"
#include <QPointer>
#include <QString>

class QComboBox;
class QPushButton;
class QWidget;

// What the order method, payment method and payout account tabs share.
namespace SettingsWidgets {

// A tab's head: a short blue bar and the title in capitals at the left, an outlined button with a
// plus at the right. `button` receives the button.
QWidget *tabHeader(const QString &title, const QString &buttonText, const QString &buttonName, QWidget *parent,
                   QPushButton **button);
// A reload hides a tab's content: `keepFocusOver` remembers the focused widget when it lies in `page`
// (a card rebuilt meanwhile is gone and forgotten), and `restoreFocus` gives it back once shown.
void keepFocusOver(QWidget *page, QPointer<QWidget> *slot);
void restoreFocus(QPointer<QWidget> *slot);

// The sheets' fields are the form's own (Kit::lineField, Kit::labelledDropdown); these names stay
// while the two tabs still call them.
using SheetInput = Kit::LineField;
SheetInput sheetInput(const QString &label, const QString &text, const QString &objectName, QWidget *parent);
QWidget *sheetDropdown(const QString &label, QComboBox *combo, QWidget *parent);
// A sheet's save button drawn as every primary button; the colour is no longer the caller's.
void paintSolid(QPushButton *button, const QColor &fill);

} // namespace SettingsWidgets
