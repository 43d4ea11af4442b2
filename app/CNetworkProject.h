#pragma once
// CNetworkProject: a network master with the scanners on its bus (addresses "01".."63"). The
// master lists its members on "O?AD"; a member's address and name stay locked while its script is
// edited.

#include "app/CProject.h"

class CNetworkProject : public CProject {
public:
    CNetworkProject();

    GwString DetectMembers(CDevRepoIf* device) override;
    GwString GetFileFilter() const override;
    int GetType() const override { return kNetworkProject; }
    GwString GetDeviceFilter(CDevRepoIf* device) const override;
    GwString GetMemberDialogName() const override;
};
