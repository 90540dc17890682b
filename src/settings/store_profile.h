#pragma once
#include "core/json.h"
#include <QList>
#include <QString>
#include <QStringView>

// How the store's registered record reads on the General tab, without a window: the cards with
// their rows, the status badge, the pending notice and the KYC documents.
namespace StoreProfile {

// A badge's tone.
enum class Tone { None, Green, Amber, Grey };

// One row: its label and the value shown (empty: "Not provided"); a badge row shows its value in a
// badge of its tone.
struct InfoRow
{
    QString label;
    QString value;
    bool badge = false;
    Tone tone = Tone::None;
};

// One card: its name (for the screen and the tests), title, subtitle and rows, in order.
struct InfoCard
{
    QString name;
    QString title;
    QString subtitle;
    QList<InfoRow> rows;
};

// A nested map of the record ("contact", "address", ...); {} when missing or no map.
Json nested(const Json &record, const char *key);

// The value rules of the rows.
QString text(const Json &map, const char *key);          // the value as text; empty when missing or null
QString phone(const Json &map, const char *key);         // "+91 " and the value; empty when missing, empty or 0
QString website(const Json &map);                        // "weburl"; empty for "undefined"
QString pin(const Json &map);                            // empty when missing or 0
QString notUndefined(const Json &map, const char *key);  // empty for "undefined"
QString amount(const Json &map, const char *key);        // "₹ " and the value as sent; "₹ 0.00" when missing
InfoRow switchRow(const QString &label, const Json &map, const char *key);   // "Enabled" only for true
InfoRow statusRow(const Json &record);                   // the status with its first letter raised
bool isPending(const Json &record);

// The cards of the profile in their order: "identity", "contact", "address", "currency" (built
// alike), and the branding card's two rows ("branding"); the GST card ("gst").
QList<InfoCard> infoCards(const Json &record);
InfoCard brandingRows(const Json &record);
InfoCard gstCard(const Json &record);
// The GST card's two section labels and the label of the row that starts each.
struct GstSection
{
    QString title;
    QString firstRow;
};
const QList<GstSection> &gstSections();

// A branding image is loaded only from an address with an absolute path ("/..."); else the tile
// shows a person emblem.
bool showsBrandingImage(const QString &url);

// The KYC documents: group, label and key (the address's key in "kyc" and the file's part name).
struct KycDocument
{
    QString group;
    QString label;
    QString key;
};
const QList<KycDocument> &kycDocuments();
inline const QString kSignatoryGroup = QStringLiteral("AUTHORIZED SIGNATORY");
inline const QString kCompanyGroup = QStringLiteral("COMPANY DOCUMENTS");
// The document's label; the key itself when it is no document.
QString kycLabel(const QString &key);
// A document's uploaded address: the text under its key in "kyc"; empty when none.
QString kycUrl(const Json &record, const QString &key);
// The documents with a non-empty address, as the tiles count them.
int submittedCount(const Json &record);
// "<n>/9 Submitted"
QString countText(const Json &record);

} // namespace StoreProfile
