#pragma once
#include <QList>
#include <QString>

// How the counter takes the customer's number: one preference of this installation, written by the
// counter's own workflow choice and by the store settings, read by the counter when it opens.
namespace CustomerWorkflow {

inline constexpr const char *kKey = "pos_customer_workflow";
inline const QString kAskFirst = QStringLiteral("ask_first");
inline const QString kAskAtCheckout = QStringLiteral("ask_at_checkout");
inline const QString kSkip = QStringLiteral("skip");

// One way, in the order both choosers list them: the counter's dialog words it briefly, the
// store settings card at more length.
struct Option
{
    QString value;
    QString counterTitle;
    QString counterDescription;
    QString title;
    QString description;
};
const QList<Option> &options();

// The stored way; "ask_first" when none is stored.
QString stored();
void store(const QString &value);

} // namespace CustomerWorkflow
