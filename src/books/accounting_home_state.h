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
    bool isBusy() const { return m_busy > 0; }
    // Whether the rows are the store's as far as is known: the side menu handed some, or a load
    // answered. The menu hands an empty list also when its own load failed, so none is no answer.
    bool isKnown() const { return m_known; }
    // Rows of the last answer that could not be read and are not shown.
    int skipped() const { return m_skipped; }

    // The first active row, else the first row, else an empty map: the year the master screens
    // open on, chosen at the tap.
    Json workingYear() const;

    // Reloads the rows from "/financial-years/". A refusal or an answer that cannot be read keeps the
    // rows and is raised; an answer replaces them.
    QCoro::Task<> refresh();

Q_SIGNALS:
    void changed();

private:
    QString m_storeId;
    QList<Json> m_rows;
    int m_busy = 0;   // refreshes under way
    bool m_known = false;
    int m_skipped = 0;
};
