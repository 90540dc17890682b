/*
 * Turns record values into the texts and colours of the account books and builds small widgets for
 * their pages. The money helpers read their fields through text(), so an absent or null side is
 * handled alike in the figure and its colour. FittedLabel works out its font afresh at each paint,
 * and RefreshRing swaps places with its button's icon.
 */
#include "books/book_widgets.h"
#include "core/format.h"
#include "ui/navigation/screen.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/panel.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

// A record that is no object also gives an empty text, so callers can pass a row without testing
// it first.
QString BookWidgets::text(const Json &record, const char *key)
{
    if (!record.is_object() || !record.contains(key) || record[key].is_null())
        return {};
    const Json &value = record[key];
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : jsonText(value);
}

// The side is shown as it was sent, in its own case; a missing one becomes DR. The amount's own
// minus is kept beside the side.
QString BookWidgets::balanceText(const Json &record, const char *amountKey, const char *typeKey)
{
    const Json amount = record.is_object() ? record.value(amountKey, Json()) : Json();
    const QString type = text(record, typeKey);
    return Format::signedGroupedText(amount) + QLatin1Char(' ') + (type.isEmpty() ? QStringLiteral("DR") : type);
}

// A missing side is not CR and so gets the green of the DR that balanceText() writes for it.
Kit::Tone BookWidgets::balanceColour(const Json &record, const char *typeKey)
{
    return text(record, typeKey).toUpper() == QStringLiteral("CR") ? Kit::Tone(Kit::Role::negative)
                                                                   : Kit::Tone(Kit::Role::positive, Kit::Shade::deep);
}

// With the prefix "+", -250 is shown without the plus, which avoids "+-250.00". An amount that
// cannot be read as a number keeps the prefix.
QString BookWidgets::movementText(const QString &prefix, const Json &amount)
{
    const std::optional<double> value = Format::readAmount(amount);
    if (value && *value < 0)
        return Format::signedGroupedText(amount);
    return prefix + Format::signedGroupedText(amount);
}

// The case of the nature does not matter: "Asset" and "ASSET" give the same pair. The second tone
// of each pair is the fill.
QPair<Kit::Tone, Kit::Tone> BookWidgets::natureColours(const QString &nature)
{
    using Kit::Role;
    using Kit::Shade;
    const QString upper = nature.toUpper();
    if (upper == QStringLiteral("ASSET"))
        return {Kit::Tone(Role::info), Kit::Tone(Role::accent, Shade::fill)};
    if (upper == QStringLiteral("LIABILITY"))
        return {Kit::Tone(Role::negative), Kit::Tone(Role::negative, Shade::fill)};
    if (upper == QStringLiteral("INCOME"))
        return {Kit::Tone(Role::positive, Shade::deep), Kit::Tone(Role::positive, Shade::fill)};
    if (upper == QStringLiteral("EXPENSE"))
        return {Kit::Tone(Hue::orange), Kit::Tone(Hue::orangeFill)};
    return {Kit::Words::faint, Kit::Tone(Hue::slateFill)};
}

QWidget *BookWidgets::natureSquare(QWidget *parent)
{
    auto *square = new QLabel(parent);
    square->setObjectName(QStringLiteral("natureSquare"));
    square->setFixedSize(14, 14);
    Kit::ground(square, Kit::Panel::tick, Kit::Line::line);
    return square;
}

QLabel *BookWidgets::caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    label->setFont(font);
    setTextRole(label, TextRole::Muted);
    return label;
}


// QFont reports -1 for the size unit it is not set in, which tells the two cases apart. A pixel
// size grows by 4/3 of the points, so 3 points add 4 pixels. The floors are 6 points and 8 pixels.
QFont BookWidgets::resized(QFont font, qreal points, bool bold)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(qMax(6.0, font.pointSizeF() + points));
    else if (font.pixelSize() > 0)
        font.setPixelSize(qMax(8, font.pixelSize() + qRound(points * 4 / 3)));
    font.setBold(bold);
    return font;
}

// setLayout() makes the box the owner of `layout` and the parent of the widgets in it, even when
// they were made under the row.
QWidget *BookWidgets::column(QLayout *layout, QWidget *parent)
{
    auto *box = new QWidget(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    box->setLayout(layout);
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    box->setMinimumWidth(0);
    return box;
}

// The button goes behind what the bar's layout holds at this moment, so anything that should stand
// before it has to be added earlier.
QPushButton *BookWidgets::addCreateButton(AppBar *bar, const QString &text, const QString &objectName)
{
    auto *create = new QPushButton(QIcon(svgIconPixmap(Icons::add, 18, Ground::surface())), text, bar);
    create->setObjectName(objectName);
    create->setCursor(Qt::PointingHandCursor);
    bar->layout()->addWidget(create);
    return create;
}

RefreshRing::RefreshRing(QToolButton *button, Kit::Tone tone) : Spinner(18, tone.color(), button), m_button(button)
{
    hide();
}

// The place is worked out at each call because the button may not have its final size when the
// ring is made. A ring 18 wide in a button 40 wide sits at (40 - 18) / 2 = 11.
void RefreshRing::setBusy(bool busy)
{
    m_button->setIcon(busy ? QIcon() : QIcon(svgIconPixmap(Icons::refresh, 22, Ink::text())));
    move((m_button->width() - width()) / 2, (m_button->height() - height()) / 2);
    setVisible(busy);
}

// A plain QLabel asks for the width of its text; zero lets a layout make it narrower, which is
// when fittedFont() shrinks the type.
QSize FittedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

// Scales the font by the room over the width needed. At 12 points, with 80 pixels for a text of
// 100, the scale is 0.8 and the size 9.6. With a text of 200 it would be 4.8 and is held at 6.
QFont FittedLabel::fittedFont() const
{
    QFont shown = font();
    const int room = contentsRect().width();
    const int needed = QFontMetrics(shown).horizontalAdvance(text());
    if (room <= 0 || needed <= room)
        return shown;
    // Never below 6 points: a figure too long for that is cut after all.
    const qreal scale = qreal(room) / needed;
    if (shown.pointSizeF() > 0)
        shown.setPointSizeF(std::max(6.0, shown.pointSizeF() * scale));
    else
        shown.setPixelSize(std::max(8, int(shown.pixelSize() * scale)));
    return shown;
}

// QFontInfo gives points even for a font sized in pixels, where pointSizeF() of the font would be
// -1.
qreal FittedLabel::shownPointSize() const { return QFontInfo(fittedFont()).pointSizeF(); }

// Draws the text itself, because QLabel's own painting would use the unshrunk font. The elision
// takes effect when the text is still too wide after shrinking, as at the 6 point floor.
void FittedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFont shown = fittedFont();
    painter.setFont(shown);
    painter.setPen(palette().color(foregroundRole()));
    const QFontMetrics metrics(shown);
    painter.drawText(contentsRect(), int(alignment()), metrics.elidedText(text(), Qt::ElideRight, contentsRect().width()));
}
