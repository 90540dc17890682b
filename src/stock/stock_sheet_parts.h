#pragma once
#include <QColor>
#include <QString>

class QAbstractButton;
class QWidget;

// The looks the stock screens share: banner buttons with captions and their focus ring.
namespace StockSheetParts {

// A banner's round button with its caption in small capitals over it.
QWidget *captioned(const QString &caption, QWidget *button, QWidget *parent);

// A ring (the accent unless given) around a styled button while it has the keyboard.
void showFocusRing(QAbstractButton *button, const QColor &ring = QColor());

} // namespace StockSheetParts
