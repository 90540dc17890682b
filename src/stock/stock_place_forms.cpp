/*
 * Holds the editable state of the godown and rack forms and turns it into preview texts, an error
 * message or the fields for the API. The public members are changed directly; the previews read
 * them untrimmed, while check() and fields() trim. Call check() before fields(), because fields()
 * reports no errors itself.
 */
#include "stock/stock_place_forms.h"

GodownForm::GodownForm(std::optional<Json> godown) : m_godown(std::move(godown))
{
    if (!m_godown)
        return;
    // The parameter has been moved from, so the values are read from the member. A record without
    // "is_active" starts active, one without "is_primary" starts not primary.
    name = jsonString(*m_godown, "name");
    address = jsonString(*m_godown, "address");
    description = jsonString(*m_godown, "description");
    isPrimary = jsonBool(*m_godown, "is_primary", false);
    isActive = jsonBool(*m_godown, "is_active", true);
}

QString GodownForm::godownId() const
{
    if (!m_godown || !m_godown->is_object())
        return {};
    const auto id = m_godown->find("id");
    return id == m_godown->end() || id->is_null() ? QString() : jsonText(*id);
}

QString GodownForm::previewName() const { return name.isEmpty() ? QStringLiteral("Godown Name") : name; }

QString GodownForm::previewAddress() const { return address.isEmpty() ? QStringLiteral("No Address set") : address; }

QString GodownForm::statusBadge() const { return isActive ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE"); }

std::optional<QString> GodownForm::check() const
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Godown Name is required");
    // Tested after the name, so a missing name is reported first. Create mode has no id yet and
    // passes.
    if (isEdit() && godownId().isEmpty())
        return QStringLiteral("This godown has no id and cannot be saved");
    return std::nullopt;
}

StockApi::GodownFields GodownForm::fields() const
{
    // Designated initializers must follow the order in which the struct declares its members.
    return {.name = name.trimmed(),
            .description = description.trimmed(),
            .address = address.trimmed(),
            .isActive = isActive,
            .isPrimary = isPrimary};
}

QString RackForm::previewName() const { return name.isEmpty() ? QStringLiteral("Rack Name") : name; }

QString RackForm::previewLevel() const
{
    return QStringLiteral("Level ") + (level.isEmpty() ? QStringLiteral("1") : level);
}

QString RackForm::statusText() const { return isActive ? QStringLiteral("Active") : QStringLiteral("Inactive"); }

std::optional<qint64> RackForm::parseLevel(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 1;
    bool ok = false;
    // Base 10 is fixed: "010" reads as 10 and "0x10" is refused, as is "2.5".
    const qint64 value = trimmed.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<QString> RackForm::check() const
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Rack Name is required");
    if (!parseLevel(level))
        return QStringLiteral("Level must be a whole number");
    return std::nullopt;
}

StockApi::RackFields RackForm::fields() const
{
    // The fallback of 1 stands in for unreadable text as well: without check() first, "abc" would
    // go out as level 1.
    return {.name = name.trimmed(),
            .level = parseLevel(level).value_or(1),
            .description = description.trimmed(),
            .isActive = isActive};
}
