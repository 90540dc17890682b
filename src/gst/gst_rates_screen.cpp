/*
 * Shows a store's GST rates as a paged, searchable list, in a table when wide and as painted cards
 * when narrow. The page loader calls ratesPage, which turns a page number into a row offset and
 * hands back the raw and the typed rows together. The screen's two landing slots then pass the
 * typed rows to the model, which both views read. A first page replaces the rows and the skipped
 * tally, while a later page adds to them. The counters and closing lines are worked out again
 * after each landing and each change of the loading state.
 */
#include "gst/gst_rates_screen.h"
#include "core/failure_words.h"
#include "core/page_loader.h"
#include "core/readable_records.h"
#include "core/write_once.h"
#include "core/spawn.h"
#include "gst/gst_api.h"
#include "ui/kit/register_views.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/banner.h"
#include "ui/kit/stat_box.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include <QLabel>
#include <QHeaderView>
#include <QListView>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

using Gst::GstRate;

// ---- model ----

int GstRatesModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rates.size()); }

// A valid parent means a cell, and the cells of a flat table have no children, so it gets zero
// columns. ColumnCount includes Chevron, which the screen hides rather than leaves out.
int GstRatesModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

// The rate stays text and only gains its sign here, so its digits show as they were sent: "2.50"
// gives "2.50%".
QString GstRatesModel::percentText(const QString &rate) { return rate + QLatin1Char('%'); }

// Joins the two ends as text, without parsing them: "A" and "B" give "A To: B", and a rate without
// an end shows "A" alone.
QString GstRatesModel::effectiveText(const GstRate &rate)
{
    return rate.effectiveTo.isEmpty() ? rate.effectiveFrom : rate.effectiveFrom + QStringLiteral(" To: ") + rate.effectiveTo;
}

QVariant GstRatesModel::data(const QModelIndex &index, int role) const
{
    // at() needs a row within the list, so an invalid or outdated index is turned away before the
    // row is read.
    if (!index.isValid() || index.row() >= m_rates.size())
        return {};
    const GstRate &rate = m_rates.at(index.row());
    // Shared by the Status column, the accessible sentence and the badge, so that the three agree.
    const QString status = rate.isActive ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE");
    switch (role) {
    case Qt::DisplayRole:
    // The tooltip repeats the cell's full text, which keeps a description readable where the table
    // cuts it.
    case Qt::ToolTipRole:
        switch (index.column()) {
        case HsnCode:
            return rate.hsnCode;
        case Description:
            return rate.hsnDescription;
        case Cgst:
            return percentText(rate.cgstPercent);
        case Sgst:
            return percentText(rate.sgstPercent);
        case Igst:
            return percentText(rate.igstPercent);
        case Cess:
            return percentText(rate.cessPercent);
        case EffectiveFrom:
            return effectiveText(rate);
        case Status:
            return status;
        default:
            return {};
        }
    case Qt::AccessibleTextRole:
        // The same sentence whichever column is asked. One arg() call with all the values fills
        // the markers in a single pass, so a description that itself holds "%1" is left alone;
        // chained calls would substitute into it.
        return QStringLiteral("HSN %1, %2, CGST %3, SGST %4, IGST %5, CESS %6, %7")
            .arg(rate.hsnCode, rate.hsnDescription, percentText(rate.cgstPercent), percentText(rate.sgstPercent),
                 percentText(rate.igstPercent), percentText(rate.cessPercent), status);
    case Qt::TextAlignmentRole:
        // Relies on the four rates standing side by side in the Column enum; a column put between
        // Cgst and Cess would be centred too.
        if (index.column() >= Cgst && index.column() <= Cess)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (index.column() == HsnCode)
            return Kit::Tone(Kit::Role::info, Kit::Shade::light).color();
        return {};
    case RegisterRoles::Emphasis:
        return index.column() == HsnCode;
    // The card and badge roles describe the whole row, whatever the column. GstRateCardDelegate
    // takes only the two badge roles and reads its other text from the row's cells.
    case RegisterRoles::CardTitle:
        return QStringLiteral("HSN ") + rate.hsnCode;
    case RegisterRoles::CardLines:
        return QStringList{rate.hsnDescription,
                           QStringLiteral("CGST %1 · SGST %2 · IGST %3 · CESS %4")
                               .arg(percentText(rate.cgstPercent), percentText(rate.sgstPercent),
                                    percentText(rate.igstPercent), percentText(rate.cessPercent))};
    case RegisterRoles::CardAmount:
        return QString();
    case RegisterRoles::BadgeText:
        return status;
    case RegisterRoles::BadgeColor:
        return (rate.isActive ? Kit::Tone(Kit::Role::positive, Kit::Shade::light) : Kit::Tone(Kit::Words::muted)).color();
    default:
        return {};
    }
}

QVariant GstRatesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // In the order of Column, since the section number is the index; the empty last title belongs
    // to Chevron.
    static const QStringList titles{QStringLiteral("HSN Code"), QStringLiteral("Description"), QStringLiteral("CGST"),
                                    QStringLiteral("SGST"),     QStringLiteral("IGST"),        QStringLiteral("CESS"),
                                    QStringLiteral("Effective From"), QStringLiteral("Status"), QString()};
    return section >= 0 && section < titles.size() ? titles.at(section) : QVariant();
}

// Taken by value so that the caller's temporary can be moved in. The reset makes the views drop
// their indexes and read everything again, as any row may differ.
void GstRatesModel::replaceRates(QList<GstRate> rates)
{
    beginResetModel();
    m_rates = std::move(rates);
    endResetModel();
}

void GstRatesModel::appendRates(const QList<GstRate> &rates)
{
    // An empty page would announce a last row before the first (200 to 199 with 200 rows held),
    // which beginInsertRows() does not allow.
    if (rates.isEmpty())
        return;
    // The range is inclusive and must be announced before the list grows: 200 rows held and 50 new
    // ones give 200 to 249.
    beginInsertRows({}, int(m_rates.size()), int(m_rates.size() + rates.size()) - 1);
    m_rates += rates;
    endInsertRows();
}

// Walks the loaded rows at each call, so the figure covers those alone and can grow as pages
// arrive.
int GstRatesModel::activeCount() const
{
    return int(std::count_if(m_rates.cbegin(), m_rates.cend(), [](const GstRate &rate) { return rate.isActive; }));
}

// ---- narrow cards ----

namespace {
// Fills the box with a faint wash of the text's own colour. The pen is off for the fill, or the
// box would get an outline, and is set again for the text. The painter's current font is used, so
// callers set it first.
void paintPill(QPainter *painter, const QRectF &box, const QString &text, const QColor &color, qreal radius)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppTheme::withAlpha(color, 30));
    painter->drawRoundedRect(box, radius, radius);
    painter->setPen(color);
    painter->drawText(box, Qt::AlignCenter, text);
}
} // namespace

// Stacks the parts from the top with a running y. sizeHint() adds up the same heights and gaps, so
// a font or gap changed here must be changed there too, or cards are clipped or left with empty
// space. Texts come from sibling cells because the index given stands for one column only.
void GstRateCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto cell = [&](int column) { return index.sibling(index.row(), column).data().toString(); };
    // The painter is shared with the other items of the view, so pen, brush, font and hints are
    // put back at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The rim left unpainted is the gap between cards: 6 below one and 6 above the next keep them
    // at least 12 apart.
    const QRectF card = QRectF(option.rect).adjusted(12, 6, -12, -6);
    painter->setPen(QPen((option.state & QStyle::State_HasFocus) ? Kit::Tone(Kit::Role::accent).color() : Edge::divider(), 1));
    painter->setBrush(Ground::surface());
    painter->drawRoundedRect(card, 12, 12);
    const QRectF inner = card.adjusted(16, 12, -16, -12);

    // The top row: the HSN code in a blue-tinted chip, the status badge at the right.
    QFont chipFont = AppTheme::textStyle(AppTheme::TextStyle::LabelLarge);
    chipFont.setWeight(QFont::Bold);
    const QFontMetrics chipMetrics(chipFont);
    painter->setFont(chipFont);
    const QString hsn = cell(GstRatesModel::HsnCode);
    const qreal chipHeight = chipMetrics.height() + 8;
    // The chip may take half the inner width at most, which leaves room for the badge. With 300
    // inside, a code 200 wide asks for 220, gets 150 and is elided to 138. Below the cap the text
    // has 8 to spare and is not cut.
    const qreal chipWidth = std::min<qreal>(chipMetrics.horizontalAdvance(hsn) + 20, inner.width() / 2);
    paintPill(painter, QRectF(inner.left(), inner.top(), chipWidth, chipHeight),
              chipMetrics.elidedText(hsn, Qt::ElideRight, int(chipWidth) - 12), Kit::Tone(Kit::Role::info, Kit::Shade::light).color(), 8);
    QFont badgeFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    badgeFont.setWeight(QFont::Bold);
    painter->setFont(badgeFont);
    const QString status = index.data(RegisterRoles::BadgeText).toString();
    const qreal badgeWidth = QFontMetrics(badgeFont).horizontalAdvance(status) + 16;
    const qreal badgeHeight = QFontMetrics(badgeFont).height() + 6;
    // Half the difference in height centres the badge on the chip: with 28 and 20 it starts 4
    // lower. A radius of half its height rounds the ends fully.
    paintPill(painter, QRectF(inner.right() - badgeWidth, inner.top() + (chipHeight - badgeHeight) / 2, badgeWidth, badgeHeight),
              status, index.data(RegisterRoles::BadgeColor).value<QColor>(), badgeHeight / 2);
    qreal y = inner.top() + chipHeight + 8;

    QFont body = AppTheme::textStyle(AppTheme::TextStyle::BodyMedium);
    const QFontMetrics bodyMetrics(body);
    painter->setFont(body);
    painter->setPen(Ink::body());
    // A card gives the description a single line, so a long one is elided here.
    painter->drawText(QRectF(inner.left(), y, inner.width(), bodyMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      bodyMetrics.elidedText(cell(GstRatesModel::Description), Qt::ElideRight, int(inner.width())));
    y += bodyMetrics.height() + 8;
    painter->setPen(QPen(Edge::divider(), 1));
    painter->drawLine(QPointF(inner.left(), y), QPointF(inner.right(), y));
    y += 8;

    // Four equal columns: a small grey heading over the rate.
    QFont heading = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    const QFontMetrics headingMetrics(heading);
    QFont value = AppTheme::textStyle(AppTheme::TextStyle::BodyMedium);
    value.setWeight(QFont::DemiBold);
    const QFontMetrics valueMetrics(value);
    const qreal quarter = inner.width() / 4;
    const struct
    {
        const char *heading;
        int column;
    } taxes[] = {{"CGST", GstRatesModel::Cgst}, {"SGST", GstRatesModel::Sgst}, {"IGST", GstRatesModel::Igst},
                 {"CESS", GstRatesModel::Cess}};
    for (int i = 0; i < 4; ++i) {
        // Each column starts i quarters in: with 280 inside, at 0, 70, 140 and 210.
        const QRectF column(inner.left() + i * quarter, y, quarter, headingMetrics.height() + 2 + valueMetrics.height());
        painter->setFont(heading);
        painter->setPen(Ink::muted());
        painter->drawText(QRectF(column.left(), column.top(), column.width(), headingMetrics.height()), Qt::AlignCenter,
                          QString::fromLatin1(taxes[i].heading));
        painter->setFont(value);
        painter->setPen(Ink::text());
        painter->drawText(QRectF(column.left(), column.top() + headingMetrics.height() + 2, column.width(),
                                 valueMetrics.height()),
                          Qt::AlignCenter, cell(taxes[i].column));
    }
    painter->restore();
}

// Sums what paint() stacks: the chip's text and its 8, a gap of 8, the description, 8 + 1 + 8
// around the divider, then heading, 2 and rate. The 12 + 12 at either end covers paint()'s margins
// of 6 + 12 with 6 to spare. Nothing wraps, so the row's content plays no part in the height.
QSize GstRateCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    QFont chipFont = AppTheme::textStyle(AppTheme::TextStyle::LabelLarge);
    chipFont.setWeight(QFont::Bold);
    const int height = 12 + 12 + QFontMetrics(chipFont).height() + 8 + 8 +
                       QFontMetrics(AppTheme::textStyle(AppTheme::TextStyle::BodyMedium)).height() + 8 + 1 + 8 +
                       QFontMetrics(AppTheme::textStyle(AppTheme::TextStyle::LabelSmall)).height() + 2 +
                       QFontMetrics(AppTheme::textStyle(AppTheme::TextStyle::BodyMedium)).height() + 12 + 12;
    return {option.rect.width(), height};
}

// ---- screen ----

namespace {

// One page of rates: the rows as sent for the loader, the typed rows and the back-end's count beside them.
QCoro::Task<Page> ratesPage(QString storeId, int page, QString search)
{
    // Counting from kFirstPage makes the first page offset 0, whatever number paging starts at.
    // With 200 rows a page the second starts at 200 and the third at 400.
    const int offset = (page - PageLoader::kFirstPage) * GstService::kRatesPageSize;
    // The parameters are taken by value and so live in the coroutine's frame, where they stay
    // valid during this wait.
    Gst::GstResponse answer = co_await GstService::fetchGstRates(storeId, offset, search);
    // A full page has more after it, counting the entries that were held and skipped as unreadable.
    const qsizetype held = qsizetype(answer.rows.size()) + answer.skipped;
    // With 198 readable rows and 2 skipped, held is 200 and the page still counts as full; going
    // by the 198 would end the list early.
    Page result{answer.rawRows, held >= GstService::kRatesPageSize, answer.skipped};
    result.total = answer.count;
    // Both landing slots ask for these as Gst::GstRate, so the element type must stay the same on
    // both sides.
    result.typed = std::vector<Gst::GstRate>(answer.rows.begin(), answer.rows.end());
    co_return result;
}

} // namespace

// Model and loader come first, then the counters, views and labels, and refresh() last, since the
// slots that take the pages write to all of them.
GstRatesScreen::GstRatesScreen(QString storeId, QWidget *parent)
    : ListShell(parent), m_storeId(std::move(storeId))
{
    setObjectName(QStringLiteral("GstRatesScreen"));
    setTitle(QStringLiteral("GST Rates"));
    setFailureSubject({.prefix = QStringLiteral("Error: ")});
    setWideFrom(kWideFrom);

    m_model = new GstRatesModel(this);
    // The fetch function holds its own copy of the store id and needs nothing from the screen.
    // "search" is the key that searchChanged() writes into the loader's query.
    m_loader = new PageLoader(
        [storeId = m_storeId](int page, const Json &query) { return ratesPage(storeId, page, jsonString(query, "search")); },
        this);
    connect(m_loader, &PageLoader::firstPageLoaded, this, &GstRatesScreen::takeFirstPage);
    connect(m_loader, &PageLoader::pageLoaded, this, &GstRatesScreen::takeNextPage);

    addBanner(QStringLiteral("gstRatesBanner"),
              tag(QStringLiteral("TAX CONFIGURATION"), QStringLiteral("taxConfigurationTag"),
                  Kit::Tone(Kit::Role::info, Kit::Shade::light).color()))
        ->addBack(this);
    addSearch({.placeholder = QStringLiteral("Search by HSN code or description..."),
               .accessibleName = QStringLiteral("Search by HSN code or description"),
               .delay = kSearchDelay});

    m_totalBox = addStat(QStringLiteral("Total Rates"), Icons::listBulleted, Kit::Tone(Kit::Role::info, Kit::Shade::light).color(), false,
                         QStringLiteral("totalRatesStat"));
    m_activeBox = addStat(QStringLiteral("Active Rates"), Icons::checkCircle, Kit::Tone(Kit::Role::positive, Kit::Shade::light).color(), false,
                          QStringLiteral("activeRatesStat"));
    m_viewBox = addStat(QStringLiteral("Current View"), Icons::eye, Kit::Tone(Kit::Role::warning, Kit::Shade::light).color(), false,
                        QStringLiteral("currentViewStat"));
    // Two arrangements of the same boxes: all three in one row, or total and active side by side
    // with the current view spanning both columns beneath.
    setStatPlaces({{m_totalBox, 0, 0}, {m_activeBox, 0, 1}, {m_viewBox, 0, 2}},
                  {{m_totalBox, 0, 0}, {m_activeBox, 0, 1}, {m_viewBox, 1, 0, 1, 2}});

    m_views = new RegisterViews(m_model, {12, 25, 10, 10, 10, 10, 12, 8}, GstRatesModel::Status, body());
    m_views->setObjectName(QStringLiteral("gstRateViews"));
    // Two lines a row: a long description goes on to its second line (and is cut there), and a period
    // breaks before "To:"'s date rather than losing it.
    QTableView *table = m_views->table();
    table->setWordWrap(true);
    // Wrapping alone does not make a table row taller, so the default height is set for two lines:
    // a line spacing of 16 gives 2 * 16 + 20 = 52.
    table->verticalHeader()->setDefaultSectionSize(2 * QFontMetrics(table->font()).lineSpacing() + kRowPadding);
    // The rate master is read-only: rows open nothing.
    m_views->table()->setColumnHidden(GstRatesModel::Chevron, true);
    // The rows are drawn on the viewport, so the cursor is set there and not on the view around
    // it.
    m_views->table()->viewport()->setCursor(Qt::ArrowCursor);
    m_views->cards()->viewport()->setCursor(Qt::ArrowCursor);
    // setItemDelegate() does not take ownership, so the card list is made the delegate's parent to
    // have it deleted.
    m_views->cards()->setItemDelegate(new GstRateCardDelegate(m_views->cards()));
    addList(m_views, std::nullopt);
    // The callback asks the model each time, as no row is loaded yet at this point.
    followPages(m_loader, {m_views->table(), m_views->cards()}, [this]() { return m_model->rowCount() > 0; });
    m_endLine = roleLabel(QStringLiteral("No more rates to load"), TextRole::Hint, body());
    m_endLine->setObjectName(QStringLiteral("noMoreRates"));
    m_endLine->setAlignment(Qt::AlignCenter);
    m_endLine->hide();
    bodyLayout()->addWidget(m_endLine);
    m_skipped = roleLabel(QString(), TextRole::Muted, body());
    m_skipped->setObjectName(QStringLiteral("ratesSkipped"));
    m_skipped->setAlignment(Qt::AlignCenter);
    m_skipped->hide();
    bodyLayout()->addWidget(m_skipped);
    // The end line depends on isLoading(), so it is judged again when that changes and not only
    // when a page lands.
    connect(m_loader, &PageLoader::loadingChanged, this, &GstRatesScreen::updateCounters);

    updateCounters();
    relayout();
    refresh();
}

GstRatesScreen::~GstRatesScreen() = default;

bool GstRatesScreen::hasMore() const { return m_loader->hasNext(); }

QStringList GstRatesScreen::counterTexts() const
{
    return {m_totalBox->valueLabel()->text(), m_activeBox->valueLabel()->text(), m_viewBox->valueLabel()->text()};
}

// A later page's failure has its own prefix, apart from the "Error: " given to
// setFailureSubject().
QString GstRatesScreen::pageFailureText(std::exception_ptr error) const
{
    return ownerText(error, {.prefix = QStringLiteral("Error loading more: ")});
}

// Starts the list over: offset, total, skipped tally and rows are set and not added to, so nothing
// of an earlier search remains. The counters come last because they read the model.
void GstRatesScreen::takeFirstPage()
{
    const Page &page = m_loader->landed();
    const std::vector<Gst::GstRate> &rates = page.typedRecords<Gst::GstRate>();
    m_offset = 0;
    m_total = int(page.total.value_or(0));
    m_skippedCount = page.skipped;
    m_model->replaceRates(QList<Gst::GstRate>(rates.begin(), rates.end()));
    updateCounters();
}

// Adds to the list and leaves the total as the first page gave it. A page without readable rows
// still raises the skipped tally, but leaves offset and model as they were.
void GstRatesScreen::takeNextPage()
{
    const Page &page = m_loader->landed();
    const std::vector<Gst::GstRate> &rates = page.typedRecords<Gst::GstRate>();
    m_skippedCount += page.skipped;
    // If paging starts at 1 and the third page has landed, the loader's next is 4 and the offset
    // becomes (4 - 1 - 1) * 200 = 400, as ratesPage() worked it out for the request.
    if (!rates.empty()) {
        // The page that landed is the one before the loader's next.
        m_offset = (m_loader->nextPage() - 1 - PageLoader::kFirstPage) * GstService::kRatesPageSize;
        m_model->appendRates(QList<Gst::GstRate>(rates.begin(), rates.end()));
    }
    updateCounters();
}

void GstRatesScreen::updateCounters()
{
    m_totalBox->setValue(QString::number(m_total));
    m_activeBox->setValue(QString::number(m_model->activeCount()));
    m_viewBox->setValue(QString::number(m_model->rowCount()));
    // All three are needed: without the row count an empty result would claim the end of a list,
    // and without isLoading() the line would show while a page is on its way.
    m_endLine->setVisible(!m_loader->hasNext() && !m_loader->isLoading() && m_model->rowCount() > 0);
    m_skipped->setText(skippedText(m_skippedCount));
    m_skipped->setVisible(m_skippedCount > 0);
}

void GstRatesScreen::searchChanged(const QString &text)
{
    // The query is set before refresh(), which would otherwise load for the earlier text.
    m_loader->setQuery(Json{{"search", toStd(text)}});
    refresh();
}

void GstRatesScreen::widthChanged(bool wide) { m_views->setWide(wide); }
