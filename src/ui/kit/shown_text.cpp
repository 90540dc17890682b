/*
 * Doubles each ampersand in a copy, leaving the caller's text unchanged.
 */
#include "ui/kit/shown_text.h"

QString shortcutFree(const QString &text) { return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")); }
