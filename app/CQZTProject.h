#pragma once
// CQZTProject: a network controller with the scanners on its channels "01".."24". The controller
// is a member itself ("WQE"): its own parameters travel with the gateway closed. It lists its
// members in the group "OM"; a scanner's address and device number stay locked while its script is
// edited, nothing of the controller's.

#include "app/CProject.h"

class CQZTProject : public CProject {
public:
    CQZTProject();

    GwString DetectMembers(CDevRepoIf* device) override;
    bool OpenMemberChannel(CDevRepoIf* device) override;
    GwString GetFileFilter() const override;
    int GetType() const override { return kControllerProject; }
    GwString GetDeviceFilter(CDevRepoIf* device) const override;
    GwString GetMemberDialogName() const override;
    bool Detect(const GwString& path, CDeviceDoc& document, bool showDialog) override;

    // Asks the controller for its members in parametrisation mode and returns it to operation
    // on every way out; the members each followed by a line feed, empty for no usable answer.
    static GwString AskControllerMembers(CDevRepoIf* device);
    // The members of a controller's reply to "3?OM", each followed by a line feed.
    static GwString ParseControllerMembers(const GwString& reply);
};
