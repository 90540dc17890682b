#pragma once
#include <QString>

class QWidget;

// The looks the stock screens share: banner buttons with captions.
namespace StockSheetParts {

// A banner's round button with its caption in small capitals over it.
QWidget *captioned(const QString &caption, QWidget *button, QWidget *parent);

} // namespace StockSheetParts
