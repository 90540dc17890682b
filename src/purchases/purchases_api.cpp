/*
 * Builds the JSON bodies for the store, catalogue, purchase and registration calls, sends them
 * through ApiCall and reads what comes back. Body builders are plain functions kept apart from the
 * senders, so the two entry calls share one body and both registrations share one sender. Reads
 * give records, while writes take the caller's WritePass and hand back an outcome. The PIN-code
 * lookup stands apart: it calls a foreign service at a configurable address and turns each failure
 * into an empty result. No state is kept between calls apart from one constant table of places.
 */
#include "purchases/purchases_api.h"
#include "core/api_call.h"
#include "core/format.h"
#include "core/log.h"
#include "core/spawn.h"

QCoro::Task<QList<Json>> PurchasesApi::searchStores(QString query)
{
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to search store: ")};
    return ApiCall::list(ApiCall::ReadVerb::Post, kStoreSearchPath, Json::object({{"query", toStd(query)}}), options);
}

// Two empty-looking results differ here: nullopt means the answer held no list, while an empty
// list means the list held no maps. Callers must test the optional before counting records.
QCoro::Task<std::optional<QList<Json>>> PurchasesApi::searchTemplates(QString query, QString storeId, int page)
{
    Json body = Json::object({{"query", toStd(query)}, {"store_id", toStd(storeId)}, {"store_access", true},
                              {"page", page}, {"lat", 0}, {"lng", 0}, {"is_store", false}, {"customer_user_id", ""}});
    // A refusal is a failure the sheet says with Retry, never "no products".
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to search products: "),
                                   .rules = {.statusOptional = true}};
    const Json response = co_await ApiCall::read(ApiCall::ReadVerb::Post, kTemplateSearchPath, std::move(body), options);
    // An object is unwrapped through "data" and anything else is taken as the list itself. An
    // object without "data" becomes null, which fails the array test below and gives nullopt.
    const Json list = response.is_object() ? response.value("data", Json()) : response;
    if (!list.is_array())
        co_return std::nullopt;
    // Entries that are not maps are dropped silently, so [{"id": 1}, 5] gives one record. The size
    // of the result therefore can't tell how many entries the back-end sent.
    QList<Json> found;
    for (const Json &record : list)
        if (record.is_object())
            found.append(record);
    co_return found;
}

// `offset` counts entries, not pages: with 200 to a page, the third page starts at 400. The sort
// is fixed here because paging by offset relies on the same order in each request.
Json PurchasesApi::registerBody(const QString &storeId, const Json &filters, qint64 offset)
{
    return Json::object({{"store_id", toStd(storeId)}, {"store_access", true}, {"filters", filters},
                         {"sort_by", "date"}, {"sort_order", "desc"}, {"limit", kRegisterPageSize},
                         {"offset", offset}});
}

// The arguments are taken by value because this coroutine suspends at the await, and a reference
// to a caller's temporary could be dead by then.
QCoro::Task<Page> PurchasesApi::registerPage(QString storeId, Json filters, qint64 offset)
{
    Json body = registerBody(storeId, filters, offset);
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to fetch purchase entries: "),
                                   .rules = {.wholeEnvelope = true}};
    // These paths start at the top of the envelope, which is why `wholeEnvelope` is set above; the
    // two have to change together.
    const ApiCall::PageShape shape{.records = "/response/vouchers", .total = "/response/count",
                                   .otherCounts = {"/response/returned"}};
    // The next page is judged by the records received, not by the page size. With a count of 550,
    // offset 200 and 200 records give 400 < 550, so there is more; offset 400 and 150 records give
    // 550 < 550, so paging ends. A missing total counts as 0 and also ends it.
    Page page = co_await ApiCall::page(ApiCall::ReadVerb::Post, kRegisterPath, std::move(body), options, shape);
    // A page that brings nothing ends the paging even when the count promises more.
    page.hasNext = !page.records.empty() && offset + qint64(page.records.size()) < page.total.value_or(0);
    co_return page;
}

// Both entry calls send this body, so a key changed here changes the wizard's entry and the
// scanned one alike.
Json PurchasesApi::entryBody(const EntryFields &fields)
{
    Json body = Json::object({{"store_id", toStd(fields.storeId)},
                              {"store_access", true},
                              {"purchased_from_store_id", toStd(fields.supplierStoreId)},
                              {"supplier_invoice_id", toStd(fields.invoiceNumber)},
                              {"date", toStd(fields.date)},
                              {"items", fields.items},
                              {"auto_post", true},
                              {"payment_status", toStd(fields.paymentStatus)},
                              {"amount_paid", Format::money(fields.amountPaid)},
                              {"status", "PENDING"}});
    if (!fields.bankAccountId.isEmpty())
        body["payment_method_store_bank_id"] = toStd(fields.bankAccountId);
    return body;
}

QCoro::Task<ApiCall::WriteOutcome> PurchasesApi::createEntry(const WritePass &pass, EntryFields fields)
{
    Json body = entryBody(fields);
    return ApiCall::write(pass, ApiCall::WriteVerb::Post, kEntryPath, std::move(body),
                          {.prefix = QStringLiteral("Failed to create purchase entry: "),
                           .rules = {.words = ApiCall::Words::MessageOnly,
                                     .fallback = QStringLiteral("Failed to create order")}});
}

// Differs from createEntry only in how a refusal is worded: path, body and failure prefix are the
// same.
QCoro::Task<ApiCall::WriteOutcome> PurchasesApi::createScannedEntry(const WritePass &pass, EntryFields fields)
{
    Json body = entryBody(fields);
    return ApiCall::write(pass, ApiCall::WriteVerb::Post, kEntryPath, std::move(body),
                          {.prefix = QStringLiteral("Failed to create purchase entry: "),
                           .rules = {.words = ApiCall::Words::ResponseFirst,
                                     .fallback = QStringLiteral("Failed to create purchase entry")}});
}

Json PurchasesApi::registrationBody(const Registration &f)
{
    // With GST off the three keys still go out, holding empty texts, so the body has the same keys
    // either way.
    const bool gst = f.gstEnabled;
    return Json::object({{"store_id", toStd(f.storeId)},
                         {"store_access", true},
                         {"store_name", toStd(f.storeName)},
                         {"legal_name", toStd(f.legalName)},
                         {"city", toStd(f.city)},
                         {"area", toStd(f.area)},
                         {"state", toStd(f.state)},
                         {"pin", f.pin},
                         {"is_gst_enabled", gst},
                         {"gst_in", gst ? toStd(f.gstIn) : std::string()},
                         {"gst_registered_state", gst ? toStd(f.gstRegisteredState) : std::string()},
                         {"gst_registration_type", gst ? toStd(f.gstRegistrationType) : std::string()},
                         {"phone_number", toStd(f.phoneNumber)},
                         {"email", toStd(f.email)},
                         {"website_url", toStd(f.websiteUrl)}});
}

Json PurchasesApi::supplierBody(const Registration &f, bool withContacts)
{
    Json body = Json::object({{"store_id", toStd(f.storeId)},
                         {"store_access", true},
                         {"store_name", toStd(f.storeName)},
                         {"legal_name", toStd(f.legalName)},
                         {"city", toStd(f.city)},
                         {"area", toStd(f.area)},
                         {"state", toStd(f.state)},
                         {"pin", f.pin},
                         {"is_gst_enabled", f.gstEnabled},
                         {"gst_in", toStd(f.gstIn)},
                         {"gst_registered_state", toStd(f.gstRegisteredState)},
                         {"gst_registration_type", toStd(f.gstRegistrationType)}});
    // Without contacts the two keys are absent; with them, a blank phone or e-mail is still sent
    // as an empty text.
    if (withContacts) {
        body["phone_number"] = toStd(f.phoneNumber);
        body["email"] = toStd(f.email);
    }
    return body;
}

namespace {
// The one road for registrations: path, refusal wording and the places of the new store's id are
// set here, so the two callers differ only in body and fallback text.
QCoro::Task<ApiCall::Outcome<Parts>> sendRegistration(const WritePass &pass, Json body, QString fallback)
{
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to register store: "),
                                   .rules = {.words = ApiCall::Words::MessageOnly, .fallback = std::move(fallback)}};
    return ApiCall::write(pass, ApiCall::WriteVerb::Post, PurchasesApi::kRegistrationPath, std::move(body), options,
                          PurchasesApi::registrationPlaces());
}
} // namespace

const Places &PurchasesApi::registrationPlaces()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold it.
    static const Places places{"/data",           "/store_id",     "/id", "/supplier_store_id",
                               "/new_store_id",   "/registered_store_id"};
    return places;
}

QCoro::Task<ApiCall::Outcome<Parts>> PurchasesApi::registerStore(const WritePass &pass, Registration fields)
{
    return sendRegistration(pass, registrationBody(fields), QStringLiteral("Failed to create store"));
}

QCoro::Task<ApiCall::Outcome<Parts>> PurchasesApi::registerSupplier(const WritePass &pass, Registration fields, bool withContacts,
                                                                  QString fallback)
{
    return sendRegistration(pass, supplierBody(fields, withContacts), std::move(fallback));
}

QString PurchasesApi::pincodeBaseUrl()
{
    // The variable is read at each call, and one holding only blanks counts as unset.
    const QString fromEnv = qEnvironmentVariable("DORMEK_PINCODE_BASE_URL").trimmed();
    return fromEnv.isEmpty() ? QStringLiteral(DORMEK_DEFAULT_PINCODE_BASE_URL) : fromEnv;
}

QUrl PurchasesApi::pincodeUrl(const QString &baseUrl, const QString &pin)
{
    QString base = baseUrl;
    // Drops every trailing slash, so a base ending in "//" still gives a single slash before
    // "pincode".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // The PIN is encoded before the URL is parsed, so a "/" typed in it becomes "%2F" and can't
    // add a path segment. The base is taken as already encoded, and strict parsing gives an
    // invalid URL when it is malformed.
    return QUrl::fromEncoded((base + QStringLiteral("/pincode/")).toUtf8() + QUrl::toPercentEncoding(pin),
                             QUrl::StrictMode);
}

// Only the first element and its first post office are looked at; later ones are ignored even when
// the first is unusable.
std::optional<PurchasesApi::PinPlace> PurchasesApi::readPinAnswer(const QByteArray &body)
{
    const std::optional<Json> answer = parseJson(body);
    // The emptiness test must come before front(), which is undefined on an empty array.
    if (!answer || !answer->is_array() || answer->empty())
        return std::nullopt;
    const Json &first = answer->front();
    // value() throws on anything but an object, so the type is tested first. A missing "Status"
    // becomes null and fails the comparison.
    if (!first.is_object() || first.value("Status", Json()) != Json("Success"))
        return std::nullopt;
    const Json offices = first.value("PostOffice", Json());
    if (!offices.is_array() || offices.empty() || !offices.front().is_object())
        return std::nullopt;
    const Json &office = offices.front();
    // `office` is const, and indexing a const object by a missing key is undefined, so contains()
    // has to come first. Only the district is required; the state isn't checked here.
    if (!office.contains("District") || office["District"].is_null())
        return std::nullopt;
    return PinPlace{jsonString(office, "District"), jsonString(office, "State")};
}

QCoro::Task<std::optional<PurchasesApi::PinPlace>> PurchasesApi::lookUpPincode(QString pin)
{
    // The try spans the request and the reading of its answer, so an exception from either ends in
    // the log and an empty result.
    try {
        // The post offices' own answer, bounded by the configured time-out.
        const RawAnswer raw = co_await ApiCall::foreign(ApiCall::ForeignVerb::Get, pincodeUrl(pincodeBaseUrl(), pin));
        // Any status but 200 ends the lookup before the body is parsed, so an error page is logged
        // by its number.
        if (raw.status != 200) {
            qCDebug(lcConsole).noquote() << QStringLiteral("Error fetching location: HTTP %1").arg(raw.status);
            co_return std::nullopt;
        }
        std::optional<PinPlace> place = readPinAnswer(raw.body);
        if (!place)
            qCDebug(lcConsole).noquote() << QStringLiteral("Error fetching location: no post office in the answer");
        co_return place;
    } catch (...) {
        qCDebug(lcConsole).noquote() << QStringLiteral("Error fetching location: ") +
                                             exceptionText(std::current_exception());
    }
    co_return std::nullopt;
}
