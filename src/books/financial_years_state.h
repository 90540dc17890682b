#pragma once
#include "core/financial_year.h"
#include "core/loadable.h"
#include "core/page_loader.h"
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

// The financial-years screen without a window: the years of the chosen filter (newest start first,
// at most 50), the back-end's total and the two counts over what is loaded.
class FinancialYearsState : public QObject
{
    Q_OBJECT
public:
    static const QStringList &filters();   // "All", "Active", "Inactive", "Locked", "Unlocked"
    // The query a filter sends, keys in the back-end's order.
    static Json queryFor(const QString &filter);

    FinancialYearsState(QString storeId, QObject *parent = nullptr);

    // The filter asked last, and the one whose years are shown (the one asked until a load succeeded).
    const QString &filter() const { return m_filter; }
    QString shownFilter() const { return m_load->hasContent() ? m_load->shownLabel() : m_filter; }
    const QList<FinancialYear> &years() const { return m_years; }
    // Rows of the last answer that were no year with an id and are not shown.
    int skipped() const { return m_skipped; }
    // The loads of the years, named by their filter; Retry loads the filter asked last.
    LoadState *loadState() const { return m_load; }
    bool isLoading() const { return m_load->isLoading(); }
    qint64 totalCount() const { return m_total; }
    int activeCount() const;
    int lockedCount() const;

    // Chooses the filter (the chosen one too) and loads its years; the latest load wins. A failure
    // (a refusal, an answer that cannot be read) keeps what was loaded, as stale, and answers its
    // words; empty otherwise.
    QCoro::Task<QString> load(QString filter);
    QCoro::Task<QString> reload() { return load(m_filter); }

Q_SIGNALS:
    void changed();

private:
    QString m_storeId;
    QString m_filter = QStringLiteral("All");
    QList<FinancialYear> m_years;
    qint64 m_total = 0;
    int m_skipped = 0;
    Loadable<Page> *m_load;
};
