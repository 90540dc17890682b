/*
 * Ties each listener to a shared flag that the subscriber owns and the bus holds only weakly.
 * Firing copies the list and queues the delivery, so fire() returns before listeners run.
 */
#include "core/event_bus.h"
#include <QMetaObject>
#include <algorithm>

EventBus &EventBus::instance()
{
    static EventBus bus;
    return bus;
}

EventSubscription EventBus::subscribe(std::function<void(const AppEvent &)> deliver)
{
    auto alive = std::make_shared<bool>(true);
    // Ended subscriptions are removed only here, when the next one is added.
    std::erase_if(m_listeners, [](const Listener &l) {
        auto a = l.alive.lock();
        return !a || !*a;
    });
    m_listeners.push_back(Listener{alive, std::move(deliver)});
    return EventSubscription(alive);
}

void EventBus::fireShared(std::shared_ptr<const AppEvent> event)
{
    // Snapshot now: a listener that subscribes after the fire does not get this event.
    std::vector<Listener> targets = m_listeners;
    QMetaObject::invokeMethod(
        &m_context,
        [targets = std::move(targets), event = std::move(event)] {
            for (const auto &target : targets) {
                // Tested again at delivery, so cancelling after the fire still stops the event.
                auto alive = target.alive.lock();
                if (alive && *alive)
                    target.deliver(*event);
            }
        },
        Qt::QueuedConnection);
}
