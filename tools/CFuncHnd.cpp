/*
 * Runs the device-function window. On show it takes the application's receive callback over from
 * the monitors, moves the popup's entries under the execute button, switches the connection to
 * framed mode and starts a timer that hands control once to the opener's process callback.
 * Received chunks go from ReceiveChunk_CB to TakeChunk, which cuts them between the connection's
 * start and stop bytes, and Deliver passes each piece, unframed by PrepareForShow, to
 * ReceivingFramed; ReceiveInform gives text to the running wizard. A wizard runs inside
 * ExecuteFunction: PrepareFunction attaches it, its Run bits are OR-ed into the result mask and
 * FinishFunction restores the idle view, while OnUserButton forwards the answer buttons to it.
 */
#include "tools/CFuncHnd.h"

#include "core/DXPApplication.h"
#include "core/ErrorHandler.h"
#include "devicelink/CDevConnection.h"
#include "devicelink/LinkConstants.h"
#include "kit/GwCore.h"
#include "kit/GwRcMgr.h"
#include "tools/BackgroundWizards.h"
#include "tools/CopyWizards.h"
#include "tools/GeometryWizards.h"
#include "tools/MatchCodeWizards.h"
#include "tools/NetworkWizards.h"
#include "tools/ReadingSetupWizards.h"
#include "tools/ToolsConstants.h"

using namespace tools;

CFuncHnd::CFuncHnd(const char* dialogName, const char* resourceFile, const GwFuncDesc* table, GwCore* parent,
                   CDevConnection* connection, CDevRepoIf* device, EwRepository* repository,
                   const GwCallback& processCallback, const GwString& parameter)
    : CMonitor(dialogName, resourceFile, table, parent, connection, DXPApplication::Instance()),
      m_pcoDevRepoIf(device),
      m_pcoRepo(repository),
      m_pcoProcessCB(processCallback),
      m_sParameter(parameter)
{
}

CFuncHnd::~CFuncHnd()
{
    // The callback is removed only when OnShow registered it and OnHide has not yet taken it away,
    // as when the window is destroyed while shown.
    if (m_bReceiving && Application())
        Application()->RemoveReceive_CB(&CFuncHnd::ReceiveChunk_CB);
}

// ---------------------------------------------------------------------------------------------
// showing and hiding

int CFuncHnd::OnShow(GwCore* w, GwEvent* e, const GwUD& ud)
{
    DXPApplication* app = Application();
    // Taken before CMonitor::OnShow, so a callback refused anywhere in showing, not only by the
    // add below, raises the full-slots error.
    const int refusedBefore = app ? app->RefusedCallbacks() : 0;
    CMonitor::OnShow(w, e, ud);
    // Telegrams reach the window whole, through its own callback in place of the monitors' one.
    if (app) {
        // The monitors' callback goes first, so each chunk reaches this window once, through
        // ReceiveChunk_CB.
        app->RemoveReceive_CB(&CMonitor::OnReceive);
        m_bReceiving = app->AddReceive_CB(&CFuncHnd::ReceiveChunk_CB);
        if (!m_bReceiving || app->RefusedCallbacks() > refusedBefore)
            ErrorHandler::show_error(ErrorHandler::error_msg(kErrCallbacksFull));
    }
    GwCore* window = dialog();
    if (!window)
        return 1;
    if (GwCore* list = child("MCSL")) {
        SetList(list);
        list->set_column_type(2, 0, 2);
        list->set_column_type(1, 1, 2);
        list->delete_all_items();
        list->set_sorting(0);
    }
    // The popup serves only as a source of entries. Each pass takes its current first child,
    // because reparenting moves that entry under the execute button, and index i keeps the popup's
    // order. The popup is deleted afterwards; OnHide deletes the moved entries, so every show
    // builds them afresh.
    GwCore* popup = gw_def_mgr()->load(kFuncPopup, window);
    m_pcoExecuteBtn = child("ID_EXECUTE");
    if (popup && m_pcoExecuteBtn) {
        const int entries = popup->child_count();
        for (int i = 0; i < entries; ++i)
            if (GwCore* entry = popup->first_child()) {
                entry->reparent(m_pcoExecuteBtn, i);
                entry->create();
            }
    }
    delete popup;
    // Framed mode lasts while the window shows; OnHide switches back to kModeAsyncAll.
    if (CDevConnection* connection = Connection())
        connection->SetMode(devlink::kModeAsyncFramed);
    ShowChild("ID_MEASURE_DECODING_TIME", 0);
    if (GwCore* msg = child("ID_MSG"))
        msg->set_text(ErrorHandler::GetInfStr(kInfIdle));
    // OnTimer stops this timer on its first tick, so it fires once per show.
    window->start_timer(kFuncTimerMs);
    return 1;
}

int CFuncHnd::OnHide(GwCore* w, GwEvent* e, const GwUD& ud)
{
    // The run goes on to its end, but every later wait of it answers Cancel.
    if (m_pcoFunction)
        m_pcoFunction->CancelForGood();
    while (m_pcoExecuteBtn && m_pcoExecuteBtn->child_count() > 0) {
        GwCore* entry = m_pcoExecuteBtn->first_child();
        entry->hide();
        delete entry;
    }
    CMonitor::OnHide(w, e, ud);
    if (DXPApplication* app = Application()) {
        if (m_bReceiving)
            app->RemoveReceive_CB(&CFuncHnd::ReceiveChunk_CB);
        m_bReceiving = false;
        // A monitor shown before this window gets the traffic back.
        if (ActiveMonitor())
            app->AddReceive_CB(&CMonitor::OnReceive);
    }
    if (CDevConnection* connection = Connection())
        connection->SetMode(devlink::kModeAsyncAll);
    return 1;
}

int CFuncHnd::OnTimer(GwCore* w, GwEvent*, const GwUD&)
{
    if (w)
        w->stop_timer();
    // The opener's process callback, once: it may start a wizard at once.
    const GwCallback process = m_pcoProcessCB;
    m_pcoProcessCB = GwCallback();
    if (process.bound())
        process.func(dialog(), nullptr, GwUD());
    return 1;
}

// ---------------------------------------------------------------------------------------------
// traffic

int CFuncHnd::ReceiveChunk_CB(const GwString& chunk)
{
    // An empty chunk is not forwarded and returns 0.
    if (chunk.isEmpty())
        return 0;
    // Only when this window is the active monitor are the chunks assembled; otherwise they go to
    // the monitors' handler unchanged.
    if (auto* window = dynamic_cast<CFuncHnd*>(ActiveMonitor()))
        window->TakeChunk(chunk);
    else
        CMonitor::OnReceive(chunk);
    return 1;
}

void CFuncHnd::TakeChunk(const GwString& chunk)
{
    CDevConnection* connection = Connection();
    const char start = connection ? static_cast<char>(connection->GetStartRx()) : 0;
    const char stop = connection ? static_cast<char>(connection->GetStopRx()) : 0;
    // Without both a start and a stop byte nothing is assembled: each chunk is delivered as it
    // came.
    if (!start || !stop) {
        Deliver(chunk);
        return;
    }
    m_sPending += chunk;
    for (;;) {
        // Example, with S the start and E the stop byte: pending "xxSabESc" delivers "xx", then
        // "SabE", and keeps "Sc" until a later chunk brings its E.
        const int begin = m_sPending.find(start);
        if (begin < 0) {
            // Bytes outside any frame are shown as they came.
            if (!m_sPending.isEmpty())
                Deliver(m_sPending);
            m_sPending.clear();
            return;
        }
        if (begin > 0) {
            Deliver(m_sPending.left(begin));
            m_sPending = m_sPending.mid(begin);
        }
        // The search starts after the start byte, so a stop byte equal to the start byte does not
        // end the frame at once.
        const int end = m_sPending.find(stop, 1);
        if (end < 0)
            break;
        Deliver(m_sPending.left(end + 1));
        m_sPending = m_sPending.mid(end + 1);
    }
    // A partial telegram longer than kMaxAssembledTelegram is dropped, so a stop byte that never
    // arrives cannot grow the buffer without end.
    if (m_sPending.length() > kMaxAssembledTelegram)
        m_sPending.clear();
}

void CFuncHnd::Deliver(const GwString& telegram)
{
    ReceivingFramed(PrepareForShow(telegram));
}

GwString CFuncHnd::PrepareForShow(const GwString& text)
{
    CDevConnection* connection = Connection();
    // Text shorter than two characters, or any text without a connection, is returned unchanged.
    if (text.length() < 2 || !connection)
        return text;
    const bool framed = text[0] == static_cast<char>(connection->GetStartRx()) &&
                        text[text.length() - 1] == static_cast<char>(connection->GetStopRx());
    // Only a text that begins with the start byte and ends with the stop byte loses both: "SabE",
    // length 4, gives "ab".
    return framed ? text.mid(1).left(text.length() - 2) : text;
}

void CFuncHnd::ReceiveInform(const GwString& text)
{
    if (m_pcoFunction)
        m_pcoFunction->SetReceived(text);
}

void CFuncHnd::Send(const GwString& command)
{
    CDevConnection* connection = Connection();
    if (!connection)
        return;
    // PackData frames a copy in place; the caller's command is left as it was.
    GwString framed = command;
    connection->PackData(framed);
    Write(framed);
}

// ---------------------------------------------------------------------------------------------
// wizards

int CFuncHnd::OnUserButton(GwCore* w, GwEvent*, const GwUD&)
{
    // Buttons pressed with no wizard running, and unknown ids, are ignored.
    if (!m_pcoFunction || !w)
        return 1;
    const GwString id = w->id();
    if (id == "ID_OK")
        m_pcoFunction->OnOk();
    else if (id == "ID_CANCEL")
        m_pcoFunction->OnCancel();
    else if (id == "ID_NXT")
        m_pcoFunction->OnNext();
    else if (id == "ID_YES")
        m_pcoFunction->OnYes();
    else if (id == "ID_NO")
        m_pcoFunction->OnNo();
    return 1;
}

namespace {

// The plain form, or the gateway form given the list when there is one.
template <typename Plain, typename OverGateways>
std::unique_ptr<CFuncBase> PlainOrOverGateways(const GwString& gateways)
{
    // An empty list gives the plain form, which gets no parameter; any other list is handed to the
    // gateway form through SetParameter.
    if (gateways.isEmpty())
        return std::make_unique<Plain>();
    auto wizard = std::make_unique<OverGateways>();
    wizard->SetParameter(gateways);
    return wizard;
}

}  // namespace

std::unique_ptr<CFuncBase> CFuncHnd::CreateWizard(WizardKind kind, const GwString& parameter)
{
    using K = WizardKind;
    switch (kind) {
    case K::Autosetup: return std::make_unique<CFuncAutosetup>();
    case K::MatchCodeTeachInDynamic: return std::make_unique<CFuncMatchCodeTeachInDynamic>();
    case K::MatchCodeTeachInStaticWithPharma: return std::make_unique<CFuncMatchCodeTeachInStaticWithPharma>();
    case K::MatchCodeTeachInStaticWithoutPharma: return std::make_unique<CFuncMatchCodeTeachInStaticWithoutPharma>();
    case K::BackgroundTeachIn: return PlainOrOverGateways<CFuncBackgroundTeachIn, CFuncBackgroundTeachInSpec_1>(parameter);
    case K::BackgroundReset: return PlainOrOverGateways<CFuncBackgroundReset, CFuncBackgroundResetSpec_1>(parameter);
    case K::FirstGeometryTeachIn: return std::make_unique<CFuncFirstGeometryTeachIn>();
    case K::RepeatedGeometryTeachIn: return std::make_unique<CFuncRepeatedGeometryTeachIn>();
    case K::ShowCPLimits: return PlainOrOverGateways<CFuncShowCPLimit, CFuncShowCPLimitSpec_1>(parameter);
    case K::AdjustingMode: return PlainOrOverGateways<CFuncAdjustingMode, CFuncAdjustingModeSpec_1>(parameter);
    case K::PercentageEvaluation:
        return PlainOrOverGateways<CFuncPercentageEvaluation, CFuncPercentageEvaluationSpec_1>(parameter);
    case K::LoadDefaultsInDevice: return std::make_unique<CFuncLoadDefaultsInDevice>();
    case K::ClearCMC: return std::make_unique<CFuncClearCMC>();
    case K::AutoDetectSlaves: return std::make_unique<CFuncAutoDetectSlaves>();
    case K::ExternalToInternal: return std::make_unique<CFuncCopyExternalToInternal>();
    case K::InternalToExternal: return std::make_unique<CFuncCopyInternalToExternal>();
    case K::AnalyseScannerNetwork: return std::make_unique<CFuncAnalyseScannerNetwork>();
    case K::InitializeQZT: return std::make_unique<CFuncInitializeQZT>();
    }
    // Reached only for a value outside the named kinds, as every one of them has a case.
    return nullptr;
}

int CFuncHnd::OnWizard(GwCore* w, WizardKind kind)
{
    // One wizard at a time: an entry chosen while one runs does nothing.
    if (m_pcoFunction)
        return 1;
    // A gateway list in the entry's help id serves this run only.
    const GwString help = w ? w->help_id() : GwString();
    // A non-empty help id overrides the window's parameter for this run only; m_sParameter itself
    // is not changed.
    const GwString parameter = help.isEmpty() ? m_sParameter : help;
    // RunWizard returns only after the wizard's Run has ended and the idle view is back.
    RunWizard(CreateWizard(kind, parameter));
    // These two kinds hide the window after their run; ClearCMC alone returns 0.
    if (kind == WizardKind::LoadDefaultsInDevice || kind == WizardKind::ClearCMC) {
        if (GwCore* d = dialog())
            d->hide();
        return kind == WizardKind::ClearCMC ? 0 : 1;
    }
    return 1;
}

int CFuncHnd::OnMeasureDecodingTime(GwCore*, GwEvent*, const GwUD&)
{
    return 0;
}

void CFuncHnd::RunWizard(std::unique_ptr<CFuncBase> wizard)
{
    // A wizard passed in while another runs is destroyed unrun when the argument goes out of
    // scope.
    if (m_pcoFunction)
        return;
    m_pcoFunction = std::move(wizard);
    ExecuteFunction();
}

bool CFuncHnd::PrepareFunction()
{
    // Disabled even when there is no wizard; ExecuteFunction always calls FinishFunction, which
    // enables it again.
    EnableChild("ID_CLOSE_WINDOW", 0);
    if (!m_pcoFunction)
        return false;
    // Attach comes before Run, so the wizard has its dialog, handler, device and repository when
    // its script starts.
    m_pcoFunction->Attach(dialog(), this, m_pcoDevRepoIf, m_pcoRepo);
    if (m_pcoExecuteBtn)
        m_pcoExecuteBtn->disable();
    return true;
}

void CFuncHnd::ExecuteFunction()
{
    // The bits are OR-ed and never cleared here, so the mask gathers the results of every run
    // while the window lives.
    if (PrepareFunction())
        m_nResultMask |= m_pcoFunction->Run();
    FinishFunction();
}

void CFuncHnd::FinishFunction()
{
    ShowIdle();
    // Clearing the wizard is what lets OnWizard and RunWizard start the next one.
    m_pcoFunction.reset();
    if (m_pcoExecuteBtn)
        m_pcoExecuteBtn->enable();
    EnableChild("ID_CLOSE_WINDOW", 1);
}

void CFuncHnd::ShowIdle()
{
    // Every answer button is hidden and ID_CONT shown again.
    for (const char* name : {"ID_NXT", "ID_CANCEL", "ID_OK", "ID_YES", "ID_NO"})
        ShowChild(name, 0);
    ShowChild("ID_CONT", 1);
    if (GwCore* msg = child("ID_MSG")) {
        msg->show();
        msg->set_text(ErrorHandler::GetInfStr(kInfIdle));
    }
}
