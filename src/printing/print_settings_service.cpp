/*
 * Maps each print setting to one key of the preference store, reading and writing it directly and
 * supplying a default when reading.
 */
#include "printing/print_settings_service.h"
#include "core/preferences.h"
#include <limits>

namespace {
int storedCount(const char *key)
{
    const qint64 n = Preferences::getInt(QLatin1String(key), 1);
    // The store holds 64-bit integers, so a value outside int's range, such as 3000000000, becomes
    // 1 instead of being cut to an unrelated number. Values within int's range pass unchanged,
    // even beyond the 0 to 5 that the steppers allow.
    return (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) ? 1 : int(n);
}
} // namespace

QString PrintSettingsService::getAutoPrintMode()
{
    return Preferences::getString(QLatin1String(kAutoPrintModeKey), QStringLiteral("ask"));
}

void PrintSettingsService::setAutoPrintMode(const QString &mode)
{
    Preferences::setString(QLatin1String(kAutoPrintModeKey), mode);
}

int PrintSettingsService::getCopiesKitchen()
{
    return storedCount(kCopiesKitchenKey);
}

void PrintSettingsService::setCopiesKitchen(int count)
{
    Preferences::setInt(QLatin1String(kCopiesKitchenKey), count);
}

int PrintSettingsService::getCopiesReceipt()
{
    return storedCount(kCopiesReceiptKey);
}

void PrintSettingsService::setCopiesReceipt(int count)
{
    Preferences::setInt(QLatin1String(kCopiesReceiptKey), count);
}

void PrintSettingsService::setPaperSize(double widthInMm)
{
    Preferences::setDouble(QLatin1String(kPaperSizeKey), widthInMm);
}
