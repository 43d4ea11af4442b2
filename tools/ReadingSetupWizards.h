#pragma once
// The reading-setup wizards: auto-setup of the reading, the display of the CP limits, the
// adjusting mode and the percentage evaluation. Each puts the device into a special mode, lets it
// work there and returns it to operation ("11"), also when the user cancels or the window goes.
// The "Spec_1" forms run the same script on every device of a gateway list.

#include "tools/CFuncBase.h"

#include <optional>
#include <vector>

class CFuncAutosetup : public CFuncBase {
public:
    unsigned Run() override;
    int StateMask() override { return 1; }

    // The reading's quality ("CS=" and up to three characters, leading characters dropped while a
    // "_" remains) is good enough.
    static bool ReadingIsGood(const GwString& reply);
};

class CFuncShowCPLimit : public CFuncBase {
public:
    unsigned Run() override;
};

class CFuncShowCPLimitSpec_1 : public CFuncShowCPLimit {
public:
    unsigned Run() override;
};

class CFuncAdjustingMode : public CFuncBase {
public:
    unsigned Run() override;
    // Every Cancel, the window's one included, first puts the chosen members back into operation.
    void OnCancel() override;

protected:
    // On the network controller: the user picks the members, which all go into the mode.
    unsigned RunOnNetwork();
    // False when a button ended a wait (the members are then put back by OnCancel).
    bool StartOnMembers();
    void StopOnMembers();

    // The chosen members; a member whose gateway did not open is an empty entry.
    std::optional<std::vector<GwString>> m_pcoMembers;

private:
    bool m_bStopping = false;
    bool m_bStarting = false;  // the start loop runs
    bool m_bStopRequested = false;  // Cancel pressed while it ran
};

class CFuncAdjustingModeSpec_1 : public CFuncAdjustingMode {
public:
    unsigned Run() override;
};

class CFuncPercentageEvaluation : public CFuncBase {
public:
    unsigned Run() override;
};

// Behind one gateway: the whole parameter text is its address.
class CFuncPercentageEvaluationSpec_1 : public CFuncPercentageEvaluation {
public:
    unsigned Run() override;
};
