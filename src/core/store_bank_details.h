#pragma once
#include "core/json.h"
#include <QString>
#include <optional>

// One payout account of the store (a bank account, a UPI id or a cash account), as
// "/store-bank-details/" lists it. Read tolerantly: a field of the wrong type reads as missing, so
// one odd record never fails the whole list.
struct StoreBankDetails
{
    Json id;   // as sent, text or number; goes back unchanged as "bank_details_id"
    QString storeId;
    QString accountTypeChoices = QStringLiteral("savings");   // the back-end's code
    std::optional<QString> bankName;
    QString accountNumberOrUpiId;
    std::optional<QString> ifscCode;
    QString accountHolderName;
    QString accountHolderType = QStringLiteral("individual");
    std::optional<QString> accountHolderAddress;
    std::optional<QString> accountHolderCity;
    std::optional<QString> accountHolderState;
    std::optional<QString> accountHolderCountry;
    bool isDefault = false;
    bool isActive = true;
    bool isDeleted = false;
    bool isVerified = false;
    bool isBlocked = false;
    // A number, or a text that reads as one ("1500.50"); none otherwise.
    std::optional<double> openingBalance;

    static StoreBankDetails fromJson(const Json &json);
    // The id's text form ("7", "cash"); empty when there is none.
    QString idText() const;
    // A cash account: its bank name holds "CASH" in any case, or its id is exactly "cash".
    bool isCash() const;
};
