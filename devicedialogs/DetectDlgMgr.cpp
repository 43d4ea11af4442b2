/*
 * Drives the "Auto Detect" dialog around a CAutoDetect. A timer armed on show fills the port list,
 * runs lesen and then presses the main button in code, so the detection starts without the user.
 * The one button changes meaning with m_nPhase: in Ready it runs Detect, in Running it asks the
 * detector to stop, and in Found it stores the settings and closes. Detect blocks inside OnButton,
 * so the button and cancel callbacks arrive while it runs, and cancel sets m_bCancelled so the
 * finished run reports nothing. Report turns each detector result into the button text, the state
 * text and the next phase.
 */
#include "devicedialogs/DetectDlgMgr.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/StaticRepo.h"
#include "devicelink/CAutoDetect.h"
#include "kit/GwCore.h"
#include "platform/SerialPorts.h"
#include "views/EwComboBox.h"
#include "views/ViewCallbacks.h"

namespace {

constexpr int kStartDelayMs = 200;   // the detection starts by itself this long after the show
constexpr int kAnswerOk = 6;
constexpr int kAnswerCancel = 15;
constexpr const char* kPortName = "COMID";
// State text set by OnChooseCom; unlike the numbered Warnings texts below, it is a literal.
constexpr const char* kChooseText = "Push Start-Button to start detecting a device";

// "Warnings" texts of the dialog.
constexpr unsigned kMsgStart = 77;
constexpr unsigned kMsgStop = 78;
constexpr unsigned kMsgReady = 79;
constexpr unsigned kMsgAccept = 80;
constexpr unsigned kMsgSearching = 48;
constexpr unsigned kMsgFound = 49;
constexpr unsigned kMsgNotFound = 50;
constexpr unsigned kMsgFramingTx = 53;
constexpr unsigned kMsgFramingRx = 61;
constexpr unsigned kMsgOpenFailed = 81;
constexpr unsigned kMsgRemoveFailed = 82;
constexpr unsigned kMsgTransferBroken = 83;
constexpr unsigned kMsgSettings = 84;
constexpr unsigned kMsgInitFailed = 85;

// Looks up the text by its number in the "Warnings" section and puts up to two values into it,
// such as a settings string or framing bytes.
GwString Warning(unsigned number, const GwString& first = GwString(), const GwString& second = GwString())
{
    return ErrorHandler::GetStr(number, "Warnings", first, second);
}

GwString StaticValue(const char* name)
{
    // Empty when there is no static repository, so Report can still build its lines.
    return gb_StaticRepo ? gb_StaticRepo->value(name, true) : GwString();
}

// Null-terminated table that maps the names the dialog file binds to the static callbacks;
// FuncDesc hands it out so the names can be resolved before a dialog is built.
const GwFuncDesc kFuncDesc[] = {
    {"DetectDlgMgr::Cancel_CB", &DetectDlgMgr::Cancel_CB},
    {"DetectDlgMgr::Button_CB", &DetectDlgMgr::Button_CB},
    {"DetectDlgMgr::Timer_CB", &DetectDlgMgr::Timer_CB},
    {"DetectDlgMgr::ChooseCom_CB", &DetectDlgMgr::ChooseCom_CB},
    {"DetectDlgMgr::Show_CB", &DetectDlgMgr::Show_CB},
    {nullptr, nullptr},
};

} // namespace

const GwFuncDesc* DetectDlgMgr::FuncDesc()
{
    return kFuncDesc;
}

// Looks up the controls by id, and any of them may be absent, so every later use checks for null.
// The parameter label and the progress bar go to the detector, which writes the setting being
// tried and moves the bar during Detect.
DetectDlgMgr::DetectDlgMgr(EwRepository* repository, const GwString& dialogName, GwCore* parent,
                           CAutoDetect* detector)
    : GwView(dialogName.c_str(), parent, repository, nullptr), m_pDetector(detector)
{
    m_pcoButton = child("ID_BUTTON");
    m_pcoState = child("ID_STATE");
    m_pcoPara = child("ID_PARA");
    SetTexts(kMsgStart, Warning(kMsgReady));
    if (m_pcoPara)
        m_pcoPara->set_text(GwString());
    GwCore* progress = child("ID_PROGRESS");
    if (progress)
        progress->set_value(0);
    if (m_pDetector)
        m_pDetector->InitControls(m_pcoPara, progress);
    if (GwCore* port = child(kPortName))
        AddCtrlVw(new EwComboBox(port));
}

DetectDlgMgr::~DetectDlgMgr() = default;

void DetectDlgMgr::SetTexts(unsigned button, const GwString& state)
{
    if (m_pcoButton)
        m_pcoButton->set_text(Warning(button));
    if (m_pcoState)
        m_pcoState->set_text(state);
}

// Each static callback forwards through ViewTrampoline to the member handler of the same name.
int DetectDlgMgr::Cancel_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<DetectDlgMgr, &DetectDlgMgr::OnCancel>(w, e, ud);
}

int DetectDlgMgr::Button_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<DetectDlgMgr, &DetectDlgMgr::OnButton>(w, e, ud);
}

int DetectDlgMgr::Timer_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<DetectDlgMgr, &DetectDlgMgr::OnTimer>(w, e, ud);
}

int DetectDlgMgr::ChooseCom_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<DetectDlgMgr, &DetectDlgMgr::OnChooseCom>(w, e, ud);
}

// Only arms the start. OnTimer stops the timer, so it fires once, and the dialog is on screen
// before Detect blocks.
int DetectDlgMgr::OnShow(GwCore*, GwEvent*, const GwUD&)
{
    if (GwCore* d = dialog())
        d->start_timer(kStartDelayMs);
    return 1;
}

void DetectDlgMgr::FillPortList()
{
    GwCore* port = child(kPortName);
    if (!port)
        return;
    // The port in use first shows without complaint even when it is no system port (a pty).
    port->delete_all_items();
    for (const std::string& name : platform::SerialPortNames())
        port->add_item(GwString(name));
    const GwString current = m_pRepository ? m_pRepository->value(kPortName, false) : GwString();
    // The repository's port, e.g. "/dev/pts/77", is inserted at position 0 only when the system
    // list lacks it, so it is listed exactly once; an empty value adds nothing.
    if (!current.isEmpty() && port->item_position(current) < 0)
        port->add_item(current, 0);
}

// The timer is stopped first, so a long Detect inside OnButton is not entered again by another
// tick. The port list is filled before lesen so that the stored port can be selected.
int DetectDlgMgr::OnTimer(GwCore* w, GwEvent* e, const GwUD& ud)
{
    if (GwCore* d = dialog())
        d->stop_timer();
    FillPortList();
    lesen();
    return OnButton(w, e, ud);
}

int DetectDlgMgr::OnButton(GwCore*, GwEvent*, const GwUD&)
{
    switch (m_nPhase) {
    case Ready: {
        m_nPhase = Running;
        SetTexts(kMsgStop, Warning(kMsgSearching));
        // Runs before Detect, so a port chosen in the box is in the repository when the run
        // begins.
        speichern();
        EnableChild(kPortName, 0);
        const int result = m_pDetector ? m_pDetector->Detect() : autodetect::kNotFound;
        EnableChild(kPortName, 1);
        // After a cancel the dialog is already hidden with kAnswerCancel, so no text or phase is
        // changed.
        if (!m_bCancelled)
            Report(result);
        break;
    }
    // Reached only while Detect is still running further up the stack. Report(kStopped) shows
    // Ready at once, and when Detect returns, the Ready branch reports its result again.
    case Running:
        if (m_pDetector)
            m_pDetector->Stop();
        Report(autodetect::kStopped);
        break;
    case Found:
        // An empty find stores nothing, but the dialog still closes with kAnswerOk.
        if (!m_sFoundPars.isEmpty())
            CAutoDetect::Store2Repo(m_sFoundPars);
        if (GwCore* d = dialog()) {
            d->set_result(kAnswerOk);
            d->hide();
        }
        break;
    default:
        break;
    }
    return 1;
}

// Sets Ready first, and only the two found results move on to Found. Example: kFound with
// "19200,E,7,1" sets the accept button and fills the label with three lines: the settings, the
// receive framing and the send framing.
void DetectDlgMgr::Report(int result)
{
    m_nPhase = Ready;
    switch (result) {
    case autodetect::kFound:
    case autodetect::kFoundOnBus:
        // Copied here because the detector clears its parameters when its next run begins.
        m_sFoundPars = m_pDetector ? m_pDetector->GetSucPars() : GwString();
        SetTexts(kMsgAccept, Warning(kMsgFound));
        if (m_pcoPara)
            m_pcoPara->set_text(Warning(kMsgSettings, m_sFoundPars) + "\n"
                                + Warning(kMsgFramingRx, StaticValue("FRAMEStartRx"), StaticValue("FRAMEStopRx")) + "\n"
                                + Warning(kMsgFramingTx, StaticValue("FRAMEStartTx"), StaticValue("FRAMEStopTx")));
        m_nPhase = Found;
        break;
    case autodetect::kStopped: SetTexts(kMsgStart, Warning(kMsgReady)); break;
    case autodetect::kOpenFailed: SetTexts(kMsgStart, Warning(kMsgOpenFailed)); break;
    case autodetect::kRemoveFailed: SetTexts(kMsgStart, Warning(kMsgRemoveFailed)); break;
    case -5: SetTexts(kMsgStart, Warning(kMsgTransferBroken)); break;
    case autodetect::kInitFailed:
        // An init failure shows the parameters that were tried, which the detector keeps for this
        // result.
        SetTexts(kMsgStart, Warning(kMsgInitFailed, m_pDetector ? m_pDetector->GetSucPars() : GwString()));
        break;
    default: SetTexts(kMsgStart, Warning(kMsgNotFound)); break;
    }
}

// m_bCancelled is set before the stop, so the OnButton frame that called Detect sees it on return.
// Stopping the timer means that a cancel before the first tick runs no detection.
int DetectDlgMgr::OnCancel(GwCore*, GwEvent*, const GwUD&)
{
    m_bCancelled = true;
    if (m_pDetector)
        m_pDetector->Stop();
    if (GwCore* d = dialog()) {
        d->stop_timer();
        d->set_result(kAnswerCancel);
        d->hide();
    }
    return 1;
}

// Ignored during a run. Otherwise the phase goes back to Ready, so after a find the next press
// starts a new detection instead of accepting the old result.
int DetectDlgMgr::OnChooseCom(GwCore*, GwEvent*, const GwUD&)
{
    if (m_nPhase == Running)
        return 1;
    m_nPhase = Ready;
    SetTexts(kMsgStart, kChooseText);
    return 1;
}

// Children that are not toggles are skipped; a missing group gives an empty result.
GwString DetectDlgMgr::GetRadioValue(const GwString& groupName) const
{
    GwCore* group = child(groupName.c_str());
    if (!group)
        return {};
    for (int i = 0; i < group->child_count(); ++i) {
        GwCore* c = group->nth_child(i);
        if (c && (c->is_a(GwKind::Toggle) || c->is_a(GwKind::RadioToggle)) && c->value() != 0)
            return c->id();
    }
    return {};
}
