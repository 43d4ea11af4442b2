/*
 * Gives a single-controller project its candidate keys, its member detection and its channel
 * rules. Detection asks the controller in parametrisation mode and parses its reply into two-digit
 * keys. The controller becomes a member after the scanners, and the current member decides whether
 * the gateway is opened or closed.
 */
#include "app/CQZTProject.h"

#include "app/AppConstants.h"
#include "app/ProjectConstants.h"
#include "core/ErrorHandler.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/ProtocolScopes.h"

#include <string>
#include <vector>

using namespace project;

CQZTProject::CQZTProject()
{
    // The controller's own key is the first candidate, ahead of the numbered scanner channels.
    AddCandidate(kControllerKey, ErrorHandler::GetStr(msg::kControllerLabel, "SetupInfos"));
    AddNumberedCandidates(kControllerCandidates);
}

GwString CQZTProject::DetectMembers(CDevRepoIf* device)
{
    return AskControllerMembers(device);
}

GwString CQZTProject::AskControllerMembers(CDevRepoIf* device)
{
    if (!device)
        return GwString();
    GwString reply;
    {
        const protocol::InfoBox box(ErrorHandler::GetStr(msg::kDetecting, "SetupInfos"));
        // The device goes back to operation even when the switch to parametrisation failed, while
        // the info box is still shown.
        if (device->change_scanner_mode(app::kModeParametrization))
            reply = device->Command(kControllerMembersQuery, true);
        device->change_scanner_mode(app::kModeOperation);
    }
    return ParseControllerMembers(reply);
}

GwString CQZTProject::ParseControllerMembers(const GwString& reply)
{
    // An error reply, or one too short to hold its fixed head, gives no members.
    if (reply.contains("ERR") || reply.length() < kControllerReplyHead)
        return GwString();
    const std::string rest = reply.str().substr(kControllerReplyHead);
    size_t digits = 0;
    // Only the run of digits right after the head counts, and anything after it is ignored; an odd
    // count, or one below the shortest allowed, gives no members.
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
        ++digits;
    if (digits < static_cast<size_t>(kControllerShortestDigits) || digits % 2 != 0)
        return GwString();
    std::vector<std::string> entries;
    for (size_t i = 0; i < digits; i += 2)
        entries.push_back(rest.substr(i, 2));
    // The last "00" ends the list, unless it is the first entry.
    for (size_t i = entries.size() - 1; i > 0; --i)
        if (entries[i] == kListEnd) {
            // Example: given enough digits, "010300" splits into 01, 03 and 00, and the last 00 at
            // index 2 cuts the list to 01 and 03.
            entries.resize(i);
            break;
        }
    GwString result;
    for (const std::string& entry : entries)
        result += GwString(entry) + "\n";
    return result;
}

bool CQZTProject::OpenMemberChannel(CDevRepoIf* device)
{
    // The controller's own parameters need the gateway shut.
    if (GetCurrentMember() == kControllerKey)
        return CloseMemberChannel(device);
    return CProject::OpenMemberChannel(device);
}

GwString CQZTProject::GetFileFilter() const
{
    return ErrorHandler::GetStr(msg::kControllerKind, "SetupInfos") + kControllerFilterTail;
}

GwString CQZTProject::GetDeviceFilter(CDevRepoIf* device) const
{
    if (device && device->GetDeviceID() == kControllerIdentifier)
        return GwString();
    return kControllerDeviceFilter;
}

GwString CQZTProject::GetMemberDialogName() const
{
    return kControllerMemberDialog;
}

bool CQZTProject::Detect(const GwString& path, CDeviceDoc& document, bool showDialog)
{
    // When no member is reported, the controller is not added either and no project results.
    if (!DetectChannels(path, document))
        return false;
    AppendControllerMember(document, kControllerKey);
    return FinishDetection(document, showDialog);
}
