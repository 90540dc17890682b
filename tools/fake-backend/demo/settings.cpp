/*
 * Answers the requests of the settings screens: store profile and documents, order methods, QR
 * stickers, and staff with their roles. Each install function registers handlers that share state
 * through a captured shared_ptr, so a change made by one request shows in the next and lasts as
 * long as the handlers do. The store list comes from the caller and is read here, not changed.
 * Updates are checked in full before the kept state is touched, so a refused request leaves it as
 * it was. The staff part also hands back a function that gives a token to a number the staff
 * request has first refused as unknown.
 */
#include "demo/settings.h"
#include "demo/dashboard.h"
#include "demo/demo_common.h"
#include "demo/pictures.h"
#include "support/multipart_form.h"
#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QMap>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSet>
#include <QUrlQuery>
#include <algorithm>
#include <qrencode.h>

namespace {
// These paths serve both to build addresses and to register the handlers that answer them, so the
// two cannot drift apart.
const QString kBrandingPath = QStringLiteral("/demo-media/branding/");
const QString kKycPath = QStringLiteral("/demo-media/kyc/");

// The document names accepted as upload fields and as the "doc" of a document address; anything
// else is refused.
const char *const kKycKeys[] = {"signatory_pan_front_url", "signatory_pan_back_url", "signatory_aadhaar_front_url",
                                "signatory_aadhaar_back_url", "company_pan_card_url", "gst_certificate_url",
                                "trade_license_url", "fssai_license_url", "address_proof_url"};
// The switches that may be updated. The keys filled in by settingsOf come from this set.
const char *const kAlertKeys[] = {"is_accepting_web_orders", "is_accepting_pos_orders", "enable_branded_invoice",
                                  "enable_branded_marketing_materials", "is_sponsored", "is_featured",
                                  "send_invoice_in_email", "send_invoice_in_sms", "send_invoice_in_push_notification"};

bool isKycKey(const QString &key)
{
    for (const char *known : kKycKeys)
        if (key == QLatin1String(known))
            return true;
    return false;
}

bool isAlertKey(const std::string &key)
{
    for (const char *known : kAlertKeys)
        if (key == known)
            return true;
    return false;
}

// One uploaded document. The name is kept because the content type is worked out from it and the
// data when the file is served.
struct StoredFile
{
    QString fileName;
    QByteArray data;
};

// What the settings keep of one store: its documents' addresses, the uploaded files and its switches.
struct StoreSettings
{
    // Document key to address. A key may be absent, or present with null, when the store has no
    // such document.
    Json kyc = Json::object();
    // Uploads by document key. A key with an address in kyc but no file here is served as a
    // placeholder picture.
    QMap<QString, StoredFile> files;
    Json alerts = Json::object();
};

// Builds the detailed record of one store from its list entry and its kept settings. What the list
// entry lacks falls back to sample details for "st-1" and to empty text, 0 or "undefined" for
// other stores, so both a filled and a bare profile can be shown.
Json fullRecord(const Json &store, const StoreSettings &settings, const QString &root)
{
    const QString id = jsonString(store, "id");
    // The address names the store, but the handler behind it picks the picture by "image" alone.
    const auto branding = [&](const char *image) {
        return toStd(root + kBrandingPath + QStringLiteral("?store=") + id + QStringLiteral("&image=") + QLatin1String(image));
    };
    const QString logo = jsonString(store, "store_logo_img_url");
    const bool demo = id == QLatin1String("st-1");
    // A field that is missing or null takes the fallback; an empty string or a 0 in the store
    // counts as a value and is kept.
    const auto value = [&](const char *key, const Json &fallback) {
        const auto it = store.find(key);
        return it != store.end() && !it->is_null() ? *it : fallback;
    };
    return Json{
        {"store_id", toStd(id)},
        {"store_name", value("name", "")},
        {"legal_name", value("legal_name", demo ? Json("Dormek Hospitality Private Limited") : Json(""))},
        {"category", value("store_category_name", "")},
        {"role_name", value("role_name", "admin")},
        {"status", "pending"},
        {"is_approved", false},
        {"currency", "INR"},
        {"currency_symbol", "₹"},
        {"contact",
         {{"email", value("email", demo ? Json("hello@dormekcafe.in") : Json(""))},
          {"phone_number", value("phone_number", demo ? Json(9876543210LL) : Json(0))},
          {"alternate_phone_number", 0},
          {"weburl", demo ? "https://dormekcafe.in" : "undefined"}}},
        {"address",
         {{"address_line_1", value("address_line_1", demo ? Json("12, 100 Feet Road") : Json(""))},
          {"address_line_2", demo ? "HAL 2nd Stage" : ""},
          {"area", value("area", "")},
          {"city", value("city", "")},
          {"state", value("state", demo ? Json("Karnataka") : Json(""))},
          {"pin", value("pin", demo ? Json(560038) : Json(0))},
          {"country", "India"},
          {"landmark", demo ? "Near Indiranagar Metro" : ""}}},
        {"branding",
         {{"store_logo_img_url", logo.isEmpty() ? branding("logo") : toStd(logo)},
          {"store_banner_img_url", branding("banner")},
          {"bottom_offer_img", branding("offer")},
          {"bottom_offer_title", "Weekend Brunch"},
          {"bottom_offer_subtitle", "Flat 20% off on Saturdays and Sundays"}}},
        {"kyc", settings.kyc},
        {"gst",
         {{"is_gst_enabled", true},
          {"gst_in", value("gst_in", demo ? Json("29ABCDE1234F1Z5") : Json(""))},
          {"gst_registration_type", "Regular"},
          {"gst_scheme", "Normal"},
          {"gst_registered_state", demo ? "Karnataka" : "undefined"},
          {"gst_state_code", "29"},
          {"gstr1_periodicity", "Monthly"},
          {"is_tds_enabled", false},
          {"allow_mixed_gst", true},
          {"gst_rate_details_enabled", true},
          {"advance_receipt_tax_liability_enabled", false},
          {"reverse_charge_tax_liability_enabled", false},
          {"gst_classifications_enabled", true},
          {"lut_or_bond_details_provided", false},
          {"is_e_invoicing_applicable", false},
          {"is_access_of_other_territory", false},
          {"is_eway_bill_applicable", true},
          {"eway_bill_threshold_amount", "50000.00"},
          {"is_intrastate_eway_bill_applicable", false},
          {"eway_bill_with_invoice_enabled", true}}},
    };
}

// A refusal in the common envelope, with a null body.
FakeResponse refused(int status, const QString &message) { return FakeResponse::envelope(status, nullptr, message); }
} // namespace

void installDemoSettings(FakeBackend &backend, std::shared_ptr<Json> stores)
{
    // Settings by store id, shared by the handlers below. An entry has to be made by settingsOf,
    // which fills in the starting documents and switches.
    auto kept = std::make_shared<QMap<QString, StoreSettings>>();
    // Read once at installation; the addresses built later all start with this value.
    const QString root = backend.rootUrl();
    const auto kycUrl = [root](const QString &store, const QString &key) {
        return toStd(root + kKycPath + QStringLiteral("?store=") + store + QStringLiteral("&doc=") + key);
    };
    // A store's settings, made when first asked: four of the nine documents and the switches.
    const auto settingsOf = [kept, kycUrl](const QString &store) -> StoreSettings & {
        // The starting values are put in just once, so later uploads and switch changes are not
        // overwritten.
        if (!kept->contains(store)) {
            StoreSettings fresh;
            for (const char *key : {"signatory_pan_front_url", "signatory_aadhaar_front_url", "company_pan_card_url",
                                    "gst_certificate_url"})
                fresh.kyc[key] = kycUrl(store, QLatin1String(key));
            fresh.kyc["trade_license_url"] = nullptr;
            // "is_sponsored" is left out, as the back-end does for a store never sponsored.
            fresh.alerts = Json{{"is_accepting_web_orders", true},       {"is_accepting_pos_orders", true},
                                {"enable_branded_invoice", true},        {"enable_branded_marketing_materials", false},
                                {"is_featured", false},                  {"send_invoice_in_email", true},
                                {"send_invoice_in_sms", false},          {"send_invoice_in_push_notification", true}};
            kept->insert(store, fresh);
        }
        // A reference into the map, so what a handler changes stays changed; a copy would lose it
        // when the request ends.
        return (*kept)[store];
    };
    // The pointer leads into the shared array and may dangle once a store is added, so use it
    // within the request and do not keep it.
    const auto findStore = [stores](const QString &id) -> const Json * {
        for (const Json &store : *stores)
            if (jsonString(store, "id") == id)
                return &store;
        return nullptr;
    };

    onSignedIn(backend, "POST", QStringLiteral("/user-stores/"), [=](const RecordedRequest &r) {
        const Json field = demoField(r, "store_id");
        const QString id = field.is_null() ? QString() : jsonText(field);
        // Without a store id the answer is the plain list; with one it is the full record of that
        // store. The body is therefore an array in one case and an object in the other.
        if (id.isEmpty())
            return FakeResponse::envelope(200, *stores, QStringLiteral("Stores fetched"));
        const Json *store = findStore(id);
        if (!store)
            return refused(404, QStringLiteral("Store not found"));
        return FakeResponse::envelope(200, fullRecord(*store, settingsOf(id), root), QStringLiteral("Store fetched"));
    });

    onSignedIn(backend, "PUT", QStringLiteral("/store-registration/"), [=](const RecordedRequest &r) {
        QString id;
        // If the form repeats store_id, the last one counts.
        for (const auto &[name, value] : MultipartForm::fields(r))
            if (name == QLatin1String("store_id"))
                id = value;
        if (!findStore(id))
            return refused(404, QStringLiteral("Store not found"));
        const QList<FormPart> files = MultipartForm::files(r);
        if (files.isEmpty())
            return refused(400, QStringLiteral("Pick at least one document"));
        StoreSettings &settings = settingsOf(id);
        // Names are checked in a pass of their own, so one unknown document refuses the whole
        // upload before any file is stored.
        for (const FormPart &file : files) {
            if (!isKycKey(file.name))
                return refused(400, QStringLiteral("Unknown document: ") + file.name);
        }
        for (const FormPart &file : files) {
            // A new upload replaces the earlier file of the same document.
            settings.files.insert(file.name, {file.fileName.value_or(QString()), file.data});
            // The number after "&v=" is how many documents are held once this one is in: 1 for a
            // store's first, 2 after a second, different one. The handler that serves the document
            // reads just "store" and "doc".
            settings.kyc[toStd(file.name)] = kycUrl(id, file.name) + "&v=" + std::to_string(settings.files.size());
        }
        return FakeResponse::envelope(200, Json{{"message", "KYC documents updated successfully"}},
                                      QStringLiteral("Documents received"));
    });

    onSignedIn(backend, "PUT", QStringLiteral("/update-store-settings/"), [=](const RecordedRequest &r) {
        const QString id = jsonString(r.json(), "store_id");
        if (!findStore(id))
            return refused(404, QStringLiteral("Store not found"));
        StoreSettings &settings = settingsOf(id);
        const Json changes = demoField(r, "data_to_be_updated");
        // Changes that are no object alter nothing, and the answer still carries the current
        // switches.
        if (changes.is_object()) {
            // Every key and value is checked before the first is written: a known switch sent
            // along with an unknown one, or with a value that is not a boolean, stays as it was.
            for (const auto &[key, value] : changes.items()) {
                if (!isAlertKey(key) || !value.is_boolean())
                    return refused(400, QStringLiteral("Cannot update ") + QString::fromStdString(key));
            }
            for (const auto &[key, value] : changes.items())
                settings.alerts[key] = value;
        }
        // Sends back all the store's switches, not just the changed ones, so the caller can
        // replace its copy.
        return FakeResponse::json(200, Json{{"status", 200},
                                            {"message", "Store settings updated"},
                                            {"current_state", settings.alerts}});
    });

    // Draws the pictures on request and looks at "image" alone, so stores without a logo of their
    // own share one. It is registered directly, not through onSignedIn.
    backend.onHandler("GET", kBrandingPath, [](const RecordedRequest &r) {
        const QString image = QUrlQuery(r.query).queryItemValue(QStringLiteral("image"));
        if (image == QLatin1String("logo"))
            return FakeResponse::text(200, demoPictureSvg(QStringLiteral("DC"), QStringLiteral("#2563EB"), QStringLiteral("#7C3AED"), 200, 200),
                                      "image/svg+xml");
        if (image == QLatin1String("banner"))
            return FakeResponse::text(200, demoPictureSvg(QStringLiteral("Dormek Demo Cafe"), QStringLiteral("#0D9488"),
                                                      QStringLiteral("#2563EB"), 600, 200),
                                      "image/svg+xml");
        if (image == QLatin1String("offer"))
            return FakeResponse::text(200, demoPictureSvg(QStringLiteral("20% OFF"), QStringLiteral("#D97706"), QStringLiteral("#E11D48"), 400, 200),
                                      "image/svg+xml");
        return FakeResponse::json(404, Json{{"detail", "Not found."}});
    });

    backend.onHandler("GET", kKycPath, [kept](const RecordedRequest &r) {
        const QUrlQuery query(r.query);
        const QString store = query.queryItemValue(QStringLiteral("store"));
        const QString doc = query.queryItemValue(QStringLiteral("doc"));
        if (!isKycKey(doc))
            return FakeResponse::json(404, Json{{"detail", "Not found."}});
        // The contains() test has to come first: operator[] on this map inserts a blank entry for
        // an unknown store, and settingsOf would then take that entry as already filled and skip
        // the starting values.
        if (kept->contains(store) && (*kept)[store].files.contains(doc)) {
            const StoredFile &file = (*kept)[store].files[doc];
            // The type is judged from the name and the bytes together, as the upload's own content
            // type is not kept.
            const QByteArray type = QMimeDatabase().mimeTypeForFileNameAndData(file.fileName, file.data).name().toLatin1();
            return FakeResponse::text(200, file.data, type);
        }
        // A known document without an upload gets a placeholder, so the addresses set by
        // settingsOf lead to a picture from the start.
        return FakeResponse::text(200, demoPictureSvg(QStringLiteral("KYC"), QStringLiteral("#64748B"), QStringLiteral("#94A3B8"), 240, 160),
                                  "image/svg+xml");
    });
}

// ---- order methods ----

namespace {
// The amounts a request may set; applyOrderMethod demands a number of 0 or more for each one that
// is present.
const char *const kOrderMethodAmounts[] = {"base_price",      "charges_per_km",  "charges_per_min",
                                           "min_order_value", "max_order_value", "max_delivery_range_in_km"};

// Finds a template by id, or gives nullptr; a null id matches none. Ids are compared through
// jsonText, because as Json values 1 and "1" would differ.
const Json *orderMethodTemplate(const Json &id)
{
    // Built on the first call and kept for the whole run, so the returned pointer stays valid.
    static const Json templates = demoOrderMethodTemplates();
    for (const Json &entry : templates)
        if (!id.is_null() && jsonText(entry["id"]) == jsonText(id))
            return &entry;
    return nullptr;
}

// Copies the amounts and the template the request carries; an amount that is no number refuses.
std::optional<QString> applyOrderMethod(Json &method, const Json &data)
{
    // Writes as it goes, so a refusal can leave the method half changed: with base_price 40 and
    // charges_per_km -1, the base price is already set when the second is refused. Callers
    // therefore pass a copy or a method not yet in the list. A key that is absent keeps its value.
    for (const char *key : kOrderMethodAmounts) {
        const auto it = data.find(key);
        if (it == data.end())
            continue;
        if (!it->is_number() || it->get<double>() < 0)
            return QStringLiteral("%1 must be a number of 0 or more").arg(QLatin1String(key));
        method[key] = *it;
    }
    if (const auto it = data.find("order_method_template_id"); it != data.end()) {
        if (!orderMethodTemplate(*it))
            return QStringLiteral("Unknown order method template");
        method["order_method_template_id"] = *it;
    }
    // A value that is no boolean is passed over here, not refused as a wrong amount is.
    if (const auto it = data.find("is_enabled"); it != data.end() && it->is_boolean())
        method["is_enabled"] = *it;
    return std::nullopt;
}
} // namespace

void installDemoOrderMethodSettings(FakeBackend &backend)
{
    // The list is obtained from demoOrderMethodState, not made here, so the handlers below change
    // that shared state.
    const std::shared_ptr<Json> methods = demoOrderMethodState(backend);
    onSignedIn(backend, "POST", QStringLiteral("/order-method-template/"), [](const RecordedRequest &) {
        return FakeResponse::envelope(200, demoOrderMethodTemplates(), QStringLiteral("Templates fetched"));
    });
    onSignedIn(backend, "POST", QStringLiteral("/order-method-settings/"), [methods](const RecordedRequest &r) {
        // One address serves both reading and creating: just the boolean true creates, while 1,
        // "true" or no value returns the list.
        if (demoField(r, "create") != Json(true))
            return FakeResponse::json(200, Json{{"status", 200}, {"message", "Order methods fetched"}, {"order_methods", *methods}});
        const Json data = demoField(r, "order_method_creation_data");
        // A chosen template implies that data is an object holding order_method_template_id. The
        // find() calls in applyOrderMethod rely on that.
        const Json *chosen = data.is_object() ? orderMethodTemplate(data.value("order_method_template_id", Json())) : nullptr;
        if (!chosen)
            return FakeResponse::envelope(400, nullptr, QStringLiteral("Choose an order method template"));
        // A template can be set up once; a second request for it is refused with its name.
        for (const Json &method : *methods)
            if (jsonText(method.value("order_method_template_id", Json())) == jsonText((*chosen)["id"]))
                return FakeResponse::envelope(400, nullptr, QStringLiteral("%1 is already set up").arg(jsonString(*chosen, "order_method_name")));
        // One above the highest id in use: 1, 2 and 4 give 5, and an empty list gives 1.
        int next = 1;
        for (const Json &method : *methods)
            next = std::max(next, method.value("id", 0) + 1);
        // Starts from the first sample method, so fields the request leaves out have values. The
        // id and name are replaced here and the template id by applyOrderMethod. The sample list
        // must not be empty.
        Json method = demoOrderMethods().front();
        method["id"] = next;
        method["order_method_name"] = (*chosen)["order_method_name"];
        if (const std::optional<QString> wrong = applyOrderMethod(method, data))
            return FakeResponse::envelope(400, nullptr, *wrong);
        methods->push_back(method);
        return FakeResponse::envelope(201, method, QStringLiteral("Order method created"));
    });
    onSignedIn(backend, "PUT", QStringLiteral("/order-method-settings/"), [methods](const RecordedRequest &r) {
        const Json id = demoField(r, "order_method_id");
        const Json data = demoField(r, "data_to_be_updated");
        for (Json &method : *methods) {
            if (id.is_null() || jsonText(method["id"]) != jsonText(id))
                continue;
            // The changes go into a copy that replaces the method once all of them are accepted,
            // so a refused update leaves no trace.
            Json changed = method;
            if (const std::optional<QString> wrong = applyOrderMethod(changed, data.is_object() ? data : Json::object()))
                return FakeResponse::envelope(400, nullptr, *wrong);
            method = changed;
            return FakeResponse::envelope(200, method, QStringLiteral("Order method updated"));
        }
        return FakeResponse::envelope(404, nullptr, QStringLiteral("Order method not found"));
    });
}

// ---- the store's QR stickers ----

namespace {
const QString kStickerMediaPath = QStringLiteral("/demo-media/qr-sticker/");

// The sticker: the store's code drawn by libqrencode on white, with a quiet zone, as PNG bytes.
QByteArray stickerPng(const QString &storeId)
{
    const QByteArray data = (QStringLiteral("https://dormek.in/store/") + storeId).toUtf8();
    // Version 0 lets the library take the smallest size that fits, and the last argument keeps
    // upper and lower case apart. The result is null on failure; otherwise it belongs to this
    // function and must go to QRcode_free.
    QRcode *code = QRcode_encodeString(data.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return {};
    // Pixels per module, and the white border in modules. A code 29 modules wide gives (29 + 8) *
    // 8 = 296 pixels a side, and its first module starts at pixel 32.
    constexpr int kModule = 8;
    constexpr int kQuiet = 4;
    const int side = (code->width + 2 * kQuiet) * kModule;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int row = 0; row < code->width; ++row) {
        for (int col = 0; col < code->width; ++col) {
            // The modules lie row by row, one byte each. Only the lowest bit tells dark from
            // light; the others hold details of the encoding and must be masked off.
            if (!(code->data[row * code->width + col] & 1))
                continue;
            for (int y = 0; y < kModule; ++y)
                for (int x = 0; x < kModule; ++x)
                    image.setPixel((col + kQuiet) * kModule + x, (row + kQuiet) * kModule + y, qRgb(15, 23, 42));
        }
    }
    QRcode_free(code);
    QByteArray png;
    // The buffer writes straight into png. If the image cannot be saved, png stays empty, and the
    // handler answers 404 for empty bytes.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A QR sticker and the store it belongs to. The store id is kept outside the entry, so the entry
// can be sent as it stands in a list.
struct LinkedQr
{
    QString storeId;
    Json entry;   // {"qr_id", "is_active", "timestamp"}
};

// Tests the shape alone, 8-4-4-4-12 hex digits in either case. The pattern is compiled once.
bool looksLikeUuid(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(text).hasMatch();
}
} // namespace

void installDemoStoreQr(FakeBackend &backend, std::shared_ptr<Json> stores)
{
    const QString root = backend.rootUrl();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // The starting links cover three cases: an active and an inactive QR of the demo store, and
    // one that belongs to another store. Timestamps are in seconds, 86400 to the day.
    auto linked = std::make_shared<QList<LinkedQr>>(QList<LinkedQr>{
        {QStringLiteral("st-1"), Json{{"qr_id", "3f9a2c1e-7b4d-4e8a-9c61-2d5f8e0a7b13"}, {"is_active", true},
                                      {"timestamp", now - 40 * 86400}}},
        {QStringLiteral("st-1"), Json{{"qr_id", "8c7e51d2-0a3b-4f6c-b2e9-71d4a6c0f58e"}, {"is_active", false},
                                      {"timestamp", now - 12 * 86400}}},
        {QStringLiteral("st-other"), Json{{"qr_id", "b2d4f6a8-1c3e-4a5b-8d7f-9e0a1b2c3d4e"}, {"is_active", true},
                                          {"timestamp", now - 90 * 86400}}},
    });
    // Also serves as the test for whether a store exists: an empty name means it was not found, so
    // a listed store needs a name. "st-other" is known here though it need not be in the list, so
    // that its QR has an owner to name.
    const auto storeName = [stores](const QString &id) -> QString {
        for (const Json &store : *stores)
            if (jsonString(store, "id") == id)
                return jsonString(store, "name");
        return id == QLatin1String("st-other") ? QStringLiteral("Sunrise Bakery") : QString();
    };
    const auto listOf = [linked](const QString &store) {
        Json list = Json::array();
        for (const LinkedQr &qr : *linked)
            if (qr.storeId == store)
                list.push_back(qr.entry);
        return list;
    };
    // Ignores case, as scanned ids may come in capitals while new links are kept in lower case.
    // The pointer is good until the next link is appended, which may move the list.
    const auto find = [linked](const QString &qrId) -> const LinkedQr * {
        for (const LinkedQr &qr : *linked)
            if (jsonString(qr.entry, "qr_id").compare(qrId, Qt::CaseInsensitive) == 0)
                return &qr;
        return nullptr;
    };

    onSignedIn(backend, "POST", QStringLiteral("/generate-qr-code-sticker/"), [=](const RecordedRequest &r) {
        const QString id = jsonString(r.json(), "store_id");
        if (storeName(id).isEmpty())
            return refused(404, QStringLiteral("Store not found"));
        // Returns an address only; the picture is drawn when that address is fetched.
        return FakeResponse::json(200, Json{{"status", 200},
                                            {"message", "Sticker generated"},
                                            {"url", toStd(root + kStickerMediaPath + QStringLiteral("?store=") + id)}});
    });

    onSignedIn(backend, "POST", QStringLiteral("/link-qr-to-store/"), [=](const RecordedRequest &r) {
        const QString id = jsonString(r.json(), "store_id");
        if (storeName(id).isEmpty())
            return refused(404, QStringLiteral("Store not found"));
        const Json qrField = demoField(r, "qr_id");
        // Without a qr_id the request only lists the store's links; with one it adds a link first.
        if (!qrField.is_null()) {
            const QString qrId = jsonText(qrField).trimmed();
            // Refusals that concern the QR itself go out as HTTP 200 with the status 400 in the
            // body, so a caller has to read the body. An unknown store is an HTTP 404.
            if (!looksLikeUuid(qrId))
                return FakeResponse::json(200, Json{{"status", 400}, {"response", "Invalid QR id"}});
            // A QR belongs to one store at most. Linking it again is refused for its own store
            // too, with a different text.
            if (const LinkedQr *known = find(qrId))
                return FakeResponse::json(
                    200, Json{{"status", 400},
                              {"response", known->storeId == id ? "This QR is already linked to your store"
                                                                : "This QR is already linked to another store"}});
            linked->append({id, Json{{"qr_id", toStd(qrId.toLower())}, {"is_active", true},
                                     {"timestamp", QDateTime::currentSecsSinceEpoch()}}});
            // The list is read after the append, so it includes the new link.
            return FakeResponse::json(200, Json{{"status", 200}, {"message", "QR linked"}, {"list", listOf(id)}});
        }
        return FakeResponse::json(200, Json{{"status", 200}, {"message", "Linked QRs"}, {"list", listOf(id)}});
    });

    onSignedIn(backend, "POST", QStringLiteral("/get-store-id-from-linked-qr/"), [=](const RecordedRequest &r) {
        const QString qrId = jsonText(demoField(r, "qr_id"));
        const LinkedQr *known = find(qrId);
        // An unlinked QR is likewise an HTTP 200 with 404 in the body. An inactive one is still
        // found, and is_active tells the caller so.
        if (!known)
            return FakeResponse::json(200, Json{{"status", 404}, {"response", "This QR is not linked to any store"}});
        return FakeResponse::json(200, Json{{"status", 200},
                                            {"store_id", toStd(known->storeId)},
                                            {"store_name", toStd(storeName(known->storeId))},
                                            {"is_active", known->entry.value("is_active", false)}});
    });

    backend.onHandler("GET", kStickerMediaPath, [=](const RecordedRequest &r) {
        const QString id = QUrlQuery(r.query).queryItemValue(QStringLiteral("store"));
        // The store is checked before drawing; an unknown store and a failed drawing both end as
        // empty bytes and a 404.
        const QByteArray png = storeName(id).isEmpty() ? QByteArray() : stickerPng(id);
        if (png.isEmpty())
            return FakeResponse::json(404, Json{{"detail", "Not found."}});
        return FakeResponse::text(200, png, "image/png");
    });
}

// ---- staff and roles ----

namespace {
// The staff of the demo store, the users the demo knows by number and the members registered here.
struct DemoStaff
{
    Json roles = Json::array({Json{{"id", "role-1"}, {"role_name", "Manager"}, {"description", "Runs the store and its staff"}},
                              Json{{"id", "role-2"}, {"role_name", "Cashier"}, {"description", "Takes orders and payments"}},
                              Json{{"id", "role-3"}, {"role_name", "Waiter"}, {"description", "Serves the tables"}}});
    // Each member holds the role's name, not its id, so the handlers look up the id and copy the
    // name.
    Json staff = Json::array({Json{{"id", "staff-1"}, {"user_first_name", "Ravi"}, {"role_name", "Manager"},
                                   {"user_phone_number", "919845012345"}, {"user_email", "ravi@example.in"}},
                              Json{{"id", "staff-2"}, {"user_first_name", "Meena"}, {"role_name", "Waiter"},
                                   {"user_phone_number", "919845067890"}, {"user_email", nullptr}}});
    // Users with an account, by number: "first_name" and "email".
    QMap<QString, Json> users{{QStringLiteral("919812345678"), Json{{"first_name", "Priya"}, {"email", "priya@example.in"}}},
                              {QStringLiteral("919845012345"), Json{{"first_name", "Ravi"}, {"email", "ravi@example.in"}}},
                              {QStringLiteral("919845067890"), Json{{"first_name", "Meena"}, {"email", nullptr}}}};
    QSet<QString> unknownAsked;            // numbers the store refused as unknown: they may register
    QMap<std::string, QString> tokens;     // a registered member's token -> number
    // Starts after the two members above, so new ids do not clash with theirs.
    int nextStaff = 3;
    int nextToken = 1;
};

// Gives the digits used as keys in the users map, whether the number comes as JSON text or as an
// integer. It reads 64 bits, since twelve digits such as 919812345678 do not fit into 32.
QString phoneText(const Json &value)
{
    return value.is_number_integer() ? QString::number(value.get<qint64>()) : jsonText(value);
}
} // namespace

// Registers the staff requests and returns the function that registers a new member. For a number
// without an account the order is: adding it as staff fails with 404, the returned function gives
// a token, the member may fill in a profile with that token, and adding it again succeeds.
DemoMemberToken installDemoStaff(FakeBackend &backend)
{
    auto kept = std::make_shared<DemoStaff>();

    onSignedIn(backend, "POST", QStringLiteral("/view-user-roles/"), [kept](const RecordedRequest &) {
        return FakeResponse::envelope(200, kept->roles, QStringLiteral("Roles fetched"));
    });

    onSignedIn(backend, "POST", QStringLiteral("/store-staff/"), [kept](const RecordedRequest &r) {
        if (demoField(r, "create") != Json(true))
            return FakeResponse::envelope(200, kept->staff, QStringLiteral("Staff fetched"));
        const Json data = demoField(r, "staff_data");
        const QString phone = data.is_object() ? phoneText(data.value("phone_number", Json())) : QString();
        const Json roleId = data.is_object() ? data.value("role_id", Json()) : Json();
        // The role is checked before the number, so a request with a bad role gets 400 and does
        // not mark the number as one that may register. A missing role id is null and matches
        // none.
        const auto role = std::find_if(kept->roles.begin(), kept->roles.end(),
                                       [&](const Json &known) { return known["id"] == roleId; });
        if (role == kept->roles.end())
            return FakeResponse::envelope(400, nullptr, QStringLiteral("Choose a valid role"));
        // The refusal is remembered: the function returned below gives a token just to numbers
        // noted here.
        if (!kept->users.contains(phone)) {
            kept->unknownAsked.insert(phone);
            return FakeResponse::envelope(404, nullptr, QStringLiteral("User not found"));
        }
        // A number already on the staff is answered with 200 and a null body, a new member with
        // 201 and the record.
        for (const Json &member : kept->staff)
            if (member["user_phone_number"] == toStd(phone))
                return FakeResponse::envelope(200, nullptr, QStringLiteral("This user is already a staff member"));
        // The name and email are copied into the staff entry, so a profile changed later does not
        // alter it.
        const Json &user = kept->users[phone];
        Json member{{"id", toStd(QStringLiteral("staff-%1").arg(kept->nextStaff++))},
                    {"user_first_name", user.value("first_name", Json())},
                    {"role_name", (*role)["role_name"]},
                    {"user_phone_number", toStd(phone)},
                    {"user_email", user.value("email", Json())}};
        kept->staff.push_back(member);
        return FakeResponse::envelope(201, member, QStringLiteral("Staff created"));
    });

    onSignedIn(backend, "PUT", QStringLiteral("/store-staff/"), [kept](const RecordedRequest &r) {
        const Json staffId = demoField(r, "staff_id");
        const Json changes = demoField(r, "data_to_be_updated");
        const Json roleId = changes.is_object() ? changes.value("role_id", Json()) : Json();
        // The role is the one thing this request changes; other keys in the changes are ignored. A
        // bad role is reported before an unknown member.
        const auto role = std::find_if(kept->roles.begin(), kept->roles.end(),
                                       [&](const Json &known) { return known["id"] == roleId; });
        if (role == kept->roles.end())
            return FakeResponse::envelope(400, nullptr, QStringLiteral("Choose a valid role"));
        for (Json &member : kept->staff) {
            if (member["id"] == staffId) {
                member["role_name"] = (*role)["role_name"];
                return FakeResponse::envelope(200, member, QStringLiteral("Staff updated"));
            }
        }
        return FakeResponse::envelope(404, nullptr, QStringLiteral("Staff member not found"));
    });

    // A newly registered member's own profile, with the member's own token; the owner's changes nothing here.
    backend.onHandler("PUT", QStringLiteral("/update-user-data/"), [kept](const RecordedRequest &r) {
        const QByteArray bearer = r.header("authorization");
        // Skips the seven characters of "Bearer "; another scheme or no header gives an empty
        // token, which is not in the map.
        const std::string token = bearer.startsWith("Bearer ") ? bearer.mid(7).toStdString() : std::string();
        if (demoSignedIn(r))
            return FakeResponse::envelope(200, nullptr, QStringLiteral("Profile updated"));
        // Member tokens are looked up after the ordinary sign-in has failed, and this check comes
        // before tokens[token], which would insert an unknown token.
        if (!kept->tokens.contains(token))
            return demoUnauthorised();
        const Json data = demoField(r, "data");
        Json &user = kept->users[kept->tokens[token]];
        // Merges key by key, so a profile field that is not sent keeps its value.
        if (data.is_object())
            for (const auto &[key, value] : data.items())
                user[key] = value;
        return FakeResponse::envelope(200, user, QStringLiteral("Profile updated"));
    });

    onSignedIn(backend, "POST", QStringLiteral("/register-face/"), [](const RecordedRequest &r) {
        // The video is looked at and dropped: the demo keeps no faces.
        if (!r.body.contains("name=\"staff_id\"") || !r.body.contains("name=\"video\""))
            return FakeResponse::envelope(400, nullptr, QStringLiteral("staff_id and video are required"));
        return FakeResponse::envelope(200, nullptr, QStringLiteral("Face registered"));
    });

    // Gives a token for a number the staff request has refused, and nothing for any other. The
    // closure shares the state, so it may outlive this call.
    return [kept](const QString &phone) -> std::optional<std::string> {
        if (!kept->unknownAsked.contains(phone))
            return std::nullopt;
        // A number registers once per refusal: a second call finds it gone and returns nothing.
        kept->unknownAsked.remove(phone);
        const std::string token = "demo-member-token-" + std::to_string(kept->nextToken++);
        kept->tokens.insert(token, phone);
        // From here on the number counts as a user, with a blank name until the profile is sent.
        // It overwrites no one, because a number noted as unknown has no account yet.
        kept->users.insert(phone, Json{{"first_name", ""}, {"email", nullptr}});
        return token;
    };
}
