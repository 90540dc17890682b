#include "purchases/purchases_api.h"
#include "core/api_service.h"
#include "core/format.h"
#include "core/log.h"
#include "core/spawn.h"
#include <QNetworkRequest>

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

QCoro::Task<ApiCall::WriteOutcome> PurchasesApi::createEntry(EntryFields fields)
{
    Json body = entryBody(fields);
    return ApiCall::write(ApiCall::Verb::Post, kEntryPath, std::move(body),
                          {.prefix = QStringLiteral("Failed to create purchase entry: "),
                           .rules = {.words = ApiCall::Words::MessageOnly,
                                     .fallback = QStringLiteral("Failed to create order")}});
}

QCoro::Task<ApiCall::WriteOutcome> PurchasesApi::createScannedEntry(EntryFields fields)
{
    Json body = entryBody(fields);
    return ApiCall::write(ApiCall::Verb::Post, kEntryPath, std::move(body),
                          {.prefix = QStringLiteral("Failed to create purchase entry: "),
                           .rules = {.words = ApiCall::Words::ResponseFirst,
                                     .fallback = QStringLiteral("Failed to create purchase entry")}});
}

Json PurchasesApi::registrationBody(const Registration &f)
{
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

QCoro::Task<ApiCall::WriteOutcome> PurchasesApi::registerStore(Registration fields)
{
    Json body = registrationBody(fields);
    return ApiCall::write(ApiCall::Verb::Post, kRegistrationPath, std::move(body),
                          {.prefix = QStringLiteral("Failed to register store: "),
                           .rules = {.words = ApiCall::Words::MessageOnly,
                                     .fallback = QStringLiteral("Failed to create store")}});
}

QString PurchasesApi::pincodeBaseUrl()
{
    const QString fromEnv = qEnvironmentVariable("DORMEK_PINCODE_BASE_URL").trimmed();
    return fromEnv.isEmpty() ? QStringLiteral(DORMEK_DEFAULT_PINCODE_BASE_URL) : fromEnv;
}

QUrl PurchasesApi::pincodeUrl(const QString &baseUrl, const QString &pin)
{
    QString base = baseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl::fromEncoded((base + QStringLiteral("/pincode/")).toUtf8() + QUrl::toPercentEncoding(pin),
                             QUrl::StrictMode);
}

std::optional<PurchasesApi::PinPlace> PurchasesApi::readPinAnswer(const QByteArray &body)
{
    const std::optional<Json> answer = parseJson(body);
    if (!answer || !answer->is_array() || answer->empty())
        return std::nullopt;
    const Json &first = answer->front();
    if (!first.is_object() || first.value("Status", Json()) != Json("Success"))
        return std::nullopt;
    const Json offices = first.value("PostOffice", Json());
    if (!offices.is_array() || offices.empty() || !offices.front().is_object())
        return std::nullopt;
    const Json &office = offices.front();
    if (!office.contains("District") || office["District"].is_null())
        return std::nullopt;
    return PinPlace{jsonString(office, "District"), jsonString(office, "State")};
}

QCoro::Task<std::optional<PurchasesApi::PinPlace>> PurchasesApi::lookUpPincode(QString pin)
{
    try {
        QNetworkRequest request(pincodeUrl(pincodeBaseUrl(), pin));
        ApiService::prepareRequest(request);
        // send() aborts the request once the configured time-out has passed.
        const RawAnswer raw = co_await ApiService::send(request, "GET", std::nullopt);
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
