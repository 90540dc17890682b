/*
 * Builds the sales page of one store and keeps it in step with the chosen period. Choosing a
 * period or applying custom dates sets m_period and m_dates and then calls refresh(); the Screen
 * base runs fetch(), whose Json goes to apply(), which stores it as m_figures. showFigures() then
 * paints from that state and is run again whenever loading or the error text changes, so it can be
 * called at any moment once the widgets exist. m_figures carries the period it was asked for,
 * because m_period may already have moved on. ChartCard wraps one chart and switches between
 * spinner, message and chart.
 */
#include "marketing/overview_screen.h"
#include "core/api_call.h"
#include "core/failure_words.h"
#include "core/format.h"
#include "core/spawn.h"
#include "platform/chart_module.h"
#include "platform/plugin_modules.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/panel.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/date_picker_overlay.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/kit/headings.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/kit/shimmer.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/round_button.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QIcon>
#include <QPointer>
#include <array>

using namespace SalesOverview;

namespace {

// Counts on both sides in availableWidth(), so changing it also moves the viewport widths at which
// the page rearranges itself.
constexpr int kPagePadding = 16;
constexpr int kGap = 16;
constexpr int kChartCardHeight = 400;
// The earliest day the date picker offers; the latest is today.
const QDate kFirstPickable(2020, 1, 1);

// The locale is fixed so that day and month names stay English whatever language the system uses.
QString englishText(const QDate &date, const QString &pattern)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, pattern);
}

QFont boldFont(AppTheme::TextStyle style)
{
    QFont font = AppTheme::textStyle(style);
    font.setBold(true);
    return font;
}

QFrame *cardFrame(QWidget *parent, const QString &objectName)
{
    auto *card = new QFrame(parent);
    card->setObjectName(objectName);
    Kit::asCard(card);
    return card;
}

} // namespace

namespace OverviewParts {

// One chart card: header, subtitle and the chart, or a spinner, "No Data" or "Not loaded".
class ChartCard : public QFrame
{
public:
    // The order in which pages are added matters: the spinner is page 0, the message page 1 and
    // the chart page 2, and the methods below select them by these numbers. Page 2 exists only
    // when the chart module could be loaded.
    ChartCard(const QString &objectName, const QString &title, const QString &subtitle, QWidget *parent)
        : QFrame(parent)
    {
        setObjectName(objectName);
        Kit::asCard(this);
        // One height for spinner, message and chart keeps the cards below from jumping when the
        // page changes.
        setFixedHeight(kChartCardHeight);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 12);
        column->setSpacing(4);
        column->addWidget(new Kit::BarHeading(title, Kit::Role::accent, this));
        m_subtitle = roleLabel(subtitle, TextRole::Muted, this);
        m_subtitle->setObjectName(QStringLiteral("chartSubtitle"));
        m_subtitle->setWordWrap(true);
        column->addWidget(m_subtitle);
        m_pages = new QStackedWidget(this);
        auto *loading = new QWidget(m_pages);
        auto *loadingLayout = new QVBoxLayout(loading);
        loadingLayout->addWidget(new Spinner(28, Kit::Tone(Kit::Role::accent).color(), loading), 0, Qt::AlignCenter);
        m_pages->addWidget(loading);
        m_message = new QLabel(m_pages);
        m_message->setObjectName(QStringLiteral("chartMessage"));
        m_message->setAlignment(Qt::AlignCenter);
        m_message->setFont(boldFont(AppTheme::TextStyle::TitleMedium));
        Kit::words(m_message, Kit::Words::hint);
        m_pages->addWidget(m_message);
        // Qt Charts loads with the first chart card; without it each card says why.
        try {
            // If this throws PluginUnavailable, m_view stays null, and that null is what
            // showChartUnlessEmpty() later tests.
            m_charts = PluginModules::load<ChartModule>(QString::fromLatin1(ChartModule::kPluginName));
            m_view = m_charts->createView(m_pages);
            m_view->setObjectName(QStringLiteral("chartView"));
            m_view->setAccessibleName(title);
            m_pages->addWidget(m_view);
        } catch (const PluginUnavailable &) {
            // The reason is only kept here. It is shown when there is data to draw, so an empty
            // answer still reads "No Data".
            m_unavailable = ownerText(std::current_exception(), {.prefix = QStringLiteral("Charts cannot be shown. ")});
        }
        column->addWidget(m_pages, 1);
    }

    void setSubtitle(const QString &text) { m_subtitle->setText(text); }
    QString subtitle() const { return m_subtitle->text(); }
    void showLoading() { m_pages->setCurrentIndex(0); }
    void showMessage(const QString &text)
    {
        m_message->setText(text);
        m_pages->setCurrentIndex(1);
    }
    // "No Data" for an empty answer, else the chart.
    bool showChartUnlessEmpty(bool empty)
    {
        // Emptiness is tested before the missing view, since an empty answer needs no chart
        // module. The result tells the caller whether it may go on to setBars() or setRing().
        if (empty) {
            showMessage(QStringLiteral("No Data"));
            return false;
        }
        if (!m_view) {
            showMessage(m_unavailable);
            return false;
        }
        // Page 2 was added in the constructor together with m_view, so the null test above also
        // guards this index.
        m_pages->setCurrentIndex(2);
        return true;
    }

    // Call it only after showChartUnlessEmpty() has returned true, because m_charts and m_view are
    // used without a test. Without a value in fixedMax no upper limit is set for the scale; labels
    // and values must be of equal length to pair up.
    void setBars(const Bars &bars, Kit::Tone tone, std::optional<double> fixedMax, const QString &labelFormat,
                 bool dashedGrid)
    {
        BarChartSpec look;
        look.labels = bars.labels;
        look.values = bars.values;
        look.color = tone.color();
        // Wide wins over narrow if both are set. Yearly trends get 0.8, the 53 weekly sentiment
        // bars get 0.5 and the rest 0.6.
        look.barWidth = bars.wide ? 0.8 : bars.narrow ? 0.5 : 0.6;
        look.fixedMax = fixedMax;
        look.valueFormat = labelFormat;
        look.dashedGrid = dashedGrid;
        look.labelFont = boldFont(AppTheme::TextStyle::LabelSmall);
        look.valueFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
        look.labelColor = Ink::muted();
        look.gridColor = Edge::line();
        m_charts->showBars(m_view, look);
    }

    // Has the same precondition as setBars(): showChartUnlessEmpty() must have returned true
    // first.
    void setRing(const QList<Section> &sections)
    {
        RingChartSpec look;
        // The slice text is the value rounded to a whole number in the C locale, so 1234.6 becomes
        // "1235" without a thousands separator. The flag after it is false for a value of zero or
        // less, while the section itself is still passed on.
        for (const Section &section : sections)
            look.slices.append({section.name, QLocale::c().toString(qRound64(section.value)), section.value > 0,
                                section.value, section.tone.color()});
        look.borderColor = Ground::surface();
        look.labelColor = Ground::surface();
        look.labelFont = boldFont(AppTheme::TextStyle::LabelMedium);
        look.legendFont = AppTheme::textStyle(AppTheme::TextStyle::LabelMedium);
        m_charts->showRing(m_view, look);
    }

    // Empty while the spinner or the chart is on show, even if m_message still holds an older
    // text.
    QString message() const { return m_pages->currentIndex() == 1 ? m_message->text() : QString(); }

private:
    QLabel *m_subtitle = nullptr;
    // Page 0 is the spinner, 1 the message, 2 the chart if there is one.
    QStackedWidget *m_pages = nullptr;
    QLabel *m_message = nullptr;
    ChartModule *m_charts = nullptr;
    QWidget *m_view = nullptr;   // none when the charts could not be loaded
    // Stays empty when the charts loaded.
    QString m_unavailable;
};

} // namespace OverviewParts

using OverviewParts::ChartCard;

// The order of the steps counts: the clock must be ready before the banner asks for today's date,
// and the widgets must exist before updateLayout() and showFigures() reach for them. The first
// load starts last.
OverviewScreen::OverviewScreen(QString storeId, QString ownerName, Clock clock, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId)), m_ownerName(std::move(ownerName)), m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("overviewScreen"));
    setTitle(QStringLiteral("Overview"));
    setFailureSubject({.prefix = QStringLiteral("The figures could not be loaded. ")});
    // An empty clock falls back to the system time. A caller can pass its own to fix what the page
    // takes for today.
    if (!m_clock)
        m_clock = []() { return QDateTime::currentDateTime(); };
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Ground::page());
    setPalette(palette);

    setHeader(buildBanner());

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("overviewScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // With the bar always there, the viewport's width does not depend on the height of the
    // content. Otherwise stacking the cards could bring up the bar, narrow the viewport and set
    // off another layout change.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(m_scroll);
    body->setObjectName(QStringLiteral("overviewBody"));
    body->setAutoFillBackground(true);
    body->setPalette(palette);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(kPagePadding, kPagePadding, kPagePadding, kPagePadding);
    column->setSpacing(kGap);

    // Starts hidden; showFigures() decides when it appears.
    m_staleNote = new QLabel(body);
    m_staleNote->setObjectName(QStringLiteral("staleNote"));
    m_staleNote->setWordWrap(true);
    m_staleNote->setText(QStringLiteral("These figures are from the last successful load and are not current."));
    Kit::asBadge(m_staleNote, Kit::Role::warning, Kit::BadgeGround::edged);
    m_staleNote->hide();
    column->addWidget(m_staleNote);

    m_customCard = buildCustomCard(body);
    m_customCard->hide();
    column->addWidget(m_customCard);

    // Kept as a member because updateLayout() turns the direction of this row, as it does for the
    // two chart rows.
    m_cardsRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_cardsRow->setSpacing(kGap);
    // The last three arguments are filled in by buildStatCard(), so showFigures() can reach the
    // label, value and shimmer directly.
    m_cardsRow->addWidget(buildStatCard(body, QStringLiteral("revenueCard"), Icons::wallet,
                                        Kit::Tone(Kit::Role::info, Kit::Shade::bright),
                                        Kit::Role::accent, &m_revenueLabel, &m_revenueValue, &m_revenueShimmer),
                          1);
    m_cardsRow->addWidget(buildStatCard(body, QStringLiteral("ordersCard"), Icons::shoppingBag, Kit::Tone(Hue::orange),
                                        Kit::Role::warning, &m_ordersLabel, &m_ordersValue, &m_ordersShimmer),
                          1);
    column->addLayout(m_cardsRow);

    // A width of 1000 is above the 900 limit in layoutFor(), so this yields the wide subtitles.
    // They only fill the cards until updateLayout() sets those for the real width.
    const Layout wide = layoutFor(1000);
    m_revenueChart = new ChartCard(QStringLiteral("revenueTrendsCard"), QStringLiteral("Revenue Trends"),
                                   QStringLiteral("Track total earnings over time."), body);
    m_paymentChart =
        new ChartCard(QStringLiteral("paymentMethodsCard"), QStringLiteral("Payment Methods"), wide.paymentSubtitle, body);
    // The stretch factors give the revenue chart two thirds of the row when side by side. The
    // bottom row mirrors this with the wider chart on the right.
    m_middleRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_middleRow->setSpacing(kGap);
    m_middleRow->addWidget(m_revenueChart, 2);
    m_middleRow->addWidget(m_paymentChart, 1);
    column->addLayout(m_middleRow);

    m_channelChart =
        new ChartCard(QStringLiteral("orderChannelsCard"), QStringLiteral("Order Channels"), wide.channelSubtitle, body);
    m_sentimentChart = new ChartCard(QStringLiteral("customerSentimentCard"), QStringLiteral("Customer Sentiment"),
                                     wide.sentimentSubtitle, body);
    m_bottomRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_bottomRow->setSpacing(kGap);
    m_bottomRow->addWidget(m_channelChart, 1);
    m_bottomRow->addWidget(m_sentimentChart, 2);
    column->addLayout(m_bottomRow);

    m_volumeChart = new ChartCard(
        QStringLiteral("orderVolumeCard"), QStringLiteral("Order Volume"),
        QStringLiteral("Monitor order frequency over time. High volume indicates strong engagement."), body);
    column->addWidget(m_volumeChart);
    column->addStretch(1);
    m_scroll->setWidget(body);
    // The viewport is watched rather than the screen, because its width is the one
    // availableWidth() measures.
    m_scroll->viewport()->installEventFilter(this);
    setContent(m_scroll);
    // The first function refuses a pull while a load is running, the second starts the new load.
    PullToRefresh::install(m_scroll, [this]() { return !isLoading(); }, [this]() { refresh(); });

    // The page itself stays shown from the start: each card shows its own loading, and a failure
    // before any success never shows zeros.
    setBody(Body::Always);
    // What the cards show depends on isLoading() and errorText(), so a change in either must
    // repaint them. A failed load never reaches apply(), which makes these signals its only way to
    // the cards.
    connect(this, &Screen::loadingChanged, this, &OverviewScreen::showFigures);
    connect(this, &Screen::errorTextChanged, this, &OverviewScreen::showFigures);

    // Both date pairs must be set before the calls below: updateCustomCard() writes m_custom into
    // its buttons, showFigures() uses m_dates.start for a label and fetch() builds its queries
    // from m_dates.
    m_dates = periodDates(m_period, today());
    m_custom = {today(), today()};
    updateCustomCard();
    updateLayout();
    showFigures();
    refresh();
}

OverviewScreen::~OverviewScreen() = default;

// The one place where the current day is read, so that the period dates, the picker's limit and
// the queries follow the same clock.
QDate OverviewScreen::today() const { return m_clock().date(); }

// Runs early in the constructor, before m_scroll and the cards exist, so nothing in here may touch
// them.
QWidget *OverviewScreen::buildBanner()
{
    auto *banner = new QFrame(this);
    banner->setObjectName(QStringLiteral("overviewBanner"));
    Kit::asHeaderBar(banner);
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 10, 16, 10);
    row->setSpacing(12);
    auto *back = new Kit::BackButton(Kit::Stand::bar, banner);
    connect(back, &QToolButton::clicked, this, [this]() {
        // Without a navigator the click does nothing.
        if (Navigator *nav = navigator())
            nav->removeRouteOf(this);
    });
    row->addWidget(back);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *greeting = new QLabel(banner);
    greeting->setObjectName(QStringLiteral("greeting"));
    greeting->setFont(boldFont(AppTheme::TextStyle::TitleLarge));
    // Ignoring the text's own width lets a long name shrink down to 60 pixels instead of forcing
    // the window wider. The resize that follows lets eventFilter() cut the text to fit.
    greeting->setMinimumWidth(60);
    greeting->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const QString hello = QStringLiteral("Hello, ") + m_ownerName;
    // The label's text may later be shortened, so the full greeting is kept for screen readers and
    // the tooltip.
    greeting->setAccessibleName(hello);
    greeting->setToolTip(hello);
    greeting->setText(hello);
    // Set before the event filter is installed, since eventFilter() recognises the label by this
    // pointer.
    m_greeting = greeting;
    greeting->installEventFilter(this);
    texts->addWidget(greeting);
    auto *dateTag = new QLabel(englishText(today(), QStringLiteral("dddd, MMM d, yyyy")).toUpper(), banner);
    dateTag->setObjectName(QStringLiteral("dateTag"));
    QFont tagFont = boldFont(AppTheme::TextStyle::LabelSmall);
    tagFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    dateTag->setFont(tagFont);
    Kit::asBadge(dateTag, Kit::Role::info, Kit::BadgeGround::fill);
    texts->addWidget(dateTag, 0, Qt::AlignLeft);
    row->addLayout(texts, 1);

    m_periodBox = new QComboBox(banner);
    m_periodBox->setObjectName(QStringLiteral("periodBox"));
    m_periodBox->setAccessibleName(QStringLiteral("Period"));
    // The entries must stand in the order of the Period values, because an index is cast straight
    // to a Period and back.
    m_periodBox->addItems(periodNames());
    prepareDropdown(m_periodBox);
    m_periodBox->setMinimumWidth(120);
    // activated comes only from the user, not from setCurrentIndex(), so choosePeriod() can adjust
    // the box without calling itself. It also comes when the same entry is picked again, which
    // then loads the period anew.
    connect(m_periodBox, &QComboBox::activated, this, [this](int index) { choosePeriod(Period(index)); });
    row->addWidget(m_periodBox);
    return banner;
}

// Picking dates here changes only m_custom. Nothing is loaded until the apply button copies the
// pair into m_dates.
QWidget *OverviewScreen::buildCustomCard(QWidget *parent)
{
    QFrame *card = cardFrame(parent, QStringLiteral("customDateCard"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(new Kit::BarHeading(QStringLiteral("Custom Date Range"), Kit::Role::accent, card));
    auto *fields = new QHBoxLayout;
    fields->setSpacing(12);
    // Builds one captioned date button and returns it, so that updateCustomCard() can write the
    // date on it. The start flag tells the click handler which end of the range to change.
    const auto field = [this, card, fields](const QString &caption, const QString &objectName, bool start) {
        auto *box = new QVBoxLayout;
        box->setSpacing(4);
        auto *label = roleLabel(caption, TextRole::Muted, card);
        box->addWidget(label);
        auto *button = new QPushButton(card);
        button->setObjectName(objectName);
        const QColor ink = Kit::Tone(Kit::Role::info, Kit::Shade::bright).color();
        button->setIcon(QIcon(svgIconPixmap(Icons::calendar, 18, ink, devicePixelRatioF())));
        button->setAccessibleName(caption);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(40);
        Kit::asField(button);
        // The flag is captured by value because the click comes long after this function has
        // returned. spawn() runs the picker's coroutine, as a slot cannot wait for it.
        connect(button, &QPushButton::clicked, this, [this, start]() { spawn(pickCustomDate(start)); });
        box->addWidget(button);
        fields->addLayout(box, 1);
        return button;
    };
    m_startField = field(QStringLiteral("Start"), QStringLiteral("customStartField"), true);
    m_endField = field(QStringLiteral("End"), QStringLiteral("customEndField"), false);
    column->addLayout(fields);
    auto *apply = new QPushButton(QStringLiteral("Apply Filter"), card);
    apply->setObjectName(QStringLiteral("applyFilterButton"));
    apply->setCursor(Qt::PointingHandCursor);
    apply->setMinimumHeight(40);
    apply->setDefault(true);
    connect(apply, &QPushButton::clicked, this, &OverviewScreen::applyCustomDates);
    column->addWidget(apply);
    return card;
}

// Fills the three out parameters, which must not be null, with widgets owned by the card. Value
// and shimmer sit in the same column, and showFigures() shows just one of them at a time.
QWidget *OverviewScreen::buildStatCard(QWidget *parent, const QString &objectName, QStringView icon,
                                       Kit::Tone hue, Kit::Role fill, QLabel **label, QLabel **value,
                                       ShimmerBox **shimmer)
{
    QFrame *card = cardFrame(parent, objectName);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    auto *square = iconLabel(icon, 26, hue.color(), card);
    square->setFixedSize(48, 48);
    square->setAlignment(Qt::AlignCenter);
    square->setObjectName(objectName + QStringLiteral("Icon"));
    Kit::ground(square, Kit::Panel::panel, fill);
    row->addWidget(square);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    *label = roleLabel(QString(), TextRole::Muted, card);
    (*label)->setObjectName(QStringLiteral("statLabel"));
    texts->addWidget(*label);
    *value = new QLabel(card);
    (*value)->setObjectName(QStringLiteral("statValue"));
    (*value)->setFont(boldFont(AppTheme::TextStyle::HeadlineSmall));
    (*value)->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(*value);
    *shimmer = new ShimmerBox(6, card);
    (*shimmer)->setFixedSize(140, 28);
    texts->addWidget(*shimmer);
    row->addLayout(texts, 1);
    return card;
}

// The padding is taken off both sides: a viewport 932 wide leaves 932 - 2 * 16 = 900, just enough
// to set the charts side by side. Needs m_scroll, so it cannot be used while the banner is built.
int OverviewScreen::availableWidth() const { return m_scroll->viewport()->width() - 2 * kPagePadding; }

// Used by the drop-down and by callers in code, so it also brings the box in line with the period.
void OverviewScreen::choosePeriod(Period period)
{
    m_period = period;
    if (m_periodBox->currentIndex() != int(period))
        m_periodBox->setCurrentIndex(int(period));
    // Custom starts again with today at both ends and loads nothing yet. m_dates and the figures
    // on show stay as they were until applyCustomDates().
    if (period == Period::Custom) {
        m_custom = {today(), today()};
        updateCustomCard();
        showFigures();
        return;
    }
    updateCustomCard();
    // The dates passed last are handed back only for Custom, which has already returned above.
    m_dates = periodDates(period, today(), m_dates);
    refresh();
    showFigures();   // a load already running sends no loading signal, and the labels follow the period
}

// Changes the pending range only; the dates used by fetch() stay until applyCustomDates().
void OverviewScreen::setCustomStart(QDate date)
{
    m_custom.start = date;
    updateCustomCard();
}

void OverviewScreen::setCustomEnd(QDate date)
{
    m_custom.end = date;
    updateCustomCard();
}

// Makes the pending range the one that is asked for. The cards are repainted after refresh() for
// the same reason as in choosePeriod().
void OverviewScreen::applyCustomDates()
{
    m_dates = m_custom;
    refresh();
    showFigures();
}

// The flag is taken by value so that it lives in the coroutine and is still valid after the wait.
QCoro::Task<> OverviewScreen::pickCustomDate(bool start)
{
    // The screen can be destroyed while the picker is open. This pointer turns null then and must
    // be tested before a member is touched after co_await.
    QPointer<OverviewScreen> self(this);
    const QDate current = start ? m_custom.start : m_custom.end;
    const std::optional<QDate> picked = co_await pickDate(this, current, kFirstPickable, today(),
                                                          start ? QStringLiteral("Start") : QStringLiteral("End"));
    // No date means nothing was picked, and the range stays unchanged.
    if (!self || !picked)
        co_return;
    if (start)
        setCustomStart(*picked);
    else
        setCustomEnd(*picked);
}

// The buttons are written even while the card is hidden, so they are right when it appears.
void OverviewScreen::updateCustomCard()
{
    m_customCard->setVisible(m_period == Period::Custom);
    m_startField->setText(englishText(m_custom.start, QStringLiteral("MMM dd, yyyy")));
    m_endField->setText(englishText(m_custom.end, QStringLiteral("MMM dd, yyyy")));
}

// Returns plain Json rather than touching the widgets; only apply() changes what is shown. An
// exception thrown from here is the sign of a failed load.
QCoro::Task<Json> OverviewScreen::fetch()
{
    // Everything the fetch needs is taken now: the screen may be gone by the time it answers.
    const QDate day = today();
    const Period period = m_period;
    const Queries asked = queries(m_storeId, period, m_dates, day);
    // All five are called before the first co_await, so none has to wait for another's answer.
    // Payment and order methods use their own query, which covers the dates even when the sales
    // query asks by month or year.
    auto revenue = StoreAnalyticsService::getRevenueAnalytics(asked.sales);
    auto orderCount = StoreAnalyticsService::getOrderCountAnalytics(asked.sales);
    auto payment = StoreAnalyticsService::getPaymentMethodAnalytics(asked.methods);
    auto orderMethod = StoreAnalyticsService::getOrderMethodAnalytics(asked.methods);
    auto sentiment = StoreAnalyticsService::getSentimentAnalytics(asked.sales);

    // Every query runs to its end; the first failure fails the fetch.
    std::exception_ptr failure;
    Answers answers;
    try {
        answers.revenue = co_await std::move(revenue);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        answers.orderCount = co_await std::move(orderCount);
    } catch (...) {
        // First means first in the order awaited here, not in time. If orders fail at once and
        // revenue fails later, the error for revenue is the one reported.
        failure = failure ? failure : std::current_exception();
    }
    try {
        answers.paymentMethod = co_await std::move(payment);
    } catch (...) {
        failure = failure ? failure : std::current_exception();
    }
    try {
        answers.orderMethod = co_await std::move(orderMethod);
    } catch (...) {
        failure = failure ? failure : std::current_exception();
    }
    try {
        answers.sentiment = co_await std::move(sentiment);
    } catch (...) {
        failure = failure ? failure : std::current_exception();
    }
    // Thrown only after the five waits, so a partial set of answers is never handed on.
    if (failure)
        std::rethrow_exception(failure);

    // From here on only locals are used. The captured period and day belong to the queries, so a
    // period chosen during the wait cannot be mixed into these totals.
    const Totals sums = totals(period, answers, day);
    // Starting from an array makes an empty list come out as [] and not as null.
    const auto array = [](const QList<Json> &records) {
        Json list = Json::array();
        for (const Json &record : records)
            list.push_back(record);
        return list;
    };
    // The keys must match those read in apply(). The period travels along so that the charts are
    // drawn for what was asked.
    co_return Json{{"period", int(period)},
                   {"revenue", array(answers.revenue)},
                   {"order_count", array(answers.orderCount)},
                   {"payment_method", array(answers.paymentMethod)},
                   {"order_method", array(answers.orderMethod)},
                   {"sentiment", array(answers.sentiment)},
                   {"total_revenue", sums.revenue},
                   {"total_orders", sums.orders}};
}

// The reverse of the packing in fetch(). Replacing m_figures in one step keeps answers, totals and
// period from the same load together.
void OverviewScreen::apply(Json data)
{
    const auto list = [&data](const char *key) {
        QList<Json> records;
        for (const Json &record : data[key])
            records.append(record);
        return records;
    };
    Figures figures;
    figures.period = Period(data.value("period", 0));
    // The lists are assigned by position, so their order must follow the fields of Answers.
    figures.answers = {list("revenue"), list("order_count"), list("payment_method"), list("order_method"),
                       list("sentiment")};
    // The type of the default decides the type that is read. A plain 0 would read the order count
    // as an int and could cut off a large one.
    figures.totals = {data.value("total_revenue", 0.0), data.value("total_orders", qint64(0))};
    m_figures = std::move(figures);
    // data is emptied by this move, so it has to come after the last read through list().
    setData(std::move(data));
    showFigures();
}

// The null test on m_scroll is needed because the greeting's filter is installed while the banner
// is built, before the scroll area exists. Events are passed on to the base in each case, so the
// widgets still handle their own resize.
bool OverviewScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The greeting stays on one line, cut with an ellipsis.
    // The cards follow the width they are laid out in, the viewport's, once it has its size.
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        updateLayout();
    if (watched == m_greeting && event->type() == QEvent::Resize) {
        // Cut from the full greeting, not from the label's current text, so that the name grows
        // back when the label widens.
        const QString hello = QStringLiteral("Hello, ") + m_ownerName;
        m_greeting->setText(m_greeting->fontMetrics().elidedText(hello, Qt::ElideRight, m_greeting->width()));
    }
    return Screen::eventFilter(watched, event);
}

// Can be run as often as the width changes, since it only sets directions and subtitles. With 700
// available, the two stat cards stand side by side while the charts are stacked.
void OverviewScreen::updateLayout()
{
    const Layout layout = layoutFor(availableWidth());
    m_cardsRow->setDirection(layout.cardsSideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    const auto direction = layout.chartsSideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    m_middleRow->setDirection(direction);
    m_bottomRow->setDirection(direction);
    m_paymentChart->setSubtitle(layout.paymentSubtitle);
    m_channelChart->setSubtitle(layout.channelSubtitle);
    m_sentimentChart->setSubtitle(layout.sentimentSubtitle);
}

// Derives the whole display from the current state and starts no load, so calling it twice does no
// harm.
void OverviewScreen::showFigures()
{
    // The labels follow the period now chosen, whereas the amounts below come from the last
    // successful load.
    m_revenueLabel->setText(revenueCardLabel(m_period, m_dates.start));
    m_ordersLabel->setText(ordersCardLabel(m_period));
    const bool loading = isLoading();
    // Needs three things at once: earlier figures, no load running and an error. A failure before
    // any success shows no note, as there are no old figures to warn about.
    m_staleNote->setVisible(m_figures && !loading && !errorText().isEmpty());

    // A dash tells "not known" apart from a real zero.
    const QString none = QStringLiteral("\u2014");
    m_revenueValue->setText(m_figures ? Format::rupeesThousands(m_figures->totals.revenue) : none);
    m_ordersValue->setText(m_figures ? QString::number(m_figures->totals.orders) : none);
    m_revenueValue->setVisible(!loading);
    m_ordersValue->setVisible(!loading);
    m_revenueShimmer->setVisible(loading);
    m_ordersShimmer->setVisible(loading);

    const std::array<ChartCard *, 5> charts{m_revenueChart, m_paymentChart, m_channelChart, m_sentimentChart,
                                            m_volumeChart};
    // A running load hides the old charts behind the spinner. "Not loaded" appears only when
    // nothing is running and no load has ever succeeded.
    if (loading || !m_figures) {
        for (ChartCard *chart : charts) {
            if (loading)
                chart->showLoading();
            else
                chart->showMessage(QStringLiteral("Not loaded"));
        }
        return;
    }
    // The charts are drawn by the period their answers were asked for.
    const Figures &f = *m_figures;
    // The test comes first because setBars() relies on it for a loaded chart module. Each chart
    // decides for itself, so one empty answer leaves the others drawn.
    if (m_revenueChart->showChartUnlessEmpty(f.answers.revenue.isEmpty()))
        m_revenueChart->setBars(trendBars(f.period, f.answers.revenue, "revenue"),
                                Kit::Tone(Kit::Role::info, Kit::Shade::bright), std::nullopt,
                                QString(Format::kRupeeSign) + QStringLiteral("%.0f"), true);
    if (m_volumeChart->showChartUnlessEmpty(f.answers.orderCount.isEmpty()))
        m_volumeChart->setBars(trendBars(f.period, f.answers.orderCount, "order_count"), Kit::Tone(Hue::orange),
                               std::nullopt, QStringLiteral("%.0f"), false);
    // The scale is fixed at 5, so bars from different periods can be compared by height.
    if (m_sentimentChart->showChartUnlessEmpty(f.answers.sentiment.isEmpty()))
        m_sentimentChart->setBars(sentimentBars(f.period, f.answers.sentiment), Kit::Tone(Hue::pinkBright), 5.0,
                                  QStringLiteral("%.0f"), false);
    // The ring charts take no period: their records are already grouped by name.
    if (m_paymentChart->showChartUnlessEmpty(f.answers.paymentMethod.isEmpty()))
        m_paymentChart->setRing(paymentMethodSections(f.answers.paymentMethod));
    if (m_channelChart->showChartUnlessEmpty(f.answers.orderMethod.isEmpty()))
        m_channelChart->setRing(orderChannelSections(f.answers.orderMethod));
}
