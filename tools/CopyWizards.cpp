#include "tools/CopyWizards.h"

#include "core/ErrorHandler.h"
#include "tools/ToolsConstants.h"

using namespace tools;

unsigned CFuncCopyParameter::Run()
{
    Send(kModeOperation);
    SendAndSleep(kModeExternalMemory, kModeSwitchPauseMs);
    if (DoCopy()) {
        ShowMessage(kCopySucceeded, kMaskOk, true);
        Send(kModeOperation);
        return static_cast<unsigned>(StateMask());
    }
    // The user must see the failure before the idle text replaces it.
    ShowMessage(ErrorHandler::GetInfStr(kInfCopyFailed), kMaskOk, true);
    Send(kModeOperation);
    return 0;
}

bool CFuncCopyParameter::CopyWith(const GwString& command, unsigned message)
{
    ShowMessage(ErrorHandler::GetInfStr(message), kMaskCancel, false);
    Send(command);
    // Only the plain echo confirms: an echo with an error text appended is a refusal.
    return WaitForReplyContaining(command, GwString()) && LastReply() == command;
}

bool CFuncCopyInternalToExternal::DoCopy()
{
    return CopyWith(kCmdCopyToExternal, kInfCopyingToExternal);
}

bool CFuncCopyExternalToInternal::DoCopy()
{
    return CopyWith(kCmdCopyFromExternal, kInfCopyingFromExternal);
}
