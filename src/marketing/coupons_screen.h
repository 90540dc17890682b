#pragma once
#include "marketing/coupon.h"
#include "ui/kit/card_grid_view.h"
#include "ui/record_list_model.h"
#include "ui/kit/list_shell.h"
#include <chrono>
#include <memory>

class PageLoader;
class PictureCache;
class QLabel;
class QToolButton;

// The coupons loaded so far, in the order the back-end sent them.
class CouponListModel : public RecordListModel
{
    Q_OBJECT
public:
    using RecordListModel::RecordListModel;
    Coupon coupon(int row) const { return Coupon::fromJson(record(row)); }

protected:
    QString displayText(const Json &record) const override;
    QString accessibleText(const Json &record) const override;
};

// Ticket cards: a grid of columns at most 400 wide on a list wider than 600, else one column as wide
// as the list.
class CouponGridView : public CardGridView
{
    Q_OBJECT
public:
    static constexpr int kCardHeight = 230;
    static constexpr int kGridAbove = 600;
    static constexpr int kMaxColumnWidth = 400;
    static constexpr int kMinColumnWidth = 340;   // room for the strip and a card's three figures
    static constexpr int kSpacing = 16;

    explicit CouponGridView(QWidget *parent = nullptr);
    static Layout layoutForWidth(int width);

protected:
    Layout cardLayout(int width) const override { return layoutForWidth(width); }
    bool isCardActivatable(const QModelIndex &) const override { return false; }
};

// Paints one ticket card and names its two controls: the code's copy icon and "Edit Coupon".
class CouponCardDelegate : public CardDelegate
{
    Q_OBJECT
public:
    enum Action { Copy = 1, Edit = 2 };
    explicit CouponCardDelegate(CouponGridView *view);
    ~CouponCardDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QList<CardControl> controls(const QRect &card, const QModelIndex &index) const override;

private:
    std::unique_ptr<PictureCache> m_pictures;
};

// The store's coupons: the banner with SEARCH, REFRESH and NEW, the ticket cards paged as the list
// scrolls, the copy of a code and the create and edit sheets.
class CouponsScreen : public Kit::ListShell
{
    Q_OBJECT
public:
    static constexpr int kLoadAhead = 500;   // the next page is asked this far before the end
    static constexpr std::chrono::milliseconds kCopiedDuration{1000};

    explicit CouponsScreen(QString storeId, QWidget *parent = nullptr);
    ~CouponsScreen() override;

    CouponListModel *model() const { return m_model; }
    CouponGridView *grid() const { return m_grid; }
    PageLoader *loader() const { return m_loader; }
    QToolButton *refreshButton() const { return m_refreshButton; }
    QToolButton *newButton() const { return m_newButton; }

    // Puts the card's code on the clipboard and says so for a second.
    void copyCode(int row);
    QCoro::Task<> openCreate();
    QCoro::Task<> openEdit(int row);

protected:
    QString pageFailureText(std::exception_ptr error) const override;
    void searchChanged(const QString &text) override;
    void searchToggled(bool open) override;

private:
    // The code the list asks: the search field's while its row is open, so a reload shows the same search.
    void takeSearch();

    QString m_storeId;
    CouponListModel *m_model = nullptr;
    CouponGridView *m_grid = nullptr;
    PageLoader *m_loader = nullptr;
    QToolButton *m_refreshButton = nullptr;
    QToolButton *m_newButton = nullptr;
    QLabel *m_skippedNote = nullptr;
};
