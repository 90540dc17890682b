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

    // The first active row, else the first row, else an empty map: the year the master screens
    // open on, chosen at the tap.
    Json workingYear() const;

    // Reloads the rows from "/financial-years/". A refusal or failure keeps the rows and answers its
    // text; an empty text when the rows were replaced.
    QCoro::Task<QString> refresh();

Q_SIGNALS:
    void changed();

private:
    QString m_storeId;
    QList<Json> m_rows;
    int m_busy = 0;   // refreshes under way
};
