#pragma once
// NorvODDialogMgr: the operating-data dialog. It is the view of the operating-data repository on
// the dialog of the repository's name, shows the identity, counters and user text read-only, says
// whether the device is online, and reads the operating data afresh when it is shown online (the
// caller has put the device into the operating-data mode). Resetting counters and writing the user
// text come with the full tool window.

#include "views/GwView.h"

class CDevRepoIf;

class NorvODDialogMgr : public GwView {
public:
    NorvODDialogMgr(EwRepository* repository, const GwString& dialogName, GwCore* parent, CDevRepoIf* device);
    ~NorvODDialogMgr() override;

    void SetOnline(bool online);
    bool IsOnline() const { return m_bOnline; }
    // Reads the operating data from the device into the repository.
    bool UploadData();

    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;

private:
    void BindValueWidgets();

    CDevRepoIf* m_pDevice;
    bool m_bOnline = false;
};
