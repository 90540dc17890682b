#pragma once
#include "core/store_bank_details.h"
#include "settings/fitted_card_view.h"
#include "ui/record_list_model.h"
#include <QComboBox>
#include <QStyledItemDelegate>

// The payout accounts a tab shows, one card each, in the back-end's order. The roles carry what a
// card shows. Each record is read into its typed account once, when it arrives.
class PayoutListModel : public RecordListModel
{
    Q_OBJECT
public:
    enum Role {
        TitleRole = Qt::UserRole + 1,   // the bank's name, else "CASH" or "Bank Account"
        SubtitleRole,                   // "Cash Account", else the account type's code in capitals
        CashRole,                       // bool
        NumberRole,                     // "Account Number"
        IfscRole,                       // "IFSC Code", "-" without one; empty for a cash account
        HolderRole,                     // "Account Holder"; empty for a cash account
        HolderTypeRole,                 // "Holder Type" in capitals; empty for a cash account
        DefaultRole,                    // bool: "Default Account"
    };

    explicit PayoutListModel(QObject *parent = nullptr);

    const StoreBankDetails &account(int row) const { return m_accounts[row]; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    static QString titleOf(const StoreBankDetails &account);
    static QString subtitleOf(const StoreBankDetails &account);

protected:
    QString displayText(const Json &record) const override;
    QString accessibleText(const Json &record) const override;
    QVariant recordData(const Json &record, int role) const override;

private:
    QVariant accountData(const StoreBankDetails &account, int role) const;
    void readAccounts(int first, int last);

    QList<StoreBankDetails> m_accounts;
};

// The account cards in one column, each as tall as its rows: the settings' page scrolls around them.
class PayoutCardView : public FittedCardView
{
    Q_OBJECT
public:
    static constexpr int kGap = 10;

    explicit PayoutCardView(QWidget *parent = nullptr);
    // A card's height: the head, and the rows an account of its kind shows.
    static int heightFor(const StoreBankDetails &account);

protected:
    Layout cardLayout(int width) const override;
    int cardHeight(int row, int width) const override;
    bool isCardActivatable(const QModelIndex &) const override { return false; }
};

// An account card: the emblem (a banknote in amber for cash, a bank in indigo), the title over the
// subtitle, the edit button, then the detail rows and the "Default Account" badge. Its one control
// is the edit button.
class PayoutCardDelegate : public CardDelegate
{
    Q_OBJECT
public:
    enum Action { Edit = 1 };
    using CardDelegate::CardDelegate;

    static QRectF editRect(const QRectF &card);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QList<CardControl> controls(const QRect &card, const QModelIndex &index) const override;
};

// The financial-year filter: each year by its name, the current one with a small green "Active"
// badge at the right, in the list and in the field when it is the one chosen.
class YearFilterBox : public QComboBox
{
    Q_OBJECT
public:
    // bool: the store's current financial year.
    static constexpr int CurrentYearRole = Qt::UserRole + 1;
    static constexpr const char *kBadge = "Active";

    explicit YearFilterBox(QWidget *parent = nullptr);
    // The badge's rectangle at the right end of `area`.
    static QRectF badgeRect(const QRectF &area);
    static void paintBadge(QPainter *painter, const QRectF &area);

protected:
    void paintEvent(QPaintEvent *event) override;
};
