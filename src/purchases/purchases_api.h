#pragma once
#include "core/api_call.h"
#include "core/json.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

// The manual purchase entry, the registration of a partner store, and the postal PIN-code lookup.
namespace PurchasesApi {
inline const QString kEntryPath = QStringLiteral("/create-purchase-entry/");
inline const QString kRegistrationPath = QStringLiteral("/store-registration-by-store/");

// The purchase register: a page of 200 entries from `offset`, newest first. Its total is the
// back-end's "count"; an answer without its "response" map could not be read. Failures are raised
// under "Failed to fetch purchase entries: ".
inline const QString kRegisterPath = QStringLiteral("/view-purchase-entry/");
inline constexpr int kRegisterPageSize = 200;
Json registerBody(const QString &storeId, const Json &filters, qint64 offset);
QCoro::Task<Page> registerPage(QString storeId, Json filters, qint64 offset);

// Partner stores whose name or GSTIN holds `query`: the maps under "response" of an accepted answer
// (none without one). A refusal raises ApiRefusal, a response that is no list of maps MalformedAnswer,
// every failure under "Failed to search store: ".
inline const QString kStoreSearchPath = QStringLiteral("/search-store/");
QCoro::Task<QList<Json>> searchStores(QString query);

// Catalogue templates matching `query` (page `page`): the maps of the answer's list, which some answers
// put under "response"."data"; none when the answer holds no list. A refusal raises ApiRefusal and a failed
// request its failure, both under "Failed to search products: ".
inline const QString kTemplateSearchPath = QStringLiteral("/product-combinations-templates/");
QCoro::Task<std::optional<QList<Json>>> searchTemplates(QString query, QString storeId, int page);

// A purchase entry as the wizard sends it; `items` are the item payloads in line order.
struct EntryFields
{
    QString storeId;
    QString supplierStoreId;
    QString invoiceNumber;   // as typed, blanks kept
    QString date;            // "yyyy-MM-dd"
    Json items = Json::array();
    QString paymentStatus;   // "PAID", "PARTIAL" or "UNPAID"
    double amountPaid = 0;   // sent rounded to paise
    QString bankAccountId;   // empty: no account chosen, the key stays out
};
Json entryBody(const EntryFields &fields);
// Accepted on envelope 200 or 201; a refusal carries the envelope's "message", else "Failed to
// create order". A failed request raises, its text after "Failed to create purchase entry: ".
QCoro::Task<ApiCall::WriteOutcome> createEntry(const WritePass &pass, EntryFields fields);
// The same entry from the invoice-scan road: a refusal carries the envelope's "response" when it is
// a text, else its "message", else "Failed to create purchase entry".
QCoro::Task<ApiCall::WriteOutcome> createScannedEntry(const WritePass &pass, EntryFields fields);

// A partner store as the registration dialog sends it. With GST off the three GST texts go empty.
struct Registration
{
    QString storeId;
    QString storeName;
    QString legalName;
    QString city;
    QString area;
    QString state;
    qint64 pin = 0;
    bool gstEnabled = false;
    QString gstIn;
    QString gstRegisteredState;
    QString gstRegistrationType;
    QString phoneNumber;
    QString email;
    QString websiteUrl;
};
Json registrationBody(const Registration &fields);
// A supplier registered from its form or from an invoice reading: the GSTIN, registered state and type
// go as given (GST off too), the website stays out, the phone and e-mail only from the form.
Json supplierBody(const Registration &fields, bool withContacts);
// Every registration is read one way: accepted on envelope 200 or 201, the new store under the answer's
// "data" (or "response"). A refusal carries the envelope's "message", else "Failed to create store" (the
// supplier's own `fallback`). A failed request raises, its text after "Failed to register store: ".
// The new store's id comes under "data", at the answer's top or in its record: the places read.
const Places &registrationPlaces();
QCoro::Task<ApiCall::Outcome<Parts>> registerStore(const WritePass &pass, Registration fields);
QCoro::Task<ApiCall::Outcome<Parts>> registerSupplier(const WritePass &pass, Registration fields, bool withContacts, QString fallback);

// The PIN-code service: a build setting that DORMEK_PINCODE_BASE_URL overrides.
QString pincodeBaseUrl();
// GET <base>/pincode/<pin>, the PIN percent-encoded.
QUrl pincodeUrl(const QString &baseUrl, const QString &pin);

struct PinPlace
{
    QString district;
    QString state;
};
// The first post office of a "Success" answer: [{"Status": "Success", "PostOffice": [{"District",
// "State"}]}]; none for anything else.
std::optional<PinPlace> readPinAnswer(const QByteArray &body);
// Looks a PIN up, bounded by the request time-out; never raises: a failure is logged and gives none.
QCoro::Task<std::optional<PinPlace>> lookUpPincode(QString pin);
} // namespace PurchasesApi
