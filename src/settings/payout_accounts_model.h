#pragma once
#include "core/financial_year.h"
#include "core/loadable.h"
#include "core/page_loader.h"
#include "core/store_bank_details.h"
#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

// The Payouts tab's state without a window: the store's payout accounts under a financial-year
// filter, and the years to choose from. An account without an id is left out and counted; an answer
// that cannot be read is a failure, never "no accounts".
class PayoutAccountsModel : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kAllYears = "all";

    explicit PayoutAccountsModel(QString storeId, QObject *parent = nullptr);

    QString storeId() const { return m_storeId; }

    // The accounts as the back-end sent them, in its order (StoreBankDetails::fromJson reads one).
    const QList<Json> &records() const { return m_records; }
    // Entries of the last list read that were left out: no id.
    int skipped() const { return m_skipped; }
    const QList<FinancialYear> &years() const { return m_years; }
    // The chosen year's id; "all" when none is chosen.
    QString yearFilter() const { return m_filter; }
    // The list's load, for the tab's StatePanel.
    LoadState *loadState() const { return m_load; }
    bool isLoading() const { return m_load->isLoading(); }
    bool isYearsLoading() const { return m_yearsLoad->isLoading(); }
    QString errorText() const { return m_load->failureText(); }   // empty: none

    // Loads the accounts under the filter; the latest load's answer wins.
    QCoro::Task<> fetchAccounts();
    // Loads the years; a failure only writes a log line and keeps the years held.
    QCoro::Task<> fetchYears();
    // Sets the filter ("all" or a year's id) and loads the accounts under it.
    QCoro::Task<> setYearFilter(QString yearId);

Q_SIGNALS:
    void changed();

private:
    QString m_storeId;
    QList<Json> m_records;
    int m_skipped = 0;
    QList<FinancialYear> m_years;
    QString m_filter = QLatin1String(kAllYears);
    Loadable<QList<Json>> *m_load = nullptr;
    // The years' load: its failure only writes a log line, and the years held stay.
    Loadable<Page> *m_yearsLoad = nullptr;
};
