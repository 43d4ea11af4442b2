/*
 * Keeps the frame's two tool windows: the macro player, built with the frame and given the
 * connection field, and the communication monitor, built the first time it is opened. Each menu
 * handler asks the dialog itself whether it is shown and toggles it, returning 1 on every path.
 * The destructor hides the player while every member still exists.
 */
#include "app/FrameToolWindows.h"

#include "app/CallbackTables.h"
#include "views/GwView.h"
#include "core/DXPApplication.h"
#include "kit/GwCore.h"
#include "monitor/CCtrlMonitor.h"
#include "monitor/MonitorConstants.h"
#include "tools/CMacroPlayer.h"
#include "tools/ToolsConstants.h"

FrameToolWindows::FrameToolWindows(GwCore* window, const CDevConnectionPtr* connectionField)
    : m_pcoWindow(window),
      m_pcoMacroPlayer(std::make_unique<CMacroPlayer>(tools::kMacroDialog, window, connectionField))
{
}

FrameToolWindows::~FrameToolWindows()
{
    // The destructor body runs before the members are destroyed, so the player's dialog is still
    // there to be hidden.
    HideMacroPlayer();
}

void FrameToolWindows::HideMacroPlayer()
{
    if (GwCore* player = m_pcoMacroPlayer ? m_pcoMacroPlayer->dialog() : nullptr)
        player->hide();
}

// Nonzero item value shows the player and zero hides it; with no dialog or no item the call does
// nothing.
int FrameToolWindows::OnOpenMacroPlayer(GwCore* w, GwEvent*, const GwUD&)
{
    GwCore* player = m_pcoMacroPlayer ? m_pcoMacroPlayer->dialog() : nullptr;
    if (!player || !w)
        return 1;
    if (w->value() != 0)
        player->show();
    else
        player->hide();
    return 1;
}

void FrameToolWindows::OpenCommunicationMonitor()
{
    // Built once and kept, so later openings only show the same observer again.
    if (!m_pcoCtrlMonitor)
        m_pcoCtrlMonitor = std::make_unique<CCtrlMonitor>(monitor::kObserverDialog, monitor::kObserverResourceFile,
                                                          g_DllFuncDesc, m_pcoWindow, nullptr, DXPApplication::Instance());
    if (GwCore* observer = m_pcoCtrlMonitor->dialog())
        observer->show();
}

void FrameToolWindows::HideCommunicationMonitor()
{
    if (GwCore* observer = m_pcoCtrlMonitor ? m_pcoCtrlMonitor->dialog() : nullptr)
        observer->hide();
}

int FrameToolWindows::OnCtrlMonitor(GwCore*, GwEvent*, const GwUD&)
{
    GwCallbackGuard guard;
    // Dropped when the guard cannot be entered, as while another action runs.
    if (!guard.entered())
        return 1;
    // Asked of the window itself: a flag left at 1 by an observer that could not open would
    // otherwise keep the menu from ever opening it.
    GwCore* observer = m_pcoCtrlMonitor ? m_pcoCtrlMonitor->dialog() : nullptr;
    if (observer && observer->is_visible())
        HideCommunicationMonitor();
    else
        OpenCommunicationMonitor();
    return 1;
}
