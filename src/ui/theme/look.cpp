/*
 * Turns the values in Text and Box into Qt style sheet text and sets it on a widget. boxSheet()
 * writes a base rule under the widget's own mark, then adds rules for the interaction states that
 * have something to show; textSheet() supplies the word styling, either inside that base rule or
 * alone for text(). text() and box() replace the widget's whole sheet, so the last call wins,
 * while focusRing() appends and has to come after them.
 */
#include "ui/private/look.h"
#include "ui/private/named_looks.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"

#include <QAbstractButton>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <QWidget>

namespace Look {

// Gives bare declarations without a selector, so boxSheet() can place them inside its own rule. An
// invalid colour or a number of zero or less is left out: px 14 with nothing else set gives just
// "font-size: 14px;".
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

namespace {
// The selector of the widget's own mark, given it on first use.
QString markOf(QWidget *widget)
{
    // One counter serves all widgets, so the first marked gets 1 and the selector *[lookMark="1"].
    // The number stays on the widget as a property, so later calls return the same selector.
    static quint64 lastMark = 0;
    QVariant mark = widget->property("lookMark");
    if (!mark.isValid()) {
        mark = QString::number(++lastMark);
        widget->setProperty("lookMark", mark);
    }
    return QStringLiteral("*[lookMark=\"%1\"]").arg(mark.toString());
}
} // namespace

QString boxSheet(QWidget *widget, const Box &box)
{
    // Scoped by a mark of its own: a sheet without a selector would paint every child the same, and an
    // object name can change after (or be shared by) the box, so another box inside could take its rules.
    const QString selector = markOf(widget);
    QString rule;
    const QString style = box.dashed ? QStringLiteral("dashed") : QStringLiteral("solid");
    if (box.fill.isValid() && box.gradientEnd.isValid()) {
        // The gradient starts at the top left, and each orientation moves its end by a full side:
        // horizontal alone ends at (1, 0), both together at the opposite corner (1, 1).
        const int x2 = box.gradientRun.testFlag(Qt::Horizontal) ? 1 : 0;
        const int y2 = box.gradientRun.testFlag(Qt::Vertical) ? 1 : 0;
        rule = QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:%1, y2:%2, stop:0 %3, stop:1 %4); ")
                   .arg(x2)
                   .arg(y2)
                   .arg(AppTheme::css(box.fill), AppTheme::css(box.gradientEnd));
    } else if (box.fill.isValid())
        rule = QStringLiteral("background: %1; ").arg(AppTheme::css(box.fill));
    else if (!box.themeGround)
        rule = QStringLiteral("background: transparent; ");
    // With edges named, "border: none" has to come first, as it would wipe any edge line written
    // before it. A theme-ground box gets only a border colour, which leaves width and style alone.
    if (box.border.isValid() && box.borderEdges) {
        rule += QStringLiteral("border: none; ");
        const QString line =
            QStringLiteral("%1px %2 %3").arg(box.borderWidth).arg(style, AppTheme::css(box.border));
        for (const auto &[edge, name] : {std::pair{Qt::TopEdge, "top"}, std::pair{Qt::BottomEdge, "bottom"},
                                         std::pair{Qt::LeftEdge, "left"}, std::pair{Qt::RightEdge, "right"}})
            if (box.borderEdges.testFlag(edge))
                rule += QStringLiteral("border-%1: %2; ").arg(QLatin1String(name), line);
    } else if (box.border.isValid() && box.themeGround)
        rule += QStringLiteral("border-color: %1; ").arg(AppTheme::css(box.border));
    else if (box.border.isValid())
        rule += QStringLiteral("border: %1px %2 %3; ").arg(box.borderWidth).arg(style, AppTheme::css(box.border));
    else if (!box.themeGround)
        rule += QStringLiteral("border: none; ");
    if (box.radius > 0 && box.roundedEdge == Qt::TopEdge)
        rule += QStringLiteral("border-top-left-radius: %1px; border-top-right-radius: %1px; ").arg(box.radius);
    else if (box.radius > 0 && box.roundedEdge == Qt::BottomEdge)
        rule += QStringLiteral("border-bottom-left-radius: %1px; border-bottom-right-radius: %1px; ").arg(box.radius);
    else if (box.radius > 0)
        rule += QStringLiteral("border-radius: %1px; ").arg(box.radius);
    else if (box.square || (box.border.isValid() && box.borderEdges))
        rule += QStringLiteral("border-radius: 0px; ");   // a ruled edge runs straight to the corners
    if (!box.padding.isEmpty())
        rule += QStringLiteral("padding: %1; ").arg(box.padding);
    if (box.textLeft)
        rule += QStringLiteral("text-align: left; ");
    rule += textSheet(box.words);
    QString sheet = QStringLiteral("%1 { %2 }").arg(selector, rule.trimmed());
    // Unset values write nothing, so the base look shows through. Among rules of equal weight the
    // later one wins, so the order of the calls below matters: a pressed fill covers the hover
    // fill, and disabled colours cover checked ones.
    const auto state = [&](const QString &names, const QColor &fill, const QColor &border, const QColor &ink,
                           int borderWidth = 0, int weight = 0, const QString &padding = {}) {
        QString said;
        if (fill.isValid())
            said += QStringLiteral("background: %1; ").arg(AppTheme::css(fill));
        // A width needs the whole border written again, in the state's colour or else the box's
        // own. Without one only the colour changes. So a hover width of 2 with no hover colour
        // thickens the resting border in its own colour.
        if (borderWidth > 0 && (border.isValid() || box.border.isValid()))
            said += QStringLiteral("border: %1px solid %2; ")
                        .arg(borderWidth)
                        .arg(AppTheme::css(border.isValid() ? border : box.border));
        else if (border.isValid())
            said += QStringLiteral("border-color: %1; ").arg(AppTheme::css(border));
        if (ink.isValid())
            said += QStringLiteral("color: %1; ").arg(AppTheme::css(ink));
        if (weight > 0)
            said += QStringLiteral("font-weight: %1; ").arg(weight);
        if (!padding.isEmpty())
            said += QStringLiteral("padding: %1; ").arg(padding);
        if (said.isEmpty())
            return;
        QStringList selectors;
        // The mark is repeated for each name: "hover,focus" becomes two full selectors, since a
        // bare ":focus" would match other widgets too.
        for (const QString &name : names.split(QLatin1Char(',')))
            selectors << selector + QLatin1Char(':') + name;
        sheet += QStringLiteral(" %1 { %2}").arg(selectors.join(QStringLiteral(", ")), said);
    };
    const QString hover = box.focusLikeHover ? QStringLiteral("hover,focus") : QStringLiteral("hover");
    state(hover, box.hoverFill, box.hoverBorder, box.hoverInk, box.hoverBorderWidth);
    state(QStringLiteral("pressed"), box.pressedFill, {}, {});
    state(QStringLiteral("checked"), box.checkedFill, box.checkedBorder, box.checkedInk, box.checkedBorderWidth,
          box.checkedWeight);
    state(QStringLiteral("disabled"), box.disabledFill, box.disabledBorder, box.disabledInk);
    // Focus is written last, so its look holds while the pointer is over the widget. A ring given
    // no width takes the box's resting width.
    if (box.focusBorder.isValid())
        state(QStringLiteral("focus"), box.focusFill, box.focusBorder, {},
              box.focusBorderWidth > 0 ? box.focusBorderWidth : box.borderWidth, 0, box.focusPadding);
    else if (!box.focusFill.isValid() && !box.focusLikeHover && qobject_cast<const QAbstractButton *>(widget))
        // A button the keyboard reaches shows that it is there, even where its box names no focus look:
        // unmarked, a Return meant for something else would press it unseen.
        state(QStringLiteral("focus"), {}, Tones::accent().ink, {}, 2, 0, box.focusPadding);
    else
        state(QStringLiteral("focus"), box.focusFill, {}, {}, 0, 0, box.focusPadding);
    return sheet;
}

void box(QWidget *widget, const Box &box)
{
    widget->setStyleSheet(boxSheet(widget, box));
}

// Shares the mark with box(), so this rule weighs the same as the box's focus rule and wins by
// standing later. It sets only the border; a focus fill or padding written earlier stays.
void focusRing(QWidget *widget, const QColor &ring, int width)
{
    widget->setStyleSheet(widget->styleSheet()
                          + QStringLiteral(" %1:focus { border: %2px solid %3; }")
                                .arg(markOf(widget))
                                .arg(width)
                                .arg(AppTheme::css(ring)));
}

} // namespace Look
