/*
 * Shows the stock summary of one store and financial year: a top bar, total figures and a list of
 * item cards. The constructor builds the widgets once and then calls refresh(). fetch() asks the
 * API, checks the answer's shape and stores the filtered items and the skipped count back in it;
 * apply() reads that same JSON, fills the existing labels and hands the items to the model. The
 * content stays hidden until apply() first runs. The two methods share the keys "items" and
 * "skipped_items", so a change in one needs the other.
 */
#include "stock/stock_summary_screen.h"
#include "core/api_call.h"
#include "core/format.h"
#include "core/readable_records.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "stock/stock_api.h"
#include "stock/stock_format.h"
#include "stock/stock_summary_items.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/card_list.h"
#include "ui/theme/icons.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/stat_box.h"
#include "ui/kit/badge.h"
#include "ui/kit/round_button.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QToolButton>
#include <QVBoxLayout>

using StockFormat::valueOf;

namespace {
// The fallback replaces an absent key or null, not an empty text; a caller that minds empty text
// must test for it, as apply() does for the year.
QString textOr(const Json &record, const char *key, const QString &fallback)
{
    const Json &value = valueOf(record, key);
    return value.is_null() ? fallback : jsonText(value);
}
} // namespace

StockSummaryScreen::StockSummaryScreen(QString storeId, QString financialYearId, QString label, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId)), m_financialYearId(std::move(financialYearId)),
      m_label(std::move(label))
{
    setObjectName(QStringLiteral("StockSummaryScreen"));
    setTitle(QStringLiteral("Stock Summary"));
    buildTopBar();
    setContent(buildContent());
    // The error panel says what failed above the reason.
    if (auto *panel = findChild<QWidget *>(QStringLiteral("errorPanel"))) {
        if (auto *layout = qobject_cast<QVBoxLayout *>(panel->layout())) {
            // Index 1 keeps the panel's first entry on top. The heading then goes in at 2, below
            // the icon, and the entries that followed move down by two.
            layout->insertWidget(1, iconLabel(Icons::errorOutline, 56, Kit::Tone(Kit::Role::negative, Kit::Shade::light).color(), panel), 0,
                                 Qt::AlignHCenter);
            auto *heading = new QLabel(QStringLiteral("Failed to load Stock Summary"), panel);
            heading->setObjectName(QStringLiteral("errorHeading"));
            QFont bold = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
            bold.setBold(true);
            heading->setFont(bold);
            layout->insertWidget(2, heading, 0, Qt::AlignHCenter);
        }
    }
    // Last on purpose: apply() writes to the labels, the list and the model through plain pointers
    // that buildContent() has to set first.
    refresh();
}

StockSummaryScreen::~StockSummaryScreen() = default;

void StockSummaryScreen::buildTopBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("summaryTopBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto *back = new Kit::BackButton(Kit::Stand::bar, bar);
    connect(back, &QToolButton::clicked, this, [this] { AppBar::leavePage(this); });
    row->addWidget(back);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *title = new QLabel(QStringLiteral("Stock Summary"), bar);
    title->setObjectName(QStringLiteral("summaryTitle"));
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    titleFont.setBold(true);
    title->setFont(titleFont);
    titles->addWidget(title);
    // Without a label the title stands alone, with no empty line under it.
    if (!m_label.isEmpty()) {
        auto *label = roleLabel(m_label, TextRole::Muted, bar);
        label->setObjectName(QStringLiteral("summaryLabel"));
        titles->addWidget(label);
    }
    // The stretch of 1 lets the titles take the spare width, which keeps the refresh button at the
    // right end.
    row->addLayout(titles, 1);
    auto *reload = Kit::roundButton(Kit::RoundKind::refresh, Kit::Stand::bar, QStringLiteral("Refresh"),
                                    QStringLiteral("refreshButton"), bar);
    connect(reload, &QToolButton::clicked, this, [this] { refresh(); });
    row->addWidget(reload);
    setHeader(bar);
}

// Returns the box for the layout and hands its value label back through `figure`, which must not
// be null. The label belongs to the box. The names are paired: "closingValue" for the label,
// "closingValueCard" for the box.
QWidget *StockSummaryScreen::statCard(const QString &caption, QLabel **figure, const QString &objectName,
                                      QWidget *parent)
{
    auto *card = new Kit::StatBox(caption, {}, Edge::divider(), false, objectName + QStringLiteral("Card"),
                                  parent);
    *figure = card->valueLabel();
    (*figure)->setObjectName(objectName);
    return card;
}

QWidget *StockSummaryScreen::buildContent()
{
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("summaryContent"));
    auto *column = new QVBoxLayout(m_content);
    // The list ends 40 pixels above the bottom.
    column->setContentsMargins(16, 8, 16, 40);
    column->setSpacing(10);

    auto *heading = new QLabel(QStringLiteral("Inventory Stock Summary"), m_content);
    QFont headingFont = AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    column->addWidget(heading);
    m_storeLine = roleLabel(QString(), TextRole::Muted, m_content);
    m_storeLine->setObjectName(QStringLiteral("storeLine"));
    column->addWidget(m_storeLine);
    // Year and date share one row widget so that apply() can hide both together, along with the
    // space they take.
    m_chipRow = new QWidget(m_content);
    auto *chips = new QHBoxLayout(m_chipRow);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(10);
    m_yearChip = new Kit::Badge(QString(), Hue::violetBright, m_chipRow);
    m_yearChip->setObjectName(QStringLiteral("yearChip"));
    chips->addWidget(m_yearChip);
    m_asOf = roleLabel(QString(), TextRole::Muted, m_chipRow);
    m_asOf->setObjectName(QStringLiteral("asOf"));
    chips->addWidget(m_asOf);
    chips->addStretch();
    column->addWidget(m_chipRow);

    auto *bigCards = new QHBoxLayout;
    bigCards->setSpacing(12);
    bigCards->addWidget(statCard(QStringLiteral("TOTAL CLOSING VALUE"), &m_closingValue,
                                 QStringLiteral("closingValue"), m_content), 1);
    bigCards->addWidget(statCard(QStringLiteral("STOCK APPRECIATION/CONSUMPTION"), &m_appreciation,
                                 QStringLiteral("appreciation"), m_content), 1);
    // Has to follow the statCard() call that sets m_closingValue. This colour stays fixed, while
    // apply() sets the colour of the appreciation anew with every answer.
    Kit::words(m_closingValue, Kit::Tone(Hue::indigo));
    column->addLayout(bigCards);
    auto *smallCards = new QHBoxLayout;
    smallCards->setSpacing(12);
    smallCards->addWidget(statCard(QStringLiteral("Items"), &m_itemCount, QStringLiteral("itemCount"), m_content), 1);
    smallCards->addWidget(statCard(QStringLiteral("Opening Stock"), &m_opening, QStringLiteral("openingStock"),
                                   m_content), 1);
    smallCards->addWidget(statCard(QStringLiteral("Closing Stock"), &m_closing, QStringLiteral("closingStock"),
                                   m_content), 1);
    column->addLayout(smallCards);

    // The columns' header: 5 : 2 : 3 : 3, the figures right-aligned.
    auto *header = new QHBoxLayout;
    // The side margins of 14 equal the inner margins of the item cards, so the header starts and
    // ends in line with their texts.
    header->setContentsMargins(14, 6, 14, 0);
    const struct
    {
        const char *text;
        int stretch;
        Qt::Alignment align;
    } columns[] = {{"PRODUCT NAME", 5, Qt::AlignLeft},
                   {"RATE", 2, Qt::AlignRight},
                   {"QTY", 3, Qt::AlignRight},
                   {"VALUE", 3, Qt::AlignRight}};
    for (const auto &c : columns) {
        auto *label = roleLabel(QString::fromLatin1(c.text), TextRole::Muted, m_content);
        QFont small = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
        small.setBold(true);
        label->setFont(small);
        label->setAlignment(c.align | Qt::AlignVCenter);
        // The stretches add up to 13, so the product name gets about 5/13 of the width.
        header->addWidget(label, c.stretch);
    }
    column->addLayout(header);
    m_skipped = roleLabel(QString(), TextRole::Error, m_content);
    m_skipped->setObjectName(QStringLiteral("skippedEntries"));
    // Stays hidden until apply() has a text about left-out items to show.
    m_skipped->hide();
    column->addWidget(m_skipped);

    // A view does not take ownership of its model or delegate, so each gets a parent: the screen
    // for the model, the list for the delegate.
    m_items = new StockSummaryItemModel(this);
    m_list = new QListView(m_content);
    m_list->setObjectName(QStringLiteral("summaryItems"));
    m_list->setAccessibleName(QStringLiteral("Items"));
    setUpCardList(m_list);
    // Lets the view measure one row and use the result for the rest. This holds as long as the
    // delegate's sizeHint() returns the same height for each row.
    m_list->setUniformItemSizes(true);
    m_list->setItemDelegate(new StockSummaryItemDelegate(m_list));
    m_list->setModel(m_items);
    // The first function tells whether a pull may start a load, which is when none is running; the
    // second starts it.
    PullToRefresh::install(
        m_list, [this] { return !isLoading(); }, [this] { refresh(); });
    column->addWidget(m_list, 1);
    // Keeps empty figures out of sight before the first answer; apply() shows the content again.
    m_content->hide();
    return m_content;
}

// Returns the answer in the form apply() expects, or throws MalformedAnswer. A missing or null
// "summary" passes, while "summary": [] or "items": {} throws.
QCoro::Task<Json> StockSummaryScreen::fetch()
{
    Json response = co_await StockApi::stockSummary(m_storeId, m_financialYearId);
    // Absent parts read their defaults; parts of another shape make the report unreadable.
    if (!valueOf(response, "summary").is_null() && !valueOf(response, "summary").is_object())
        throw MalformedAnswer("FormatException: the summary's figures are not a map");
    const Json &items = valueOf(response, "items");
    if (!items.is_null() && !items.is_array())
        throw MalformedAnswer("FormatException: the summary's items are not a list");
    // An item without a product name is no item: it is left out and counted.
    ReadableRecords kept = keptRecords(
        items, [](const Json &item) { return hasRecordName(item, "product_name"); });
    // Replaces the very value that `items` refers to, so `items` must not be used after this line.
    response["items"] = std::move(kept.records);
    // This key is added here for apply(), so the count travels with the data.
    response["skipped_items"] = kept.skipped;
    co_return response;
}

// Can run again for each new answer: it sets every text, colour and visibility afresh, so nothing
// of the previous answer remains.
void StockSummaryScreen::apply(Json data)
{
    m_content->show();
    // A const view of `data`; it and the references taken from it must not be used after the move
    // at the end.
    const Json &response = data;
    const Json &summaryValue = valueOf(response, "summary");
    // With no summary this is an empty map, and each figure below falls back to its own default.
    const Json summary = summaryValue.is_object() ? summaryValue : Json::object();

    m_storeLine->setText(jsonString(response, "store_name") + QStringLiteral(" • Real-time WAC Valuation"));
    // An absent label and an empty one are treated alike: both fall back to the label the screen
    // was opened with.
    const QString year = textOr(response, "fy_label", QString()).isEmpty() ? m_label
                                                                            : textOr(response, "fy_label", QString());
    const QString asOf = textOr(response, "as_of", QString());
    m_yearChip->setText(year);
    m_yearChip->setVisible(!year.isEmpty());
    m_asOf->setText(QStringLiteral("As of ") + asOf);
    m_asOf->setVisible(!asOf.isEmpty());
    // The row goes only when both parts are empty; with one of them present, the other is hidden
    // on its own.
    m_chipRow->setVisible(!year.isEmpty() || !asOf.isEmpty());

    // Formatted once for two places: the large card shows it bare, the small "Closing Stock" card
    // with the rupee sign.
    const QString closing = StockFormat::fmt(textOr(summary, "closing_stock_value", QStringLiteral("0")));
    m_closingValue->setText(closing);
    // The raw text is kept because the colour depends on its leading "-", which fmtRaw() replaces.
    // "-1500" gets the negative colour, "+250.5" the positive one, and so does the default "+0".
    const QString appreciation = textOr(summary, "stock_appreciation", QStringLiteral("+0"));
    m_appreciation->setText(StockFormat::fmtRaw(appreciation));
    Kit::words(m_appreciation, StockFormat::isConsumption(appreciation) ? Kit::Tone(Kit::Role::negative, Kit::Shade::bright)
                                                                        : Kit::Tone(Kit::Role::positive));
    // Shown as it was sent, not counted from the list, so left-out items do not lower it.
    m_itemCount->setText(textOr(summary, "total_items", QStringLiteral("0")));
    m_opening->setText(Format::kRupeeSign + StockFormat::fmt(textOr(summary, "opening_stock_value", QStringLiteral("0"))));
    m_closing->setText(Format::kRupeeSign + closing);

    // Anything but an array empties the list, so cards of an earlier answer do not stay.
    m_items->replaceRecords(valueOf(response, "items").is_array() ? valueOf(response, "items") : Json::array());
    const QString skipped = skippedText(int(jsonInt(response, "skipped_items")));
    m_skipped->setText(skipped);
    m_skipped->setVisible(!skipped.isEmpty());
    // Comes last because `response` and the references into it still point at `data` until here.
    setData(std::move(data));
}

