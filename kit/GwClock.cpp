/*
 * Gives the kit one clock that runs either on real elapsed time or, in manual mode, on a virtual
 * millisecond count that only advance() moves, with one virtual timer per GwCore. All state sits
 * in one function-local ClockState. set_manual resets the virtual time and drops every manual
 * timer, so it has to come before the timers are started. In manual mode GwWaitFor jumps virtual
 * time to the next due timer or to the deadline instead of sleeping, and a watchdog counting real
 * time ends a wait that runs too long.
 */
#include "kit/GwClock.h"

#include "kit/GwCore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

constexpr int kDefaultWatchdogMs = 20000;
constexpr int kRealWaitSliceMs = 10;

// due is the virtual time of the next firing and period is at least 1 ms.
struct ManualTimer {
    GwCore* core;
    long long period;
    long long due;
};

struct ClockState {
    bool manual = false;
    long long manualNow = 0;
    long long manualWallStart = 0;
    // Any value of 0 or more overrides wall_ms in both modes.
    long long fixedWall = -1;  // a wall time set by a test
    std::vector<ManualTimer> timers;
    int watchdogMs = kDefaultWatchdogMs;
    std::function<void(const char*)> watchdog;
};

ClockState& state()
{
    static ClockState s;
    return s;
}

long long steadyNow()
{
    // The lambda runs once, on the first call, so steady time counts from first use.
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

ManualTimer* findTimer(const GwCore* core)
{
    for (ManualTimer& t : state().timers)
        if (t.core == core)
            return &t;
    return nullptr;
}

}  // namespace

long long GwClock::now_ms()
{
    return state().manual ? state().manualNow : steadyNow();
}

bool GwClock::is_manual()
{
    return state().manual;
}

long long GwClock::wall_ms()
{
    if (state().fixedWall >= 0)
        return state().fixedWall;
    // In manual mode, wall time is the real wall time taken at set_manual plus the virtual
    // milliseconds.
    return state().manual ? state().manualWallStart + state().manualNow : QDateTime::currentMSecsSinceEpoch();
}

void GwClock::set_wall_ms(long long ms)
{
    state().fixedWall = ms;
}

void GwClock::set_manual(bool manual)
{
    state().manual = manual;
    state().manualNow = 0;
    state().manualWallStart = QDateTime::currentMSecsSinceEpoch();
    state().timers.clear();
}

void GwClock::advance(long long ms)
{
    ClockState& s = state();
    // A negative step counts as 0.
    const long long target = s.manualNow + std::max(0LL, ms);
    for (;;) {
        // The earliest timer is searched again on every pass because a callback may change the
        // vector; on a tie the first in the vector fires.
        auto next = std::min_element(s.timers.begin(), s.timers.end(),
            [](const ManualTimer& a, const ManualTimer& b) { return a.due < b.due; });
        if (next == s.timers.end() || next->due > target)
            break;
        s.manualNow = next->due;
        // due is moved on before firing. Example: period 10, now 0, advance(25) fires at 10 (due
        // 20), then at 20 (due 30); 30 > 25 ends the loop and now becomes 25.
        next->due += next->period;
        // The core is copied out because fire may erase the element and leave next dangling.
        GwCore* core = next->core;
        core->fire(GwCB_TIMER);  // may stop, restart or delete timers
    }
    s.manualNow = target;
}

long long GwClock::next_due()
{
    // -1 when no timer runs.
    long long due = -1;
    for (const ManualTimer& t : state().timers)
        if (due < 0 || t.due < due)
            due = t.due;
    return due;
}

void GwClock::set_watchdog(int realMs, std::function<void(const char*)> handler)
{
    // A period of 0 or less falls back to the 20000 ms default.
    state().watchdogMs = realMs > 0 ? realMs : kDefaultWatchdogMs;
    state().watchdog = std::move(handler);
}

std::function<void(const char*)> GwClock::watchdog_handler()
{
    return state().watchdog;
}

int GwClock::watchdog_ms()
{
    return state().watchdogMs;
}

void GwClock::watchdog_bite(const char* what)
{
    if (state().watchdog)
        state().watchdog(what);
    else
        qWarning("kit watchdog: %s", what);
}

void GwClock::start_manual_timer(GwCore* core, int periodMs)
{
    // The 1 ms floor keeps advance from firing one timer forever at the same instant.
    const long long period = std::max(1, periodMs);
    // Restarting a core's timer moves its due time to now plus the new period; a core never holds
    // two timers.
    if (ManualTimer* t = findTimer(core)) {
        t->period = period;
        t->due = state().manualNow + period;
        return;
    }
    state().timers.push_back(ManualTimer{core, period, state().manualNow + period});
}

void GwClock::stop_manual_timer(GwCore* core)
{
    auto& timers = state().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                     [core](const ManualTimer& t) { return t.core == core; }),
        timers.end());
}

bool GwClock::manual_timer_running(const GwCore* core)
{
    return findTimer(core) != nullptr;
}

void GwClock::tick(GwCore* core)
{
    if (core)
        core->fire(GwCB_TIMER);
}

void GwProcessEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // processEvents does not delete objects queued by deleteLater, so the DeferredDelete events
    // are sent here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

bool waitManual(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer real;
    real.start();
    // A negative timeout counts as 0: done is checked once after one pass of events.
    const long long deadline = GwClock::now_ms() + std::max(0, timeoutMs);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (done && done())
            return true;
        const long long now = GwClock::now_ms();
        if (now >= deadline)
            return false;
        // The watchdog counts real time, which virtual steps do not move, so a wait whose
        // callbacks keep it going still ends.
        if (real.elapsed() > GwClock::watchdog_ms()) {
            GwClock::watchdog_bite("a wait did not end");
            return false;
        }
        const long long due = GwClock::next_due();
        // Steps to the earlier of the next due time and the deadline. Example: now 0, deadline
        // 100, next due 30 gives advance(30); done is checked on the next pass.
        GwClock::advance((due >= 0 && due < deadline ? due : deadline) - now);
    }
}

bool waitReal(const std::function<bool()>& done, int timeoutMs)
{
    const long long deadline = GwClock::now_ms() + std::max(0, timeoutMs);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (done && done())
            return true;
        const long long left = deadline - GwClock::now_ms();
        if (left <= 0)
            return false;
        QEventLoop loop;
        // Each wait is at most 10 ms long and handles events as it waits; with 25 ms left the
        // slices are 10, 10 and 5.
        QTimer::singleShot(static_cast<int>(std::min<long long>(left, kRealWaitSliceMs)), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

}  // namespace

bool GwWaitFor(const std::function<bool()>& done, int timeoutMs)
{
    return GwClock::is_manual() ? waitManual(done, timeoutMs) : waitReal(done, timeoutMs);
}
