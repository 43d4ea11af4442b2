#pragma once
// FrameToolWindows: the two tool windows of the main window that live beside it, the communication
// monitor (created on first use) and the macro player (as long as the frame). Their menu toggles
// show and hide them; the frame hides both when it closes. The frame owns it and hands it its window
// and the field that holds whichever connection is current.

#include "devicelink/CDevConnection.h"

#include <memory>

class CCtrlMonitor;
class CMacroPlayer;
class GwCore;
class GwEvent;
class GwUD;

class FrameToolWindows {
public:
    FrameToolWindows(GwCore* window, const CDevConnectionPtr* connectionField);
    ~FrameToolWindows();
    FrameToolWindows(const FrameToolWindows&) = delete;
    FrameToolWindows& operator=(const FrameToolWindows&) = delete;

    // The menu toggle "CTRL_MONITOR": hides an open observer, else opens it.
    int OnCtrlMonitor(GwCore* w, GwEvent* e, const GwUD& ud);
    // The menu toggle "MACROPLAYER" shows or hides the macro player (not guarded: the player is
    // no modal action).
    int OnOpenMacroPlayer(GwCore* w, GwEvent* e, const GwUD& ud);

    // Creates the observer on first use (it follows whichever connection is current) and shows it.
    void OpenCommunicationMonitor();
    void HideCommunicationMonitor();
    // Hiding stops a play and closes its file.
    void HideMacroPlayer();

    CCtrlMonitor* CtrlMonitor() const { return m_pcoCtrlMonitor.get(); }
    CMacroPlayer* MacroPlayer() const { return m_pcoMacroPlayer.get(); }

private:
    GwCore* m_pcoWindow;
    // The player goes first: the members are destroyed in reverse order.
    std::unique_ptr<CCtrlMonitor> m_pcoCtrlMonitor;  // created on first use
    std::unique_ptr<CMacroPlayer> m_pcoMacroPlayer;
};
