#pragma once
// GwTest: the headless test driver. Inert until enabled; then it acts as the user (click, toggle,
// choose, type, keys, close), runs the kit's clock by hand, answers modal dialogs by name and
// message boxes from a queue, and records every box shown.

#include "kit/GwEvent.h"
#include "kit/GwString.h"

#include <functional>
#include <vector>

class GwCore;

class GwTest {
public:
    using Script = std::function<void(GwCore* dialog)>;

    struct BoxRecord {
        GwString title;
        GwString text;
        int buttons = 0;
        int answer = 0;
        bool queued = false;  // the answer came from the queue (else: closed without a button)
    };

    // Turns the driver on with a manual clock (timers fire only through advance/tick; waits jump
    // ahead) and clears every script, queue and record.
    static void enable(bool manualClock = true);
    static void disable();
    static bool enabled();
    static void reset();

    // ---- the user's actions; false when the object cannot take the action (null, disabled, of
    // another kind)
    static bool click(GwCore* w);
    static bool double_click(GwCore* w, int index);
    static bool toggle(GwCore* w, bool on);
    static bool choose(GwCore* w, int index);
    static bool choose(GwCore* w, const GwString& item);
    static bool scroll(GwCore* w, double value);
    // Each character as a press (with its text) and a release (without).
    static bool type(GwCore* w, const GwString& text);
    // A key as press and release; state adds GwSTATE_CTRL / GwSTATE_ALT / GwSTATE_SHIFT.
    static bool key(GwCore* w, int gwKey, int state = 0);
    static bool key_press(GwCore* w, int gwKey, int state = 0);
    static bool key_release(GwCore* w, int gwKey, int state = 0);
    static bool mouse_button(GwCore* w, int state, int x, int y, int clicks = 1);
    // The window system's close of a window.
    static bool close(GwCore* w);

    // ---- time
    static void tick(GwCore* w);
    static void advance(long long ms);
    static void set_watchdog(int realMs, std::function<void(const char*)> handler);

    // ---- modal runs: the next go() of the dialog of that name runs the script after the show
    static void script_dialog(const GwString& name, Script script);
    // The next go() of that dialog ends at once with the code (as its button would).
    static void answer_dialog(const GwString& name, int code);
    static int pending_scripts(const GwString& name);

    // ---- message boxes
    static void queue_answer(int code);
    static int queued_answers();
    static const std::vector<BoxRecord>& boxes();
    static int beeps();

    // ---- called by the kit
    static void on_modal_run(GwCore* w);
    static int on_message_box(const GwString& title, const GwString& text, int buttons, int closeAnswer);
    static void on_beep();
    static void forget(GwCore* w);
};

// The kit's warning beep.
void GwBeep();
