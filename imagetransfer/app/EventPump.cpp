#include "imagetransfer/app/EventPump.h"

#include <utility>

namespace {

// Slots the pump and the queue keep between batches: a batch of the peak backlog (some MB) is let go.
constexpr std::size_t kMaxSpareSlots = 16384;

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
    ProcessBacklog();
}

void CEventPump::TakeQueued()
{
    if (m_nNext < m_nTaken)
        return;
    if (m_nHandling > 0)
        m_retired.push_back(std::exchange(m_batch, {}));  // a handler further out still reads a record of it
    else if (m_batch.size() > kMaxSpareSlots)
        m_batch = {};  // after a burst: the queue need not keep its peak
    m_nTaken = m_queue.ExchangePending(m_batch);
    m_nNext = 0;
}

void CEventPump::Flush()
{
    Pump();
    while (Backlog() > 0)
        ProcessBacklog();
}

void CEventPump::ProcessBacklog()
{
    m_bBacklogPosted = false;
    TakeQueued();
    const std::int64_t start = m_clock();
    for (int handled = 0; handled < m_nRecordsPerTurn && Backlog() > 0; ++handled) {
        // Taken off first: a handler that runs a nested event loop may come back here. The batch
        // goes back to the queue only when no handler reads one of its records.
        const CServerEvent& record = m_batch[m_nNext++];
        ++m_nHandling;
        emit recordArrived(record);
        if (--m_nHandling == 0)
            m_retired.clear();
        TakeQueued();
        if (m_clock() - start >= m_nTurnNs)
            break;
    }
    if (Backlog() > 0 && !m_bBacklogPosted) {
        // Yield to input and painting before the next batch.
        m_bBacklogPosted = true;
        QMetaObject::invokeMethod(this, [this] { ProcessBacklog(); }, Qt::QueuedConnection);
    }
    emit turnDone();
}
