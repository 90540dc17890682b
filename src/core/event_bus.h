#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

// Base of every application event.
class AppEvent
{
public:
    virtual ~AppEvent() = default;
};

class OrderPlacedEvent : public AppEvent {};
class OrderStatusUpdatedEvent : public AppEvent {};

// A listener's hold on the bus; the subscription ends when this is cancelled or destroyed.
class EventSubscription
{
public:
    EventSubscription() = default;
    explicit EventSubscription(std::shared_ptr<bool> alive) : m_alive(std::move(alive)) {}
    EventSubscription(EventSubscription &&) = default;
    EventSubscription &operator=(EventSubscription &&other) noexcept
    {
        cancel();
        m_alive = std::move(other.m_alive);
        return *this;
    }
    ~EventSubscription() { cancel(); }
    void cancel()
    {
        if (m_alive)
            *m_alive = false;
        m_alive.reset();
    }
    bool isActive() const { return m_alive && *m_alive; }

private:
    std::shared_ptr<bool> m_alive;
};

// One broadcast stream for the process. Delivery is asynchronous, in firing
// order, to the listeners subscribed when the event was fired; nothing is kept.
class EventBus
{
public:
    static EventBus &instance();

    template<typename T>
    void fire(T event)
    {
        fireShared(std::make_shared<T>(std::move(event)));
    }

    // Events of type T (subclasses included).
    template<typename T>
    [[nodiscard]] EventSubscription on(std::function<void(const T &)> listener)
    {
        return subscribe([listener = std::move(listener)](const AppEvent &event) {
            if (auto *typed = dynamic_cast<const T *>(&event))
                listener(*typed);
        });
    }

    void fireShared(std::shared_ptr<const AppEvent> event);

private:
    struct Listener
    {
        std::weak_ptr<bool> alive;
        std::function<void(const AppEvent &)> deliver;
    };
    EventSubscription subscribe(std::function<void(const AppEvent &)> deliver);
    std::vector<Listener> m_listeners;
    QObject m_context;
};
