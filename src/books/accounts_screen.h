#pragma once
#include "books/book_list_screen.h"
#include "books/books_api.h"

// The chart of accounts: every ledger account with its group, nature and kind, a dialog that creates
// an account in a group, and each account's ledger for the working year.
class AccountsScreen : public BookListScreen
{
    Q_OBJECT
public:
    AccountsScreen(QString storeId, QString financialYearId, QString label, QWidget *parent = nullptr);

    // "BANK", "CASH", "CONTROL" or "GENERAL": the first flag that is exactly the boolean true.
    static QString kindOf(const Json &account);

    // The group rows the dialog offers, and the refusal of the groups list (empty when none).
    const QList<Json> &groups() const { return m_groups; }
    const QString &groupsRefusal() const { return m_groupsRefusal; }
    QCoro::Task<> create() override;

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;

private:
    void openAccount(const Json &account);

    QList<Json> m_groups;
    QString m_groupsRefusal;
};
