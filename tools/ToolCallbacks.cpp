#include "tools/ToolCallbacks.h"

#include "pages/PageFuncDesc.h"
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
    {"CAlignmentCheck::Calculate_CB", PendingCallback},
    {"CAlignmentCheck::PositionToParameter_CB", PendingCallback},
    {"CAlignmentCheck::PositionToInput_CB", PendingCallback},
    {"CAlignmentCheck::AnglesToParameter_CB", PendingCallback},
    {"CAlignmentCheck::ReadPoValue_CB", PendingCallback},
    {"CAlignmentCheck::LaserOn_CB", PendingCallback},
    {"CAlignmentCheck::Measure_CB", PendingCallback},
    {"CAlignmentCheck::KeyInput_CB", PendingCallback},
    {"CAlignmentCheck::OK_CB", PendingCallback},
    {"CAlignmentCheck::ShowDeviation_CB", PendingCallback},
    {"CAlignmentCheck::ShowScanplane_CB", PendingCallback},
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
