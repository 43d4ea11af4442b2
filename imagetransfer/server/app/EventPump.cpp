/*
 * Carries records that a CEventQueue collects on other threads over to this object's thread and
 * emits them one at a time in bounded turns. Attach installs a wake callback that queues a Pump
 * call on this object's thread. Pump drains the queue into the local backlog and runs one turn.
 * While records remain, a turn posts the next turn through the event loop, so input and painting
 * run in between. Flush runs turns back to back until the backlog is empty.
 */
#include "imagetransfer/server/app/EventPump.h"

namespace {

std::int64_t SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

CEventPump::CEventPump(CEventQueue& queue, int recordsPerTurn, QObject* parent)
    : CEventPump(queue, recordsPerTurn, kDefaultTurnTime, SteadyNs, parent)
{
}

CEventPump::CEventPump(CEventQueue& queue, int recordsPerTurn, std::chrono::nanoseconds turnTime, Clock clock,
                       QObject* parent)
    : QObject(parent), m_queue(queue), m_nRecordsPerTurn(recordsPerTurn), m_nTurnNs(turnTime.count()),
      m_clock(std::move(clock))
{
}

CEventPump::~CEventPump()
{
    // Clearing the callback here means the queue no longer holds a lambda that captures this
    // destroyed object.
    Detach();
}

void CEventPump::Attach()
{
    m_queue.SetWakeCallback([this] { QMetaObject::invokeMethod(this, "Pump", Qt::QueuedConnection); });
}

void CEventPump::Detach()
{
    m_queue.SetWakeCallback(nullptr);
}

void CEventPump::Pump()
{
    for (auto& e : m_queue.Drain())
        m_backlog.push_back(std::move(e));
    ProcessBacklog();
}

void CEventPump::Flush()
{
    Pump();
    while (!m_backlog.empty())
        ProcessBacklog();
}

void CEventPump::ProcessBacklog()
{
    // Cleared first, so this turn can post the follow-up turn itself.
    m_bBacklogPosted = false;
    const std::int64_t start = m_clock();
    for (int handled = 0; handled < m_nRecordsPerTurn && !m_backlog.empty(); ++handled) {
        // Taken off first: a handler that runs a nested event loop may come back here.
        const CServerEvent record = std::move(m_backlog.front());
        m_backlog.pop_front();
        emit recordArrived(record);
        // The clock is read after each record, so every turn hands on at least one record. With an
        // 8 ms turn and 3 ms records, the check reads 9 ms after the third record and the turn
        // ends there.
        if (m_clock() - start >= m_nTurnNs)
            break;
    }
    if (!m_backlog.empty() && !m_bBacklogPosted) {
        // Yield to input and painting before the next batch.
        m_bBacklogPosted = true;
        QMetaObject::invokeMethod(this, [this] { ProcessBacklog(); }, Qt::QueuedConnection);
    }
    emit turnDone();
}
