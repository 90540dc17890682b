/*
 * Holds the period, filters and results of a three-tab GST screen and turns a change of period,
 * filter or tab into fetches. A ledger request is packed as JSON for the page loader, whose
 * callback unpacks it, asks the service for one page and returns the rows with the totals as the
 * page's summary; the loader's signals then lead to takeArrived. The other two tabs go through
 * their own Loadables, whose answered callbacks store the data and raise that tab's revision.
 */
#include "gst/gst_ledger_state.h"
#include "core/failure_words.h"
#include "core/format.h"
#include "core/page_loader.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "gst/gst_ledger_line_model.h"
#include <QTimer>
#include <algorithm>

namespace {
// The ledger's query as the page loader keeps it with the rows on show.
Json queryJson(const GstLedgerService::LedgerQuery &query)
{
    // Keys and date format must match ledgerQueryOf, which reads this object back; a filter
    // written here but not read there would never reach the service.
    return Json{{"store_id", toStd(query.storeId)},
                {"from", toStd(query.period.start.toString(Qt::ISODate))},
                {"to", toStd(query.period.end.toString(Qt::ISODate))},
                {"gst_type", toStd(query.gstType)},
                {"voucher_type", toStd(query.voucherType)},
                {"sort_by", toStd(query.sortBy)},
                {"hsn_code", toStd(query.hsnCode)}};
}

GstLedgerService::LedgerQuery ledgerQueryOf(const Json &json)
{
    GstLedgerService::LedgerQuery query;
    query.storeId = jsonString(json, "store_id");
    query.period = {QDate::fromString(jsonString(json, "from"), Qt::ISODate),
                    QDate::fromString(jsonString(json, "to"), Qt::ISODate)};
    query.gstType = jsonString(json, "gst_type");
    query.voucherType = jsonString(json, "voucher_type");
    query.sortBy = jsonString(json, "sort_by");
    query.hsnCode = jsonString(json, "hsn_code");
    return query;
}
} // namespace

GstLedgerState::GstLedgerState(QString storeId, Clock clock, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_clock(std::move(clock))
{
    const QDate today = now().date();
    // Both ends count, so 27 days back makes a period of 28 days: on 2025-03-28 it starts at
    // 2025-03-01.
    m_period = {today.addDays(-kDefaultPeriodDays), today};
    m_query.storeId = m_storeId;

    m_loader = new PageLoader(
        [](int page, const Json &asked) -> QCoro::Task<Page> {
            // Unpacked before the co_await, so nothing after the suspension reads the reference.
            // The page is asked with the query the loader passes in, not with filters changed
            // meanwhile.
            const GstLedgerService::LedgerQuery query = ledgerQueryOf(asked);
            Gst::GstLedgerData data = co_await GstLedgerService::getGstLedger(query, page);
            Page result;
            result.records = data.ledger;
            // Page 2 of 3 has a next one, page 3 has none, and an empty page ends the paging
            // whatever the page count says. This must be read before the rows are cleared below.
            result.hasNext = page < data.totalPages && !data.ledger.empty();
            result.total = data.count;
            // The totals travel with the page for takeArrived.
            data.ledger = Json::array();
            result.summary = std::move(data);
            co_return result;
        },
        this);
    m_lines = new GstLedgerLineModel(this);
    m_lines->follow(m_loader);
    connect(m_loader, &PageLoader::firstPageLoaded, this, [this]() { takeArrived(true); });
    connect(m_loader, &PageLoader::pageLoaded, this, [this]() { takeArrived(false); });
    connect(m_loader, &PageLoader::errorChanged, this, &GstLedgerState::changed);
    connect(m_loader, &PageLoader::loadingChanged, this, &GstLedgerState::changed);

    // The array and the typed pointer share one object: the array serves code that treats the tabs
    // alike, the typed pointer starts the load. Tab's values are the indexes.
    m_loads[int(Tab::Ledger)] = m_ledgerLoad = new Loadable<bool>(this);
    // The bool says nothing about rows, so emptiness is judged by the line model.
    m_ledgerLoad->setEmptyWhen([this](bool) { return m_lines->rowCount() == 0; });
    m_loads[int(Tab::Summary)] = m_summaryLoad = new Loadable<Gst::GstSummaryData>(this);
    m_loads[int(Tab::Parties)] = m_partiesLoad = new Loadable<Gst::PartyWiseReportData>(this);
    for (Tab tab : {Tab::Ledger, Tab::Summary, Tab::Parties}) {
        LoadState *load = m_loads[int(tab)];
        // A failed load was of another period or filter: what the tab showed no longer answers it.
        load->setKeepsStale(false);
        // Retry goes through fetchTab, so it asks with the period and filters of that moment, not
        // those of the failed load.
        load->setRetry([this, tab] { fetchTab(tab); });
        connect(load, &LoadState::changed, this, &GstLedgerState::changed);
    }

    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(kSearchDelay);
    connect(m_searchTimer, &QTimer::timeout, this, &GstLedgerState::fetchLedger);
}

GstLedgerState::~GstLedgerState() = default;

QDateTime GstLedgerState::now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

DateRange GstLedgerState::pickerStart(const DateRange &period)
{
    const auto clamp = [](const QDate &date) {
        // An invalid date becomes the first pickable day; 2019-05-10 becomes 2020-01-01 and
        // 2031-05-10 becomes 2030-01-01.
        if (!date.isValid())
            return kFirstPickable;
        return std::clamp(date, kFirstPickable, kLastPickable);
    };
    return {clamp(period.start), clamp(period.end)};
}

void GstLedgerState::start() { fetchLedger(); }

void GstLedgerState::selectTab(Tab tab)
{
    m_activeTab = tab;
    Q_EMIT changed();
    fetchTab(tab);
}

void GstLedgerState::setPeriod(const DateRange &period)
{
    m_period = period;
    Q_EMIT changed();
    refreshAllTabs();
}

void GstLedgerState::setMonthFilter(bool thisMonth)
{
    const QDate today = now().date();
    // Counting from the first of the month keeps month lengths out of the sums: on 2025-03-15 the
    // choices are 1 to 15 March, or 1 to 28 February.
    const QDate firstOfMonth(today.year(), today.month(), 1);
    if (thisMonth)
        setPeriod({firstOfMonth, today});
    else
        setPeriod({firstOfMonth.addMonths(-1), firstOfMonth.addDays(-1)});
}

void GstLedgerState::setLedgerGstType(const QString &type)
{
    m_query.gstType = type;
    fetchLedger();
}

void GstLedgerState::setVoucherType(const QString &type)
{
    m_query.voucherType = type;
    fetchLedger();
}

void GstLedgerState::setSortBy(const QString &sort)
{
    m_query.sortBy = sort;
    fetchLedger();
}

void GstLedgerState::setPartyGstType(const QString &type)
{
    m_partyGstType = type;
    fetchPartyWiseReport();
}

void GstLedgerState::setSearchText(const QString &text)
{
    // The text is stored at once, so a fetch for another reason already carries it. Each call
    // restarts the single-shot timer: with the default delay, keystrokes at 0 and 300 ms give one
    // fetch at 800 ms.
    m_query.hsnCode = text;
    m_searchTimer->start();
}

void GstLedgerState::setSearchDelay(std::chrono::milliseconds delay) { m_searchTimer->setInterval(delay); }

GstLedgerService::LedgerQuery GstLedgerState::ledgerQuery() const
{
    // The store and period in the copy are overwritten: m_storeId and m_period decide, and m_query
    // supplies just the filters and the search.
    GstLedgerService::LedgerQuery query = m_query;
    query.storeId = m_storeId;
    query.period = m_period;
    return query;
}

void GstLedgerState::fetchLedger()
{
    // A fetch asked otherwise makes a pending search moot: it carries the text already.
    m_searchTimer->stop();
    spawn(runLedger());
}

void GstLedgerState::fetchSummary() { spawn(runSummary()); }

void GstLedgerState::fetchPartyWiseReport() { spawn(runParties()); }

void GstLedgerState::fetchTab(Tab tab)
{
    switch (tab) {
    case Tab::Ledger:
        fetchLedger();
        break;
    case Tab::Summary:
        fetchSummary();
        break;
    case Tab::Parties:
        fetchPartyWiseReport();
        break;
    }
}

void GstLedgerState::refreshAllTabs()
{
    fetchLedger();
    // A tab neither open nor loaded before can wait, since selectTab fetches it when it is opened.
    if (m_activeTab == Tab::Summary || m_summary)
        fetchSummary();
    if (m_activeTab == Tab::Parties || m_parties)
        fetchPartyWiseReport();
}

bool GstLedgerState::isLoading(Tab tab) const { return loadState(tab)->isLoading(); }

QString GstLedgerState::errorText(Tab tab) const
{
    return loadState(tab)->hasFailed() ? loadState(tab)->failureText() : QString();
}

bool GstLedgerState::hasData(Tab tab) const
{
    switch (tab) {
    case Tab::Ledger:
        return m_ledger.has_value() && m_lines->rowCount() > 0;
    case Tab::Summary:
        return m_summary.has_value();
    case Tab::Parties:
        return m_parties.has_value();
    }
    return false;
}

QString GstLedgerState::morePagesError() const
{
    const LoadState *ledger = loadState(Tab::Ledger);
    // While the first page is loading or has failed, the tab's own load state speaks for it, so
    // the loader's error is left out here.
    if (ledger->hasFailed() || ledger->isLoading() || !m_loader->error())
        return {};
    return ownerText(m_loader->error());
}

int GstLedgerState::skipped(Tab tab) const
{
    switch (tab) {
    case Tab::Ledger:
        return m_ledger ? m_ledger->skipped : 0;
    case Tab::Summary:
        return m_summary ? m_summary->skipped : 0;
    case Tab::Parties:
        return m_parties ? m_parties->skipped : 0;
    }
    return 0;
}

void GstLedgerState::takeArrived(bool firstPage)
{
    if (const auto *arrived = m_loader->landed().summaryAs<Gst::GstLedgerData>()) {
        // The first page replaces the totals and raises the revision. A further page just adds its
        // unreadable entries: 2 from the first and 1 from the second make 3, and the revision
        // stays because the totals do.
        if (firstPage) {
            m_ledger = *arrived;
            ++m_revisions[0];
        } else if (m_ledger) {
            m_ledger->skipped += arrived->skipped;
        }
    }
    Q_EMIT changed();
}

QString GstLedgerState::periodLabel() const
{
    return Format::date(m_period.start) + QStringLiteral(" - ") + Format::date(m_period.end);
}

QCoro::Task<> GstLedgerState::runLedger()
{
    // Set before firstPage() so that the load starts with the current filters, not the previous
    // ones.
    m_loader->setQuery(queryJson(ledgerQuery()));
    co_await m_ledgerLoad->load(m_loader->firstPage(), periodLabel());
}

QCoro::Task<> GstLedgerState::runSummary()
{
    // Store and period are copied, so the request stays the one periodLabel() names below even if
    // the period changes meanwhile.
    auto ask = [storeId = m_storeId, period = m_period] { return GstLedgerService::getGstSummary(storeId, period); };
    Loadable<Gst::GstSummaryData>::Ends ends;
    ends.answered = [this](const Gst::GstSummaryData &data) {
        m_summary = data;
        ++m_revisions[1];
    };
    co_await m_summaryLoad->load(std::move(ask), periodLabel(), std::move(ends));
}

QCoro::Task<> GstLedgerState::runParties()
{
    auto ask = [storeId = m_storeId, period = m_period, type = m_partyGstType] {
        return GstLedgerService::getPartyWiseReport(storeId, period, type);
    };
    Loadable<Gst::PartyWiseReportData>::Ends ends;
    ends.answered = [this](const Gst::PartyWiseReportData &data) {
        m_parties = data;
        ++m_revisions[2];
    };
    co_await m_partiesLoad->load(std::move(ask), periodLabel(), std::move(ends));
}
