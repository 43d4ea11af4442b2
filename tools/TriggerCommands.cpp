/*
 * Runs the trigger and parametrisation-bracket commands. Telegram commands send their name in one
 * request and only report a reply that isn't the echo. Echo commands go through
 * CEchoCommand::Execute: a BeforeModeChange hook runs, operation mode is requested, the name is
 * sent alone, and ReadEcho gathers blocks until the echo shows. 2BEGIN and 2END share the bracket
 * through the BracketValues kept in 2END, which 2BEGIN fills only after SetEndCommand has linked
 * them and while no bracket is held.
 */
#include "tools/TriggerCommands.h"

#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "devicelink/CDevConnection.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/ProtocolScopes.h"
#include "kit/GwClock.h"
#include "tools/ToolsConstants.h"

namespace {

// A stage-B read is bounded by its time-out; these many reads are more than a device sends
// between a request and its echo.
constexpr int kMaxEchoReads = 64;

GwString triggerErrorText(unsigned number)
{
    return ErrorHandler::error_msg(number);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// "21", "22"

CTriggerTelegramCommand::CTriggerTelegramCommand(CCommandHandler* handler, const GwString& name, unsigned infoText)
    : CDeviceCommand(handler, name, true, true), m_uInfoText(infoText)
{
}

// Always returns true: a refused, busy or unknown reply is only reported, so the result never
// tells success from failure.
bool CTriggerTelegramCommand::Execute(GwString)
{
    const GwString first = ErrorHandler::GetInfStr(m_uInfoText);
    protocol::InfoBox info(first);
    GwString reply = SendAndReceive(Name());
    StripStxEtx(reply);
    // The done line is added to the box before the reply is judged, so it appears even when an
    // error report follows.
    info.show(first + "\n" + ErrorHandler::GetInfStr(tools::kInfTriggerDone));
    // Only an exact match with the stripped reply is the echo; e.g. "21x" for command 21, or an
    // empty reply, is reported as no answer with the reply between " <" and ">!".
    if (reply == Name())
        return true;
    if (reply == tools::kReplyErr)
        ReportError("<" + Name() + "> " + triggerErrorText(tools::kErrRefused));
    else if (reply == tools::kReplyBusy)
        ReportError(triggerErrorText(tools::kErrBusy));
    else
        ReportError(triggerErrorText(tools::kErrNoAnswer) + " <" + reply + ">!");
    return true;
}

CDeviceCommand21::CDeviceCommand21(CCommandHandler* handler)
    : CTriggerTelegramCommand(handler, tools::kCmdTriggerOn1, tools::kInfTrigger1On)
{
}

CDeviceCommand22::CDeviceCommand22(CCommandHandler* handler)
    : CTriggerTelegramCommand(handler, tools::kCmdTriggerOff1, tools::kInfTrigger1Off)
{
}

// ---------------------------------------------------------------------------------------------
// the echo exchange

CEchoCommand::CEchoCommand(CCommandHandler* handler, const GwString& name, unsigned infoText, const char* errEnding)
    : CDeviceCommand(handler, name, true, true), m_uInfoText(infoText), m_pErrEnding(errEnding)
{
}

// Gives the tail of a message, e.g. " <2END>!" for 2END with ending ">!".
GwString CEchoCommand::EndingText(const char* ending) const
{
    return " <" + Name() + ending;
}

// Returns false only when stage A or the echo fails: a reply to the operation request other than
// empty, ERR or busy counts as accepted, and a stage B that read text without the echo returns
// true.
bool CEchoCommand::Execute(GwString)
{
    protocol::InfoBox info(ErrorHandler::GetInfStr(m_uInfoText));
    BeforeModeChange();
    const GwString mode = SendAndReceive(tools::kModeOperation);
    GwString failure;
    if (mode.isEmpty())
        failure = triggerErrorText(tools::kErrNoAnswer) + EndingText(">!");
    else if (mode == tools::kReplyErr)
        failure = triggerErrorText(tools::kErrNotAccepted) + EndingText(m_pErrEnding);
    else if (mode == tools::kReplyBusy)
        failure = triggerErrorText(tools::kErrBusy);
    if (!failure.isEmpty()) {
        info.close();
        ReportError(failure);
        // Only a failed stage A reaches this hook; a refused or missing echo returns without it.
        AfterModeChangeFailed();
        return false;
    }

    // Nothing is awaited here: ReadEcho collects the answer, which may arrive over several blocks.
    SendOnly(Name());
    const Echo echo = ReadEcho();
    info.close();
    switch (echo) {
    case Echo::Seen: AfterEcho(); return true;
    case Echo::Refused: ReportError(triggerErrorText(tools::kErrNotAccepted) + EndingText(m_pErrEnding)); return false;
    case Echo::Busy: ReportError(triggerErrorText(tools::kErrBusy)); return false;
    case Echo::Nothing: ReportError(triggerErrorText(tools::kErrNoAnswer) + EndingText(">!")); return false;
    case Echo::Other: break;
    }
    return true;
}

CEchoCommand::Echo CEchoCommand::ReadEcho()
{
    // The deadline is taken once, so the whole stage, not each read, is bounded by the
    // connection's request time-out.
    const long long deadline = GwClock::now_ms() + CDevConnection::Timeout();
    GwString seen;
    bool refused = false;
    bool busy = false;
    for (int reads = 0; reads < kMaxEchoReads; ++reads) {
        GwString block = Receive();
        if (block.isEmpty())
            break;
        // Each telegram of the block on its own: "ERR" and "DEVICE BUSY" only as whole replies.
        for (int i = 0; i < block.fieldCount("\x02\x03"); ++i) {
            const GwString telegram = block.field(i, "\x02\x03");
            // Once set, a flag stays set; the echo test still runs first, so a block holding both
            // ERR and the echo gives Seen.
            refused = refused || telegram == tools::kReplyErr;
            busy = busy || telegram == tools::kReplyBusy;
        }
        seen += StripStxEtx(block);
        if (seen.contains(Name()))
            return Echo::Seen;
        if (refused || busy || GwClock::now_ms() >= deadline)
            break;
    }
    // Refused wins over busy; with neither, nothing read gives Nothing and text without the echo
    // gives Other.
    if (refused)
        return Echo::Refused;
    if (busy)
        return Echo::Busy;
    return seen.isEmpty() ? Echo::Nothing : Echo::Other;
}

CDeviceCommand2TRIGGER_ON::CDeviceCommand2TRIGGER_ON(CCommandHandler* handler)
    : CEchoCommand(handler, tools::kCmdTriggerOn, tools::kInfTrigger1On, ">")
{
}

void CDeviceCommand2TRIGGER_ON::BeforeModeChange()
{
    StartPictureDropForCamera();
}

CDeviceCommand2TRIGGER_OFF::CDeviceCommand2TRIGGER_OFF(CCommandHandler* handler)
    : CEchoCommand(handler, tools::kCmdTriggerOff, tools::kInfTrigger1Off, ">")
{
}

// ---------------------------------------------------------------------------------------------
// the bracket

CDeviceCommand2END::CDeviceCommand2END(CCommandHandler* handler)
    : CEchoCommand(handler, tools::kCmdEnd, tools::kInfEnd, ">!")
{
}

void CDeviceCommand2END::SetTimeouts(const BracketValues& saved)
{
    m_saved = saved;
    m_bSaved = true;
}

void CDeviceCommand2END::Restore(bool connection)
{
    // A second call, e.g. RestoreBeforeExit after 2END has closed the bracket, finds nothing saved
    // and does nothing.
    if (!m_bSaved)
        return;
    if (connection)
        CDevConnection::SetTimeout(static_cast<std::uint32_t>(m_saved.connectionTimeout));
    gb_InitMgr->SetTimeoutStandard(m_saved.standard);
    gb_InitMgr->SetTimeoutStandardPlus(m_saved.standardPlus);
    gb_InitMgr->SetTimeoutLong(m_saved.longTimeout);
    gb_InitMgr->SetTimeoutLongPlus(m_saved.longPlus);
    gb_InitMgr->SetTimeoutNetwork(m_saved.network);
    gb_InitMgr->SetFN(m_saved.iniFile);
    m_bSaved = false;
}

CDeviceCommand2BEGIN::CDeviceCommand2BEGIN(CCommandHandler* handler)
    : CEchoCommand(handler, tools::kCmdBegin, tools::kInfBegin, ">")
{
}

void CDeviceCommand2BEGIN::BeforeModeChange()
{
    // SetTimeout returns the value it replaced; it is kept for a failed stage A even when no
    // values are saved.
    m_ulPreviousTimeout = CDevConnection::SetTimeout(tools::kBracketTimeoutMs);
    // A bracket already open keeps the values from before it: those are the user's.
    if (m_pEnd && !m_pEnd->HoldsBracket()) {
        BracketValues saved;
        saved.connectionTimeout = m_ulPreviousTimeout;
        saved.standard = gb_InitMgr->TimeoutStandard();
        saved.standardPlus = gb_InitMgr->TimeoutStandardPlus();
        saved.longTimeout = gb_InitMgr->TimeoutLong();
        saved.longPlus = gb_InitMgr->TimeoutLongPlus();
        saved.network = gb_InitMgr->TimeoutNetwork();
        saved.iniFile = gb_InitMgr->inifn();
        m_pEnd->SetTimeouts(saved);
    }
    gb_InitMgr->SetTimeoutStandard(tools::kBracketTimeoutMs);
    gb_InitMgr->SetTimeoutStandardPlus(tools::kBracketTimeoutMs);
    gb_InitMgr->SetTimeoutLong(tools::kBracketTimeoutMs);
    gb_InitMgr->SetTimeoutLongPlus(tools::kBracketTimeoutMs);
    gb_InitMgr->SetTimeoutNetwork(tools::kBracketTimeoutMs);
    gb_InitMgr->SetFN(GwString());
    StartPictureDropForCamera();
}

void CDeviceCommand2BEGIN::AfterModeChangeFailed()
{
    // With a bracket held, all saved values return and the bracket closes, including one left open
    // by an earlier 2BEGIN; otherwise only the request time-out goes back.
    if (m_pEnd && m_pEnd->HoldsBracket())
        m_pEnd->Restore(true);
    else
        CDevConnection::SetTimeout(static_cast<std::uint32_t>(m_ulPreviousTimeout));
}
