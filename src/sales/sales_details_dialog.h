#pragma once
#include "sales/sales_records.h"
#include <QWidget>

class QFrame;
class QToolButton;

// One sale of the register in a dialog: its status and total, customer, lines with their GST, the
// tax breakdown (closed at each opening) and the payment summary. Asks the back-end for nothing.
class SalesDetailsDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 600;
    static constexpr int kMaxHeight = 800;

    explicit SalesDetailsDialog(Sales::Voucher voucher, QWidget *parent = nullptr);

    const Sales::Voucher &voucher() const { return m_voucher; }
    bool isTaxExpanded() const { return m_taxExpanded; }
    void toggleTax();
    // As wide as allowed, as tall as the content up to the limit: the card takes this size.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildBody();
    QWidget *itemEntry(const Sales::SalesItem &item);
    QWidget *taxBreakdown();

    Sales::Voucher m_voucher;
    bool m_taxExpanded = false;
    QWidget *m_header = nullptr;
    QWidget *m_body = nullptr;
    QToolButton *m_taxToggle = nullptr;
    QWidget *m_taxBox = nullptr;
    QWidget *m_taxBoxes = nullptr;
};
