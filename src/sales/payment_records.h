#pragma once
#include "core/json.h"
#include <QString>
#include <optional>
#include <vector>

// The store's payment vouchers as "/list-payments/" and "/view-payment/" send them, read strictly
// (RecordFields). The ledger line here is a payment's own; the GST ledger has an unrelated record
// of the same name.
namespace Payments {

struct LedgerEntry
{
    QString account;
    double debit = 0;
    double credit = 0;
    static LedgerEntry fromJson(const Json &json);
};

struct PartyInfo
{
    QString name = QStringLiteral("Unknown");
    QString type = QStringLiteral("Unknown");
    static PartyInfo fromJson(const Json &json);
};

// One payment as the register lists it.
struct PaymentVoucher
{
    QString voucherId;
    QString voucherNumber;
    QString date;
    QString partyName = QStringLiteral("Unknown");
    double amount = 0;
    QString paymentAccount;
    bool isPosted = false;
    std::optional<QString> narration;
    std::optional<QString> partyType;
    static PaymentVoucher fromJson(const Json &json);
};

// One payment as the view answer gives it (its "response").
struct PaymentDetail
{
    QString voucherType = QStringLiteral("PAYMENT");
    QString date;
    bool isPosted = false;
    std::optional<QString> narration;
    PartyInfo party;
    double amount = 0;
    std::vector<LedgerEntry> ledgerEntries;
    QString financialYear;
    static PaymentDetail fromJson(const Json &json);
};

// The register's one page, read from the whole envelope.
struct PaymentResponse
{
    std::vector<PaymentVoucher> payments;
    // "pagination"."total_items": how many the store has; none when the answer did not say.
    std::optional<qint64> totalItems;
};

} // namespace Payments
