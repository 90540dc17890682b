#pragma once
#include "core/date_range.h"
#include "core/loadable.h"
#include "gst/gst_api.h"
#include "gst/gst_ledger_records.h"
#include <QDateTime>
#include <QObject>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class GstLedgerLineModel;
class PageLoader;
class QTimer;

// What the GST ledger screen shows and which fetch runs when, without a window: the period, the
// filters, and per tab its data and its LoadState. Each tab applies only its latest request's
// answer; a failed load drops what the tab showed (it was of another period or filter). The ledger's lines come page by page
// through a PageLoader (the screen ties it to its list); the first page brings the period's totals.
class GstLedgerState : public QObject
{
    Q_OBJECT
public:
    enum class Tab { Ledger, Summary, Parties };
    using Clock = std::function<QDateTime()>;
    static constexpr std::chrono::milliseconds kSearchDelay{500};
    static constexpr qint64 kDefaultPeriodDays = 27;

    // clock: the present moment (the system clock when none).
    explicit GstLedgerState(QString storeId, Clock clock = {}, QObject *parent = nullptr);
    ~GstLedgerState() override;

    QString storeId() const { return m_storeId; }
    QDateTime now() const;

    // The range picker's bounds, and the range it opens on: the period clamped into them.
    static inline const QDate kFirstPickable{2020, 1, 1};
    static inline const QDate kLastPickable{2030, 1, 1};
    static DateRange pickerStart(const DateRange &period);

    // The ledger's first fetch, when the screen opens.
    void start();

    Tab activeTab() const { return m_activeTab; }
    // Makes the tab active and fetches its data, also when it was active already.
    void selectTab(Tab tab);

    DateRange period() const { return m_period; }
    void setPeriod(const DateRange &period);   // then refreshAllTabs()
    void setMonthFilter(bool thisMonth);       // this month to today, or the whole last month

    QString ledgerGstType() const { return m_query.gstType; }
    QString voucherType() const { return m_query.voucherType; }
    QString sortBy() const { return m_query.sortBy; }
    QString partyGstType() const { return m_partyGstType; }
    QString searchText() const { return m_query.hsnCode; }
    // A chip's choice fetches again, also when it picks the value shown.
    void setLedgerGstType(const QString &type);
    void setVoucherType(const QString &type);
    void setSortBy(const QString &sort);
    void setPartyGstType(const QString &type);
    // The ledger follows the search kSearchDelay after the last change.
    void setSearchText(const QString &text);
    void setSearchDelay(std::chrono::milliseconds delay);

    // The request the next ledger fetch sends.
    GstLedgerService::LedgerQuery ledgerQuery() const;

    void fetchLedger();
    void fetchSummary();
    void fetchPartyWiseReport();
    void fetchTab(Tab tab);
    void refreshActiveTab() { fetchTab(m_activeTab); }
    // After a change of period: the ledger always; the summary and the party-wise report when their
    // tab is active or they were loaded before.
    void refreshAllTabs();

    // The tab's loads: loading at once, the failure with Retry, "nothing found", the content.
    LoadState *loadState(Tab tab) const { return m_loads[int(tab)]; }
    bool isLoading(Tab tab) const;
    QString errorText(Tab tab) const;   // empty: none
    bool hasData(Tab tab) const;

    PageLoader *ledgerLoader() const { return m_loader; }
    GstLedgerLineModel *lines() const { return m_lines; }
    // The totals, the line count of the period and its page count, as the ledger's first page brought them.
    const std::optional<Gst::GstLedgerData> &ledgerData() const { return m_ledger; }
    const std::optional<Gst::GstSummaryData> &summaryData() const { return m_summary; }
    const std::optional<Gst::PartyWiseReportData> &partyData() const { return m_parties; }
    // Counts of the data each tab took, for a view that rebuilds only what changed.
    int ledgerRevision() const { return m_revisions[0]; }
    int summaryRevision() const { return m_revisions[1]; }
    int partyRevision() const { return m_revisions[2]; }
    // A further ledger page that failed; it is asked again on the next scroll.
    QString morePagesError() const;

    // Entries of the tab's data that could not be read and are not shown.
    int skipped(Tab tab) const;

    // The text a failure shows: its whole text form ("Exception: Failed to fetch GST ledger: ..."); an

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> runLedger();
    QCoro::Task<> runSummary();
    QCoro::Task<> runParties();
    void takeArrived(bool firstPage);
    // What a load of the period is named by ("2025-03-01 - 2025-03-28").
    QString periodLabel() const;

    QString m_storeId;
    Clock m_clock;
    Tab m_activeTab = Tab::Ledger;
    DateRange m_period;
    GstLedgerService::LedgerQuery m_query;       // filters and search as chosen
    QString m_partyGstType = QStringLiteral("all");
    LoadState *m_loads[3] = {nullptr, nullptr, nullptr};
    Loadable<bool> *m_ledgerLoad = nullptr;   // its rows are the page loader's
    Loadable<Gst::GstSummaryData> *m_summaryLoad = nullptr;
    Loadable<Gst::PartyWiseReportData> *m_partiesLoad = nullptr;
    std::optional<Gst::GstLedgerData> m_ledger;
    std::optional<Gst::GstSummaryData> m_summary;
    std::optional<Gst::PartyWiseReportData> m_parties;
    int m_revisions[3] = {0, 0, 0};
    PageLoader *m_loader = nullptr;
    GstLedgerLineModel *m_lines = nullptr;
    QTimer *m_searchTimer = nullptr;
};
