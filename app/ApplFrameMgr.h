#pragma once
// ApplFrameMgr: the view of the main window "AF". It owns the document, the device connection and
// the parts of the window that are subjects of their own: the project menu (FrameProjectMenu), the
// docked page tree (FramePageTree) and the tool windows beside it (FrameToolWindows). It receives
// the main window's own events: its start-up sequence runs at the first show, its timer removes the
// splash and then keeps the title up to date, its close asks the document and stores the placement.

#include "devicelink/CDevConnection.h"
#include "views/GwView.h"

#include <memory>
#include <vector>

class CDeviceDoc;
class CDevRepoIf;
class FramePageTree;
class FrameProjectMenu;
class FrameToolWindows;
class GwTree;
class QWidget;
namespace currentfield {
class FocusMemory;
}

class ApplFrameMgr : public GwView {
public:
    ApplFrameMgr(const char* dialogName, const char* resourceFile, const GwFuncDesc* table);
    ~ApplFrameMgr() override;

    void SetScriptFile(const GwString& name) { m_sScriptFile = name; }
    const GwString& ScriptFile() const { return m_sScriptFile; }

    // ---- frame events
    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnTimer(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnMove(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnResize(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnClose(GwCore* w, GwEvent* e, const GwUD& ud);

    // ---- actions of the menus and tool bar
    int OnSelectScanner(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnNewFile(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnCloseFile(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnReadFromFile(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnWriteToFile(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnSaveAsFile(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnUpLoad(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnDeviceFunctions(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnFactoryDefaults(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnPrintSclFile(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnExportRtf(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnChangeConnectionState(GwCore* w, GwEvent* e, const GwUD& ud);
    // The profile sheet and its options.
    int OnPrint(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnConfigure(GwCore* w, GwEvent* e, const GwUD& ud);

    // ---- connecting and transferring (guarded: dropped while another action runs)
    int OnChangeCom(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnDownLoad(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnUploadOneParameter(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnDownloadOneParameter(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnUploadView(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnDownloadView(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnSetDefaultValue(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnOperatingData(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnThroughCAN(GwCore* w, GwEvent* e, const GwUD& ud);
    // The picture output, on the device or on saved files (guarded).
    int OnPictureOutput(GwCore* w, GwEvent* e, const GwUD& ud);
    // The I/O monitoring's signal choice (guarded).
    int OnIOMonitoring(GwCore* w, GwEvent* e, const GwUD& ud);
    // The entry's user data picks the window (one head, two heads, the controller's).
    int OnBackgroundAnalysis(GwCore* w, GwEvent* e, const GwUD& ud);
    // The alignment check (guarded).
    int OnAlignmentCheck(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnAutoBaudDetect(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnNetworkDetect(GwCore* w, GwEvent* e, const GwUD& ud);
    // The terminal; from an operating-mode entry it opens switched to the entry's mode.
    int OnTerminal(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnChangeMode(GwCore* w, GwEvent* e, const GwUD& ud);
    // Units and language (not guarded: they change settings and re-read pages only). A unit
    // switch keeps the active page's unsaved edits; the language counts from the next start.
    int OnMetric(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnInch(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnChangeLanguage(GwCore* w, GwEvent* e, const GwUD& ud);
    // Starts the image-transfer program (not guarded).
    int OnStartPictureDrop(GwCore* w, GwEvent* e, const GwUD& ud);

    // The document names the project it opened or saved: the project menu's recent list shows it.
    void UpdateProjectMenu(const GwString& newProject);

    // ---- About, the settings editor, the sibling programs and the parameter export
    // (ApplFrameTools.cpp)
    int OnAbout(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnExtendedOptions(GwCore* w, GwEvent* e, const GwUD& ud);
    // The Tools entries "TOOL0".."TOOL9" of the settings' tools, each with its command line.
    void CreateToolItems();
    // The assistant (also from the quick-start page's timer on "TB_ASSISTANT"); the connection is
    // made afresh afterwards, since the assistant used the port.
    int OnStartAssistant(GwCore* w, GwEvent* e, const GwUD& ud);
    // A Tools entry: the connection is released for the tool's run and made afresh after it.
    int OnStartTool(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnParameterExport(GwCore* w, GwEvent* e, const GwUD& ud);

    // Closing on a termination signal: like the window's close, without questions (unsaved edits
    // are dropped); the placement is stored and the loop ends.
    void CloseWithoutQuestions();

    // ---- connection
    void CreateConnection();
    // Takes the connection away (the document first forgets it).
    void ReleaseConnection();

    // ---- what the window shows
    void Refresh();
    int FillDeviceTypeList();
    int AddDeviceTypes(GwCore* list, const GwString& pattern);
    void CreateRecentFileItems();
    void UpdateFileMenu(const GwString& newFile);
    void UpdateTitle();
    void UpdateStatusBar();
    // Shows, hides, enables and ticks the items by the document's state.
    void UpdateMenus();
    // The device family's items: taken out before a device type's views are built, added from the
    // family's resource file after its pages were created.
    void UpdateDeviceToolbar();
    void AddDeviceSpecificItems();
    // A device-function item first opens the device-function window, which then runs the item's
    // own function as its process callback. 1 (a walk goes on).
    int RerouteDeviceFunction(GwCore* item);
    // A path for a menu text: folders from the left become ".." until it has at most 40
    // characters; the part before the first "/" and the file name stay.
    static GwString ShortenMenuPath(const GwString& path);
    // A menu entry's text as the user reads it, without its access-key marks.
    static GwString EntryText(GwCore* item);
    // A recent-list item: "&" + its number + the shortened entry, hidden for an empty entry.
    static void ShowRecentEntry(GwCore* item, int index, const GwString& entry);

    // ---- accessors
    CDeviceDoc* Document() const { return m_pcoDocument.get(); }
    FrameProjectMenu* ProjectMenu() const { return m_pcoProjectMenu.get(); }
    FrameToolWindows* ToolWindows() const { return m_pcoToolWindows.get(); }
    CDevConnection* Connection() const { return m_pcoConnection.get(); }
    // The widget that held the window's focus before one of its menus took it.
    QWidget* FocusBeforeMenu() const;
    FramePageTree* PageTree() const { return m_pcoPageTree.get(); }
    // The docked page tree, which the document fills, and its frame.
    GwTree* Tree() const;
    GwCore* DockingFrame() const;
    GwCore* window() const { return dialog(); }

private:
    // Device > Upload while no device type is chosen: the connected device is identified and read,
    // else the user is told why nothing was read.
    void UploadWithoutDeviceType();
    void PlaceWindow();
    // Status bar at the bottom of the client container, the docking container above it.
    void Layout();
    // The page tabs over the free part of the docking container.
    void PlacePageArea();
    // The common part of the window's close and the close on a signal.
    bool CloseFrame(bool ask);
    void CheckUnitAndLanguage();
    // The language items: only languages whose texts are installed, the shown one ticked.
    void OfferLanguages();
    std::vector<GwCore*> LanguageItems() const;
    void RunWelcomeDialog();
    void LoadInitialContents();
    void OfferAssistant();
    void StorePlacement();
    void SwitchUnit(const char* unit);
    // The item named after the choice ticked, the others of its group unticked.
    void TickOneOf(const std::vector<GwString>& group, const GwString& chosen);
    // While the channel field's user data is "blink", its background alternates at each tick.
    void BlinkChannel();
    GwString ChannelText(CDevRepoIf* device, GwString& blink) const;

    bool m_bBlinkOn = false;                   // the channel field shows the highlight
    bool m_bStarted = false;                   // the start-up sequence runs at the first show only
    GwString m_sScriptFile;
    CDevConnectionPtr m_pcoConnection;
    std::unique_ptr<FrameProjectMenu> m_pcoProjectMenu;
    std::unique_ptr<FramePageTree> m_pcoPageTree;
    std::unique_ptr<CDeviceDoc> m_pcoDocument;
    std::unique_ptr<FrameToolWindows> m_pcoToolWindows;  // the tool windows go before the connection
    std::unique_ptr<currentfield::FocusMemory> m_pcoFocusMemory;
};

// Runs a loaded dialog modally; its result, 0 for no window.
int RunDialog(GwCore* window);

// The guard protocol of the frame's actions: one dropped while another runs, result 1.
template <class Action>
int guarded(Action action)
{
    GwCallbackGuard guard;
    if (guard.entered())
        action();
    return 1;
}
