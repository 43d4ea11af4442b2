/*
 * Runs the geometry teach-in over a controller's network. The member list is uploaded, the user
 * picks members, each picked member gets the start telegram through a gateway, and each member is
 * then polled for its result, which goes into a result list. The vector of member names is the
 * shared state: an entry is cleared once it has failed or finished, and the stop pass sends only
 * to entries that are still set.
 */
#include "tools/GeometryWizards.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwCore.h"
#include "kit/GwRcMgr.h"
#include "tools/Pause.h"
#include "tools/ToolsConstants.h"

using namespace tools;

namespace {

GwString text(unsigned number) { return ErrorHandler::GetStr(number, "SetupInfos"); }

int geometryRestoreWaitMs() { return static_cast<int>(gb_InitMgr->TimeoutStandard()); }

// Whether the controller's member list (its display form, members apart) names a member; its
// closing "00" is none.
bool NamesAMember(const GwString& list)
{
    GwString tokens = list;
    for (GwString t = tokens.nextToken(kMemberSeparators); !t.isEmpty(); t = tokens.nextToken(kMemberSeparators)) {
        // A member counts only when it is exactly two decimal digits in the range
        // 1..kNetworkMembers, so "00", "7" or "1A" name nobody.
        const bool twoDigits = t.length() == 2 && t[0] >= '0' && t[0] <= '9' && t[1] >= '0' && t[1] <= '9';
        if (twoDigits && t.toInt() >= 1 && t.toInt() <= kNetworkMembers)
            return true;
    }
    return false;
}

// A result the device is still working on.
bool NotReady(int result) { return result == -1 || result == 1 || result == 2; }

}  // namespace

unsigned CFuncGeometryTeachIn::Run()
{
    m_pcoResultDlg = gw_def_mgr()->load(kProjectResultDialog, Dialog());
    m_pcoResultList = m_pcoResultDlg ? m_pcoResultDlg->child(kProjectResultList) : nullptr;
    unsigned result = 0;
    // Every result goes into the list: without it the run would teach in and show nothing.
    if (!m_pcoResultList)
        ErrorHandler::show_error(ErrorHandler::GetStr(kErrNoResultDialog, "Errors", kProjectResultDialog,
                                                      m_pcoResultDlg ? kProjectResultList : kProjectResultDialog));
    else
        result = RunWithResultDialog();
    // The dialog is freed by name whenever it was loaded, including after an error, and both
    // pointers are cleared so that no later call touches a freed dialog.
    if (m_pcoResultDlg)
        gw_def_mgr()->free(kProjectResultDialog);
    m_pcoResultDlg = nullptr;
    m_pcoResultList = nullptr;
    return result;
}

unsigned CFuncGeometryTeachIn::RunWithResultDialog()
{
    m_pcoResultList->delete_all_items();
    m_pcoResultDlg->set_title(text(kInfGeometryTitle));
    m_pcoResultList->set_column_titles(text(kInfGeometryListTitle));
    ShowMessage(text(kInfGeometryPrepare), kMaskCancel, false);
    Send(kModeOperation);
    // The run waits for the operation echo but ignores the outcome; only a failed upload of the
    // member list ends the run here.
    WaitForReplyContaining(kModeOperation, "");
    if (!Device() || !Repository() || Device()->UploadOneParameter(Repository(), kMemberListParam).isEmpty())
        return 0;
    // A list of no members is as empty as no list: said once, and nothing goes to the network.
    if (!NamesAMember(Repository()->value(kMemberListParam, false))) {
        ErrorHandler::Info(NoMembersText());
        return 0;
    }
    m_pcoMembers = SelectNetworkMembers(Repository()->value(kMemberListParam, false), text(kInfGeometryMembers));
    // A null selection ends the run before any member is touched.
    if (!m_pcoMembers)
        return 0;
    // A failed start still runs the stop, which reaches only the members that StartTeachIn left
    // set.
    if (!StartTeachIn()) {
        StopTeachIn();
        return 0;
    }
    if (ShowMessage(text(kInfGeometryRunning), kMaskNext | kMaskCancel, true) == kAnswerCancel) {
        StopTeachIn();
        return 0;
    }
    const bool collected = EvaluateTeachIn();
    StopTeachIn();
    // The result dialog opens only after a complete collection, yet the run returns the project
    // result either way.
    if (collected && !IsCancelled())
        m_pcoResultDlg->go();
    return kResultProject;
}

// Only the network controller holds a member list; on a scanner "OML" is its own link to a
// controller, which names no member either.
GwString CFuncGeometryTeachIn::NoMembersText()
{
    if (Device()->GetDeviceID() == kControllerId)
        return text(kInfGeometryNoMembers);
    return ErrorHandler::GetStr(kInfGeometryNotController, "SetupInfos", Device()->GetDeviceName());
}

void CFuncGeometryTeachIn::AddResultLine(const GwString& line, bool failed)
{
    if (!m_pcoResultList)
        return;
    const int row = m_pcoResultList->add_item(line);
    m_pcoResultList->set_row_colours(row, GwCore::rgb(255, 255, 255),
                                     failed ? GwCore::rgb(255, 0, 0) : GwCore::rgb(0, 0, 0));
}

void CFuncGeometryTeachIn::Fail(GwString& member, const GwString& why)
{
    AddResultLine(member + "|" + why, true);
    member.clear();
}

bool CFuncGeometryTeachIn::StartTeachIn()
{
    ShowMessage(text(kInfGeometryStart), kMaskCancel, false);
    SendAndSleep(kModeOperation, kModeSwitchPauseMs);
    WaitForReplyContaining(kModeOperation, "");
    const GwString start = kGeometryStart + GetModeLetter();
    std::vector<GwString>& members = *m_pcoMembers;
    for (std::size_t i = 0; i < members.size(); ++i) {
        GwString& member = members[i];
        if (member.isEmpty())
            continue;
        // A member whose gateway does not open is logged in red and cleared, so neither the query
        // nor the stop is sent to it.
        if (!Device()->OpenGateway(member, false)) {
            Fail(member, text(kInfGeometryNoGateway));
            continue;
        }
        SendAndSleep(start + kGeometryStartTail, kModeSwitchPauseMs);
        // When the wait for the echo fails, the later members are cleared so the stop pass skips
        // them, while this member and the earlier ones keep their names.
        if (!WaitForReplyContaining(start, kReplyErr)) {
            // The members not reached were never started: only the others need the stop.
            for (std::size_t j = i + 1; j < members.size(); ++j)
                members[j].clear();
            Device()->CloseGateway(false);
            return false;
        }
        // An echo that differs from the full telegram marks only this member as not executed, and
        // the loop goes on.
        if (LastReply() != start + kGeometryStartTail)
            Fail(member, kGeometryNotExecuted);
    }
    Device()->CloseGateway(false);
    return true;
}

bool CFuncGeometryTeachIn::EvaluateTeachIn()
{
    ShowMessage(text(kInfGeometryCollect), kMaskCancel, false);
    SendAndSleep(kModeOperation, kModeSwitchPauseMs);
    WaitForReplyContaining(kModeOperation, "");
    for (GwString& member : *m_pcoMembers) {
        while (!member.isEmpty()) {
            if (!Device()->OpenGateway(member, false)) {
                Fail(member, text(kInfGeometryNoGateway));
                break;
            }
            Pause(kGeometryQueryPauseMs);
            // Cancel is checked on every poll, so a member that stays not ready holds the loop
            // only until the user cancels.
            if (Answer() == kAnswerCancel || IsCancelled()) {
                Device()->CloseGateway(false);
                return false;
            }
            const int result = QueryResult();
            // A not-ready result repeats the poll for the same member after the pause; -1 also
            // covers a missing reply or one of the wrong size.
            if (NotReady(result))
                continue;
            // 0 means success; any other final number becomes the member's failure text, so a
            // reply ending in "0007" logs 7.
            if (result == 0) {
                AddResultLine(member + "|" + text(kInfGeometryOk), false);
                member.clear();
            } else {
                Fail(member, GwString::number(result));
            }
        }
    }
    Device()->CloseGateway(false);
    return true;
}

int CFuncGeometryTeachIn::QueryResult()
{
    Send(kGeometryQuery + GetModeLetter());
    // Only a reply of exactly kGeometryReplyLength characters is read, and its last four
    // characters are the result number.
    if (!WaitForReplyContaining(kGeometryReply, "") || LastReply().length() != kGeometryReplyLength)
        return -1;
    return LastReply().right(4).toInt();
}

bool CFuncGeometryTeachIn::StopTeachIn()
{
    ShowMessage(text(kInfGeometryStop), kMaskCancel, false);
    // The waits here are bounded, so a member that does not answer cannot hang the stop; the
    // outcome of each wait is not checked.
    SendRestore(kModeOperation);
    Pause(kModeSwitchPauseMs);
    WaitBounded(kModeOperation, kReplyErr, geometryRestoreWaitMs());
    const GwString stop = kGeometryStop + GetModeLetter();
    for (const GwString& member : *m_pcoMembers)
        if (!member.isEmpty() && Device()->OpenGateway(member, false)) {
            SendRestore(stop);
            Pause(kModeSwitchPauseMs);
            WaitBounded(stop, "", geometryRestoreWaitMs());
        }
    Device()->CloseGateway(false);
    return true;
}
