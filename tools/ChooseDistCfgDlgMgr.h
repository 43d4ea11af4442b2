#pragma once
// ChooseDistCfgDlgMgr: the "Choose Configuration" dialog, in which the user ticks one of the
// device's eight reading configurations. A view of its own, loaded by name under its parent, with
// nothing but the dialog; the wizards and the terminal ask it for the "2AA" telegram of the choice.

#include "views/GwView.h"

class ChooseDistCfgDlgMgr : public GwView {
public:
    explicit ChooseDistCfgDlgMgr(GwCore* parent);

    // The number (1..8) of the first configuration ticked; 0 when none is.
    int FirstTicked() const;
    // "2AA" followed by that number; empty when none is ticked.
    GwString SelectedCommand() const;
};
