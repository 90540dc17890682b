#pragma once
#include <QString>
#include <functional>

class OrderDetailsModel;
class QVBoxLayout;

// The order detail's live status pane: the current status on its colour, the order id to copy and,
// when expanded, the timeline newest first. While the history loads a placeholder stands in; a
// history that could not be loaded says so with Retry.
namespace OrderStatusBanner {
struct Actions
{
    std::function<void()> toggleTimeline;
    std::function<void()> copyOrderId;
};

void build(QVBoxLayout *into, OrderDetailsModel *model, const QString &orderId, bool timelineExpanded,
           const Actions &actions);
} // namespace OrderStatusBanner
