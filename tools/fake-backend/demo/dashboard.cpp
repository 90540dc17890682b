#include "demo/dashboard.h"
#include "demo/demo_common.h"

Json demoUnits()
{
    return Json::array({Json{{"id", 1}, {"name", "Piece"}, {"short_name", "pcs"}, {"code", "PCS"}, {"description", "Pieces"}},
                        Json{{"id", 2}, {"name", "Kilogram"}, {"short_name", "kg"}, {"code", "KG"}, {"description", "Kilogram"}},
                        Json{{"id", 3}, {"name", "Litre"}, {"short_name", "l"}, {"code", "LTR"}, {"description", "Litre"}}});
}

Json demoOrderMethods()
{
    return Json::array({Json{{"id", 1}, {"order_method_name", "Dine in"}}, Json{{"id", 2}, {"order_method_name", "Parcel"}}});
}

void installDemoDashboard(FakeBackend &backend)
{
    const QList<QPair<QString, Json>> lists{
        {"/units/", demoUnits()},
        {"/order-method/", demoOrderMethods()},
        {"/coupons/", Json::array()},
        {"/store-staff/", Json::array()},
    };
    for (const auto &[path, list] : lists)
        onSignedInList(backend, path, QStringLiteral("Fetched"), list);
}
