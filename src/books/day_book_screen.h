#pragma once
#include "books/day_book_state.h"
#include "ui/record_list_model.h"
#include "ui/navigation/screen.h"
#include <QStyledItemDelegate>

class QComboBox;
class QFrame;
class QLabel;
class QListView;
class QPushButton;
class StatePanel;
class QToolButton;
class RefreshRing;

// The vouchers of one day-book page; each card's text is what assistive technology reads.
class VoucherListModel : public RecordListModel
{
    Q_OBJECT
public:
    using RecordListModel::RecordListModel;

protected:
    QString displayText(const Json &record) const override { return DayBookState::cardText(record); }
};

// A voucher card: the type square, the type chip with the number, the date, party and narration,
// and at the right the grand total over the GST line.
class VoucherCardDelegate : public QStyledItemDelegate
{
public:
    static constexpr int kGap = 10;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The voucher register of a period and type, 25 to a page, with the back-end's totals.
class DayBookScreen : public Screen
{
    Q_OBJECT
public:
    explicit DayBookScreen(QString storeId, DayBookState::Clock clock = {}, QWidget *parent = nullptr);

    DayBookState *state() const { return m_state; }
    QListView *voucherList() const { return m_list; }
    // Opens a voucher's sheet; answers once it closed.
    QCoro::Task<> openVoucher(Json voucher);
    // The custom range's date pickers.
    QCoro::Task<> pickDate(bool start);

private:
    QWidget *buildHeader();
    QWidget *buildFilters();
    QWidget *buildSummary();
    QWidget *buildPager();
    void sync();

    DayBookState *m_state;
    VoucherListModel *m_model;
    QLabel *m_chip = nullptr;
    QToolButton *m_refresh = nullptr;
    RefreshRing *m_refreshRing = nullptr;
    QComboBox *m_periods = nullptr;
    QComboBox *m_types = nullptr;
    QWidget *m_customRow = nullptr;
    QPushButton *m_startChip = nullptr;
    QPushButton *m_endChip = nullptr;
    QFrame *m_banner = nullptr;
    QLabel *m_bannerText = nullptr;
    QWidget *m_summary = nullptr;
    QList<QLabel *> m_figures;
    QListView *m_list = nullptr;
    QLabel *m_skipped = nullptr;
    QWidget *m_pager = nullptr;
    QLabel *m_pagerText = nullptr;
    QPushButton *m_prev = nullptr;
    QPushButton *m_next = nullptr;
};
