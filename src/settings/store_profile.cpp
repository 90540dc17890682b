/*
 * Turns a store's JSON record into cards of labelled rows, and answers separate questions about
 * its pending state, branding images and KYC documents. Small value rules turn one key into a text
 * or a badge row; the card builders take the nested maps out of the record and apply these rules
 * key by key. The KYC functions all work from one fixed table of documents. Apart from that table
 * and the list of GST sections, both constant, nothing is kept between calls.
 */
#include "settings/store_profile.h"
#include <QUrl>

namespace StoreProfile {

namespace {
// True only for a JSON number equal to zero, so 0 and 0.0 match while the text "0" does not. The
// is_number() test has to precede get<double>(), which throws on a text.
bool isZero(const Json &map, const char *key)
{
    const auto it = map.find(key);
    return it != map.end() && it->is_number() && it->get<double>() == 0;
}

// Leaves `badge` false and `tone` None, the defaults of InfoRow, so the value reads as plain text.
InfoRow row(const QString &label, const QString &value) { return {label, value}; }
} // namespace

// Returns a copy that is an object in every case. The rules that call find() without a type check
// of their own, such as amount() and switchRow(), can therefore take the result as it is, and a
// missing map simply gives rows with their empty values.
Json nested(const Json &record, const char *key)
{
    if (!record.is_object())
        return Json::object();
    const auto it = record.find(key);
    return it != record.end() && it->is_object() ? *it : Json::object();
}

QString text(const Json &map, const char *key)
{
    if (!map.is_object())
        return {};
    const auto it = map.find(key);
    return it == map.end() || it->is_null() ? QString() : jsonText(*it);
}

QString phone(const Json &map, const char *key)
{
    const QString value = text(map, key);
    // A non-object map has already given an empty text, so isZero() is reached only with a real
    // object. A numeric 0 needs its own test because its text form is not empty and would
    // otherwise be shown behind the prefix.
    if (value.isEmpty() || isZero(map, key))
        return {};
    return QStringLiteral("+91 ") + value;
}

QString website(const Json &map) { return notUndefined(map, "weburl"); }

QString pin(const Json &map) { return isZero(map, "pin") ? QString() : text(map, "pin"); }

// The comparison is exact and case-sensitive: "undefined" becomes empty, while "Undefined" is
// shown as it stands.
QString notUndefined(const Json &map, const char *key)
{
    const QString value = text(map, key);
    return value == QLatin1String("undefined") ? QString() : value;
}

QString amount(const Json &map, const char *key)
{
    const auto it = map.find(key);
    // Only a missing or null value gets "0.00"; a value that is present keeps its own text form,
    // with no rounding or digit grouping added here.
    return QStringLiteral("₹ ") + (it == map.end() || it->is_null() ? QStringLiteral("0.00") : jsonText(*it));
}

InfoRow switchRow(const QString &label, const Json &map, const char *key)
{
    const auto it = map.find(key);
    // is_boolean() guards get<bool>(), which throws on other types. A 1 or the text "true"
    // therefore counts as off and gives a grey "Disabled".
    const bool on = it != map.end() && it->is_boolean() && it->get<bool>();
    return {label, on ? QStringLiteral("Enabled") : QStringLiteral("Disabled"), true, on ? Tone::Green : Tone::Grey};
}

InfoRow statusRow(const Json &record)
{
    QString status = text(record, "status");
    // Only the first letter changes: "pending" becomes "Pending", and "in review" becomes "In
    // review". The empty case is replaced by "Unknown".
    status = status.isEmpty() ? QStringLiteral("Unknown") : status.left(1).toUpper() + status.mid(1);
    const auto approved = record.find("is_approved");
    // The tone comes from "is_approved" and not from the status text, so a record with the status
    // "approved" but no true "is_approved" still gets an amber badge.
    const bool green = approved != record.end() && approved->is_boolean() && approved->get<bool>();
    return {QStringLiteral("Status"), status, true, green ? Tone::Green : Tone::Amber};
}

// Compares in lower case, so "Pending" and "PENDING" match too. "is_approved" plays no part here.
bool isPending(const Json &record) { return text(record, "status").toLower() == QLatin1String("pending"); }

QList<InfoCard> infoCards(const Json &record)
{
    const Json contact = nested(record, "contact");
    const Json address = nested(record, "address");
    InfoCard identity{QStringLiteral("identity"), QStringLiteral("Store Identity"),
                      QStringLiteral("Basic identity information of your store"),
                      {row(QStringLiteral("Store Name"), text(record, "store_name")),
                       row(QStringLiteral("Legal Name"), text(record, "legal_name")),
                       row(QStringLiteral("Category"), text(record, "category")),
                       row(QStringLiteral("Role"), text(record, "role_name")), statusRow(record)}};
    InfoCard contactCard{QStringLiteral("contact"), QStringLiteral("Contact Information"),
                         QStringLiteral("Phone, email and website associated with your store"),
                         {row(QStringLiteral("Email"), text(contact, "email")),
                          row(QStringLiteral("Phone Number"), phone(contact, "phone_number")),
                          row(QStringLiteral("Alternate Phone"), phone(contact, "alternate_phone_number")),
                          row(QStringLiteral("Website"), website(contact))}};
    InfoCard addressCard{QStringLiteral("address"), QStringLiteral("Store Address"),
                         QStringLiteral("Registered physical address of your store"),
                         {row(QStringLiteral("Address Line 1"), text(address, "address_line_1")),
                          row(QStringLiteral("Address Line 2"), text(address, "address_line_2")),
                          row(QStringLiteral("Area / Locality"), text(address, "area")),
                          row(QStringLiteral("City"), text(address, "city")),
                          row(QStringLiteral("State"), text(address, "state")),
                          row(QStringLiteral("PIN Code"), pin(address)),
                          row(QStringLiteral("Country"), text(address, "country")),
                          row(QStringLiteral("Landmark"), text(address, "landmark"))}};
    InfoCard currency{QStringLiteral("currency"), QStringLiteral("Currency"),
                      QStringLiteral("Billing currency for this store"),
                      {row(QStringLiteral("Currency"), text(record, "currency")),
                       row(QStringLiteral("Symbol"), text(record, "currency_symbol"))}};
    // This list sets the order callers receive: branding and GST stand between address and
    // currency, although currency is built before them.
    return {identity, contactCard, addressCard, brandingRows(record), gstCard(record), currency};
}

InfoCard brandingRows(const Json &record)
{
    const Json branding = nested(record, "branding");
    return {QStringLiteral("branding"), QStringLiteral("Branding"),
            QStringLiteral("Store logo, banner and promotional images"),
            {row(QStringLiteral("Offer Title"), text(branding, "bottom_offer_title")),
             row(QStringLiteral("Offer Subtitle"), text(branding, "bottom_offer_subtitle"))}};
}

InfoCard gstCard(const Json &record)
{
    const Json gst = nested(record, "gst");
    // Both helpers bind the GST map, so each row below needs only its label and key. Labels pass
    // through QLatin1String and must stay plain ASCII; a sign such as "₹" would come out garbled.
    const auto on = [&](const char *label, const char *key) { return switchRow(QLatin1String(label), gst, key); };
    const auto plain = [&](const char *label, const char *key) { return row(QLatin1String(label), text(gst, key)); };
    return {QStringLiteral("gst"),
            QStringLiteral("GST Configuration"),
            QStringLiteral("Tax registration and billing rules"),
            {on("GST Enabled", "is_gst_enabled"),
             plain("GSTIN", "gst_in"),
             plain("Registration Type", "gst_registration_type"),
             plain("Scheme", "gst_scheme"),
             row(QStringLiteral("Registered State"), notUndefined(gst, "gst_registered_state")),
             plain("State Code", "gst_state_code"),
             plain("GSTR-1 Periodicity", "gstr1_periodicity"),
             on("TDS Enabled", "is_tds_enabled"),
             on("Allow Mixed GST", "allow_mixed_gst"),
             on("GST Rate Details", "gst_rate_details_enabled"),
             on("Advance Receipt Tax Liability", "advance_receipt_tax_liability_enabled"),
             on("Reverse Charge Tax Liability", "reverse_charge_tax_liability_enabled"),
             on("GST Classifications", "gst_classifications_enabled"),
             on("LUT / Bond Details Provided", "lut_or_bond_details_provided"),
             on("E-Invoicing Applicable", "is_e_invoicing_applicable"),
             on("Other Territory Access", "is_access_of_other_territory"),
             on("E-Way Bill Applicable", "is_eway_bill_applicable"),
             row(QStringLiteral("Threshold Amount"), amount(gst, "eway_bill_threshold_amount")),
             on("Intrastate E-Way Bill", "is_intrastate_eway_bill_applicable"),
             row(QStringLiteral("Intrastate Threshold"), amount(gst, "intrastate_eway_bill_threshold_amount")),
             on("E-Way Bill with Invoice", "eway_bill_with_invoice_enabled")}};
}

// Sections are tied to the GST card by row label, not by position, so each `firstRow` must equal a
// label in gstCard() exactly; renaming a row there means renaming it here. With the present rows,
// "ADVANCED" starts at the eighth row and "E-WAY BILL" at the seventeenth.
const QList<GstSection> &gstSections()
{
    static const QList<GstSection> sections{{QStringLiteral("ADVANCED"), QStringLiteral("TDS Enabled")},
                                            {QStringLiteral("E-WAY BILL"), QStringLiteral("E-Way Bill Applicable")}};
    return sections;
}

bool showsBrandingImage(const QString &url)
{
    if (url.isEmpty())
        return false;
    const QUrl parsed(url, QUrl::StrictMode);
    return parsed.isValid() && parsed.path().startsWith(QLatin1Char('/'));
}

const QList<KycDocument> &kycDocuments()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Adding an entry also raises the total in countText() and makes submittedCount() look
    // for its key.
    static const QList<KycDocument> documents{
        {kSignatoryGroup, QStringLiteral("PAN Card (Front)"), QStringLiteral("signatory_pan_front_url")},
        {kSignatoryGroup, QStringLiteral("PAN Card (Back)"), QStringLiteral("signatory_pan_back_url")},
        {kSignatoryGroup, QStringLiteral("Aadhaar (Front)"), QStringLiteral("signatory_aadhaar_front_url")},
        {kSignatoryGroup, QStringLiteral("Aadhaar (Back)"), QStringLiteral("signatory_aadhaar_back_url")},
        {kCompanyGroup, QStringLiteral("Company PAN"), QStringLiteral("company_pan_card_url")},
        {kCompanyGroup, QStringLiteral("GST Certificate"), QStringLiteral("gst_certificate_url")},
        {kCompanyGroup, QStringLiteral("Trade License"), QStringLiteral("trade_license_url")},
        {kCompanyGroup, QStringLiteral("FSSAI License"), QStringLiteral("fssai_license_url")},
        {kCompanyGroup, QStringLiteral("Address Proof"), QStringLiteral("address_proof_url")},
    };
    return documents;
}

QString kycLabel(const QString &key)
{
    for (const KycDocument &document : kycDocuments())
        if (document.key == key)
            return document.label;
    return key;
}

// The pointer from c_str() is used only inside this expression, while the converted key is still
// alive; it must not be stored for later use.
QString kycUrl(const Json &record, const QString &key) { return text(nested(record, "kyc"), toStd(key).c_str()); }

int submittedCount(const Json &record)
{
    int count = 0;
    // Walks the table and not the "kyc" map, so an address under a key outside the table is not
    // counted and the result cannot exceed the table's size.
    for (const KycDocument &document : kycDocuments())
        count += kycUrl(record, document.key).isEmpty() ? 0 : 1;
    return count;
}

QString countText(const Json &record)
{
    // The total is taken from the table: three uploaded documents out of the nine listed give "3/9
    // Submitted".
    return QStringLiteral("%1/%2 Submitted").arg(submittedCount(record)).arg(kycDocuments().size());
}

} // namespace StoreProfile
