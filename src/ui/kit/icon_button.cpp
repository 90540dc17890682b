/*
 * Makes a tool button that shows only an icon, so the name passed in serves as both its accessible
 * name and its tool tip.
 */
#include "ui/kit/icon_button.h"
#include "ui/private/named_looks.h"
#include "ui/private/looks.h"
#include "ui/theme/svg_icon.h"
#include "ui/private/tones_of.h"
#include <QIcon>
#include <QToolButton>

namespace Kit {

QToolButton *iconButton(QStringView icon, const QString &name, const QString &objectName, QWidget *parent,
                        IconFrame frame, Role role, int iconSize)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setCursor(Qt::PointingHandCursor);
    // Neutral takes the ink of ordinary text rather than the role's own tone.
    const QColor ink = role == Role::neutral ? Ink::text() : Tones::of(role).ink;
    // Drawn at twice the size, so the icon stays sharp on a dense screen.
    button->setIcon(QIcon(svgIconPixmap(icon, iconSize, ink, 2.0)));
    button->setIconSize(QSize(iconSize, iconSize));
    if (frame == IconFrame::framed) {
        constexpr int kMargin = 10;
        // The margin counts on both sides: the default icon of 22 gives a square of 22 + 2 * 10 =
        // 42.
        button->setFixedSize(iconSize + 2 * kMargin, iconSize + 2 * kMargin);
        Look::button(button, Look::Button::icon, role);
    } else {
        // Auto-raise draws the button's frame only while the pointer is over it.
        button->setAutoRaise(true);
    }
    return button;
}

} // namespace Kit
