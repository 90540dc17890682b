/*
 * Serves a saved-address list that starts with two seeded records and grows as a client adds more.
 * The list and the counter for new ids sit behind shared pointers that the handlers copy, so they
 * outlive the installing call and last as long as the handlers. Both routes ask the caller's
 * sign-in check first and answer with its refusal when that fails. An added record shows up in the
 * next listing, because both routes work on the same list.
 */
#include "demo/addresses.h"
#include "support/fake_backend.h"
#include <memory>

namespace {
// The first record holds lat and lng as strings and the second as numbers, so a client has to read
// both forms.
Json seededAddresses()
{
    return Json::array(
        {Json{{"id", "addr-1"},        {"address_name", "Home"},          {"attendee_name", "Asha Verma"},
              {"phone_number", 9876543210}, {"address_line_1", "12 MG Road"}, {"address_line_2", "Near Metro Station"},
              {"area", "Indiranagar"}, {"locality", "HAL 2nd Stage"},   {"district", "Bengaluru Urban"},
              {"city", "Bengaluru"},   {"state", "Karnataka"},          {"country", "India"},
              {"pincode", 560038},     {"lat", "12.9784"},              {"lng", "77.6408"},
              {"is_billing", true},    {"is_shipping", true}},
         Json{{"id", "addr-2"},        {"address_name", "Work"},          {"attendee_name", "Asha Verma"},
              {"phone_number", 9876543210}, {"address_line_1", "Shop 4, Sunrise Plaza"}, {"address_line_2", "Linking Road"},
              {"area", "Bandra West"}, {"locality", "Bandra"},          {"district", "Mumbai Suburban"},
              {"city", "Mumbai"},      {"state", "Maharashtra"},        {"country", "India"},
              {"pincode", 400050},     {"lat", 19.0596},                {"lng", 72.8295},
              {"is_billing", true},    {"is_shipping", true}}});
}
} // namespace

void installDemoAddresses(FakeBackend &backend, const std::function<bool(const RecordedRequest &)> &signedIn,
                          const std::function<FakeResponse()> &unauthorised)
{
    auto addresses = std::make_shared<Json>(seededAddresses());
    // The seeds use addr-1 and addr-2, so the first added address becomes addr-3.
    auto nextId = std::make_shared<int>(3);

    backend.onHandler("POST", "/user-address/", [=](const RecordedRequest &r) {
        return signedIn(r) ? FakeResponse::envelope(200, *addresses, QStringLiteral("Addresses fetched")) : unauthorised();
    });

    backend.onHandler("POST", "/add-user-address/", [=](const RecordedRequest &r) {
        if (!signedIn(r))
            return unauthorised();
        const Json body = r.json();
        // The object test comes first because value() on the next step throws on anything but an
        // object. A line of spaces counts as missing.
        if (!body.is_object() || jsonString(body, "address_line_1").trimmed().isEmpty())
            return FakeResponse::envelope(400, nullptr, QStringLiteral("address_line_1 is required"));
        const Json pincode = body.value("pincode", Json());
        // An absent or null pincode passes. A sent one must be a JSON integer from 100000 to
        // 999999, so the string "560038" and the number 99999 are both refused.
        if (!pincode.is_null() && (!pincode.is_number_integer() || pincode.get<qint64>() < 100000 ||
                                   pincode.get<qint64>() > 999999))
            return FakeResponse::envelope(400, nullptr, QStringLiteral("Enter a valid 6-digit pincode"));
        Json record = body;
        // Set after copying the body, so an id sent by the client is overwritten. Refused requests
        // return earlier and use up no number.
        record["id"] = "addr-" + std::to_string((*nextId)++);
        addresses->push_back(record);
        return FakeResponse::envelope(200, record, QStringLiteral("Address added successfully"));
    });
}
