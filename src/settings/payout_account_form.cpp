/*
 * Turns a stored payout account into the editable values of a form, and those values into the
 * fields of a save request. problem() has to come back empty before fields() is used: fields()
 * checks nothing itself and sends an unreadable balance as none.
 */
#include "settings/payout_account_form.h"
#include "core/format.h"

const QStringList &PayoutAccountForm::holderTypes()
{
    static const QStringList list{QStringLiteral("Individual"), QStringLiteral("Company")};
    return list;
}

QString PayoutAccountForm::holderTypeLabel(const QString &stored)
{
    if (stored.isEmpty())
        return holderTypes().first();
    // "COMPANY" becomes "C" + "ompany" and is found in the list; "trust" becomes "Trust", is not
    // found, and gives "Individual".
    const QString label = stored.left(1).toUpper() + stored.mid(1).toLower();
    return holderTypes().contains(label) ? label : holderTypes().first();
}

PayoutAccountForm PayoutAccountForm::forAccount(const StoreBankDetails &account)
{
    PayoutAccountForm form;
    form.editing = true;
    form.accountId = account.id;
    form.accountType = SettingsApi::accountTypeLabel(account.accountTypeChoices);
    form.holderType = holderTypeLabel(account.accountHolderType);
    form.bankName = account.bankName.value_or(QString());
    form.accountNumber = account.accountNumberOrUpiId;
    form.ifscCode = account.ifscCode.value_or(QString());
    form.holderName = account.accountHolderName;
    form.address = account.accountHolderAddress.value_or(QString());
    form.city = account.accountHolderCity.value_or(QString());
    form.state = account.accountHolderState.value_or(QString());
    form.country = account.accountHolderCountry.value_or(QStringLiteral("India"));
    // Presence is tested, not value, so a stored balance of 0 still shows as a number.
    form.openingBalance = account.openingBalance ? jsonText(Json(*account.openingBalance)) : QString();
    form.isDefault = account.isDefault;
    form.isActive = account.isActive;
    return form;
}

QString PayoutAccountForm::problem() const
{
    if (bankName.isEmpty() || accountNumber.isEmpty())
        return QLatin1String(kMandatory);
    // Blanks alone count as no balance. fields() makes the same test, so the two have to change
    // together.
    if (!openingBalance.trimmed().isEmpty() && !Format::readAmount(openingBalance))
        return QLatin1String(kBadBalance);
    return {};
}

SettingsApi::StoreBankDetailsFields PayoutAccountForm::fields() const
{
    SettingsApi::StoreBankDetailsFields f;
    f.accountNumberOrUpiId = accountNumber;
    f.accountType = accountType;
    f.address = address;
    f.bankName = bankName;
    f.city = city;
    f.country = country;
    // Left unset when no year was chosen; otherwise the id travels as a JSON string.
    if (financialYearId)
        f.financialYearId = Json(toStd(*financialYearId));
    f.holderName = holderName;
    f.holderType = holderType;
    f.ifscCode = ifscCode;
    f.isActive = isActive;
    f.isDefault = isDefault;
    f.openingBalance = openingBalance.trimmed().isEmpty() ? std::nullopt : Format::readAmount(openingBalance);
    f.state = state;
    return f;
}
