/*
 * Puts a banner over one scrolling column of chips and tab pages, with the chosen label as the key
 * that ties them together. The constructor builds the chips first, then asks makeTab() for a page
 * per label, and last calls onTabChanged(), which needs both maps filled. A chip's click comes
 * back to onTabChanged(), which checks the chip, swaps the page and starts that tab's fetch. A
 * pull goes through refreshTab() to the same method, but is dropped while the shown tab is
 * loading.
 */
#include "settings/settings_screen.h"
#include "core/read_hold.h"
#include "settings/alerts_tab.h"
#include "settings/general_tab.h"
#include "settings/methods_tab.h"
#include "settings/payouts_tab.h"
#include "settings/settings_tab.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/badge.h"
#include "ui/kit/banner.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/round_button.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include "ui/kit/tone.h"
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The Shipping tab: nothing to fetch yet.
class ShippingTab : public SettingsTab
{
public:
    // startFetch() and isLoading() keep the base's defaults, so choosing this tab or pulling it
    // down sends nothing, and it does not count as loading.
    explicit ShippingTab(QWidget *parent) : SettingsTab(parent)
    {
        setObjectName(QStringLiteral("shippingTab"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(24, 60, 24, 60);
        column->setSpacing(12);
        column->addWidget(iconLabel(Icons::construction, 56, Ink::faint(), this), 0, Qt::AlignHCenter);
        auto *text = new QLabel(QStringLiteral("Shipping configuration coming soon"), this);
        text->setObjectName(QStringLiteral("shippingText"));
        text->setAlignment(Qt::AlignHCenter);
        Kit::words(text, Kit::Words::muted);
        column->addWidget(text);
    }
};
} // namespace

const QStringList &SettingsScreen::tabLabels()
{
    // The order here is the order of the chips and of the pages. A label added here also needs a
    // branch in makeTab(); without one its chip shows the empty page.
    static const QStringList labels{kGeneral, kOrders, kPayments, kPayouts, kShipping, kAlerts};
    return labels;
}

SettingsScreen::SettingsScreen(QString storeId, QWidget *parent) : Screen(parent), m_storeId(std::move(storeId))
{
    setObjectName(QStringLiteral("SettingsScreen"));
    setTitle(QStringLiteral("Settings"));
    setAttribute(Qt::WA_StyledBackground);
    Kit::ground(this, Kit::Panel::band, Kit::Fill::page);
    setHeader(buildBanner());

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("settingsScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *column = new QWidget(m_scroll);
    column->setObjectName(QStringLiteral("settingsColumn"));
    Kit::ground(column, Kit::Panel::band, Kit::Fill::page);
    auto *inner = new QVBoxLayout(column);
    inner->setContentsMargins(16, 12, 16, 0);
    inner->setSpacing(14);
    inner->addWidget(buildChips(column));
    // The tabs in a column of which one shows at a time: hidden ones take no room, so the one scroll
    // grows and shrinks with the tab shown.
    m_pages = new QWidget(column);
    auto *pages = new QVBoxLayout(m_pages);
    pages->setContentsMargins(0, 0, 0, 0);
    pages->setSpacing(0);
    m_emptyPage = new QWidget(m_pages);
    pages->addWidget(m_emptyPage);
    for (const QString &label : tabLabels()) {
        // A null result leaves no entry in m_tabs, and onTabChanged() then falls back to
        // m_emptyPage.
        if (SettingsTab *made = makeTab(label)) {
            made->setParent(m_pages);
            // Each tab loads and writes apart: an upload on one holds no other tab's load.
            ReadHold::markPart(made);
            pages->addWidget(made);
            m_tabs.insert(label, made);
        }
    }
    inner->addWidget(m_pages);
    inner->addSpacing(kBottomBand);
    // The stretch takes the height left over, so a short tab stays at the top instead of being
    // spread over the viewport.
    inner->addStretch(1);
    m_scroll->setWidget(column);
    PullToRefresh::install(m_scroll, [this] { return !isTabLoading(); }, [this] { refreshTab(); });
    setContent(m_scroll);

    // The counter workflow is read once, just before the first fetch.
    onTabChanged(kGeneral);
}

SettingsTab *SettingsScreen::makeTab(const QString &label)
{
    if (label == kGeneral)
        return new GeneralTab(m_storeId, this);
    if (label == kShipping)
        return new ShippingTab(this);
    if (label == kAlerts)
        return new AlertsTab(m_storeId, this);
    if (label == kOrders)
        return new MethodsTab(SettingsApi::MethodKind::Order, m_storeId, this);
    if (label == kPayments)
        return new MethodsTab(SettingsApi::MethodKind::Payment, m_storeId, this);
    if (label == kPayouts)
        return new PayoutsTab(m_storeId, this);
    return nullptr;
}

QPushButton *SettingsScreen::chip(const QString &label) const { return m_chips.value(label); }

bool SettingsScreen::isTabLoading() const
{
    const SettingsTab *shown = m_tabs.value(m_selected);
    return shown && shown->isLoading();
}

void SettingsScreen::refreshTab()
{
    if (!isTabLoading())
        onTabChanged(m_selected);
}

void SettingsScreen::onTabChanged(const QString &label)
{
    m_selected = label;
    // setChecked() emits no clicked signal, so this does not call back into onTabChanged(). It
    // matters for calls from code, such as the constructor's, where no click has checked the chip.
    if (QPushButton *chosen = m_chips.value(label))
        chosen->setChecked(true);
    SettingsTab *shown = m_tabs.value(label);
    QWidget *page = shown ? static_cast<QWidget *>(shown) : m_emptyPage;
    QLayout *pages = m_pages->layout();
    // The others are hidden before the chosen page is shown, so the column does not take the
    // height of two pages at once. Layout items without a widget give null and are passed over.
    for (int i = 0; i < pages->count(); ++i)
        if (QWidget *each = pages->itemAt(i)->widget(); each && each != page)
            each->hide();
    page->show();
    // The loading check stands in refreshTab() and not here, so a click calls startFetch() even
    // while this tab is loading.
    if (shown)
        shown->startFetch();
}

QWidget *SettingsScreen::buildBanner()
{
    // The banner's ground, with a large faint settings emblem tilted behind its right end.
    const Kit::BannerWash::Mark mark{.icon = Icons::settings, .size = 160, .fromRight = 60, .rise = 0.5, .angle = -20,
                                         .role = Kit::Role::info, .alpha = 20};
    auto *banner = new Kit::BannerWash(mark, this);
    banner->setObjectName(QStringLiteral("settingsBanner"));
    banner->setFixedHeight(96);
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(14);
    auto *back = new Kit::BackButton(Kit::Stand::banner, banner);
    connect(back, &QToolButton::clicked, this, [this] { AppBar::leavePage(this); });
    row->addWidget(back);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("Settings"), banner);
    title->setObjectName(QStringLiteral("settingsTitle"));
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall);
    font.setBold(true);
    title->setFont(font);
    Kit::words(title, Kit::Words::title);
    titles->addWidget(title);
    auto *subtitle = new QLabel(QStringLiteral("Configure Store Preferences"), banner);
    subtitle->setObjectName(QStringLiteral("settingsSubtitle"));
    Kit::words(subtitle, Kit::Words::muted);
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);
    return banner;
}

QWidget *SettingsScreen::buildChips(QWidget *parent)
{
    // Made without a parent: setWidget() below hands it to the scroll area, which then owns it.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(8);
    m_chipGroup = new QButtonGroup(this);
    // An exclusive group leaves the checked chip checked when it is clicked again, but the click
    // still emits clicked, and that is what fetches the shown tab anew.
    m_chipGroup->setExclusive(true);
    for (const QString &label : tabLabels()) {
        auto *chip = new Kit::Chip(label, Kit::Role::info, row);
        chip->setObjectName(QStringLiteral("chip_") + label);
        m_chipGroup->addButton(chip);
        connect(chip, &QPushButton::clicked, this, [this, label] { onTabChanged(label); });
        layout->addWidget(chip);
        m_chips.insert(label, chip);
    }
    layout->addStretch(1);
    auto *area = new QScrollArea(parent);
    area->setObjectName(QStringLiteral("chipRow"));
    area->setWidget(row);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Read after the chips are in, since the hint comes from them. Chips 32 high with margins of 2
    // above and below hint 36, and the area gets 50.
    area->setFixedHeight(row->sizeHint().height() + 14);
    // The page shows through the area and the row it scrolls.
    Kit::bare(area);
    Kit::bare(row);
    return area;
}
