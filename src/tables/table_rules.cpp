/*
 * Turns a table's JSON into the texts, status and tone shown for it, and typed form texts into a
 * checked TableForm. The functions keep no changing state and can be called in any order. Absent
 * or null values end as defaults, and seats and section come from the nested additional_data
 * object, not from the table itself.
 */
#include "tables/table_rules.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"

namespace {
const QString kDash = QStringLiteral("—");

// The value under `key` as text; empty when absent or null.
QString textOf(const Json &map, const char *key)
{
    if (!map.is_object())
        return {};
    const auto it = map.find(key);
    return it == map.end() || it->is_null() ? QString() : jsonText(*it);
}

// The result refers into the table or to one shared empty object, so the table must outlive it.
const Json &additionalData(const Json &table)
{
    static const Json empty = Json::object();
    if (!table.is_object())
        return empty;
    const auto it = table.find("additional_data");
    return it != table.end() && it->is_object() ? *it : empty;
}

bool isTrue(const Json &table, const char *key)
{
    // The key is checked first because indexing a const object with a missing key is undefined.
    // The text "true" or the number 1 counts as not set.
    return table.is_object() && table.contains(key) && table[key].is_boolean() && table[key].get<bool>();
}
} // namespace

int TableRules::columnsForWidth(int width)
{
    // Exactly 1200 gives four columns, 900 three, 600 and 360 two, and 359 one.
    if (width > 1200)
        return 5;
    if (width > 900)
        return 4;
    if (width > 600)
        return 3;
    if (width >= 360)
        return 2;
    return 1;
}

TableRules::Status TableRules::statusOf(const Json &table)
{
    // Inactive wins: a reserved table without is_active is Inactive.
    if (!isTrue(table, "is_active"))
        return Status::Inactive;
    return isTrue(table, "is_reserved") ? Status::Reserved : Status::Available;
}

QString TableRules::statusWord(Status status)
{
    switch (status) {
    case Status::Reserved:
        return QStringLiteral("Reserved");
    case Status::Available:
        return QStringLiteral("Available");
    case Status::Inactive:
        break;
    }
    return QStringLiteral("Inactive");
}

Kit::Tone TableRules::statusColor(Status status)
{
    switch (status) {
    case Status::Reserved:
        return Kit::Tone(Kit::Role::warning, Kit::Shade::bright);
    case Status::Available:
        return Kit::Tone(Kit::Role::positive, Kit::Shade::bright);
    case Status::Inactive:
        break;
    }
    return Kit::Words::faint;
}

QString TableRules::numberText(const Json &table)
{
    const QString text = textOf(table, "table_number");
    return text.isEmpty() ? kDash : text;
}

QString TableRules::seatsText(const Json &table)
{
    const QString text = textOf(additionalData(table), "seats");
    return text.isEmpty() ? QStringLiteral("0") : text;
}

QString TableRules::sectionText(const Json &table)
{
    const QString text = textOf(additionalData(table), "section");
    return text.isEmpty() ? kDash : text.toUpper();
}

TableRules::FormTexts TableRules::formTexts(const Json &table)
{
    FormTexts texts;
    // No dash stands in here, since checkForm would accept it as a typed number.
    texts.number = textOf(table, "table_number");
    const Json &extra = additionalData(table);
    if (const QString seats = textOf(extra, "seats"); !seats.isEmpty())
        texts.seats = seats;
    if (const QString section = textOf(extra, "section"); !section.isEmpty())
        texts.section = section;
    return texts;
}

std::variant<TableForm, QString> TableRules::checkForm(const QString &number, const QString &seats,
                                                       const QString &section)
{
    // The id and both switches keep their defaults here, so an edit must set them before
    // updateBody reads them.
    TableForm form;
    form.tableNumber = number.trimmed();
    if (form.tableNumber.isEmpty())
        return kNumberRequired;
    // Digits only: "2.5", "-1", "+3" and letters are refused rather than read as something else.
    const QString seatsText = seats.trimmed();
    bool ok = !seatsText.isEmpty();
    // isDigit also accepts other scripts' digits; the limit leaves 0 to 9.
    for (const QChar c : seatsText)
        ok = ok && c.isDigit() && c.unicode() < 128;
    // Overflow clears ok, so 99999999999 is refused; 0 converts but fails the minimum.
    const int value = ok ? seatsText.toInt(&ok) : 0;
    if (!ok || value < 1)
        return kSeatsInvalid;
    form.seats = value;
    form.section = section.trimmed().isEmpty() ? QStringLiteral("Main") : section.trimmed();
    return form;
}
