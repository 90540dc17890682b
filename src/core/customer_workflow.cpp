/*
 * Supplies the fixed list of choices that the screens show, and reads and writes the chosen value
 * as a plain string under one preference key.
 */
#include "core/customer_workflow.h"
#include "core/preferences.h"

namespace CustomerWorkflow {

const QList<Option> &options()
{
    // Built on the first call and kept for the process, so the returned reference stays valid.
    static const QList<Option> list{
        {kAskFirst, QStringLiteral("Ask First"), QStringLiteral("Prompt for customer before adding items"),
         QStringLiteral("Ask Customer First"), QStringLiteral("Show phone dialog before displaying the menu")},
        {kAskAtCheckout, QStringLiteral("Ask at Checkout"), QStringLiteral("Prompt for customer only at checkout"),
         QStringLiteral("Ask at Checkout"), QStringLiteral("Show menu first, take number when placing order")},
        {kSkip, QStringLiteral("Skip / Guest Only"), QStringLiteral("Use guest customer for all orders"),
         QStringLiteral("Skip Customer Number"), QStringLiteral("Auto-use guest number, no dialog shown")},
    };
    return list;
}

QString stored() { return Preferences::getString(QLatin1String(kKey), kAskFirst); }

// The value is not checked against options(); callers must pass one of the listed values.
void store(const QString &value) { Preferences::setString(QLatin1String(kKey), value); }

} // namespace CustomerWorkflow
