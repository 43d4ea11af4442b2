#include "tools/ToolCallbacks.h"

#include "pages/PageFuncDesc.h"
#include "tools/CAlignmentCheck.h"
#include "views/ViewCallbacks.h"

namespace tools {

namespace {

struct ToolCallback {
    const char* name;
    GwCallbackFunc func;
};

// The windows themselves come with their own work; until then their rows stay pending. The two
// "Show_CB" rows already reach each window's own OnShow.
const ToolCallback kToolCallbacks[] = {
    {"CIOSignalChoice::Add_CB", PendingCallback},
    {"CIOSignalChoice::Remove_CB", PendingCallback},
    {"CIOSignalChoice::Start_CB", PendingCallback},
    {"CIOSignalChoice::ComboFocus_CB", PendingCallback},
    {"CIOSignalChoice::ComboSelect_CB", PendingCallback},
    {"CIOSignalChoice::Upwards_CB", PendingCallback},
    {"CIOSignalChoice::Downwards_CB", PendingCallback},
    {"CIOSignalChoice::Focus_CB", PendingCallback},
    {"CIOMonitoring::Show_CB", SharedShow_CB},
    {"CIOMonitoring::Hide_CB", PendingCallback},
    {"CIOMonitoring::Track_CB", PendingCallback},
    {"CIOMonitoring::Print_CB", PendingCallback},
    {"CIOMonitoring::Freeze_CB", PendingCallback},
    {"CIOMonitoring::Run_CB", PendingCallback},
    {"CIOMonitoring::MouseButton_CB", PendingCallback},
    {"CIOMonitoring::TrendTimer_CB", PendingCallback},
    {"CIOMonitoring::XScrollMove_CB", PendingCallback},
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
    bool allKnown = true;
    for (const ToolCallback& row : kToolCallbacks)
        allKnown = SetPageCallback(row.name, row.func) && allKnown;
    return allKnown;
}

}  // namespace tools
