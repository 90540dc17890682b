/*
 * Keeps the demo store's payment methods and payout accounts in shared lists and serves them for
 * listing, adding and changing. Each list has a POST handler, which creates when `create` is true
 * and lists otherwise, and a PUT handler, which finds one record by id. The handlers hold the same
 * shared list, so what one changes the next request sees. Ids are compared through sameId, which
 * lets a request send them as a number or as text.
 */
#include "demo/payments.h"
#include "demo/demo_common.h"

namespace {
Json paymentMethods()
{
    const auto method = [](const char *id, const char *name, int templateId) {
        return Json{{"id", id},
                    {"payment_method_name", name},
                    {"payment_method_template_id", templateId},
                    {"is_enabled", true},
                    {"levy_payment_gateway_charges_on_customer", false},
                    {"img_url", nullptr}};
    };
    // The last argument has to be an id from paymentMethodTemplates(), as the create handler
    // compares the two to refuse a second method of one template.
    return Json::array({method("pm-cash", "Cash", 1), method("pm-upi", "UPI", 2), method("pm-card", "Card", 3)});
}

Json paymentMethodTemplates()
{
    // Templates 4 and 5 have no method at the start, so these are the two that can still be added.
    return Json::array({Json{{"id", 1}, {"payment_method_name", "Cash"}}, Json{{"id", 2}, {"payment_method_name", "UPI"}},
                        Json{{"id", 3}, {"payment_method_name", "Card"}},
                        Json{{"id", 4}, {"payment_method_name", "Razorpay"}},
                        Json{{"id", 5}, {"payment_method_name", "PhonePe Business"}}});
}

// The ids are those the demo's placed orders accept as payment accounts (demo/orders.cpp).
Json bankAccounts()
{
    // `bank` and `ifsc` are Json and not `const char *`, so that the UPI account can pass nullptr
    // and carry a JSON null.
    const auto account = [](const char *id, Json bank, const char *holder, const char *number, Json ifsc, const char *type,
                            bool isDefault, bool active, int year) {
        return Json{{"id", id},
                    {"store_id", "st-1"},
                    {"account_type_choices", type},
                    {"bank_name", std::move(bank)},
                    {"account_number_or_upi_id", number},
                    {"ifsc_code", std::move(ifsc)},
                    {"account_holder_name", holder},
                    {"account_holder_type", "company"},
                    {"account_holder_city", "Bengaluru"},
                    {"account_holder_state", "Karnataka"},
                    {"account_holder_country", "India"},
                    {"is_default", isDefault},
                    {"is_active", active},
                    {"is_verified", true},
                    {"financial_year_id", year},
                    {"opening_balance", 25000.0}};
    };
    // The first entry also serves as the pattern for newly created accounts, so its position
    // matters. The third is the one that is inactive and of year 1, which gives both list filters
    // something to leave out.
    return Json::array({account("2", "HDFC Bank", "Dormek Demo Cafe", "50100234567890", "HDFC0001234", "current", true, true, 2),
                        account("3", nullptr, "Dormek Demo Cafe UPI", "dormekcafe@okicici", nullptr, "googlepayupi", false,
                                true, 2),
                        account("9", "SBI", "Old account", "30211122233", "SBIN0000813", "savings", false, false, 1)});
}

// The number 2 and the text "2" are the same id. A null equals nothing, not even another null, so
// a request without an id never hits a record that lacks one.
bool sameId(const Json &a, const Json &b) { return !a.is_null() && !b.is_null() && jsonText(a) == jsonText(b); }

// The fields of a payout account that a save sends, copied over the record.
void applyAccount(Json &account, const Json &body)
{
    // A field that was not sent keeps its value, and one sent as null becomes null. `id` and
    // `store_id` are not in the list, so a save cannot renumber an account or move it to another
    // store.
    for (const char *key : {"account_type_choices", "bank_name", "account_number_or_upi_id", "ifsc_code",
                            "account_holder_name", "account_holder_type", "account_holder_address", "account_holder_city",
                            "account_holder_state", "account_holder_country", "is_default", "is_active", "is_verified",
                            "financial_year_id", "opening_balance"})
        if (const auto it = body.find(key); it != body.end())
            account[key] = *it;
}
} // namespace

// installDemoPayments takes its list from here as well, so the key and the maker of the starting
// accounts are written in one place.
std::shared_ptr<Json> demoBankAccountState(FakeBackend &backend) { return demoSharedState(backend, "bankAccounts", bankAccounts); }

void installDemoPayments(FakeBackend &backend)
{
    const std::shared_ptr<Json> methods = demoSharedState(backend, "paymentMethods", paymentMethods);
    onSignedIn(backend, "POST", QStringLiteral("/payment-method-template/"), [](const RecordedRequest &) {
        return FakeResponse::envelope(200, paymentMethodTemplates(), QStringLiteral("Templates fetched"));
    });
    onSignedIn(backend, "POST", QStringLiteral("/payment-method/"), [methods](const RecordedRequest &r) {
        if (demoField(r, "create") == Json(true)) {
            const Json data = demoField(r, "payment_method_creation_data");
            // With no usable data the id is null, which matches no template, so the request ends
            // in the 400 below.
            const Json templateId = data.is_object() ? data.value("payment_method_template_id", Json()) : Json();
            const Json *chosen = nullptr;
            // `chosen` points into this list after the loop has ended, so the list needs a name;
            // looping over the function's result directly would leave the pointer dangling.
            static const Json templates = paymentMethodTemplates();
            for (const Json &entry : templates)
                if (sameId(entry["id"], templateId))
                    chosen = &entry;
            if (!chosen)
                return FakeResponse::envelope(400, nullptr, QStringLiteral("Choose a payment provider"));
            // A template can be used once. With 1 to 3 taken from the start, a second cash method
            // gets a 400 that names it.
            for (const Json &method : *methods)
                if (sameId(method["payment_method_template_id"], (*chosen)["id"]))
                    return FakeResponse::envelope(400, nullptr,
                                                  QStringLiteral("%1 is already added").arg(jsonString(*chosen, "payment_method_name")));
            // Three methods make the next one "pm-4". Counting is enough for a new id because
            // these handlers add methods and remove none.
            Json method{{"id", "pm-" + std::to_string(methods->size() + 1)},
                        {"payment_method_name", (*chosen)["payment_method_name"]},
                        {"payment_method_template_id", (*chosen)["id"]},
                        {"is_enabled", true},
                        {"levy_payment_gateway_charges_on_customer",
                         data.value("levy_payment_gateway_charges_on_customer", Json(false)).is_boolean()
                             ? data["levy_payment_gateway_charges_on_customer"]
                             : Json(false)},
                        {"img_url", nullptr}};
            methods->push_back(method);
            return FakeResponse::envelope(201, method, QStringLiteral("Payment method created"));
        }
        // The counter and the settings both list here; a query for enabled ones leaves the others out.
        const Json query = demoField(r, "query");
        // A query for `is_enabled` false does not select the disabled ones: anything but true
        // lists them all.
        const bool onlyEnabled = query.is_object() && query.value("is_enabled", Json()) == Json(true);
        Json listed = Json::array();
        for (const Json &method : *methods)
            if (!onlyEnabled || method.value("is_enabled", Json()) == Json(true))
                listed.push_back(method);
        return FakeResponse::envelope(200, listed, QStringLiteral("Payment methods fetched"));
    });
    onSignedIn(backend, "PUT", QStringLiteral("/payment-method/"), [methods](const RecordedRequest &r) {
        const Json id = demoField(r, "payment_method_id");
        const Json data = demoField(r, "data_to_be_updated");
        for (Json &method : *methods) {
            if (!sameId(method["id"], id))
                continue;
            // Just these two switches can change, and a value that is not a boolean is passed
            // over. The answer is still 200 with the method as it stands.
            for (const char *key : {"is_enabled", "levy_payment_gateway_charges_on_customer"})
                if (data.is_object() && data.contains(key) && data[key].is_boolean())
                    method[key] = data[key];
            return FakeResponse::envelope(200, method, QStringLiteral("Payment method updated"));
        }
        return FakeResponse::envelope(404, nullptr, QStringLiteral("Payment method not found"));
    });

    const std::shared_ptr<Json> accounts = demoBankAccountState(backend);
    onSignedIn(backend, "POST", QStringLiteral("/store-bank-details/"), [accounts](const RecordedRequest &r) {
        const Json body = r.json();
        if (demoField(r, "create") == Json(true)) {
            if (jsonString(body, "bank_name").isEmpty() || jsonString(body, "account_number_or_upi_id").isEmpty())
                return FakeResponse::envelope(400, nullptr, QStringLiteral("Bank name and account number are required"));
            // One above the highest number in use: 2, 3 and 9 give 10. Counting the accounts would
            // give 4 here and could later run into the 9.
            int next = 1;
            for (const Json &account : *accounts)
                next = std::max(next, jsonText(account["id"]).toInt() + 1);
            // The pattern fills fields the request may leave out, such as `store_id`. applyAccount
            // has to come after the resets, so that a sent `is_verified`, year or opening balance
            // wins over them.
            Json account = bankAccounts().front();
            account["id"] = std::to_string(next);
            account["is_verified"] = false;
            account.erase("financial_year_id");
            account.erase("opening_balance");
            applyAccount(account, body);
            accounts->push_back(account);
            return FakeResponse::envelope(201, account, QStringLiteral("Bank details created"));
        }
        const Json query = demoField(r, "query");
        const bool onlyActive = query.is_object() && query.value("is_active", Json()) == Json(true);
        const Json year = demoField(r, "financial_year_id");
        Json listed = Json::array();
        // Without a year, accounts of all years are listed. Year 2 gives accounts 2 and 3 of the
        // starting list, and year 1 gives 9 unless active ones are asked for. An account created
        // without a year is missing from any list that names one.
        for (const Json &account : *accounts)
            if ((!onlyActive || account.value("is_active", Json()) == Json(true)) &&
                (year.is_null() || sameId(account.value("financial_year_id", Json()), year)))
                listed.push_back(account);
        return FakeResponse::envelope(200, listed, QStringLiteral("Bank details fetched"));
    });
    onSignedIn(backend, "PUT", QStringLiteral("/store-bank-details/"), [accounts](const RecordedRequest &r) {
        const Json body = r.json();
        const Json id = demoField(r, "bank_details_id");
        for (Json &account : *accounts) {
            if (!sameId(account["id"], id))
                continue;
            // `account` refers to the entry in the shared list, so the change stays for later
            // requests.
            applyAccount(account, body);
            return FakeResponse::envelope(200, account, QStringLiteral("Bank details updated"));
        }
        return FakeResponse::envelope(404, nullptr, QStringLiteral("Bank details not found"));
    });
}
