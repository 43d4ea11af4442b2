#pragma once
// The event pump: the server's records arrive on its threads, wake the window's thread and are
// handed on there in turns bounded in count and in time, so that input, painting and the window's
// timers are never starved however many cameras deliver. Records keep their order. They stay in the
// queue until the backlog is empty and then change hands all at once (see CEventQueue::ExchangePending).

#include "imagetransfer/base/ServerNotifier.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <vector>
#include <functional>

class CEventPump : public QObject {
    Q_OBJECT
public:
    // A turn hands on records until either bound is reached (always at least one record): the time
    // keeps the window's 10 ms timer within its period when a record costs more than usual (a
    // history trim, a page filling its list), the count bounds a turn on a fast machine.
    static constexpr std::chrono::milliseconds kDefaultTurnTime {8};
    using Clock = std::function<std::int64_t()>;  // nanoseconds of a monotonic clock

    CEventPump(CEventQueue& queue, int recordsPerTurn, QObject* parent = nullptr);
    // For the tests: a turn time and a clock of their own.
    CEventPump(CEventQueue& queue, int recordsPerTurn, std::chrono::nanoseconds turnTime, Clock clock,
               QObject* parent = nullptr);
    ~CEventPump() override;

    // The queue wakes the pump from then on; Detach cuts the flow.
    void Attach();
    void Detach();
    // Takes what waits in the queue and hands on one turn of it. The queue's wake calls it by name
    // through the event loop: the records travel in the queue under its own mutex, and nothing the
    // waking thread made (a functor, say) is used on the window's thread.
    Q_INVOKABLE void Pump();
    // Hands on everything that waits, at closing.
    void Flush();
    // The records taken from the queue and not yet handed on (more may wait in the queue).
    std::size_t Backlog() const { return m_nTaken - m_nNext; }

signals:
    void recordArrived(const CServerEvent& record);
    // After every turn, whether or not records remain.
    void turnDone();

private:
    void ProcessBacklog();
    void TakeQueued();

    CEventQueue& m_queue;
    const int m_nRecordsPerTurn;
    const std::int64_t m_nTurnNs;
    const Clock m_clock;
    std::vector<CServerEvent> m_batch;  // records m_nNext .. m_nTaken - 1 wait; the rest are spare slots
    std::size_t m_nTaken = 0;
    std::size_t m_nNext = 0;
    int m_nHandling = 0;                               // handlers running, nested ones included
    std::vector<std::vector<CServerEvent>> m_retired;  // batches whose records handlers still read
    bool m_bBacklogPosted = false;
};
