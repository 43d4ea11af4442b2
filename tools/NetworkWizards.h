#pragma once
// The wizards of the network controller: the detection of the members on its bus, stored as its
// member list on confirmation, the assignment of node numbers to the scanners by their serial
// numbers, and the analysis, whose node report the window's traffic shows.

#include "devicelink/MemberListReply.h"
#include "tools/CFuncBase.h"

class CFuncAutoDetectSlaves : public CFuncBase {
public:
    unsigned Run() override;
    int StateMask() override { return 1; }

    // The members as shown: each two-digit address followed by a blank.
    static GwString DisplayedMembers(const protocol::MemberListReply& reply);

private:
    // The member list the controller holds now; empty when it cannot be read.
    GwString StoredMembers();
};

// The node table edited in its dialog, then one assignment per row sent to the controller.
class CFuncInitializeQZT : public CFuncBase {
public:
    unsigned Run() override;

private:
    // Sends the assignment of the row and reports a refusal; false when a button ended the wait.
    bool AssignNode(const GwString& node, const GwString& serial, bool& anyError);
};

class CFuncAnalyseScannerNetwork : public CFuncBase {
public:
    unsigned Run() override;
};
