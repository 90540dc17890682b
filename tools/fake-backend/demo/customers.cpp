/*
 * Installs two signed-in POST routes over one map from phone number to customer record. The shared
 * pointer captured by both handlers keeps that map alive after the install function returns, so a
 * number registered through one route is found by the other. Both routes wrap the record in an
 * array, as a lookup may also answer with an empty one.
 */
#include "demo/customers.h"
#include "demo/demo_common.h"
#include <QMap>
#include <memory>

namespace {
struct Customers
{
    // Keyed by the number as an integer, while the record itself holds the same number as text.
    QMap<qint64, Json> byPhone;
    int nextId = 1;
};

Json customerRecord(const char *id, const char *first, const char *last, qint64 phone, const Json &scores)
{
    Json record = Json{{"id", id}, {"first_name", first}, {"last_name", last}, {"phone_number", std::to_string(phone)}};
    // Scores become top-level fields of the record; an empty object adds none.
    for (auto it = scores.begin(); it != scores.end(); ++it)
        record[it.key()] = it.value();
    return record;
}
} // namespace

void installDemoCustomers(FakeBackend &backend)
{
    auto customers = std::make_shared<Customers>();
    customers->byPhone.insert(910000000018,
                              customerRecord("cust-walk-in", "Walk-in", "Customer", 910000000018, Json::object()));
    customers->byPhone.insert(
        919876543210, customerRecord("cust-priya", "Priya", "Sharma", 919876543210,
                                     Json{{"credit_score", 86}, {"loyalty_score", 64.5}, {"behaviour_score", 42}}));

    onSignedIn(backend, "POST", QStringLiteral("/view-user-data/"), [customers](const RecordedRequest &r) {
        const Json phone = demoField(r, "phone_number");
        if (!phone.is_number_integer())
            return FakeResponse::envelope(400, nullptr, QStringLiteral("phone_number must be a number"));
        const auto found = customers->byPhone.constFind(phone.get<qint64>());
        if (found == customers->byPhone.constEnd())
            return FakeResponse::envelope(200, Json::array(), QStringLiteral("No user found"));
        return FakeResponse::envelope(200, Json::array({*found}), QStringLiteral("User data fetched"));
    });

    onSignedIn(backend, "POST", QStringLiteral("/add-store-customer/"), [customers](const RecordedRequest &r) {
        const QString text = jsonText(demoField(r, "customer_phone_number"));
        bool ok = false;
        const qint64 phone = text.toLongLong(&ok);
        // Eleven characters is the least accepted, so a bare ten-digit number such as 9876543210
        // is refused.
        if (!ok || text.size() < 11)
            return FakeResponse::envelope(400, nullptr, QStringLiteral("Enter a valid phone number"));
        // An unknown number yields a null record, and only then is an id taken; adding a known
        // number again answers 201 with the record already kept.
        Json record = customers->byPhone.value(phone);
        if (record.is_null()) {
            const std::string id = "cust-" + std::to_string(customers->nextId++);
            record = customerRecord(id.c_str(), "", "", phone, Json::object());
            customers->byPhone.insert(phone, record);
        }
        Json envelope = Json{{"status", 201},
                             {"message", "Customer added"},
                             {"customer_user_id", record["id"]},
                             {"response", Json::array({record})}};
        return FakeResponse::json(201, envelope);
    });
}
