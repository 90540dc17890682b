#pragma once
#include "core/json.h"
#include <QList>
#include <QString>

// What the parties master and the party detail show, without any widget.
namespace PartyBook {
struct Row
{
    QString name;
    QString accountName;
    bool customer = false;     // only "is_customer" exactly true
    QString kind;              // "CUSTOMER" or "VENDOR"
    QString gstin;             // "–" when empty
    QString creditLimit;       // grouped with its sign, a text that is no number as it came
    QString partyId;
};
Row row(const Json &party);
// The credit limit: "0.00" when absent, a number grouped with "-" before a negative.
QString signedAmount(const Json &value);
// Every amount of the detail: the absolute value grouped ("0.00" when absent); the side is told in words.
QString absoluteAmount(const Json &value);

struct LedgerLine
{
    QString date;
    QString voucher;
    QString type;       // upper-cased; empty when none
    QString debit;      // empty for a zero
    QString credit;
    QString running;    // amount, a blank and the side as sent
    bool runningCredit = false;
};
struct Detail
{
    QString name;
    QString aboutLine;          // "GSTIN: X  •  TYPE"
    QString closing;            // "15,000.00 cr"
    bool closingCredit = false; // red
    QString outstanding;
    QString direction;          // upper-cased
    bool payable = false;       // red
    QString accountId;
    QList<LedgerLine> ledger;
};
// The detail map (null: nothing to show); `partyName` stands in for a missing name.
Detail detail(const Json &response, const QString &partyName);
} // namespace PartyBook
