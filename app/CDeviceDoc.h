#pragma once
// CDeviceDoc: the main program's document, the coordinator the frame talks to. It ties the current
// device type's session, the connection, the open project and the page views together. The
// transfers (DeviceTransfers), the script files (ScriptFiles), the detection (DeviceDetection) and
// the printed forms (DocumentReports) are classes of their own that work on it; the document keeps
// the entries the frame, the pages and the tools call as one-line forwards to them. The frame
// creates one and routes its actions here.
//
// What belongs to the device type - interface, repositories, managers, page root - is the current
// DeviceSession, replaced whole when the type changes. Repositories, managers and pages exist only
// while a known device type is set; the device interface always exists (for no device type it is
// the one for unrecognised devices). The repository's changed flag is the document's modified state.

#include "app/DeviceDetection.h"
#include "app/DeviceTransfers.h"
#include "app/DocumentReports.h"
#include "app/ScriptFiles.h"
#include "kit/GwString.h"
#include "views/CDocumentSeam.h"

#include <memory>

class ApplFrameMgr;
class CDevConnection;
class CDevRepoIf;
class CDlgHandler;
class CProject;
class DeviceSession;
class EwCtrlVw;
class EwExtraCommands;
class EwRepository;
class FileRepositoryInterface;
class GwCore;
class GwTreeEntry;
class ScriptPrintMgr;

class CDeviceDoc : public CDocumentSeam {
public:
    CDeviceDoc(ApplFrameMgr* frame, std::unique_ptr<EwRepository> repository);
    ~CDeviceDoc() override;
    CDeviceDoc(const CDeviceDoc&) = delete;
    CDeviceDoc& operator=(const CDeviceDoc&) = delete;

    // ---- interface and accessors
    // A new session for the named type with nothing but its interface (and the pages the old session
    // kept for it); the old session goes whole.
    void SetInterface(const GwString& deviceName);
    // The things of the current device type; the session itself is replaced with every type, so
    // callers ask for it (or these) again after a change and keep none of them across one.
    DeviceSession& Session() const { return *m_pcoSession; }
    CDevRepoIf* GetInterface() const override;
    EwRepository* GetRepository() const override;
    EwRepository* GetOperatingDataRepository() const;
    CDlgHandler* GetPageRoot() const override;
    CProject* GetProject() const { return m_pcoProject.get(); }
    ApplFrameMgr* Frame() const { return m_pcoFrame; }
    DeviceTransfers& Transfers() { return m_oTransfers; }
    ScriptFiles& Scripts() { return m_oScriptFiles; }
    EwExtraCommands* GetExtraCommands() const override;
    GwTreeEntry* GetDeviceEntry() const override { return m_pcoDeviceEntry; }
    CDevConnection* GetConnection() const { return m_pcoConnection; }
    bool GetCANThrough() const { return m_bCANThrough; }
    bool ReadViews() override;
    bool StoreActiveView();
    void SetCurrentCtrlVw(EwCtrlVw* ctrlVw) override { m_pcoCurrentCtrlVw = ctrlVw; }
    EwCtrlVw* GetCurrentCtrlVw() const { return m_pcoCurrentCtrlVw; }
    // The main menu's one-field entries: the field with the focus on the page in front becomes the
    // current one, else the one whose pop-up was opened last stays while its page exists. Without
    // either the user is told what to do (the entry's text names it) and the result is false.
    bool ChooseMenuField(const GwString& entry);
    GwString GetFileTitle() const;
    // The script's name; empty without one.
    GwString CurrentFileName() const;

    // ---- device type
    bool SetDeviceType(const GwString& deviceName) { return SetDeviceType(deviceName, PageRead::Now); }
    // Now: the pages show the factory defaults when the type is set. Later: a script follows at
    // once, and the caller reads the pages when it is in (the defaults would be read into every
    // page only to be read over).
    enum class PageRead { Now, Later };
    bool SetDeviceType(const GwString& deviceName, PageRead read);
    void SelectScanner(GwCore* list);
    bool IdentifyConnectedDevice();
    bool UpdateDeviceTypeLabel();
    // Without keepPages the pages, the device view and the page tree go too.
    void RebuildViews(bool keepPages = false);
    void ClearDevice(bool keepPages = false);
    bool CheckDeviceFiles();
    void CreateRepositories();
    void CreateOperatingDataRepository(const GwString& familyName);
    void CreatePages();
    // The kept pages of the device type on the new repository, read once.
    void RenewPages();
    // readPages false leaves the pages to be read by the caller, which reads them once it has put
    // more into the repository.
    bool FactoryDefaults(bool quiet, bool storeFirst, bool readPages = true);

    // ---- connection
    void SetConnection(CDevConnection* connection);
    // Forgets the connection before its owner deletes it.
    void ReleaseConnection();
    bool ReinitialiseConnection();
    bool ChangeCom();

    // ---- transfers and the bracket's steps (DeviceTransfers)
    bool Upload() override { return m_oTransfers.Upload(); }
    bool ConnectAndUpload() { return m_oTransfers.ConnectAndUpload(); }
    bool Download() { return m_oTransfers.Download(); }
    bool DownloadOneParameter() override { return m_oTransfers.DownloadOneParameter(); }
    bool UploadOneParameter() { return m_oTransfers.UploadOneParameter(); }
    bool DownloadView() override { return m_oTransfers.DownloadView(); }
    bool UploadView() override { return m_oTransfers.UploadView(); }
    void SetDefaultValue() { m_oTransfers.SetDefaultValue(); }
    void OperatingData() { m_oTransfers.OperatingData(); }
    bool UploadOperatingData() { return m_oTransfers.UploadOperatingData(); }
    bool SetProjectTransferMode(bool after) { return m_oTransfers.SetProjectTransferMode(after); }
    bool SwitchChannel(bool after) { return m_oTransfers.SwitchChannel(after); }
    bool OpenGateway(const GwString& channel) { return m_oTransfers.OpenGateway(channel); }
    bool CloseGateway() { return m_oTransfers.CloseGateway(); }
    void SetCANThrough(bool on) { m_bCANThrough = on; }

    // ---- CAN-through and detection (DeviceDetection)
    int ThroughCAN() { return m_oDetection.ThroughCAN(); }
    int AutoBaudDetect() { return m_oDetection.AutoBaudDetect(); }
    int NetworkDetect() { return m_oDetection.NetworkDetect(); }

    // ---- projects (CDeviceDocProjects.cpp); the actions return 1
    // The document owns the open project; another one given here replaces it unasked.
    void AdoptProject(std::unique_ptr<CProject> project);
    int NewProject();
    // The Open item or a recent-project item "PROJECT0".."PROJECT9".
    int OpenProject(GwCore* item);
    int CloseProject();
    int SaveAsProject();
    int DetectProject();
    int UploadProject();
    int DownloadProject();
    // A member entry of the member menu (its text is the member's label).
    int SelectDevice(GwCore* item);
    int StoreSelectedProject();
    int StoreEntireProject();
    // The device interface of the moment on the document's connection (after a device-type change).
    void AttachConnection();
    // A device interface for the type, to ask it what its family knows.
    static std::unique_ptr<CDevRepoIf> NewInterfaceFor(const GwString& deviceType);

    // ---- script files (ScriptFiles)
    FileRepositoryInterface* GetFileInterface() const override;
    int ReadScriptHeader(const GwString& fileName, GwString& deviceType)
    {
        return m_oScriptFiles.ReadScriptHeader(fileName, deviceType);
    }
    int QuerySave(bool silent) override { return m_oScriptFiles.QuerySave(silent); }
    int SaveScript(const GwString& fileName) { return m_oScriptFiles.SaveScript(fileName); }
    int WriteToFile() { return m_oScriptFiles.WriteToFile(); }
    int SaveAsFile() { return m_oScriptFiles.SaveAsFile(); }
    int ReadFromFile(GwCore* item) { return m_oScriptFiles.ReadFromFile(item); }
    void OpenStartupScript(const GwString& fileName) { m_oScriptFiles.OpenStartupScript(fileName); }
    bool CloseFile() override { return m_oScriptFiles.CloseFile(); }
    int NewFile() { return m_oScriptFiles.NewFile(); }
    // The script closed and the open project too (each may ask to save); false when one stays.
    bool CanClose();
    // Closing on a termination signal: the edits and the open project are dropped (the caller
    // notes it).
    void DropEdits();

    // ---- profile sheets and reports (DocumentReports)
    void Print() { m_oReports.Print(); }
    void Configure() { m_oReports.Configure(); }
    int PrintSclFile() { return m_oReports.PrintSclFile(); }
    int ExportRtf() { return m_oReports.ExportRtf(); }
    ScriptPrintMgr* GetPrintMgr() const;

    // ---- device functions
    // The device-function window, opened by the widget (its process callback and help id go to
    // the window); afterwards the transfers its wizards call for. A project is detected only on a
    // device that offers projects.
    void DeviceFunctions(GwCore* widget);
    // Whether the device's family forms projects (its Project menu is shown).
    bool ProjectsOffered() const;
    // The terminal, switched at opening to the mode (empty: none); its "device functions" end
    // opens the device-function window. 1.
    int Terminal(const GwString& mode);
    // ---- sibling programs and the parameter export (CDeviceDocPrograms.cpp)
    // Starts the image-transfer program of the setting "PictureDropProgram" (default: the one
    // beside this program, else the build tree's) by its exact path and returns at once; a failure
    // shows one box that says why.
    bool StartPictureDrop() override;
    static GwString PictureDropProgram();
    // The assistant program of the setting "AssistantProgram" (default: "DXPAssistant" beside
    // this program).
    static GwString AssistantProgram();
    // Runs the assistant with the settings written, waits for its end and loads the script it
    // hands back as an unsaved document.
    void StartAssistant();
    void StartAssistantFromFrame() override;
    // Runs the tool of a Tools entry (its command line is the entry's user data) and waits for
    // its end; false when it could not be started.
    bool StartTool(GwCore* item);
    // Writes the telegrams that turn a device with factory settings into the current one into a
    // file the user names; 1 written, 0 cancelled or not written.
    int ParameterExport();
    // The picture output window: on a connected device of a family that sends pictures, opened in
    // operation mode with the channel open; otherwise, or when the device does not answer, on
    // saved picture files alone. 1.
    int PictureOutput();
    // Whether the device of the current type sends pictures: its parameters hold the picture group.
    bool PicturesFromDevice() const;
    // The I/O monitoring's signal choice on the device in operation, with the channel open; 1.
    int IOMonitoring();
    // The window of the entry's user data: "BackgroundAnalysisX" two heads in the narrow range,
    // "BackgroundAnalysisKWR755" the controller's two heads, anything else one head.
    int BackgroundAnalysis(const GwString& entry);
    // The alignment check on the device, opened in operation mode with the channel open, or without
    // the device when it does not answer; after OK with copied values it offers the download, then
    // the pages read the repository again. 1.
    int AlignmentCheck();
    GwCore* GetFrameWindow() const override { return FrameWindow(); }

private:
    GwCore* FrameWindow() const;
    GwCore* ChildOfFrame(const char* name) const;
    GwString DeviceFile(const GwString& name) const;
    void ShowInfo(const GwString& text);
    void HideInfo();
    // Whether the pages of the current device type serve the named one as they stand: the same
    // model of the same family from the same files, and no project open.
    bool PagesFit(const GwString& deviceName) const;
    // The page root, its pages, the device view and the page tree deleted.
    void DeletePageViews();
    // The open project closed (it may ask to save) and deleted; false when the user kept it.
    bool CloseOldProject();
    // The project is the document's now, and the recent-project menu names it.
    void TakeProject(std::unique_ptr<CProject> project);

    ApplFrameMgr* m_pcoFrame;
    bool m_bCANThrough = false;
    // The open project, none without one. Declared before the session, so that it goes after the
    // pages and the repositories of its member, as a project closes after its member's script.
    std::unique_ptr<CProject> m_pcoProject;
    // Never null once the constructor has run: the type of the moment, or none.
    std::unique_ptr<DeviceSession> m_pcoSession;
    // Not owned: the current control view (owned by its page) and the frame's connection.
    EwCtrlVw* m_pcoCurrentCtrlVw = nullptr;
    CDevConnection* m_pcoConnection = nullptr;
    GwTreeEntry* m_pcoDeviceEntry = nullptr;
    // The device view: the MDI child the page root is installed on (the frame's MDI area owns it).
    GwCore* m_pcoDeviceView = nullptr;
    DeviceTransfers m_oTransfers{*this};
    ScriptFiles m_oScriptFiles{*this};
    DeviceDetection m_oDetection{*this};
    DocumentReports m_oReports{*this};
};

// True when the file exists; otherwise the error text, when there is one, is shown.
bool FileExists(const GwString& path, const GwString& errorText);
