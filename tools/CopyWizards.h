#pragma once
// The wizards that copy the parameter set between the device and its external parameter memory.
// The frame (into the external-memory mode, the outcome, back into operation) is shared; each
// direction supplies its copy step.

#include "tools/CFuncBase.h"

class CFuncCopyParameter : public CFuncBase {
public:
    unsigned Run() override;
    // True when the device confirmed the copy.
    virtual bool DoCopy() = 0;

protected:
    // Sends the copy command and waits, with Cancel, for its exact echo.
    bool CopyWith(const GwString& command, unsigned message);
};

class CFuncCopyInternalToExternal : public CFuncCopyParameter {
public:
    bool DoCopy() override;
};

// The device's parameters changed: the opener offers an upload.
class CFuncCopyExternalToInternal : public CFuncCopyParameter {
public:
    bool DoCopy() override;
    int StateMask() override { return 1; }
};
