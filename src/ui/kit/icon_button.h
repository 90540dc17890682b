#pragma once
#include "ui/kit/role.h"
#include <QString>
#include <QStringView>

class QToolButton;
class QWidget;

namespace Kit {

// How an icon button stands: the icon alone (a close or a stepper's minus), or framed as every icon
// button of a bar is (Kit::ButtonKind::icon).
enum class IconFrame { flat, framed };

// A button showing one icon in its role's ink (neutral: the text's), named for assistive technology
// and its tool tip. A framed one is a square the icon's size and a margin across.
QToolButton *iconButton(QStringView icon, const QString &name, const QString &objectName, QWidget *parent,
                        IconFrame frame = IconFrame::flat, Role role = Role::neutral, int iconSize = 22);

} // namespace Kit
