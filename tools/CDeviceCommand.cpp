/*
 * Gives the page commands a default Prepare and Finish, both of which accept any arguments and
 * succeed, and their only path to the device. Every service walks from the page set by SetPage to
 * its document, and from there to the interface or repository. When any link of that chain is
 * missing, the service gives an empty reply, writes nothing or returns a null. ReportError sets
 * the reported flag before the box is shown.
 */
#include "tools/CDeviceCommand.h"

#include "core/ErrorHandler.h"
#include "devicelink/CDevRepoIf.h"
#include "pages/CDlgHandler.h"
#include "tools/ToolsConstants.h"
#include "views/CDocumentSeam.h"

CDeviceCommand::CDeviceCommand(CCommandHandler* handler, const GwString& name, bool needsConnection, bool callsFinish)
    : m_sName(name), m_pHandler(handler), m_bNeedsConnection(needsConnection), m_bCallsFinish(callsFinish)
{
}

CDeviceCommand::~CDeviceCommand() = default;

bool CDeviceCommand::Prepare(GwString)
{
    return true;
}

bool CDeviceCommand::Finish(GwString)
{
    return true;
}

GwString& CDeviceCommand::StripStxEtx(GwString& text)
{
    text = CDevRepoIf::WithoutStxEtx(text);
    return text;
}

bool CDeviceCommand::IsCameraId(const GwString& deviceId)
{
    // Exact matches against the listed IDs are checked first; otherwise any ID that contains the
    // family part counts as a camera.
    for (const char* id : tools::kCameraIds)
        if (deviceId == id)
            return true;
    return deviceId.contains(tools::kCameraIdPart);
}

GwString CDeviceCommand::SendAndReceive(const GwString& telegram)
{
    CDevRepoIf* device = Interface();
    // Without a page, document or interface, the command gets an empty reply, the same as when no
    // reply came in time.
    return device ? device->Command(telegram, true) : GwString();
}

void CDeviceCommand::SendOnly(const GwString& telegram)
{
    if (CDevRepoIf* device = Interface())
        device->Command(telegram, false);
}

GwString CDeviceCommand::Receive()
{
    CDevRepoIf* device = Interface();
    return device ? device->Receive() : GwString();
}

void CDeviceCommand::ReportError(const GwString& text)
{
    m_bReported = true;
    ErrorHandler::show_error(text);
}

CDocumentSeam* CDeviceCommand::Document() const
{
    return m_pPage ? m_pPage->GetDocument() : nullptr;
}

CDevRepoIf* CDeviceCommand::Interface() const
{
    CDocumentSeam* document = Document();
    return document ? document->GetInterface() : nullptr;
}

EwRepository* CDeviceCommand::Repository() const
{
    CDocumentSeam* document = Document();
    return document ? document->GetRepository() : nullptr;
}

// Without a device this returns false, so no connection reads as "not a camera"; a camera whose
// page has no document still returns true, but no drop is started.
bool CDeviceCommand::StartPictureDropForCamera()
{
    CDevRepoIf* device = Interface();
    if (!device || !IsCameraId(device->GetDeviceID()))
        return false;
    if (CDocumentSeam* document = Document())
        document->StartPictureDrop();
    return true;
}
