#pragma once
#include <QColor>
#include <QString>
#include <QStringView>
#include <functional>

class QAbstractScrollArea;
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

// Pull to refresh with the wheel: scrolling up this far past the top of `area` runs `refresh`
// (when `ready` allows it).
inline constexpr int kPullRefreshDistance = 240;
void installPullToRefresh(QAbstractScrollArea *area, std::function<bool()> ready, std::function<void()> refresh);
} // namespace OrderWidgets
