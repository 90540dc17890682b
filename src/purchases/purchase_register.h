#pragma once
#include "core/date_range.h"
#include "core/json.h"
#include "core/page_loader.h"
#include <QAbstractTableModel>
#include "ui/kit/tone.h"
#include <QObject>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

// The loaded purchase vouchers as the back-end sent them (newest first), seen through the chosen
// payment chip: DATE, VOUCHER, SUPPLIER, AMOUNT, PAYMENT, VERIFICATION and the chevron.
class PurchaseTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Date, Voucher, Supplier, Amount, Payment, Verification, Chevron, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;
    void replaceRecords(const Json &rows);
    void appendRecords(const Json &rows);
    // Upper-cased payment status to show; empty shows every loaded voucher.
    void setPaymentFilter(const QString &status);
    QString paymentFilter() const { return m_filter; }

    const Json &allRecords() const { return m_rows; }
    // Entries of the loaded pages that were no voucher (not a map), left out.
    int skipped() const { return m_skipped; }
    // The voucher of a shown (filtered) row.
    const Json &record(int row) const { return m_rows[m_shown[size_t(row)]]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void refilter();
    bool passes(const Json &row) const;

    Json m_rows = Json::array();
    std::vector<size_t> m_shown;
    QString m_filter;
    int m_skipped = 0;
};

// The purchase register without a window: the pages of "/view-purchase-entry/" (offsets 0, 200,
// 400, ... until the loaded vouchers reach the back-end's count), the date filter, the payment chip
// over what is loaded, and the figures worked out from it.
class PurchaseRegister : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 200;

    explicit PurchaseRegister(QString storeId, QObject *parent = nullptr);
    ~PurchaseRegister() override;

    PageLoader *loader() const { return m_loader; }
    PurchaseTableModel *model() const { return m_model; }
    QString storeId() const { return m_storeId; }

    std::optional<DateRange> range() const { return m_range; }
    // Answers whether the range changed (an unchanged one needs no load).
    bool setRange(std::optional<DateRange> range);
    void setPaymentFilter(const QString &status) { m_model->setPaymentFilter(status); }

    // The back-end's count of the last page loaded.
    qint64 totalCount() const { return m_totalCount; }
    // Loaded vouchers (whatever the chip) whose upper-cased payment status is `status`.
    int countOf(const QString &status) const;

    // The request's "filters": {} without a range, else its ends as "yyyy-MM-dd".
    static Json filtersFor(const std::optional<DateRange> &range);
    // 999 -> "999", 1234 -> "1.2k", 12345 -> "12k", 1234567 -> "1.2M", 12345678 -> "12M".
    static QString shortCount(const QString &value);

    // A voucher's texts.
    static QString paymentStatusText(const Json &voucher);   // "UNKNOWN" when absent
    static QString supplierName(const Json &voucher);        // "Unknown Supplier" when absent
    static QString voucherNumber(const Json &voucher);       // "N/A" when absent
    static QString money(const Json &voucher);               // "₹" and the grand total as sent, ₹0 when absent
    static Kit::Tone paymentColor(const QString &status);
    struct Mark
    {
        QStringView icon;
        QString text;
        Kit::Tone tone;
    };
    // From "status", compared exactly; none for any other value.
    static std::optional<Mark> verificationMark(const Json &voucher);

Q_SIGNALS:
    // Vouchers or the count changed.
    void changed();

private:
    QString m_storeId;
    std::optional<DateRange> m_range;
    qint64 m_totalCount = 0;
    PageLoader *m_loader = nullptr;
    PurchaseTableModel *m_model = nullptr;
};
