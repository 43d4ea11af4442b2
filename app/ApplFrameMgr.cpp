/*
 * Runs the main window and wires it to the device document. The frame owns the document, the
 * connection, the page tree, the project menu, the tool windows and the focus memory. OnShow
 * starts everything once, in a fixed order: placement, splash timer, docking tree, unit and
 * language, device-type list, recent menus, tools, welcome dialog, connection and then the first
 * contents. Most menu actions run one document call through guarded, and those that change the
 * document's state call Refresh. CreateConnection builds a serial or TCP/IP link from the static
 * settings and hands it to the document, which must forget it before the link is destroyed.
 */
#include "app/ApplFrameMgr.h"

#include "app/AppConstants.h"
#include "app/CDeviceDoc.h"
#include "app/CInterfaceDlgMgr.h"
#include "app/CSplash.h"
#include "app/CallbackTables.h"
#include "app/CurrentField.h"
#include "app/FramePageTree.h"
#include "app/FrameProjectMenu.h"
#include "app/FrameToolWindows.h"
#include "core/DXPApplication.h"
#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "core/ProfileReader.h"
#include "core/StaticRepo.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/CRS232Connection.h"
#include "devicelink/CTCPIPConnection.h"
#include "kit/GwMessageBox.h"
#include "kit/GwQt.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTree.h"
#include "pages/CDlgHandler.h"

#include <QDir>
#include <QFileInfo>
#include <QPoint>
#include <QWidget>

#include <cstdio>

namespace {

// The families of the device-type list: the first groups are sorted together, the rest follow
// unsorted in this order.
constexpr const char* kSortedFamilies[] = {"MPT*", "DXP*", "DXQ*"};
// Patterns for folder names in DevDescr, matched without regard to case.
constexpr const char* kAppendedFamilies[] = {"KWR*", "WQE*", "JNB*", "Velmo*"};
// Passed to set_sorting: the first families are sorted as they are added, and the rest stay in the
// order added.
constexpr int kSortingSorted = 2;
constexpr int kSortingNone = 0;

// All six bounds must hold. {0, 100, 800, 600} is rejected for its x of 0, and {100, 100, 2000,
// 600} for its width.
bool placementUsable(const GwRectangle& r)
{
    return r.x > 0 && r.y > 0 && r.x < app::kPlacementLimit && r.y < app::kPlacementLimit &&
           r.width < app::kPlacementLimit && r.height < app::kPlacementLimit;
}

}  // namespace

int RunDialog(GwCore* window)
{
    // Without a window the answer is 0, which matches none of the kit's answers such as kAnswerOk
    // (6), so callers see the dialog as not confirmed.
    return window ? window->go() : 0;
}

ApplFrameMgr::ApplFrameMgr(const char* dialogName, const char* resourceFile, const GwFuncDesc* table)
    : GwView(dialogName, resourceFile, table, nullptr, nullptr)
{
    m_pcoProjectMenu = std::make_unique<FrameProjectMenu>(this);
    m_pcoPageTree = std::make_unique<FramePageTree>(this);
    m_pcoDocument = std::make_unique<CDeviceDoc>(this, nullptr);
    // The tool windows get the address of the connection pointer, so they see each connection
    // CreateConnection builds later.
    m_pcoToolWindows = std::make_unique<FrameToolWindows>(window(), &m_pcoConnection);
    // Remembers the focus from before a menu was opened, for the menu's one-field entries.
    m_pcoFocusMemory = std::make_unique<currentfield::FocusMemory>(window() ? window()->widget() : nullptr);
    // A click on the menu bar leaves the focus where it is, in the field the menu's one-field
    // entries act on: neither the bar nor the window behind it takes it.
    if (window()) {
        window()->set_focusable(false);
        if (GwCore* bar = child("MENUBAR"))
            bar->set_focusable(false);
    }
}

ApplFrameMgr::~ApplFrameMgr()
{
    // The player stops before the connection it plays on goes; the document forgets the
    // connection before it goes.
    m_pcoToolWindows.reset();
    ReleaseConnection();
    m_pcoDocument.reset();
}

void ApplFrameMgr::UpdateProjectMenu(const GwString& newProject)
{
    m_pcoProjectMenu->UpdateProjectMenu(newProject);
}

QWidget* ApplFrameMgr::FocusBeforeMenu() const
{
    return m_pcoFocusMemory->FocusBeforeMenu();
}

GwTree* ApplFrameMgr::Tree() const
{
    return m_pcoPageTree->Tree();
}

GwCore* ApplFrameMgr::DockingFrame() const
{
    return m_pcoPageTree->DockingFrame();
}

// ---------------------------------------------------------------------------------------------
// start-up

int ApplFrameMgr::OnShow(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    GwCallbackGuard guard;
    // Does nothing while another callback holds the guard. m_bStarted lets the start-up run only
    // once, however often the window is shown.
    if (!guard.entered() || m_bStarted)
        return 1;
    m_bStarted = true;
    PlaceWindow();
    // The first tick comes after kFirstTimerMs and removes the splash.
    if (GwCore* label = child("VERSION_LABEL"))
        label->start_timer(app::kFirstTimerMs);
    m_pcoPageTree->CreateDockingTree();
    CheckUnitAndLanguage();
    FillDeviceTypeList();
    CreateRecentFileItems();
    m_pcoProjectMenu->CreateRecentProjectItems();
    CreateToolItems();
    RunWelcomeDialog();
    // The connection exists before LoadInitialContents, which may connect and upload at once.
    CreateConnection();
    // A stored non-zero "ShowObserver" reopens the communication monitor.
    if (gb_InitMgr->ReadReg("ShowObserver", 0) != 0)
        m_pcoToolWindows->OpenCommunicationMonitor();
    LoadInitialContents();
    OfferAssistant();
    // Layout runs last, once the tree and all items exist.
    Layout();
    return 1;
}

void ApplFrameMgr::PlaceWindow()
{
    const GwRectangle stored = gb_InitMgr->AppFrmRect();
    // An unusable stored placement leaves the window where the resource file puts it.
    if (!placementUsable(stored))
        return;
    window()->move(stored.x, stored.y);
    // The stored size goes to the client container, the same size StorePlacement reads back.
    if (GwCore* main = child("main_cont"))
        main->set_rectangle({0, 0, stored.width, stored.height});
}

void ApplFrameMgr::CheckUnitAndLanguage()
{
    // Ticks the unit item whose id is the stored unit name.
    if (GwCore* unit = child(gb_InitMgr->get_unit().c_str()))
        unit->set_value(1);
    OfferLanguages();
}

void ApplFrameMgr::RunWelcomeDialog()
{
    if (!gb_InitMgr->WelcomeScreen())
        return;
    GwCore* welcome = gw_def_mgr()->load("Welcome Dialog", window());
    if (!welcome)
        return;
    int x = 0;
    int y = 0;
    window()->position(&x, &y);
    // The dialog opens 30 to the right of and 70 below the frame's position.
    welcome->move(x + app::kWelcomeOffsetX, y + app::kWelcomeOffsetY);
    RunDialog(welcome);
    // A ticked ID_NOWELCOME turns the welcome screen off for later starts.
    if (GwCore* never = welcome->child("ID_NOWELCOME"); never && never->value() == 1)
        gb_InitMgr->SetWelcomeScreen(false);
    gw_def_mgr()->free("Welcome Dialog");
}

void ApplFrameMgr::LoadInitialContents()
{
    // A script named on the command line takes precedence over the immediate connect.
    if (!m_sScriptFile.isEmpty()) {
        m_pcoDocument->OpenStartupScript(m_sScriptFile);
    } else if (gb_InitMgr->ImmediateConnected()) {
        // A device that identifies itself is uploaded. Otherwise the last device type is set
        // without reading the device.
        if (m_pcoDocument->IdentifyConnectedDevice())
            m_pcoDocument->Upload();
        else
            m_pcoDocument->SetDeviceType(gb_InitMgr->LastDeviceType());
    }
    // The resource file leaves every menu and button as it was drawn; only the enable rules fit them
    // to the document, also when the script was not opened and the document has no device type.
    Refresh();
}

void ApplFrameMgr::OfferAssistant()
{
    // The assistant is offered only when its program can be read.
    const bool present = QFileInfo(GwToQString(CDeviceDoc::AssistantProgram())).isReadable();
    ShowChild("TB_ASSISTANT", present);
    ShowChild("START_ASSISTANT", present);
}

// ---------------------------------------------------------------------------------------------
// frame events

int ApplFrameMgr::OnTimer(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    // The timer is stopped and restarted at kTitleTimerMs. The tick that removes the splash leaves
    // the title alone, and every later tick rebuilds the title and blinks the channel.
    w->stop_timer();
    if (g_pcoSplash) {
        g_pcoSplash->Destroy();
        delete g_pcoSplash;
        g_pcoSplash = nullptr;
    } else {
        UpdateTitle();
        BlinkChannel();
    }
    w->start_timer(app::kTitleTimerMs);
    return 1;
}

int ApplFrameMgr::OnMove(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    return 1;
}

int ApplFrameMgr::OnResize(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    // Places the container, status bar, docking tree and page area again at each resize.
    Layout();
    return 0;
}

void ApplFrameMgr::Layout()
{
    // Both the client container and the status bar are needed, and without either nothing is
    // placed.
    GwCore* main = child("main_cont");
    GwCore* status = child("ID_STATUS_BAR");
    if (!main || !status)
        return;
    // The client container fills the window's client area; the kit does not stretch it.
    if (QWidget* client = window()->content_widget(); client && client->width() > 0)
        main->set_rectangle({0, 0, client->width(), client->height()});
    int width = 0;
    int height = 0;
    main->dimension(&width, &height);
    int statusWidth = 0;
    int statusHeight = 0;
    status->dimension(&statusWidth, &statusHeight);
    // A client area of 800 × 600 and a status bar 24 high give {-1, 576, 800, 24}. The docking
    // container keeps its position and gets 798 × (600 − 24 − 30) = 798 × 546.
    status->set_rectangle({-1, height - statusHeight, width, statusHeight});
    if (GwCore* docking = child("DockingContainer")) {
        int x = 0;
        int y = 0;
        docking->position(&x, &y);
        docking->set_rectangle({x, y, width - 2, height - statusHeight - app::kStatusBarMargin});
    }
    PlacePageArea();
}

void ApplFrameMgr::PlacePageArea()
{
    // The tab container covers the area the docked tree leaves free, wherever the tree is docked.
    GwCore* tabs = child("ID_TAB");
    GwCore* area = child("MDICont");
    QWidget* tabsWidget = tabs ? tabs->widget() : nullptr;
    QWidget* areaWidget = area ? area->widget() : nullptr;
    if (!tabsWidget || !areaWidget || !tabsWidget->parentWidget())
        return;
    // Maps the page area's top-left corner into the coordinates of the tab container's parent.
    const QPoint origin = tabsWidget->parentWidget()->mapFromGlobal(areaWidget->mapToGlobal(QPoint(0, 0)));
    tabs->set_rectangle({origin.x(), origin.y(), areaWidget->width(), areaWidget->height()});
    // Raises the tabs so that they lie above the page area they cover.
    tabsWidget->raise();
}

int ApplFrameMgr::OnClose(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    // Returns 1 when the frame closed and 0 when the user or the guard kept it open.
    return CloseFrame(true) ? 1 : 0;
}

void ApplFrameMgr::CloseWithoutQuestions()
{
    if (m_pcoDocument->GetRepository() && m_pcoDocument->GetRepository()->HasChanged())
        std::fprintf(stderr, "dxpmain: closing on request; unsaved parameter changes are dropped\n");
    // The edits are dropped before closing, so the close below finds no changes to ask about.
    m_pcoDocument->DropEdits();
    // A signal ends whatever action was waiting: the close must not be dropped by its guard.
    const GwCallbackRelease release;
    CloseFrame(false);
}

bool ApplFrameMgr::CloseFrame(bool ask)
{
    // While another action holds the guard, the frame stays open and false is returned.
    GwCallbackGuard guard;
    if (!guard.entered())
        return false;
    if (ask && !m_pcoDocument->CanClose())
        return false;
    // Without questions, CanClose still runs but its answer is ignored.
    if (!ask)
        m_pcoDocument->CanClose();
    // The connection is disabled before the window hides and is released only at the end, after
    // the tool windows.
    if (m_pcoConnection)
        m_pcoConnection->Enable(false);
    // The placement is stored before the window hides.
    StorePlacement();
    window()->hide();
    // A play must not go on without its window and connection.
    m_pcoToolWindows->HideMacroPlayer();
    // Hidden after the main window, an open observer keeps "ShowObserver" and opens at the next start.
    m_pcoToolWindows->HideCommunicationMonitor();
    ReleaseConnection();
    return true;
}

void ApplFrameMgr::StorePlacement()
{
    // Stores the window's position with the client container's size, the pair PlaceWindow
    // restores.
    int x = 0;
    int y = 0;
    window()->position(&x, &y);
    int width = 0;
    int height = 0;
    if (GwCore* main = child("main_cont"))
        main->dimension(&width, &height);
    gb_InitMgr->SetAppFrmRect({x, y, width, height});
    // The tree width is stored only when a docking frame exists.
    if (GwCore* docked = m_pcoPageTree->DockingFrame()) {
        int treeWidth = 0;
        int treeHeight = 0;
        docked->dimension(&treeWidth, &treeHeight);
        gb_InitMgr->SetDockTreeWidth(treeWidth);
    }
}

// ---------------------------------------------------------------------------------------------
// actions

int ApplFrameMgr::OnSelectScanner(GwCore* w, GwEvent*, const GwUD&)
{
    return guarded([this, w] {
        m_pcoDocument->SelectScanner(w);
        Refresh();
    });
}

int ApplFrameMgr::OnNewFile(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->NewFile(); });
}

int ApplFrameMgr::OnCloseFile(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->CloseFile(); });
}

int ApplFrameMgr::OnReadFromFile(GwCore* w, GwEvent*, const GwUD&)
{
    // Stays 1 when guarded does not run the action. Otherwise it is the document's answer.
    int result = 1;
    guarded([this, w, &result] { result = m_pcoDocument->ReadFromFile(w); });
    return result;
}

int ApplFrameMgr::OnWriteToFile(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->WriteToFile(); });
}

int ApplFrameMgr::OnSaveAsFile(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->SaveAsFile(); });
}

int ApplFrameMgr::OnUpLoad(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] {
        if (m_pcoDocument->GetRepository())
            m_pcoDocument->Upload();
        else
            UploadWithoutDeviceType();
    });
}

void ApplFrameMgr::UploadWithoutDeviceType()
{
    // A project's member brings its own device type.
    if (m_pcoDocument->GetProject()) {
        // In a project, a member has to be chosen first, and no upload is tried.
        ErrorHandler::show_data(ErrorHandler::GetStr(app::kInfoChooseMemberToUpload, "SetupInfos"));
        return;
    }
    // The connected device names its type, as at a start with the immediate connection.
    const unsigned errorsBefore = ErrorHandler::ErrorsShown();
    m_pcoDocument->AttachConnection();
    if (m_pcoDocument->ConnectAndUpload()) {
        Refresh();
        return;
    }
    // A device type that could not be loaded has been reported already.
    if (ErrorHandler::ErrorsShown() == errorsBefore) {
        CDevRepoIf* device = m_pcoDocument->GetInterface();
        ErrorHandler::show_data(ErrorHandler::GetStr(app::kInfoNoDeviceToUpload, "SetupInfos",
                                                     device ? device->GetConnectionParam() : GwString()));
    }
    Refresh();
}

int ApplFrameMgr::OnDeviceFunctions(GwCore* w, GwEvent*, const GwUD&)
{
    return guarded([this, w] { m_pcoDocument->DeviceFunctions(w); });
}

int ApplFrameMgr::OnPictureOutput(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->PictureOutput(); });
}

int ApplFrameMgr::OnIOMonitoring(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->IOMonitoring(); });
}

int ApplFrameMgr::OnBackgroundAnalysis(GwCore*, GwEvent*, const GwUD& ud)
{
    // The entry is copied out of ud before the action runs.
    const GwString entry = ud.text();
    return guarded([this, entry] { m_pcoDocument->BackgroundAnalysis(entry); });
}

int ApplFrameMgr::OnAlignmentCheck(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->AlignmentCheck(); });
}

int ApplFrameMgr::OnFactoryDefaults(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->FactoryDefaults(false, true); });
}

int ApplFrameMgr::OnPrint(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->Print(); });
}

int ApplFrameMgr::OnConfigure(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->Configure(); });
}

int ApplFrameMgr::OnPrintSclFile(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->PrintSclFile(); });
}

int ApplFrameMgr::OnExportRtf(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->ExportRtf(); });
}

int ApplFrameMgr::OnChangeConnectionState(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    Refresh();
    return 1;
}

int ApplFrameMgr::OnChangeCom(GwCore* w, GwEvent* e, const GwUD&)
{
    // The status field opens the dialog on a double click only.
    if (w && w == child("ID_COM_STATE") && (!e || e->click_count() < 2))
        return 1;
    return guarded([this] {
        CInterfaceDlgMgr dialog(gb_StaticRepo, app::kInterfaceDialog, ErrorHandler::GetParent());
        // Any answer but OK leaves the connection as it was.
        if (!dialog.dialog() || RunDialog(dialog.dialog()) != app::kAnswerOk)
            return;
        // Builds the connection from the possibly changed settings before the document and the
        // status bar learn of it.
        CreateConnection();
        m_pcoDocument->ChangeCom();
        UpdateStatusBar();
    });
}

int ApplFrameMgr::OnDownLoad(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] {
        // The entry stays enabled without a device type; asking for the storage first would only
        // lead to nothing.
        if (!m_pcoDocument->GetRepository())
            ErrorHandler::show_data(ErrorHandler::GetStr(app::kInfoNothingToDownload, "SetupInfos"));
        else
            m_pcoDocument->Download();
    });
}

GwString ApplFrameMgr::EntryText(GwCore* item)
{
    // Removes every "&", so "&Speed" gives "Speed" and a doubled "R&&D" gives "RD".
    GwString text = item ? item->text() : GwString();
    text.replaceAll("&", "");
    return text;
}

int ApplFrameMgr::OnUploadOneParameter(GwCore* w, GwEvent*, const GwUD&)
{
    return guarded([this, w] {
        // The transfer runs only when the document finds the field named by the entry.
        if (m_pcoDocument->ChooseMenuField(EntryText(w)))
            m_pcoDocument->UploadOneParameter();
    });
}

int ApplFrameMgr::OnDownloadOneParameter(GwCore* w, GwEvent*, const GwUD&)
{
    return guarded([this, w] {
        if (m_pcoDocument->ChooseMenuField(EntryText(w)))
            m_pcoDocument->DownloadOneParameter();
    });
}

int ApplFrameMgr::OnUploadView(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->UploadView(); });
}

int ApplFrameMgr::OnDownloadView(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->DownloadView(); });
}

int ApplFrameMgr::OnSetDefaultValue(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->SetDefaultValue(); });
}

int ApplFrameMgr::OnOperatingData(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->OperatingData(); });
}

int ApplFrameMgr::OnThroughCAN(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] {
        m_pcoDocument->ThroughCAN();
        Refresh();
    });
}

int ApplFrameMgr::OnAutoBaudDetect(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->AutoBaudDetect(); });
}

int ApplFrameMgr::OnNetworkDetect(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->NetworkDetect(); });
}

int ApplFrameMgr::OnTerminal(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->Terminal(GwString()); });
}

int ApplFrameMgr::OnChangeMode(GwCore* w, GwEvent*, const GwUD&)
{
    // The mode item's id goes to the terminal, while OnTerminal passes an empty mode.
    return guarded([this, w] { m_pcoDocument->Terminal(w ? w->id() : GwString()); });
}

// ---------------------------------------------------------------------------------------------
// connection

void ApplFrameMgr::CreateConnection()
{
    GwWaitObject wait;
    // The old connection is released first, and the document forgets it before it is destroyed.
    ReleaseConnection();
    // "SERIAL" gives an RS-232 connection. Any other value, an empty one included, gives TCP/IP.
    const GwString kind = StaticSetting("INTERFACESELECTION");
    CDevConnection* connection = nullptr;
    if (kind == "SERIAL")
        connection = new CRS232Connection(window(), &CDevRepoIf::ReceivedError_CB, &DXPApplication::DispatchReceive_CB,
                                          &DXPApplication::DispatchSend_CB);
    else
        connection = new CTCPIPConnection(window(), &CDevRepoIf::ReceivedError_CB, &DXPApplication::DispatchReceive_CB,
                                          &DXPApplication::DispatchSend_CB);
    m_pcoConnection.reset(connection);
    // The connection is enabled before the document receives it.
    m_pcoConnection->Enable(true);
    m_pcoDocument->SetConnection(connection);
    // A serial port opened just now gets its pause before the first request: the device, or a
    // converter powered by the port, starts when DTR and RTS rise. A TCP link goes on at once: its
    // connect has been confirmed by the device.
    if (m_pcoConnection.get() == connection)
        connection->SettleAfterOpen();
}

void ApplFrameMgr::ReleaseConnection()
{
    // Without a connection the document is not told anything.
    if (!m_pcoConnection)
        return;
    // The document may already be gone at this point, and only a living one must forget the
    // connection.
    if (m_pcoDocument)
        m_pcoDocument->ReleaseConnection();
    m_pcoConnection.reset();
}

// ---------------------------------------------------------------------------------------------
// what the window shows

void ApplFrameMgr::Refresh()
{
    // Rebuilds the title, then the enable rules, then the status bar.
    UpdateTitle();
    UpdateMenus();
    UpdateStatusBar();
    // Without a document or a page tree, the device-type list shows no selection.
    if (!m_pcoDocument || !m_pcoDocument->GetPageRoot())
        if (GwCore* list = child("SCANNER_TYPE"))
            list->deselect_all();
}

int ApplFrameMgr::FillDeviceTypeList()
{
    GwCore* list = child("SCANNER_TYPE");
    if (!list)
        return 0;
    // The list is emptied first, so filling it again adds no duplicates.
    list->delete_all_items();
    list->set_sorting(kSortingSorted);
    int added = 0;
    for (const char* pattern : kSortedFamilies)
        added += AddDeviceTypes(list, pattern);
    list->set_sorting(kSortingNone);
    for (const char* pattern : kAppendedFamilies)
        added += AddDeviceTypes(list, pattern);
    // Finding no device type at all is reported as an error. The count is still returned.
    if (added == 0)
        ErrorHandler::show_error(ErrorHandler::error_msg(app::kErrNoDeviceDescriptions));
    return added;
}

int ApplFrameMgr::AddDeviceTypes(GwCore* list, const GwString& pattern)
{
    const QDir folder(GwToQString(gb_InitMgr->data_dir()) + "/DevDescr");
    // Patterns match without regard to case; only folders count, plain files are skipped.
    const QStringList families =
        folder.entryList({GwToQString(pattern)}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    int added = 0;
    for (const QString& family : families) {
        // Each family's profile is "<family>.prf" as resolved by gb_InitMgr, and a family without
        // an existing profile file is skipped.
        const GwString profile = gb_InitMgr->device_description_file(GwFromQString(family), GwFromQString(family + ".prf"));
        if (profile.isEmpty() || !QFileInfo(GwToQString(profile)).isFile())
            continue;
        // Adds the count of derivates the profile put into the list.
        added += ProfileReader().AddDerivatesToListBox(profile, list);
    }
    return added;
}
