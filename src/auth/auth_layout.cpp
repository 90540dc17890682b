/*
 * Keeps one form widget and moves it between two prebuilt layouts as the width crosses the
 * breakpoint. The constructor builds both pages, each with its own header and an empty slot;
 * resize events then lead to applyLayoutForWidth, which puts the form in the right slot and
 * switches the stack. Title, subtitle and back action are stored once and written to both headers
 * by updateHeaders, so the hidden page is up to date when its turn comes. Behind the content,
 * painted panels draw the decoration, and it shows through scroll areas that have no background of
 * their own.
 */
#include "auth/auth_layout.h"
#include "ui/theme/dormek_logo.h"
#include "ui/theme/icons.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/box_look.h"
#include "ui/kit/panel.h"
#include "ui/kit/tone.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/round_button.h"
#include "ui/theme/tones.h"
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
constexpr Kit::Tone kPageBackground(Hue::mist);
// A plain colour fixed when the program's statics are set up; the tones beside it are asked for
// their colour at each use.
const QColor kAccentBlue = Hue::of(Hue::azure);
constexpr Kit::Tone kBandBlue(Hue::azure);
constexpr Kit::Tone kPanelBlue(Kit::Role::accent, Kit::Shade::fill);

// One faint, turned icon of the decoration, placed by fractions of the panel.
struct BackgroundIcon
{
    // A view, not a copy: the characters it points to must outlive the panel that keeps this
    // entry.
    QStringView path;
    int size;
    // Positive values turn the icon clockwise, as QPainter::rotate does.
    qreal angle;      // degrees
    qreal x, y;       // centre, as fractions of the panel's width and height
};

// A panel painted with faint icons (and, for the narrow layout, the blue band).
class DecoratedPanel : public QWidget
{
public:
    DecoratedPanel(QList<BackgroundIcon> icons, Kit::Tone background, QColor iconColor, bool band, QWidget *parent)
        : QWidget(parent), m_icons(std::move(icons)), m_background(background), m_iconColor(iconColor), m_band(band)
    {
        // Promises Qt that paintEvent covers each pixel, so nothing is erased beforehand. The
        // full-size fill at the start of paintEvent keeps that promise and must stay first and
        // opaque.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), m_background.color());
        // Height that the icons are spread over: the top half when there is a band, otherwise the
        // whole panel.
        const qreal bandHeight = m_band ? height() / 2.0 : height();
        if (m_band)
            painter.fillRect(QRectF(0, 0, width(), bandHeight), kBandBlue.color());
        for (const BackgroundIcon &icon : m_icons) {
            // Saving and restoring around each icon stops its shift and turn from adding to those
            // of the next one.
            painter.save();
            // With the band, y counts against half the height: in a panel 400 wide and 800 high,
            // an icon at 0.62, 0.45 has its centre at 248, 180.
            painter.translate(icon.x * width(), icon.y * bandHeight);
            painter.rotate(icon.angle);
            // The square is centred on the origin, which the shift above has moved to the icon's
            // place, so the icon turns about its own middle and not about a corner.
            paintSvgIcon(painter, QRectF(-icon.size / 2.0, -icon.size / 2.0, icon.size, icon.size), icon.path, m_iconColor);
            painter.restore();
        }
    }

private:
    QList<BackgroundIcon> m_icons;
    Kit::Tone m_background;
    QColor m_iconColor;
    bool m_band;
};

// A label that keeps to one line and cuts its text with an ellipsis.
class OneLineLabel : public QLabel
{
public:
    // The ignored horizontal policy keeps the text's width out of the layout's sums. A long title
    // therefore cannot widen the form, and changing the text during a resize does not ask for
    // another width.
    explicit OneLineLabel(QWidget *parent) : QLabel(parent) { setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); }
    // Keeps the whole text for the tooltip and for assistive tools, since the label's own text()
    // may hold only the cut version. Change the text through this method: a direct setText would
    // be overwritten at the next resize.
    void setFullText(const QString &text)
    {
        m_full = text;
        setToolTip(text);
        setAccessibleName(text);
        updateElided();
    }
    QString fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        updateElided();
    }

private:
    // Cuts from the full text each time, not from what is displayed, so words come back when the
    // label grows.
    void updateElided() { setText(fontMetrics().elidedText(m_full, Qt::ElideRight, qMax(0, width()))); }
    QString m_full;
};

// The product's logo, drawn in one colour.
class LogoWidget : public QWidget
{
public:
    LogoWidget(QColor color, QSize size, QWidget *parent) : QWidget(parent), m_color(color)
    {
        setObjectName(QStringLiteral("authLogo"));
        setFixedSize(size);
        setAccessibleName(QStringLiteral("dormek"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Leaves a fifth of the height free above and below: a 300 by 120 widget draws the logo in
        // a strip 72 high, starting at 24.
        paintDormekLogo(painter, QRectF(rect()).adjusted(0, height() * 0.2, 0, -height() * 0.2), m_color, true, m_color);
    }

private:
    QColor m_color;
};

// The widget takes the row's width up to its own maximum, centred.
QHBoxLayout *centredRow(QWidget *widget)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    // The weights 1, 1000 and 1 give the widget nearly the whole row until it reaches its maximum;
    // what remains is split evenly. A form limited to 420 in a row of 700 gets 140 free on each
    // side.
    row->addStretch(1);
    row->addWidget(widget, 1000);
    row->addStretch(1);
    return row;
}

// Wraps the content in a scroll area that owns it from then on. The content must already have its
// layout when it is passed in, because QScrollArea does not show a widget whose layout is added
// later.
QScrollArea *transparentScroll(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    // Lets the content grow to the viewport, which gives the stretches in its column room to
    // centre things; scrolling starts only when the content's minimum size no longer fits.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    Kit::bare(scroll);
    // Nothing in the scroll area paints a background: the decorated panel below shows through.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);   // setWidget turns it on
    return scroll;
}
} // namespace

// The form gets its new parent when it enters a slot, and it must live as long as this frame,
// which keeps a plain pointer to it. A null form is accepted and leaves the slots empty.
AuthLayout::AuthLayout(QWidget *child, const QString &title, const QString &subtitle, const QString &headline,
                       std::function<void()> onBack, QWidget *parent)
    : QWidget(parent), m_child(child), m_title(title), m_subtitle(subtitle), m_headline(headline),
      m_onBack(std::move(onBack))
{
    setObjectName(QStringLiteral("authLayout"));
    // Backgrounds come from style sheets: the application's style sheet overrides palettes.
    setAttribute(Qt::WA_StyledBackground);
    Kit::ground(this, Kit::Panel::band, kPageBackground);

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_desktop = buildDesktopLayout();
    m_mobile = buildMobileLayout();
    m_stack->addWidget(m_mobile);
    m_stack->addWidget(m_desktop);
    // Has to follow both build calls, since the header pointers it writes through are null until
    // then.
    updateHeaders();
    m_wide = true;   // so the first call places the form
    // Width 0 counts as narrow and so differs from the value just set. The early return is
    // therefore not taken, even for a form that already has a parent, and the frame starts in the
    // narrow layout until a resize event brings the real width.
    applyLayoutForWidth(0);
}

// Creates the back button, title and subtitle for one layout and stores their pointers in the
// given header. The texts stay empty here and are filled in by updateHeaders. The box has no
// parent until the caller adds it to a layout.
QWidget *AuthLayout::buildFormHeader(bool isMobile, Header &header)
{
    auto *box = new QWidget;
    box->setObjectName(isMobile ? QStringLiteral("formHeaderMobile") : QStringLiteral("formHeaderDesktop"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, isMobile ? 20 : 28);
    layout->setSpacing(6);

    header.back = new Kit::BackButton(Kit::Stand::bar, box);
    header.back->setObjectName(QStringLiteral("authBackButton"));
    connect(header.back, &QToolButton::clicked, this, [this] {
        // A copy runs: the action may replace or clear the layout's own (the code view's back does).
        const std::function<void()> onBack = m_onBack;
        if (onBack)
            onBack();
    });
    layout->addWidget(header.back, 0, Qt::AlignLeft);

    auto *title = new OneLineLabel(box);
    title->setObjectName(QStringLiteral("authTitle"));
    QFont titleFont;
    if (isMobile) {
        titleFont = QFont(QStringLiteral("serif"));
        titleFont.setStyleHint(QFont::Serif);
        titleFont.setItalic(true);
        titleFont.setPixelSize(30);
    } else {
        titleFont = AppTheme::textStyle(AppTheme::TextStyle::HeadlineMedium);
        titleFont.setBold(true);
        titleFont.setPixelSize(32);
    }
    title->setFont(titleFont);
    setTextRole(title, TextRole::Headline);
    header.title = title;
    layout->addWidget(title);

    header.subtitle = new QLabel(box);
    header.subtitle->setObjectName(QStringLiteral("authSubtitle"));
    header.subtitle->setWordWrap(true);
    header.subtitle->setFont(AppTheme::textStyle(AppTheme::TextStyle::BodyMedium));
    setTextRole(header.subtitle, TextRole::Secondary);
    layout->addWidget(header.subtitle);
    return box;
}

QWidget *AuthLayout::buildRightsNotice(QWidget *parent)
{
    auto *notice = new QLabel(QStringLiteral("© Dormek. All rights reserved."), parent);
    notice->setObjectName(QStringLiteral("rightsNotice"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setFont(AppTheme::textStyle(AppTheme::TextStyle::BodySmall));
    setTextRole(notice, TextRole::Hint);
    return notice;
}

QWidget *AuthLayout::buildDesktopLayout()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("authDesktopLayout"));
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // Left half: faint retail icons under the logo, the headline and the illustration.
    QColor faint = kAccentBlue;
    faint.setAlphaF(0.07);
    // Positions are fractions of this half, so the icons spread with the window while their pixel
    // sizes stay fixed: the first one, in a half 600 wide and 800 high, is centred at 72, 96.
    auto *left = new DecoratedPanel({{Icons::receipt, 120, -15, 0.12, 0.12},
                                     {Icons::terminal, 140, 12, 0.82, 0.1},
                                     {Icons::cart, 130, -8, 0.88, 0.45},
                                     {Icons::inventoryBox, 110, 18, 0.1, 0.5},
                                     {Icons::scanner, 100, -20, 0.2, 0.88},
                                     {Icons::calculator, 120, 10, 0.55, 0.93},
                                     {Icons::store, 150, -6, 0.5, 0.3},
                                     {Icons::truck, 130, 14, 0.86, 0.8}},
                                    kPanelBlue, faint, false, page);
    left->setObjectName(QStringLiteral("authDesktopLeft"));
    auto *leftOuter = new QVBoxLayout(left);
    leftOuter->setContentsMargins(0, 0, 0, 0);
    auto *leftContent = new QWidget;
    auto *leftColumn = new QVBoxLayout(leftContent);
    leftColumn->setContentsMargins(56, 48, 56, 48);
    leftColumn->setSpacing(16);
    leftColumn->addWidget(new LogoWidget(Qt::black, QSize(300, 120), leftContent), 0, Qt::AlignLeft);
    // The headline is read once, here, and the narrow layout has no place for it; there is no
    // setter that would have to update this label.
    auto *headline = new QLabel(m_headline, leftContent);
    headline->setObjectName(QStringLiteral("authHeadline"));
    QFont headlineFont = AppTheme::textStyle(AppTheme::TextStyle::DisplaySmall);
    headlineFont.setBold(true);
    headlineFont.setPixelSize(44);
    headline->setFont(headlineFont);
    setTextRole(headline, TextRole::Headline);
    leftColumn->addWidget(headline);
    auto *tagline = new QLabel(QStringLiteral("Manage inventory, orders & more."), leftContent);
    tagline->setObjectName(QStringLiteral("authTagline"));
    tagline->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleMedium));
    setTextRole(tagline, TextRole::Secondary);
    leftColumn->addWidget(tagline);
    leftColumn->addSpacing(24);
    leftColumn->addWidget(new ModernAbstractIllustration(leftContent), 0, Qt::AlignHCenter);
    leftColumn->addStretch();
    leftOuter->addWidget(transparentScroll(leftContent, left));
    // Both halves have the same stretch factor, so they share the width equally as long as their
    // minimum sizes allow.
    row->addWidget(left, 1);

    // Right half: the form, at most 420 wide, centred.
    auto *right = new QWidget(page);
    right->setObjectName(QStringLiteral("authDesktopRight"));
    right->setAttribute(Qt::WA_StyledBackground);
    Kit::ground(right, Kit::Panel::band, Kit::Fill::surface);
    auto *rightOuter = new QVBoxLayout(right);
    rightOuter->setContentsMargins(0, 0, 0, 0);
    auto *rightContent = new QWidget;
    auto *rightColumn = new QVBoxLayout(rightContent);
    rightColumn->setContentsMargins(32, 32, 32, 24);
    rightColumn->addStretch();
    auto *form = new QWidget(rightContent);
    form->setMaximumWidth(420);
    form->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *formColumn = new QVBoxLayout(form);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(0);
    formColumn->addWidget(buildFormHeader(false, m_desktopHeader));
    // Stays empty while building; applyLayoutForWidth puts the form here when the frame is wide.
    m_desktopSlot = new QVBoxLayout;
    m_desktopSlot->setContentsMargins(0, 0, 0, 0);
    formColumn->addLayout(m_desktopSlot);
    rightColumn->addLayout(centredRow(form));
    // Pairs with the stretch above the form to centre it vertically, and pushes the rights notice
    // to the bottom edge.
    rightColumn->addStretch();
    rightColumn->addWidget(buildRightsNotice(rightContent));
    rightOuter->addWidget(transparentScroll(rightContent, right));
    row->addWidget(right, 1);
    return page;
}

// Here the decorated panel is the page itself, with the blue band across its top half. The logo
// and the card lie in one scrolling column above it.
QWidget *AuthLayout::buildMobileLayout()
{
    QColor faint(Qt::white);
    faint.setAlphaF(0.12);
    auto *page = new DecoratedPanel({{Icons::receipt, 90, -15, 0.12, 0.18},
                                     {Icons::terminal, 100, 12, 0.85, 0.15},
                                     {Icons::cart, 90, -10, 0.9, 0.7},
                                     {Icons::inventoryBox, 80, 16, 0.08, 0.72},
                                     {Icons::scanner, 70, -22, 0.35, 0.9},
                                     {Icons::calculator, 80, 10, 0.62, 0.45}},
                                    kPageBackground, faint, true, this);
    page->setObjectName(QStringLiteral("authMobileLayout"));
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(0);
    // Spare height is shared one to two with the stretch below the card, so the block sits above
    // the middle: of 300 spare pixels, 100 go above the logo and 200 below the card.
    column->addStretch(1);
    column->addWidget(new LogoWidget(Qt::white, QSize(240, 90), content), 0, Qt::AlignHCenter);
    column->addSpacing(16);

    auto *card = new QFrame(content);
    card->setObjectName(QStringLiteral("authCard"));
    Kit::asCard(card, Kit::Panel::large);
    card->setMaximumWidth(480);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 6);
    shadow->setColor(AppTheme::withAlpha(Ground::scrim(), 30));
    // The card takes ownership of the effect, which is applied to the card together with
    // everything inside it, the form included.
    card->setGraphicsEffect(shadow);
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(24, 24, 24, 24);
    cardColumn->setSpacing(0);
    cardColumn->addWidget(buildFormHeader(true, m_mobileHeader));
    m_mobileSlot = new QVBoxLayout;
    m_mobileSlot->setContentsMargins(0, 0, 0, 0);
    cardColumn->addLayout(m_mobileSlot);
    column->addLayout(centredRow(card));
    column->addStretch(2);
    column->addWidget(buildRightsNotice(content));
    outer->addWidget(transparentScroll(content, page));
    return page;
}

// Picks the layout for a width and moves the form there if needed. The same form object is reused,
// so what the user has typed survives the switch.
void AuthLayout::applyLayoutForWidth(int width)
{
    // The limit itself is still narrow: 900 gives the card, 901 the two halves.
    const bool wide = width > kWideBreakpoint;
    // Most resizes end here. A form without a parent has not been placed yet, so it goes on even
    // if the mode is unchanged.
    if (wide == m_wide && m_child && m_child->parentWidget())
        return;
    m_wide = wide;
    if (m_child) {
        QVBoxLayout *slot = wide ? m_desktopSlot : m_mobileSlot;
        // Adding the form to this slot also takes it out of the other one and makes it a child of
        // the slot's page.
        slot->addWidget(m_child);
        // Qt hides a widget when its parent changes, so the form has to be shown again.
        m_child->show();
    }
    m_stack->setCurrentWidget(wide ? m_desktop : m_mobile);
}

void AuthLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyLayoutForWidth(event->size().width());
}

void AuthLayout::setTitle(const QString &title)
{
    m_title = title;
    updateHeaders();
}

void AuthLayout::setSubtitle(const QString &subtitle)
{
    m_subtitle = subtitle;
    updateHeaders();
}

// No reconnecting is needed, because the click handlers read the stored action at the moment of
// the click. Only the arrow's visibility has to be refreshed.
void AuthLayout::setOnBack(std::function<void()> onBack)
{
    m_onBack = std::move(onBack);
    updateHeaders();
}

void AuthLayout::updateHeaders()
{
    for (Header *header : {&m_desktopHeader, &m_mobileHeader}) {
        // This cast relies on buildFormHeader storing a OneLineLabel in the title field; setting
        // text through QLabel would bypass the cutting.
        static_cast<OneLineLabel *>(header->title)->setFullText(m_title);
        header->subtitle->setText(m_subtitle);
        header->back->setVisible(bool(m_onBack));
    }
}

// These three answer for the current layout, so a returned pointer refers to the hidden header
// once the width crosses the breakpoint; ask again instead of keeping it. Both headers use the
// same object names, so a search by name cannot tell them apart.
QLabel *AuthLayout::titleLabel() const { return m_wide ? m_desktopHeader.title : m_mobileHeader.title; }
QLabel *AuthLayout::subtitleLabel() const { return m_wide ? m_desktopHeader.subtitle : m_mobileHeader.subtitle; }
QToolButton *AuthLayout::backButton() const { return m_wide ? m_desktopHeader.back : m_mobileHeader.back; }

ModernAbstractIllustration::ModernAbstractIllustration(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("modernAbstractIllustration"));
    setFixedSize(350, 350);
}

// Paints from back to front with coordinates fixed to the 350 by 350 size set in the constructor.
// A different widget size would need new numbers throughout.
void ModernAbstractIllustration::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBandBlue.faded(40).color());
    painter.drawEllipse(QPointF(150, 160), 120, 120);
    painter.setBrush(AppTheme::withAlpha(Hue::of(Hue::brandViolet), 45));
    painter.drawEllipse(QPointF(210, 200), 110, 110);

    // The disc with the store.
    painter.setBrush(AppTheme::withAlpha(Ground::scrim(), 18));
    // Slightly larger and lower than the white disc drawn next, so it shows as a shadow mainly at
    // the bottom: its edge reaches 252 there, the disc's 245, while at the top it is covered.
    painter.drawEllipse(QPointF(176, 180), 72, 72);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(175, 175), 70, 70);
    paintSvgIcon(painter, QRectF(135, 135, 80, 80), Icons::store, kAccentBlue);

    // Three small tiles around it (_buildFloatingIcon).
    const struct
    {
        QPointF centre;
        QStringView path;
        Kit::Tone tone;
    } tiles[] = {{{70, 80}, Icons::bagOutline, Kit::Tone(Hue::orange)},
                 {{290, 110}, Icons::hanger, Kit::Tone(Hue::purple)},
                 {{95, 285}, Icons::truck, Kit::Tone(Kit::Role::info, Kit::Shade::light)}};
    for (const auto &tile : tiles) {
        // Each tile is 56 square around its centre, so the first, at 70, 80, covers 42 to 98
        // across and 52 to 108 down. The shadow is the same shape 3 pixels lower, and the inset of
        // 14 leaves 28 for the icon.
        QRectF box(0, 0, 56, 56);
        box.moveCenter(tile.centre);
        painter.setBrush(AppTheme::withAlpha(Ground::scrim(), 20));
        painter.drawRoundedRect(box.translated(0, 3), 14, 14);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box, 14, 14);
        paintSvgIcon(painter, box.adjusted(14, 14, -14, -14), tile.path, tile.tone.color());
    }
}
