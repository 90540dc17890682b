#include "demo/payments.h"
#include "demo/demo_common.h"

namespace {
Json paymentMethods()
{
    return Json::array({Json{{"id", "pm-cash"}, {"payment_method_name", "Cash"}, {"payment_method_template_id", 1},
                             {"is_enabled", true}},
                        Json{{"id", "pm-upi"}, {"payment_method_name", "UPI"}, {"payment_method_template_id", 2},
                             {"is_enabled", true}},
                        Json{{"id", "pm-card"}, {"payment_method_name", "Card"}, {"payment_method_template_id", 3},
                             {"is_enabled", true}}});
}

// The ids are those the demo's placed orders accept as payment accounts (demo/orders.cpp).
Json bankAccounts()
{
    return Json::array({Json{{"id", "2"},
                             {"bank_name", "HDFC Bank"},
                             {"account_holder_name", "Dormek Demo Cafe"},
                             {"account_number_or_upi_id", "50100234567890"},
                             {"ifsc_code", "HDFC0001234"},
                             {"account_type", "current"},
                             {"is_default", true},
                             {"is_active", true}},
                        Json{{"id", "3"},
                             {"bank_name", nullptr},
                             {"account_holder_name", "Dormek Demo Cafe UPI"},
                             {"account_number_or_upi_id", "dormekcafe@okicici"},
                             {"account_type", "googlepayupi"},
                             {"is_default", false},
                             {"is_active", true}},
                        Json{{"id", "9"},
                             {"bank_name", "SBI"},
                             {"account_holder_name", "Old account"},
                             {"account_number_or_upi_id", "30211122233"},
                             {"account_type", "savings"},
                             {"is_default", false},
                             {"is_active", false}}});
}
} // namespace

void installDemoPayments(FakeBackend &backend)
{
    onSignedInList(backend, QStringLiteral("/payment-method/"), QStringLiteral("Payment methods fetched"),
                   paymentMethods());

    onSignedIn(backend, "POST", QStringLiteral("/store-bank-details/"), [](const RecordedRequest &r) {
        if (demoField(r, "create") == Json(true))
            return FakeResponse::envelope(400, nullptr, QStringLiteral("Adding accounts is not supported here"));
        const Json query = demoField(r, "query");
        const bool onlyActive = query.is_object() && query.value("is_active", Json()) == Json(true);
        Json listed = Json::array();
        for (const Json &account : bankAccounts())
            if (!onlyActive || account.value("is_active", Json()) == Json(true))
                listed.push_back(account);
        return FakeResponse::envelope(200, listed, QStringLiteral("Bank details fetched"));
    });
}
