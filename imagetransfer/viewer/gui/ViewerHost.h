#pragma once
// What the image pages need of the main window, so that they don't reach up into it: the camera
// type, the current path, the status bar's first pane, the received-image history, the accounts,
// the program's settings, the file thread and the posting of commands and messages to the window.
// CApplicationDlg implements it; the pages' tests use a fake.

#include <QString>

#include <string>
#include <vector>

class CProgramSettings;
class CUserHistoryArray;
class CUserManager;

class CViewerHost {
public:
    virtual ~CViewerHost() = default;

    virtual int CameraType() const = 0;
    virtual const std::string& CurrentPath() const = 0;
    virtual void SetCurrentPath(const std::string& path) = 0;
    // Pane 0 of the status bar.
    virtual void SetStatusText(const QString& text) = 0;
    // A fault the operator should find in the program's trace; without one it is dropped.
    virtual void TraceError(const std::string& /*text*/) {}
    // Something the operator should know of that costs nothing (a line of a person's own passed over).
    virtual void TraceWarning(const std::string& /*text*/) {}
    virtual const CUserHistoryArray& UserHistory() const = 0;
    virtual CUserManager& UserManager() = 0;
    virtual const CProgramSettings& ProgramSettings() const = 0;
    // Whether the code and parcel panes show (the Image View's "Code Information" button).
    virtual bool ShowDiagnostics() const = 0;
    virtual void QueueCopyFile(const std::string& source, const std::string& target) = 0;
    virtual void QueueDeleteFile(const std::string& path) = 0;
    // A deleted image leaves the account's received-image history.
    virtual void ForgetImage(const std::string& /*user*/, const std::string& /*path*/) {}
    // Whether a menu command acts now, by the main window's enable rules; a page drops it otherwise.
    // A host without menus lets every command through.
    virtual bool IsMenuCommandEnabled(int /*command*/) const { return true; }
    // A command for the main window, handled after the current event (a posted WM_COMMAND).
    virtual void PostCommand(int command) = 0;
    // A window message with its texts for the main window, handled after the current event; the
    // texts travel with it as its own copy.
    virtual void PostWindowMessage(int message, std::vector<std::string> texts) = 0;
    // The New Account wizard, with the name preset: the saved account's name, empty on Cancel.
    virtual std::string RunAccountWizard(const std::string& /*presetName*/) { return {}; }
};
