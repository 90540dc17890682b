#pragma once
#include "core/json.h"
#include "tables/tables_api.h"
#include "ui/kit/tone.h"
#include <QString>
#include <variant>

// The table screen's rules, apart from any widget.
namespace TableRules {

// Columns of the card grid for the width available: above 1200 five, above 900 four, above 600
// three, from 360 two, else one.
int columnsForWidth(int width);

enum class Status { Reserved, Available, Inactive };
// From the two flags; only the boolean true counts as set.
Status statusOf(const Json &table);
QString statusWord(Status status);   // "Reserved", "Available", "Inactive"
Kit::Tone statusColor(Status status);

// What a card shows: the number ("—" when absent), the seats ("0" when absent) and the section
// in upper case ("—" when absent).
QString numberText(const Json &table);
QString seatsText(const Json &table);
QString sectionText(const Json &table);

// What the edit form starts with: the number ("" when absent), seats ("2") and section ("Main").
struct FormTexts
{
    QString number;
    QString seats = QStringLiteral("2");
    QString section = QStringLiteral("Main");
};
FormTexts formTexts(const Json &table);

inline const QString kNumberRequired = QStringLiteral("Table number is required.");
inline const QString kSeatsInvalid = QStringLiteral("Seats must be a whole number of at least 1.");
// The typed texts as a form, or the message that refuses them. The number and section are
// trimmed; a blank section is "Main".
std::variant<TableForm, QString> checkForm(const QString &number, const QString &seats, const QString &section);

} // namespace TableRules
