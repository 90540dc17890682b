#include "demo/dashboard.h"
#include "demo/demo_common.h"

void installDemoDashboard(FakeBackend &backend)
{
    onSignedInList(backend, QStringLiteral("/financial-years/"), QStringLiteral("Financial years fetched"),
                   demoFinancialYears());

    const QList<QPair<QString, Json>> lists{
        {"/units/", Json::array({Json{{"id", 1}, {"name", "Piece"}, {"short_name", "pcs"}},
                                 Json{{"id", 2}, {"name", "Kilogram"}, {"short_name", "kg"}}})},
        {"/order-method/", Json::array({Json{{"id", 1}, {"order_method_name", "Dine in"}},
                                        Json{{"id", 2}, {"order_method_name", "Parcel"}}})},
        {"/coupons/", Json::array()},
        {"/store-staff/", Json::array()},
    };
    for (const auto &[path, list] : lists)
        onSignedInList(backend, path, QStringLiteral("Fetched"), list);
}
