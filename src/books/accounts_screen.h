#pragma once
#include "books/books_api.h"
#include "ui/navigation/screen.h"

class BookListPlace;
class QLabel;
class QVBoxLayout;

// The chart of accounts: every ledger account with its group, nature and kind, a dialog that creates
// an account in a group, and each account's ledger for the working year.
class AccountsScreen : public Screen
{
    Q_OBJECT
public:
    AccountsScreen(QString storeId, QString financialYearId, QString label, QWidget *parent = nullptr);

    // "BANK", "CASH", "CONTROL" or "GENERAL": the first flag that is exactly the boolean true.
    static QString kindOf(const Json &account);

    const QString &financialYearId() const { return m_financialYearId; }
    // The group rows the dialog offers, and the refusal of the groups list (empty when none).
    const QList<Json> &groups() const { return m_groups; }
    const QString &groupsRefusal() const { return m_groupsRefusal; }
    // The create dialog; the list reloads after an account was created.
    QCoro::Task<> createAccount();

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;

private:
    void openAccount(const Json &account);

    QString m_storeId;
    QString m_financialYearId;
    QList<Json> m_groups;
    QString m_groupsRefusal;
    BookListPlace *m_list = nullptr;
};
