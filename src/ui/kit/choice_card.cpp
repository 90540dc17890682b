#include "ui/kit/choice_card.h"
#include "ui/theme/app_theme.h"
#include "ui/private/look.h"
#include "ui/theme/tones.h"

namespace Kit {

ChoiceCard::ChoiceCard(const QString &objectName, const QColor &colour, QWidget *parent) : QPushButton(parent)
{
    setObjectName(objectName);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Chosen by a click it stays in its own colour: only the keyboard's place is washed.
    setFocusPolicy(Qt::TabFocus);
    Look::box(this, {.fill = Ground::surface(), .radius = Corner::medium, .border = Edge::line(),
                     .padding = Pad::of(Pad::none), .hoverFill = Ground::quiet(), .focusBorder = colour,
                     .textLeft = true, .focusBorderWidth = 2, .checkedFill = Ground::surface(),
                     .checkedBorder = colour, .focusFill = AppTheme::withAlpha(colour, 20),
                     .checkedBorderWidth = 2});
}

} // namespace Kit
