#include "tools/ReadingSetupWizards.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "devicelink/CDevRepoIf.h"
#include "tools/Pause.h"
#include "tools/ToolsConstants.h"

#include <cstddef>

using namespace tools;

namespace {

GwString setupInfo(unsigned number) { return ErrorHandler::GetInfStr(number); }

int setupRestoreWaitMs() { return static_cast<int>(gb_InitMgr->TimeoutStandard()); }

// The device in a mode on the configuration the user chose, until the user ends it.
void RunModeWithConfiguration(CFuncBase& wizard, const char* mode, unsigned message)
{
    wizard.Send(kModeOperation);
    wizard.ChooseConfiguration(true);
    wizard.Send(mode);
    wizard.ShowMessage(setupInfo(message), kMaskCancel, true);
    wizard.SendRestore(kModeOperation);
}

// Every device of the list in the mode, the user's message, then every device back in operation.
// The way back runs to the end of the list, however the first walk ended.
void RunModeOverGateways(CFuncBase& wizard, const CFuncBase::GatewayStep& intoMode, unsigned message)
{
    if (wizard.ForEachGateway(wizard.Parameter(), intoMode))
        wizard.ShowMessage(setupInfo(message), kMaskCancel, true);
    wizard.ForEachGateway(wizard.Parameter(), [&](const GwString&, bool opened) {
        if (opened) {
            wizard.SendRestore(kModeOperation);
            wizard.WaitBounded(kModeOperation, kReplyErr, setupRestoreWaitMs());
        }
        return true;
    });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// auto-setup

bool CFuncAutosetup::ReadingIsGood(const GwString& reply)
{
    const int at = reply.find(GwString(kReadingQuality));
    if (at < 0)
        return false;
    const int first = at + GwString(kReadingQuality).length();
    GwString quality = reply.length() >= first + kReadingQualityDigits ? reply.mid(first).left(kReadingQualityDigits)
                                                                        : GwString();
    while (quality.contains("_"))
        quality = quality.mid(1);
    return !quality.isEmpty() && quality.toInt() >= kReadingQualityGood;
}

unsigned CFuncAutosetup::Run()
{
    if (ShowMessage(ErrorHandler::GetInfStr(kInfAutosetupIntro) + "\n" + setupInfo(kInfAutosetupGoOn),
                    kMaskNext | kMaskCancel, true) == kAnswerCancel)
        return 0;
    ShowMessage(setupInfo(kInfAutosetupRunning), kMaskCancel, false);
    Send(kModeOperation);
    Send(kModeAutosetup);
    // A cancelled setup must not leave the device in its setup mode.
    if (!WaitForReply(kModeAutosetup, "")) {
        SendRestore(kModeOperation);
        return 0;
    }
    SendAndSleep(kModeOperation, kAutosetupSettlePauseMs);
    Send(kCmdReading);
    ShowMessage(setupInfo(kInfAutosetupReading), kMaskCancel, false);
    if (!WaitForReplyContaining(kReplyReading, ""))
        return 0;
    if (ReadingIsGood(LastReply())) {
        ShowMessage(setupInfo(kInfAutosetupDone), kMaskOk, true);
        return kResultUpload;
    }
    ShowMessage(setupInfo(kInfAutosetupFailed), kMaskOk, true);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// CP limits

unsigned CFuncShowCPLimit::Run()
{
    RunModeWithConfiguration(*this, kModeCPLimits, kInfCPLimits);
    return 0;
}

unsigned CFuncShowCPLimitSpec_1::Run()
{
    ChooseConfiguration(false);
    RunModeOverGateways(
        *this,
        [this](const GwString&, bool opened) {
            if (!opened)
                return true;
            if (!ConfigurationCommand().isEmpty())
                SendAndSleep(ConfigurationCommand(), kConfigurationPauseMs);
            SendAndSleep(kModeCPLimits, kModeSwitchPauseMs);
            return WaitForReplyContaining(kModeCPLimits, kReplyErr);
        },
        kInfCPLimits);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// adjusting mode

unsigned CFuncAdjustingMode::Run()
{
    if (CDevRepoIf::GetConnectedID() == kControllerId)
        return RunOnNetwork();
    Send(kModeOperation);
    Send(kModeAdjusting);
    ShowMessage(setupInfo(kInfAdjusting), kMaskCancel, true);
    SendRestore(kModeOperation);
    return 0;
}

unsigned CFuncAdjustingMode::RunOnNetwork()
{
    ShowMessage(setupInfo(kInfReadingMembers), kMaskCancel, false);
    if (!Device() || !Repository() || Device()->UploadOneParameter(Repository(), kMemberListParam).isEmpty())
        return 0;
    m_pcoMembers = SelectNetworkMembers(Repository()->value(kMemberListParam, false), setupInfo(kInfAdjustingMembers));
    if (!m_pcoMembers)
        return 0;
    if (!StartOnMembers())
        return 0;
    ShowMessage(setupInfo(kInfAdjusting), kMaskCancel, true);
    return 0;
}

bool CFuncAdjustingMode::StartOnMembers()
{
    bool started = true;
    m_bStarting = true;
    m_bStopRequested = false;
    // By index: the list stays whole while the loop runs (a Cancel meanwhile only asks to stop).
    for (std::size_t i = 0; i < m_pcoMembers->size(); ++i) {
        if ((*m_pcoMembers)[i].isEmpty())
            continue;
        if (m_bStopRequested) {
            started = false;
            break;
        }
        const bool opened = Device()->OpenGateway((*m_pcoMembers)[i], false);
        if (!opened)
            (*m_pcoMembers)[i].clear();
        // A gateway that answered after a Cancel leads to no member that goes into the mode.
        if (m_bStopRequested) {
            started = false;
            break;
        }
        if (!opened)
            continue;
        SendAndSleep(kModeAdjusting, kModeSwitchPauseMs);
        if (!WaitForReplyContaining(kModeAdjusting, kReplyErr)) {
            started = false;
            break;
        }
    }
    Device()->CloseGateway(false);
    m_bStarting = false;
    if (m_bStopRequested) {
        m_bStopRequested = false;
        StopOnMembers();
    }
    return started;
}

void CFuncAdjustingMode::StopOnMembers()
{
    if (!m_pcoMembers || m_bStopping)
        return;
    m_bStopping = true;
    for (const GwString& member : *m_pcoMembers)
        if (!member.isEmpty() && Device()->OpenGateway(member, false)) {
            SendRestore(kModeOperation);
            Pause(kModeSwitchPauseMs);
            WaitBounded(kModeOperation, kReplyErr, setupRestoreWaitMs());
        }
    Device()->CloseGateway(false);
    // Put back once: a later Cancel has nothing left to do.
    m_pcoMembers.reset();
    m_bStopping = false;
}

void CFuncAdjustingMode::OnCancel()
{
    // While the members are started the start loop holds their list: the Cancel becomes a request
    // it honours at its next step, and the members are put back once the loop has stopped.
    if (m_bStarting)
        m_bStopRequested = true;
    else
        StopOnMembers();
    CFuncBase::OnCancel();
}

unsigned CFuncAdjustingModeSpec_1::Run()
{
    RunModeOverGateways(
        *this,
        [this](const GwString&, bool opened) {
            if (!opened)
                return true;
            Send(kModeAdjusting);
            return WaitForReplyContaining(kModeAdjusting, kReplyErr);
        },
        kInfAdjusting);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// percentage evaluation

unsigned CFuncPercentageEvaluation::Run()
{
    RunModeWithConfiguration(*this, kModePercentage, kInfPercentage);
    return 0;
}

unsigned CFuncPercentageEvaluationSpec_1::Run()
{
    if (Parameter().isEmpty() || !Device() || !Device()->OpenGateway(Parameter(), false))
        return 0;
    ChooseConfiguration(true);
    Send(kModePercentage);
    ShowMessage(setupInfo(kInfPercentage), kMaskCancel, true);
    SendRestore(kModeOperation);
    WaitBounded(kModeOperation, kReplyErr, setupRestoreWaitMs());
    Device()->CloseGateway(false);
    return 0;
}
