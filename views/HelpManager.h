#pragma once
// HelpManager: quick info (a control's tip in a small window beside it) and context help (an HTML
// page of the help folder tree opened in the user's web browser). The page for a topic is looked
// for from the device family's help folder upwards, in the user's language first; the browser gets
// the page's address with the topic, the way back down to the family's folder, the family and the
// language attached. Static members only.
//
// The browser starts with the address as its one argument (no shell) and is never ended by us.
// When it cannot be started, or ends at once with an error (HelpBrowserWatch), a message names the
// page and the browser setting.

#include "kit/GwString.h"
#include "kit/GwUD.h"

class EwCtrlVw;
class GwCore;
class GwEvent;

class HelpManager {
public:
    HelpManager() = delete;

    // The family's help folder below the data folder ("\" separators allowed; empty gives "help")
    // and the family name handed to the pages. 0.
    static int BuildHelpSubDir(const GwString& subDir, const GwString& device);

    // Opens the page of the topic. 1.
    static int ContextHelp(const GwString& topic);
    // Kit callback: the user data's text is the topic. 0.
    static int ContextHelp(GwCore* w, GwEvent* e, const GwUD& ud);
    // Calls the first help callback of the control's widget or of its nearest ancestor that has one,
    // with that widget and the callback's own user data. 1 (also for a null control view).
    static int ContextHelp(EwCtrlVw* ctrlVw);

    // Shows the control's tip in the window "QuickInfoDlg" at the control's top-left corner
    // (not modal). 1.
    static int QuickHelp(EwCtrlVw* ctrlVw);

    // Kit callback: lets the user choose the browser program and stores it as the "Browser" setting.
    // 0.
    static int SetBrowser(GwCore* w, GwEvent* e, const GwUD& ud);

    // What a help request for the topic opens, without opening it.
    struct Page {
        bool found = false;    // the topic's language or neutral page exists
        GwString missingPage;  // the language page's name when it was not found
        GwString file;         // the page opened (the topic's, else the index); empty when none exists
        GwString address;      // "file://" + page + the parameters; empty when no page exists
    };
    static Page FindPage(const GwString& topic);

    static GwString m_sHelpSubDir;
    static GwString m_sDevice;

protected:
    // An executable the user picks, quoted when its path holds a blank; empty when none was.
    static GwString FindBrowser();
    static void CreateAndOpenURL(const GwString& topic);
};
