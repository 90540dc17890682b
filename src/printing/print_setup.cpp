/*
 * Supplies fixed wording and colours for the printer set-up dialogs, selected by comparing the
 * stored connection value exactly.
 */
#include "printing/print_setup.h"
#include "ui/kit/tone.h"

QString PrintSetup::bluetoothOnDesktopText()
{
    return QStringLiteral("To use a Bluetooth printer on Windows:\n"
                          "\n"
                          "1. Go to Windows Settings > Bluetooth & devices\n"
                          "2. Pair your thermal printer\n"
                          "3. Go to Settings > Printers & scanners\n"
                          "4. Add the paired printer\n"
                          "\n"
                          "Once added, tap \"Select Printer\" below to pick it.");
}

Kit::Tone PrintSetup::connectionAccent(const QString &value)
{
    if (value == QLatin1String("wifi"))
        return {Kit::Role::positive, Kit::Shade::light};
    if (value == QLatin1String("wired"))
        return {Kit::Role::warning, Kit::Shade::light};
    // Not just "bluetooth" ends here: an unknown or empty value gets the accent too, so callers
    // always receive a usable tone.
    return Kit::Role::accent;
}

QString PrintSetup::connectionSubtitle(const QString &value)
{
    // Anything other than "bluetooth" gets the general installation hint, including unknown
    // values.
    return value == QLatin1String("bluetooth") ? QStringLiteral("Pair in Windows Settings first, then select here")
                                               : QStringLiteral("Install printer in Windows Settings first");
}
