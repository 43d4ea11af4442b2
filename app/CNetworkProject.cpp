/*
 * The network-master project kind. The constructor registers the numbered bus addresses as
 * candidate members. DetectMembers sends the member query to the master and parses its reply,
 * while a network timeout and an info box are in force. The file filter, device filter and member
 * dialog name come from project constants.
 */
#include "app/CNetworkProject.h"

#include "app/ProjectConstants.h"
#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/ProtocolScopes.h"

using namespace project;

CNetworkProject::CNetworkProject()
{
    AddNumberedCandidates(kNetworkCandidates);
}

GwString CNetworkProject::DetectMembers(CDevRepoIf* device)
{
    if (!device)
        return GwString();
    GwString reply;
    {
        // The timeout and the info box last only for this block, so both end before the reply is
        // parsed. A null device returns an empty list before either is set up.
        const protocol::TimeoutScope timeout(gb_InitMgr->TimeoutNetwork());
        const protocol::InfoBox box(ErrorHandler::GetStr(msg::kDetecting, "SetupInfos"));
        reply = device->Command(kNetworkMembersQuery, true);
    }
    return ParseNetworkMembers(reply);
}

GwString CNetworkProject::GetFileFilter() const
{
    return ErrorHandler::GetStr(msg::kNetworkKind, "SetupInfos") + kNetworkFilterTail;
}

GwString CNetworkProject::GetDeviceFilter(CDevRepoIf* device) const
{
    (void)device;
    return kNetworkDeviceFilter;
}

GwString CNetworkProject::GetMemberDialogName() const
{
    return kNetworkMemberDialog;
}
