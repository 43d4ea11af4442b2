#pragma once
// A help browser just started: a browser that cannot be found fails at once, one that cannot show
// the page (a broken installation, a wrong program chosen as the browser) usually ends within a
// moment with an error. The watch polls the process for that moment and reports such an end
// once; afterwards it only waits for the process to end, so no finished child is left behind.

#include <QObject>
#include <QTimer>

#include <functional>

class HelpBrowserWatch : public QObject {
public:
    // How long an end with an error still counts as a failed start, and how often it is polled.
    static constexpr int kFailureWindowMs = 3000;
    static constexpr int kPollMs = 100;
    // After the window: how often a browser still running is looked at until it ends.
    static constexpr int kReapMs = 2000;
    // Exit statuses from here on stand for the signal that ended the process.
    static constexpr int kSignalledStatus = 128;

    // Watches the process; failed runs (on the GUI thread) when it exits with an error status
    // within the window. The watch deletes itself once the process has ended.
    static void Watch(int pid, std::function<void()> failed);

private:
    HelpBrowserWatch(int pid, std::function<void()> failed);
    void Poll();

    int m_nPid;
    std::function<void()> m_fnFailed;
    int m_nElapsedMs = 0;
    QTimer m_oTimer;
};
