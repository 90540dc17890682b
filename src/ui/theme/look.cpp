#include "ui/theme/look.h"
#include "ui/theme/app_theme.h"

#include <QWidget>

namespace Look {

QString textSheet(const Text &text)
{
    QString sheet;
    if (text.ink.isValid())
        sheet += QStringLiteral("color: %1; ").arg(AppTheme::css(text.ink));
    if (text.px > 0)
        sheet += QStringLiteral("font-size: %1px; ").arg(text.px);
    if (text.weight > 0)
        sheet += QStringLiteral("font-weight: %1; ").arg(text.weight);
    return sheet.trimmed();
}

void text(QWidget *widget, const Text &text)
{
    widget->setStyleSheet(textSheet(text));
}

void text(QWidget *widget, const QColor &ink, int px, int weight)
{
    text(widget, Text{ink, px, weight});
}

QString boxSheet(QWidget *widget, const Box &box)
{
    // Scoped by name: a sheet without a selector would paint every child the same.
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("lookBox"));
    QString rule = box.fill.isValid() ? QStringLiteral("background: %1; ").arg(AppTheme::css(box.fill))
                                      : QStringLiteral("background: transparent; ");
    if (box.border.isValid())
        rule += QStringLiteral("border: %1px solid %2; ").arg(box.borderWidth).arg(AppTheme::css(box.border));
    else
        rule += QStringLiteral("border: none; ");
    if (box.radius > 0)
        rule += QStringLiteral("border-radius: %1px; ").arg(box.radius);
    if (!box.padding.isEmpty())
        rule += QStringLiteral("padding: %1; ").arg(box.padding);
    rule += textSheet(box.words);
    return QStringLiteral("#%1 { %2 }").arg(widget->objectName(), rule.trimmed());
}

void box(QWidget *widget, const Box &box)
{
    widget->setStyleSheet(boxSheet(widget, box));
}

} // namespace Look
