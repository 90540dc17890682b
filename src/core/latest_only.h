#pragma once
#include <QtGlobal>
#include <memory>

// "The latest answer wins" for a model or sheet whose loads can overlap. Take a ticket before the
// request; after each await, go on only while the ticket is current:
//
//   const auto ticket = m_latest.next();
//   const Json records = co_await SomeApi::load(...);
//   if (!ticket.isCurrent())
//       co_return;   // a newer load was asked, or the owner is gone
//
// A ticket stays valid only while its LatestOnly lives, so checking it is safe after the owner
// (which holds the LatestOnly as a member) has been destroyed: it is simply no longer current.
class LatestOnly
{
public:
    class Ticket
    {
    public:
        Ticket() = default;
        // True while no newer ticket was taken, drop() was not called and the owner lives.
        bool isCurrent() const
        {
            const auto latest = m_latest.lock();
            return latest && *latest == m_number;
        }

    private:
        friend class LatestOnly;
        Ticket(std::weak_ptr<const quint64> latest, quint64 number) : m_latest(std::move(latest)), m_number(number) {}
        std::weak_ptr<const quint64> m_latest;
        quint64 m_number = 0;
    };

    // A new ticket; every earlier one stops being current.
    Ticket next() { return Ticket(m_latest, ++*m_latest); }
    // Every ticket taken so far stops being current (a reset that no answer may undo).
    void drop() { ++*m_latest; }

private:
    std::shared_ptr<quint64> m_latest = std::make_shared<quint64>(0);
};
