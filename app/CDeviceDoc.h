#pragma once
// CDeviceDoc: the main program's document. It ties the current device type, its device interface,
// the connection, the parameter repositories, the script-file and report managers, the page root
// with its pages and the open project together. The frame creates one and routes its actions here.
//
// Repositories, managers and pages exist only while a known device type is set; the device
// interface always exists (for no device type it is the one for unrecognised devices). The
// repository's changed flag is the document's modified state.

#include "kit/GwString.h"
#include "views/CDocumentSeam.h"

#include <functional>
#include <memory>

class ApplFrameMgr;
class CAutoDetect;
class CDevConnection;
class CDevRepoIf;
class CDlgHandler;
class CProject;
class EwCtrlVw;
class EwExtraCommands;
class EwRepository;
class FileRepositoryInterface;
class GwCore;
class GwMessageBox;
class GwTreeEntry;
class ScriptPrintMgr;

class CDeviceDoc : public CDocumentSeam {
public:
    CDeviceDoc(ApplFrameMgr* frame, EwRepository* repository);
    ~CDeviceDoc() override;
    CDeviceDoc(const CDeviceDoc&) = delete;
    CDeviceDoc& operator=(const CDeviceDoc&) = delete;

    // ---- interface and accessors
    void SetInterface(const GwString& deviceName);
    CDevRepoIf* GetInterface() const override { return m_pcoDevIf; }
    EwRepository* GetRepository() const override { return m_pcoRepository; }
    EwRepository* GetOperatingDataRepository() const { return m_pcoOpDataRepo; }
    CDlgHandler* GetPageRoot() const override { return m_pcoPageRoot; }
    CProject* GetProject() const { return m_pcoProject.get(); }
    EwExtraCommands* GetExtraCommands() const;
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

    // ---- device type
    bool SetDeviceType(const GwString& deviceName) { return SetDeviceType(deviceName, PageRead::Now); }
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

    // ---- transfers; each runs inside a CTransferBracket
    // False when nothing was read (reported); true also when the save question was cancelled.
    bool Upload() override;
    bool ConnectAndUpload();
    // False when cancelled or nothing (or not everything) was written.
    bool Download();
    // 0 cancelled, 1 temporary, 2 permanent, 3 and 4 the same with the temporary defaults off.
    int AskDownloadMode();
    bool DownloadOneParameter() override;
    bool UploadOneParameter();
    bool DownloadView() override;
    bool UploadView() override;
    void SetDefaultValue();
    void OperatingData();
    bool UploadOperatingData();

    // ---- the bracket's steps
    // Sends "O3" before (after false) or "O1" after a transfer in a controller project; whether it
    // was sent.
    bool SetProjectTransferMode(bool after);
    // Opens (after false) or closes (after true) the CAN gateway or the project member's channel.
    bool SwitchChannel(bool after);
    bool OpenGateway(const GwString& channel);
    bool CloseGateway();
    void SetCANThrough(bool on) { m_bCANThrough = on; }

    // ---- CAN-through and detection
    // The chosen channel as a number; 0 when cancelled or the gateway did not switch.
    int ThroughCAN();
    int AutoBaudDetect();
    int NetworkDetect();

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
    // The member's script becomes the document's, the project's locked parameters disabled.
    bool OpenMemberScript(const GwString& label, GwMessageBox*& box);
    int StoreSelectedProject();
    int StoreEntireProject();
    // The device interface of the moment on the document's connection (after a device-type change).
    void AttachConnection();
    // A device interface for the type, to ask it what its family knows (the caller owns it).
    static CDevRepoIf* NewInterfaceFor(const GwString& deviceType);

    // ---- script files
    FileRepositoryInterface* GetFileInterface() const override { return m_pcoFileIf.get(); }
    // 1 when the file starts with the script header and names a device type (out: its device
    // name); 0 otherwise, with the message shown here.
    int ReadScriptHeader(const GwString& fileName, GwString& deviceType);
    bool CheckScriptDeviceType(const GwString& deviceType);
    // 6 nothing to ask, 15 cancel (also for a save that failed), else the box's answer or the
    // result of SaveScript.
    int QuerySave(bool silent) override;
    int SaveScript(const GwString& fileName);
    // The text of the save question for the document's script (empty: none yet).
    GwString SaveQuestion(const GwString& fileName) const;
    int WriteToFile();
    int SaveAsFile();
    // The Open item or a recent-file item "FILE0".."FILE9".
    int ReadFromFile(GwCore* item);
    void OpenStartupScript(const GwString& fileName);
    bool LoadAssistantResult(const GwString& fileName);
    // The name of the connected device when its family is not that of the device type; empty
    // when they agree or no device is connected.
    GwString ConnectedFamilyOtherThan(const GwString& deviceType) const;
    bool CloseFile() override;
    bool CanClose();
    int NewFile();
    // Closing on a termination signal: the edits and the open project are dropped (the caller
    // notes it).
    void DropEdits();

    // ---- profile sheets (first forms)
    // The sheet of the differences from the closest factory profile.
    void Print();
    // The sheet's options dialog, run modally.
    void Configure();

    // ---- reports (first forms)
    // The printed report, with the page comment the user may change first; 1.
    int PrintSclFile();
    // The RTF report into a file the user names; 1.
    int ExportRtf();
    ScriptPrintMgr* GetPrintMgr() const { return m_pcoPrintMgr.get(); }

    // ---- device functions
    // The device-function window, opened by the widget (its process callback and help id go to
    // the window); afterwards the transfers its wizards call for.
    void DeviceFunctions(GwCore* widget);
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
    // The picture output window on the device: opened in operation mode with the channel open,
    // or without the device when it does not answer (files can still be opened); 1.
    int PictureOutput();
    // Whether the picture output may open: a device interface that is connected, of a family whose
    // parameters hold the picture group.
    bool PictureOutputAvailable() const;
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
    // The detection dialog with the detector; its result.
    int RunDetection(CAutoDetect& detector);
    // A step of a one-parameter or one-page transfer inside the bracket with the device in
    // parametrisation; when it fails and nobody said why, the SetupInfos text with the name.
    bool InParametrization(const std::function<bool()>& step, unsigned failureText, const GwString& name);
    // Whether the user wants the device the detection found read now.
    bool AskToUploadFound(const char* title);
    GwCore* FrameWindow() const;
    GwCore* ChildOfFrame(const char* name) const;
    GwString DeviceFile(const GwString& name) const;
    void ShowInfo(const GwString& text);
    void HideInfo();
    GwString CurrentFileName() const;
    // Whether the pages of the current device type serve the named one as they stand: the same
    // model of the same family from the same files, and no project open.
    bool PagesFit(const GwString& deviceName) const;
    // The page root, its pages, the device view and the page tree deleted.
    void DeletePageViews();
    // Now: the pages show the factory defaults when the type is set. Later: a script follows at
    // once, and the caller reads the pages when it is in (the defaults would be read into every
    // page only to be read over).
    enum class PageRead { Now, Later };
    bool SetDeviceType(const GwString& deviceName, PageRead read);
    // The script's values into the repository after its header named the device type, and the
    // pages read once with what the reader left there (whether or not it succeeded); the reader's
    // result (0 when the type could not be set).
    int LoadScript(const GwString& fileName, const GwString& deviceType, GwMessageBox*& box);
    // A script read: it heads the recent list and becomes the document's file.
    void TakeScript(const GwString& fileName);
    // The open project closed (it may ask to save) and deleted; false when the user kept it.
    bool CloseOldProject();
    // The project is the document's now, and the recent-project menu names it.
    void TakeProject(std::unique_ptr<CProject> project);

    ApplFrameMgr* m_pcoFrame;
    // The repositories are plain pointers because the script-file manager holds references to
    // these two members and sees every replacement; the document deletes them.
    std::unique_ptr<FileRepositoryInterface> m_pcoFileIf;
    // Refers to the device interface: deleted before the interface is replaced.
    std::unique_ptr<ScriptPrintMgr> m_pcoPrintMgr;
    CDlgHandler* m_pcoPageRoot = nullptr;
    EwRepository* m_pcoRepository = nullptr;
    EwRepository* m_pcoOpDataRepo = nullptr;
    bool m_bCANThrough = false;
    CDevRepoIf* m_pcoDevIf = nullptr;
    std::unique_ptr<CProject> m_pcoProject;  // the open project, none without one
    EwCtrlVw* m_pcoCurrentCtrlVw = nullptr;
    CDevConnection* m_pcoConnection = nullptr;
    GwTreeEntry* m_pcoDeviceEntry = nullptr;
    // The device view: the MDI child the page root is installed on.
    GwCore* m_pcoDeviceView = nullptr;
};

// True when the file exists; otherwise the error text, when there is one, is shown.
bool FileExists(const GwString& path, const GwString& errorText);
