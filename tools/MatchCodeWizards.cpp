#include "tools/MatchCodeWizards.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "devicelink/CDevRepoIf.h"
#include "tools/Pause.h"
#include "tools/ToolsConstants.h"

using namespace tools;

// Sent as restoring telegrams: the same walk puts the kept type back after the window went.
GwString CFuncMatchCodeTeachIn::SetCodeVerifyType(const GwString& type)
{
    ShowMessage(ErrorHandler::GetInfStr(kInfVerifyType), kMaskCancel, false);
    SendRestore(kModeOperation);
    SendRestore(kModeParametrization);
    Pause(kModeSwitchPauseMs);
    Device()->UploadOneParameter(Repository(), kVerifyTypeParam);
    const GwString previous = Repository()->value(kVerifyTypeParam, false);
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
    const GwString previous = SetCodeVerifyType(GetType());
    Send(kCmdTeachInStart);
    ShowMessage(kSearchingText, kMaskCancel, false);
    if (!WaitForReplyContaining(kReplyReading, "")) {
        SetCodeVerifyType(previous);
        return 0;
    }
    Send(kCmdTeachInStop);
    const int answer = ShowMessage(ErrorHandler::GetInfStr(kInfMatchCodeRead) + "\n" +
                                       ErrorHandler::GetInfStr(kInfMatchCodeKeep),
                                   kMaskYesNo, true);
    SendAndSleep(kModeParametrization, kModeSwitchPauseMs);
    Send(answer == kAnswerYes ? kCmdMatchCodeKeep : kCmdMatchCodeDrop);
    SetCodeVerifyType(previous);
    return kResultUpload;
}
