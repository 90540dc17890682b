/*
 * Turns a product's JSON record into the strings, badges and stock flag a card shows, and keeps no
 * state between calls. Text fields go through fieldText, which replaces values of other types by a
 * fallback; the subtitle then drops its unusable parts with shown. The figures are read as numbers
 * and shortened by ProductListState::compactFormat.
 */
#include "catalogue/product_card_text.h"
#include "catalogue/product_list_state.h"
#include "core/readable_records.h"
#include <QStringList>

namespace {
bool shown(const QString &text)
{
    return !text.trimmed().isEmpty() && text.compare(QLatin1String("undefined"), Qt::CaseInsensitive) != 0;
}

// A field's text when it holds a text or a number; a field of another type is left out, never drawn as
// its JSON.
QString fieldText(const Json &record, const char *key, const QString &fallback = {})
{
    return holdsTextOrNumber(record, key) ? jsonString(record, key, fallback) : fallback;
}

bool isTrue(const Json &record, const char *key)
{
    // Only a JSON true counts: 1 or "true" gives no badge. The type is tested before the value is
    // read as a bool.
    const auto it = record.find(key);
    return it != record.end() && it->is_boolean() && it->get<bool>();
}
} // namespace

QString ProductCardText::title(const Json &record)
{
    return fieldText(record, "product_name", QStringLiteral("Unknown Product"));
}

QString ProductCardText::pictureUrl(const Json &record) { return fieldText(record, "img_url").trimmed(); }

int ProductCardText::columnsFor(int width)
{
    // The limits themselves belong to the smaller count: 1300 gives two columns, 650 gives one.
    if (width > 1300)
        return 3;
    if (width > 650)
        return 2;
    return 1;
}

QString ProductCardText::capitalize(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Empty parts are kept, so a run of spaces survives the join; they are skipped below because
    // they have no first letter.
    QStringList words = text.split(QLatin1Char(' '));
    for (QString &word : words) {
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
    }
    return words.join(QLatin1Char(' '));
}

QString ProductCardText::subtitle(const Json &record)
{
    QStringList path;
    for (const char *key : {"parent_category", "child_category"}) {
        const QString part = fieldText(record, key);
        if (shown(part))
            path << capitalize(part);
    }
    const QString joined = path.join(QStringLiteral(" \u203A "));
    const QString brand = fieldText(record, "brand_name");
    if (!shown(brand))
        return joined;
    // The bullet needs something on both sides. "snacks" without a child category and with the
    // brand "Acme" gives "Snacks • Acme"; the brand alone stands bare and keeps its letter case.
    return joined.isEmpty() ? brand : joined + QStringLiteral(" \u2022 ") + brand;
}

QList<ProductCardText::Badge> ProductCardText::badges(const Json &record)
{
    QList<Badge> list;
    if (isTrue(record, "is_accessible_pos"))
        list.append({QStringLiteral("POS"), Tone::Green});
    if (isTrue(record, "is_accessible_online"))
        list.append({QStringLiteral("ONLINE"), Tone::Blue});
    if (holdsTextOrNumber(record, "status")) {
        const QString text = jsonString(record, "status");
        if (!text.trimmed().isEmpty()) {
            // An unlisted status keeps grey. The comparison is exact while the text is upper-cased
            // for show, so "Active" reads ACTIVE in grey and "active" reads ACTIVE in green.
            Tone tone = Tone::Grey;
            if (text == QLatin1String("active"))
                tone = Tone::Green;
            else if (text == QLatin1String("inactive"))
                tone = Tone::Red;
            else if (text == QLatin1String("pending"))
                tone = Tone::Orange;
            list.append({text.toUpper(), tone});
        }
    }
    return list;
}

QString ProductCardText::leftText(const Json &record)
{
    return ProductListState::compactFormat(jsonDouble(record, "total_left")) + QStringLiteral(" left");
}

bool ProductCardText::inStock(const Json &record) { return jsonDouble(record, "total_left") > 0; }

QString ProductCardText::soldText(const Json &record)
{
    return ProductListState::compactFormat(jsonDouble(record, "total_sold")) + QStringLiteral(" units");
}
