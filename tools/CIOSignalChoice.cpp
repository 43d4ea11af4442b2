/*
 * Lets the user pick signals from six source lists into a plot list, order them, and start the
 * monitoring window on that list. Construction switches the device to parametrization, saves its
 * output setting as returned by kQueryOutput, sends kOutputRecords and the operation command;
 * destruction restores that setting only when the reply looks like one. m_sPending holds the entry
 * the add button takes: it is filled when a source list is selected or focused, and cleared on
 * other focus or after adding. m_iPlotCount follows the plot list's length and gates the start
 * button.
 */
#include "tools/CIOSignalChoice.h"

#include "devicelink/CDevRepoIf.h"
#include "kit/GwCore.h"
#include "kit/GwRcMgr.h"
#include "tools/CIOMonitoring.h"
#include "tools/IOMonitoringConstants.h"
#include "tools/ToolsConstants.h"
#include "views/ViewCallbacks.h"

#include <memory>

using namespace tools::io;

namespace {

const char* const kSourceLists[] = {"TriggerList", "OutputList",  "RelaisList",
                                    "Sensor1List", "Sensor2List", "HostList"};
constexpr const char* kStartButton = "ID_START";

// Only a reply that names the setting and its value is worth sending back: an empty one (a silent
// device) or a refusal would go out as a nonsense command.
bool IsOutputSetting(const GwString& reply)
{
    const GwString head(kOutputReplyHead);
    // A reply equal to the head alone, with nothing after it, also fails, since it names no value.
    return reply.length() > head.length() && reply.left(head.length()) == head;
}

}  // namespace

CIOSignalChoice::CIOSignalChoice(const GwString& dialogName, GwCore* parent, CDevRepoIf* device)
    : GwView(dialogName.c_str(), parent, nullptr, nullptr), m_pcoDevIf(device)
{
    if (m_pcoDevIf) {
        m_pcoDevIf->change_scanner_mode(tools::kModeParametrization);
        m_sSavedBT = m_pcoDevIf->Command(kQueryOutput, true);
        m_pcoDevIf->Command(kOutputRecords, true);
        m_pcoDevIf->Command(tools::kModeOperation, true);
    }
    GwCore* first = nullptr;
    for (const char* name : kSourceLists) {
        // Every non-empty source list starts with its first entry selected.
        if (GwCore* list = child(name); list && list->item_count() > 0) {
            list->select_item(0);
            first = first ? first : list;
        }
    }
    // The first list's entry shows selected like every list's: it is what the add button takes,
    // and the list has the focus, until the user picks another.
    if (first) {
        SelectedText(first);
        first->set_focus();
    }
    m_pcoPlotList = child("PlotList");
    m_iPlotCount = m_pcoPlotList ? m_pcoPlotList->item_count() : 0;
    EnableStart();
}

CIOSignalChoice::~CIOSignalChoice()
{
    if (m_pcoDevIf) {
        m_pcoDevIf->change_scanner_mode(tools::kModeParametrization);
        if (IsOutputSetting(m_sSavedBT))
            m_pcoDevIf->Command(m_sSavedBT, true);
        m_pcoDevIf->change_scanner_mode(tools::kModeOperation);
    }
    // The dialog resource is freed only if the dialog exists.
    if (dialog())
        gw_def_mgr()->free(kSignalChoiceDialog);
}

// Nothing to plot, nothing to start: an empty choice would only draw fifteen grey lines.
void CIOSignalChoice::EnableStart()
{
    if (GwCore* start = child(kStartButton))
        start->set_enabled(m_iPlotCount > 0);
}

void CIOSignalChoice::SelectedText(GwCore* list)
{
    const int index = list ? list->selected_item() : -1;
    m_sPending = index >= 0 ? list->item_text(index) : GwString();
}

int CIOSignalChoice::OnComboSelect(GwCore* w, GwEvent*, const GwUD&)
{
    SelectedText(w);
    return 1;
}

int CIOSignalChoice::OnComboFocus(GwCore* w, GwEvent*, const GwUD&)
{
    if (m_pcoPlotList)
        m_pcoPlotList->deselect_all();
    SelectedText(w);
    return 1;
}

int CIOSignalChoice::OnFocus(GwCore*, GwEvent*, const GwUD&)
{
    m_sPending.clear();
    return 1;
}

int CIOSignalChoice::OnAdd(GwCore*, GwEvent*, const GwUD&)
{
    // Adding stops at kSignals entries and skips an entry already in the plot list, so each signal
    // is plotted at most once.
    if (!m_pcoPlotList || m_sPending.isEmpty() || m_iPlotCount >= kSignals)
        return 1;
    for (int i = 0; i < m_pcoPlotList->item_count(); ++i)
        if (m_pcoPlotList->item_text(i) == m_sPending)
            return 1;
    m_pcoPlotList->add_item(m_sPending, -1);
    m_sPending.clear();
    ++m_iPlotCount;
    EnableStart();
    return 1;
}

int CIOSignalChoice::OnRemove(GwCore*, GwEvent*, const GwUD&)
{
    if (!m_pcoPlotList)
        return 1;
    for (int i = 0; i < m_pcoPlotList->item_count(); ++i) {
        // The selection is read again after each deletion because later indices shift down; the
        // --i then checks the line that moved into place.
        const std::vector<int> selected = m_pcoPlotList->selected_items();
        if (std::find(selected.begin(), selected.end(), i) == selected.end())
            continue;
        m_pcoPlotList->delete_item(i);
        --i;
        --m_iPlotCount;
    }
    EnableStart();
    return 1;
}

int CIOSignalChoice::OnUpwards(GwCore*, GwEvent*, const GwUD&)
{
    if (!m_pcoPlotList)
        return 1;
    // Starting at 1 leaves a selected top line where it is; a selected block moves up in order,
    // each line before the one below it.
    for (int i = 1; i < m_iPlotCount; ++i) {
        const std::vector<int> selected = m_pcoPlotList->selected_items();
        if (std::find(selected.begin(), selected.end(), i) == selected.end())
            continue;
        const GwString text = m_pcoPlotList->item_text(i);
        m_pcoPlotList->delete_item(i);
        m_pcoPlotList->add_item(text, i - 1);
        m_pcoPlotList->select_item(i - 1);
    }
    return 1;
}

int CIOSignalChoice::OnDownwards(GwCore*, GwEvent*, const GwUD&)
{
    if (!m_pcoPlotList)
        return 1;
    // Starts at the second-last line and runs upward, so a selected block moves down one step
    // without its lines passing each other.
    for (int i = m_iPlotCount - 2; i >= 0; --i) {
        const std::vector<int> selected = m_pcoPlotList->selected_items();
        if (std::find(selected.begin(), selected.end(), i) == selected.end())
            continue;
        const GwString text = m_pcoPlotList->item_text(i);
        m_pcoPlotList->delete_item(i);
        m_pcoPlotList->add_item(text, i + 1);
        m_pcoPlotList->select_item(i + 1);
    }
    return 1;
}

int CIOSignalChoice::OnStart(GwCore*, GwEvent*, const GwUD&)
{
    if (m_iPlotCount <= 0)
        return 1;
    GwCore* frame = dialog() ? dialog()->frame_child(kSignalChoiceDialog) : nullptr;
    // The plot list's item order gives the curve order; the unique_ptr ends the window when
    // OnStart returns.
    auto window = std::make_unique<CIOMonitoring>(kMonitoringDialog, frame, m_pcoPlotList);
    RunMonitoring(window->dialog());
    return 1;
}

int CIOSignalChoice::RunMonitoring(GwCore* window)
{
    if (!window)
        return 0;
    // The choice dialog is disabled while the monitoring window's go() runs and is enabled again
    // afterwards.
    GwCore* self = dialog();
    if (self)
        self->disable();
    const int result = window->go();
    if (self)
        self->enable();
    return result;
}

int CIOSignalChoice::ComboSelect_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    // Each static callback forwards to its member handler through ViewTrampoline.
    return ViewTrampoline<CIOSignalChoice, &CIOSignalChoice::OnComboSelect>(w, e, ud);
}

int CIOSignalChoice::ComboFocus_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CIOSignalChoice, &CIOSignalChoice::OnComboFocus>(w, e, ud);
}

int CIOSignalChoice::Focus_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CIOSignalChoice, &CIOSignalChoice::OnFocus>(w, e, ud);
}

int CIOSignalChoice::Add_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CIOSignalChoice, &CIOSignalChoice::OnAdd>(w, e, ud);
}

int CIOSignalChoice::Remove_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CIOSignalChoice, &CIOSignalChoice::OnRemove>(w, e, ud);
}

int CIOSignalChoice::Upwards_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CIOSignalChoice, &CIOSignalChoice::OnUpwards>(w, e, ud);
}

int CIOSignalChoice::Downwards_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CIOSignalChoice, &CIOSignalChoice::OnDownwards>(w, e, ud);
}

int CIOSignalChoice::Start_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CIOSignalChoice, &CIOSignalChoice::OnStart>(w, e, ud);
}
