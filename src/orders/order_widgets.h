#pragma once
#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

// Small pieces the order list and the order detail draw alike.
namespace OrderWidgets {
// A banner's title over its small tag ("ORDER HISTORY", "ORDER DETAILS").
QVBoxLayout *titleBlock(QLabel *title, const QString &tag, QWidget *parent);
} // namespace OrderWidgets
