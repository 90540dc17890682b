/*
 * Turns layouts into JSON text in the preferences and back, and supplies the built-in sections
 * they start from. load() parses the stored text and hands it to fromJson(), which builds a layout
 * with its type's defaults and then lays the stored members over them. The readers in the unnamed
 * namespace throw WrongType at the first member of a wrong type, and guarded() turns that into an
 * empty optional with a reason, which load() logs before falling back to defaults. save() goes the
 * other way through toJson(). The type string picks both the preference key and the default
 * sections, through isKot().
 */
#include "printing/receipt_layout_config.h"
#include "core/log.h"
#include "core/preferences.h"
#include "printing/present_member.h"
#include <algorithm>
#include <limits>

namespace {
// Thrown by the readers and caught in guarded(). It has no std::exception base, so a handler for
// that type would not catch it.
struct WrongType
{
    QString message;
};

// Never returns, so the readers can go on to use a value right after their check. Both texts go
// into one arg() call, which replaces the markers in a single pass: a number stored as
// "footerText" gives the message "footerText" is not a text, with the key in quotes.
[[noreturn]] void wrongType(const char *key, const char *expected)
{
    throw WrongType{QStringLiteral("\"%1\" is not %2").arg(QLatin1String(key), QLatin1String(expected))};
}

// The readers share one rule: a missing or null member leaves the field as the caller set it, so a
// field must hold its default before it is read.
void readText(const Json &object, const char *key, QString &field)
{
    if (const Json *v = presentMember(object, key)) {
        if (!v->is_string())
            wrongType(key, "a text");
        field = fromStd(v->get<std::string>());
    }
}

// Nothing is converted: the number 1 or the text "true" counts as a wrong type here.
void readBool(const Json &object, const char *key, bool &field)
{
    if (const Json *v = presentMember(object, key)) {
        if (!v->is_boolean())
            wrongType(key, "a boolean");
        field = v->get<bool>();
    }
}

void readInt(const Json &object, const char *key, int &field)
{
    if (const Json *v = presentMember(object, key)) {
        // The unsigned test has to come first, because is_number_integer() is true for unsigned
        // values as well and reading a huge one as qint64 could wrap. 2147483648 is refused here,
        // -5 goes to the signed branch, and 3.0 is a floating-point number and so no integer.
        if (v->is_number_unsigned()) {
            if (v->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()))
                wrongType(key, "an integer");
            field = int(v->get<std::uint64_t>());
        } else if (v->is_number_integer()) {
            const qint64 n = v->get<qint64>();
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                wrongType(key, "an integer");
            field = int(n);
        } else {
            wrongType(key, "an integer");
        }
    }
}

ReceiptSection section(const char *id, const char *label, int order, Json options = Json::object(),
                       bool enabled = true)
{
    return ReceiptSection{QString::fromUtf8(id), QString::fromUtf8(label), enabled, order, std::move(options)};
}

// The order values count up from 0 in list order, so an untouched layout sorts into the sequence
// written here. Each nested brace list becomes a JSON object because its inner pairs all begin
// with a text.
QList<ReceiptSection> defaultReceiptSections()
{
    return {
        section("store_logo", "Store Logo", 0, {{"size", "medium"}}),
        section("store_name", "Store Name & Info", 1, {{"showAddress", true}, {"showPhone", true}, {"showGST", true}}),
        section("bill_info", "Bill & Token Number", 2, {{"showBillNo", true}, {"showTokenNo", true}, {"showDate", true}}),
        section("customer_info", "Customer Information", 3, {{"showName", true}, {"showPhone", true}}),
        section("products_table", "Products / Items", 4,
                {{"showHeader", true}, {"showUnitPrice", false}, {"showTax", false}, {"format", "compact"}}),
        section("cart_totals", "Cart Totals", 5),
        section("platform_fees", "Platform Fees", 6),
        section("grand_total", "Grand Total", 7),
        section("qr_code", "QR Code", 8, {{"size", "medium"}, {"position", "center"}}),
        section("footer_message", "Footer Message", 9, {{"text", "Thank you for your visit!"}, {"alignment", "center"}}),
    };
}

// The footer starts disabled, so enabledSections() gives five of these six until it is switched
// on.
QList<ReceiptSection> defaultKotSections()
{
    return {
        section("kot_header", "KOT Header Title", 0, {{"title", "KITCHEN TICKET"}, {"showBold", true}}),
        section("store_name", "Store Name", 1),
        section("order_info", "Order ID & Details", 2,
                {{"showOrderId", true}, {"showTokenNo", true}, {"showCustomerName", true}, {"showDate", true},
                 {"showTableNo", true}}),
        section("items_list", "Items List", 3,
                {{"showQuantity", true}, {"showPrice", false}, {"fontSize", "large"}, {"showNotes", true}}),
        section("special_instructions", "Special Instructions", 4),
        section("kot_footer", "KOT Footer", 5, {{"text", ""}}, false),
    };
}

// The match is exact, and any other type, an unknown one included, is treated as a receipt.
bool isKot(const QString &type)
{
    return type == QLatin1String(ReceiptLayoutConfig::kKotType);
}

ReceiptSection sectionFromJson(const Json &json)
{
    if (!json.is_object())
        throw WrongType{QStringLiteral("a section is not an object")};
    // The id is the one required member: unlike the others it has no default, so a missing or null
    // id fails the section.
    const auto id = json.find("id");
    if (id == json.end() || !id->is_string())
        wrongType("id", "a text");
    ReceiptSection s;
    s.id = fromStd(id->get<std::string>());
    readText(json, "label", s.label);
    readBool(json, "enabled", s.enabled);
    readInt(json, "order", s.order);
    // Stored options replace the whole object and are not merged with the section's defaults, so a
    // key absent from the stored text stays absent.
    if (const Json *options = presentMember(json, "options")) {
        if (!options->is_object())
            wrongType("options", "an object");
        s.options = *options;
    }
    return s;
}

// One bad member or section fails the whole layout, since the exception leaves this function
// before the layout is returned.
ReceiptLayoutConfig layoutFromJson(const Json &json)
{
    if (!json.is_object())
        throw WrongType{QStringLiteral("the layout is not an object")};
    // The type is read before the layout is built because the constructor chooses the default
    // sections by it. {"type": "kot"} alone thus gives the six kitchen sections, while an object
    // without a type gives a receipt.
    QString type = QString::fromLatin1(ReceiptLayoutConfig::kReceiptType);
    readText(json, "type", type);
    ReceiptLayoutConfig layout(type);
    if (const Json *sections = presentMember(json, "sections")) {
        if (!sections->is_array())
            wrongType("sections", "a list");
        // A stored list replaces the default sections entirely. An empty array leaves a layout
        // without sections, whereas a missing or null "sections" keeps the defaults.
        layout.sections.clear();
        for (const Json &s : *sections)
            layout.sections.append(sectionFromJson(s));
    }
    readBool(json, "autoCutEnabled", layout.autoCutEnabled);
    readInt(json, "autoCutFeedLines", layout.autoCutFeedLines);
    readBool(json, "showBreakLine", layout.showBreakLine);
    readText(json, "breakLineStyle", layout.breakLineStyle);
    readText(json, "footerText", layout.footerText);
    readBool(json, "showOrderNumber", layout.showOrderNumber);
    readBool(json, "showDateTime", layout.showDateTime);
    readText(json, "productDisplayFormat", layout.productDisplayFormat);
    readInt(json, "globalFontSize", layout.globalFontSize);
    readInt(json, "paperWidthChars", layout.paperWidthChars);
    // Whole numbers are accepted too, so a stored 200 is read as 200.0.
    if (const Json *dpi = presentMember(json, "printerDpi")) {
        if (!dpi->is_number())
            wrongType("printerDpi", "a number");
        layout.printerDpi = dpi->get<double>();
    }
    return layout;
}

// T is named by the caller and F is deduced. Only WrongType is caught, and error is written only
// on failure, so a caller's text is left alone on success.
template<typename T, typename F>
std::optional<T> guarded(F read, QString *error)
{
    try {
        return read();
    } catch (const WrongType &e) {
        if (error)
            *error = e.message;
    }
    return std::nullopt;
}

} // namespace

std::optional<ReceiptSection> ReceiptSection::fromJson(const Json &json, QString *error)
{
    return guarded<ReceiptSection>([&] { return sectionFromJson(json); }, error);
}

Json ReceiptSection::toJson() const
{
    return Json{{"id", toStd(id)}, {"label", toStd(label)}, {"enabled", enabled}, {"order", order}, {"options", options}};
}

// The parameter has been moved from by the time the sections are chosen, so this->type is needed.
// It is already set then, because type is declared before sections.
ReceiptLayoutConfig::ReceiptLayoutConfig(QString type)
    : type(std::move(type))
    , sections(defaultSections(this->type))
{
}

std::optional<ReceiptLayoutConfig> ReceiptLayoutConfig::fromJson(const Json &json, QString *error)
{
    return guarded<ReceiptLayoutConfig>([&] { return layoutFromJson(json); }, error);
}

// The member names must match those in layoutFromJson(): a differing name would be read back as
// missing and silently give the default. Sections are written in list order, and their sequence in
// print is carried by each one's order value.
Json ReceiptLayoutConfig::toJson() const
{
    Json list = Json::array();
    for (const ReceiptSection &s : sections)
        list.push_back(s.toJson());
    return Json{
        {"type", toStd(type)},
        {"sections", std::move(list)},
        {"autoCutEnabled", autoCutEnabled},
        {"autoCutFeedLines", autoCutFeedLines},
        {"showBreakLine", showBreakLine},
        {"breakLineStyle", toStd(breakLineStyle)},
        {"footerText", toStd(footerText)},
        {"showOrderNumber", showOrderNumber},
        {"showDateTime", showDateTime},
        {"productDisplayFormat", toStd(productDisplayFormat)},
        {"globalFontSize", globalFontSize},
        {"paperWidthChars", paperWidthChars},
        {"printerDpi", printerDpi},
    };
}

ReceiptLayoutConfig ReceiptLayoutConfig::load(const QString &type)
{
    // No stored text is the normal state before the first save and after resetToDefaults(), so the
    // defaults are returned without a warning.
    const std::optional<QString> text = Preferences::maybeString(prefKey(type));
    if (!text)
        return ReceiptLayoutConfig(type);
    QString error;
    if (const std::optional<Json> json = parseJson(text->toUtf8())) {
        // JSON that is not an object, such as a bare null, also gives the defaults quietly. Broken
        // text and members of a wrong type reach the warning below.
        if (!json->is_object())
            return ReceiptLayoutConfig(type);
        if (std::optional<ReceiptLayoutConfig> layout = fromJson(*json, &error))
            return *layout;
    } else {
        error = QStringLiteral("the stored text is not JSON");
    }
    qCWarning(lcConsole).noquote() << "[ReceiptLayoutConfig] ERROR loading " + type + " config: " + error;
    return ReceiptLayoutConfig(type);
}

void ReceiptLayoutConfig::save() const
{
    const QString text = QString::fromUtf8(jsonBytes(toJson()));
    Preferences::setString(prefKey(type), text);
    qCInfo(lcConsole).noquote() << QStringLiteral("[ReceiptLayoutConfig] SAVED %1 config (%2 chars, paperWidth: %3, fontSize: %4)")
                                       .arg(type)
                                       .arg(text.size())
                                       .arg(paperWidthChars)
                                       .arg(globalFontSize);
}

// Removes only the stored text. Layouts already in memory keep their values, and the next load()
// returns the defaults.
void ReceiptLayoutConfig::resetToDefaults(const QString &type)
{
    Preferences::remove(prefKey(type));
}

QString ReceiptLayoutConfig::prefKey(const QString &type)
{
    return QString::fromLatin1(isKot(type) ? kKotPrefKey : kReceiptPrefKey);
}

QList<ReceiptSection> ReceiptLayoutConfig::defaultSections(const QString &type)
{
    return isKot(type) ? defaultKotSections() : defaultReceiptSections();
}

// Sorts a copy, so the stored list keeps its sequence. Orders come from JSON unchecked and may
// repeat, hence the stable sort: A, B and C with orders 1, 0 and 1 come out as B, A, C.
QList<ReceiptSection> ReceiptLayoutConfig::sortedSections() const
{
    QList<ReceiptSection> list = sections;
    std::stable_sort(list.begin(), list.end(),
                     [](const ReceiptSection &a, const ReceiptSection &b) { return a.order < b.order; });
    return list;
}

QList<ReceiptSection> ReceiptLayoutConfig::enabledSections() const
{
    QList<ReceiptSection> list = sortedSections();
    list.removeIf([](const ReceiptSection &s) { return !s.enabled; });
    return list;
}

// Looks only at the section passed in, which need not belong to this layout.
bool ReceiptLayoutConfig::isOptionOn(const ReceiptSection &section, const char *option) const
{
    // A stored layout is printed as it stands: an option that is missing, null or any other value
    // than the boolean true is off.
    const Json *stored = presentMember(section.options, option);
    return stored && stored->is_boolean() && stored->get<bool>();
}
