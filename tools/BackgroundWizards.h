#pragma once
// The wizards that change stored state inside the device with one command: the background
// teach-in and reset (also on every device of a gateway list), the clearing of the CMC data and
// the loading of the factory defaults.

#include "tools/CFuncBase.h"

class CFuncBackgroundTeachIn : public CFuncBase {
public:
    unsigned Run() override;
    int StateMask() override { return 1; }

protected:
    // Teaches the background in on the device now reached; false when a button ended the wait.
    bool TeachIn();
    // The message that says why the device did not confirm its last reply.
    unsigned RefusalMessage() const;
};

class CFuncBackgroundTeachInSpec_1 : public CFuncBackgroundTeachIn {
public:
    unsigned Run() override;
};

class CFuncBackgroundReset : public CFuncBase {
public:
    unsigned Run() override;
    int StateMask() override { return 1; }
};

class CFuncBackgroundResetSpec_1 : public CFuncBackgroundReset {
public:
    unsigned Run() override;
};

class CFuncClearCMC : public CFuncBase {
public:
    unsigned Run() override;
};

class CFuncLoadDefaultsInDevice : public CFuncBase {
public:
    unsigned Run() override;
};
