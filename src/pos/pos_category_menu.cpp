/*
 * Draws the category picker in two forms, a sidebar column with wrapped names and a sideways strip
 * of chips. The menu keeps the categories, the selected id and the form, and builds its tiles
 * again when the list or the form changes. A click only emits categoryChosen(); the highlight
 * follows when showCategories() is called with the new id, which also switches between the
 * loading, error and list pages. Each tile paints itself from one value between 0 and 1 that an
 * animation moves when its selection changes.
 */
#include "pos/pos_category_menu.h"
#include "ui/kit/shown_text.h"
#include "ui/kit/widgets.h"
#include "ui/theme/icons.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/spinner.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QBoxLayout>
#include <QEasingCurve>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace {

constexpr int kSidebarPaddingX = 12;
constexpr int kSidebarPaddingY = 14;
constexpr int kSelectionBarWidth = 3;
constexpr int kChipPaddingX = 16;
constexpr int kChipMaxTextWidth = 180;
constexpr int kSpinnerSize = 20;
constexpr int kErrorIconSize = 28;

// Gives from at t = 0 and to at t = 1. Alpha is blended as well, so a colour can fade in from
// transparent: alpha 0 to 1 at t = 0.25 gives 0.25. t is not clamped, so callers keep it within 0
// to 1.
QColor mix(const QColor &from, const QColor &to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

} // namespace

// ---- PosCategoryTile ----

PosCategoryTile::PosCategoryTile(QString categoryId, const QString &name, bool chip, QWidget *parent)
    : QAbstractButton(parent), m_categoryId(std::move(categoryId)), m_name(name), m_chip(chip),
      m_change(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("categoryTile"));
    // The painted name comes from m_name. The button's own text is set besides, and there Qt reads
    // an ampersand as a shortcut mark, as in "Food & Drinks", hence shortcutFree().
    setText(shortcutFree(name));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab; a click does not leave a focus frame behind.
    setFocusPolicy(Qt::TabFocus);
    // A sidebar tile's height depends on how its name wraps, so the layout has to ask
    // heightForWidth(). A chip is a single line of fixed size.
    QSizePolicy policy(chip ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(!chip);
    setSizePolicy(policy);
    m_change->setDuration(int(kChangeDuration.count()));
    connect(m_change, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_selection = value.toDouble();
        update();
    });
}

void PosCategoryTile::setSelected(bool selected)
{
    // Compared before setChecked(), which makes the two equal.
    const bool changed = selected != isChecked();
    setChecked(selected);
    const double target = selected ? 1.0 : 0.0;
    // applySelection() calls this for each tile every time, so a tile already at rest in the right
    // state is only set to its end value and starts no animation.
    if (!changed && m_change->state() != QAbstractAnimation::Running) {
        m_selection = target;
        update();
        return;
    }
    m_change->stop();
    // Begins at the value now painted: a tile deselected while at 0.6 fades from 0.6 to 0 without
    // a jump.
    m_change->setStartValue(m_selection);
    m_change->setEndValue(target);
    // Not shown yet: nothing to animate.
    if (!isVisible()) {
        m_selection = target;
        update();
        return;
    }
    m_change->start();
}

void PosCategoryTile::setWide(bool wide)
{
    if (wide == m_wide)
        return;
    m_wide = wide;
    // The name is 14 px high when wide and 12 px when not, which can change the wrapping, so the
    // layout must ask for the size again; a repaint alone would keep the old height.
    updateGeometry();
    update();
}

QFont PosCategoryTile::nameFont(bool bold) const
{
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::BodyMedium);
    font.setPixelSize(m_chip ? 13 : m_wide ? 14 : 12);
    font.setWeight(bold ? QFont::Bold : QFont::Medium);
    return font;
}

QSize PosCategoryTile::sizeHint() const
{
    // Measured in bold although an unselected name is painted in medium weight, so that selecting
    // a tile does not resize it and push its neighbours. For a chip, a name of 60 px gives a width
    // of 92, and one of 300 px is capped at 180 and gives 212.
    const QFontMetrics metrics(nameFont(true));
    if (m_chip)
        return {qMin(metrics.horizontalAdvance(m_name), kChipMaxTextWidth) + 2 * kChipPaddingX, kChipHeight};
    const int width = 120;
    return {width, heightForWidth(width)};
}

int PosCategoryTile::heightForWidth(int width) const
{
    const QFontMetrics metrics(nameFont(true));
    // Takes off the same 27 px as the text box in paintEvent(), so a tile 120 px wide leaves 93 px
    // for the name in both. If the two differed, the painted lines might not fit the measured
    // height.
    const int textWidth = qMax(1, width - 2 * kSidebarPaddingX - kSelectionBarWidth);
    const QRect bounds = metrics.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, m_name);
    // Rounds up to whole lines: with a line spacing of 16, a text height of 32 gives (32 + 15) /
    // 16 = 2 lines and a tile of 2 * 16 + 28 + 1 = 61 px. An empty name still gets one line. The
    // last pixel is for the divider.
    const int lines = qBound(1, (bounds.height() + metrics.lineSpacing() - 1) / metrics.lineSpacing(), kSidebarMaxLines);
    return lines * metrics.lineSpacing() + 2 * kSidebarPaddingY + 1;
}

void PosCategoryTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double t = m_selection;
    // A font weight cannot be blended like the colours, so it flips halfway through the fade.
    const bool bold = t >= 0.5;
    const QColor accent = Kit::Tone(Kit::Role::accent).color();

    if (m_chip) {
        // Leaves 2 px free below the chip, enough for the shadow that is drawn 1.5 px lower.
        const QRectF box = QRectF(rect()).adjusted(1, 2, -1, -2);
        const double radius = box.height() / 2;
        if (t > 0) {
            QColor shadow = accent;
            shadow.setAlphaF(float(0.25 * t));
            painter.setPen(Qt::NoPen);
            painter.setBrush(shadow);
            painter.drawRoundedRect(box.translated(0, 1.5), radius, radius);
        }
        painter.setBrush(mix(Ground::surface(), accent, t));
        painter.setPen(QPen(mix(Edge::outline(), accent, t), 1));
        // A 1 px pen is centred on its path, so moving the path in by half a pixel keeps the
        // outline within the box.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.setFont(nameFont(bold));
        painter.setPen(mix(Ink::text(), Ground::surface(), t));
        // The padding is 2 px smaller than in sizeHint() to make up for the inset of the box. A 92
        // px chip made for a 60 px name has 62 px here, so the name is not cut.
        const QRectF textBox = box.adjusted(kChipPaddingX - 2, 0, -(kChipPaddingX - 2), 0);
        painter.drawText(textBox, Qt::AlignCenter,
                         QFontMetricsF(painter.font()).elidedText(m_name, Qt::ElideRight, textBox.width()));
    } else {
        const QRect box = rect().adjusted(0, 0, 0, -1);
        // Starts from the surface colour at alpha 0 and not from another colour, so the menu's
        // background shows through an unselected tile and the fade brings in no foreign tint.
        painter.fillRect(box, mix(AppTheme::withAlpha(Ground::surface(), 0), Ground::surface(), t));
        if (t > 0) {
            QColor bar = accent;
            bar.setAlphaF(float(t));
            painter.fillRect(QRect(box.left(), box.top(), kSelectionBarWidth, box.height()), bar);
        }
        painter.fillRect(QRect(0, height() - 1, width(), 1), Edge::divider());
        painter.setFont(nameFont(bold));
        painter.setPen(mix(Ink::muted(), accent, t));
        const QRect textBox = box.adjusted(kSelectionBarWidth + kSidebarPaddingX, kSidebarPaddingY, -kSidebarPaddingX,
                                           -kSidebarPaddingY);
        // Up to three lines; the last one cut with an ellipsis.
        const QFontMetrics metrics(painter.font());
        QStringList lines;
        QString rest = m_name;
        while (!rest.isEmpty() && lines.size() < kSidebarMaxLines) {
            int fit = rest.size();
            // Shortens the line to the previous space until it fits: "Cold drinks and juices" is
            // tried as "Cold drinks and", then as "Cold drinks". A single word that is too long
            // loses one character at a time.
            while (fit > 0 && metrics.horizontalAdvance(rest.left(fit)) > textBox.width()) {
                const int space = rest.left(fit).lastIndexOf(QLatin1Char(' '));
                fit = space > 0 ? space : fit - 1;
            }
            // At least one character is taken even when the box is too narrow for it, so rest
            // shrinks on every pass and the loop ends.
            fit = qMax(1, fit);
            // The last allowed line elides the whole remaining text and not just the part that
            // fits, so the ellipsis shows that something was left out.
            if (lines.size() == kSidebarMaxLines - 1 && fit < rest.size()) {
                lines << metrics.elidedText(rest, Qt::ElideRight, textBox.width());
                rest.clear();
                break;
            }
            lines << rest.left(fit);
            rest = rest.mid(fit).trimmed();
        }
        // Centres the block of lines on the box: two lines of 16 px around y = 40 start at 24.
        const int top = textBox.center().y() - int(lines.size()) * metrics.lineSpacing() / 2;
        for (int n = 0; n < lines.size(); ++n)
            painter.drawText(QRect(textBox.left(), top + n * metrics.lineSpacing(), textBox.width(), metrics.lineSpacing()),
                             Qt::AlignLeft | Qt::AlignVCenter, lines[n]);
    }
    if (hasFocus()) {
        painter.setPen(QPen(accent, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

// ---- PosCategoryMenu ----

PosCategoryMenu::PosCategoryMenu(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("categoryMenu"));
    // Pages are added below in the order loading, error, list, and showCategories() picks them by
    // the indexes 0, 1 and 2, so the order of the addWidget() calls matters.
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);

    auto *loading = new QWidget(this);
    loading->setObjectName(QStringLiteral("categoriesLoading"));
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new Spinner(kSpinnerSize, Kit::Tone(Kit::Role::accent).color(), loading), 0, Qt::AlignCenter);
    m_pages->addWidget(loading);

    auto *error = new QWidget(this);
    error->setObjectName(QStringLiteral("categoriesError"));
    auto *errorLayout = new QBoxLayout(QBoxLayout::TopToBottom, error);
    errorLayout->addStretch();
    auto *icon = new QLabel(error);
    const QColor red = Kit::Tone(Kit::Role::negative, Kit::Shade::deep).color();
    icon->setPixmap(svgIconPixmap(Icons::errorOutline, kErrorIconSize, red, devicePixelRatioF()));
    errorLayout->addWidget(icon, 0, Qt::AlignCenter);
    auto *retry = new QToolButton(error);
    retry->setObjectName(QStringLiteral("categoriesRetryButton"));
    retry->setToolTip(QStringLiteral("Retry"));
    retry->setAccessibleName(QStringLiteral("Retry"));
    retry->setAutoRaise(true);
    retry->setCursor(Qt::PointingHandCursor);
    retry->setIcon(QIcon(svgIconPixmap(Icons::refresh, 22, Kit::Tone(Kit::Role::accent).color(), devicePixelRatioF())));
    connect(retry, &QToolButton::clicked, this, &PosCategoryMenu::retryRequested);
    errorLayout->addWidget(retry, 0, Qt::AlignCenter);
    errorLayout->addStretch();
    m_pages->addWidget(error);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("categoryScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // Neither the viewport nor m_list fills its background, so the colour painted by the menu
    // itself shows behind the tiles.
    m_scroll->viewport()->setAutoFillBackground(false);
    // Wheel events reach the viewport first, so that is the object eventFilter() has to watch.
    m_scroll->viewport()->installEventFilter(this);
    // Created without a parent, because setWidget() below hands it to the scroll area, which then
    // owns it.
    m_list = new QWidget;
    m_list->setAutoFillBackground(false);
    m_listLayout = new QBoxLayout(QBoxLayout::TopToBottom, m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    m_scroll->setWidget(m_list);
    m_pages->addWidget(m_scroll);

    m_scrollAnimation = new QVariantAnimation(this);
    m_scrollAnimation->setDuration(int(kScrollIntoViewDuration.count()));
    m_scrollAnimation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_scroll->verticalScrollBar()->setValue(value.toInt()); });

    // Comes last, as it uses the scroll area, the list and its layout.
    setForm(Form::Sidebar);
}

QString PosCategoryMenu::capitalizeCategoryName(const QString &name)
{
    if (name.isEmpty())
        return name;
    // Changes the first character only: "hot drinks" becomes "Hot drinks", and "BBQ ribs" stays as
    // it is.
    return name.left(1).toUpper() + name.mid(1);
}

void PosCategoryMenu::setForm(Form form)
{
    // An empty layout counts as changed, so the constructor's call builds the list whatever m_form
    // holds. From then on the closing stretch keeps the count above zero.
    const bool changed = form != m_form || m_listLayout->count() == 0;
    m_form = form;
    if (form == Form::Chips) {
        m_listLayout->setDirection(QBoxLayout::LeftToRight);
        m_listLayout->setContentsMargins(12, 0, 12, 0);
        m_listLayout->setSpacing(kChipSpacing);
        // The strip is too low for a scroll bar: the wheel moves it sideways instead.
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        m_listLayout->setDirection(QBoxLayout::TopToBottom);
        m_listLayout->setContentsMargins(0, 0, 0, 0);
        m_listLayout->setSpacing(0);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    if (changed)
        rebuildTiles();
    update();
}

void PosCategoryMenu::setWide(bool wide)
{
    // Remembered for tiles that rebuildTiles() makes later, not only passed to the present ones.
    m_wide = wide;
    for (PosCategoryTile *tile : tiles())
        tile->setWide(wide);
}

void PosCategoryMenu::showCategories(const Json &categories, const std::optional<QString> &selectedId, bool loading,
                                     bool failed)
{
    // An equal list keeps its tiles, and with them the scroll position and any running fade.
    // Otherwise each update of the selection or load state would build them all again.
    if (categories != m_categories) {
        m_categories = categories.is_array() ? categories : Json::array();
        rebuildTiles();
    }
    m_selectedId = selectedId;
    // Needed even after a rebuild, which has marked the new tiles by the previous id.
    applySelection();
    // Loading wins over failed, so a retry shows the spinner even if failed is still set.
    m_pages->setCurrentIndex(loading ? 0 : failed ? 1 : 2);
}

QList<PosCategoryTile *> PosCategoryMenu::tiles() const
{
    // Read from the widget tree each time, so there is no second list of tiles to keep in step
    // with rebuildTiles().
    return m_list->findChildren<PosCategoryTile *>(QString(), Qt::FindDirectChildrenOnly);
}

PosCategoryTile *PosCategoryMenu::tileFor(const QString &categoryId) const
{
    for (PosCategoryTile *tile : tiles()) {
        if (tile->categoryId() == categoryId)
            return tile;
    }
    return nullptr;
}

void PosCategoryMenu::rebuildTiles()
{
    // takeAt() hands the item over, so both the widget and the item are deleted here. The stretch
    // has no widget, and deleting its null pointer does nothing.
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool chips = m_form == Form::Chips;
    for (const Json &category : m_categories) {
        auto *tile = new PosCategoryTile(jsonString(category, "id"),
                                         capitalizeCategoryName(jsonString(category, "category_name")), chips, m_list);
        tile->setWide(m_wide);
        connect(tile, &QAbstractButton::clicked, this, [this, tile]() {
            // Copied before the signal, because a receiver may bring in another list, which
            // deletes this tile.
            const QString id = tile->categoryId();
            Q_EMIT categoryChosen(id);
            if (m_form == Form::Sidebar) {
                QPointer<PosCategoryMenu> self(this);
                // Carries the id and not the tile, so a list rebuilt during the delay is searched
                // afresh.
                QTimer::singleShot(kScrollIntoViewDelay, this, [self, id]() {
                    if (self)
                        self->scrollTileToMiddle(id);
                });
            }
        });
        m_listLayout->addWidget(tile, 0, chips ? Qt::AlignVCenter : Qt::Alignment());
    }
    // Takes up the spare room at the end, so a few tiles stay together at the top, or at the left
    // as chips.
    m_listLayout->addStretch(1);
    applySelection();
}

void PosCategoryMenu::applySelection()
{
    // With no selected id, or one that is not listed, no tile is highlighted.
    for (PosCategoryTile *tile : tiles())
        tile->setSelected(m_selectedId && tile->categoryId() == *m_selectedId);
}

void PosCategoryMenu::scrollTileToMiddle(const QString &categoryId)
{
    PosCategoryTile *tile = tileFor(categoryId);
    // The category may have left the list during the delay; then nothing scrolls.
    if (!tile)
        return;
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // A tile centred at 500 in a view 400 px high asks for 300. One centred at 100 would ask for
    // -100 and is held at the bar's minimum, so tiles near the ends do not reach the middle.
    const int target = qBound(bar->minimum(), tile->geometry().center().y() - m_scroll->viewport()->height() / 2,
                              bar->maximum());
    // Ends an earlier scroll still running, so the new one starts from where the bar stands now.
    m_scrollAnimation->stop();
    m_scrollAnimation->setStartValue(bar->value());
    m_scrollAnimation->setEndValue(target);
    m_scrollAnimation->start();
}

bool PosCategoryMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (m_form == Form::Chips && watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        scrollSideways(m_scroll->horizontalScrollBar(), static_cast<QWheelEvent *>(event));
        // Marks the wheel event as handled, so the scroll area does not act on it as well.
        // Everything else takes the normal path below.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PosCategoryMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_form == Form::Sidebar) {
        // A pale blue column with a thin right border.
        painter.fillRect(rect(), Kit::Tone(Kit::Role::accent, Kit::Shade::fill).color());
        painter.fillRect(QRect(width() - 1, 0, 1, height()), Edge::divider());
    } else {
        painter.fillRect(rect(), Ground::page());
    }
}
