#pragma once
// CDlgAbout: the About dialog. It shows the version with the build's bit width and the build date,
// and its two link labels open the maker's web page in the browser and a new mail to the support
// address. The program starts at the dialog's next timer tick, so that the dialog can show the
// wait cursor first.

#include "views/GwView.h"

#include <string>
#include <vector>

class CDlgAbout : public GwView {
public:
    explicit CDlgAbout(GwCore* parent);
    ~CDlgAbout() override;

    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnJoinInternet(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnJoinEmail(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnTimer(GwCore* w, GwEvent* e, const GwUD& ud);

    // "V 5.2 - 64 Bit" for this build.
    static GwString VersionText();
    // "Build-Date: Sep 27 2011 @ 11:07:50".
    static GwString BuildDateText();
    // The program and its arguments for a command line of the desktop: the first argument that
    // holds "%1" gets the address in its place, otherwise the address is the last argument.
    static std::vector<std::string> CommandFor(const GwString& commandLine, const GwString& address);

private:
    // Keeps the command for the timer tick and shows the wait cursor meanwhile.
    void Schedule(const GwString& commandLine, const GwString& address);

    std::vector<std::string> m_sCommand;  // the program and its arguments; empty: nothing pending
};
