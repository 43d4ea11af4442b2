/*
 * Reads the configuration dialog's tick boxes, which are named by their numbers, and turns the
 * first ticked box into the configuration telegram; a dialog that is not loaded counts as nothing
 * ticked.
 */
#include "tools/ChooseDistCfgDlgMgr.h"

#include "kit/GwCore.h"
#include "tools/ToolsConstants.h"

using namespace tools;

ChooseDistCfgDlgMgr::ChooseDistCfgDlgMgr(GwCore* parent) : GwView(kChooseConfigurationDialog, parent, nullptr, nullptr)
{
}

int ChooseDistCfgDlgMgr::FirstTicked() const
{
    GwCore* window = dialog();
    if (!window)
        return 0;
    // The boxes are scanned from 1 upward, so with boxes 3 and 5 ticked the result is 3.
    for (int n = 1; n <= kConfigurationCount; ++n)
        if (GwCore* box = window->child(GwString::number(n)); box && box->value() != 0)
            return n;
    return 0;
}

GwString ChooseDistCfgDlgMgr::SelectedCommand() const
{
    const int chosen = FirstTicked();
    return chosen == 0 ? GwString() : GwString(kConfigurationCommand) + GwString::number(chosen);
}
