#pragma once
#include <functional>

class QAbstractScrollArea;
class QWidget;

// Pull to refresh with the wheel, the desktop's form of the pull-down gesture: scrolling up this
// far past the top of `area` runs `refresh` when `ready` allows it (not while a load runs).
namespace PullToRefresh {
inline constexpr int kDistance = 240;
void install(QAbstractScrollArea *area, std::function<bool()> ready, std::function<void()> refresh);
// The same over a whole page in every state (loading, failed, content): the wheel turns upwards
// that reach `page`, those no scroll area inside it took because it was at its top or had none.
void installOnPage(QWidget *page, std::function<bool()> ready, std::function<void()> refresh);
} // namespace PullToRefresh
