/*
 * Builds a plain-text label from a font and colour given by the caller, and derives such a font
 * from the theme's body style by changing its point size and weight.
 */
#include "ui/kit/shown_label.h"
#include "ui/kit/widgets.h"
#include "ui/private/kit_paint.h"
#include "ui/theme/app_theme.h"
#include <QLabel>

namespace Kit {

QLabel *shownLabel(const QString &text, const QFont &font, const QColor &ink, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setLabelColor(label, ink);
    return label;
}

QFont bodyType(qreal points, QFont::Weight weight)
{
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::BodyMedium);
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

} // namespace Kit
