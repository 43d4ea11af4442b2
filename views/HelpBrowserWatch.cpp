#include "views/HelpBrowserWatch.h"

#include "platform/ProcessLauncher.h"

#include <QCoreApplication>

void HelpBrowserWatch::Watch(int pid, std::function<void()> failed)
{
    new HelpBrowserWatch(pid, std::move(failed));  // check-source: allow raw-owner (deletes itself when the process ends)
}

HelpBrowserWatch::HelpBrowserWatch(int pid, std::function<void()> failed)
    : QObject(QCoreApplication::instance()), m_nPid(pid), m_fnFailed(std::move(failed))
{
    connect(&m_oTimer, &QTimer::timeout, this, [this] { Poll(); });
    m_oTimer.start(kPollMs);
}

void HelpBrowserWatch::Poll()
{
    m_nElapsedMs += m_oTimer.interval();
    int status = 0;
    if (platform::hasEnded(m_nPid, &status)) {
        m_oTimer.stop();
        // An exit with an error counts; an end by a signal is the user's or the system's doing.
        const bool failed = status > 0 && status < kSignalledStatus;
        if (failed && m_nElapsedMs <= kFailureWindowMs + kPollMs && m_fnFailed)
            m_fnFailed();
        deleteLater();
        return;
    }
    if (m_nElapsedMs >= kFailureWindowMs && m_oTimer.interval() != kReapMs)
        m_oTimer.setInterval(kReapMs);
}
