#pragma once
// The wizards of the network controller: the detection of the members on its bus, stored as its
// member list on confirmation, and the analysis, whose node report the window's traffic shows.

#include "tools/CFuncBase.h"

class CFuncAutoDetectSlaves : public CFuncBase {
public:
    unsigned Run() override;
    int StateMask() override { return 1; }

    // The members as shown: each two-digit address followed by a blank, up to the closing "00"
    // or a remainder shorter than an address.
    static GwString DisplayedMembers(const GwString& raw);

private:
    // The member list the controller holds now; empty when it cannot be read.
    GwString StoredMembers();
};

class CFuncAnalyseScannerNetwork : public CFuncBase {
public:
    unsigned Run() override;
};
