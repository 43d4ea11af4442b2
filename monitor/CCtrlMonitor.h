#pragma once
// CCtrlMonitor: the main window's communication observer. It shows every telegram in token form
// («STX»3?LK«ETX»), keeps the main window's menu toggle "CTRL_MONITOR" in step, and remembers its
// place and size and whether it was open ("ShowObserver") in the settings, so that an observer
// open when the program ends opens again at the next start.
//
// It has dispatch callbacks of its own, so it sees the traffic while a terminal or device-function
// window is the active monitor.

#include "monitor/CMonitor.h"

class CCtrlMonitor : public CMonitor {
public:
    // Takes "CTRL_LIST" as its list (unsorted) and becomes the observer.
    CCtrlMonitor(const char* dialogName, const char* resourceFile, const GwFuncDesc* table, GwCore* parent,
                 CDevConnection* connection, DXPApplication* application);
    ~CCtrlMonitor() override;

    // Hooks OnCtrlReceive/OnCtrlSend into the dispatch, restores the stored place, ticks the menu
    // toggle and notes "ShowObserver" 1.
    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    // Stores the place; while the main window is visible (the user closed the observer) unticks the
    // menu toggle and notes "ShowObserver" 0; unhooks the dispatch callbacks.
    int OnHide(GwCore* w, GwEvent* e, const GwUD& ud);
    // The window's size changed: the container fills it, the list fills the container above the
    // log-file toggle.
    static int Resize_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    void Layout();

    MonitorRowColour GetColorTo() override;
    MonitorRowColour GetColorFrom() override;
    GwString PrepareForShow(const GwString& text) override { return HexStr2TokenStr(text); }
    void ReceiveInform(const GwString& text) override { (void)text; }

    static int OnCtrlReceive(const GwString& text);
    static int OnCtrlSend(const GwString& text);

private:
    GwCore* MainWindow() const;
    void SetMenuToggle(int on) const;
    void RemoveCallbacks();

    bool m_bHooked = false;
};
