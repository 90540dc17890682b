/*
 * Presents payments as rows for the table and card views: setPayments swaps the whole list, and
 * voucherRow turns one payment into display texts that the base class works from.
 */
#include "sales/payment_table_model.h"
#include "core/format.h"
#include "sales/sales_text.h"

// Fields and headings pair up by position, seven of each; the chevron's heading is empty.
PaymentTableModel::PaymentTableModel(QObject *parent)
    : VoucherTableModel({Field::Voucher, Field::Date, Field::Party, Field::Account, Field::Amount, Field::Status,
                         Field::Chevron},
                        {QStringLiteral("VOUCHER"), QStringLiteral("DATE"), QStringLiteral("PARTY"),
                         QStringLiteral("ACCOUNT"), QStringLiteral("AMOUNT"), QStringLiteral("STATUS"), QString()},
                        parent)
{
}

void PaymentTableModel::setPayments(std::vector<Payments::PaymentVoucher> payments)
{
    // The swap must stay between the two reset calls, so that attached views drop their old
    // indexes.
    beginResetModel();
    m_payments = std::move(payments);
    endResetModel();
}

// Rows have no children, so a valid parent gives 0.
int PaymentTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_payments.size()); }

VoucherTableModel::VoucherRow PaymentTableModel::voucherRow(int row) const
{
    const Payments::PaymentVoucher &p = payment(row);
    // Formatted once, for both the date column and the card's lines.
    const QString date = SalesText::shortDate(p.date);
    return {.voucher = p.voucherNumber,
            .date = date,
            .party = p.partyName,
            .account = p.paymentAccount,
            .amount = Format::rupees(p.amount),
            .posted = p.isPosted,
            .status = p.isPosted ? QStringLiteral("Posted") : QStringLiteral("Draft"),
            .cardLines = {p.voucherNumber, date},
            .cardAmountTone = {}};
}
