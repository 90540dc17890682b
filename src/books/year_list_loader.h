#pragma once
#include "core/loadable.h"
#include "core/json.h"
#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>


// The store's year rows for the year-end dialogs (the same "/financial-years/" call the menu makes):
// loading, the rows, or the error that the year field shows with "  Tap to retry.".
class YearListLoader : public QObject
{
    Q_OBJECT
public:
    explicit YearListLoader(QString storeId, QObject *parent = nullptr);

    // Starts a load; an older load still running is dropped when it answers.
    void load();
    QCoro::Task<> loadNow();

    LoadState *loadState() const { return m_state; }
    bool isLoading() const;
    // "Failed to load financial years." or "Network error. Please try again."; empty when none.
    QString error() const;
    const QList<Json> &rows() const { return m_rows; }

    // A year's entry: its label (empty when missing) and the chips its flags earn, in order.
    struct Chip
    {
        QString text;
        enum Tone { Current, Active, Locked } tone;
    };
    static QList<Chip> chips(const Json &row, bool withCurrent);

Q_SIGNALS:
    void changed();

private:
    QString m_storeId;
    Loadable<Json> *m_state;
    QList<Json> m_rows;
};
