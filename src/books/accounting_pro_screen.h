#pragma once
#include "core/json.h"
#include "ui/navigation/screen.h"
#include <qcoro/qcorotask.h>

class AccountingHomeState;
class QLabel;
class QToolButton;
class QVBoxLayout;
class RefreshRing;

// The accounting home of one store: its financial years with their counts, and the eight master
// categories. "Financial Reports" and "Tax & Compliance" ask for a year in a sheet first; the
// master screens open on the working year.
class AccountingProScreen : public Screen
{
    Q_OBJECT
public:
    AccountingProScreen(QString storeId, Json financialYears, QWidget *parent = nullptr);

    AccountingHomeState *state() const { return m_state; }
    // Reloads the years; a failure keeps them and shows above them with Retry.
    QCoro::Task<> refreshYears();

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;

private:
    void sync();
    void syncRefresh();   // the refresh button's spinner while the screen loads
    void openCategory(int index);
    QCoro::Task<> pickYear(bool taxHub);

    AccountingHomeState *m_state;
    QToolButton *m_refresh = nullptr;
    RefreshRing *m_refreshRing = nullptr;
    QWidget *m_yearsBox = nullptr;   // rebuilt when the rows change
    QVBoxLayout *m_yearsSlot = nullptr;
    QList<QWidget *> m_categoryCounts;
    QLabel *m_skipped = nullptr;
};
