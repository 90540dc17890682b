#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A country of the dial-code picker.
struct Country
{
    QString isoCode;    // "IN"
    QString name;       // "India"
    QString dialCode;   // "+91"
};

// The country table of the dial-code picker.
class CountryCodes
{
public:
    CountryCodes() = delete;

    // Every country, India first (the favourite), then by name.
    static const QList<Country> &all();
    // The countries whose codes are listed, India first, then in the table's order.
    static QList<Country> only(const QStringList &isoCodes);
    static std::optional<Country> find(const QString &isoCode);
    static Country india();
    // Whether a search text matches the country's name, code or dial code.
    static bool matches(const Country &country, const QString &search);
};
