#pragma once
#include <QColor>
#include <QString>
#include <QStringView>

class QLabel;
class QToolButton;
class QVBoxLayout;
class QWidget;

// Small pieces the order list and the order detail draw alike.
namespace OrderWidgets {
// A square icon button on the banners, with its name for assistive technology.
QToolButton *iconButton(QStringView icon, const QColor &color, const QString &name, const QString &objectName,
                        QWidget *parent = nullptr);
// A banner's title over its small tag ("ORDER HISTORY", "ORDER DETAILS").
QVBoxLayout *titleBlock(QLabel *title, const QString &tag, QWidget *parent);
} // namespace OrderWidgets
