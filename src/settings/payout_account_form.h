#pragma once
#include "core/store_bank_details.h"
#include "settings/settings_api.h"
#include <QString>
#include <QStringList>
#include <optional>

// The payout account sheet without a window: what it shows when it opens and what a save sends.
struct PayoutAccountForm
{
    static constexpr const char *kMandatory = "Please fill mandatory fields";
    static constexpr const char *kBadBalance = "Enter the opening balance as a number, such as 1200.50";
    // "Individual", "Company".
    static const QStringList &holderTypes();
    // A stored holder type as a choice: first character upper case, the rest lower; "Individual" for
    // an empty one or anything but individual or company.
    static QString holderTypeLabel(const QString &stored);

    // A new account: "Savings Bank Account", "Individual", country "India", active, not default.
    PayoutAccountForm() = default;
    // An account's values; the financial year starts unchosen.
    static PayoutAccountForm forAccount(const StoreBankDetails &account);

    bool editing = false;
    Json accountId;   // the account's "id" as it came
    QString accountType = SettingsApi::accountTypeLabels().first();
    QString holderType = QStringLiteral("Individual");
    QString bankName;
    QString accountNumber;
    QString ifscCode;
    QString holderName;
    QString address;
    QString city;
    QString state;
    QString country = QStringLiteral("India");
    QString openingBalance;   // as typed; empty sends none
    std::optional<QString> financialYearId;
    bool isDefault = false;
    bool isActive = true;

    // What stops a save: "Please fill mandatory fields" when Bank Name or Account Number has no
    // characters (blanks count as filled), else an opening balance that does not read as a number;
    // empty when it may be sent.
    QString problem() const;
    // The values the save sends, texts as typed.
    SettingsApi::StoreBankDetailsFields fields() const;
};
