#pragma once
#include "core/json.h"
#include <QList>
#include <QString>
#include <optional>

// One section of a bill or kitchen-ticket layout.
struct ReceiptSection
{
    QString id;
    QString label;
    bool enabled = true;
    int order = 0;
    Json options = Json::object();

    // Missing or null members take their defaults; a wrong type (or no text "id") gives no section.
    static std::optional<ReceiptSection> fromJson(const Json &json, QString *error = nullptr);
    Json toJson() const;
};

// The layout of one kind of print-out: "receipt" (the bill) or "kot" (the kitchen ticket).
// Stored as JSON text under one preference key per type.
struct ReceiptLayoutConfig
{
    static constexpr const char *kReceiptType = "receipt";
    static constexpr const char *kKotType = "kot";
    static constexpr const char *kReceiptPrefKey = "receipt_layout_config";
    static constexpr const char *kKotPrefKey = "kot_layout_config";

    // The type's default sections and every other field at its default.
    explicit ReceiptLayoutConfig(QString type = QString::fromLatin1(kReceiptType));

    QString type;
    QList<ReceiptSection> sections;
    bool autoCutEnabled = false;
    int autoCutFeedLines = 3;
    bool showBreakLine = true;
    QString breakLineStyle = QStringLiteral("dashed");
    QString footerText = QStringLiteral("Thank you for your visit!");
    bool showOrderNumber = true;
    bool showDateTime = true;
    QString productDisplayFormat = QStringLiteral("compact");
    int globalFontSize = 0;
    int paperWidthChars = 48;
    double printerDpi = 200.0;

    // Missing or null members take their defaults; a member of another type makes the whole
    // layout unreadable (nullopt, with the reason in error).
    static std::optional<ReceiptLayoutConfig> fromJson(const Json &json, QString *error = nullptr);
    Json toJson() const;

    // The stored layout of a type, or that type's defaults when nothing usable is stored.
    static ReceiptLayoutConfig load(const QString &type);
    void save() const;
    static void resetToDefaults(const QString &type);

    static QString prefKey(const QString &type);
    static QList<ReceiptSection> defaultSections(const QString &type);

    // All sections, and the enabled ones, by order; equal orders keep their list order.
    QList<ReceiptSection> sortedSections() const;
    QList<ReceiptSection> enabledSections() const;

    // Whether a section's switch option is on: only when it holds the boolean true.
    bool isOptionOn(const ReceiptSection &section, const char *option) const;
};
