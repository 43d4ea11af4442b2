/*
 * Runs a project of a redundant controller pair. The primary and secondary keys lead the
 * candidates, and members are asked for with the single-controller query. Each controller's
 * channel opens through its own gateway, and every member's script gets its role or bus entry
 * after its network address.
 */
#include "app/CRedundantQZTProject.h"

#include "app/CDeviceDoc.h"
#include "app/CQZTProject.h"
#include "app/ProjectConstants.h"
#include "core/ErrorHandler.h"
#include "devicelink/CDevRepoIf.h"
#include "views/FileRepositoryInterface.h"

using namespace project;

CRedundantQZTProject::CRedundantQZTProject()
{
    AddCandidate(kPrimaryKey, ErrorHandler::GetStr(msg::kPrimaryLabel, "SetupInfos"));
    AddCandidate(kSecondaryKey, ErrorHandler::GetStr(msg::kSecondaryLabel, "SetupInfos"));
    AddNumberedCandidates(kControllerCandidates);
}

GwString CRedundantQZTProject::DetectMembers(CDevRepoIf* device)
{
    return CQZTProject::AskControllerMembers(device);
}

bool CRedundantQZTProject::OpenMemberChannel(CDevRepoIf* device)
{
    const GwString& member = GetCurrentMember();
    // Scanner keys open through the base class; only the two controller keys take a gateway of
    // their own.
    if (member != kPrimaryKey && member != kSecondaryKey)
        return CProject::OpenMemberChannel(device);
    // Without a device, the connection status is left as it was and the channel counts as not
    // opened.
    if (!device)
        return false;
    const bool opened = device->OpenGateway(member == kPrimaryKey ? kPrimaryGateway : kSecondaryGateway, true);
    CDevRepoIf::set_connection_status(opened);
    return opened;
}

GwString CRedundantQZTProject::GetFileFilter() const
{
    return ErrorHandler::GetStr(msg::kRedundantKind, "SetupInfos") + kRedundantFilterTail;
}

GwString CRedundantQZTProject::GetDeviceFilter(CDevRepoIf* device) const
{
    // Unlike the single-controller project, a controller here has parameters of its own that stay
    // locked.
    if (device && device->GetDeviceID() == kControllerIdentifier)
        return kRedundantControllerFilter;
    return kRedundantDeviceFilter;
}

GwString CRedundantQZTProject::GetMemberDialogName() const
{
    return kRedundantMemberDialog;
}

bool CRedundantQZTProject::Detect(const GwString& path, CDeviceDoc& document, bool showDialog)
{
    if (!DetectChannels(path, document))
        return false;
    AppendControllerMember(document, kPrimaryKey);
    AppendControllerMember(document, kSecondaryKey);
    return FinishDetection(document, showDialog);
}

bool CRedundantQZTProject::WriteMemberType(CDeviceDoc& document, const GwString& script, const GwString& key)
{
    // The network address is written first; if that fails, neither the role nor the bus entry is
    // written.
    if (!CProject::WriteMemberType(document, script, key))
        return false;
    const bool primary = key == kPrimaryKey;
    const bool controller = primary || key == kSecondaryKey;
    const GwString entry = controller ? kRoleEntry : kBusEntry;
    // Example: the primary key gets the role entry with the primary value, the secondary key the
    // role entry with the secondary value, and a scanner key such as "05" the bus entry with the
    // redundant bus value.
    const GwString value = controller ? (primary ? kPrimaryRole : kSecondaryRole) : kRedundantBus;
    if (!FileRepositoryInterface::WriteParameterEntry(script, entry, value)) {
        ErrorHandler::show_error(ErrorHandler::error_msg(msg::kNotWritten, 1) + script);
        return false;
    }
    return true;
}
