#pragma once
// CDocumentSeam: what the pages and the device functions need of the main program's document.
//
// The document lives in the main program, above the pages and tools; they reach it only through
// this interface, which the document implements. It grows only by what a caller below the main
// program needs. Every member is pure: a document that leaves one out does not compile.

class CDevRepoIf;
class CDlgHandler;
class EwCtrlVw;
class EwExtraCommands;
class EwRepository;
class FileRepositoryInterface;
class GwCore;
class GwTreeEntry;

class CDocumentSeam {
public:
    CDocumentSeam() = default;
    virtual ~CDocumentSeam() = default;
    CDocumentSeam(const CDocumentSeam&) = delete;
    CDocumentSeam& operator=(const CDocumentSeam&) = delete;

    // The device interface: pages write single values and ask the model name through it.
    virtual CDevRepoIf* GetInterface() const = 0;
    // The parameter repository the pages and wizards bind to.
    virtual EwRepository* GetRepository() const = 0;
    // The extra command lines a download sends after the groups: pages show the values they give
    // that the repository cannot hold. Null when the device type has none.
    virtual EwExtraCommands* GetExtraCommands() const = 0;
    // The page root: wizards look up the control views of other pages through it.
    virtual CDlgHandler* GetPageRoot() const = 0;
    // The device's entry of the page tree, parent of the page entries.
    virtual GwTreeEntry* GetDeviceEntry() const = 0;

    // The control view a pop-up was opened on, for the frame's one-parameter transfers.
    virtual void SetCurrentCtrlVw(EwCtrlVw* ctrlVw) = 0;
    // Closing the device view closes the script file; false keeps the view open.
    virtual bool CloseFile() = 0;
    // The page commands read the device after a change it made by itself.
    virtual bool Upload() = 0;
    virtual bool UploadView() = 0;
    // The current control view's value written to the device on its own.
    virtual bool DownloadOneParameter() = 0;
    // The image-transfer program, started from the picture commands.
    virtual bool StartPictureDrop() = 0;
    // The main window of the document: the quick-start page starts the assistant's timer there.
    virtual GwCore* GetFrameWindow() const = 0;

    // ---- the page commands that work on the PC side
    // The current control view's page stored and written to the device.
    virtual bool DownloadView() = 0;
    // Asks whether unsaved changes are to be saved; 15 when the user cancelled.
    virtual int QuerySave(bool silent) = 0;
    // Every page reads its values from the repository again.
    virtual bool ReadViews() = 0;
    // The script-file manager, which reads command files into the repository; null when none.
    virtual FileRepositoryInterface* GetFileInterface() const = 0;
    // The frame's action that starts the assistant and then sets the connection up anew.
    virtual void StartAssistantFromFrame() = 0;
};
