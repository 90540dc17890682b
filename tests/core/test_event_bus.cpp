/*
 * Checks that fired events reach subscribers later, from the event loop, in firing order and by
 * type, with no replay for anyone who subscribes afterwards. Both tests use the one shared
 * EventBus instance and count deliveries in local variables. The object that on() returns holds
 * the subscription, which ends on cancel() or when that object leaves its scope.
 */
#include "core/event_bus.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QtTest>

namespace test_event_bus {

namespace {
class SpecialPlaced : public OrderPlacedEvent {};
}

class TestEventBus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void asynchronousOrderedAndFiltered()
    {
        QStringList seen;
        auto placed = EventBus::instance().on<OrderPlacedEvent>([&](const OrderPlacedEvent &e) {
            seen << (dynamic_cast<const SpecialPlaced *>(&e) ? "special" : "placed");
        });
        auto updated = EventBus::instance().on<OrderStatusUpdatedEvent>([&](const OrderStatusUpdatedEvent &) {
            seen << "updated";
        });
        EventBus::instance().fire(OrderPlacedEvent{});
        EventBus::instance().fire(OrderStatusUpdatedEvent{});
        // Must reach the OrderPlacedEvent handler with its dynamic type whole; a copy sliced to
        // the base would be recorded as "placed".
        EventBus::instance().fire(SpecialPlaced{});
        QVERIFY(seen.isEmpty());   // nothing before fire has returned
        QTRY_COMPARE(seen, (QStringList{"placed", "updated", "special"}));
    }

    void noReplayAndCancel()
    {
        EventBus::instance().fire(OrderPlacedEvent{});
        int late = 0;
        auto sub = EventBus::instance().on<OrderPlacedEvent>([&](const OrderPlacedEvent &) { ++late; });
        // Delivery is queued: a replay would have come by now.
        spinEventLoop(20);
        QCOMPARE(late, 0);

        int a = 0, b = 0;
        auto first = EventBus::instance().on<OrderPlacedEvent>([&](const OrderPlacedEvent &) { ++a; });
        {
            auto second = EventBus::instance().on<OrderPlacedEvent>([&](const OrderPlacedEvent &) { ++b; });
            // The event is already queued when second leaves its scope, so b stays 0 only if
            // cancelling also stops deliveries still waiting.
            EventBus::instance().fire(OrderPlacedEvent{});
        }   // cancelled before delivery
        QTRY_COMPARE(a, 1);
        QCOMPARE(b, 0);
        first.cancel();
        EventBus::instance().fire(OrderPlacedEvent{});
        // Two events were fired since late's zero check. Waiting for the second proves delivery
        // has run, so a staying at 1 is due to cancel().
        QTRY_COMPARE(late, 2);
        QCOMPARE(a, 1);
    }
};

DORMEK_TEST_GUILESS_MAIN(TestEventBus)
} // namespace test_event_bus

#include "test_event_bus.moc"
