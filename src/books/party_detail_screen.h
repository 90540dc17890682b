/*
 * Declares the screen for a single party, whose content widgets are replaced with each answer
 * while the page around them stays.
 */
#pragma once
#include "books/party_book.h"
#include "ui/navigation/screen.h"

class QPushButton;
class QVBoxLayout;

// One party's outstanding and ledger for the year, with the way to its linked account's ledger.
class PartyDetailScreen : public Screen
{
    Q_OBJECT
public:
    PartyDetailScreen(QString storeId, QString financialYearId, QString partyId, QString partyName,
                      QWidget *parent = nullptr);
    // Null until a detail has arrived and again after a null answer. Each apply() deletes the
    // button, so do not keep the pointer.
    QPushButton *accountButton() const { return m_accountButton; }
    const PartyBook::Detail &shown() const { return m_detail; }

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;

private:
    void openAccount();

    QString m_storeId;
    QString m_financialYearId;
    QString m_partyId;
    QString m_partyName;
    PartyBook::Detail m_detail;
    QWidget *m_page = nullptr;
    QVBoxLayout *m_pageColumn = nullptr;
    QWidget *m_content = nullptr;
    QPushButton *m_accountButton = nullptr;
};
