#include "imagetransfer/server/app/EventPump.h"

CEventPump::CEventPump(CEventQueue& queue, int recordsPerTurn, QObject* parent)
    : QObject(parent), m_queue(queue), m_nRecordsPerTurn(recordsPerTurn)
{
}

CEventPump::~CEventPump()
{
    Detach();
}

void CEventPump::Attach()
{
    m_queue.SetWakeCallback([this] { QMetaObject::invokeMethod(this, [this] { Pump(); }, Qt::QueuedConnection); });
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
    m_bBacklogPosted = false;
    for (int handled = 0; handled < m_nRecordsPerTurn && !m_backlog.empty(); ++handled) {
        emit recordArrived(m_backlog.front());
        m_backlog.pop_front();
    }
    if (!m_backlog.empty() && !m_bBacklogPosted) {
        // Yield to input and painting before the next batch.
        m_bBacklogPosted = true;
        QMetaObject::invokeMethod(this, [this] { ProcessBacklog(); }, Qt::QueuedConnection);
    }
    emit turnDone();
}
