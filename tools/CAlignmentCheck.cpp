/*
 * Builds and drives the alignment check window. The constructor takes the device only when it is
 * connected, runs the opening sequence, caches the result and measurement fields, and wraps the
 * unit, angle and input fields in control views; the unit and input fields get mm/inch scaling.
 * OnShow calls lesen(), enables the device buttons according to the connection, and then
 * UpdateButtons enables the copy and calculation buttons from the inputs that hold text.
 * UpdateButtons runs again on each key input. OnOK calls speichern() and closes with kResultOK.
 * The static _CB functions forward the dialog's named callbacks to the member bodies.
 */
#include "tools/CAlignmentCheck.h"

#include "kit/GwCore.h"
#include "tools/AlignmentConstants.h"
#include "views/EwScaledCtrlVw.h"
#include "views/ViewCallbacks.h"

#include <utility>

namespace al = tools::alignment;

CAlignmentCheck::CAlignmentCheck(const GwString& dialogName, GwCore* parent, CDevRepoIf* device, bool connected,
                                 EwRepository* repository, tools::TransferScopes transfers)
    : GwView(dialogName.c_str(), parent, nullptr, nullptr), m_fnTransfers(std::move(transfers))
{
    m_pRepository = repository;
    // Without a dialog the constructor stops here: every field pointer stays null and m_bConnected
    // stays false.
    if (!dialog())
        return;
    m_bParametersChanged = false;
    // The copy-angles button starts disabled.
    EnableChild(al::kCopyAngles, 0);
    if (connected && device) {
        m_bConnected = true;
        m_pcoDevRepoIf = device;
        // The opening sequence runs only with both a connection and a device; it needs the dialog
        // but none of the fields cached below.
        RunOpeningSequence();
    }
    m_pcoPo1 = child(al::kPo1);
    m_pcoPo2 = child(al::kPo2);
    m_pcoAlpha = child(al::kAlpha);
    m_pcoBeta = child(al::kBeta);
    m_pcoGamma = child(al::kGamma);
    m_pcoCx = child(al::kMeasuredX);
    m_pcoCy = child(al::kMeasuredY);
    m_pcoCz = child(al::kMeasuredZ);
    m_pcoCd = child(al::kMeasuredDistance);
    m_pcoPo = child(al::kMeasuredPo);
    // The angle result fields start empty each time the window is built.
    for (GwCore* field : {m_pcoGamma, m_pcoBeta, m_pcoAlpha})
        if (field)
            field->set_text("");
    for (const char* name : al::kUnitFields)
        if (GwCore* w = child(name))
            AddCtrlVw(new EwScaledEdtBtn(w, al::kInchScaling, "mm", "inch", al::kInchDecimals, 1.0));
    for (const char* name : al::kAngleParameters)
        if (GwCore* w = child(name))
            AddCtrlVw(new EwCtrlVw(w));
    for (const char* name : al::kInputFields)
        if (GwCore* w = child(name))
            AddCtrlVw(new EwScaledEdtBtn(w, al::kInchScaling, "mm", "inch", al::kInchDecimals, 1.0));
}

CAlignmentCheck::~CAlignmentCheck()
{
    // Settings are sent back only when some were forced, so a device that was never changed
    // receives nothing on close.
    if (m_bForced)
        RunClosingSequence();
    for (GwCore* field : {m_pcoPo1, m_pcoPo2, m_pcoCx, m_pcoCy, m_pcoCz, m_pcoCd, m_pcoPo})
        if (field)
            field->set_text("");
}

int CAlignmentCheck::OnShow(GwCore*, GwEvent*, const GwUD&)
{
    // lesen() runs before the buttons are enabled, so UpdateButtons sees the filled fields.
    lesen();
    for (const char* name : al::kDeviceButtons)
        EnableChild(name, m_bConnected ? 1 : 0);
    UpdateButtons();
    return 1;
}

void CAlignmentCheck::UpdateButtons()
{
    // A named child that is missing or empty makes the group unfilled; an empty list counts as
    // filled.
    auto filled = [this](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            GwCore* w = child(name);
            if (!w || w->text().isEmpty())
                return false;
        }
        return true;
    };
    // For example, with Fmexs, Fmeys and Fmezs filled but Fmey2 empty, copy-position is enabled
    // while every calculation button stays disabled.
    const bool position = filled({"Fmexs", "Fmeys", "Fmezs"});
    EnableChild(al::kCopyPosition, position ? 1 : 0);
    const bool all = position && filled({"Fmex1", "Fmey1", "Fmez1", al::kPo1, "Fmex2", "Fmey2", "Fmez2", al::kPo2});
    for (const char* name : al::kCalculationButtons)
        EnableChild(name, all ? 1 : 0);
}

int CAlignmentCheck::OnKeyInput(GwCore*, GwEvent*, const GwUD&)
{
    UpdateButtons();
    return 1;
}

int CAlignmentCheck::OnOK(GwCore*, GwEvent*, const GwUD&)
{
    speichern();
    // The result is set before the hide, so it is already in place when the dialog closes.
    dialog()->set_result(al::kResultOK);
    dialog()->hide();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// callbacks

int CAlignmentCheck::Calculate_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    // Each static callback forwards to its member body through ViewTrampoline with the same
    // arguments, and the same pattern holds for the ten that follow.
    return ViewTrampoline<CAlignmentCheck, &CAlignmentCheck::OnCalculate>(w, e, ud);
}

int CAlignmentCheck::ShowDeviation_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CAlignmentCheck, &CAlignmentCheck::OnShowDeviation>(w, e, ud);
}

int CAlignmentCheck::ShowScanplane_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CAlignmentCheck, &CAlignmentCheck::OnShowScanplane>(w, e, ud);
}

int CAlignmentCheck::PositionToParameter_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CAlignmentCheck, &CAlignmentCheck::OnPositionToParameter>(w, e, ud);
}

int CAlignmentCheck::PositionToInput_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CAlignmentCheck, &CAlignmentCheck::OnPositionToInput>(w, e, ud);
}

int CAlignmentCheck::AnglesToParameter_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CAlignmentCheck, &CAlignmentCheck::OnAnglesToParameter>(w, e, ud);
}

int CAlignmentCheck::ReadPoValue_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CAlignmentCheck, &CAlignmentCheck::OnReadPoValue>(w, e, ud);
}

int CAlignmentCheck::LaserOn_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CAlignmentCheck, &CAlignmentCheck::OnLaserOn>(w, e, ud);
}

int CAlignmentCheck::Measure_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CAlignmentCheck, &CAlignmentCheck::OnMeasure>(w, e, ud);
}

int CAlignmentCheck::KeyInput_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CAlignmentCheck, &CAlignmentCheck::OnKeyInput>(w, e, ud);
}

int CAlignmentCheck::OK_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CAlignmentCheck, &CAlignmentCheck::OnOK>(w, e, ud);
}
