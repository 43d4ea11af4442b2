/*
 * Runs device wizards that each change stored device state with one command. Each one switches the
 * device into parametrisation or operation mode, pausing kModeSwitchPauseMs after the switch,
 * sends the command, and judges LastReply after a wait for a reply that contains the command or
 * kReplyErr. It shows an info message for the outcome and returns kResultUpload or 0 to the
 * caller. The Spec_1 variants repeat the same exchange for each member that ForEachGateway reaches
 * from Parameter(), and a member stops the walk when the lambda returns false. RefusalMessage
 * reads LastReply, so it has to run right after the wait whose outcome it explains.
 */
#include "tools/BackgroundWizards.h"

#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "devicelink/CDevRepoIf.h"
#include "tools/ToolsConstants.h"

using namespace tools;

namespace {

// Message texts are looked up by number in the error handler's info table.
GwString backgroundInfo(unsigned number) { return ErrorHandler::GetInfStr(number); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// background teach-in

bool CFuncBackgroundTeachIn::TeachIn()
{
    // The device goes into operation mode, with a pause after the switch, before the teach-in
    // command goes out.
    SendAndSleep(kModeOperation, kModeSwitchPauseMs);
    Send(kCmdBackgroundTeachIn);
    // Only the end of the wait is returned; callers judge the reply itself through LastReply.
    return WaitForReplyContaining(kCmdBackgroundTeachIn, kReplyErr);
}

unsigned CFuncBackgroundTeachIn::RefusalMessage() const
{
    // Only an exact teach-in error reply counts as a refusal; any other reply, including a partial
    // or unrelated one, reads as a failure.
    return LastReply() == kReplyBackgroundTeachInErr ? kInfBackgroundRefused : kInfBackgroundFailed;
}

unsigned CFuncBackgroundTeachIn::Run()
{
    // A teach-in may take longer than an unattended wait lasts: the user may always cancel.
    ShowMessage(backgroundInfo(kInfBackgroundRunning), kMaskCancel, false);
    // When a button ended the wait, nothing more is shown and the result is 0.
    if (!TeachIn())
        return 0;
    // Success needs the last reply to equal the command exactly, not merely contain it.
    if (LastReply() == kCmdBackgroundTeachIn) {
        ShowMessage(backgroundInfo(kInfBackgroundDone), kMaskOk, true);
        return kResultUpload;
    }
    ShowMessage(backgroundInfo(RefusalMessage()), kMaskOk, true);
    return 0;
}

unsigned CFuncBackgroundTeachInSpec_1::Run()
{
    ShowMessage(backgroundInfo(kInfBackgroundRunning), kMaskCancel, false);
    unsigned result = 0;
    bool any = false;
    bool answered = true;
    // any records that at least one member was visited, and answered turns false when a button
    // ended a wait; both go into the final decision together with all.
    const bool all = ForEachGateway(Parameter(), [&](const GwString&, bool opened) {
        any = true;
        // A member that cannot be reached has not learnt its background.
        if (!opened) {
            ShowMessage(backgroundInfo(kInfBackgroundFailed), kMaskOk, true);
            result = 0;
            // An unreachable member gets the failure message and stops the walk with result 0.
            return false;
        }
        if (!TeachIn()) {
            answered = false;
            // A cancelled wait shows no message, and answered stays false, so the done message
            // below cannot appear.
            return false;
        }
        if (LastReply() == kCmdBackgroundTeachIn) {
            result = kResultUpload;
            return true;
        }
        ShowMessage(backgroundInfo(RefusalMessage()), kMaskOk, true);
        result = 0;
        return false;
    });
    // The done message appears once, after the walk. For example, three members that each confirm
    // give all, any and answered true, so one message and kResultUpload. An empty list leaves any
    // false and returns 0 silently.
    if (all && any && answered) {
        ShowMessage(backgroundInfo(kInfBackgroundDone), kMaskOk, true);
        result = kResultUpload;
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// background reset

unsigned CFuncBackgroundReset::Run()
{
    // Parametrisation, reset, then operation again. No reply is awaited, so the result is always
    // kResultUpload.
    SendAndSleep(kModeParametrization, kModeSwitchPauseMs);
    Send(kCmdBackgroundReset);
    SendAndSleep(kModeOperation, kModeSwitchPauseMs);
    return kResultUpload;
}

unsigned CFuncBackgroundResetSpec_1::Run()
{
    // The standard timeout bounds the wait for the operation reply when a failed member is put
    // back into operation.
    const int restoreMs = static_cast<int>(gb_InitMgr->TimeoutStandard());
    const bool all = ForEachGateway(Parameter(), [&](const GwString&, bool opened) {
        // An unreachable member is skipped and does not fail the run.
        if (!opened)
            return true;
        SendAndSleep(kModeParametrization, kModeSwitchPauseMs);
        if (!WaitForReplyContaining(kModeParametrization, kReplyErr)) {
            // The member may be in parametrisation already: back into operation before leaving.
            SendRestore(kModeOperation);
            // The result of the bounded wait is ignored: the member counts as failed either way.
            WaitBounded(kModeOperation, kReplyErr, restoreMs);
            return false;
        }
        Send(kCmdBackgroundReset);
        SendAndSleep(kModeOperation, kModeSwitchPauseMs);
        // A member succeeds only when operation mode is confirmed after the reset.
        return WaitForReplyContaining(kModeOperation, kReplyErr);
    });
    // A single failing member makes the whole run return 0.
    return all ? kResultUpload : 0;
}

// ---------------------------------------------------------------------------------------------
// clearing the CMC data, loading the defaults

unsigned CFuncClearCMC::Run()
{
    ShowMessage(backgroundInfo(kInfDeviceBusy), kMaskCancel, false);
    SendAndSleep(kModeParametrization, kModeSwitchPauseMs);
    Send(kCmdClearCMC);
    // The wait looks for kReplyClearCMC, but the outcome below compares LastReply exactly: equal
    // to the command means done, equal to kReplyClearCMCErr means refused, and anything else means
    // failed.
    WaitForReplyContaining(kReplyClearCMC, kReplyErr);
    const unsigned outcome = LastReply() == kCmdClearCMC       ? kInfClearDone
                             : LastReply() == kReplyClearCMCErr ? kInfClearRefused
                                                                : kInfClearFailed;
    ShowMessage(backgroundInfo(outcome), kMaskOk, true);
    SendAndSleep(kModeOperation, kModeSwitchPauseMs);
    // The device always returns to operation mode, and the result is 0 whatever the outcome.
    return 0;
}

unsigned CFuncLoadDefaultsInDevice::Run()
{
    // A connected device supplies its own factory-default command; without one, the fixed command
    // is used.
    const GwString command = Device() ? Device()->GetFactoryDefaultCmd() : GwString(kCmdFactoryDefaults);
    ShowMessage(backgroundInfo(kInfDeviceBusy), kMaskCancel, false);
    SendAndSleep(kModeParametrization, kModeSwitchPauseMs);
    Send(command);
    // Only a reply that carries the command confirms the defaults; silence is no success.
    const bool confirmed = WaitForReplyContaining(command, kReplyErr) && !LastReply().contains(kReplyErr) &&
                           LastReply().contains(command);
    ShowMessage(backgroundInfo(confirmed ? kInfDefaultsDone : kInfDefaultsFailed), kMaskOk, true);
    SendAndSleep(kModeOperation, kModeSwitchPauseMs);
    // kResultUpload is returned even when the defaults were not confirmed.
    return kResultUpload;
}
