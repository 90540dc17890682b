#pragma once
#include "core/financial_year.h"
#include "core/latest_only.h"
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <exception>
#include <qcoro/qcorotask.h>
#include <functional>
#include <optional>

class WriteOnce;
enum class WriteEnd;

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

    const QString &filter() const { return m_filter; }
    const QList<FinancialYear> &years() const { return m_years; }
    // Rows of the last answer that were no year with an id and are not shown.
    int skipped() const { return m_skipped; }
    bool isLoading() const { return m_loading; }
    // The failure of the last load that ended; none after an answer.
    std::exception_ptr failure() const { return m_failure; }
    qint64 totalCount() const { return m_total; }
    int activeCount() const;
    int lockedCount() const;

    // Chooses the filter (the chosen one too) and loads its years; the latest load wins. A failure
    // (a refusal, an answer that cannot be read) keeps what was loaded and answers its text ("Error: ..."
    // is the screen's); empty otherwise.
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
    bool m_loading = true;
    std::exception_ptr m_failure;
    LatestOnly m_loads;
};
