/*
 * Makes round icon buttons whose size and colours follow from their kind, the place they stand in
 * and their role. BackButton and roundButton() both end in dressRound(), which takes the pixels
 * from roundShapeOf() and the colours from roundPaintOf(), then paints the button and adds its
 * focus ring. It also leaves the ink on the button as a property, from which setRoundKind() later
 * draws another icon in the same colour.
 */
#include "ui/kit/round_button.h"
#include "ui/private/named_looks.h"
#include "ui/private/kit_paint.h"
#include "ui/theme/icons.h"
#include "ui/private/look.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QGraphicsDropShadowEffect>
#include <QIcon>

namespace Kit {
namespace {

// The back arrow, or a kind's mark: the arrow keeps the full size and ink where the small kinds shrink.
enum class RoundMark { back, kind };

QStringView roundIconOf(RoundKind kind)
{
    switch (kind) {
    case RoundKind::close:
    case RoundKind::clear:
        return Icons::close;
    case RoundKind::add:
        return Icons::add;
    case RoundKind::refresh:
        return Icons::refresh;
    case RoundKind::search:
        return Icons::search;
    case RoundKind::edit:
        return Icons::edit;
    case RoundKind::remove:
        return Icons::deleteBin;
    case RoundKind::send:
        return Icons::send;
    }
    // A kind without a case above falls back to the close mark.
    return Icons::close;
}

// The small controls of a sheet or a card: drawn smaller, in a quieter ink.
bool smallKind(RoundKind kind)
{
    return kind == RoundKind::close || kind == RoundKind::clear || kind == RoundKind::edit || kind == RoundKind::remove;
}

struct RoundShape
{
    int diameter;
    int icon;
};

RoundShape roundShapeOf(RoundMark mark, RoundKind kind, Stand stand)
{
    // Tested before the places, so a clear button is 32 across wherever it stands. A back arrow in
    // a head or field does not match and gets 40 from the switch below.
    if (mark == RoundMark::kind && (kind == RoundKind::clear || stand == Stand::head || stand == Stand::field))
        return {32, 18};
    // On a bar, for example, an edit button is 36 across with an icon of 18, and an add button 40
    // with 20.
    switch (stand) {
    case Stand::bar:
        // Beside a bar's back and its actions, the small controls of a sheet or a card.
        return mark == RoundMark::kind && smallKind(kind) ? RoundShape{36, 18} : RoundShape{40, 20};
    case Stand::page:
    case Stand::head:
    case Stand::field:
        return {40, 20};
    case Stand::banner:
        return {44, 22};
    case Stand::picture:
        return {48, 24};
    }
    return {40, 20};
}

struct RoundPaint
{
    QColor ink;
    QColor fill;
    QColor ring;
};

// The first match wins: the add and send kinds, then a role that is not neutral, and only then the
// place. Moving the tests changes which of them decides the colours.
RoundPaint roundPaintOf(RoundMark mark, RoundKind kind, Stand stand, Role role)
{
    const QColor ring = Tones::accent().ink;
    // An add button is drawn in reverse, with the surface colour on a solid fill, and takes the
    // accent when no role is given.
    if (mark == RoundMark::kind && kind == RoundKind::add)
        return {Ground::surface(), Tones::of(role == Role::neutral ? Role::accent : role).ink, ring};
    if (mark == RoundMark::kind && kind == RoundKind::send)
        return {Ground::surface(), Tones::warning().light, ring};
    // Replaces whatever role was passed, so the next test always catches a remove button and its
    // place has no say in its colours.
    if (mark == RoundMark::kind && kind == RoundKind::remove)
        role = Role::negative;
    if (role != Role::neutral)
        return {Tones::of(role).ink, Tones::of(role).wash, ring};
    switch (stand) {
    case Stand::bar:
        return {mark == RoundMark::kind && smallKind(kind) ? Ink::muted() : Ink::text(), Ground::quiet(), ring};
    case Stand::head:
        return {Ground::surface(), AppTheme::withAlpha(Ground::surface(), 40), Ground::surface()};
    case Stand::field:
        return {Ink::muted(), QColor(Qt::transparent), ring};
    case Stand::page:
    case Stand::banner:
    case Stand::picture:
        break;
    }
    return {Ink::text(), Ground::surface(), ring};
}

void dressRound(QToolButton *button, QStringView icon, RoundMark mark, RoundKind kind, Stand stand, Role role)
{
    const RoundShape shape = roundShapeOf(mark, kind, stand);
    const RoundPaint paint = roundPaintOf(mark, kind, stand, role);
    paintRoundIconButton(button, icon, shape.diameter, shape.icon, paint.ink, paint.fill);
    // Kept for setRoundKind(), which knows neither the place nor the role and could not work the
    // ink out again.
    button->setProperty("roundInk", paint.ink);
    Look::focusRing(button, paint.ring);
    if (stand == Stand::picture) {
        auto *shadow = new QGraphicsDropShadowEffect(button);
        shadow->setBlurRadius(18);
        shadow->setOffset(0, 2);
        shadow->setColor(AppTheme::withAlpha(Ground::scrim(), 60));
        button->setGraphicsEffect(shadow);
    }
}

} // namespace

BackButton::BackButton(Stand stand, QWidget *parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("backButton"));
    setAccessibleName(QStringLiteral("Back"));
    setToolTip(QStringLiteral("Back"));
    // The kind passed here has no effect: with RoundMark::back the tests on it are skipped, so the
    // arrow is not shrunk like a close button.
    dressRound(this, Icons::arrowBack, RoundMark::back, RoundKind::close, stand, Role::neutral);
}

QToolButton *roundButton(RoundKind kind, Stand stand, const QString &name, const QString &objectName, QWidget *parent,
                         Role role)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAccessibleName(name);
    button->setToolTip(name);
    dressRound(button, roundIconOf(kind), RoundMark::kind, kind, stand, role);
    return button;
}

// Swaps only the icon, at its present size and ink. The diameter, fill, accessible name and
// tooltip stay as they were. The button must have been dressed before, because its ink is read
// from the property.
void setRoundKind(QToolButton *button, RoundKind kind)
{
    const QWidget *parent = button->parentWidget();
    button->setIcon(QIcon(svgIconPixmap(roundIconOf(kind), button->iconSize().width(), button->property("roundInk").value<QColor>(),
                                        parent ? parent->devicePixelRatioF() : 1.0)));
}

} // namespace Kit
