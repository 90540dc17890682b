/*
 * Paints the wizard's two kinds of tile by hand: a category card that fades between its plain and
 * chosen look, and an upload tile that shows a picture or an invitation. Both are buttons that
 * report a press through clicked and leave the decision to their owner, which answers with
 * setChosen(), setIcon() or setFile(). Each of these stores its value and has the tile drawn
 * again. All drawing derives from the stored state, so a repaint at any moment gives the right
 * picture.
 */
#include "store_registration/create_store_tiles.h"
#include "store_registration/dashed_border.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTextLayout>
#include <QVariantAnimation>

namespace {
constexpr int kTileRadius = 16;
constexpr int kIconCircle = 60;
constexpr int kIconSize = 32;

// Blends each channel on its own, alpha included: t = 0 gives `from`, 1 gives `to`, and a red of
// 0.2 against 1.0 at t = 0.5 gives 0.6. Expects t between 0 and 1, beyond which a channel could
// leave its range.
QColor mix(const QColor &from, const QColor &to, qreal t)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t,
                            from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

// The text in at most `maxLines` lines of `width`, the last one cut with an ellipsis when it overflows.
QStringList wrapped(const QString &text, const QFont &font, int width, int maxLines)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the line is asked for its length, and before the next line
        // is created, since that one starts where this one ends.
        line.setLineWidth(width);
        // The last permitted line takes all the text that remains, not just its own share, so that
        // the ellipsis appears whenever something is left over. With two lines, the first breaks
        // naturally and the second gets the rest.
        if (lines.size() == maxLines - 1) {
            const QFontMetrics metrics(font);
            lines << metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}
} // namespace

CategoryTile::CategoryTile(QString id, const QString &name, QWidget *parent)
    : QAbstractButton(parent), m_id(std::move(id)), m_look(new QVariantAnimation(this))
{
    setText(name);
    setAccessibleName(name);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Lets a layout ask for the height that belongs to the tile's width instead of using a fixed
    // hint.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_look->setDuration(kChooseMs);
    m_look->setStartValue(0.0);
    m_look->setEndValue(0.0);
    connect(m_look, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void CategoryTile::setIcon(const QImage &icon)
{
    m_icon = icon;
    update();
}

// Sets the look for the choice and fades to it. The check is restored before the early return,
// because a press has already toggled it even when the choice stays the same.
void CategoryTile::setChosen(bool chosen)
{
    // A tap on the chosen tile leaves it chosen: the check follows the choice, not the tap.
    setChecked(chosen);
    setAccessibleDescription(chosen ? QStringLiteral("Selected") : QString());
    if (m_chosen == chosen)
        return;
    m_chosen = chosen;
    // Read before stop(), after which the animation no longer counts as running. A fade that is
    // turned round midway goes on from where it is: unchosen at 0.4, it runs from 0.4 back to 0
    // instead of jumping to 1 first.
    const qreal from = m_look->state() == QAbstractAnimation::Running ? m_look->currentValue().toReal()
                                                                     : (chosen ? 0.0 : 1.0);
    m_look->stop();
    m_look->setStartValue(from);
    m_look->setEndValue(chosen ? 1.0 : 0.0);
    m_look->start();
}

void CategoryTile::paintEvent(QPaintEvent *)
{
    // t is the progress of the choice, 0 plain and 1 chosen. Outside a fade it comes from
    // m_chosen, so the tile does not depend on what value the animation last held.
    const qreal t = m_look->state() == QAbstractAnimation::Running ? m_look->currentValue().toReal() : (m_chosen ? 1.0 : 0.0);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the shadow: at rest its widest layer is moved down 3 and grown by
    // 3, which uses the 6 pixels below the card.
    const QRectF card = QRectF(rect()).adjusted(4, 2, -4, -6);
    const Kit::Tone accent(Kit::Role::accent);

    // The shadow grows with the choice.
    for (int i = 3; i >= 1; --i) {
        // Three translucent layers, the widest first, overlap so that the shadow is densest next
        // to the card. Their strength goes from 6 to 16 with t, and the colour changes over
        // halfway.
        painter.setPen(Qt::NoPen);
        painter.setBrush((t > 0.5 ? accent : Kit::Tone(Kit::Fill::scrim)).faded(int(6 + 10 * t)).color());
        painter.drawRoundedRect(card.translated(0, i + 2 * t).adjusted(-i, -i + 1, i, i), kTileRadius + i, kTileRadius + i);
    }
    painter.setBrush(mix(Ground::surface(), accent.color(), t));
    painter.setPen(hasFocus() ? QPen(accent.faded(160).color(), 2) : Qt::NoPen);
    painter.drawRoundedRect(card, kTileRadius, kTileRadius);

    const QColor ink = mix(Ink::text(), Ground::surface(), t);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::TitleSmall);
    // Bold follows the choice at once rather than t. It is set before measuring, so the name is
    // wrapped with the font it is drawn in.
    font.setBold(m_chosen);
    const QFontMetrics metrics(font);
    const QStringList lines = wrapped(text(), font, int(card.width()) - 20, 2);
    const qreal textHeight = lines.size() * metrics.lineSpacing();
    // Centres circle, gap and text as one block: with two lines of 20 pixels it is 60 + 12 + 40 =
    // 112 high and starts 56 above the card's centre.
    const qreal top = card.center().y() - (kIconCircle + 12 + textHeight) / 2;

    const QRectF circle(card.center().x() - kIconCircle / 2.0, top, kIconCircle, kIconCircle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(Kit::Tone(Kit::Role::accent, Kit::Shade::fill).color(), AppTheme::withAlpha(Ground::surface(), 60), t));
    painter.drawEllipse(circle);
    QRectF iconBox(0, 0, kIconSize, kIconSize);
    iconBox.moveCenter(circle.center());
    if (!m_icon.isNull()) {
        // The chosen tile draws its icon white, like its name.
        QImage icon = m_icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The tint goes on a local image, so m_icon keeps its colours for when the tile is no
        // longer chosen. SourceAtop paints only where the icon has pixels, leaving its transparent
        // parts clear, and the block ends the inner painter before the image is drawn.
        if (t > 0) {
            QPainter tint(&icon);
            tint.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            tint.fillRect(icon.rect(), AppTheme::withAlpha(Ground::surface(), int(255 * t)));
        }
        painter.drawImage(iconBox, icon);
    }
    else
        paintSvgIcon(painter, iconBox, Icons::store, mix(accent.color(), Ground::surface(), t));

    painter.setFont(font);
    painter.setPen(ink);
    qreal y = circle.bottom() + 12;
    for (const QString &line : lines) {
        painter.drawText(QRectF(card.left() + 10, y, card.width() - 20, metrics.lineSpacing()), Qt::AlignHCenter | Qt::AlignTop, line);
        y += metrics.lineSpacing();
    }
}

ImageUploadTile::ImageUploadTile(bool isLogo, QWidget *parent) : QAbstractButton(parent), m_isLogo(isLogo)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    if (isLogo) {
        setFixedSize(100, 100);
    } else {
        setFixedHeight(120);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

QSize ImageUploadTile::sizeHint() const { return {m_isLogo ? 100 : 200, m_isLogo ? 100 : 120}; }

// Shows the file at `path`; an empty path brings back the invitation. A file that cannot be read
// leaves the picture null but keeps the path, and the tile then shows the file's name.
// Auto-transform turns a photo upright by the orientation stored in it.
void ImageUploadTile::setFile(const QString &path)
{
    m_path = path;
    m_picture = QImage();
    if (!path.isEmpty()) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        m_picture = reader.read();
    }
    setAccessibleDescription(path.isEmpty() ? QString() : QFileInfo(path).fileName());
    update();
}

// The one outline used for fill, clipping, focus ring and presses. It is inset by 1 so that a pen
// 2 wide, centred on it, stays within the tile.
QPainterPath ImageUploadTile::shapePath() const
{
    QPainterPath path;
    const QRectF area(rect());
    if (m_isLogo)
        path.addEllipse(area.adjusted(1, 1, -1, -1));
    else
        path.addRoundedRect(area.adjusted(1, 1, -1, -1), kTileRadius, kTileRadius);
    return path;
}

// Presses count inside the shape only: on the logo, (5, 5) is about 64 from the centre while the
// radius is 49, so that corner does nothing.
bool ImageUploadTile::hitButton(const QPoint &pos) const { return shapePath().contains(pos); }

void ImageUploadTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // The outline beneath a pale fill, kept inside the tile.
    const Kit::Tone accent(Kit::Role::accent);
    const DashedBorderPainter outline(accent.faded(128).color(), 2, m_isLogo ? 100 : kTileRadius,
                                      m_isLogo ? DashedBorderPainter::Shape::Circle : DashedBorderPainter::Shape::Rectangle);
    painter.save();
    painter.translate(1, 1);
    outline.paint(painter, QSizeF(size()) - QSizeF(2, 2));
    painter.restore();
    const QPainterPath shape = shapePath();
    painter.fillPath(shape, accent.faded(13).color());

    if (!m_picture.isNull()) {
        // Cover the tile, cut to its shape.
        painter.save();
        painter.setClipPath(shape);
        // Scales until both sides are covered and lets the clip cut the excess: a square picture
        // on a tile of 400 by 120 becomes 400 by 400, centred, and loses 140 at the top and at the
        // bottom.
        const QSizeF scaled = QSizeF(m_picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        QRectF target(QPointF(0, 0), scaled);
        target.moveCenter(QRectF(rect()).center());
        painter.drawImage(target, m_picture);
        // Lifts the clip again, which would otherwise cut off the outer half of the focus ring.
        painter.restore();
    } else {
        // The invitation wraps in the small circle; a file name that is no picture keeps one line.
        const QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelMedium);
        const QFontMetrics metrics(font);
        const int textWidth = width() - (m_isLogo ? 24 : 12);
        const QString caption = m_path.isEmpty() ? QStringLiteral("Click to Upload")
                                                 : metrics.elidedText(QFileInfo(m_path).fileName(), Qt::ElideMiddle, textWidth);
        const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
        const QRect textBox = metrics.boundingRect(QRect(0, 0, textWidth, height()), flags, caption);
        // Centres the icon, a gap of 4 and the text together: with text 16 high in a tile of 120,
        // the block is 48 high and starts at 36.
        const qreal top = height() / 2.0 - (28 + 4 + textBox.height()) / 2.0;
        const QRectF icon(width() / 2.0 - 14, top, 28, 28);
        paintSvgIcon(painter, icon, m_path.isEmpty() ? Icons::addPhoto : Icons::document, accent.color());
        painter.setFont(font);
        painter.setPen(accent.color());
        painter.drawText(QRectF((width() - textWidth) / 2.0, icon.bottom() + 4, textWidth, textBox.height()), flags, caption);
    }
    // Drawn last, so the ring stays visible over a picture.
    if (hasFocus()) {
        painter.setPen(QPen(accent.faded(160).color(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
}
