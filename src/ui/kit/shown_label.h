#pragma once
#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace Kit {

// A label that shows its text as it is (a back-end's words are never read as markup), in `font` and
// `ink`: a report's lines and figures, each sized to its place.
QLabel *shownLabel(const QString &text, const QFont &font, const QColor &ink, QWidget *parent = nullptr);

// The body type at `points` and `weight`, for a label sized to its place (a report's figure).
QFont bodyType(qreal points, QFont::Weight weight = QFont::Normal);

} // namespace Kit
