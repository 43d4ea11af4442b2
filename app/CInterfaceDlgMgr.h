#pragma once
// CInterfaceDlgMgr: the interface dialog. It edits the connection settings in the static
// repository in place: the interface kind, the serial port (a device path, or a "COM<n>" name the
// port server maps) and its line settings, the IP address and port, the four framing bytes and the
// unframed-IP switch. Only its OK button stores and answers 6; every other way out answers 15 and
// leaves the settings as they were. "Standard" shows the defaults and keeps the dialog open.

#include "views/GwView.h"

// The quit of a settings dialog: only its OK button (the firing widget "ID_OK") stores the view's
// values and answers 6; every other way out answers 15 and stores nothing. The dialog is hidden.
int QuitConfirmingOnOk(GwView& view, GwCore* firing);

class CInterfaceDlgMgr : public GwView {
public:
    CInterfaceDlgMgr(EwRepository* repository, const char* dialogName, GwCore* parent);
    ~CInterfaceDlgMgr() override;

    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnQuit(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnStandard(GwCore* w, GwEvent* e, const GwUD& ud);

private:
    void BindControls();
    // The system's serial ports and the port in use (a pseudo-terminal is none of the system's).
    void FillPortList();
};
