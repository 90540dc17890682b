#pragma once
#include "core/json.h"
#include "ui/navigation/screen.h"

class QScrollArea;
class QVBoxLayout;

// One group for one year: its closing balance, sub-groups and direct accounts; an account opens
// its ledger.
class AccountGroupDetailScreen : public Screen
{
    Q_OBJECT
public:
    AccountGroupDetailScreen(QString storeId, QString financialYearId, QString groupId, QString groupName,
                             QWidget *parent = nullptr);

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;

private:
    void addHeader(const Json &data);
    void addSubGroups(const Json &subGroups);
    void addAccounts(const Json &accounts);
    void addEmptyCard();
    void openAccount(const Json &account);

    QString m_storeId;
    QString m_financialYearId;
    QString m_groupId;
    QString m_groupName;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_body = nullptr;
};
