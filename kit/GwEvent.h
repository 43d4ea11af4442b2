#pragma once
// GwEvent: what a callback learns about the event that fired it.

#include "kit/GwString.h"

class GwCore;

enum GwReason {
    GwCB_NONE,
    GwCB_ACTIVATE,   // button pressed, menu item chosen
    GwCB_VALUE,      // toggle, radio toggle, spin button changed by the user
    GwCB_SELECT,     // combo box or list selection by the user
    GwCB_DEFAULT,    // default action: double click or Return on a list
    GwCB_KEY,
    GwCB_BUTTON,     // mouse button
    GwCB_MOTION,
    GwCB_HELP,
    GwCB_PROCESS,    // process callback of menu items; only looked up, never fired by the kit
    GwCB_SHOW,
    GwCB_HIDE,       // a result of 0 refuses the hide
    GwCB_CLOSE,      // system close of a window; a result of 0 keeps it open
    GwCB_CREATE,     // first show of a window
    GwCB_TIMER,
    GwCB_FOCUS,
    GwCB_FOCUS_OUT,
    GwCB_EXPOSE,
    GwCB_RESIZE,
    GwCB_MOVE,
    GwCB_SCROLL,
    GwCB_POPUP,      // a pop-up menu is about to be shown
    GwCB_TEXT_CHANGE,
};

// The event name in resource files ("activate", "value", ...); GwCB_NONE for an unknown name.
GwReason GwReasonFromName(const GwString& name);
GwString GwReasonName(GwReason reason);

// Keys: a character key is its Latin-1 code; special keys lie above the byte range.
enum GwKey {
    GwKEY_NONE = 0,
    GwKEY_BACKSPACE = 0x1000,
    GwKEY_TAB,
    GwKEY_RETURN,
    GwKEY_ESCAPE,
    GwKEY_INSERT,
    GwKEY_DELETE,
    GwKEY_HOME,
    GwKEY_END,
    GwKEY_LEFT,
    GwKEY_RIGHT,
    GwKEY_UP,
    GwKEY_DOWN,
    GwKEY_PAGE_UP,
    GwKEY_PAGE_DOWN,
    GwKEY_F1,
    GwKEY_F2,
    GwKEY_F3,
    GwKEY_F4,
    GwKEY_F5,
    GwKEY_F6,
    GwKEY_F7,
    GwKEY_F8,
    GwKEY_F9,
    GwKEY_F10,
    GwKEY_F11,
    GwKEY_F12,
    GwKEY_OTHER,
};

// State word of key and button events.
inline constexpr int GwSTATE_BUTTON1 = 0x1;
inline constexpr int GwSTATE_BUTTON2 = 0x2;
inline constexpr int GwSTATE_BUTTON3 = 0x4;  // the right (other) button
inline constexpr int GwSTATE_SHIFT = 0x10;
inline constexpr int GwSTATE_CTRL = 0x20;
inline constexpr int GwSTATE_ALT = 0x40;
inline constexpr int GwSTATE_PRESSED = 0x1000;
inline constexpr int GwSTATE_RELEASED = 0x2000;

class GwEvent {
public:
    GwEvent() = default;
    explicit GwEvent(GwReason reason) : m_eReason(reason) {}

    GwReason reason() const { return m_eReason; }
    void set_reason(GwReason reason) { m_eReason = reason; }

    // Keys. A press of a character key carries the character as text; a release carries the key
    // and no text.
    int key() const { return m_nKey; }
    const GwString& key_text() const { return m_sKeyText; }
    bool is_char_key() const { return m_nKey > 0 && m_nKey < GwKEY_BACKSPACE; }
    void set_key(int key, const GwString& text) { m_nKey = key; m_sKeyText = text; }

    int state() const { return m_nState; }
    void set_state(int state) { m_nState = state; }
    bool key_pressed() const { return (m_nState & GwSTATE_PRESSED) != 0; }
    bool key_released() const { return (m_nState & GwSTATE_RELEASED) != 0; }
    bool pressed() const { return key_pressed(); }
    bool released() const { return key_released(); }
    bool ctrl() const { return (m_nState & GwSTATE_CTRL) != 0; }
    bool alt() const { return (m_nState & GwSTATE_ALT) != 0; }
    bool shift() const { return (m_nState & GwSTATE_SHIFT) != 0; }
    bool right_button() const { return (m_nState & GwSTATE_BUTTON3) != 0; }

    int click_count() const { return m_nClicks; }
    void set_click_count(int clicks) { m_nClicks = clicks; }

    int x() const { return m_nX; }
    int y() const { return m_nY; }
    void set_position(int x, int y) { m_nX = x; m_nY = y; }

    // The object the event happened on (set by the kit before callbacks run).
    GwCore* target() const { return m_pTarget; }
    void set_target(GwCore* target) { m_pTarget = target; }

private:
    GwReason m_eReason = GwCB_NONE;
    int m_nKey = GwKEY_NONE;
    GwString m_sKeyText;
    int m_nState = 0;
    int m_nClicks = 0;
    int m_nX = 0;
    int m_nY = 0;
    GwCore* m_pTarget = nullptr;
};
