#pragma once
// ScriptFiles: the document's script files (.scl) - open, save and save as, the question whether to
// save, the check of a script's header and device type, the script given at start, the assistant's
// result and a project member's script. Reading and writing the file itself is the session's
// script-file manager's (FileRepositoryInterface); this class decides what comes before and after.
//
// Opening a script sets its device type, which replaces the document's session whole: the class
// asks the document for the session's parts at every step and keeps none of them.

#include "kit/GwString.h"

class CDeviceDoc;
class CDevRepoIf;
class EwRepository;
class FileRepositoryInterface;
class GwCore;
class GwMessageBox;

class ScriptFiles {
public:
    explicit ScriptFiles(CDeviceDoc& document) : m_rDocument(document) {}
    ScriptFiles(const ScriptFiles&) = delete;
    ScriptFiles& operator=(const ScriptFiles&) = delete;

    // 1 when the file starts with the script header and names a device type (out: its device
    // name); 0 otherwise, with the message shown here.
    int ReadScriptHeader(const GwString& fileName, GwString& deviceType);
    // Whether a script of the device type may replace the document's (asked when the types differ).
    bool CheckScriptDeviceType(const GwString& deviceType);
    // 6 nothing to ask, 15 cancel (also for a save that failed), else the box's answer or the
    // result of SaveScript.
    int QuerySave(bool silent);
    int SaveScript(const GwString& fileName);
    // The text of the save question for the document's script (empty: none yet).
    GwString SaveQuestion(const GwString& fileName) const;
    int WriteToFile();
    int SaveAsFile();
    // The Open item or a recent-file item "FILE0".."FILE9".
    int ReadFromFile(GwCore* item);
    void OpenStartupScript(const GwString& fileName);
    bool LoadAssistantResult(const GwString& fileName);
    // The script closed (it may ask to save) and the device type with it; false when kept.
    bool CloseFile();
    // A new document of the type the user chooses; 1.
    int NewFile();
    // The member's script becomes the document's, the project's locked parameters disabled.
    bool OpenMemberScript(const GwString& label, GwMessageBox*& box);

private:
    // The question whether a script of another device type shall replace the document's; true
    // for yes. deviceName is the device the script does not fit.
    static bool AskForOtherType(const GwString& scriptType, const GwString& deviceName);
    // The device whose family a script of the device type must share: the connected one once it
    // has named itself, else the document's (a connection made anew, as after every run of the
    // assistant, has not yet). Its name when the families differ; empty when they agree or there
    // is neither. connectedDevice tells which of the two it is.
    GwString OtherFamilyThan(const GwString& deviceType, bool& connectedDevice) const;
    // The script's values into the repository after its header named the device type, and the
    // pages read once with what the reader left there (whether or not it succeeded); the reader's
    // result (0 when the type could not be set).
    int LoadScript(const GwString& fileName, const GwString& deviceType, GwMessageBox*& box);
    // After a header the check refused (it has said why): a file that is not there is named so.
    static void ReportUnreadHeader(const GwString& fileName);
    // A script whose device type was set but whose values were not read.
    static void ReportNotRead(const GwString& fileName);
    // A script read: it heads the recent list and becomes the document's file.
    void TakeScript(const GwString& fileName);
    // The current session's parts.
    CDevRepoIf* device() const;
    EwRepository* repository() const;
    FileRepositoryInterface* files() const;
    GwString CurrentFileName() const;
    GwCore* FrameChild(const char* name) const;
    void RefreshFrame() const;
    static void ShowScriptInfo(const GwString& text);
    static void HideScriptInfo();

    CDeviceDoc& m_rDocument;
};
