/*
 * Holds the fixed list of state and union territory names and looks a name up in it. The lookup
 * walks the same list, so a match comes back in the list's own spelling.
 */
#include "core/indian_states.h"

const QStringList &indianStates()
{
    // Built once, on the first call, and shared by reference afterwards; callers may keep the
    // reference for the life of the program.
    static const QStringList states{
        QStringLiteral("Andhra Pradesh"), QStringLiteral("Arunachal Pradesh"), QStringLiteral("Assam"),
        QStringLiteral("Bihar"), QStringLiteral("Chhattisgarh"), QStringLiteral("Goa"), QStringLiteral("Gujarat"),
        QStringLiteral("Haryana"), QStringLiteral("Himachal Pradesh"), QStringLiteral("Jharkhand"),
        QStringLiteral("Karnataka"), QStringLiteral("Kerala"), QStringLiteral("Madhya Pradesh"),
        QStringLiteral("Maharashtra"), QStringLiteral("Manipur"), QStringLiteral("Meghalaya"), QStringLiteral("Mizoram"),
        QStringLiteral("Nagaland"), QStringLiteral("Odisha"), QStringLiteral("Punjab"), QStringLiteral("Rajasthan"),
        QStringLiteral("Sikkim"), QStringLiteral("Tamil Nadu"), QStringLiteral("Telangana"), QStringLiteral("Tripura"),
        QStringLiteral("Uttar Pradesh"), QStringLiteral("Uttarakhand"), QStringLiteral("West Bengal"),
        QStringLiteral("Andaman and Nicobar Islands"), QStringLiteral("Chandigarh"),
        QStringLiteral("Dadra and Nagar Haveli and Daman and Diu"), QStringLiteral("Delhi"),
        QStringLiteral("Jammu and Kashmir"), QStringLiteral("Ladakh"), QStringLiteral("Lakshadweep"),
        QStringLiteral("Puducherry")};
    return states;
}

QString matchIndianState(const QString &name)
{
    // The whole name must match, and spaces are not trimmed: "GOA" gives "Goa", while " Goa" gives
    // an empty text, as does an empty name.
    for (const QString &state : indianStates())
        if (state.compare(name, Qt::CaseInsensitive) == 0)
            return state;
    return {};
}
