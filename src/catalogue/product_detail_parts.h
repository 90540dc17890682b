/*
 * Holds the sizes, tab names, text helpers and small widgets from which the product page is put
 * together. NarrowPage only positions child widgets that the page's builder hands it through its
 * public pointers, and does so again whenever its size changes. ImageSlot keeps a single child and
 * swaps it between a picture and a placeholder when the URL changes, so setting the same URL again
 * costs nothing. The sizes depend on one another: header height, overlap, fade and pinned bar
 * together decide where the sheet starts and when the bar appears.
 */
#pragma once
#include "catalogue/product_detail_format.h"
#include "ui/kit/role.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/cached_network_image.h"
#include "ui/kit/panel.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// The product detail's own parts, shared by the files its screen is split into.
namespace ProductDetailParts {
namespace F = ProductDetailFormat;

inline constexpr int kHeaderHeight = 380;
inline constexpr int kPinnedHeight = 56;
inline constexpr int kSheetOverlap = 32;
inline constexpr int kHeaderFade = 120;
inline constexpr int kLeftColumnWidth = 440;
inline constexpr int kLeftColumnBottom = 60;
inline constexpr int kWidePlaceholderHeight = 300;
constexpr double kWideImageAspect = 1.2;
inline constexpr int kThumbnail = 56;
inline constexpr int kPad = 16;

// The position in this list is the tab index handed to the state, so the order must match its tab
// constants and the order in which the screen lists its panes.
inline const QStringList kTabNames{QStringLiteral("Inventory"), QStringLiteral("Reviews"), QStringLiteral("Manufacturing")};

inline QFont styled(AppTheme::TextStyle style, QFont::Weight weight = QFont::Normal)
{
    QFont font = AppTheme::textStyle(style);
    font.setWeight(weight);
    return font;
}

inline QLabel *label(const QString &text, AppTheme::TextStyle style, QFont::Weight weight, Kit::Tone ink, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setFont(styled(style, weight));
    Kit::words(l, ink);
    return l;
}

// Slate leaves the switch and ends at the muted colour, as would a value without a case of its
// own.
inline Kit::Tone toneColor(F::StatusTone tone)
{
    switch (tone) {
    case F::StatusTone::Green:
        return {Kit::Role::positive, Kit::Shade::bright};
    case F::StatusTone::Amber:
        return {Kit::Role::warning, Kit::Shade::bright};
    case F::StatusTone::Red:
        return {Kit::Role::negative, Kit::Shade::bright};
    case F::StatusTone::Slate:
        break;
    }
    return Kit::Words::muted;
}

inline QString statusOf(const Json &record) { return F::cap(F::text(F::valueOf(record, "status"))); }

// The fade of the header picture's lower edge into the page.
class HeaderFade : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient fade(0, 0, 0, height());
        const QColor page = Ground::page();
        // The top stop is the page colour at zero alpha, so only the opacity changes down the fade
        // and its lower end matches the page.
        fade.setColorAt(0, AppTheme::withAlpha(page, 0));
        fade.setColorAt(1, page);
        p.fillRect(rect(), fade);
    }
};

// The narrow page: the scrolling column, with the back button and the pinned bar over it.
class NarrowPage : public QWidget
{
public:
    using QWidget::QWidget;
    QScrollArea *scroll = nullptr;
    QWidget *header = nullptr;
    QWidget *content = nullptr;
    QWidget *pinned = nullptr;
    QToolButton *back = nullptr;

    void place()
    {
        // Each pointer is tested because a resize can arrive before the builder has filled it in.
        if (scroll)
            scroll->setGeometry(rect());
        if (pinned)
            pinned->setGeometry(0, 0, width(), kPinnedHeight);
        if (back)
            back->move(12, (kPinnedHeight - back->height()) / 2);
        // The header is a child of the scrolled content, so it takes the content's width, which is
        // smaller than the page's when a scroll bar takes room.
        if (header && content)
            header->setGeometry(0, 0, content->width(), kHeaderHeight);
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }
};
} // namespace ProductDetailParts

// The product's picture, or a light panel with a large inventory mark when it has none.
class ImageSlot : public QWidget
{
public:
    ImageSlot(Kit::Panel shape, int iconSize, QWidget *parent) : QWidget(parent), m_shape(shape), m_iconSize(iconSize)
    {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        // Forced, because the URL is already empty here and the equality test would otherwise
        // return before the placeholder exists.
        setUrl(QString(), true);
    }
    // Tells whether a URL is set, not whether its picture has loaded.
    bool hasPicture() const { return !m_url.isEmpty(); }
    void setUrl(const QString &url, bool force = false)
    {
        if (!force && url == m_url)
            return;
        m_url = url;
        // Deleting the old child also takes it out of the layout; both branches below then set
        // m_child again.
        delete m_child;
        if (url.isEmpty()) {
            auto *panel = new QWidget(this);
            panel->setObjectName(QStringLiteral("imagePlaceholder"));
            panel->setAttribute(Qt::WA_StyledBackground);
            Kit::ground(panel, m_shape, Kit::Fill::quiet);
            auto *column = new QVBoxLayout(panel);
            column->addWidget(iconLabel(Icons::inventoryBox, m_iconSize, Ink::muted(), panel), 0,
                              Qt::AlignCenter);
            m_child = panel;
        } else {
            m_child = new CustomCachedNetworkImage(url, std::nullopt, std::nullopt, Kit::radiusOf(m_shape),
                                                   Qt::KeepAspectRatioByExpanding, this);
            m_child->setObjectName(QStringLiteral("productImage"));
        }
        m_layout->addWidget(m_child);
    }

private:
    Kit::Panel m_shape;
    int m_iconSize;
    QString m_url;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_child = nullptr;
};
