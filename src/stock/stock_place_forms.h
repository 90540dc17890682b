#pragma once
#include "core/json.h"
#include "stock/stock_api.h"
#include <QString>
#include <optional>

// What the godown sheet holds, without a window: its fields, its preview and its check.
class GodownForm
{
public:
    // Create mode without a record; edit mode starts from the record's values.
    explicit GodownForm(std::optional<Json> godown = std::nullopt);

    bool isEdit() const { return m_godown.has_value(); }
    // The record's "id" in its text form; empty without one.
    QString godownId() const;

    QString name;
    QString address;
    QString description;
    bool isPrimary = false;
    bool isActive = true;

    // The preview shows the fields as typed.
    QString previewName() const;      // "Godown Name" while empty
    QString previewAddress() const;   // "No Address set" while empty
    QString statusBadge() const;      // "ACTIVE" or "INACTIVE"

    // What stops a save ("Godown Name is required"); none when it may go.
    std::optional<QString> check() const;
    // The trimmed fields as they are sent.
    StockApi::GodownFields fields() const;

private:
    std::optional<Json> m_godown;
};

// What the rack sheet holds, without a window.
class RackForm
{
public:
    QString name;
    QString level = QStringLiteral("1");
    QString description;
    bool isActive = true;

    QString previewName() const;    // "Rack Name" while empty
    QString previewLevel() const;   // "Level " and the level as typed, "1" while empty
    QString statusText() const;     // "Active" or "Inactive"

    // A level field's whole number: blank means 1; none for anything that is not a whole number of
    // 64 bits.
    static std::optional<qint64> parseLevel(const QString &text);
    // "Rack Name is required", then "Level must be a whole number"; none when it may go.
    std::optional<QString> check() const;
    StockApi::RackFields fields() const;
};
