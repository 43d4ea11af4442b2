#include "app/CTransferBracket.h"

#include "app/AppConstants.h"
#include "app/CDeviceDoc.h"
#include "core/ErrorHandler.h"
#include "devicelink/CDevRepoIf.h"

CTransferBracket::CTransferBracket(CDeviceDoc& document, const GwString& mode, Report report, Mark mark)
    : m_rDocument(document)
{
    CDevRepoIf* device = document.GetInterface();
    if (!device)
        return;
    m_bOnline = device->Initialize(document.GetConnection(), mode);
    if (!m_bOnline) {
        if (mode == app::kModeOperation && report == Report::Failure)
            ErrorHandler::show_error(ErrorHandler::GetStr(app::kInfoNoParameterMode, "SetupInfos"));
        return;
    }
    m_bMarked = mark == Mark::Project && document.SetProjectTransferMode(false);
    m_bChannelOpen = document.SwitchChannel(false);
    if (!m_bChannelOpen) {
        m_bChannelFailed = true;
        // Nothing was opened to transfer through; what was marked or switched is undone at once.
        Close();
        return;
    }
    m_bOpen = true;
}

CTransferBracket::~CTransferBracket()
{
    Close();
}

bool CTransferBracket::EnterMode(const GwString& mode)
{
    CDevRepoIf* device = m_rDocument.GetInterface();
    if (!m_bOnline || !device)
        return false;
    return device->DeviceIntoParametrization(mode);
}

void CTransferBracket::Close()
{
    CDevRepoIf* device = m_rDocument.GetInterface();
    // The interface knows the mode it left the device in: "11" goes out only when that differs,
    // also after a transfer that failed half-way.
    if (m_bOnline && device)
        device->DeviceIntoOperation();
    m_bOnline = false;
    if (m_bChannelOpen)
        m_rDocument.SwitchChannel(true);
    m_bChannelOpen = false;
    if (m_bMarked)
        m_rDocument.SetProjectTransferMode(true);
    m_bMarked = false;
    m_bOpen = false;
}
