#pragma once
#include "ui/theme/tones.h"
#include <QFrame>
#include <QString>

namespace Kit {

// A box tinted in a hue its page names as its own (a report's closing total in the report's teal): a
// pale wash of the hue inside a faint ring of it. Its parts go into a layout set on it.
class HueBox : public QFrame
{
public:
    HueBox(const QString &objectName, Hue::Name hue, QWidget *parent = nullptr);
};

} // namespace Kit
