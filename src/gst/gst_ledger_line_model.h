#pragma once
#include "gst/gst_ledger_records.h"
#include "ui/record_list_model.h"

// The ledger lines as they arrived, page after page. A row's texts come through the roles below,
// its whole card through the display and accessible text.
class GstLedgerLineModel : public RecordListModel
{
    Q_OBJECT
public:
    enum Role {
        DayMonthRole = Qt::UserRole + 1,   // "07 Apr"
        YearRole,                           // "2025"
        VoucherNumberRole,
        VoucherTypeRole,                    // as received
        IsPurchaseRole,                     // bool: exactly "PURCHASE"
        PartyRole,
        ItemRole,
        HsnRole,                            // "HSN: 8471", empty without a code
        TaxableRole,                        // "₹1000.00"
        CgstRole,                           // tax text
        SgstRole,
        IgstRole,
        TotalRole,                          // "₹1180.00"
    };
    using RecordListModel::RecordListModel;

    Gst::LedgerEntry entry(int row) const { return Gst::LedgerEntry::fromJson(record(row)); }

protected:
    QString displayText(const Json &record) const override;
    QVariant recordData(const Json &record, int role) const override;
};
