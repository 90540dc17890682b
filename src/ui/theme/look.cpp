#include "ui/theme/look.h"
#include "ui/theme/app_theme.h"

#include <QVariant>
#include <utility>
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
    if (text.letterSpacing > 0)
        sheet += QStringLiteral("letter-spacing: %1px; ").arg(text.letterSpacing);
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
    // Scoped by a mark of its own: a sheet without a selector would paint every child the same, and an
    // object name can change after (or be shared by) the box, so another box inside could take its rules.
    static quint64 lastMark = 0;
    QVariant mark = widget->property("lookMark");
    if (!mark.isValid()) {
        mark = QString::number(++lastMark);
        widget->setProperty("lookMark", mark);
    }
    const QString selector = QStringLiteral("*[lookMark=\"%1\"]").arg(mark.toString());
    QString rule;
    if (box.themeGround)
        ;
    else if (box.fill.isValid() && box.gradientEnd.isValid())
        rule = QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2); ")
                   .arg(AppTheme::css(box.fill), AppTheme::css(box.gradientEnd));
    else
        rule = box.fill.isValid() ? QStringLiteral("background: %1; ").arg(AppTheme::css(box.fill))
                                  : QStringLiteral("background: transparent; ");
    if (box.themeGround)
        ;
    else if (box.border.isValid() && box.borderEdges) {
        rule += QStringLiteral("border: none; ");
        const QString line = QStringLiteral("%1px solid %2").arg(box.borderWidth).arg(AppTheme::css(box.border));
        for (const auto &[edge, name] : {std::pair{Qt::TopEdge, "top"}, std::pair{Qt::BottomEdge, "bottom"},
                                         std::pair{Qt::LeftEdge, "left"}, std::pair{Qt::RightEdge, "right"}})
            if (box.borderEdges.testFlag(edge))
                rule += QStringLiteral("border-%1: %2; ").arg(QLatin1String(name), line);
    } else if (box.border.isValid())
        rule += QStringLiteral("border: %1px solid %2; ").arg(box.borderWidth).arg(AppTheme::css(box.border));
    else
        rule += QStringLiteral("border: none; ");
    if (box.radius > 0 && box.roundedEdge == Qt::TopEdge)
        rule += QStringLiteral("border-top-left-radius: %1px; border-top-right-radius: %1px; ").arg(box.radius);
    else if (box.radius > 0 && box.roundedEdge == Qt::BottomEdge)
        rule += QStringLiteral("border-bottom-left-radius: %1px; border-bottom-right-radius: %1px; ").arg(box.radius);
    else if (box.radius > 0)
        rule += QStringLiteral("border-radius: %1px; ").arg(box.radius);
    if (!box.padding.isEmpty())
        rule += QStringLiteral("padding: %1; ").arg(box.padding);
    if (box.textLeft)
        rule += QStringLiteral("text-align: left; ");
    rule += textSheet(box.words);
    QString sheet = QStringLiteral("%1 { %2 }").arg(selector, rule.trimmed());
    const auto state = [&](const char *name, const QColor &fill, const QColor &border, const QColor &ink) {
        QString said;
        if (fill.isValid())
            said += QStringLiteral("background: %1; ").arg(AppTheme::css(fill));
        if (border.isValid())
            said += QStringLiteral("border-color: %1; ").arg(AppTheme::css(border));
        if (ink.isValid())
            said += QStringLiteral("color: %1; ").arg(AppTheme::css(ink));
        if (!said.isEmpty())
            sheet += QStringLiteral(" %1:%2 { %3}").arg(selector, QLatin1String(name), said);
    };
    state("hover", box.hoverFill, box.hoverBorder, box.hoverInk);
    state("pressed", box.pressedFill, {}, {});
    state("checked", box.checkedFill, box.checkedBorder, box.checkedInk);
    state("disabled", box.disabledFill, box.disabledBorder, box.disabledInk);
    if (box.focusBorder.isValid())
        sheet += QStringLiteral(" %1:focus { border: %2px solid %3; }")
                     .arg(selector)
                     .arg(box.focusBorderWidth > 0 ? box.focusBorderWidth : box.borderWidth)
                     .arg(AppTheme::css(box.focusBorder));
    return sheet;
}

void box(QWidget *widget, const Box &box)
{
    widget->setStyleSheet(boxSheet(widget, box));
}

} // namespace Look
