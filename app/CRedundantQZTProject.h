#pragma once
// CRedundantQZTProject: a pair of network controllers, the primary one behind the gateway "PR" and
// the secondary one behind "SE", with the scanners on the channels "01".."24". A member's script
// carries its part in the pair: the controller's role ("OMT"), a scanner's network bus ("CNB").

#include "app/CProject.h"

class CRedundantQZTProject : public CProject {
public:
    CRedundantQZTProject();

    GwString DetectMembers(CDevRepoIf* device) override;
    bool OpenMemberChannel(CDevRepoIf* device) override;
    GwString GetFileFilter() const override;
    int GetType() const override { return kControllerNetworkProject; }
    GwString GetDeviceFilter(CDevRepoIf* device) const override;
    GwString GetMemberDialogName() const override;
    bool Detect(const GwString& path, CDeviceDoc& document, bool showDialog) override;
    bool WriteMemberType(CDeviceDoc& document, const GwString& script, const GwString& key) override;
};
