/*
 * Builds the bars that head a page, and paints a pale ground carrying the large mark of an icon. A
 * Banner is one row: a leading or back button at the left, the title column taking the spare
 * width, then the captioned actions, a row that starts empty and grows with each addAction.
 * Leading and action buttons are returned for the caller to connect, while the back buttons are
 * wired here to close the route of the page they were given. detailsBanner builds a similar bar as
 * a plain QFrame, and BannerWash draws its ground and mark afresh at each paint.
 */
#include "ui/kit/banner.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/round_button.h"
#include "ui/kit/widgets.h"
#include "ui/private/kit_paint.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kit {
namespace {
// Also gives the corner radius in setActionHighlighted, so the buttons stay circles when this
// changes.
constexpr int kActionDiameter = 40;
constexpr int kActionIcon = 20;

// The box is made without a parent, so the caller must place it in a layout or give it one. Adding
// the control to the layout moves it from its earlier parent into the box.
QWidget *captioned(const QString &caption, QWidget *control)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *label = new QLabel(caption, box);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    setTextRole(label, TextRole::Muted);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    layout->addWidget(control, 0, Qt::AlignHCenter);
    return box;
}
} // namespace

Banner::Banner(const QString &objectName, const QString &title, QWidget *subtitle, QWidget *parent) : QFrame(parent)
{
    setObjectName(objectName);
    // The selector names this one frame, so the ground and the line under it do not spread to the
    // labels and buttons inside. Giving the banner another object name later would lose the look.
    setStyleSheet(QStringLiteral("#%1 { background: %2; border-bottom: 1px solid %3; }")
                      .arg(objectName, Ground::page().name(), Edge::divider().name()));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(16, 10, 16, 10);
    m_row->setSpacing(14);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("bannerTitle"));
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    titleFont.setWeight(QFont::Bold);
    m_title->setFont(titleFont);
    titles->addWidget(m_title);
    // The banner takes over the subtitle; with null the title stands alone.
    if (subtitle) {
        subtitle->setParent(this);
        titles->addWidget(subtitle, 0, Qt::AlignLeft);
    }
    m_row->addLayout(titles, 1);
    m_actions = new QHBoxLayout;
    m_actions->setSpacing(12);
    m_row->addLayout(m_actions);
}

QToolButton *Banner::setLeading(const QString &caption, QStringView icon, const QString &objectName, const QString &name)
{
    QToolButton *button = roundIconButton(icon, kActionDiameter, kActionIcon, Tones::accent().ink,
                                          Ground::surface(), this);
    button->setObjectName(objectName);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setFocusPolicy(Qt::StrongFocus);
    // Index 0 puts the button before the titles, and before anything an earlier setLeading or
    // addBack put there. With an empty caption the bare button goes into the row, with no room
    // kept for words.
    m_row->insertWidget(0, caption.isEmpty() ? static_cast<QWidget *>(button) : captioned(caption, button));
    return button;
}

QToolButton *Banner::addAction(const QString &caption, QStringView icon, const QString &objectName)
{
    QToolButton *button = roundIconButton(icon, kActionDiameter, kActionIcon, Tones::accent().ink,
                                          Ground::surface(), this);
    button->setObjectName(objectName);
    // Screen readers get the caption in sentence case: "SAVE ALL" is read as "Save all". The
    // caption must not be empty, since at(0) takes its first letter.
    button->setAccessibleName(caption.at(0) + caption.mid(1).toLower());
    button->setFocusPolicy(Qt::StrongFocus);
    QWidget *box = captioned(caption, button);
    box->setParent(this);
    m_actions->addWidget(box);
    return button;
}

QToolButton *Banner::addBack(QWidget *page)
{
    auto *back = new BackButton(Stand::page, this);
    back->setFocusPolicy(Qt::StrongFocus);
    m_row->insertWidget(0, back);
    // With the page as context the connection ends when the page is destroyed, so the captured
    // pointer is not used after that. The navigator is looked up at the click, so the banner can
    // be built before the page has a route; without a navigator the click does nothing.
    QObject::connect(back, &QToolButton::clicked, page, [page]() {
        if (Navigator *nav = Navigator::of(page))
            nav->removeRouteOf(page);
    });
    return back;
}

void setActionHighlighted(QToolButton *button, QStringView icon, bool highlighted)
{
    button->setProperty("highlighted", highlighted);
    // The icon is a pixmap with its colour baked in, so it is drawn again whenever the ground
    // under it changes.
    button->setIcon(QIcon(svgIconPixmap(icon, kActionIcon, highlighted ? Ground::surface() : Tones::accent().ink, 2.0)));
    // This replaces the button's whole style sheet. A radius of 40 / 2 = 20 makes a circle only on
    // a button of the action diameter.
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: %3px; }"
                                         "QToolButton:focus { border: 2px solid %4; }")
                              .arg(highlighted ? Tones::accent().ink.name() : Ground::surface().name(),
                                   Edge::divider().name())
                              .arg(kActionDiameter / 2)
                              .arg(Tones::accent().ink.name()));
}

QFrame *detailsBanner(QWidget *page, const QString &objectName, const QString &title, const QString &titleName,
                      const QString &badge)
{
    auto *banner = new QFrame(page);
    banner->setObjectName(objectName);
    banner->setStyleSheet(QStringLiteral("#%1 { background: %2; border-bottom: 1px solid %3; }")
                              .arg(objectName, Ground::surface().name(),
                                   Edge::divider().name()));
    auto *bannerLayout = new QHBoxLayout(banner);
    bannerLayout->setContentsMargins(16, 10, 16, 10);
    bannerLayout->setSpacing(12);
    auto *back = new BackButton(Stand::bar, banner);
    back->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(back, &QToolButton::clicked, page, [page]() {
        if (Navigator *nav = Navigator::of(page))
            nav->removeRouteOf(page);
    });
    bannerLayout->addWidget(back);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *titleLabel = new QLabel(title, banner);
    titleLabel->setObjectName(titleName);
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    titleFont.setWeight(QFont::Bold);
    titleLabel->setFont(titleFont);
    titleLabel->setMinimumWidth(0);
    // The title's own width no longer counts in the layout, so a long title is cut off instead of
    // widening the page.
    titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(titleLabel);
    auto *badgeLabel = new QLabel(badge, banner);
    QFont badgeFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    badgeFont.setWeight(QFont::Bold);
    badgeLabel->setFont(badgeFont);
    QColor wash = Tones::info().light;
    // 30 of 255 is about 12 % opacity: a faint ground under words in the same colour at full
    // strength.
    wash.setAlpha(30);
    setLabelColor(badgeLabel, Tones::info().light, wash);
    titles->addWidget(badgeLabel, 0, Qt::AlignLeft);
    bannerLayout->addLayout(titles, 1);
    return banner;
}

BannerWash::BannerWash(const Mark &mark, QWidget *parent) : QWidget(parent), m_mark(mark) {}

void BannerWash::setGround(const QColor &fadeTo, int radius)
{
    m_fadeTo = fadeTo;
    m_radius = radius;
    update();
}

void BannerWash::paintEvent(QPaintEvent *)
{
    const AppTheme::RoleColors colors = AppTheme::roleColors(m_mark.role);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QBrush ground(colors.fill);
    if (m_fadeTo.isValid()) {
        QLinearGradient fade(0, 0, width(), height());
        fade.setColorAt(0, colors.fill);
        fade.setColorAt(1, m_fadeTo);
        ground = QBrush(fade);
    }
    if (m_radius > 0) {
        QPainterPath shape;
        // The half-pixel inset keeps the smoothed edge within the widget: at a width of 100 the
        // shape runs from 0.5 to 99.5.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
        p.fillPath(shape, ground);
        // Set before the painter is moved and turned, because the path is in the widget's own
        // coordinates.
        p.setClipPath(shape);
    } else {
        p.fillRect(rect(), ground);
    }
    // Moving first and turning second spins the mark about its own centre rather than the widget's
    // corner. On a 400 by 120 banner, fromRight 60, top 10 and rise 0.5 put that centre at (340,
    // 70).
    p.translate(width() - m_mark.fromRight, m_mark.top + m_mark.rise * height());
    p.rotate(m_mark.angle);
    const qreal half = m_mark.size / 2;
    paintSvgIcon(p, QRectF(-half, -half, m_mark.size, m_mark.size), m_mark.icon,
                 AppTheme::withAlpha(colors.ink, m_mark.alpha));
}

} // namespace Kit
