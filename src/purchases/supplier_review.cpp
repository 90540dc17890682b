/*
 * Holds the state of one supplier review and does its requests, without any widget. It reads the
 * supplier and invoice texts out of JSON whose parts may be missing, looks the supplier up by
 * GSTIN and registers it as a store. Status, action and button state are not stored but worked out
 * on each call from the lookup, the write, m_storeIdFound and m_created. lookUp and createSupplier
 * change these, and the changed signal tells listeners to ask again.
 */
#include "purchases/supplier_review.h"
#include "core/store_lists_api.h"
#include "core/api_call.h"
#include "core/api_exception.h"
#include "core/loadable.h"
#include "core/log.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "purchases/purchases_api.h"
#include <QPointer>

namespace {
// Gives the value under key, or a shared null when map is no object or lacks the key, so nested
// reads can be chained without checks. The result is a reference into map and must not outlive it.
const Json &readingPart(const Json &map, const char *key)
{
    static const Json none;
    if (!map.is_object())
        return none;
    const auto it = map.find(key);
    return it == map.end() ? none : *it;
}

QString readingText(const Json &map, const char *key) { return readingPart(map, key).is_null() ? QString() : jsonText(readingPart(map, key)); }
} // namespace

SupplierReview::SupplierReview(Json purchaseData, QString storeId, QObject *parent)
    : QObject(parent), m_data(std::move(purchaseData)), m_storeId(std::move(storeId)),
      m_lookup(new Loadable<std::optional<QString>>(this)), m_write(new WriteOnce(QStringLiteral("supplier"), this))
{
    // Progress of the write and of the lookup both come out as the one changed signal, so a
    // listener needs no connection to either.
    connect(m_write, &WriteOnce::changed, this, &SupplierReview::changed);
    connect(m_lookup, &LoadState::changed, this, &SupplierReview::changed);
    m_lookup->setRetry([this] { spawn(lookUp()); });
    // An answer without a store id counts as empty, which is different from a failed lookup.
    m_lookup->setEmptyWhen([](const std::optional<QString> &found) { return !found; });
    m_details = readingPart(UploadsApi::readingOf(m_data), "supplier_details");
    // Keeps m_details an object even when the reading has no supplier part or one of another type.
    if (!m_details.is_object())
        m_details = Json::object();
}

bool SupplierReview::parseBool(const Json &value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_string())
        return fromStd(value.get<std::string>()).toLower() == QLatin1String("true");
    // Whole numbers only: 1 gives true and 0 false, while 1.0 falls through to false, as does the
    // text "1" above.
    if (value.is_number_integer())
        return value.get<qint64>() != 0;
    return false;
}

std::optional<QString> SupplierReview::extractStoreId(const Json &record)
{
    // The order of the keys is their priority, and an empty text does not stop the search:
    // {"store_id": "", "id": "S7"} gives "S7".
    for (const char *key : {"store_id", "id", "supplier_store_id", "new_store_id", "registered_store_id"}) {
        const Json &value = readingPart(record, key);
        if (!value.is_null() && !jsonText(value).isEmpty())
            return jsonText(value);
    }
    return std::nullopt;
}

SupplierReview::Registration SupplierReview::registrationOf(const Json &purchaseData)
{
    const Json &details = readingPart(UploadsApi::readingOf(purchaseData), "supplier_details");
    const Json &address = readingPart(details, "supplier_address_details");
    Registration r;
    r.storeName = readingText(details, "supplier_name");
    // A missing legal name is replaced by the store name; an empty one is kept empty.
    r.legalName = readingPart(details, "supplier_legal_business_name").is_null() ? r.storeName
                                                                           : readingText(details, "supplier_legal_business_name");
    r.city = readingText(address, "supplier_city");
    r.area = readingText(address, "supplier_locality");
    r.state = readingText(address, "supplier_state");
    bool whole = false;
    // "560001" converts and is sent as 560001; "560 001" does not convert as a whole, so whole is
    // false and the PIN becomes 0.
    const qint64 pin = readingText(address, "supplier_pincode").toLongLong(&whole);
    r.pin = whole ? pin : 0;   // the page edits nothing: an unreadable PIN goes as 0
    r.gstIn = readingText(details, "supplier_gst_in");
    // Derived from the GSTIN alone: having one means GST is enabled.
    r.gstEnabled = !r.gstIn.isEmpty();
    r.gstRegistrationType = readingPart(details, "supplier_gst_registration_type").is_null()
                                ? QStringLiteral("regular")
                                : readingText(details, "supplier_gst_registration_type").toLower();
    return r;
}

QString SupplierReview::shown(const char *key, const QString &absent) const
{
    return readingPart(m_details, key).is_null() ? absent : jsonText(readingPart(m_details, key));
}

QString SupplierReview::address() const
{
    const Json &address = readingPart(m_details, "supplier_address_details");
    QStringList parts;
    for (const char *key : {"supplier_address_line_1", "supplier_address_line_2", "supplier_locality", "supplier_city",
                            "supplier_state", "supplier_pincode", "supplier_country"}) {
        // Empty parts are dropped so that no stray commas appear: "12 Main Road", no second line,
        // "Pune" and "411001" give "12 Main Road, Pune, 411001".
        const QString part = readingText(address, key);
        if (!part.isEmpty())
            parts << part;
    }
    return parts.isEmpty() ? QStringLiteral("N/A") : parts.join(QStringLiteral(", "));
}

QString SupplierReview::accountNumber() const
{
    const QString number = readingText(readingPart(m_details, "supplier_bank_details"), "account_number");
    // An account number of "0" is treated as none.
    return number.isEmpty() || number == QLatin1String("0") ? QStringLiteral("N/A") : number;
}

QString SupplierReview::ifsc() const
{
    const QString code = readingText(readingPart(m_details, "supplier_bank_details"), "ifsc");
    return code.isEmpty() ? QStringLiteral("N/A") : code;
}

QString SupplierReview::invoiceText(const char *key) const
{
    const Json &value = readingPart(UploadsApi::readingOf(m_data), key);
    return value.is_null() ? QStringLiteral("N/A") : jsonText(value);
}

std::optional<QString> SupplierReview::reconciliationWarning() const
{
    const Json &reconciliation = readingPart(UploadsApi::readingOf(m_data), "extraction_reconciliation");
    // Only a JSON true silences the warning. If the flag is missing, false or the text "true", the
    // note decides, and it must be a non-empty text.
    if (readingPart(reconciliation, "is_reconciled") == Json(true))
        return std::nullopt;
    const Json &note = readingPart(reconciliation, "reconciliation_note");
    if (!note.is_string() || note.get<std::string>().empty())
        return std::nullopt;
    return fromStd(note.get<std::string>());
}

bool SupplierReview::shouldLookUp() const
{
    return parseBool(readingPart(m_details, "supplier_already_exists")) && !readingText(m_details, "supplier_gst_in").isEmpty();
}

bool SupplierReview::isSearching() const { return m_lookup->isLoading(); }

SupplierReview::Status SupplierReview::status() const
{
    // The order matters. A running lookup hides an older result, and a known or created supplier
    // stays Found even if a later lookup fails, so Unchecked is left for a supplier nothing is
    // known about.
    if (isSearching())
        return Status::Checking;
    if (isIdentified() || m_created)
        return Status::Found;
    return m_lookup->hasFailed() ? Status::Unchecked : Status::New;
}

bool SupplierReview::isCreating() const { return m_write->isBusy(); }

bool SupplierReview::actionEnabled() const
{
    if (isSearching() || m_write->isBusy() || status() == Status::Unchecked)
        return false;
    // Continuing needs no more than the checks above; registering also needs the write to be open
    // still, which keeps it from being sent twice.
    return action() != Action::CreateSupplier || m_write->isOpen();
}

SupplierReview::Action SupplierReview::action() const
{
    if (m_write->isBusy())
        return Action::Busy;
    // A registration that answered no id is not offered again: Continue looks the store up instead.
    return isIdentified() || m_created ? Action::ContinueToProducts : Action::CreateSupplier;
}

// Returns at once without a GSTIN or while another lookup runs, so callers must test
// isIdentified() afterwards instead of taking the return as success.
QCoro::Task<> SupplierReview::lookUp()
{
    const QString gstin = readingText(m_details, "supplier_gst_in");
    if (gstin.isEmpty() || isSearching())
        co_return;
    // A refusal is not "no such supplier": registering then could make the store twice.
    auto ask = [gstin]() -> QCoro::Task<std::optional<QString>> {
        std::optional<QString> found;
        try {
            const QList<Json> stores = co_await PurchasesApi::searchStores(gstin);
            for (const Json &store : stores) {
                // The search may return other stores too, so the GSTIN is compared here, with
                // "27ab" equal to "27AB". The first match ends the loop even if it carries no
                // usable id.
                if (readingText(store, "gst_in").compare(gstin, Qt::CaseInsensitive) == 0) {
                    found = extractStoreId(store);
                    break;
                }
            }
        } catch (...) {
            qCDebug(lcConsole).noquote() << QStringLiteral("Supplier lookup failed: ") + exceptionText(std::current_exception());
            // Passed on so that the load ends as failed and status() gives Unchecked. Returning an
            // empty result instead would read as New and offer a registration.
            throw;
        }
        qCDebug(lcConsole).noquote() << QStringLiteral("Supplier lookup for %1: %2").arg(gstin, found.value_or(QStringLiteral("none")));
        co_return found;
    };
    Loadable<std::optional<QString>>::Ends ends;
    ends.answered = [this](const std::optional<QString> &found) {
        // An answer without an id leaves an id found earlier in place.
        if (found)
            m_storeIdFound = *found;
    };
    co_await m_lookup->load(std::move(ask), gstin, std::move(ends));
}

// Sends the registration through m_write and turns its end into an Outcome. It refuses to start
// during a lookup, which may be about to find the same supplier.
QCoro::Task<SupplierReview::Outcome> SupplierReview::createSupplier()
{
    if (isSearching())
        co_return Outcome{};
    QPointer<SupplierReview> self(this);
    const Registration r = registrationOf(m_data);
    PurchasesApi::Registration fields;
    fields.storeId = m_storeId;
    fields.storeName = r.storeName;
    fields.legalName = r.legalName;
    fields.city = r.city;
    fields.area = r.area;
    fields.state = r.state;
    fields.pin = r.pin;
    fields.gstEnabled = r.gstEnabled;
    fields.gstIn = r.gstIn;
    // The reading has a single state for the supplier, so the address and the GST registration
    // share it.
    fields.gstRegisteredState = r.state;
    fields.gstRegistrationType = r.gstRegistrationType;
    const auto send = [fields](const WritePass &pass) {
        return PurchasesApi::registerSupplier(pass, fields, false, QStringLiteral("Failed to create supplier"));
    };
    const WriteResult<ApiCall::Outcome<Parts>> result = co_await m_write->run<ApiCall::Outcome<Parts>>(send);
    // The review may have been destroyed during the request; the callbacks and members below would
    // then be gone.
    if (!self)
        co_return Outcome{};
    // Starts as Ignored and is returned as such if neither callback below sets it.
    Outcome unsaved;
    const auto refused = [&unsaved](const QString &text) { unsaved = {Outcome::Refused, text}; };
    const auto maybe = [this, &unsaved](const QString &text) {
        // What shows whether it was made: the lookup by GSTIN.
        spawn(lookUp());
        unsaved = {Outcome::MaybeSaved, text};
    };
    if (!settleWrite(result, {.unsaved = refused, .maybeSaved = maybe}) || !result.saved())
        co_return unsaved;
    const Parts &answer = *result.value->record;
    // The id is looked for in the answer's record, then under "/data", then in the places listed
    // by registrationPlaces().
    std::optional<QString> id;
    if (answer.record().is_object())
        id = extractStoreId(answer.record());
    if (!id && answer.at("/data").is_object())
        id = extractStoreId(answer.at("/data"));
    if (!id) {
        Json top = Json::object();
        for (const std::string &place : PurchasesApi::registrationPlaces())
            if (const Json *value = answer.find(place))
                top[place.substr(1)] = *value;
        id = extractStoreId(top);
    }
    // Set even without an id, so that action() offers Continue and not a second registration.
    m_created = true;
    if (id)
        m_storeIdFound = *id;
    // Emitted after both members are set, so listeners see the flag and the id together.
    Q_EMIT changed();
    co_return Outcome{id ? Outcome::Closed : Outcome::NoId, id.value_or(QString())};
}
