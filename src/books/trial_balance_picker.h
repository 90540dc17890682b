#pragma once
#include "core/json.h"
#include <QObject>
#include <QString>

class YearListLoader;

// The trial balance's year picker: VIEW needs a chosen year.
class TrialBalancePicker : public QObject
{
    Q_OBJECT
public:
    explicit TrialBalancePicker(QString storeId, QObject *parent = nullptr);
    YearListLoader *years() const { return m_years; }
    void choose(int row);
    int chosen() const { return m_chosen; }
    bool canView() const { return m_chosen >= 0; }
    // The chosen row's id and label (empty when it lacks them).
    QString yearId() const;
    QString yearLabel() const;

Q_SIGNALS:
    void changed();

private:
    YearListLoader *m_years;
    int m_chosen = -1;
    Json m_row;
};
