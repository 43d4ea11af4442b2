#pragma once
// GwClock: the kit's time base for timers, time-outs and waits. Normally the steady clock; the test
// driver switches it to a manual clock, under which object timers fire only when time is advanced
// and waits jump straight to their next timer or their deadline.

#include <functional>

class GwCore;

class GwClock {
public:
    // Milliseconds on a monotonic scale.
    static long long now_ms();
    // The wall clock in milliseconds since 1970 (UTC); under the manual clock it stands at the
    // moment the clock was switched to manual and moves only as that clock does.
    static long long wall_ms();
    // Tests: the wall clock stands at ms (since 1970, UTC) until set again; a negative value lets
    // it follow its clock again.
    static void set_wall_ms(long long ms);
    static bool is_manual();
    // Switching modes moves no running timer between Qt and the manual list.
    static void set_manual(bool manual);
    // Manual clock: moves time forward, firing every object timer that falls due, in order.
    static void advance(long long ms);
    // Manual clock: when the next object timer falls due, -1 when none runs.
    static long long next_due();
    // Manual clock: the longest real time one wait may take before the handler is told (which
    // should fail the test); the wait then gives up.
    static void set_watchdog(int realMs, std::function<void(const char* what)> handler);
    static std::function<void(const char*)> watchdog_handler();
    static void watchdog_bite(const char* what);
    static int watchdog_ms();

    // Object timers (GwCore::start_timer) under the manual clock.
    static void start_manual_timer(GwCore* core, int periodMs);
    static void stop_manual_timer(GwCore* core);
    static bool manual_timer_running(const GwCore* core);
    // Fires the object's timer callbacks once, as a tick would.
    static void tick(GwCore* core);
};

// Lets the event loop handle what is pending, once.
void GwProcessEvents();
// Handles events until done() holds or timeoutMs have passed on the kit's clock; whether done()
// held. A null done() simply waits.
bool GwWaitFor(const std::function<bool()>& done, int timeoutMs);
