/*
 * Fills the page callback table's rows for the signal choice, I/O monitoring and alignment check
 * windows from a fixed table of name and function pairs. RegisterToolCallbacks hands each pair to
 * SetPageCallback in table order and reports whether every name was accepted. Both "Show_CB" rows
 * point to the one SharedShow_CB.
 */
#include "tools/ToolCallbacks.h"

#include "pages/PageFuncDesc.h"
#include "tools/CAlignmentCheck.h"
#include "tools/CIOMonitoring.h"
#include "tools/CIOSignalChoice.h"
#include "views/ViewCallbacks.h"

namespace tools {

namespace {

// One row: the name as the page callback table spells it, and the function to put there.
struct ToolCallback {
    const char* name;
    GwCallbackFunc func;
};

// The windows themselves come with their own work; until then their rows stay pending. The two
// "Show_CB" rows already reach each window's own OnShow.
const ToolCallback kToolCallbacks[] = {
    {"CIOSignalChoice::Add_CB", CIOSignalChoice::Add_CB},
    {"CIOSignalChoice::Remove_CB", CIOSignalChoice::Remove_CB},
    {"CIOSignalChoice::Start_CB", CIOSignalChoice::Start_CB},
    {"CIOSignalChoice::ComboFocus_CB", CIOSignalChoice::ComboFocus_CB},
    {"CIOSignalChoice::ComboSelect_CB", CIOSignalChoice::ComboSelect_CB},
    {"CIOSignalChoice::Upwards_CB", CIOSignalChoice::Upwards_CB},
    {"CIOSignalChoice::Downwards_CB", CIOSignalChoice::Downwards_CB},
    {"CIOSignalChoice::Focus_CB", CIOSignalChoice::Focus_CB},
    {"CIOMonitoring::Show_CB", SharedShow_CB},
    {"CIOMonitoring::Hide_CB", CIOMonitoring::Hide_CB},
    {"CIOMonitoring::Track_CB", CIOMonitoring::Track_CB},
    {"CIOMonitoring::Print_CB", CIOMonitoring::Print_CB},
    {"CIOMonitoring::Freeze_CB", CIOMonitoring::Freeze_CB},
    {"CIOMonitoring::Run_CB", CIOMonitoring::Run_CB},
    {"CIOMonitoring::MouseButton_CB", CIOMonitoring::MouseButton_CB},
    {"CIOMonitoring::TrendTimer_CB", CIOMonitoring::TrendTimer_CB},
    {"CIOMonitoring::XScrollMove_CB", CIOMonitoring::XScrollMove_CB},
    {"CAlignmentCheck::Show_CB", SharedShow_CB},
    {"CAlignmentCheck::Calculate_CB", CAlignmentCheck::Calculate_CB},
    {"CAlignmentCheck::PositionToParameter_CB", CAlignmentCheck::PositionToParameter_CB},
    {"CAlignmentCheck::PositionToInput_CB", CAlignmentCheck::PositionToInput_CB},
    {"CAlignmentCheck::AnglesToParameter_CB", CAlignmentCheck::AnglesToParameter_CB},
    {"CAlignmentCheck::ReadPoValue_CB", CAlignmentCheck::ReadPoValue_CB},
    {"CAlignmentCheck::LaserOn_CB", CAlignmentCheck::LaserOn_CB},
    {"CAlignmentCheck::Measure_CB", CAlignmentCheck::Measure_CB},
    {"CAlignmentCheck::KeyInput_CB", CAlignmentCheck::KeyInput_CB},
    {"CAlignmentCheck::OK_CB", CAlignmentCheck::OK_CB},
    {"CAlignmentCheck::ShowDeviation_CB", CAlignmentCheck::ShowDeviation_CB},
    {"CAlignmentCheck::ShowScanplane_CB", CAlignmentCheck::ShowScanplane_CB},
};

}  // namespace

bool RegisterToolCallbacks()
{
    // Stays true only while every SetPageCallback so far has returned true.
    bool allKnown = true;
    for (const ToolCallback& row : kToolCallbacks)
        allKnown = SetPageCallback(row.name, row.func) && allKnown;
    // False when any single row was refused; the rows that were accepted stay registered.
    return allKnown;
}

}  // namespace tools
