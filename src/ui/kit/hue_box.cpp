/*
 * Names the frame and leaves its whole look to Look::statBox for the hue.
 */
#include "ui/kit/hue_box.h"
#include "ui/private/named_looks.h"
#include "ui/private/looks.h"

namespace Kit {

HueBox::HueBox(const QString &objectName, Hue::Name hue, QWidget *parent) : QFrame(parent)
{
    setObjectName(objectName);
    Look::statBox(this, hue);
}

} // namespace Kit
