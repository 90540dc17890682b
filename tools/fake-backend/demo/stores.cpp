/*
 * Registers stores from multipart forms and serves the category list and the pictures that go with
 * them. A registration is checked first, then gets an id, has its files kept in memory under that
 * id and is added to the shared list of stores. Its logo address points back to this backend,
 * where a second handler finds the bytes by the store id. Category icons work alike: the list
 * carries addresses, and a handler draws the SVG for the name asked. The list of stores is
 * returned, so other code sees new registrations.
 */
#include "demo/stores.h"
#include "demo/demo_common.h"
#include "demo/pictures.h"
#include "support/multipart_form.h"
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrlQuery>
#include <memory>

namespace {
// Both paths are used twice, to build the addresses sent out and to register the handlers that
// answer them, so the two sides cannot drift apart.
const QString kLogoPath = QStringLiteral("/demo-media/store-logo/");
const QString kCategoryIconPath = QStringLiteral("/demo-media/category-icon/");

// Icons a few categories carry (24 by 24 path data); the others have none and show the store icon.
const QMap<QString, QString> &categoryIcons()
{
    // The keys are the names sent as "name" in the icon address. A category that gets an address
    // in demoCategories needs an entry here, or its icon answers 404.
    static const QMap<QString, QString> icons{
        {QStringLiteral("restaurant"),
         QStringLiteral("M11 9H9V2H7v7H5V2H3v7c0 2.12 1.66 3.84 3.75 3.97V22h2.5v-9.03C11.34 12.84 13 11.12 13 9V2h-2v7zm5-3v8h2.5v8H21V2c-2.76 0-5 2.24-5 4z")},
        {QStringLiteral("grocery"),
         QStringLiteral("M7 18c-1.1 0-1.99.9-1.99 2S5.9 22 7 22s2-.9 2-2-.9-2-2-2zM1 2v2h2l3.6 7.59-1.35 2.45c-.16.28-.25.61-.25.96 0 1.1.9 2 2 2h12v-2H7.42c-.14 0-.25-.11-.25-.25l.03-.12.9-1.63h7.45c.75 0 1.41-.41 1.75-1.03l3.58-6.49A1.003 1.003 0 0020 4H5.21l-.94-2H1zm16 16c-1.1 0-1.99.9-1.99 2s.89 2 1.99 2 2-.9 2-2-.9-2-2-2z")},
        {QStringLiteral("pharmacy"),
         QStringLiteral("M21 5h-2.64l1.14-3.14L17.15 1l-1.46 4H3v2l2 6-2 6v2h18v-2l-2-6 2-6V5zm-5 9h-3v3h-2v-3H8v-2h3V9h2v3h3v2z")},
    };
    return icons;
}

Json demoCategories(const QString &rootUrl)
{
    // Makes an absolute address from the backend's root, ending for example in "?name=grocery".
    // Categories without an icon leave the key out altogether.
    const auto icon = [&](const char *key) { return toStd(rootUrl + kCategoryIconPath + QStringLiteral("?name=") + QLatin1String(key)); };
    return Json::array({Json{{"id", "cat-restaurant"}, {"category_name", "Restaurant"}, {"category_icon", icon("restaurant")}},
                        Json{{"id", "cat-cafe"}, {"category_name", "Cafe & Bakery"}},
                        Json{{"id", "cat-grocery"}, {"category_name", "Grocery & Supermarket"}, {"category_icon", icon("grocery")}},
                        Json{{"id", "cat-pharmacy"}, {"category_name", "Pharmacy"}, {"category_icon", icon("pharmacy")}},
                        Json{{"id", "cat-electronics"}, {"category_name", "Electronics"}},
                        Json{{"id", "cat-fashion"}, {"category_name", "Fashion & Apparel"}},
                        Json{{"id", "cat-salon"}, {"category_name", "Salon & Spa"}},
                        Json{{"id", "cat-hardware"}, {"category_name", "Hardware & Tools"}}});
}

// Refusals carry a null payload and the message to show. They are returned before anything is
// stored, so a refused form leaves no trace.
FakeResponse refused(const QString &message) { return FakeResponse::envelope(400, nullptr, message); }

// A registered store's uploaded files, kept in memory only.
struct StoredFile
{
    // Kept because the logo handler works out the content type from the name together with the
    // data.
    QString fileName;
    QByteArray data;
};
} // namespace

std::shared_ptr<Json> installDemoStores(FakeBackend &backend)
{
    auto stores = std::make_shared<Json>(demoStores());
    const QString root = backend.rootUrl();
    // The demo's own stores show a card picture of the demo's making; a registered one shows its logo.
    for (Json &store : *stores)
        store["store_logo_img_url"] = demoStorePictureUrl(root, jsonString(store, "name"));
    // Keyed by store id and held by shared pointer, so that the registration handler and the logo
    // handler work on the same map.
    auto logos = std::make_shared<QMap<QString, StoredFile>>();
    auto banners = std::make_shared<QMap<QString, StoredFile>>();
    // The same list is sent to clients and used to check registrations, so any category offered is
    // also accepted.
    const Json categories = demoCategories(root);

    onSignedInList(backend, QStringLiteral("/store-categories/"), QStringLiteral("Categories fetched"), categories);

    onSignedIn(backend, "POST", QStringLiteral("/store-registration/"), [=](const RecordedRequest &r) {
        const QList<FormPart> parts = MultipartForm::parts(r);
        if (parts.isEmpty())
            return refused(QStringLiteral("Send the registration as a multipart form"));
        // If a form repeats a field name, the last value wins. Fields that were not sent read as
        // empty text later on.
        QMap<QString, QString> field;
        for (const auto &[name, value] : MultipartForm::fields(r))
            field.insert(name, value);
        // Stays null when no category has the id sent, and that is how an unknown or missing
        // category is noticed. The match is kept whole because the store takes its name from it.
        Json category;
        for (const Json &c : categories)
            if (jsonString(c, "id") == field.value(QStringLiteral("store_category_id")))
                category = c;
        if (category.is_null())
            return refused(QStringLiteral("Choose a valid store category"));
        if (field.value(QStringLiteral("store_name")).isEmpty() || field.value(QStringLiteral("legal_name")).isEmpty())
            return refused(QStringLiteral("Store name and legal name are required"));
        // Built once, on the first registration to get this far. Exactly ten digits are wanted, so
        // a country code, spaces or dashes are refused.
        static const QRegularExpression tenDigits(QStringLiteral("^[0-9]{10}$"));
        if (!tenDigits.match(field.value(QStringLiteral("phone_number"))).hasMatch())
            return refused(QStringLiteral("Enter a valid 10-digit phone number"));

        // The number follows from the length of the list: with three stores the new one is "st-4".
        // This relies on stores never being removed, as a shorter list would give out an id again.
        const std::string id = "st-" + std::to_string(stores->size() + 1);
        // Optional fields that were not sent are stored as empty text, except the GSTIN, which is
        // null when absent and so differs from one sent empty.
        Json store{{"id", id},
                   {"name", toStd(field.value(QStringLiteral("store_name")))},
                   {"legal_name", toStd(field.value(QStringLiteral("legal_name")))},
                   {"phone_number", toStd(field.value(QStringLiteral("phone_number")))},
                   {"email", toStd(field.value(QStringLiteral("email")))},
                   {"address_line_1", toStd(field.value(QStringLiteral("address_line_1")))},
                   {"area", toStd(field.value(QStringLiteral("area")))},
                   {"city", toStd(field.value(QStringLiteral("city")))},
                   {"state", toStd(field.value(QStringLiteral("state")))},
                   {"pin", toStd(field.value(QStringLiteral("pin")))},
                   {"gst_in", field.contains(QStringLiteral("gst_in")) ? Json(toStd(field.value(QStringLiteral("gst_in")))) : Json()},
                   {"store_category_name", category.at("category_name")},
                   {"role_name", "admin"}};
        // Runs once the id is known, since files are stored under it. Files under other field
        // names are ignored, and a store without a logo has no logo key.
        for (const FormPart &file : MultipartForm::files(r)) {
            const StoredFile kept{file.fileName.value_or(QString()), file.data};
            if (file.name == QLatin1String("store_logo_img_url")) {
                logos->insert(QString::fromStdString(id), kept);
                // The address carries the store id, which the logo handler reads back from the
                // query.
                store["store_logo_img_url"] = toStd(root + kLogoPath + QStringLiteral("?store=") + QString::fromStdString(id));
            } else if (file.name == QLatin1String("store_banner_img_url")) {
                banners->insert(QString::fromStdString(id), kept);
            }
        }
        // The list takes a copy, so the logo address has to be set before this point or later
        // listings would lack it.
        stores->push_back(store);
        return FakeResponse::envelope(201, store, QStringLiteral("Store registered successfully"));
    });

    backend.onHandler("GET", kLogoPath, [logos](const RecordedRequest &r) {
        const QString id = QUrlQuery(r.query).queryItemValue(QStringLiteral("store"));
        if (!logos->contains(id))
            return FakeResponse::json(404, Json{{"detail", "Not found."}});
        // Reached only when the id is known, because the [] of a non-const QMap would add an empty
        // entry for an unknown one.
        const StoredFile &logo = (*logos)[id];
        // Uses both the file name and the content, so an upload that came without a name can still
        // get a type from its bytes.
        const QByteArray type = QMimeDatabase().mimeTypeForFileNameAndData(logo.fileName, logo.data).name().toLatin1();
        return FakeResponse::text(200, logo.data, type);
    });

    backend.onHandler("GET", kCategoryIconPath, [](const RecordedRequest &r) {
        // value() gives an empty path for an unknown or missing name, which becomes the 404 below.
        const QString path = categoryIcons().value(QUrlQuery(r.query).queryItemValue(QStringLiteral("name")));
        if (path.isEmpty())
            return FakeResponse::json(404, Json{{"detail", "Not found."}});
        // The view box is 24 by 24 to fit the path data, while the picture is drawn at 96 by 96.
        // The path takes the place of %1.
        const QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"96\" viewBox=\"0 0 24 24\">"
                                           "<path fill=\"#4460FF\" d=\"%1\"/></svg>").arg(path);
        return FakeResponse::text(200, svg.toUtf8(), "image/svg+xml");
    });
    // The caller shares this list with the registration handler, so stores registered later show
    // up in it without another call.
    return stores;
}
