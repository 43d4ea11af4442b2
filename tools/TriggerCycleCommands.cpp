/*
 * Runs commands that cycle the trigger with the device's LTI parameter held at a set value.
 * Prepare raises the device time-out, enters parametrization mode, saves LTI and writes the cycle
 * value, then returns to operation. Finish puts the time-out back and retries writing the saved
 * LTI, reading the members Prepare filled. TRIGGER_ON_OFF runs 21 and 22 through the command
 * handler, and 2TEACH_IN_ROI sends its name, reads replies until the teach-in answer, then
 * refreshes the ROI page.
 */
#include "tools/TriggerCycleCommands.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/ProtocolScopes.h"
#include "kit/GwClock.h"
#include "pages/CDlgHandler.h"
#include "tools/Pause.h"
#include "tools/ToolsConstants.h"
#include "views/CDocumentSeam.h"

using namespace tools;

namespace {

GwString cycleErrorText(unsigned number) { return ErrorHandler::error_msg(number); }

void closeBox(std::optional<protocol::InfoBox>& box)
{
    if (box)
        box->close();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// the frame: "LTI" kept, set to 1 and written back

CTriggerCycleCommand::CTriggerCycleCommand(CCommandHandler* handler, const GwString& name, const char* prepareText,
                                           const char* finishText, unsigned refusedMessage)
    : CDeviceCommand(handler, name, true, true),
      m_pPrepareText(prepareText),
      m_pFinishText(finishText),
      m_uRefusedMessage(refusedMessage)
{
}

GwString CTriggerCycleCommand::Request(const GwString& telegram)
{
    GwString reply = SendAndReceive(telegram);
    return StripStxEtx(reply);
}

GwString CTriggerCycleCommand::NoAnswerText() const
{
    return cycleErrorText(kErrNoAnswer) + " <" + Name() + ">!";
}

// Reports and returns true only for ERR, busy or an empty reply; any other text, such as a mode
// echo, returns false with the box left open.
bool CTriggerCycleCommand::ReportedFailure(const GwString& reply, unsigned refusedMessage,
                                           std::optional<protocol::InfoBox>& box)
{
    GwString text;
    if (reply == kReplyErr)
        text = cycleErrorText(refusedMessage);
    else if (reply == kReplyBusy)
        text = cycleErrorText(kErrBusy);
    else if (reply.isEmpty())
        text = NoAnswerText();
    else
        return false;
    closeBox(box);
    ReportError(text);
    return true;
}

bool CTriggerCycleCommand::Prepare(GwString)
{
    std::optional<protocol::InfoBox> box;
    // The box opens before the device and repository are checked, so a missing one returns false
    // with no report.
    if (m_pPrepareText)
        box.emplace(GwString(m_pPrepareText));
    CDevRepoIf* device = Interface();
    EwRepository* repository = Repository();
    if (!device || !repository)
        return false;
    // Setting a time-out is the only way to learn the current one.
    m_ulSavedTimeout = device->SetTimeout(kCycleProbeTimeoutMs);
    m_bTimeoutSaved = true;
    // The raised value, the saved one times kCycleTimeoutFactor, stays in force until Finish.
    device->SetTimeout(kCycleTimeoutFactor * m_ulSavedTimeout);

    if (ReportedFailure(Request(kModeParametrization), m_uRefusedMessage, box)) {
        Request(kModeOperation);
        return false;
    }
    device->UploadOneParameter(repository, kLtiParam);
    m_sSavedLti = repository->value(kLtiParam, false);
    repository->set_value(kLtiParam, kLtiForCycle, false);
    device->DownloadOneParameter(repository, kLtiParam);
    // The result rests only on the switch back to operation; upload and download results aren't
    // checked.
    const bool result = !ReportedFailure(Request(kModeOperation), m_uRefusedMessage, box);
    closeBox(box);
    return result;
}

// One try at writing LTI back: result tells whether the write worked, and the return value tells
// whether operation mode was then also echoed.
bool CTriggerCycleCommand::RestoreAttempt(bool& result, std::optional<protocol::InfoBox>& box)
{
    const GwString mode = Request(kModeParametrization);
    bool written = false;
    // Only ERR is reported; busy, empty or any other reply fails the attempt silently.
    if (mode == kReplyErr) {
        // The box stays closed for the rest of the attempts.
        if (box) {
            box->close();
            box.reset();
        }
        ReportError(cycleErrorText(kErrCycleRefused));
        result = false;
    } else if (mode != kModeParametrization) {
        result = false;
    } else {
        Repository()->set_value(kLtiParam, m_sSavedLti, false);
        result = Interface()->DownloadOneParameter(Repository(), kLtiParam);
        written = result;
    }
    if (!written) {
        Request(kModeOperation);
        Pause(kRestoreRetryPauseMs);
        return false;
    }
    // Without an exact echo the write still stands with result true, and Finish tries again after
    // the pause.
    if (Request(kModeOperation) == kModeOperation)
        return true;
    Pause(kRestoreRetryPauseMs);
    return false;
}

// Returns the last attempt's result: e.g. ERR on the first try and a clean write on the second
// reports the refusal yet returns true; when every attempt fails, the no-answer report follows.
bool CTriggerCycleCommand::Finish(GwString)
{
    std::optional<protocol::InfoBox> box;
    if (m_pFinishText)
        box.emplace(GwString(m_pFinishText));
    CDevRepoIf* device = Interface();
    if (!device || !Repository())
        return false;
    Pause(kCyclePauseMs);
    if (m_bTimeoutSaved)
        device->SetTimeout(m_ulSavedTimeout);
    // Nothing was read to write back: an empty "LTI" would be a setting of its own.
    if (m_sSavedLti.isEmpty()) {
        Request(kModeOperation);
        return true;
    }
    bool result = true;
    bool restored = false;
    for (int attempt = 0; attempt < kRestoreAttempts && !restored; ++attempt)
        restored = RestoreAttempt(result, box);
    closeBox(box);
    if (!restored)
        ReportError(NoAnswerText());
    return result;
}

void CTriggerCycleCommand::TriggerCycle()
{
    Handler()->RunCommand(Page(), kCmdTriggerOn1);
    Pause(kCyclePauseMs);
    Handler()->RunCommand(Page(), kCmdTriggerOff1);
    Pause(kCyclePauseMs);
}

// ---------------------------------------------------------------------------------------------
// "TRIGGER_ON_OFF"

CDeviceCommandTriggerOnOff::CDeviceCommandTriggerOnOff(CCommandHandler* handler)
    : CTriggerCycleCommand(handler, kCmdTriggerOnOff, nullptr, nullptr, kErrNoAnswer)
{
}

bool CDeviceCommandTriggerOnOff::Execute(GwString)
{
    TriggerCycle();
    return true;
}

// ---------------------------------------------------------------------------------------------
// "2TEACH_IN_ROI"

CDeviceCommand2TeachInRoi::CDeviceCommand2TeachInRoi(CCommandHandler* handler)
    : CTriggerCycleCommand(handler, kCmdTeachInRoi, kTeachInPrepareText, kTeachInFinishText, kErrCycleRefused)
{
}

// The answer is the reply naming the command; it gives Taught if it, or any earlier reply other
// than a no-code/no-read pair without values, carries a read. E.g. that pair, then an answer with
// values, gives Taught; the pair, then an answer with no-read, gives NotTaught.
CDeviceCommand2TeachInRoi::Outcome CDeviceCommand2TeachInRoi::AwaitTeachIn(std::optional<protocol::InfoBox>& box)
{
    bool seen = false;
    // A device that keeps talking without answering the teach-in is given up like a silent one.
    const long long deadline = GwClock::now_ms() + gb_InitMgr->TimeoutNetwork();
    // An empty block or the deadline ends the loop, and both are reported as no answer below.
    while (GwClock::now_ms() < deadline) {
        const GwString block = Receive();
        if (block.isEmpty())
            break;
        for (int i = 0; i < block.fieldCount("\x02\x03"); ++i) {
            const GwString reply = block.field(i, "\x02\x03");
            if (reply.isEmpty())
                continue;
            if (reply.contains(kCmdTeachInRoi)) {
                Pause(kTeachInPauseMs);
                if (!seen && reply.contains(kTeachInValues) && !reply.contains(kTeachInNoRead))
                    seen = true;
                return seen ? Outcome::Taught : Outcome::NotTaught;
            }
            // ERR or busy ends the wait with the box closed; empty fields were skipped, so no
            // no-answer report comes from here.
            if (ReportedFailure(reply, kErrCycleRefused, box))
                return Outcome::Failed;
            if (!(reply.contains(kTeachInNoCode) && reply.contains(kTeachInNoRead) && !reply.contains(kTeachInValues)))
                seen = true;
        }
    }
    ReportedFailure(GwString(), kErrCycleRefused, box);
    return Outcome::Failed;
}

// The taught text is shown as data, then kept in a box while the ROI page reloads. One trigger
// follows, on through the handler and off as a bare request whose reply is dropped, with the box
// up again for the last pause.
void CDeviceCommand2TeachInRoi::ShowTaughtRegion(std::optional<protocol::InfoBox>& box)
{
    const GwString taught = ErrorHandler::GetInfStr(kInfRoiTaught);
    closeBox(box);
    ErrorHandler::show_data(taught);
    box.emplace(taught);
    RefreshRoiPage();
    closeBox(box);
    Handler()->RunCommand(Page(), kCmdTriggerOn1);
    Pause(kTeachInPauseMs);
    Request(kCmdTriggerOff1);
    box.emplace(taught);
    Pause(kTeachInPauseMs);
    closeBox(box);
}

// Returns false only for a missing or different device; every teach-in outcome returns true,
// failures having been reported in AwaitTeachIn.
bool CDeviceCommand2TeachInRoi::Execute(GwString)
{
    CDevRepoIf* device = Interface();
    if (!device || device->GetDeviceName() != kTeachInDevice) {
        ReportError(cycleErrorText(kErrNotTeachInDevice));
        return false;
    }
    std::optional<protocol::InfoBox> box;
    box.emplace(ErrorHandler::GetInfStr(kInfRoiRunning));
    SendOnly(kCmdTeachInRoi);
    switch (AwaitTeachIn(box)) {
    case Outcome::Taught: ShowTaughtRegion(box); break;
    case Outcome::NotTaught:
        closeBox(box);
        ErrorHandler::show_data(ErrorHandler::GetInfStr(kInfRoiNotTaught));
        break;
    case Outcome::Failed: break;
    }
    closeBox(box);
    return true;
}

// Stops at the first control with the ROI id on the ROI page, uploading it as the current control
// while the page is highlighted; with no document, page or control, nothing changes.
void CDeviceCommand2TeachInRoi::RefreshRoiPage()
{
    CDocumentSeam* document = Document();
    CDlgHandler* root = document ? document->GetPageRoot() : nullptr;
    DynVwPtrArray* pages = root ? root->GetPageList() : nullptr;
    for (int i = 0; pages && i < pages->size(); ++i) {
        GwView* page = pages->at(i);
        if (!page || page->GetDialogName() != kRoiPage)
            continue;
        DynEwCtrlVwPtrArray* ctrls = page->GetCtrlArray();
        for (int k = 0; k < ctrls->size(); ++k) {
            EwCtrlVw* ctrl = ctrls->at(k);
            if (!ctrl || ctrl->id() != kRoiPageControl)
                continue;
            page->HighLightControls();
            document->SetCurrentCtrlVw(ctrl);
            document->UploadView();
            page->ResetHighLightControls();
            return;
        }
    }
}
