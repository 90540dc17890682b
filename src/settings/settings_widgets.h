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

} // namespace SettingsWidgets
