#include "app/CProject.h"

#include "devicelink/CDevRepoIf.h"

bool CProject::OpenMemberChannel(CDevRepoIf* device)
{
    if (!device)
        return false;
    const bool opened = device->OpenGateway(m_sCurrentMember, true);
    CDevRepoIf::set_connection_status(opened);
    return opened;
}

bool CProject::CloseMemberChannel(CDevRepoIf* device)
{
    if (!device)
        return false;
    const bool closed = device->CloseGateway(true);
    CDevRepoIf::set_connection_status(closed);
    return closed;
}

bool CProject::UploadMembers(CDeviceDoc& document)
{
    (void)document;
    return false;
}

bool CProject::DetectMembers(CDeviceDoc& document)
{
    (void)document;
    return false;
}
