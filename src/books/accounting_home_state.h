#pragma once
#include "core/json.h"
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <qcoro/qcorotask.h>

// The accounting home without a window: the store's financial-year rows (the side menu's copy, then
// what a refresh brings), their counts, the working year the master screens open on, and the eight
// master categories.
class AccountingHomeState : public QObject
{
    Q_OBJECT
public:
    // Where a category leads.
    enum class Leads { ReportHub, TaxHub, ComingSoon, Screen };
    struct Category
    {
        const char *key;
        QString title;
        QString subtitle;
        QStringView icon;
        Leads leads;
        const char *screen;   // the screen a Screen category opens
    };
    static const QList<Category> &categories();

    AccountingHomeState(QString storeId, Json rows, QObject *parent = nullptr);

    const QString &storeId() const { return m_storeId; }
    const QList<Json> &rows() const { return m_rows; }
    int activeCount() const;
    // Whether the rows are the store's as far as is known: the side menu handed some, or a load
    // answered. The menu hands an empty list also when its own load failed, so none is no answer.
    bool isKnown() const { return m_known; }
    // Rows of the last answer that could not be read and are not shown.
    int skipped() const { return m_skipped; }

    // The first active row, else the first row, else an empty map: the year the master screens
    // open on, chosen at the tap.
    Json workingYear() const;

    // The rows of "/financial-years/" as the screen's load reads them (touches no state), and the answer
    // that replaces the rows once the load is the latest; a refusal or an unreadable answer raises and
    // leaves the rows as they were.
    static QCoro::Task<Json> fetchRows(QString storeId);
    void take(const Json &answer);

Q_SIGNALS:
    void changed();

private:
    QString m_storeId;
    QList<Json> m_rows;
    bool m_known = false;
    int m_skipped = 0;
};
