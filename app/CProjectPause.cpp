/*
 * Runs each transfer of a tool window inside a controller project's network pause: the constructor
 * closes the member channel, pauses the network and reopens the channel, and the destructor
 * resumes the network the same way, but only when the pause took effect.
 */
#include "app/CProjectPause.h"

#include "app/CDeviceDoc.h"
#include "app/CProject.h"

#include <memory>

namespace {

bool PausesItsNetwork(const CDeviceDoc& document)
{
    const CProject* project = document.GetProject();
    if (!project || !document.GetInterface())
        return false;
    const int type = project->GetType();
    return type == CProject::kControllerProject || type == CProject::kControllerNetworkProject;
}

}  // namespace

CProjectPause::CProjectPause(CDeviceDoc& document) : m_rDocument(document)
{
    // Scanner network projects, and documents without a device interface, leave the transfer
    // untouched.
    if (!PausesItsNetwork(document))
        return;
    document.SwitchChannel(true);
    // Whether the pause was accepted is kept, so the destructor resumes only a network that was
    // actually paused.
    m_bPaused = document.SetProjectTransferMode(false);
    document.SwitchChannel(false);
}

CProjectPause::~CProjectPause()
{
    if (!m_bPaused)
        return;
    m_rDocument.SwitchChannel(true);
    m_rDocument.SetProjectTransferMode(true);
    m_rDocument.SwitchChannel(false);
}

tools::TransferScopes CProjectPause::For(CDeviceDoc& document)
{
    return [&document]() -> std::unique_ptr<tools::TransferScope> { return std::make_unique<CProjectPause>(document); };
}
