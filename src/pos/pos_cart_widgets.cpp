/*
 * Makes the flat icon buttons of the cart's sheets and dialogs, with one text serving as both
 * tooltip and accessible name.
 */
#include "pos/pos_cart_widgets.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include <QIcon>
#include <QPixmap>
#include <QToolButton>

namespace PosCartWidgets {

QToolButton *iconButton(QStringView icon, const QString &objectName, const QString &accessibleName, QWidget *parent)
{
    constexpr int kIconSize = 20;
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    // The icon is drawn in the text colour of this moment; a later change of colours does not
    // repaint it.
    button->setIcon(QIcon(svgIconPixmap(icon, kIconSize, Ink::text())));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace PosCartWidgets
