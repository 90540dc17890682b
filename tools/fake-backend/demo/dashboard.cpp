#include "demo/dashboard.h"
#include "demo/demo_common.h"

Json demoOrderMethods()
{
    return Json::array({Json{{"id", 1}, {"order_method_name", "Dine in"}}, Json{{"id", 2}, {"order_method_name", "Parcel"}}});
}

void installDemoDashboard(FakeBackend &backend)
{
    const QList<QPair<QString, Json>> lists{
        {"/order-method/", demoOrderMethods()},
    };
    for (const auto &[path, list] : lists)
        onSignedInList(backend, path, QStringLiteral("Fetched"), list);
}
