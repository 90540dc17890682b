#include "catalogue/product_detail_screen.h"
#include "catalogue/product_detail_format.h"
#include "catalogue/product_detail_lists.h"
#include "catalogue/product_detail_state.h"
#include "catalogue/manufacturing_dialogs.h"
#include "catalogue/manufacturing_state.h"
#include "core/format.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/cached_network_image.h"
#include "ui/theme/icons.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
namespace F = ProductDetailFormat;

constexpr int kHeaderHeight = 380;
constexpr int kPinnedHeight = 56;
constexpr int kSheetOverlap = 32;
constexpr int kHeaderFade = 120;
constexpr int kLeftColumnWidth = 440;
constexpr int kLeftColumnBottom = 60;
constexpr int kWidePlaceholderHeight = 300;
constexpr double kWideImageAspect = 1.2;
constexpr int kThumbnail = 56;
constexpr int kPad = 16;

const QStringList kTabNames{QStringLiteral("Inventory"), QStringLiteral("Reviews"), QStringLiteral("Manufacturing")};

QFont styled(AppTheme::TextStyle style, QFont::Weight weight = QFont::Normal)
{
    QFont font = AppTheme::textStyle(style);
    font.setWeight(weight);
    return font;
}

QLabel *label(const QString &text, AppTheme::TextStyle style, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setFont(styled(style, weight));
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(color.name()));
    return l;
}

QColor toneColor(F::StatusTone tone)
{
    const auto &c = AppTheme::palette();
    switch (tone) {
    case F::StatusTone::Green:
        return c.positiveBright;
    case F::StatusTone::Amber:
        return c.warningBright;
    case F::StatusTone::Red:
        return c.negativeBright;
    case F::StatusTone::Slate:
        break;
    }
    return c.muted;
}

QString statusOf(const Json &record) { return F::cap(F::text(F::valueOf(record, "status"))); }

// A white rounded card with a bar of its accent colour along the top, a dot and the title.
class SectionCard : public QFrame
{
public:
    SectionCard(const QString &title, const QColor &accent, QWidget *parent) : QFrame(parent), m_accent(accent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(kPad, kPad + 3, kPad, kPad);
        column->setSpacing(12);
        m_header = new QHBoxLayout;
        m_header->setSpacing(8);
        auto *dot = new QWidget(this);
        dot->setFixedSize(8, 8);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(accent.name()));
        m_header->addWidget(dot);
        m_header->addWidget(label(title, AppTheme::TextStyle::TitleSmall, QFont::Bold, AppTheme::palette().inkDeep, this));
        m_header->addStretch();
        column->addLayout(m_header);
        m_content = new QVBoxLayout;
        m_content->setSpacing(0);
        column->addLayout(m_content);
    }
    void setAction(QWidget *action) { m_header->addWidget(action); }
    QVBoxLayout *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const auto &c = AppTheme::palette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        p.fillPath(shape, c.surface);
        p.setClipPath(shape);
        p.fillRect(QRect(0, 0, width(), 3), m_accent);
        p.setClipping(false);
        p.setPen(QPen(c.line, 1));
        p.drawPath(shape);
    }

private:
    QColor m_accent;
    QHBoxLayout *m_header = nullptr;
    QVBoxLayout *m_content = nullptr;
};

// The banner's ground: a pale blue gradient with a large faint inventory mark turned in its corner.
class HeroBanner : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const auto &c = AppTheme::palette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient ground(0, 0, width(), height());
        ground.setColorAt(0, c.accentFill);
        ground.setColorAt(1, c.violetFill);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
        p.fillPath(shape, ground);
        p.setClipPath(shape);
        p.translate(width() - 50, 40);
        p.rotate(-22.5);
        paintSvgIcon(p, QRectF(-60, -60, 120, 120), Icons::inventoryBox, AppTheme::withAlpha(c.info, 18));
    }
};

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
        const QColor page = AppTheme::palette().page;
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
        if (scroll)
            scroll->setGeometry(rect());
        if (pinned)
            pinned->setGeometry(0, 0, width(), kPinnedHeight);
        if (back)
            back->move(12, (kPinnedHeight - back->height()) / 2);
        if (header && content)
            header->setGeometry(0, 0, content->width(), kHeaderHeight);
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }
};
} // namespace

// The product's picture, or a light panel with a large inventory mark when it has none.
class ImageSlot : public QWidget
{
public:
    ImageSlot(int radius, int iconSize, QWidget *parent) : QWidget(parent), m_radius(radius), m_iconSize(iconSize)
    {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        setUrl(QString(), true);
    }
    bool hasPicture() const { return !m_url.isEmpty(); }
    void setUrl(const QString &url, bool force = false)
    {
        if (!force && url == m_url)
            return;
        m_url = url;
        delete m_child;
        if (url.isEmpty()) {
            auto *panel = new QWidget(this);
            panel->setObjectName(QStringLiteral("imagePlaceholder"));
            panel->setAttribute(Qt::WA_StyledBackground);
            panel->setStyleSheet(QStringLiteral("#imagePlaceholder { background: %1; border-radius: %2px; }")
                                     .arg(AppTheme::palette().surfaceAlt.name())
                                     .arg(m_radius));
            auto *column = new QVBoxLayout(panel);
            column->addWidget(iconLabel(Icons::inventoryBox, m_iconSize, AppTheme::palette().muted, panel), 0,
                              Qt::AlignCenter);
            m_child = panel;
        } else {
            m_child = new CustomCachedNetworkImage(url, std::nullopt, std::nullopt, m_radius,
                                                   Qt::KeepAspectRatioByExpanding, this);
            m_child->setObjectName(QStringLiteral("productImage"));
        }
        m_layout->addWidget(m_child);
    }

private:
    int m_radius;
    int m_iconSize;
    QString m_url;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_child = nullptr;
};

ProductDetailScreen::ProductDetailScreen(QString storeId, QString combinationId, Json product, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId)), m_combinationId(std::move(combinationId))
{
    setObjectName(QStringLiteral("ProductDetailScreen"));
    setTitle(QStringLiteral("Product Detail"));
    m_state = new ProductDetailState(m_storeId, m_combinationId, std::move(product), this);
    m_batches = new BatchListModel(this);
    m_reviews = new ReviewListModel(this);

    m_hero = buildHero();
    m_details = buildDetails();
    m_inventoryPane = buildInventoryPane();
    m_reviewsPane = buildReviewsPane();
    m_manufacturing = new ManufacturingState(m_storeId, m_combinationId, this);
    m_manufacturingPane = buildManufacturingPane();
    // The BOM cards scroll on their own on the wide page; the narrow page scrolls as a whole.
    m_manufacturingScroll = new QScrollArea(this);
    m_manufacturingScroll->setObjectName(QStringLiteral("manufacturingScroll"));
    m_manufacturingScroll->setWidgetResizable(true);
    m_manufacturingScroll->setFrameShape(QFrame::NoFrame);
    m_manufacturingScroll->hide();

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("detailPages"));
    m_pages->addWidget(buildSpinnerPage());
    m_pages->addWidget(buildErrorPage());
    m_pages->addWidget(buildNarrowPage());
    m_pages->addWidget(buildWidePage());
    setContent(m_pages);
    markLoaded();

    connect(m_state, &ProductDetailState::changed, this, &ProductDetailScreen::sync);
    connect(m_state, &ProductDetailState::changed, this, [this] {
        const int tab = m_state->tabIndex();
        if (tab == ProductDetailState::ManufacturingTab && m_shownTab != tab)
            manufacturingShown();
        m_shownTab = tab;
    });
    connect(m_state, &ProductDetailState::notice, this, [this](const QString &text, bool success) {
        showSnackMessage(this, text, success ? SnackKind::Success : SnackKind::Error, kNoticeDuration);
    });
    connect(m_state, &ProductDetailState::maybeSaved, this,
            [this](const QString &text) { showUnsaved(this, WriteEnd::MaybeSaved, text, {}); });
    applyLayout(width() > kWideAbove);
    sync();
    m_state->start();
}

ProductDetailScreen::~ProductDetailScreen() = default;

// ---- pages ----

QWidget *ProductDetailScreen::buildSpinnerPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("detailLoading"));
    auto *column = new QVBoxLayout(page);
    column->addWidget(new Spinner(36, AppTheme::palette().accent, page), 0, Qt::AlignCenter);
    return page;
}

QWidget *ProductDetailScreen::buildErrorPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("detailErrorPage"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new AppBar(QString(), AppBar::Tone::Surface, page);
    bar->setBackButton(this);
    column->addWidget(bar);
    column->addStretch();
    column->addWidget(iconLabel(Icons::errorOutline, 64, AppTheme::palette().negativeBright, page), 0, Qt::AlignHCenter);
    m_errorText = new QLabel(page);
    m_errorText->setObjectName(QStringLiteral("detailErrorText"));
    m_errorText->setWordWrap(true);
    m_errorText->setAlignment(Qt::AlignCenter);
    column->addWidget(m_errorText);
    column->addSpacing(12);
    auto *retry = new QPushButton(QStringLiteral("Retry"), page);
    retry->setObjectName(QStringLiteral("detailRetryButton"));
    retry->setIcon(svgIconPixmap(Icons::refresh, 18, AppTheme::palette().surface));
    connect(retry, &QPushButton::clicked, this, [this] { spawn(m_state->fetchDetail()); });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch();
    return page;
}

QWidget *ProductDetailScreen::buildNarrowPage()
{
    const auto &c = AppTheme::palette();
    auto *page = new NarrowPage(this);
    page->setObjectName(QStringLiteral("narrowLayout"));
    m_narrowPage = page;

    m_narrowScroll = new QScrollArea(page);
    m_narrowScroll->setObjectName(QStringLiteral("narrowScroll"));
    m_narrowScroll->setWidgetResizable(true);
    m_narrowScroll->setFrameShape(QFrame::NoFrame);
    m_narrowScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("narrowContent"));
    content->setStyleSheet(QStringLiteral("#narrowContent { background: %1; }").arg(c.page.name()));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(kHeaderHeight - kSheetOverlap);

    // The header picture lies behind the sheet's rounded top, which overlaps it.
    auto *header = new QWidget(content);
    m_headerImage = new ImageSlot(0, 96, header);
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->addWidget(m_headerImage);
    auto *fade = new HeaderFade(header);
    fade->setAttribute(Qt::WA_TransparentForMouseEvents);
    header->lower();

    auto *sheet = new QFrame(content);
    sheet->setObjectName(QStringLiteral("detailSheet"));
    sheet->setStyleSheet(QStringLiteral("#detailSheet { background: %1; border-top-left-radius: 28px; "
                                        "border-top-right-radius: 28px; }")
                             .arg(c.page.name()));
    m_sheet = new QVBoxLayout(sheet);
    m_sheet->setContentsMargins(kPad, 24, kPad, 40);
    m_sheet->setSpacing(16);

    auto *pills = new QWidget(sheet);
    auto *pillRow = new QHBoxLayout(pills);
    pillRow->setContentsMargins(0, 0, 0, 0);
    pillRow->setSpacing(8);
    for (int i = 0; i < kTabNames.size(); ++i) {
        auto *pill = new QPushButton(kTabNames[i], pills);
        pill->setObjectName(QStringLiteral("tabPill%1").arg(i));
        pill->setCheckable(true);
        pill->setCursor(Qt::PointingHandCursor);
        pill->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 18px; "
                           "padding: 8px 18px; } QPushButton:checked { background: %4; color: %5; border-color: %4; "
                           "font-weight: bold; }")
                .arg(c.surface.name(), c.muted.name(), c.line.name(), c.inkDeep.name(), c.surface.name()));
        // Room for the chosen pill's bold text.
        QFont bold = pill->font();
        bold.setBold(true);
        pill->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(kTabNames[i]) + 40);
        connect(pill, &QPushButton::clicked, this, [this, i] { m_state->onTabChanged(i); });
        pillRow->addWidget(pill);
        m_pills << pill;
    }
    pillRow->addStretch();
    m_sheet->addWidget(pills);   // the banner and cards go above it, the tab below
    column->addWidget(sheet);
    column->addStretch();
    m_narrowScroll->setWidget(content);

    page->scroll = m_narrowScroll;
    page->header = header;
    page->content = content;

    m_pinnedBar = new QWidget(page);
    m_pinnedBar->setObjectName(QStringLiteral("pinnedBar"));
    m_pinnedBar->setAttribute(Qt::WA_StyledBackground);
    m_pinnedBar->setStyleSheet(QStringLiteral("#pinnedBar { background: %1; border-bottom: 1px solid %2; }")
                                   .arg(c.page.name(), c.line.name()));
    auto *barRow = new QHBoxLayout(m_pinnedBar);
    barRow->setContentsMargins(64, 0, kPad, 0);
    auto *barTitle = label(QString(), AppTheme::TextStyle::TitleMedium, QFont::Bold, c.inkDeep, m_pinnedBar);
    barTitle->setObjectName(QStringLiteral("pinnedTitle"));
    barRow->addWidget(barTitle, 1);
    m_pinnedBar->hide();
    page->pinned = m_pinnedBar;

    page->back = roundIconButton(Icons::arrowBack, 40, 22, c.inkDeep, c.surface, page);
    page->back->setObjectName(QStringLiteral("backButton"));
    page->back->setAccessibleName(QStringLiteral("Back"));
    page->back->setToolTip(QStringLiteral("Back"));
    connect(page->back, &QToolButton::clicked, this, [this] { AppBar::leavePage(this); });

    // The header collapses under the pinned bar once scrolled past.
    connect(m_narrowScroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { m_pinnedBar->setVisible(value > kHeaderHeight - kPinnedHeight); });
    PullToRefresh::install(
        m_narrowScroll, [this] { return !m_state->isLoading(); }, [this] { spawn(m_state->fetchDetail()); });
    // The header's size follows the content's width.
    struct Placer : QObject
    {
        NarrowPage *page;
        HeaderFade *fade;
        Placer(NarrowPage *p, HeaderFade *f) : QObject(p), page(p), fade(f) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Resize) {
                page->place();
                fade->setGeometry(0, kHeaderHeight - kHeaderFade, page->content->width(), kHeaderFade);
                fade->raise();
            }
            return false;
        }
    };
    content->installEventFilter(new Placer(page, fade));
    return page;
}

QWidget *ProductDetailScreen::buildWidePage()
{
    const auto &c = AppTheme::palette();
    m_widePage = new QWidget(this);
    m_widePage->setObjectName(QStringLiteral("wideLayout"));
    m_widePage->setAttribute(Qt::WA_StyledBackground);
    m_widePage->setStyleSheet(QStringLiteral("#wideLayout { background: %1; }").arg(c.page.name()));
    auto *column = new QVBoxLayout(m_widePage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(QStringLiteral("Product Detail"), AppBar::Tone::Surface, m_widePage);
    bar->setObjectName(QStringLiteral("wideAppBar"));
    bar->setBackButton(this);
    column->addWidget(bar);

    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    auto *leftScroll = new QScrollArea(m_widePage);
    leftScroll->setObjectName(QStringLiteral("wideLeftColumn"));
    leftScroll->setFixedWidth(kLeftColumnWidth);
    leftScroll->setWidgetResizable(true);
    leftScroll->setFrameShape(QFrame::NoFrame);
    leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *left = new QWidget;
    left->setObjectName(QStringLiteral("wideLeftContent"));
    left->setStyleSheet(QStringLiteral("#wideLeftContent { background: %1; }").arg(c.page.name()));
    m_leftColumn = new QVBoxLayout(left);
    m_leftColumn->setContentsMargins(kPad, kPad, kPad, kLeftColumnBottom);
    m_leftColumn->setSpacing(16);
    m_wideImage = new ImageSlot(16, 96, left);
    m_leftColumn->addWidget(m_wideImage);
    m_leftColumn->addStretch();
    leftScroll->setWidget(left);
    row->addWidget(leftScroll);
    row->addWidget(separatorLine(true, m_widePage));

    auto *right = new QWidget(m_widePage);
    // What the tabs need never holds the window above the width at which the page turns narrow.
    right->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    m_tabBar = new QTabBar(right);
    m_tabBar->setObjectName(QStringLiteral("wideTabBar"));
    m_tabBar->setExpanding(true);
    m_tabBar->setUsesScrollButtons(true);
    m_tabBar->setDrawBase(false);
    for (const QString &name : kTabNames)
        m_tabBar->addTab(name);
    m_tabBar->setStyleSheet(QStringLiteral("QTabBar { background: %1; } QTabBar::tab { background: %1; color: %2; "
                                           "padding: 12px 16px; border: none; border-bottom: 3px solid transparent; } "
                                           "QTabBar::tab:selected { color: %3; font-weight: bold; "
                                           "border-bottom: 3px solid %3; }")
                                .arg(c.surface.name(), c.muted.name(), c.inkDeep.name()));
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) { m_state->onTabChanged(index); });
    rightColumn->addWidget(m_tabBar);
    m_wideTabs = new QStackedWidget(right);
    m_wideTabs->setObjectName(QStringLiteral("wideTabs"));
    rightColumn->addWidget(m_wideTabs, 1);
    row->addWidget(right, 1);
    column->addLayout(row, 1);
    return m_widePage;
}

// ---- banner and cards ----

QWidget *ProductDetailScreen::buildHero()
{
    const auto &c = AppTheme::palette();
    auto *hero = new HeroBanner(this);
    hero->setObjectName(QStringLiteral("heroBanner"));
    auto *column = new QVBoxLayout(hero);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    m_thumbnail = new ImageSlot(12, 28, hero);
    m_thumbnail->setFixedSize(kThumbnail, kThumbnail);
    top->addWidget(m_thumbnail);
    m_statusChip = new QLabel(hero);
    m_statusChip->setObjectName(QStringLiteral("statusChip"));
    m_statusChip->setFont(styled(AppTheme::TextStyle::LabelSmall, QFont::Bold));
    top->addWidget(m_statusChip, 0, Qt::AlignVCenter);
    top->addStretch();
    column->addLayout(top);
    m_title = new QLabel(hero);
    m_title->setObjectName(QStringLiteral("productTitle"));
    m_title->setWordWrap(true);
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall);
    titleFont.setPixelSize(26);
    titleFont.setWeight(QFont::Black);
    m_title->setFont(titleFont);
    setLabelColor(m_title, c.inkDeep);
    column->addWidget(m_title);
    m_categoryChip = new QLabel(hero);
    m_categoryChip->setObjectName(QStringLiteral("categoryChip"));
    m_categoryChip->setFont(styled(AppTheme::TextStyle::LabelMedium, QFont::DemiBold));
    setLabelColor(m_categoryChip, c.muted, c.surface);
    column->addWidget(m_categoryChip, 0, Qt::AlignLeft);
    return hero;
}

QWidget *ProductDetailScreen::buildDetails()
{
    const auto &c = AppTheme::palette();
    auto *details = new QWidget(this);
    details->setObjectName(QStringLiteral("detailCards"));
    auto *column = new QVBoxLayout(details);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *inventory = new SectionCard(QStringLiteral("Inventory Summary"), c.positiveBright, details);
    auto *stats = new QHBoxLayout;
    const QStringList statLabels{QStringLiteral("BOUGHT"), QStringLiteral("SOLD"), QStringLiteral("IN STOCK")};
    const QStringList statNames{QStringLiteral("statBought"), QStringLiteral("statSold"), QStringLiteral("statInStock")};
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            stats->addWidget(separatorLine(true, inventory));
        auto *item = new QVBoxLayout;
        item->setSpacing(2);
        m_stats[size_t(i)] = label(QString(), AppTheme::TextStyle::TitleLarge, QFont::Bold, i == 2 ? c.positiveBright : c.inkDeep,
                                   inventory);
        m_stats[size_t(i)]->setObjectName(statNames[i]);
        m_stats[size_t(i)]->setAlignment(Qt::AlignCenter);
        item->addWidget(m_stats[size_t(i)]);
        auto *caption = label(statLabels[i], AppTheme::TextStyle::LabelSmall, QFont::DemiBold, c.muted, inventory);
        caption->setAlignment(Qt::AlignCenter);
        item->addWidget(caption);
        stats->addLayout(item, 1);
    }
    inventory->content()->addLayout(stats);
    column->addWidget(inventory);

    column->addWidget(buildPricing());

    auto *specifications = new SectionCard(QStringLiteral("Specifications"), c.violetBright, details);
    const QStringList rowLabels{QStringLiteral("Format"), QStringLiteral("Dietary"), QStringLiteral("Status"),
                                 QStringLiteral("Rating")};
    const QStringList rowNames{QStringLiteral("rowFormat"), QStringLiteral("rowDietary"), QStringLiteral("rowStatus"),
                                QStringLiteral("rowRating")};
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            specifications->content()->addWidget(dividerLine(specifications));
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 10, 0, 10);
        row->addWidget(label(rowLabels[i], AppTheme::TextStyle::BodyMedium, QFont::Normal, c.muted, specifications));
        m_detailRows[size_t(i)] = label(QString(), AppTheme::TextStyle::BodyMedium, QFont::Bold, c.inkDeep, specifications);
        m_detailRows[size_t(i)]->setObjectName(rowNames[i]);
        m_detailRows[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_detailRows[size_t(i)]->setMinimumWidth(40);
        row->addWidget(m_detailRows[size_t(i)], 1);
        specifications->content()->addLayout(row);
    }
    column->addWidget(specifications);
    column->addWidget(buildAccess());
    return details;
}

QWidget *ProductDetailScreen::buildPricing()
{
    const auto &c = AppTheme::palette();
    auto *card = new SectionCard(QStringLiteral("Pricing"), c.warningBright, this);
    m_editPrices = new QPushButton(card);
    m_editPrices->setObjectName(QStringLiteral("editPricesButton"));
    m_editPrices->setCursor(Qt::PointingHandCursor);
    connect(m_editPrices, &QPushButton::clicked, this, [this] { m_state->toggleEditing(); });
    card->setAction(m_editPrices);

    auto *columns = new QWidget(card);
    columns->setObjectName(QStringLiteral("priceColumns"));
    auto *row = new QHBoxLayout(columns);
    row->setContentsMargins(0, 0, 0, 0);
    const QStringList names{QStringLiteral("Sale Price"), QStringLiteral("MRP"), QStringLiteral("Cost"),
                            QStringLiteral("Max Discount")};
    const QStringList objectNames{QStringLiteral("priceSale"), QStringLiteral("priceMrp"), QStringLiteral("priceCost"),
                                  QStringLiteral("priceMaxDiscount")};
    for (int i = 0; i < 4; ++i) {
        auto *item = new QVBoxLayout;
        item->setSpacing(2);
        item->addWidget(label(names[i], AppTheme::TextStyle::LabelSmall, QFont::Normal, c.muted, columns));
        m_priceColumns[size_t(i)] = label(QString(), i == 0 ? AppTheme::TextStyle::TitleLarge : AppTheme::TextStyle::TitleSmall,
                                          QFont::Bold, c.inkDeep, columns);
        m_priceColumns[size_t(i)]->setObjectName(objectNames[i]);
        m_priceColumns[size_t(i)]->setMinimumWidth(20);
        item->addWidget(m_priceColumns[size_t(i)]);
        row->addLayout(item, 1);
    }
    card->content()->addWidget(columns);
    m_priceView = columns;

    // Shown in place of the columns; the card is as tall as what it shows.
    auto *editor = new QWidget(card);
    editor->setObjectName(QStringLiteral("priceEditor"));
    auto *fields = new QVBoxLayout(editor);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(10);
    const QStringList fieldNames{QStringLiteral("salePriceField"), QStringLiteral("mrpField"),
                                 QStringLiteral("costPriceField"), QStringLiteral("maxDiscountField")};
    for (int i = 0; i < 4; ++i) {
        const auto field = ProductDetailState::PriceField(i);
        auto *line = new QHBoxLayout;
        auto *caption = label(ProductDetailState::priceLabel(field), AppTheme::TextStyle::BodyMedium, QFont::DemiBold,
                              c.muted, editor);
        caption->setFixedWidth(110);
        line->addWidget(caption);
        auto *box = new QFrame(editor);
        box->setObjectName(QStringLiteral("priceBox"));
        box->setStyleSheet(QStringLiteral("#priceBox { background: %1; border: 1px solid %2; border-radius: 10px; }")
                               .arg(c.surfaceAlt.name(), c.line.name()));
        auto *boxRow = new QHBoxLayout(box);
        boxRow->setContentsMargins(10, 4, 10, 4);
        const bool percent = field == ProductDetailState::MaxDiscount;
        if (!percent)
            boxRow->addWidget(label(QStringLiteral("\u20B9"), AppTheme::TextStyle::BodyMedium, QFont::Bold, c.muted, box));
        auto *edit = new QLineEdit(box);
        edit->setObjectName(fieldNames[i]);
        edit->setAccessibleName(ProductDetailState::priceLabel(field));
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        setStyleProperty(edit, "variant", QStringLiteral("bare"));
        connect(edit, &QLineEdit::textEdited, this, [this, edit, field](const QString &text) {
            m_state->setPriceText(field, text);
            const QString kept = m_state->priceText(field);
            if (kept != text) {
                // Only digits and the point stay; the cursor keeps its place among what stayed.
                const int cursor = int(ProductDetailState::priceInput(text.left(edit->cursorPosition())).size());
                edit->setText(kept);
                edit->setCursorPosition(cursor);
            }
        });
        m_priceFields[size_t(i)] = edit;
        boxRow->addWidget(edit, 1);
        if (percent)
            boxRow->addWidget(label(QStringLiteral("%"), AppTheme::TextStyle::BodyMedium, QFont::Bold, c.muted, box));
        line->addWidget(box, 1);
        fields->addLayout(line);
    }
    m_savePrices = new BusyButton(QStringLiteral("Save Changes"), editor);
    m_savePrices->setObjectName(QStringLiteral("savePricesButton"));
    connect(m_savePrices, &QPushButton::clicked, this, [this] { spawn(m_state->updatePrices()); });
    bindWriteButton(m_state->pricesWrite(), m_savePrices);
    fields->addWidget(m_savePrices);
    card->content()->addWidget(editor);
    m_priceEditor = editor;
    editor->hide();
    return card;
}

QWidget *ProductDetailScreen::buildAccess()
{
    const auto &c = AppTheme::palette();
    auto *card = new SectionCard(QStringLiteral("Access & Controls"), c.negativeBright, this);
    bool first = true;
    for (const ProductDetailState::Toggle &toggle : ProductDetailState::toggles()) {
        if (!first)
            card->content()->addWidget(dividerLine(card));
        first = false;
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 8, 0, 8);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(label(toggle.title, AppTheme::TextStyle::BodyMedium, QFont::Bold, c.inkDeep, card));
        texts->addWidget(label(toggle.subtitle, AppTheme::TextStyle::LabelSmall, QFont::Normal, c.muted, card));
        row->addLayout(texts, 1);
        auto *sw = new ToggleSwitch(card);
        sw->setObjectName(QStringLiteral("toggle_") + QLatin1String(toggle.key));
        sw->setAccessibleName(toggle.title);
        const QString key = QLatin1String(toggle.key);
        connect(sw, &ToggleSwitch::clicked, this, [this, key](bool checked) { spawn(m_state->updateToggle(key, checked)); });
        row->addWidget(sw, 0, Qt::AlignVCenter);
        m_toggles << sw;
        card->content()->addLayout(row);
    }
    return card;
}

// ---- tabs ----

QWidget *ProductDetailScreen::buildInventoryPane()
{
    const auto &c = AppTheme::palette();
    auto *pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("inventoryTab"));
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    m_batchList = new BatchListView(pane);
    m_batchList->setObjectName(QStringLiteral("batchList"));
    m_batchList->setAccessibleName(QStringLiteral("Stock batches"));
    m_batchList->setModel(m_batches);
    connect(m_batchList, &CardGridView::controlTriggered, this, [this](const QModelIndex &, int action) {
        if (action == BatchCardDelegate::PrintAction)
            showSnackMessage(this, QStringLiteral("Print barcode \u2014 coming soon"), SnackKind::Plain,
                             kPrintNoticeDuration);
    });
    column->addWidget(m_batchList, 1);
    m_noBatches = new QWidget(pane);
    m_noBatches->setObjectName(QStringLiteral("noBatches"));
    auto *empty = new QVBoxLayout(m_noBatches);
    empty->setContentsMargins(0, 48, 0, 48);
    empty->addStretch();
    empty->addWidget(iconLabel(Icons::inventoryBox, 56, c.lineStrong, m_noBatches), 0, Qt::AlignHCenter);
    auto *text = label(QStringLiteral("No inventory records"), AppTheme::TextStyle::BodyLarge, QFont::DemiBold, c.muted,
                       m_noBatches);
    text->setAlignment(Qt::AlignCenter);
    empty->addWidget(text);
    empty->addStretch();
    column->addWidget(m_noBatches, 1);
    return pane;
}

QWidget *ProductDetailScreen::buildReviewsPane()
{
    const auto &c = AppTheme::palette();
    auto *pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("reviewsTab"));
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(kPad, 12, kPad, 0);
    header->addWidget(iconLabel(Icons::star, 20, c.warningBright, pane));
    header->addWidget(label(QStringLiteral("Customer Reviews"), AppTheme::TextStyle::TitleMedium, QFont::Bold, c.inkDeep, pane));
    header->addStretch();
    m_reviewsChip = new QLabel(pane);
    m_reviewsChip->setObjectName(QStringLiteral("reviewCountChip"));
    m_reviewsChip->setFont(styled(AppTheme::TextStyle::LabelSmall, QFont::Bold));
    setLabelColor(m_reviewsChip, c.warningBright, AppTheme::withAlpha(c.warningBright, 30));
    header->addWidget(m_reviewsChip);
    column->addLayout(header);
    column->addWidget(dividerLine(pane));

    m_reviewsSpinner = new QWidget(pane);
    m_reviewsSpinner->setObjectName(QStringLiteral("reviewsLoading"));
    auto *spin = new QVBoxLayout(m_reviewsSpinner);
    spin->setContentsMargins(0, 32, 0, 32);
    spin->addWidget(new Spinner(28, AppTheme::palette().accent, m_reviewsSpinner), 0, Qt::AlignCenter);
    column->addWidget(m_reviewsSpinner);

    m_reviewsError = new QWidget(pane);
    m_reviewsError->setObjectName(QStringLiteral("reviewsErrorPanel"));
    auto *error = new QVBoxLayout(m_reviewsError);
    error->setContentsMargins(kPad, 24, kPad, 24);
    error->addWidget(iconLabel(Icons::errorOutline, 40, c.negativeBright, m_reviewsError), 0, Qt::AlignHCenter);
    m_reviewsErrorText = new QLabel(m_reviewsError);
    m_reviewsErrorText->setObjectName(QStringLiteral("reviewsErrorText"));
    m_reviewsErrorText->setWordWrap(true);
    m_reviewsErrorText->setAlignment(Qt::AlignCenter);
    error->addWidget(m_reviewsErrorText);
    auto *retry = new QPushButton(QStringLiteral("Retry"), m_reviewsError);
    retry->setObjectName(QStringLiteral("reviewsRetryButton"));
    setStyleProperty(retry, "variant", QStringLiteral("text"));
    retry->setIcon(svgIconPixmap(Icons::refresh, 18, AppTheme::palette().accent));
    connect(retry, &QPushButton::clicked, this, [this] { spawn(m_state->fetchReviews()); });
    error->addWidget(retry, 0, Qt::AlignHCenter);
    column->addWidget(m_reviewsError);

    m_reviewList = new ReviewListView(pane);
    m_reviewList->setObjectName(QStringLiteral("reviewList"));
    m_reviewList->setAccessibleName(QStringLiteral("Reviews"));
    m_reviewList->setModel(m_reviews);
    connect(m_reviewList->loadMoreButton(), &QPushButton::clicked, this, [this] { spawn(m_state->fetchReviews(true)); });
    column->addWidget(m_reviewList, 1);

    m_noReviews = new QWidget(pane);
    m_noReviews->setObjectName(QStringLiteral("noReviews"));
    auto *empty = new QVBoxLayout(m_noReviews);
    empty->setContentsMargins(kPad, 32, kPad, 32);
    empty->addWidget(iconLabel(Icons::starBorder, 48, c.lineStrong, m_noReviews), 0, Qt::AlignHCenter);
    auto *title = label(QStringLiteral("No reviews yet"), AppTheme::TextStyle::TitleMedium, QFont::Bold, c.inkDeep, m_noReviews);
    title->setAlignment(Qt::AlignCenter);
    empty->addWidget(title);
    auto *line = label(QStringLiteral("Be the first to review this product!"), AppTheme::TextStyle::BodyMedium,
                       QFont::Normal, c.muted, m_noReviews);
    line->setAlignment(Qt::AlignCenter);
    empty->addWidget(line);
    column->addWidget(m_noReviews);
    column->addStretch();
    return pane;
}

QWidget *ProductDetailScreen::buildManufacturingPane()
{
    const auto &c = AppTheme::palette();
    auto *pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("manufacturingTab"));
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(kPad, kPad, kPad, kPad);
    column->setSpacing(10);
    column->addWidget(label(QStringLiteral("Bills of Materials"), AppTheme::TextStyle::TitleMedium, QFont::Bold, c.inkDeep, pane));
    m_bomCount = label(QString(), AppTheme::TextStyle::BodySmall, QFont::Normal, c.muted, pane);
    m_bomCount->setObjectName(QStringLiteral("bomCount"));
    column->addWidget(m_bomCount);

    auto *actions = new QHBoxLayout;
    actions->addStretch();
    m_methodButton = new QToolButton(pane);
    m_methodButton->setObjectName(QStringLiteral("orderMethodFilter"));
    m_methodButton->setToolTip(QStringLiteral("Filter by order method"));
    m_methodButton->setPopupMode(QToolButton::InstantPopup);
    m_methodButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_methodButton->setLayoutDirection(Qt::RightToLeft);   // the arrow after the text
    m_methodButton->setIcon(svgIconPixmap(Icons::expandMore, 18, c.muted));
    m_methodButton->setMenu(new QMenu(m_methodButton));
    actions->addWidget(m_methodButton);
    auto *create = new QPushButton(QStringLiteral("CREATE BOM"), pane);
    create->setObjectName(QStringLiteral("createBomButton"));
    create->setIcon(svgIconPixmap(Icons::add, 18, c.surface));
    connect(create, &QPushButton::clicked, this, [this] { spawn(createBom()); });
    actions->addWidget(create);
    column->addLayout(actions);
    column->addWidget(dividerLine(pane));

    m_bomSpinner = new QWidget(pane);
    m_bomSpinner->setObjectName(QStringLiteral("bomsLoading"));
    auto *spin = new QVBoxLayout(m_bomSpinner);
    spin->setContentsMargins(0, 32, 0, 32);
    spin->addWidget(new Spinner(28, AppTheme::palette().accent, m_bomSpinner), 0, Qt::AlignCenter);
    column->addWidget(m_bomSpinner);

    m_bomError = new QWidget(pane);
    m_bomError->setObjectName(QStringLiteral("bomsErrorPanel"));
    auto *error = new QVBoxLayout(m_bomError);
    error->setContentsMargins(kPad, 24, kPad, 24);
    error->addWidget(iconLabel(Icons::errorOutline, 40, c.negativeBright, m_bomError), 0, Qt::AlignHCenter);
    m_bomErrorText = new QLabel(m_bomError);
    m_bomErrorText->setObjectName(QStringLiteral("bomsErrorText"));
    m_bomErrorText->setWordWrap(true);
    m_bomErrorText->setAlignment(Qt::AlignCenter);
    error->addWidget(m_bomErrorText);
    auto *retry = new QPushButton(QStringLiteral("Retry"), m_bomError);
    retry->setObjectName(QStringLiteral("bomsRetryButton"));
    retry->setIcon(svgIconPixmap(Icons::refresh, 18, AppTheme::palette().accent));
    connect(retry, &QPushButton::clicked, this, [this] { spawn(m_manufacturing->fetchManufacturing()); });
    error->addWidget(retry, 0, Qt::AlignHCenter);
    column->addWidget(m_bomError);

    m_bomEmpty = new QWidget(pane);
    m_bomEmpty->setObjectName(QStringLiteral("noBoms"));
    auto *empty = new QVBoxLayout(m_bomEmpty);
    empty->setContentsMargins(kPad, 32, kPad, 32);
    empty->addWidget(iconLabel(Icons::workflow, 48, c.lineStrong, m_bomEmpty), 0, Qt::AlignHCenter);
    m_bomEmptyText = label(QString(), AppTheme::TextStyle::TitleSmall, QFont::Bold, c.muted, m_bomEmpty);
    m_bomEmptyText->setAlignment(Qt::AlignCenter);
    empty->addWidget(m_bomEmptyText);
    column->addWidget(m_bomEmpty);

    // A product has a handful of BOMs: one card widget each.
    m_bomCardBox = new QWidget(pane);
    m_bomCards = new QVBoxLayout(m_bomCardBox);
    m_bomCards->setContentsMargins(0, 0, 0, 0);
    m_bomCards->setSpacing(12);
    column->addWidget(m_bomCardBox);
    column->addStretch();

    connect(m_manufacturing, &ManufacturingState::changed, this, &ProductDetailScreen::syncManufacturing);
    syncManufacturing();
    return pane;
}

QCoro::Task<> ProductDetailScreen::createBom()
{
    QPointer<ProductDetailScreen> self(this);
    const Json &name = F::valueOf(m_state->product(), "product_name");
    const QString productName = name.is_null() ? QStringLiteral("This Product") : F::text(name);
    const CreateBomEnd end =
        co_await openCreateBom(this, m_storeId, m_combinationId, productName, m_manufacturing->orderMethods());
    if (!self)
        co_return;
    m_manufacturing->createDialogClosed(end.reload());
    if (end.message)
        co_await showBomCreated(this, *end.message);
}

void ProductDetailScreen::manufacturingShown()
{
    if (!m_manufacturing->isLoaded())
        spawn(m_manufacturing->fetchManufacturing());
}

QWidget *ProductDetailScreen::bomCard(const Json &bom)
{
    using M = ManufacturingState;
    const auto &c = AppTheme::palette();
    auto *card = new QFrame(m_bomCardBox);
    card->setObjectName(QStringLiteral("bomCard"));
    card->setStyleSheet(QStringLiteral("#bomCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg(c.surface.name(), c.line.name()));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(kPad, 12, kPad, 12);
    auto *header = new QHBoxLayout;
    auto *badge = new QLabel(M::statusText(bom), card);
    badge->setObjectName(QStringLiteral("bomStatus"));
    const QColor tone = M::isActive(bom) ? c.positiveBright : c.muted;
    setLabelColor(badge, tone, AppTheme::withAlpha(tone, 30));
    header->addWidget(badge);
    auto *version = label(M::versionLine(bom), AppTheme::TextStyle::LabelMedium, QFont::Bold, c.muted, card);
    version->setObjectName(QStringLiteral("bomVersion"));
    version->setMinimumWidth(0);
    header->addWidget(version, 1);
    column->addLayout(header);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Small buttons: two outlined (grey, blue), the production filled.
    const QColor primary = AppTheme::palette().accent;
    const auto button = [&](const QString &text, const char *name, QStringView icon, const QColor &tone, bool filled) {
        auto *b = new QPushButton(text, card);
        b->setObjectName(QLatin1String(name));
        if (!filled) {
            b->setProperty("variant", QStringLiteral("chip"));
            b->setStyleSheet(QStringLiteral("QPushButton { color: %1; border-color: %1; padding: 6px 12px; }").arg(tone.name()));
        } else {
            b->setStyleSheet(QStringLiteral("QPushButton { padding: 7px 14px; }"));
        }
        if (!icon.isEmpty())
            b->setIcon(svgIconPixmap(icon, 16, filled ? AppTheme::palette().surface : tone));
        buttons->addWidget(b);
        return b;
    };
    const QString id = M::bomId(bom);
    const QString output = M::outputQuantity(bom);
    connect(button(QStringLiteral("GET REPORT"), "bomReportButton", {}, c.muted, false), &QPushButton::clicked, this,
            [this, id, output] { spawn(openFeasibilityReport(this, m_storeId, id, output)); });
    connect(button(QStringLiteral("MATERIALS"), "bomMaterialsButton", Icons::visibility, primary, false),
            &QPushButton::clicked, this, [this, id] { spawn(openBomDetails(this, id)); });
    connect(button(QStringLiteral("PRODUCE"), "bomProduceButton", Icons::settings, primary, true), &QPushButton::clicked,
            this, [this, id] { spawn(openProduce(this, id, m_storeId)); });
    column->addLayout(buttons);

    auto *title = label(M::title(bom), AppTheme::TextStyle::TitleSmall, QFont::Bold, c.inkDeep, card);
    title->setObjectName(QStringLiteral("bomTitle"));
    column->addWidget(title);
    column->addWidget(dividerLine(card));

    auto *tiles = new QHBoxLayout;
    const auto tile = [&](const QString &name, const QString &value, const QString &below) {
        auto *box = new QVBoxLayout;
        box->addWidget(label(name, AppTheme::TextStyle::LabelSmall, QFont::Normal, c.muted, card));
        box->addWidget(label(value, AppTheme::TextStyle::TitleLarge, QFont::Bold, c.inkDeep, card));
        if (!below.isEmpty())
            box->addWidget(label(below, AppTheme::TextStyle::LabelSmall, QFont::Normal, c.muted, card));
        tiles->addLayout(box, 1);
    };
    tile(QStringLiteral("Output Qty"), M::outputQuantity(bom), M::outputUnit(bom));
    tile(QStringLiteral("Components"), QString::number(M::componentsCount(bom)), QString());
    column->addLayout(tiles);
    return card;
}

void ProductDetailScreen::syncManufacturing()
{
    const ManufacturingState &s = *m_manufacturing;
    m_bomCount->setText(s.countText());
    m_bomCount->setVisible(!s.boms().isEmpty());

    m_methodButton->setVisible(!s.orderMethods().isEmpty());
    m_methodButton->setText(s.methodLabel());
    QMenu *menu = m_methodButton->menu();
    menu->clear();
    const auto entry = [&](const QString &text, const QString &value) {
        QAction *action = menu->addAction(text);
        action->setCheckable(true);
        action->setChecked(value == s.selectedMethod());
        connect(action, &QAction::triggered, this, [this, value] { m_manufacturing->setSelectedMethod(value); });
    };
    entry(QStringLiteral("All Methods"), ManufacturingState::kAllMethods);
    for (const Json &method : s.orderMethods()) {
        const QString name = method.contains("name") ? jsonText(method["name"]) : QString();
        entry(name, name);
    }

    const bool spinner = s.showsSpinner();
    const bool failed = s.showsErrorPanel();
    const QList<Json> shown = s.shownBoms();
    m_bomSpinner->setVisible(spinner);
    m_bomError->setVisible(failed);
    m_bomErrorText->setText(s.error());
    m_bomEmpty->setVisible(!spinner && !failed && shown.isEmpty());
    m_bomEmptyText->setText(s.emptyText());
    while (QLayoutItem *item = m_bomCards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!spinner && !failed) {
        for (const Json &bom : shown)
            m_bomCards->addWidget(bomCard(bom));
    }
    m_bomCardBox->setVisible(!spinner && !failed && !shown.isEmpty());
}

// ---- the two layouts ----

void ProductDetailScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    const bool wide = event->size().width() > kWideAbove;
    if (wide != m_wide || !m_layoutApplied)
        applyLayout(wide);
    // The batches' figures are sized by the window.
    m_batchList->doItemsLayout();
}

void ProductDetailScreen::applyLayout(bool wide)
{
    m_wide = wide;
    m_layoutApplied = true;
    QWidget *tabs[] = {m_inventoryPane, m_reviewsPane, m_manufacturingPane};
    for (QWidget *tab : tabs) {
        m_wideTabs->removeWidget(tab);
        m_sheet->removeWidget(tab);
    }
    m_wideTabs->removeWidget(m_manufacturingScroll);
    if (m_manufacturingScroll->widget())
        m_manufacturingScroll->takeWidget();
    m_leftColumn->removeWidget(m_hero);
    m_leftColumn->removeWidget(m_details);
    m_sheet->removeWidget(m_hero);
    m_sheet->removeWidget(m_details);
    if (wide) {
        m_leftColumn->insertWidget(1, m_hero);
        m_leftColumn->insertWidget(2, m_details);
        m_wideTabs->addWidget(m_inventoryPane);
        m_wideTabs->addWidget(m_reviewsPane);
        m_manufacturingScroll->setWidget(m_manufacturingPane);
        m_manufacturingPane->show();
        m_wideTabs->addWidget(m_manufacturingScroll);
    } else {
        m_sheet->insertWidget(0, m_hero);
        m_sheet->insertWidget(1, m_details);
        for (QWidget *tab : tabs)
            m_sheet->addWidget(tab);
    }
    m_batchList->setFitted(!wide);
    m_reviewList->setFitted(!wide);
    sync();
    if (wide) {
        scheduleReviews();
        // The wide page shows the third tab's content at once.
        QTimer::singleShot(0, m_manufacturing, &ManufacturingState::ensureLoaded);
    }
}

void ProductDetailScreen::scheduleReviews()
{
    QTimer::singleShot(0, this, [this] {
        if (m_wide || m_state->tabIndex() == ProductDetailState::ReviewsTab)
            m_state->ensureReviews();
    });
}

// ---- showing the state ----

void ProductDetailScreen::sync()
{
    const ProductDetailState &s = *m_state;
    QWidget *page = m_wide ? m_widePage : m_narrowPage;
    if (s.showsSpinner())
        page = m_pages->widget(0);
    else if (s.showsErrorPanel())
        page = m_pages->widget(1);
    m_pages->setCurrentWidget(page);
    m_errorText->setText(s.error());
    if (!s.hasProduct())
        return;
    syncHero();
    syncDetails();
    syncTabs();
    syncReviews();
}

void ProductDetailScreen::syncHero()
{
    const Json &record = m_state->product();
    const QString url = F::text(F::valueOf(record, "img_url")).trimmed();
    m_headerImage->setUrl(url);
    m_wideImage->setUrl(url);
    m_wideImage->setFixedHeight(url.isEmpty() ? kWidePlaceholderHeight
                                              : int((kLeftColumnWidth - 2 * kPad) / kWideImageAspect));
    m_thumbnail->setUrl(url);

    const QString status = statusOf(record);
    const QColor tone = toneColor(F::bannerTone(status));
    m_statusChip->setText(status.toUpper());
    m_statusChip->setVisible(!status.isEmpty());
    setLabelColor(m_statusChip, tone, AppTheme::withAlpha(tone, 31), AppTheme::withAlpha(tone, 77));
    const Json &name = F::valueOf(record, "product_name");
    const QString title = name.is_null() ? QStringLiteral("Product Detail") : F::text(name);
    m_title->setText(title);
    if (auto *pinned = m_pinnedBar->findChild<QLabel *>(QStringLiteral("pinnedTitle")))
        pinned->setText(title);
    const QString path = F::categoryPath(record);
    m_categoryChip->setText(path);
    m_categoryChip->setVisible(!path.isEmpty());
}

void ProductDetailScreen::syncDetails()
{
    const ProductDetailState &s = *m_state;
    const Json &record = s.product();
    const auto &c = AppTheme::palette();
    const char *statKeys[] = {"total_purchased", "total_sold", "total_left"};
    for (size_t i = 0; i < 3; ++i)
        m_stats[i]->setText(Format::fixed(F::parsed(F::valueOf(record, statKeys[i])), 0));

    const QString action = s.isEditingPrices() ? QStringLiteral("Cancel") : QStringLiteral("Edit");
    if (m_editPrices->text() != action) {
        m_editPrices->setText(action);
        const QColor text = s.isEditingPrices() ? c.negative : c.info;
        const QColor fill = s.isEditingPrices() ? c.negativeFill : c.accentFill;
        m_editPrices->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; "
                                                   "border-radius: 10px; padding: 4px 12px; font-weight: bold; }")
                                        .arg(text.name(), fill.name()));
    }
    m_priceView->setVisible(!s.isEditingPrices());
    m_priceEditor->setVisible(s.isEditingPrices());
    m_priceColumns[0]->setText(F::fmtMoney(F::valueOf(record, "sale_price")));
    m_priceColumns[1]->setText(F::fmtMoney(F::valueOf(record, "mrp")));
    m_priceColumns[2]->setText(F::fmtMoney(F::valueOf(record, "cost_price")));
    m_priceColumns[3]->setText(F::pct(F::valueOf(record, "max_discount_percent")));
    for (size_t i = 0; i < m_priceFields.size(); ++i) {
        const QString &typed = s.priceText(ProductDetailState::PriceField(i));
        if (m_priceFields[i]->text() != typed)
            m_priceFields[i]->setText(typed);
        m_priceFields[i]->setReadOnly(s.isSavingPrices());
    }

    const QString undefinedOr[] = {F::cap(F::text(F::valueOf(record, "product_type"))),
                                   F::cap(F::text(F::valueOf(record, "food_class")))};
    for (size_t i = 0; i < 2; ++i)
        m_detailRows[i]->setText(F::isUndefined(undefinedOr[i]) ? QStringLiteral("\u2014") : undefinedOr[i]);
    const QString status = statusOf(record);
    const QColor badge = toneColor(F::badgeTone(status));
    m_detailRows[2]->setText(status.isEmpty() ? QStringLiteral("\u2014") : QStringLiteral("\u25CF ") + status.toUpper());
    setLabelColor(m_detailRows[2], badge);
    m_detailRows[3]->setText(F::ratingText(record));

    const auto &toggles = ProductDetailState::toggles();
    for (int i = 0; i < m_toggles.size(); ++i) {
        m_toggles[i]->setChecked(s.toggleValue(toggles[i].key));
        m_toggles[i]->setEnabled(!s.isToggleBusy(toggles[i].key));
    }

    const Json batches = s.inventory();
    if (batches != m_batches->records())
        m_batches->replaceRecords(batches);
}

void ProductDetailScreen::syncTabs()
{
    const int tab = m_state->tabIndex();
    for (int i = 0; i < m_pills.size(); ++i)
        m_pills[i]->setChecked(i == tab);
    {
        const QSignalBlocker blocker(m_tabBar);
        m_tabBar->setCurrentIndex(tab);
    }
    QWidget *tabs[] = {m_inventoryPane, m_reviewsPane, m_manufacturingPane};
    if (m_wide) {
        m_wideTabs->setCurrentIndex(tab);
    } else {
        for (int i = 0; i < 3; ++i)
            tabs[i]->setVisible(i == tab);
        if (tab == ProductDetailState::ReviewsTab)
            scheduleReviews();
    }
    const bool anyBatch = m_batches->rowCount() > 0;
    m_batchList->setVisible(anyBatch);
    m_noBatches->setVisible(!anyBatch);
}

void ProductDetailScreen::syncReviews()
{
    const ProductDetailState &s = *m_state;
    m_reviews->show(s.reviews());
    const int count = int(s.reviews().size());
    m_reviewsChip->setText(F::reviewCount(count));
    m_reviewsChip->setVisible(count > 0);
    const bool loadingFirst = s.isLoadingReviews() && count == 0;
    const bool failed = !loadingFirst && !s.reviewsError().isEmpty() && count == 0;
    m_reviewsSpinner->setVisible(loadingFirst);
    m_reviewsError->setVisible(failed);
    m_reviewsErrorText->setText(s.reviewsError());
    m_reviewList->setVisible(count > 0);
    m_noReviews->setVisible(!loadingFirst && !failed && count == 0);
    m_reviewList->setLoadMore(count > 0 && s.hasMoreReviews(), s.isLoadingReviews());
}
