#pragma once
#include "statements/report_screen.h"
#include <chrono>

class OutstandingPartyModel;
class QLabel;
class QListView;
class QVariantAnimation;
class QWidget;
namespace Kit {
class Chip;
}

// What parties owe and are owed in one year, aged in six buckets: a summary, then one card per
// party. The type chips (both, receivables, payables) ask again; the chosen one sends nothing.
// Opened by name ("OutstandingScreen") from the year's report hub.
class OutstandingScreen : public ReportScreen
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kChipChange{200};   // a type chip's change of look

    OutstandingScreen(QString storeId, QString financialYearId, QString label, QWidget *parent = nullptr);
    ~OutstandingScreen() override;

    QString chosenType() const { return m_type; }
    OutstandingPartyModel *parties() const { return m_parties; }
    QListView *partyList() const { return m_list; }

protected:
    Json requestBody() const override;
    void showReport(const Json &report) override;

private:
    QWidget *buildContent();
    void choose(const QString &type);
    void updateChips();

    QString m_type;
    OutstandingPartyModel *m_parties = nullptr;
    QListView *m_list = nullptr;
    QLabel *m_asOf = nullptr;
    QLabel *m_totalParties = nullptr;
    QLabel *m_netValue = nullptr;
    QLabel *m_partyBadge = nullptr;
    QWidget *m_summaryAging = nullptr;
    QList<Kit::Chip *> m_chips;
    QList<QVariantAnimation *> m_chipLooks;
};
