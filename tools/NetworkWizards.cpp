#include "tools/NetworkWizards.h"

#include "core/ErrorHandler.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/MemberListReply.h"
#include "core/EwRepository.h"
#include "kit/GwCore.h"
#include "tools/CQztIniDlg.h"
#include "tools/ToolsConstants.h"

using namespace tools;

namespace {

GwString info(unsigned number) { return ErrorHandler::GetInfStr(number); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// detection of the members

GwString CFuncAutoDetectSlaves::DisplayedMembers(const protocol::MemberListReply& reply)
{
    GwString shown;
    for (const GwString& member : reply.members)
        shown += member + " ";
    return shown;
}

GwString CFuncAutoDetectSlaves::StoredMembers()
{
    if (!Device() || !Repository())
        return {};
    Device()->UploadOneParameter(Repository(), kMemberListParam);
    return Repository()->value(kMemberListParam, false);
}

unsigned CFuncAutoDetectSlaves::Run()
{
    ShowMessage(kDetectStartText, kMaskOk, false);
    // The controller's own channel, held in parametrisation while the old list is read.
    for (const char* command : {kCmdControllerChannel, kModeOperation, kModeNetwork, kModeOperation, kModeParametrization})
        SendAndSleep(command, kModeSwitchPauseMs);
    WaitForReplyContaining(kModeParametrization, GwString());
    const GwString old = StoredMembers();

    SendAndSleep(kModeOperation, kModeSwitchPauseMs);
    Send(kCmdDetectMembers);
    ShowMessage(info(kInfDetectRunning), kMaskCancel, false);
    if (!WaitForReplyContaining(kReplyDetectMembers, kReplyErr))
        return 0;
    // A cut or garbled list is refused like an "ERR": it must not become the controller's list.
    const protocol::MemberListReply found = protocol::ReadMemberListReply(LastReply());
    if (!found.valid) {
        ShowMessage(info(kInfDetectFailed), kMaskOk, true);
        return 0;
    }
    const GwString question = info(kInfDetectQuestion) + "\n\n" + info(kInfOldMembers) + old + "\n" +
                              info(kInfNewMembers) + DisplayedMembers(found) + "\n\n" + info(kInfDetectStore);
    if (ShowMessage(question, kMaskYesNo, true) != kAnswerYes)
        return 0;
    // The list goes back as the controller reported it; a reply that could carry a telegram of
    // its own is not sent.
    const GwString store = kCmdStoreMembers + found.list;
    if (!CDevRepoIf::IsSafeTelegramText(store))
        return 0;
    Send(kModeParametrization);
    SendAndSleep(store, kModeSwitchPauseMs);
    Send(kModeOperation);
    return static_cast<unsigned>(StateMask());
}

// ---------------------------------------------------------------------------------------------
// initialisation of the network

bool CFuncInitializeQZT::AssignNode(const GwString& node, const GwString& serial, bool& anyError)
{
    ShowMessage(info(kInfAssigning), kMaskCancel, false);
    Send(GwString(kCmdAssignNode) + node + kAssignSerialMark + serial);
    if (!WaitForReplyContaining(kReplyAssignNode, kReplyErr))
        return false;
    if (!LastReply().contains(kReplyErr))
        return true;
    anyError = true;
    const GwString text = LastReply().contains(kReplyNodeExists)
                              ? ErrorHandler::GetStr(kInfNodeExists, "SetupInfos", node) + "\n"
                          : LastReply().contains(kReplySerialUnknown)
                              ? ErrorHandler::GetStr(kInfSerialUnknown, "SetupInfos", serial) + "\n"
                              : GwString(kAssignUnknownError) + node;
    ShowMessage(text, kMaskOk, true);
    return true;
}

unsigned CFuncInitializeQZT::Run()
{
    CQztIniDlg table(kNodeTableDialog, Dialog());
    if (!table.dialog() || table.dialog()->go() != kAnswerOk)
        return 0;
    const std::vector<GwString> nodes = table.GetNodes();
    const std::vector<GwString> serials = table.GetSerialNumbers();

    ShowMessage(info(kInfInitStart), kMaskCancel, false);
    Send(kModeNetwork);
    if (!WaitForReplyContaining(kModeNetwork, kReplyErr))
        return 0;
    if (LastReply().contains(kReplyErr)) {
        ShowMessage(info(kInfInitRefused), kMaskOk, true);
        return 0;
    }
    bool anyError = false;
    for (std::size_t i = 0; i < nodes.size() && i < serials.size(); ++i) {
        // The table holds only checked rows; a row that could carry a telegram is never sent.
        if (!CQztIniDlg::IsValidNode(nodes[i]) || !CQztIniDlg::IsValidSerialNumber(serials[i]))
            continue;
        if (!AssignNode(nodes[i], serials[i], anyError))
            return 0;
    }
    ShowMessage(info(kInfInitEnding), kMaskCancel, false);
    Send(kModeOperation);
    if (!WaitForReplyContaining(kModeOperation, kReplyErr))
        return 0;
    ShowMessage(anyError ? info(kInfInitWithErrors) : ErrorHandler::GetStr(kInfInitDone, "SetupInfos", "\n"), kMaskOk,
                true);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// analysis of the network

unsigned CFuncAnalyseScannerNetwork::Run()
{
    SendAndSleep(kModeOperation, kModeSwitchPauseMs);
    WaitForReplyContaining(kModeOperation, GwString());
    // All nodes may take longer to report than an unattended wait lasts: the user may cancel.
    ShowMessage(info(kInfAnalysing), kMaskCancel, false);
    Send(kCmdNodeReport);
    WaitForReplyContaining(kLastNodeReport, kReplyErr);
    return 0;
}
