#include "tools/MatchCodeWizards.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "devicelink/CDevRepoIf.h"
#include "tools/Pause.h"
#include "tools/ToolsConstants.h"

using namespace tools;

// Sent as restoring telegrams: the same walk puts the kept type back after the window went.
std::optional<GwString> CFuncMatchCodeTeachIn::SetCodeVerifyType(const GwString& type, IfUnread unread)
{
    ShowMessage(ErrorHandler::GetInfStr(kInfVerifyType), kMaskCancel, false);
    SendRestore(kModeOperation);
    SendRestore(kModeParametrization);
    Pause(kModeSwitchPauseMs);
    // Only a value the device itself sent is the previous type: after a failed read the repository
    // holds an older or an edited value, and putting that back would change the device's setting.
    std::optional<GwString> previous;
    if (!Device()->UploadOneParameter(Repository(), kVerifyTypeParam).isEmpty())
        previous = Repository()->value(kVerifyTypeParam, false);
    if (previous || unread == IfUnread::Write)
        SendRestore(kCmdVerifyType + type);
    SendRestore(kModeOperation);
    Pause(kModeSwitchPauseMs);
    return previous;
}

unsigned CFuncMatchCodeTeachIn::Run()
{
    // Without the parameter the type could be neither set nor put back.
    if (!Device() || !Repository() || !Repository()->GetTypePtr(kVerifyTypeParam)) {
        ErrorHandler::show_error(ErrorHandler::GetStr(kErrNoVerifyType, "Errors", kVerifyTypeParam));
        return 0;
    }
    const std::optional<GwString> previous = SetCodeVerifyType(GetType(), IfUnread::Keep);
    if (!previous) {
        ErrorHandler::show_error(ErrorHandler::GetStr(kInfNotRead, "SetupInfos", kVerifyTypeParam));
        return 0;
    }
    Send(kCmdTeachInStart);
    ShowMessage(kSearchingText, kMaskCancel, false);
    if (!WaitForReplyContaining(kReplyReading, "")) {
        SetCodeVerifyType(*previous, IfUnread::Write);
        return 0;
    }
    Send(kCmdTeachInStop);
    const int answer = ShowMessage(ErrorHandler::GetInfStr(kInfMatchCodeRead) + "\n" +
                                       ErrorHandler::GetInfStr(kInfMatchCodeKeep),
                                   kMaskYesNo, true);
    SendAndSleep(kModeParametrization, kModeSwitchPauseMs);
    Send(answer == kAnswerYes ? kCmdMatchCodeKeep : kCmdMatchCodeDrop);
    SetCodeVerifyType(*previous, IfUnread::Write);
    return kResultUpload;
}
