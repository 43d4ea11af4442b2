#include "portserver/serial/CCallQueue.h"

#include <QCoreApplication>

namespace fanlink {

void CCallQueue::post(std::function<void()> call)
{
    {
        std::lock_guard lock(m_lock);
        m_calls.push_back(std::move(call));
    }
    QMetaObject::invokeMethod(this, "runPending", Qt::QueuedConnection);
}

void CCallQueue::postAndWait(std::function<void()> call)
{
    {
        std::lock_guard lock(m_lock);
        m_calls.push_back(std::move(call));
    }
    QMetaObject::invokeMethod(this, "runPending", Qt::BlockingQueuedConnection);
    // Whatever the call wrote is seen from here on: the runner let go of the lock after it.
    std::lock_guard lock(m_lock);
}

void CCallQueue::runPending()
{
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(m_lock);
            if (m_calls.empty())
                return;
            call = std::move(m_calls.front());
            m_calls.pop_front();
        }
        call();
        // Taken once more after the call so that a waiting poster sees what the call wrote.
        std::lock_guard lock(m_lock);
    }
}

CCallQueue* CCallQueue::application()
{
    static CCallQueue* const queue = new CCallQueue(QCoreApplication::instance());
    return queue;
}

}  // namespace fanlink
