#pragma once
#include <QColor>
#include <QString>

// A theme colour written into a style sheet rule, alpha included: "background: rgba(r, g, b, a);".
inline QString colourRule(const char *property, const QColor &color)
{
    return QStringLiteral("%1: rgba(%2, %3, %4, %5);")
        .arg(QLatin1String(property))
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}
