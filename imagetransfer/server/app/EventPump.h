#pragma once
// The event pump: the server's records arrive on its threads, wake the window's thread and are
// handed on there in turns of a bounded size, so that input and painting are never starved.

#include "imagetransfer/server/ServerNotifier.h"

#include <QObject>

#include <deque>

class CEventPump : public QObject {
    Q_OBJECT
public:
    CEventPump(CEventQueue& queue, int recordsPerTurn, QObject* parent = nullptr);
    ~CEventPump() override;

    // The queue wakes the pump from then on; Detach cuts the flow.
    void Attach();
    void Detach();
    // Takes what waits in the queue and hands on one turn of it.
    void Pump();
    // Hands on everything that waits, at closing.
    void Flush();
    std::size_t Backlog() const { return m_backlog.size(); }

signals:
    void recordArrived(const CServerEvent& record);
    // After every turn, whether or not records remain.
    void turnDone();

private:
    void ProcessBacklog();

    CEventQueue& m_queue;
    const int m_nRecordsPerTurn;
    std::deque<CServerEvent> m_backlog;
    bool m_bBacklogPosted = false;
};
