#pragma once
#include "core/json.h"
#include "core/page_loader.h"
#include "ui/kit/list_shell.h"
#include <chrono>
#include <functional>
#include <optional>
#include <memory>

class QLabel;
class ReceiptTableModel;
class RegisterViews;

// The store's receipt register: the receipts page by page as the back-end sends them, searched by
// voucher number on Enter, a receipt's detail. The dashboard's "receipts" tab gives onOpenDrawer;
// without it the menu button opens the screen's own side menu.
class ReceiptsScreen : public Kit::ListShell
{
    Q_OBJECT
public:
    static constexpr int kTableAbove = 600;   // wider body (the list's width) than this: a table, else cards
    static constexpr int kRefreshAbove = 600; // the REFRESH action only in a wider window
    static constexpr std::chrono::milliseconds kOpenDelay{100};

    ReceiptsScreen(QString storeId, QString storeName, std::function<void()> onOpenDrawer = {}, QWidget *parent = nullptr);
    ~ReceiptsScreen() override;

    ReceiptTableModel *model() const { return m_model; }
    PageLoader *loader() const { return m_loader; }
    RegisterViews *views() const { return m_views; }
    // The search of the rows on show: the one their first page was asked with.
    QString committedQuery() const;
    // The back-end's count of the list shown; none until a page landed.
    std::optional<qint64> totalItems() const { return m_totalItems; }
    // "1.5K RECEIPTS"; empty (the badge hidden) until a page landed, so a failed or pending first load
    // shows no count.
    QString badgeText() const;
    void setOpenDelay(std::chrono::milliseconds delay) { m_openDelay = delay; }

    // 950 -> "950", 1500 -> "1.5K", 999950 -> "1M".
    static QString compactCount(qint64 count);

    // Enter in the search field: page 1 with the field's text.
    void submitSearch();
    void openMenu();
    QCoro::Task<> openReceipt(int row);

protected:
    bool isWide() const override;
    void searchChanged(const QString &text) override;
    void widthChanged(bool wide) override;

private:
    // The count of the list shown, and the empty state for a list without rows.
    void takeTotal();
    void showBadge();

    QString m_storeId;
    QString m_storeName;
    std::function<void()> m_onOpenDrawer;
    std::optional<qint64> m_totalItems;
    std::chrono::milliseconds m_openDelay = kOpenDelay;
    PageLoader *m_loader = nullptr;
    ReceiptTableModel *m_model = nullptr;
    RegisterViews *m_views = nullptr;
    QLabel *m_badge = nullptr;
    QWidget *m_refreshBox = nullptr;
};
