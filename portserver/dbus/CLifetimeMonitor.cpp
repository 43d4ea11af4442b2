/*
 * Runs one single-shot timer, started at construction and whenever the count reaches zero, stopped
 * by any nonzero count.
 */
#include "portserver/dbus/CLifetimeMonitor.h"

namespace fanlink {

CLifetimeMonitor::CLifetimeMonitor(std::chrono::milliseconds idleLimit, QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(idleLimit);
    connect(&m_timer, &QTimer::timeout, this, &CLifetimeMonitor::idleExpired);
    m_timer.start();
}

void CLifetimeMonitor::setObjectCount(qulonglong count)
{
    // A repeated zero restarts the timer, so the full limit counts again.
    if (count == 0)
        m_timer.start();
    else
        m_timer.stop();
}

}  // namespace fanlink
