#pragma once
// NorvODDialogMgr: the operating-data dialog. It is the view of the operating-data repository on
// the dialog of the repository's name: it shows the identity and the counters read-only, says
// whether the device is online, reads the operating data afresh each time it is shown online, and
// lets the user reset single counters or all of them and write the user text ("TXu").
//
// Every request switches the device into the operating-data mode "14" and back into "11". The user
// text goes out only as the repository accepts it for "TXu" and never with a control character,
// which would end or split the telegram: a refused text turns the field red and sends nothing.

#include "views/GwView.h"

#include <vector>

class CDevRepoIf;

class NorvODDialogMgr : public GwView {
public:
    NorvODDialogMgr(EwRepository* repository, const GwString& dialogName, GwCore* parent, CDevRepoIf* device);
    ~NorvODDialogMgr() override;

    void SetOnline(bool online);
    bool IsOnline() const { return m_bOnline; }
    // Reads the operating data from the device into the repository.
    bool UploadData();
    // Writes the user text into the device; false when nothing was written (no interface, a
    // refused text, the device not in "14").
    bool SendUserText();
    bool IsTextChanged() const { return m_bTextChanged; }

    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnResetItem(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnResetAll(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnSendText(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnUserTextChanged(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnLeave(GwCore* w, GwEvent* e, const GwUD& ud);

private:
    void BindValueWidgets();
    // The device into "14"; a refusal is shown (Errors 1).
    bool EnterOperatingDataMode();
    bool UserTextAcceptable(const GwString& text) const;
    GwString UserText() const;
    // Every parameter name of the operating data, in the repository's order.
    std::vector<GwString> ParameterNames() const;

    CDevRepoIf* m_pDevice;
    bool m_bOnline = false;
    bool m_bTextChanged = false;
    // The user text's parameter: "TXu", or a controller's "{00}TXu".
    GwString m_sUserText = "TXu";
};
