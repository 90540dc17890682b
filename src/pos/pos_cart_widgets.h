#pragma once
#include <QString>
#include <QStringView>

class QToolButton;
class QWidget;

// Small pieces the cart's sheets and dialogs share.
namespace PosCartWidgets {
// A flat icon button (close, minus, plus) in the text colour, named for assistive technology.
QToolButton *iconButton(QStringView icon, const QString &objectName, const QString &accessibleName, QWidget *parent);
} // namespace PosCartWidgets
