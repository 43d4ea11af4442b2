#include "app/ApplFrameMgr.h"

#include "app/AppConstants.h"
#include "app/CDeviceDoc.h"
#include "app/CInterfaceDlgMgr.h"
#include "app/CSplash.h"
#include "app/CallbackTables.h"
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
#include "monitor/CCtrlMonitor.h"
#include "monitor/MonitorConstants.h"
#include "pages/CDlgHandler.h"
#include "tools/CMacroPlayer.h"
#include "tools/ToolsConstants.h"

#include <QDir>
#include <QFileInfo>
#include <QPoint>
#include <QWidget>

#include <cstdio>

namespace {

// The families of the device-type list: the first groups are sorted together, the rest follow
// unsorted in this order.
constexpr const char* kSortedFamilies[] = {"MPT*", "DXP*", "DXQ*"};
constexpr const char* kAppendedFamilies[] = {"KWR*", "WQE*", "JNB*", "Velmo*"};
constexpr int kSortingSorted = 2;
constexpr int kSortingNone = 0;

bool placementUsable(const GwRectangle& r)
{
    return r.x > 0 && r.y > 0 && r.x < app::kPlacementLimit && r.y < app::kPlacementLimit &&
           r.width < app::kPlacementLimit && r.height < app::kPlacementLimit;
}

}  // namespace

int RunDialog(GwCore* window)
{
    return window ? window->go() : 0;
}

ApplFrameMgr::ApplFrameMgr(const char* dialogName, const char* resourceFile, const GwFuncDesc* table)
    : GwView(dialogName, resourceFile, table, nullptr, nullptr)
{
    m_pcoDocument = std::make_unique<CDeviceDoc>(this, nullptr);
    m_pcoMacroPlayer = std::make_unique<CMacroPlayer>(tools::kMacroDialog, window(), &m_pcoConnection);
}

ApplFrameMgr::~ApplFrameMgr()
{
    HideMacroPlayer();
    m_pcoMacroPlayer.reset();
    m_pcoCtrlMonitor.reset();
    ReleaseConnection();
    m_pcoDocument.reset();
}

// ---------------------------------------------------------------------------------------------
// start-up

int ApplFrameMgr::OnShow(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    GwCallbackGuard guard;
    if (!guard.entered() || m_bStarted)
        return 1;
    m_bStarted = true;
    PlaceWindow();
    if (GwCore* label = child("VERSION_LABEL"))
        label->start_timer(app::kFirstTimerMs);
    CreateDockingTree();
    CheckUnitAndLanguage();
    FillDeviceTypeList();
    CreateRecentFileItems();
    CreateRecentProjectItems();
    CreateToolItems();
    RunWelcomeDialog();
    CreateConnection();
    if (gb_InitMgr->ReadReg("ShowObserver", 0) != 0)
        OpenCommunicationMonitor();
    LoadInitialContents();
    OfferAssistant();
    Layout();
    return 1;
}

void ApplFrameMgr::PlaceWindow()
{
    const GwRectangle stored = gb_InitMgr->AppFrmRect();
    if (!placementUsable(stored))
        return;
    window()->move(stored.x, stored.y);
    if (GwCore* main = child("main_cont"))
        main->set_rectangle({0, 0, stored.width, stored.height});
}

void ApplFrameMgr::CheckUnitAndLanguage()
{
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
    welcome->move(x + app::kWelcomeOffsetX, y + app::kWelcomeOffsetY);
    RunDialog(welcome);
    if (GwCore* never = welcome->child("ID_NOWELCOME"); never && never->value() == 1)
        gb_InitMgr->SetWelcomeScreen(false);
    gw_def_mgr()->free("Welcome Dialog");
}

void ApplFrameMgr::LoadInitialContents()
{
    // A script named on the command line takes precedence over the immediate connect.
    if (!m_sScriptFile.isEmpty()) {
        m_pcoDocument->OpenStartupScript(m_sScriptFile);
        return;
    }
    if (gb_InitMgr->ImmediateConnected()) {
        if (m_pcoDocument->IdentifyConnectedDevice())
            m_pcoDocument->Upload();
        else
            m_pcoDocument->SetDeviceType(gb_InitMgr->LastDeviceType());
        Refresh();
        return;
    }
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
    Layout();
    return 0;
}

void ApplFrameMgr::Layout()
{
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
    const QPoint origin = tabsWidget->parentWidget()->mapFromGlobal(areaWidget->mapToGlobal(QPoint(0, 0)));
    tabs->set_rectangle({origin.x(), origin.y(), areaWidget->width(), areaWidget->height()});
    tabsWidget->raise();
}

int ApplFrameMgr::OnClose(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    return CloseFrame(true) ? 1 : 0;
}

void ApplFrameMgr::CloseWithoutQuestions()
{
    if (m_pcoDocument->GetRepository() && m_pcoDocument->GetRepository()->HasChanged())
        std::fprintf(stderr, "dxpmain: closing on request; unsaved parameter changes are dropped\n");
    m_pcoDocument->DropEdits();
    // A signal ends whatever action was waiting: the close must not be dropped by its guard.
    const GwCallbackRelease release;
    CloseFrame(false);
}

bool ApplFrameMgr::CloseFrame(bool ask)
{
    GwCallbackGuard guard;
    if (!guard.entered())
        return false;
    if (ask && !m_pcoDocument->CanClose())
        return false;
    if (!ask)
        m_pcoDocument->CanClose();
    if (m_pcoConnection)
        m_pcoConnection->Enable(false);
    StorePlacement();
    window()->hide();
    // A play must not go on without its window and connection.
    HideMacroPlayer();
    // Hidden after the main window, an open observer keeps "ShowObserver" and opens at the next start.
    HideCommunicationMonitor();
    ReleaseConnection();
    return true;
}

void ApplFrameMgr::StorePlacement()
{
    int x = 0;
    int y = 0;
    window()->position(&x, &y);
    int width = 0;
    int height = 0;
    if (GwCore* main = child("main_cont"))
        main->dimension(&width, &height);
    gb_InitMgr->SetAppFrmRect({x, y, width, height});
    if (m_pcoDockingFrame) {
        int treeWidth = 0;
        int treeHeight = 0;
        m_pcoDockingFrame->dimension(&treeWidth, &treeHeight);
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
    return guarded([this] { m_pcoDocument->Upload(); });
}

int ApplFrameMgr::OnDeviceFunctions(GwCore* w, GwEvent*, const GwUD&)
{
    return guarded([this, w] { m_pcoDocument->DeviceFunctions(w); });
}

int ApplFrameMgr::OnPictureOutput(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] {
        if (m_pcoDocument->PictureOutputAvailable())
            m_pcoDocument->PictureOutput();
    });
}

int ApplFrameMgr::OnIOMonitoring(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->IOMonitoring(); });
}

int ApplFrameMgr::OnBackgroundAnalysis(GwCore*, GwEvent*, const GwUD& ud)
{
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

int ApplFrameMgr::OnViewDeviceTree(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)ud;
    if (!m_pcoDockingFrame)
        return 1;
    GwCore* item = child("VIEW_DEVICE_TREE");
    if (w && w == item) {
        if (item->value() != 0)
            m_pcoDockingFrame->show();
        else
            m_pcoDockingFrame->hide();
    } else if (item) {
        // The hide event comes while the frame is still visible: the event says where it goes.
        const bool shown = e ? e->reason() != GwCB_HIDE : m_pcoDockingFrame->is_visible();
        item->set_value(shown ? 1 : 0);
    }
    return 1;
}

int ApplFrameMgr::OnTreeShowDialog(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    GwTreeEntry* entry = m_pcoTree ? m_pcoTree->selected_entry() : nullptr;
    if (!entry || entry->text_colour() == "grey")
        return 1;
    if (CDlgHandler* root = m_pcoDocument->GetPageRoot(); root && !entry->user_data().text().isEmpty())
        root->ShowDialog(entry->user_data().text());
    return 1;
}

int ApplFrameMgr::OnChangeCom(GwCore* w, GwEvent* e, const GwUD&)
{
    // The status field opens the dialog on a double click only.
    if (w && w == child("ID_COM_STATE") && (!e || e->click_count() < 2))
        return 1;
    return guarded([this] {
        CInterfaceDlgMgr dialog(gb_StaticRepo, app::kInterfaceDialog, ErrorHandler::GetParent());
        if (!dialog.dialog() || RunDialog(dialog.dialog()) != app::kAnswerOk)
            return;
        CreateConnection();
        m_pcoDocument->ChangeCom();
        UpdateStatusBar();
    });
}

int ApplFrameMgr::OnDownLoad(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->Download(); });
}

GwString ApplFrameMgr::EntryText(GwCore* item)
{
    GwString text = item ? item->text() : GwString();
    text.replaceAll("&", "");
    return text;
}

int ApplFrameMgr::OnUploadOneParameter(GwCore* w, GwEvent*, const GwUD&)
{
    return guarded([this, w] {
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
    return guarded([this, w] { m_pcoDocument->Terminal(w ? w->id() : GwString()); });
}

// ---------------------------------------------------------------------------------------------
// connection and monitor

void ApplFrameMgr::CreateConnection()
{
    GwWaitObject wait;
    ReleaseConnection();
    const GwString kind = gb_StaticRepo ? gb_StaticRepo->value("INTERFACESELECTION", true) : GwString();
    CDevConnection* connection = nullptr;
    if (kind == "SERIAL")
        connection = new CRS232Connection(window(), &CDevRepoIf::ReceivedError_CB, &DXPApplication::DispatchReceive_CB,
                                          &DXPApplication::DispatchSend_CB);
    else
        connection = new CTCPIPConnection(window(), &CDevRepoIf::ReceivedError_CB, &DXPApplication::DispatchReceive_CB,
                                          &DXPApplication::DispatchSend_CB);
    m_pcoConnection.reset(connection);
    m_pcoConnection->Enable(true);
    // The link is ready when this returns: the socket's connect has been confirmed, or the serial
    // port is open, ours and its channel set up. No pause follows: it would only hold up the window
    // and the first request, which takes the link as it finds it either way.
    m_pcoDocument->SetConnection(connection);
}

void ApplFrameMgr::ReleaseConnection()
{
    if (!m_pcoConnection)
        return;
    if (m_pcoDocument)
        m_pcoDocument->ReleaseConnection();
    m_pcoConnection.reset();
}

void ApplFrameMgr::HideMacroPlayer()
{
    if (GwCore* player = m_pcoMacroPlayer ? m_pcoMacroPlayer->dialog() : nullptr)
        player->hide();
}

int ApplFrameMgr::OnOpenMacroPlayer(GwCore* w, GwEvent*, const GwUD&)
{
    GwCore* player = m_pcoMacroPlayer ? m_pcoMacroPlayer->dialog() : nullptr;
    if (!player || !w)
        return 1;
    if (w->value() != 0)
        player->show();
    else
        player->hide();
    return 1;
}

void ApplFrameMgr::OpenCommunicationMonitor()
{
    if (!m_pcoCtrlMonitor)
        m_pcoCtrlMonitor = std::make_unique<CCtrlMonitor>(monitor::kObserverDialog, monitor::kObserverResourceFile,
                                                          g_DllFuncDesc, window(), nullptr, DXPApplication::Instance());
    if (GwCore* observer = m_pcoCtrlMonitor->dialog())
        observer->show();
}

void ApplFrameMgr::HideCommunicationMonitor()
{
    if (GwCore* observer = m_pcoCtrlMonitor ? m_pcoCtrlMonitor->dialog() : nullptr)
        observer->hide();
}

int ApplFrameMgr::OnCtrlMonitor(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    GwCallbackGuard guard;
    if (!guard.entered())
        return 1;
    // Asked of the window itself: a flag left at 1 by an observer that could not open would
    // otherwise keep the menu from ever opening it.
    GwCore* observer = m_pcoCtrlMonitor ? m_pcoCtrlMonitor->dialog() : nullptr;
    if (observer && observer->is_visible())
        HideCommunicationMonitor();
    else
        OpenCommunicationMonitor();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// what the window shows

void ApplFrameMgr::Refresh()
{
    UpdateTitle();
    UpdateMenus();
    UpdatePictureItems();
    UpdateStatusBar();
    if (!m_pcoDocument || !m_pcoDocument->GetPageRoot())
        if (GwCore* list = child("SCANNER_TYPE"))
            list->deselect_all();
}

void ApplFrameMgr::UpdatePictureItems()
{
    ShowChild("PICTURE_OUTPUT", m_pcoDocument && m_pcoDocument->PictureOutputAvailable());
}

void ApplFrameMgr::CreateDockingTree()
{
    GwCore* prototype = gw_def_mgr()->load("DockingFrames");
    GwCore* placeholder = child("DockingContainer");
    if (!placeholder || !placeholder->parent())
        return;
    auto* container = new GwCore(GwKind::DockingContainer, placeholder->id(), placeholder->parent());
    container->set_rectangle(placeholder->rectangle());
    CopyChildrenAndResources(placeholder, container);
    delete placeholder;
    container->show();  // made after its parent was shown

    GwCore* treeProto = prototype ? prototype->child("ID_TREE") : nullptr;
    GwRectangle rect = treeProto ? treeProto->rectangle() : GwRectangle{0, 0, app::kDefaultTreeWidth, 0};
    rect.width = gb_InitMgr->ReadReg("DockTreeWidth", app::kDefaultTreeWidth);
    m_pcoDockingFrame = new GwCore(GwKind::DockingFrame, "DockedTree", container);
    m_pcoDockingFrame->set_rectangle(rect);
    m_pcoDockingFrame->show();
    m_pcoTree = new GwTree("TREE_CONTROL", m_pcoDockingFrame);
    m_pcoTree->set_rectangle({1, 1, rect.width - 2, rect.height - 2});
    m_pcoTree->add_callback(GwCB_DEFAULT, GwString("ApplFrameMgr::TreeShowDialog_CB"));
    m_pcoDockingFrame->add_callback(GwCB_HIDE, GwString("ApplFrameMgr::ViewDeviceTree_CB"));
    m_pcoDockingFrame->add_callback(GwCB_SHOW, GwString("ApplFrameMgr::ViewDeviceTree_CB"));
    if (treeProto)
        m_pcoTree->set_background(treeProto->background());
    if (prototype)
        gw_def_mgr()->free("DockingFrames");
}

void ApplFrameMgr::CopyChildrenAndResources(GwCore* source, GwCore* target)
{
    for (int i = 0; i < source->child_count(); ++i)
        gw_def_mgr()->copy(source->nth_child(i), target);
    for (const GwString& name : source->resource_names())
        target->set_resource(name, source->resource(name));
}

int ApplFrameMgr::FillDeviceTypeList()
{
    GwCore* list = child("SCANNER_TYPE");
    if (!list)
        return 0;
    list->delete_all_items();
    list->set_sorting(kSortingSorted);
    int added = 0;
    for (const char* pattern : kSortedFamilies)
        added += AddDeviceTypes(list, pattern);
    list->set_sorting(kSortingNone);
    for (const char* pattern : kAppendedFamilies)
        added += AddDeviceTypes(list, pattern);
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
        const GwString profile = gb_InitMgr->device_description_file(GwFromQString(family), GwFromQString(family + ".prf"));
        if (profile.isEmpty() || !QFileInfo(GwToQString(profile)).isFile())
            continue;
        added += ProfileReader().AddDerivatesToListBox(profile, list);
    }
    return added;
}
