/*
 * Builds and paints the band across the top of the counter, along with the captioned boxes and
 * round icon buttons it is made of. The banner's constructor lays out a title row and an options
 * bar, and ties each button's click to one of the banner's signals, so the work behind a tap
 * belongs to whoever listens. Two later calls change what is shown: the window's width picks the
 * tool columns, and the choice of a customer rewords the user button. Boxes and buttons draw their
 * own ground, shadow and focus outline in their paint events, reading the theme's colours each
 * time.
 */
#include "pos/pos_banner.h"
#include "ui/theme/icons.h"
#include "ui/theme/app_theme.h"
#include "ui/translated_text.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kContentMarginX = 12;
constexpr int kContentMarginBottom = 12;
constexpr int kContentMarginTop = 8;   // below the system's top inset, none on the desktop
constexpr int kRowSpacing = 8;
// Shared by the button captions and the "POINT OF SALE" tag, so both are set from the same pixel
// size.
constexpr int kCaptionPixels = 10;
constexpr int kBoxRadius = 10;
constexpr int kMarkSize = 150;

// A translated text's font, one line high. The caller gives its ink, size and weight as its style
// sheet too: its inner label is polished while the text is built, so a font or palette set on the
// text does not reach the label once the screen is placed in its parent.
void styleText(TranslatedText *text, const QFont &font)
{
    // PosActionBox measures its caption through this font, so it has to be set even though the
    // style sheet decides how the inner label looks.
    text->setFont(font);
    // One line, so the banner's height does not follow the width.
    text->setFixedHeight(QFontMetrics(font).height());
}

// A small caption in bold, spaced letters.
TranslatedText *caption(const QString &text, Kit::Tone color, QWidget *parent)
{
    auto *label = new TranslatedText(text, parent);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    font.setPixelSize(kCaptionPixels);
    font.setWeight(QFont::Bold);
    styleText(label, font);
    Kit::words(label, color, Kit::Size::fine, Kit::Weight::bold);
    // The height was fixed to one line, so a caption too long for its column is cut with an
    // ellipsis instead of wrapping out of sight.
    label->setMaxLines(1);
    label->setOverflow(Qt::ElideRight);
    return label;
}

// An icon that lets clicks through to the box around it.
QWidget *passiveIcon(QStringView path, int size, const QColor &color, QWidget *parent)
{
    QLabel *label = iconLabel(path, size, color, parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

// ---- PosActionBox ----

PosActionBox::PosActionBox(const QString &label, Kit::Tone accent, QWidget *content, QWidget *parent)
    : QAbstractButton(parent), m_label(label), m_accent(accent), m_content(content)
{
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The fixed height is the one from sizeHint; resizeEvent and paintEvent work the caption's
    // height back out of it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_caption = caption(label.toUpper(), Kit::Words::muted, this);
    // The caption lies on top of the button, so it lets presses through to keep the whole area one
    // tap target.
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_content) {
        // Reparenting makes this box the content's owner, so a caller may pass a widget made
        // without a parent. Null content is allowed and leaves the box empty.
        m_content->setParent(this);
        m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

// The height is the caption line, a gap of 4 and the box: a 13-pixel line gives 17 + 36 = 53. The
// width follows the content, not the caption.
QSize PosActionBox::sizeHint() const
{
    const int captionHeight = QFontMetrics(m_caption->font()).height() + 4;
    const int contentWidth = m_content ? m_content->sizeHint().width() + 16 : 40;
    return {contentWidth, captionHeight + kBoxHeight};
}

// Measured from the bottom edge, so the box keeps its 36 pixels whatever the caption's height: at
// a height of 53 it starts at 17.
QRect PosActionBox::boxRect() const { return {0, height() - kBoxHeight, width(), kBoxHeight}; }

// No layout manages the two children, so they are placed by hand at each resize. The caption
// starts at 12, past the dot and its gap, and qMax keeps its width from going negative in a very
// narrow box.
void PosActionBox::resizeEvent(QResizeEvent *)
{
    const int captionHeight = height() - kBoxHeight - 4;
    m_caption->setGeometry(kDotSize + 6, 0, qMax(0, width() - kDotSize - 6), captionHeight);
    if (m_content)
        m_content->setGeometry(boxRect().adjusted(10, 1, -10, -1));
}

void PosActionBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int captionHeight = height() - kBoxHeight - 4;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_accent.color());
    painter.drawEllipse(QRectF(1, (captionHeight - kDotSize) / 2.0, kDotSize, kDotSize));

    // The half-pixel inset puts the one-pixel outline on whole pixels. The bottom gives up one
    // pixel more, as the shadow is the same shape drawn one pixel lower and would otherwise be cut
    // off.
    const QRectF box = QRectF(boxRect()).adjusted(0.5, 0.5, -0.5, -1.5);
    painter.setBrush(AppTheme::withAlpha(Ground::scrim(), 10));
    painter.drawRoundedRect(box.translated(0, 1), kBoxRadius, kBoxRadius);
    painter.setBrush(Ground::surface());
    // The outline's colour is the keyboard focus mark, as nothing else in this box changes with
    // focus.
    painter.setPen(QPen(hasFocus() ? Kit::Tone(Kit::Role::accent).color() : Edge::field(), 1));
    painter.drawRoundedRect(box, kBoxRadius, kBoxRadius);
}

// ---- PosRoundIconButton ----

PosRoundIconButton::PosRoundIconButton(QStringView iconPath, const QString &accessibleName, QWidget *parent)
    : QAbstractButton(parent), m_iconPath(iconPath)
{
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(kDiameter, kDiameter);
}

void PosRoundIconButton::setIconPath(QStringView iconPath)
{
    // The view does not own its characters, so the path passed in must outlive the button.
    m_iconPath = iconPath;
    update();
}

void PosRoundIconButton::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    update();
}

void PosRoundIconButton::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
}

void PosRoundIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insets the 40-pixel square to 38 by 37, which leaves room below for the shadow drawn one
    // pixel lower. The icon is centred on this circle, not on the widget, so it starts at (10,
    // 9.5).
    const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::withAlpha(Ground::scrim(), 16));
    painter.drawEllipse(circle.translated(0, 1));
    painter.setBrush(m_hovered || isDown() ? Ground::hover() : Ground::surface());
    painter.setPen(QPen(hasFocus() ? Kit::Tone(Kit::Role::accent).color() : Edge::divider(), 1));
    painter.drawEllipse(circle);
    const double size = 20;
    paintSvgIcon(painter, QRectF(circle.center().x() - size / 2, circle.center().y() - size / 2, size, size), m_iconPath,
                 Ink::text());
}

// ---- PosBanner ----

PosBanner::PosBanner(const QString &storeName, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("posBanner"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(kContentMarginX, kContentMarginTop, kContentMarginX, kContentMarginBottom);
    outer->setSpacing(kRowSpacing);

    // Title row.
    auto *title = new QHBoxLayout;
    title->setSpacing(kToolSpacing);
    title->addWidget(captionedButton(QStringLiteral("MENU"), Icons::menu, QStringLiteral("bannerMenuButton"),
                                     &PosBanner::menuRequested));

    auto *store = new QVBoxLayout;
    store->setSpacing(4);
    // This stretch and the one after the tag centre the name and its tag vertically beside the
    // taller button columns.
    store->addStretch();
    auto *name = new TranslatedText(storeName, this);
    name->setObjectName(QStringLiteral("storeTitle"));
    QFont nameFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    nameFont.setWeight(QFont::Bold);
    styleText(name, nameFont);
    Kit::words(name, Kit::Words::text, AppTheme::TextStyle::TitleLarge, Kit::Weight::bold);
    name->setMaxLines(1);
    name->setOverflow(Qt::ElideRight);
    // Ignoring the text's own width keeps a long store name from widening the banner; it takes
    // what the tool columns leave and is elided there.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    store->addWidget(name);
    auto *tag = new QLabel(QStringLiteral("POINT OF SALE"), this);
    tag->setObjectName(QStringLiteral("pointOfSaleTag"));
    QFont tagFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    tagFont.setPixelSize(kCaptionPixels);
    tagFont.setWeight(QFont::Bold);
    tagFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    tag->setFont(tagFont);
    Kit::asBadge(tag, AppTheme::Role::accent, Kit::BadgeGround::toned);
    // Aligned left so the badge stays as wide as its words instead of filling the column.
    store->addWidget(tag, 0, Qt::AlignLeft);
    store->addStretch();
    title->addSpacing(4);
    title->addLayout(store, 1);

    // All the columns are built once and kept in the layout; setWindowWidth only shows or hides
    // them, and a hidden column takes no room.
    m_fourToolColumns = {
        captionedButton(QStringLiteral("LAYOUT"), Icons::layout, QStringLiteral("layoutButton"), &PosBanner::layoutRequested),
        captionedButton(QStringLiteral("MENU SYNC"), Icons::sync, QStringLiteral("menuSyncButton"),
                        &PosBanner::menuSyncRequested),
        captionedButton(QStringLiteral("PRINT"), Icons::print, QStringLiteral("printButton"), &PosBanner::printRequested),
        captionedButton(QStringLiteral("WORKFLOW"), Icons::workflow, QStringLiteral("workflowButton"),
                        &PosBanner::workflowRequested),
    };
    for (QWidget *column : m_fourToolColumns)
        title->addWidget(column);
    m_toolsColumn = captionedButton(QStringLiteral("TOOLS"), Icons::tools, QStringLiteral("toolsButton"),
                                    &PosBanner::toolsRequested);
    title->addWidget(m_toolsColumn);
    QWidget *user = captionedButton(QStringLiteral("ADD USER"), Icons::personAdd, QStringLiteral("userButton"),
                                    &PosBanner::userRequested);
    // Looked up by type, which works because captionedButton puts one caption and one round button
    // into a column. setCustomerChosen uses both pointers without a null check, so that must stay
    // true.
    m_userCaption = user->findChild<TranslatedText *>();
    m_userButton = user->findChild<PosRoundIconButton *>();
    title->addWidget(user);
    outer->addLayout(title);

    // Options bar: the cart's order-type box goes first, then search and scan.
    m_optionsBar = new QHBoxLayout;
    m_optionsBar->setSpacing(kOptionsSpacing);
    auto *search = new QWidget;
    auto *searchRow = new QHBoxLayout(search);
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->setSpacing(8);
    searchRow->addWidget(passiveIcon(Icons::search, 18, Ink::hint(), search));
    // A plain label, not a text field: tapping the box only emits searchRequested.
    auto *placeholder = new QLabel(QStringLiteral("Search"), search);
    QPalette grey = placeholder->palette();
    grey.setColor(QPalette::WindowText, Ink::hint());
    placeholder->setPalette(grey);
    searchRow->addWidget(placeholder, 1);
    m_searchBox = new PosActionBox(QStringLiteral("Search"), Kit::Tone(Kit::Role::accent), search, this);
    m_searchBox->setObjectName(QStringLiteral("searchBox"));
    connect(m_searchBox, &QAbstractButton::clicked, this, &PosBanner::searchRequested);
    m_optionsBar->addWidget(m_searchBox, 1);

    auto *scan = new QWidget;
    auto *scanRow = new QHBoxLayout(scan);
    scanRow->setContentsMargins(0, 0, 0, 0);
    scanRow->addWidget(passiveIcon(Icons::qrCodeScanner, 20, Ground::dark(), scan), 0, Qt::AlignCenter);
    m_scanBox = new PosActionBox(QStringLiteral("Scan"), Kit::Fill::dark, scan, this);
    m_scanBox->setObjectName(QStringLiteral("scanBox"));
    m_scanBox->setFixedWidth(kScanBoxWidth);
    connect(m_scanBox, &QAbstractButton::clicked, this, &PosBanner::scanRequested);
    m_optionsBar->addWidget(m_scanBox);
    outer->addLayout(m_optionsBar);

    // Starts in the wide form, since 601 is above the limit, until the real width is reported. It
    // has to come after both kinds of column exist.
    setWindowWidth(kFourToolsAbove + 1);
}

// The caption doubles as the button's accessible name and tooltip, and the column's object name is
// the button's with "Column" added. The signal arrives as a member pointer, so a click is passed
// on without a slot for each button.
QWidget *PosBanner::captionedButton(const QString &captionText, QStringView icon, const QString &objectName,
                                    void (PosBanner::*signal)())
{
    auto *column = new QWidget(this);
    column->setObjectName(objectName + QStringLiteral("Column"));
    column->setFixedWidth(kToolColumnWidth);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *label = caption(captionText, Kit::Words::muted, column);
    label->setAlignment(Qt::AlignHCenter);
    layout->addWidget(label);
    auto *button = new PosRoundIconButton(icon, captionText, column);
    button->setObjectName(objectName);
    connect(button, &QAbstractButton::clicked, this, signal);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    return column;
}

void PosBanner::setWindowWidth(double width)
{
    // The limit itself counts as narrow: 600 shows "TOOLS", 601 shows the four.
    m_fourTools = width > kFourToolsAbove;
    for (QWidget *column : m_fourToolColumns)
        column->setVisible(m_fourTools);
    m_toolsColumn->setVisible(!m_fourTools);
}

void PosBanner::setCustomerChosen(bool chosen)
{
    const QString text = chosen ? QStringLiteral("USER STATS") : QStringLiteral("ADD USER");
    m_userCaption->setText(text);
    // The accessible name and tooltip were copied from the caption when the button was made, so
    // they are changed along with it.
    m_userButton->setAccessibleName(text);
    m_userButton->setToolTip(text);
    m_userButton->setIconPath(chosen ? Icons::person : Icons::personAdd);
}

QString PosBanner::userCaption() const { return m_userCaption->text(); }

void PosBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Kit::Tone(Kit::Role::accent, Kit::Shade::fill).color());
    // A large faint storefront, tilted, cut off at the band's edges.
    painter.save();
    // The clip is set before the painter is moved and turned, so it stays the upright band.
    painter.setClipRect(rect());
    // Moves the origin to the mark's centre, 52.5 pixels in from the right edge and 15 down, so
    // the turn goes around the centre and the mark runs past the top and right edges.
    painter.translate(width() - kMarkSize * 0.35, kMarkSize * 0.1);
    painter.rotate(-30);
    paintSvgIcon(painter, QRectF(-kMarkSize / 2.0, -kMarkSize / 2.0, kMarkSize, kMarkSize), Icons::storefront,
                 Kit::Tone(Kit::Role::accent).faded(16).color());
    // Without this the shadow below would be drawn moved, turned and clipped like the mark.
    painter.restore();
    // A soft shadow along the bottom edge.
    QLinearGradient shade(0, height() - 4, 0, height());
    shade.setColorAt(0, AppTheme::withAlpha(Ground::scrim(), 0));
    shade.setColorAt(1, AppTheme::withAlpha(Ground::scrim(), 22));
    painter.fillRect(QRect(0, height() - 4, width(), 4), shade);
}
