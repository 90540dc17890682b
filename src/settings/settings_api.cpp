/*
 * Builds the JSON bodies of the settings requests, sends them through ApiCall and turns the
 * answers into maps, lists or small outcome values. A call typically runs in three steps: a plain
 * body builder, the request under rules that say which status counts and whose words to show, then
 * a check of the answer's shape. Reads raise when the part they need is missing, while writes
 * mostly hand the verdict back; createStaff goes further and folds its failures into its outcome.
 * No state is kept between calls beyond constants, so ids and lists must be passed in again each
 * time. Ids that came from the back-end mostly stay Json, so they return in the type they had.
 */
#include "settings/settings_api.h"
#include "core/failure_words.h"
#include "core/format.h"
#include "core/readable_records.h"
#include <QRegularExpression>

namespace SettingsApi {

namespace {
// Some paths serve reading and writing alike: kAlertsPath both fetches and changes the switches,
// and kLinkQrPath both lists the codes and registers one. There the body tells the requests apart,
// so path and body builder have to be changed together.
const QString kStoresPath = QStringLiteral("/user-stores/");
const QString kRegistrationPath = QStringLiteral("/store-registration/");
const QString kAlertsPath = QStringLiteral("/update-store-settings/");
const QString kStickerPath = QStringLiteral("/generate-qr-code-sticker/");
const QString kLinkQrPath = QStringLiteral("/link-qr-to-store/");
const QString kLinkedQrStorePath = QStringLiteral("/get-store-id-from-linked-qr/");

// A value of a map that says something: present, not null and not an empty text.
std::optional<QString> wordsAt(const Json &map, const char *key)
{
    if (!map.is_object())
        return std::nullopt;
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return std::nullopt;
    // The value goes through jsonText first and is tested afterwards, so emptiness is judged on
    // the text a user would see rather than on the JSON type.
    const QString text = jsonText(*it);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}
} // namespace

Json storeInfoBody(const QString &storeId) { return Json{{"store_id", toStd(storeId)}, {"store_access", true}}; }

QCoro::Task<Json> fetchStoreInfo(QString storeId)
{
    // This back-end answers a 201 here only when something went another way.
    const ApiCall::Options okOnly{.rules = {.accept = ApiCall::Accept::OkOnly}};
    Json record = co_await ApiCall::read(ApiCall::ReadVerb::Post, kStoresPath, storeInfoBody(storeId), okOnly);
    // Null has to be tested before the map check, since a JSON null is not an object either: it
    // means "no record" and becomes {}, whereas a list or a text raises.
    if (record.is_null())
        co_return Json::object();
    if (!record.is_object())
        throw MalformedAnswer("FormatException: the store record is not a map");
    co_return record;
}

UploadOutcome uploadOutcomeOf(const ApiCall::WriteOutcome &written, const Parts &answer)
{
    // A missing, null or empty "message" does not spoil an accepted upload; it merely brings the
    // standard sentence. For a refusal the words were already picked under kUploadRules, so the
    // answer is not searched again.
    if (written.accepted)
        return {true, wordsAt(answer.record(), "message").value_or(QStringLiteral("KYC documents updated successfully"))};
    return {false, written.message};
}

// The strings and the document list are taken by value and live in the coroutine's frame, but
// `pass` is a reference: the caller must keep it alive until the task has finished.
QCoro::Task<UploadOutcome> submitKycDocuments(const WritePass &pass, QString storeId, QList<QPair<QString, QString>> documents)
{
    const FormFields fields{{QStringLiteral("store_id"), storeId}};
    const ApiCall::Options options{.rules = kUploadRules};
    const Places places;   // out of the co_await (GCC 12)
    const ApiCall::Outcome<Parts> written = co_await ApiCall::writeForm(pass, ApiCall::WriteVerb::Put, kRegistrationPath, fields,
                                                                       documents, options, places);
    co_return uploadOutcomeOf(written, *written.record);
}

Json alertReadBody(const QString &storeId)
{
    // Reading is an update that names no switch: the same PUT as a change, with an empty map where
    // the change would stand.
    return Json{{"store_id", toStd(storeId)}, {"data_to_be_updated", Json::object()}, {"view", true}};
}

Json alertChangeBody(const QString &storeId, const QString &key, bool value)
{
    // The doubled inner braces make a map with one entry: key "sms" and value true give {"sms":
    // true}. With single braces the JSON library would build the list ["sms", true] instead.
    return Json{{"store_id", toStd(storeId)}, {"data_to_be_updated", Json{{toStd(key), value}}}, {"view", true}};
}

QCoro::Task<Json> fetchAlertSettings(QString storeId)
{
    // The switches come beside "response", and an answer may carry no envelope status at all.
    const ApiCall::Options statusOptional{.rules = {.statusOptional = true}};
    const Places places{"/current_state"};   // out of the co_await (GCC 12)
    const Parts answer =
        co_await ApiCall::readParts(ApiCall::ReadVerb::Put, kAlertsPath, alertReadBody(storeId), statusOptional, places);
    // Absent and null are reported alike, while a value of another type gets its own message, so
    // the two failures can be told apart. An empty map passes and is returned as it is.
    const Json *state = answer.find("/current_state");
    if (!state || state->is_null())
        throw MalformedAnswer("FormatException: the answer has no current_state");
    if (!state->is_object())
        throw MalformedAnswer("FormatException: the answer's current_state is not a map");
    co_return *state;
}

// No coroutine itself: the body is built at once and the task of ApiCall::write is handed on, so
// `storeId` and `key` need not outlive this call.
QCoro::Task<ApiCall::WriteOutcome> changeAlertSetting(const WritePass &pass, QString storeId, QString key, bool value)
{
    // Nothing of the answer is read beyond its verdict.
    return ApiCall::write(pass, ApiCall::WriteVerb::Put, kAlertsPath, alertChangeBody(storeId, key, value),
                          {.rules = {.statusOptional = true}});
}

// ---- order methods and payment methods ----

namespace {
// One path per kind carries listing, creating, editing and switching; the verb and the body make
// the difference.
QString methodPath(MethodKind kind)
{
    return kind == MethodKind::Order ? QStringLiteral("/order-method-settings/") : QStringLiteral("/payment-method/");
}

const char *methodIdKey(MethodKind kind) { return kind == MethodKind::Order ? "order_method_id" : "payment_method_id"; }
} // namespace

Json methodListBody(MethodKind kind, const QString &storeId)
{
    // The order path also creates, so the body states "create": false and sends empty creation
    // data to mark a plain read.
    if (kind == MethodKind::Order)
        return Json{{"view", true}, {"create", false}, {"order_method_creation_data", Json::object()},
                    {"store_id", toStd(storeId)}};
    // A limit of 500 asks for the payment methods in one go, which suits fetchMethods: it requests
    // a single page and never a second one.
    return Json{{"view", true}, {"store_id", toStd(storeId)}, {"query", Json::object()}, {"order_by", "id"},
                {"limit", 500}};
}

Json methodTemplatesBody(MethodKind kind, const QString &storeId)
{
    if (kind == MethodKind::Order)
        return Json{{"query", Json::object()}, {"store_id", toStd(storeId)}};
    return Json{{"store_id", toStd(storeId)}};
}

// `methodId` stays Json so that it goes back exactly as it came: 7 is sent as the number 7 and "7"
// as a text. Turning it into a QString on the way would lose that difference.
Json methodSwitchBody(MethodKind kind, const QString &storeId, const Json &methodId, bool value)
{
    return Json{{"store_id", toStd(storeId)}, {methodIdKey(kind), methodId},
                {"data_to_be_updated", Json{{"is_enabled", value}}}};
}

Json paymentMethodUpdateBody(const QString &storeId, const Json &methodId, bool passCharges)
{
    // Only the charges flag is named, so this body cannot switch the method on or off;
    // methodSwitchBody does that through "is_enabled".
    return Json{{"store_id", toStd(storeId)}, {"payment_method_id", methodId},
                {"data_to_be_updated", Json{{"levy_payment_gateway_charges_on_customer", passCharges}}}};
}

// The template's id is always sent as a text here, unlike the method ids of the update bodies,
// which keep their JSON type.
Json paymentMethodCreateBody(const QString &storeId, bool passCharges, const QString &templateId)
{
    return Json{{"store_id", toStd(storeId)},
                {"create", true},
                {"view", false},
                {"payment_method_creation_data", Json{{"levy_payment_gateway_charges_on_customer", passCharges},
                                                      {"payment_method_template_id", toStd(templateId)}}}};
}

// Records and templates of a kind share this key: fetchMethods and fetchMethodTemplates both use
// it to decide whether an entry has a name.
const char *methodNameKey(MethodKind kind)
{
    return kind == MethodKind::Order ? "order_method_name" : "payment_method_name";
}

QCoro::Task<ReadList> fetchMethods(MethodKind kind, QString storeId)
{
    const QString fallback = kind == MethodKind::Order ? QStringLiteral("Failed to load order methods")
                                                       : QStringLiteral("Failed to load payment methods");
    // An accepted answer without its list is none the tab can read, never "no methods".
    const ApiCall::Options callOptions{.rules = {.fallback = fallback, .wholeEnvelope = true}};
    ApiCall::PageShape shape;
    // Order methods sit under a key of their own; for payment methods the shape keeps its default
    // place for the records.
    if (kind == MethodKind::Order)
        shape.records = "/order_methods";
    const Page page = co_await ApiCall::page(ApiCall::ReadVerb::Post, methodPath(kind), methodListBody(kind, storeId),
                                             callOptions, shape);
    // Each entry is either kept or counted, so the two numbers add up to the page's length: five
    // entries, one of them without a name, give four records and skipped = 1. A caller can thus
    // tell an empty list from one whose entries could not be used.
    ReadList list;
    for (const Json &record : page.records) {
        if (hasRecordId(record) && hasRecordName(record, methodNameKey(kind)))
            list.records.append(record);
        else
            ++list.skipped;
    }
    co_return list;
}

QCoro::Task<QList<Json>> fetchMethodTemplates(MethodKind kind, QString storeId)
{
    const QString path = kind == MethodKind::Order ? QStringLiteral("/order-method-template/")
                                                   : QStringLiteral("/payment-method-template/");
    QList<Json> listed = co_await ApiCall::list(ApiCall::ReadVerb::Post, path, methodTemplatesBody(kind, storeId));
    // A template without its id or name could only be offered as "Unknown".
    listed.removeIf([kind](const Json &entry) { return !hasRecordId(entry) || !hasRecordName(entry, methodNameKey(kind)); });
    co_return listed;
}

// `kind` picks only the path and `create` only the verb. The body is sent unchecked, so it must
// have been built for the same kind and the same purpose.
QCoro::Task<ApiCall::WriteOutcome> saveMethod(const WritePass &pass, MethodKind kind, bool create, Json body)
{
    return ApiCall::write(pass, create ? ApiCall::WriteVerb::Post : ApiCall::WriteVerb::Put, methodPath(kind), std::move(body));
}

QCoro::Task<ApiCall::WriteOutcome> switchMethod(const WritePass &pass, MethodKind kind, QString storeId, Json methodId, bool value)
{
    return ApiCall::write(pass, ApiCall::WriteVerb::Put, methodPath(kind), methodSwitchBody(kind, storeId, methodId, value),
                          {.rules = {.fallback = QStringLiteral("Failed to update status")}});
}

// ---- the store's QR stickers ----

Json stickerBody(const QString &storeId) { return Json{{"store_id", toStd(storeId)}}; }

Json linkedQrListBody(const QString &storeId) { return Json{{"store_id", toStd(storeId)}, {"list", true}}; }

// Goes to the same path with the same verb as linkedQrListBody; "qr_id" alone makes it a
// registration. "list": true asks for the codes in the same answer, which is where registrationOf
// looks for them.
Json registerQrBody(const QString &storeId, const QString &qrId)
{
    return Json{{"store_id", toStd(storeId)}, {"qr_id", toStd(qrId)}, {"list", true}};
}

Json verifyQrBody(const QString &qrId) { return Json{{"qr_id", toStd(qrId)}}; }

QCoro::Task<std::optional<QString>> fetchStickerUrl(QString storeId)
{
    // The address comes beside the envelope's own keys; an answer without it is none the card can read.
    const ApiCall::Options callOptions{.rules = {.wholeEnvelope = true}};
    const Places places{"/url"};   // out of the co_await (GCC 12)
    const Parts answer =
        co_await ApiCall::readParts(ApiCall::ReadVerb::Post, kStickerPath, stickerBody(storeId), callOptions, places);
    const Json *url = answer.find("/url");
    // Three cases are kept apart: an absent "url" raises, a null one means that there is no
    // sticker, and a number or a map raises too. Null must be handled before the text check, which
    // it would fail.
    if (!url)
        throw MalformedAnswer("FormatException: the answer holds no sticker address");
    if (url->is_null())
        co_return std::nullopt;
    if (!url->is_string())
        throw MalformedAnswer("FormatException: the sticker address is not a text");
    // Trimmed before the emptiness test, so a "url" of nothing but blanks counts as no sticker
    // rather than as an address.
    const QString text = fromStd(url->get<std::string>()).trimmed();
    if (text.isEmpty())
        co_return std::nullopt;
    co_return text;
}

// All or nothing: a single entry that is no map rejects the whole list, where fetchMethods would
// leave it out and count it. An empty list is a valid answer and comes back as []. The null
// pointer stands for an answer without a "list".
Json linkedQrsOf(const Json *list)
{
    if (!list || !list->is_array())
        throw MalformedAnswer("FormatException: the answer holds no list of linked codes");
    for (const Json &entry : *list) {
        if (!entry.is_object())
            throw MalformedAnswer("FormatException: a linked QR entry is not a map");
    }
    return *list;
}

QCoro::Task<Json> fetchLinkedQrs(QString storeId)
{
    const ApiCall::Options callOptions{.rules = {.wholeEnvelope = true}};
    const Places places{"/list"};   // out of the co_await (GCC 12)
    const Parts answer =
        co_await ApiCall::readParts(ApiCall::ReadVerb::Post, kLinkQrPath, linkedQrListBody(storeId), callOptions, places);
    co_return linkedQrsOf(answer.find("/list"));
}

QrRegistration registrationOf(const ApiCall::WriteOutcome &written, const Parts &answer)
{
    if (!written.accepted)
        return {false, written.message, std::nullopt};
    // An accepted registration stays accepted when no list came with it. The empty optional then
    // says "list unknown", which differs from an empty list, meaning that no codes are linked.
    const Json *list = answer.find("/list");
    if (!list || !list->is_array())
        return {true, {}, std::nullopt};
    return {true, {}, linkedQrsOf(list)};
}

QCoro::Task<QrRegistration> registerQr(const WritePass &pass, QString storeId, QString qrId)
{
    const ApiCall::Options callOptions{
        .rules = {.words = ApiCall::Words::ResponseFirst, .fallback = QStringLiteral("Failed to register QR.")}};
    const Places places{"/list"};   // out of the co_await (GCC 12)
    const ApiCall::Outcome<Parts> written = co_await ApiCall::write(
        pass, ApiCall::WriteVerb::Post, kLinkQrPath, registerQrBody(storeId, qrId), callOptions, places);
    co_return registrationOf(written, *written.record);
}

namespace {
// Ends in a blank because the reason is appended directly; verificationOf and the catch branch of
// verifyQr both build on it.
const QString kVerifyLead = QStringLiteral("Could not verify QR: ");
} // namespace

QrVerification verificationOf(const ApiCall::WriteOutcome &written, const Parts &answer)
{
    // The store the code is linked to comes at the answer's top.
    Json data = Json::object();
    // These names mirror the places verifyQr asks for: "store_id" is looked up as "/store_id". A
    // key the answer lacks is left out of `data`. The loop runs before the verdict is known, so a
    // refusal can carry data too and callers must test `accepted` first.
    for (const char *key : {"store_id", "store_name", "is_active"})
        if (const Json *value = answer.find(std::string("/") + key))
            data[key] = *value;
    if (written.accepted)
        return {true, data, {}};
    // `worded` means that the refusal brought words of its own; they are shown alone, without the
    // lead.
    if (written.worded)
        return {false, data, written.message};
    return {false, data, kVerifyLead + written.message};
}

QCoro::Task<QrVerification> verifyQr(QString qrId)
{
    // Declared outside the try because it is read after it. The judging at the end stays outside
    // as well, so an exception raised there is not taken for an unreadable answer.
    ApiCall::Outcome<Parts> written;
    try {
        // A read: an answer without a numeric status holds none to go by.
        const ApiCall::Options responseFirst{
            .rules = {.words = ApiCall::Words::ResponseFirst, .wholeEnvelope = true}};
        const Places places{"/store_id", "/store_name", "/is_active"};   // out of the co_await (GCC 12)
        written = co_await ApiCall::ask(ApiCall::ReadVerb::Post, kLinkedQrStorePath, verifyQrBody(qrId), responseFirst,
                                        places);
    } catch (...) {
        // Only an unreadable answer becomes a refusal to show. A bare `throw` passes on other
        // failures, such as a lost connection, as the original exception, so the caller can still
        // tell their kind.
        if (failureKind(std::current_exception()) != FailureKind::Malformed)
            throw;
        // An answer that holds no status to go by: core's words for one it could not read.
        co_return QrVerification{false, Json::object(), kVerifyLead + ownerText(std::current_exception())};
    }
    co_return verificationOf(written, *written.record);
}

// ---- staff: registering a new member ----

Json newMemberProfileBody(const NewMemberProfile &profile)
{
    Json data = Json::object();
    // The full name goes whole into "first_name" and is sent even when it is empty; the fields
    // below are left out in that case.
    data["first_name"] = toStd(profile.fullName.trimmed());
    // Blanks count as empty: " Pune " is sent as "Pune", while "  " leaves its key out altogether
    // instead of sending an empty text.
    const auto optional = [&data](const char *key, const QString &value) {
        if (!value.trimmed().isEmpty())
            data[key] = toStd(value.trimmed());
    };
    optional("address_line_1", profile.address);
    optional("city", profile.city);
    optional("state", profile.state);
    optional("pincode", profile.pincode);
    return Json{{"data", std::move(data)}};
}

QCoro::Task<> storeNewMemberProfile(const WritePass &pass, std::optional<QString> accessToken, NewMemberProfile profile)
{
    HttpHeaders headers;
    if (accessToken)
        headers.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *accessToken);
    // Sent with the new member's own token; any 2xx is yes, and nothing of the answer is read.
    const ApiCall::Options options{.bearer = ApiCall::Bearer::Off, .rules = {.accept = ApiCall::Accept::AnySuccess},
                                   .headers = std::move(headers)};
    (void)co_await ApiCall::write(pass, ApiCall::WriteVerb::Put, QStringLiteral("/update-user-data/"),
                                  newMemberProfileBody(profile), options);
}

// ---- staff and roles ----

namespace {
// Shared by three calls: fetchStaff posts with "view" true and "create" false, createStaff posts
// with the two swapped, and updateStaff uses PUT. Mixing up the flags would turn a listing into a
// creation.
const QString kStaffPath = QStringLiteral("/store-staff/");
const QString kBankDetailsPath = QStringLiteral("/store-bank-details/");
} // namespace

QCoro::Task<QList<Json>> fetchStaff(QString storeId)
{
    Json body = Json{{"store_id", toStd(storeId)}, {"view", true}, {"create", false}, {"staff_data", Json::object()}};
    // The staff shown are all there is: an answer that cannot be read is a failure, never "no staff".
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to fetch store staff: "),
                                   .rules = {.wholeEnvelope = true}};
    return ApiCall::list(ApiCall::ReadVerb::Post, kStaffPath, std::move(body), options);
}

QCoro::Task<QList<Json>> fetchUserRoles(QString storeId)
{
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to fetch user roles: "),
                                   .rules = {.wholeEnvelope = true}};
    return ApiCall::list(ApiCall::ReadVerb::Post, QStringLiteral("/view-user-roles/"), Json{{"store_id", toStd(storeId)}},
                         options);
}

QCoro::Task<StaffOutcome> createStaff(const WritePass &pass, QString phoneNumber, Json roleId, QString storeId)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    StaffOutcome outcome{false, QStringLiteral("Failed to add staff")};
    try {
        // The phone starts as a text and is replaced only when it is surely a whole number, so an
        // odd entry still reaches the back-end as typed.
        Json phone = toStd(phoneNumber);
        bool ok = false;
        const qint64 asNumber = phoneNumber.toLongLong(&ok);
        // Both tests are needed. The pattern turns away what the conversion tolerates, such as
        // blanks around the digits; the conversion turns away what overflows 64 bits. "+12345" is
        // sent as 12345, "123 45" stays a text, and so do twenty nines in a row, since qint64 ends
        // at 19 digits.
        if (ok && wholeNumber.match(phoneNumber).hasMatch())
            phone = asNumber;
        Json body = Json{{"store_id", toStd(storeId)}, {"create", true}, {"view", false},
                         {"staff_data", Json{{"phone_number", std::move(phone)}, {"role_id", std::move(roleId)}}}};
        // Only 201 means created: with 200 the back-end says that it made no one. An answer that cannot be
        // read raises: the member may have been added.
        const ApiCall::Options createdOnly{.rules = {.accept = ApiCall::Accept::CreatedOnly,
                                                     .words = ApiCall::Words::MessageOnly,
                                                     .fallback = QStringLiteral("Failed to add staff")}};
        const ApiCall::WriteOutcome written =
            co_await ApiCall::write(pass, ApiCall::WriteVerb::Post, kStaffPath, std::move(body), createdOnly);
        // `answered` is true for a refusal as well; `failure` stays null, which marks this as the
        // back-end's own verdict.
        outcome = {written.accepted, written.accepted ? QStringLiteral("Staff created") : written.message, true};
    } catch (...) {
        // Catches everything, including a failure while the body is built, so that the task never
        // raises. The exception_ptr keeps the exception alive after this handler ends, for a
        // caller that wants to inspect it.
        outcome = {false, ownerText(std::current_exception()), false, std::current_exception()};
    }
    co_return outcome;
}

QCoro::Task<bool> updateStaff(const WritePass &pass, Json dataToBeUpdated, Json staffId, QString storeId)
{
    Json body = Json{{"data_to_be_updated", std::move(dataToBeUpdated)}, {"staff_id", std::move(staffId)},
                     {"store_id", toStd(storeId)}};
    return ApiCall::writeAccepted(pass, ApiCall::WriteVerb::Put, kStaffPath, std::move(body),
                         {.prefix = QStringLiteral("Failed to update store staff: ")});
}

// ---- payout accounts ----

namespace {
// A payout account counts as saved unless the answer says otherwise in so many words.
const ApiCall::Rules kPayoutRules{.statusOptional = true};

// Adds the fields common to both writes to the keys the caller has already put in `body`. The
// texts are sent even when empty, unlike those of newMemberProfileBody, so `f` must describe the
// whole account and not just what changed.
Json bankDetailsBody(Json body, const StoreBankDetailsFields &f, bool update)
{
    // The label becomes its code here: "Google Pay" is sent as "googlepayupi". A label that
    // matches nothing is sent as "savings".
    body["account_type_choices"] = toStd(accountTypeCode(f.accountType));
    body["bank_name"] = toStd(f.bankName);
    body["account_number_or_upi_id"] = toStd(f.accountNumberOrUpiId);
    body["ifsc_code"] = toStd(f.ifscCode);
    body["account_holder_name"] = toStd(f.holderName);
    body["account_holder_type"] = toStd(f.holderType.toLower());
    body["account_holder_address"] = toStd(f.address);
    body["account_holder_city"] = toStd(f.city);
    body["account_holder_state"] = toStd(f.state);
    body["account_holder_country"] = toStd(f.country);
    body["is_default"] = f.isDefault;
    body["is_active"] = f.isActive;
    // An edit always sends the account back as unverified, whichever field was changed; a new
    // account does not mention the key.
    if (update)
        body["is_verified"] = false;
    // An unset year and a JSON null are treated alike: the key is left out, so null is never sent.
    if (f.financialYearId && !f.financialYearId->is_null())
        body["financial_year_id"] = *f.financialYearId;
    // The optional is tested, not the amount, so an opening balance of 0 is sent while an unset
    // one is left out.
    if (f.openingBalance)
        body["opening_balance"] = Format::money(*f.openingBalance);
    return body;
}
} // namespace

QCoro::Task<bool> createBankDetails(const WritePass &pass, StoreBankDetailsFields fields, QString storeId)
{
    Json body = bankDetailsBody(Json{{"store_id", toStd(storeId)}, {"store_access", true}, {"create", true}}, fields,
                                false);
    return ApiCall::writeAccepted(pass, ApiCall::WriteVerb::Post, kBankDetailsPath, std::move(body),
                         {.prefix = QStringLiteral("Failed to create store bank details: "), .rules = kPayoutRules});
}

QCoro::Task<bool> updateBankDetails(const WritePass &pass, StoreBankDetailsFields fields, Json bankDetailsId, QString storeId)
{
    Json body = bankDetailsBody(Json{{"store_id", toStd(storeId)}, {"store_access", true}, {"create", false},
                                     {"view", false}, {"bank_details_id", std::move(bankDetailsId)}},
                                fields, true);
    return ApiCall::writeAccepted(pass, ApiCall::WriteVerb::Put, kBankDetailsPath, std::move(body),
                         {.prefix = QStringLiteral("Failed to update store bank details: "), .rules = kPayoutRules});
}

// The order matters beyond display: accountTypeLabel matches wordier codes against the first three
// entries only and falls back to the first. A new label belongs after those three and needs a word
// in the table of accountTypeCode, or it would be saved as "savings".
const QStringList &accountTypeLabels()
{
    static const QStringList labels{QStringLiteral("Savings Bank Account"), QStringLiteral("Current Account"),
                                    QStringLiteral("Cash Account"),         QStringLiteral("BHIM UPI"),
                                    QStringLiteral("PayTM UPI"),            QStringLiteral("PhonePe UPI"),
                                    QStringLiteral("Google Pay UPI"),       QStringLiteral("Amazon Pay UPI"),
                                    QStringLiteral("Other Payment Methods")};
    return labels;
}

// The first row whose word occurs anywhere in the label wins, so the row order decides when two
// would fit: "Current savings" gives "savings". A code from the table maps to itself, as "bhimupi"
// contains "bhim".
QString accountTypeCode(const QString &label)
{
    static const std::pair<const char *, const char *> codes[] = {
        {"savings", "savings"},   {"current", "current"},   {"cash", "cash"},
        {"bhim", "bhimupi"},      {"paytm", "paytmupi"},    {"phonepe", "phonepeupi"},
        {"google", "googlepayupi"}, {"amazon", "amazonpayupi"}, {"other", "other"},
    };
    const QString lower = label.toLower();
    for (const auto &[word, code] : codes)
        if (lower.contains(QLatin1String(word)))
            return QLatin1String(code);
    return QStringLiteral("savings");
}

QString accountTypeLabel(const QString &code)
{
    // Exact codes are tried first, by turning each label into its code and comparing:
    // "googlepayupi" matches at "Google Pay UPI". Only then is a code searched for a contained
    // word, so "savings_account" finds "Savings Bank Account".
    const QString lower = code.toLower();
    for (const QString &label : accountTypeLabels())
        if (accountTypeCode(label) == lower)
            return label;
    // Older records carry wordier codes ("savings_account").
    for (const QString &label : accountTypeLabels().mid(0, 3))
        if (lower.contains(accountTypeCode(label)))
            return label;
    // Agrees with the fallback of accountTypeCode: an unknown code is shown as the savings label,
    // and that label is saved as "savings".
    return accountTypeLabels().first();
}

} // namespace SettingsApi
