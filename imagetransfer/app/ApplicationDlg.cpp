/*
 * The program's main window, built from a page bar, a stack of pages, and a status bar with an
 * online LED. The constructor builds the widgets and wires the pages' callbacks. Initialize must
 * run next: it reads the settings, creates the FTP server on the window's event queue, then starts
 * the tray, the scaling thread, the signal pipe, the server and the timers, and queues the
 * start-up questions. Server records arrive through m_pump in Dispatch, which passes them to the
 * trace page, the log, the statistics and the received-file handler. ScheduleIdle merges requests
 * for a menu refresh into one Refresh. CloseProgram saves, stops and sets m_bClosed, which lets
 * closeEvent accept; the destructor removes what is left in the order the pages depend on.
 */
#include "imagetransfer/app/ApplicationDlg.h"

#include "imagetransfer/app/AppCommands.h"
#include "imagetransfer/app/CommandTable.h"
#include "imagetransfer/app/FTPServerApp.h"
#include "imagetransfer/app/SettingsTransfer.h"
#include "imagetransfer/app/SignalPipe.h"
#include "imagetransfer/app/gui/AccountDialogs.h"
#include "imagetransfer/app/gui/ConfigurationPage.h"
#include "imagetransfer/app/gui/StatisticsPage.h"
#include "imagetransfer/app/gui/TracePage.h"
#include "imagetransfer/app/gui/UserAccountsPage.h"
#include "imagetransfer/base/AppPaths.h"
#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/IniDamage.h"
#include "imagetransfer/base/ProgramSettings.h"
#include "imagetransfer/gui/AnchorDialog.h"
#include "imagetransfer/gui/ElidedLabel.h"
#include "imagetransfer/gui/PageInterfaces.h"
#include "imagetransfer/gui/SmallDialogs.h"
#include "imagetransfer/gui/SplitterControl.h"
#include "imagetransfer/gui/SystemTray.h"
#include "imagetransfer/server/AccountsChanged.h"
#include "imagetransfer/server/DiskSpaceGuard.h"
#include "imagetransfer/server/FtpConstants.h"
#include "imagetransfer/server/MiniDump.h"
#include "imagetransfer/viewer/DnlJpegFile.h"
#include "imagetransfer/viewer/ScalingThread.h"
#include "imagetransfer/viewer/gui/ImageSearchDialog.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"
#include "imagetransfer/viewer/gui/InfoPages.h"
#include "imagetransfer/viewer/gui/PreviewPage.h"
#include "imagetransfer/viewer/gui/ThumbnailList.h"
#include "imagetransfer/viewer/gui/TunnelViewPage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>

#include <algorithm>

using namespace pdcmd;

// The icons are resources of a static library: the program must pull them in itself.
static void InitPictureDropResources()
{
    Q_INIT_RESOURCE(picturedrop);
}

namespace {

// Handed to the server as its statistics period, in milliseconds, by ApplyServerSettings.
constexpr int kStatisticsPeriodMs = 5000;
constexpr int kSystemIconSize = 32;   // placement keeps the window's corner this far inside the screen
// The page area starts 4 pixels to the right of the bar, and the bar's grid cells are 4 pixels
// narrower than it.
constexpr int kPageBarWidth = 96;
// The LED label is a fixed square of this side.
constexpr int kLedSize = 16;
// Trace levels for Trace and TraceDirect; kTraceError is also the level that Dispatch and
// TraceDirect count as an error in the Statistics.
constexpr int kTraceError = 1;
constexpr int kTraceWarning = 2;
constexpr int kTraceInfo = 3;
// Any other stored state, minimised among them, starts the window normal (see Initialize and
// SaveAtClosing).
constexpr int kFrameNormal = 1, kFrameMaximized = 3;  // the show states kept in "FrameStatus"

// These ids become the controls' object names through ControlName; the anchor map refers to the
// page bar, page area and separator by them.
constexpr int kPageBarId = 1031, kPageAreaId = 1003, kSeparatorId = 1044, kStatusBarId = 59393, kLedId = 61213;
// Each splitter is built with its own id and the program settings.
constexpr int kImageInfoSplitId = 117, kImageSplitId = 114, kTunnelInfoSplitId = 139, kTunnelSplitId = 140;

// The page bar stretches in height, the page area in both directions, and the separator in width;
// the {-1, 0} row ends the map.
constexpr CAnchorEntry kClientMap[] = {
    {kPageBarId, ANCHOR_SIZE_Y},
    {kPageAreaId, ANCHOR_SIZE_X | ANCHOR_SIZE_Y},
    {kSeparatorId, ANCHOR_SIZE_X},
    {-1, 0},
};

// The window's client: the page bar and the page area follow its size.
class CClientArea : public CAnchorDialog {
public:
    using CAnchorDialog::CAnchorDialog;
    // Returns the file-level map, so every client area shares the same anchors.
    const CAnchorEntry* GetAnchorMap() const override { return kClientMap; }
};

// Both pixmaps come from the resources registered in the constructor.
QPixmap Led(bool online)
{
    return QPixmap(online ? QStringLiteral(":/picturedrop/led_online.png") : QStringLiteral(":/picturedrop/led_offline.png"));
}

}  // namespace

// The arguments are parsed once, here. The command table takes a reference to the window before
// the window's widgets exist, so it must not touch them until BuildWindow calls it.
CApplicationDlg::CApplicationDlg(CFTPServerApp& app, const std::vector<std::string>& arguments, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_commandLine(CCommandLine::Parse(arguments)),
      m_pCommands(std::make_unique<CCommandTable>(*this))
{
    // This must come before BuildWindow, because the window icon, the page bar icons and the LED
    // load from ":/picturedrop/..." paths.
    InitPictureDropResources();
    CMiniDump::SetName("CApplicationDlg");
    // With delete-on-close off, the close() at the end of CloseProgram only hides the window; its
    // owner destroys it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    BuildWindow();
}

CApplicationDlg::~CApplicationDlg()
{
    // If CloseProgram never ran, the server is detached from the window and stopped here, and the
    // pull clients are stopped as well; otherwise CloseProgram has already done this.
    if (!m_bClosed) {
        m_app.Server().SetTarget(nullptr);
        m_app.Server().Stop();
        m_pullClients.StopAll();
    }
    // The scaling thread is told to quit and loses its queue target; the object itself goes with
    // the members.
    if (m_pScaling) {
        m_pScaling->Quit();
        m_pScaling->SetTarget(nullptr);
    }
    // Detaching the pump and removing the application-wide key filter means no record and no key
    // press reaches a window that is being taken apart.
    m_pump.Detach();
    qApp->removeEventFilter(this);
    // The search goes first: it reads the Tunnel View's projects.
    m_pTunnelView->m_stopSearch = nullptr;
    m_pSearch.reset();
    // The Image View goes while the window is still whole: it hands its temporary copies to the file
    // thread through the window.
    delete m_pImageView;
    m_pImageView = nullptr;
    // Without the pipe, a stop signal can no longer call CloseProgram during the teardown.
    m_pSignalPipe.reset();
    // The pages go while the window they call back (the file thread's queue) is still whole.
    delete takeCentralWidget();
}

void CApplicationDlg::BuildWindow()
{
    // The title and icon come from the application object and the resources.
    setWindowTitle(QString::fromStdString(m_app.GetTitle()));
    setWindowIcon(QIcon(QStringLiteral(":/picturedrop/picturedrop.png")));
    m_pClient = new CClientArea(this);
    // The page bar and page area below are placed against this starting size before InitLayout
    // takes over their anchoring.
    m_pClient->resize(kMinWidth, kMinHeight - 60);
    auto* separator = new QFrame(m_pClient);
    separator->setObjectName(CAnchorDialog::ControlName(kSeparatorId));
    separator->setFrameShape(QFrame::HLine);
    // The separator is 4 pixels wider than the client, so its end never shows.
    separator->setGeometry(0, 0, kMinWidth + 4, 2);
    m_pPageBar = new QListWidget(m_pClient);
    m_pPageBar->setObjectName(CAnchorDialog::ControlName(kPageBarId));
    // The bar spans the client's full height below the 4-pixel strip that holds the separator.
    m_pPageBar->setGeometry(0, 4, kPageBarWidth, m_pClient->height() - 4);
    m_pPageBar->setViewMode(QListView::IconMode);
    m_pPageBar->setFlow(QListView::TopToBottom);
    m_pPageBar->setMovement(QListView::Static);
    m_pPageBar->setIconSize(QSize(32, 32));
    m_pPageBar->setGridSize(QSize(kPageBarWidth - 4, 64));
    m_pPageBar->setWrapping(false);
    m_pPageBar->setAutoFillBackground(true);
    m_pPageBar->setStyleSheet(QStringLiteral("QListWidget { background: rgb(128,128,128); color: white; border: none; }"));
    // There is one bar item per row of kPages, in kPages order, so a bar row, an index in kPages
    // and a stack index all mean the same page.
    for (const auto& row : kPages)
        new QListWidgetItem(QIcon(QString::fromLatin1(row.icon)), QString::fromLatin1(row.text), m_pPageBar);
    // Only a change the user makes should reach OnPageBarSelection: SwitchPage blocks the bar's
    // signals while it sets the row itself.
    connect(m_pPageBar, &QListWidget::currentRowChanged, this, [this](int row) { OnPageBarSelection(row); });

    m_pPageArea = new QStackedWidget(m_pClient);
    m_pPageArea->setObjectName(CAnchorDialog::ControlName(kPageAreaId));
    // The page area fills the client to the right of the bar, with a 4-pixel gap.
    m_pPageArea->setGeometry(kPageBarWidth + 4, 4, m_pClient->width() - kPageBarWidth - 4, m_pClient->height() - 4);

    // Pages in the start order: 207, 273, 306, 184, 103, 273, 306, 204, 205, 206.
    const CProgramSettings* settings = &m_app.Settings();
    m_pImageView = new CImageViewPage(*this);
    m_pImageView->setObjectName(QStringLiteral("Image View"));
    // The code-information panes read the camera type through this lambda each time, so a type
    // applied later is seen without rewiring them.
    m_pImageCode = new CCodeInfoPage(settings, [this] { return m_config.m_nCameraType; });
    m_pImageParcel = new CParcelInfoPage(settings);
    m_pPreview = new CPreviewPage(*this);
    m_pTunnelView = new CTunnelViewPage(*this);
    m_pTunnelCode = new CCodeInfoPage(settings, [this] { return m_config.m_nCameraType; });
    m_pTunnelCode->setObjectName(QStringLiteral("Tunnel Code Information"));
    m_pTunnelParcel = new CParcelInfoPage(settings);
    m_pTunnelParcel->setObjectName(QStringLiteral("Tunnel Parcel Information"));
    // The Tunnel View is given its information panes directly; the Image View's panes are only
    // arranged by its splitters.
    m_pTunnelView->SetInfoPanes(m_pTunnelCode, m_pTunnelParcel);
    m_pConfiguration = new CConfigurationPage;
    m_pConfiguration->setObjectName(QStringLiteral("Configuration"));
    m_pTrace = new CTracePage;
    m_pTrace->setObjectName(QStringLiteral("Server Trace"));
    m_pStatistics = new CStatisticsPage;
    m_pStatistics->setObjectName(QStringLiteral("Statistics"));
    m_pUserAccounts = new CUserAccountsPage(m_app.Server().GetUserManager());
    m_pUserAccounts->setObjectName(QStringLiteral("User Accounts"));
    // Find Images: a window of its own, hidden until Ctrl+F.
    m_pSearch = std::make_unique<CImageSearchDialog>(*this, *m_pTunnelView);
    // The Tunnel View closes the search through this callback; the destructor clears it before it
    // destroys the search dialog.
    m_pTunnelView->m_stopSearch = [this] { m_pSearch->CloseDialog(); };

    m_pImageInfoSplit = new CSplitterControl(kImageInfoSplitId, settings);
    m_pImageSplit = new CSplitterControl(kImageSplitId, settings);
    m_pTunnelInfoSplit = new CSplitterControl(kTunnelInfoSplitId, settings);
    m_pTunnelSplit = new CSplitterControl(kTunnelSplitId, settings);
    // Every splitter starts at the page area's size.
    for (auto* s : {m_pImageInfoSplit, m_pImageSplit, m_pTunnelInfoSplit, m_pTunnelSplit})
        s->resize(m_pPageArea->size());
    // Each view page is a horizontal split of the view over a vertical split of its parcel and
    // code panes; ApplyImageInfoPanes and ApplyTunnelInfoPanes later restore or maximise these
    // splits.
    m_pImageInfoSplit->SetVerticalPanes(m_pImageParcel, m_pImageCode, 200, 400);
    m_pImageSplit->SetHorizontalPanes(m_pImageView, m_pImageInfoSplit, 400, 120);
    m_pTunnelInfoSplit->SetVerticalPanes(m_pTunnelParcel, m_pTunnelCode, 200, 400);
    m_pTunnelSplit->SetHorizontalPanes(m_pTunnelView, m_pTunnelInfoSplit, 400, 120);
    // The stack order must match kPages, because SwitchPage uses the index from IndexOfTemplate
    // for the stack as well as for the bar.
    for (QWidget* page : std::initializer_list<QWidget*> {m_pImageSplit, m_pPreview, m_pTunnelSplit, m_pConfiguration,
                                                           m_pUserAccounts, m_pTrace, m_pStatistics})
        m_pPageArea->addWidget(page);
    setCentralWidget(m_pClient);
    // InitLayout comes after setCentralWidget, when the client has its place in the window.
    m_pClient->InitLayout(false);

    statusBar()->setObjectName(CAnchorDialog::ControlName(kStatusBarId));
    m_pStatusText = new CElidedLabel(this);
    statusBar()->addWidget(m_pStatusText, 1);
    m_pLed = new QLabel(this);
    m_pLed->setObjectName(CAnchorDialog::ControlName(kLedId));
    m_pLed->setFixedSize(kLedSize, kLedSize);
    m_pLed->setToolTip(tr("Online LED"));
    statusBar()->addPermanentWidget(m_pLed);
    // The LED stays offline until StartServer reports a start.
    SetLed(false);
    // The accelerators are built once; the menu is built for page 0 now and rebuilt by every
    // SwitchPage.
    m_pCommands->BuildAccelerators();
    m_pCommands->BuildMenu(0);
    setMinimumSize(kMinWidth, kMinHeight);

    // Status text from the trace page goes through SetStatusText, so it is tied to the page and
    // image current at that moment.
    m_pTrace->m_setStatusText = [this](const QString& text) { SetStatusText(text); };
    // This is queued so that the page's handler returns before ApplyConfiguration writes the
    // settings and calls CopyConfigurationToPage back into the pages.
    m_pTrace->m_onLevelFilterChanged = [this] {
        QMetaObject::invokeMethod(this, [this] { OnCommand(kApplyConfiguration); }, Qt::QueuedConnection);
    };
    // The wiring comes last, because its lambdas reach into the pages built above.
    WireReceivedFiles();
    WireConfigurationPage();
    WireHelpers();
    WireInfoPanes();
}

void CApplicationDlg::WireHelpers()
{
    // Every record goes to Dispatch. After each turn of the pump, a single idle refresh of the
    // menu state is scheduled.
    connect(&m_pump, &CEventPump::recordArrived, this, [this](const CServerEvent& e) { Dispatch(e); });
    connect(&m_pump, &CEventPump::turnDone, this, [this] { ScheduleIdle(); });

    // The statistics page is the context object, so these connections end when the page is
    // deleted.
    connect(&m_pullClients, &CPullClients::clientStarted, m_pStatistics,
            [this](int id, const std::string& name, const std::string& address) {
                m_pStatistics->OnClientConnected(id, name, address, 1);
            });
    connect(&m_pullClients, &CPullClients::clientStopped, m_pStatistics,
            [this](int id) { m_pStatistics->OnClientDisconnected(id); });

    // The transfer object is a child of the window and shares the server's user manager.
    m_pTransfer = new CSettingsTransfer(this, m_app.Server().GetUserManager());
    // An imported configuration only fills the page and marks it modified; nothing takes effect
    // until the page is applied. The page's own multiple-instances value is kept.
    connect(m_pTransfer, &CSettingsTransfer::configurationImported, m_pConfiguration, [this](const CConfiguration& imported) {
        m_pConfiguration->SetValues(imported, m_pConfiguration->AllowMultipleInstances());
        m_pConfiguration->SetModified(true);
    });
    // Imported accounts run through AccountsChanged before the list is refilled, so the list shows
    // the server's accounts after the change.
    connect(m_pTransfer, &CSettingsTransfer::accountsImported, m_pUserAccounts, [this] {
        AccountsChanged();
        m_pUserAccounts->FillUserList();
    });
    // A skipped account is traced as a warning through the server's queue.
    connect(m_pTransfer, &CSettingsTransfer::accountSkipped, this, [this](const QString& text) { Trace(kTraceWarning, text); });
}

bool CApplicationDlg::HasFtpClient(const std::string& accountName) const
{
    return m_pullClients.Has(accountName);
}

void CApplicationDlg::StartFtpClient(const CUser& account)
{
    // Every pull client is started with the window's current discardReceivedData setting.
    m_pullClients.Start(account, m_hidden.discardReceivedData);
}

void CApplicationDlg::StopFtpClient(const std::string& accountName)
{
    m_pullClients.Stop(accountName);
}

bool CApplicationDlg::ImportConfigurationFrom(const std::string& path, bool ask)
{
    // The file fills only the page: the values in force change when the page is applied.
    return m_pTransfer->ImportConfigurationFrom(path, ask, m_config);
}

bool CApplicationDlg::ImportAccountsFrom(const std::string& path, bool add)
{
    // add is passed straight to the transfer object.
    return m_pTransfer->ImportAccountsFrom(path, add);
}

void CApplicationDlg::WireConfigurationPage()
{
    // The pages' questions are answered before their emit returns: direct connections only.
    CConfigurationPage* page = m_pConfiguration;
    connect(page, &CConfigurationPage::applyRequested, this, [this] { OnCommand(kApplyConfiguration); },
            Qt::DirectConnection);
    connect(page, &CConfigurationPage::reloadColumnsRequested, this, [this] { OnCommand(kReloadColumns); },
            Qt::DirectConnection);
    // The answer is written through the pointer before the page's emit returns.
    connect(page, &CConfigurationPage::accessPasswordRequired, this, [this](bool* granted) { *granted = AskPassword(); },
            Qt::DirectConnection);
    connect(page, &CConfigurationPage::currentLogRequired, this,
            [this](std::string* path) { *path = m_app.Log().GetPath(); }, Qt::DirectConnection);
    connect(page, &CConfigurationPage::deleteFileRequested, this,
            [this](const std::string& path) { m_app.QueueDeleteFile(path); }, Qt::DirectConnection);
    connect(page, &CConfigurationPage::clearLogRequested, this, [this] { m_app.Log().Clear(); }, Qt::DirectConnection);

    CUserAccountsPage* accounts = m_pUserAccounts;
    connect(accounts, &CUserAccountsPage::accountsChanged, this, [this] { OnCommand(kAccountsChanged); },
            Qt::DirectConnection);
    connect(accounts, &CUserAccountsPage::pullClientStartRequested, this,
            [this](const CUser& account) { StartFtpClient(account); }, Qt::DirectConnection);
    connect(accounts, &CUserAccountsPage::pullClientStopRequested, this,
            [this](const std::string& name) { StopFtpClient(name); }, Qt::DirectConnection);
    connect(accounts, &CUserAccountsPage::pullClientQueried, this,
            [this](const std::string& name, bool* running) { *running = HasFtpClient(name); }, Qt::DirectConnection);
    // The FTP root lives on the window between these calls and is stored in the program settings
    // by SaveAtClosing.
    connect(accounts, &CUserAccountsPage::ftpRootRequired, this, [this](std::string* root) { *root = m_sFtpRoot; },
            Qt::DirectConnection);
    connect(accounts, &CUserAccountsPage::ftpRootChanged, this, [this](const std::string& root) { m_sFtpRoot = root; },
            Qt::DirectConnection);
}

void CApplicationDlg::WireReceivedFiles()
{
    // This returns false when no scaling thread is running, and true once the request has been
    // handed to the thread.
    m_received.m_requestHalfTiff = [this](const std::string& path, std::int64_t now) {
        if (!m_pScaling)
            return false;
        m_pScaling->RequestHalfTiff(path, now);
        return true;
    };
    // A new CDnlJpegFile is made for each patch, so this callback keeps no state.
    m_received.m_patchJpegHeight = [](const std::string& path) { CDnlJpegFile().PatchHeight(path); };
    // Each image file received goes to the Image View, the Preview and the Tunnel View, in that
    // order.
    for (CPageInterface* page : std::initializer_list<CPageInterface*> {m_pImageView, m_pPreview, m_pTunnelView})
        m_received.m_imagePages.push_back([page](const CImageFile& file) { page->OnImageFile(file); });
    m_received.m_countFile = [this](const CServerEvent& e) { m_pStatistics->OnServerEvent(e); };
    // History deletions go through the application's file queue, not straight to the disk.
    m_history.m_deleteFile = [this](const std::string& path) { m_app.QueueDeleteFile(path); };
    m_pStatistics->m_kickConnection = [this](int id) { m_app.Server().KickConnection(id); };

    m_pGuard = std::make_unique<CDiskSpaceGuard>(m_app.Server().GetUserManager(), m_app.LockedFolders());
    m_pGuard->m_removeFolder = [this](const std::string& path) { m_app.QueueRemoveFolder(path); };
    m_pGuard->m_removeEmptyFolder = [this](const std::string& path) { m_app.FileThread().QueueRemoveEmptyFolder(path); };
    m_pGuard->m_postTrace = [this](int level, const std::string& text) { Trace(level, QString::fromStdString(text)); };
    m_pGuard->m_directTrace = [this](int level, const std::string& text) { TraceDirect(level, text); };
    // While the camera-type question is pending, the guard uses the minimum read from the file as
    // an MPT17x one instead of the value in force. A negative minimum becomes 0: for example, -5
    // gives Run(0).
    m_onDiskSpaceTimer = [this] {
        const int minimum = m_bCameraTypeDue ? m_nMinDiskSpaceUntilAnswered : m_config.m_nMinDiskSpace;
        m_pGuard->Run(static_cast<unsigned>(std::max(0, minimum)));
    };
    // Each status report passes the CPU load, the active connections, the uploaded files and the
    // total upload.
    m_onStatusTimer = [this] {
        m_pGuard->StatusReport(m_cpuLoad.GetCPULoad(), static_cast<unsigned>(m_pStatistics->ActiveConnections()),
                               static_cast<unsigned>(m_pStatistics->FilesUploaded()), m_pStatistics->TotalUpload());
    };
    m_pStatistics->m_stopClient = [this](const std::string& name) {
        // The client's stop reports back to the page: not while the page walks its rows.
        QMetaObject::invokeMethod(this, [this, name] { StopFtpClient(name); }, Qt::QueuedConnection);
    };
}

// The order matters. The settings are read first, because the pages' InitDialog follows the camera
// type. The server is created on the queue before the accounts are handled, the signal pipe is
// installed before the server listens, and the timers, key filter and first show come after that.
// The questions are queued last. The result is false if the window has already been closed by
// then.
bool CApplicationDlg::Initialize()
{
    ReadSettings();
    // The Image View's preferences and tool bar follow the camera type just read.
    m_pImageView->InitDialog();
    m_pPreview->InitDialog();
    m_pTunnelView->InitDialog();

    CFTPServer& server = m_app.Server();
    // The window's queue keeps no history of the records it has passed on.
    m_queue.SetKeepHistory(false);
    // The pump is attached before the server is created, so the server's first records reach
    // Dispatch.
    m_pump.Attach();
    CUserManager& users = server.GetUserManager();
    const std::string appData = m_app.GetAppDataFolder();
    // Users.ini lives in the application data folder; without that folder the path is empty.
    users.SetUsersIniPath(appData.empty() ? std::string() : appData + "Users.ini");
    users.SetServiceCredentials(m_app.Settings().GetServiceCredentials());
    server.Create(&m_queue);
    // The anonymous account's home is the "anonymous" folder in the data folder; without a data
    // folder this step is skipped.
    if (const std::string data = apppaths::GetDataFolder(); !data.empty())
        EnsureAnonymousAccount(users, m_app.Settings().m_sAnonymousPasswordHash, data + "anonymous");

    ApplyImageInfoPanes();
    ApplyTunnelInfoPanes();
    // The columns are reloaded once the panes follow the camera type.
    OnCommand(kReloadColumns);

    ApplyLogSettings();
    CopyConfigurationToPage();
    // The damage report comes after the page holds the values, because it writes its notice onto
    // the page.
    ReportConfigurationDamage();
    // The same report is made for the Image View's visualization settings file: notes as warnings
    // and errors as errors, then one closing line whose wording depends on whether any errors were
    // found.
    const CDiagOverlay& overlay = m_pImageView->Overlay();
    for (const auto& text : inidamage::DescribeNotes(overlay.SettingsPath(), overlay.SettingsNotes()))
        TraceDirect(kTraceWarning, text);
    for (const auto& text : inidamage::Describe(overlay.SettingsPath(), overlay.SettingsErrors()))
        TraceDirect(kTraceError, text);
    if (!overlay.SettingsErrors().empty())
        TraceDirect(kTraceError,
                    "The visualization settings it holds whole are used; the file is left as it is "
                    "until they are changed.");
    else if (!overlay.SettingsNotes().empty())
        TraceDirect(kTraceWarning,
                    "The visualization settings it holds are used; the file is left as it is until "
                    "they are changed, which keeps it as " +
                        overlay.SettingsPath() + inidamage::kEditedCopySuffix + ".");

    // The trace page's filter starts at the level stored in the settings.
    m_pTrace->SetLevelFilter(m_app.Settings().m_nTraceLevel);
    m_pTray = std::make_unique<CSystemTray>();
    // Tray commands are queued, so each one runs from the event loop rather than inside the tray's
    // own handler.
    m_pTray->m_postCommand = [this](int command) {
        QMetaObject::invokeMethod(this, [this, command] { OnCommand(command); }, Qt::QueuedConnection);
    };
    // Whether the tray exists decides below how "-min" starts the window.
    const bool trayCreated = m_pTray->Create(windowIcon());
    // The scaling thread runs only when TIFF scaling is on in the settings.
    if (m_app.Settings().m_bTiffScaling)
        StartScalingThread();
    AccountsChanged();
    m_pUserAccounts->FillUserList();
    StartTunnelView();
    // A stop signal is taken from before the server listens: whoever sees the port open may ask the
    // program to stop, and it must then stop cleanly (log closed, settings kept), not die of it.
    m_pSignalPipe = std::make_unique<CSignalPipe>();
    // If the pipe cannot be installed it is dropped, and the program runs without a handler for
    // stop signals.
    if (m_pSignalPipe->Install())
        connect(m_pSignalPipe.get(), &CSignalPipe::stopRequested, this, [this] { CloseProgram(true); });
    else
        m_pSignalPipe.reset();
    StartServer();

    // Always-on-top is set before the window is first shown, so changing the flag cannot hide it.
    if (m_config.m_bAlwaysOnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ApplyPlacement();
    // The stored start page is shown; a template id that no page has only refreshes the layout.
    SwitchPage(m_app.Settings().m_nStartPage);
    // OnPageBarSelection ignores the bar until this is set.
    m_bInitialised = true;
    // An image path on the command line overrides the start page. The Image View shows that single
    // file, and its folder becomes the current path.
    if (!m_commandLine.imagePath.empty()) {
        SwitchPage(kPages[kImageView].templateId);
        m_sCurrentPath = GetFolderPath(m_commandLine.imagePath);
        m_pImageView->ShowImageList({m_commandLine.imagePath}, 0);
    }

    // The timers call through std::function members, which are checked because they can be empty.
    connect(&m_diskSpaceTimer, &QTimer::timeout, this, [this] {
        if (m_onDiskSpaceTimer)
            m_onDiskSpaceTimer();
    });
    connect(&m_lockedFoldersTimer, &QTimer::timeout, this, [this] { m_app.RetryLockedFolders(); });
    connect(&m_statusTimer, &QTimer::timeout, this, [this] {
        if (m_onStatusTimer)
            m_onStatusTimer();
    });
    // The three periods come from m_periods, in milliseconds.
    m_statusTimer.start(m_periods.statusReportMs);
    m_diskSpaceTimer.start(m_periods.diskSpaceMs);
    m_lockedFoldersTimer.start(m_periods.lockedFoldersMs);

    // The filter sees the key presses of the whole application; eventFilter keeps only those of
    // widgets in this window.
    qApp->installEventFilter(this);

    // With "-min" and a tray, m_bVisible stays false and showEvent hides any show again. Without a
    // tray the window starts minimised, with a warning trace, so that it can still be restored.
    if (m_commandLine.startMinimized && trayCreated) {
        m_bVisible = false;
    } else if (m_commandLine.startMinimized) {
        Trace(2, tr("No notification area on this desktop: PictureDrop starts minimised instead of hidden."));
        showMinimized();
    } else {
        // A minimised start is what "-min" asks for; a stored minimised state starts normal.
        if (m_app.Settings().m_nFrameStatus == kFrameMaximized && !m_config.m_bAlignRight)
            showMaximized();
        else
            show();
    }
    // This is the first refresh of the menu state and the LED.
    ScheduleIdle();
    // The questions are queued, so they come only once the event loop runs and the window is up.
    QMetaObject::invokeMethod(
        this, [this] { AskStartQuestions(); }, Qt::QueuedConnection);
    return !m_bClosed;
}

// Any question can end with the program closed (a stop signal during its dialog), so the flags are
// checked again before each step.
void CApplicationDlg::AskStartQuestions()
{
    if (m_bClosing || m_bClosed)
        return;
    AskCameraType();
    if (!m_bClosing && !m_bClosed)
        HandleCommandLine();
    if (!m_bClosing && !m_bClosed)
        m_pTunnelView->AskForMissingAccounts();
}

// The question is due only when reading the configuration found no valid type and chooseCameraType
// set m_bCameraTypeDue.
void CApplicationDlg::AskCameraType()
{
    if (!m_bCameraTypeDue)
        return;
    CChooseCameraTypeDialog dialog(m_config.m_nCameraType);
    // Nobody can cancel it, so a stop of the program (a signal) ends it, unanswered: the file keeps its
    // type and the next start asks again.
    connect(this, &CApplicationDlg::programClosed, &dialog, &QDialog::accept);
    // exec runs a nested event loop. A stop signal there runs CloseProgram, whose programClosed
    // accepts the dialog; the return below then leaves m_bCameraTypeDue set, so SaveConfiguration
    // writes nothing.
    dialog.exec();
    if (m_bClosing || m_bClosed)
        return;
    const int chosen = dialog.CameraType();
    // The flag is cleared before ApplyConfiguration, so the save it makes now writes the file.
    m_bCameraTypeDue = false;
    // If the answer is the preselected type, nothing is reloaded or applied here.
    if (chosen == m_config.m_nCameraType)
        return;
    // What the load takes from the file depends on the type (the time-out's and the disk space's
    // defaults): read it again with the answer, then apply it as a change on the Configuration page.
    CConfiguration answered = m_config;
    const std::string configPath = m_app.GetAppDataFile("Configuration.ini", false);
    // When there is no file, or the load with the chosen type fails, only the type changes and
    // every other value stays as it was read.
    if (configPath.empty() || !answered.LoadWithCameraType(configPath, chosen))
        answered.m_nCameraType = chosen;
    // Uploads run while the question waits: the answer must cut none of them.
    ApplyConfiguration(answered, false);
    OnCommand(kReloadColumns);
    m_pImageView->FollowCameraType();
    // The Tunnel View follows the type only while it is shown.
    if (m_pTunnelView->isVisible())
        m_pTunnelView->FollowCameraType();
}

// A configured folder that is empty or missing falls back to the default log folder. A trailing
// '/' is added, so "/var/log/pd" becomes "/var/log/pd/". An empty default stays empty.
void CApplicationDlg::ApplyLogSettings()
{
    std::string logFolder = m_config.m_sLogFolder;
    if (logFolder.empty() || !FolderExists(logFolder))
        logFolder = apppaths::GetDefaultLogFolder();
    if (!logFolder.empty() && logFolder.back() != '/')
        logFolder += '/';
    m_app.SetLogSettings(m_config.m_nLogLevel, logFolder);
}

void CApplicationDlg::ApplyConfiguration(const CConfiguration& edited, bool restart)
{
    // If the difference needs a restart, the port is unchanged and the server is running, the new
    // settings are handed over without a stop. A new port (21 to 2121, say) stops the server and
    // starts it again. A server that was not running is started after a change that needs a
    // restart.
    const CConfigurationDiff diff = DiffConfiguration(m_config, edited);
    // A connection takes the server's settings when it is accepted; only the port needs a new
    // listener. Without a restart the running connections keep theirs and the new ones take these.
    const bool handOver =
        diff.restartNeeded && !restart && edited.m_nPort == m_config.m_nPort && m_app.Server().IsRunning();
    const bool restartNeeded = diff.restartNeeded && !handOver;
    if (restartNeeded)
        StopServer(false);
    // This warning comes from the comparison of the old and new values, before any of them take
    // effect.
    if (diff.warnClientPath)
        QMessageBox::warning(this, tr("Warning"), tr("Automatic deletion won't work if the upload path is set by the client."));
    for (const auto& text : diff.traces)
        TraceDirect(kTraceInfo, text);

    // The values of the page; what only the command line or the program decides stays.
    const bool portFromCommandLine = m_config.m_bPortFromCommandLine;
    auto chooseCameraType = std::move(m_config.m_chooseCameraType);
    m_config = edited;
    m_config.m_bPortFromCommandLine = portFromCommandLine;
    m_config.m_chooseCameraType = std::move(chooseCameraType);
    // The trace page's level filter is stored in the program settings before they are written.
    m_app.Settings().m_nTraceLevel = m_pTrace->GetLevelFilter();

    ApplyImageInfoPanes();
    // The save is deliberate, so a configuration file that was kept as it was read is copied aside
    // before it is overwritten.
    SaveConfiguration(true);
    m_app.Settings().Write();
    ApplyLogSettings();
    if (handOver)
        ApplyServerSettings();
    // "Server Configuration changed." is traced only after a hand-over or a successful restart; a
    // failed start traces its own error in StartServer.
    if (handOver || (restartNeeded && StartServer()))
        TraceDirect(kTraceInfo, "Server Configuration changed.");
    CopyConfigurationToPage();

    const bool onTop = m_config.m_bAlwaysOnTop != 0;
    // The flag is changed only when it differs from the configuration.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
        // Changing the flag hides the window: show it again where it was.
        const bool wasVisible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (wasVisible)
            show();
    }
    // Right alignment makes the window normal, kMinWidth wide and the full work height, against
    // the right edge of the work area: with a work width of 1920, it spans x from 1920 - kMinWidth
    // to 1919.
    if (m_config.m_bAlignRight) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        showNormal();
        setGeometry(QRect(QPoint(work.width() - kMinWidth, 0), QPoint(work.width() - 1, work.height() - 1)));
    }
    // Activation and focus return to the window after the changes are applied.
    activateWindow();
    setFocus();
}

void CApplicationDlg::CopyConfigurationToPage()
{
    m_pConfiguration->SetValues(m_config, m_app.Settings().m_bAllowMultInst != 0);
}

// The multiple-instances flag goes to the program settings, not to the configuration;
// ApplyConfiguration writes those settings.
void CApplicationDlg::ApplyConfigurationPage()
{
    m_app.Settings().m_bAllowMultInst = m_pConfiguration->AllowMultipleInstances();
    ApplyConfiguration(m_pConfiguration->Values());
}

// The help text is shown first, then one warning for each invalid word on the command line.
void CApplicationDlg::HandleCommandLine()
{
    const QString help = QString::fromStdString(CCommandLine::HelpText());
    if (m_commandLine.showHelp)
        QMessageBox::information(this, QStringLiteral("PictureDrop"), help);
    for (const auto& word : m_commandLine.invalid)
        QMessageBox::warning(this, QStringLiteral("PictureDrop"), QString::fromStdString(CCommandLine::InvalidText(word)));
}

void CApplicationDlg::ReadSettings()
{
    // A file without a valid camera type starts with the preselected one; the question waits until
    // the server listens (AskCameraType).
    m_config.m_chooseCameraType = [this](int preselected) {
        m_bCameraTypeDue = true;
        return preselected;
    };
    // A port given on the command line (0 or more) replaces the configured port, and the flag
    // marks it so that ApplyConfiguration keeps the mark.
    if (m_commandLine.port >= 0) {
        m_config.m_bPortFromCommandLine = true;
        m_config.m_nPort = m_commandLine.port;
    }
    const std::string configPath = m_app.GetAppDataFile("Configuration.ini", false);
    // A file that was read but had errors or notes is marked as kept: SaveConfiguration will not
    // overwrite it until a deliberate change, and it counts as damaged only when there were
    // errors.
    if (!configPath.empty() && m_config.ReadWriteConfiguration(false, configPath) &&
        (!m_config.m_loadErrors.empty() || !m_config.m_loadNotes.empty())) {
        m_sKeptConfig = configPath;
        m_bKeptConfigDamaged = !m_config.m_loadErrors.empty();
    }
    // The file's own minimum disk space is looked up only while the camera-type question is
    // pending.
    if (m_bCameraTypeDue)
        m_nMinDiskSpaceUntilAnswered = MinDiskSpaceOfTheFile(configPath);
    CProgramSettings& s = m_app.Settings();
    s.Read();
    // These values come from the program settings, read after the configuration, and are held on
    // the window until SaveAtClosing stores them back.
    m_nShowDiagnostics = s.m_bShowDiagnostics;
    m_sCurrentPath = s.m_sCurrentPath;
    m_sCurUser = s.m_sCurUser;
    m_sFtpRoot = s.m_sFtpRoot;
}

int CApplicationDlg::MinDiskSpaceOfTheFile(const std::string& configPath) const
{
    // The preselected type's default minimum is nobody's choice, and what falls below it is deleted:
    // until the answer the guard keeps to the file's own value, which holds for either type, or to
    // none (the default of "MPT17x/12x").
    CConfiguration mpt17x = m_config;
    // The load works on a copy, so m_config is untouched. A failed load gives 0, meaning no
    // minimum.
    if (!mpt17x.LoadWithCameraType(configPath, CConfiguration::kCameraTypeMpt17x))
        return 0;
    return mpt17x.m_nMinDiskSpace;
}

void CApplicationDlg::ApplyPlacement()
{
    // Without a primary screen, a 1024 by 768 work area is assumed.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect full = screen ? screen->geometry() : work;
    if (m_config.m_bAlignRight) {
        // Right alignment puts the window's right edge on the work area's right edge and spans the
        // work area's full height.
        setGeometry(QRect(QPoint(work.right() + 1 - kMinWidth, 0), QPoint(work.right(), work.bottom())));
        return;
    }
    const CProgramSettings& s = m_app.Settings();
    // Never larger than the work area, never smaller than the least size. The stored corner is
    // kept as the user left it: only its title bar must stay on the screen.
    const int width = std::max(kMinWidth, std::min(s.m_nFrameRight - s.m_nFrameLeft, work.width()));
    const int height = std::max(kMinHeight, std::min(s.m_nFrameBottom - s.m_nFrameTop, work.height()));
    // The corner is offset by the work area's origin and capped at kSystemIconSize inside the
    // screen: a stored left of 1900 on a 1920-wide screen becomes 1888, so 32 pixels stay visible.
    const int left = std::min(s.m_nFrameLeft + work.left(), full.width() - kSystemIconSize);
    const int top = std::min(s.m_nFrameTop + work.top(), full.height() - kSystemIconSize);
    setGeometry(left, top, width, height);
}

void CApplicationDlg::ApplyImageInfoPanes()
{
    // The parcel pane is shown only for camera type 1 with parcel information switched on;
    // otherwise the code pane takes the whole information split.
    const bool parcel = m_config.m_nCameraType == 1 && m_app.Settings().ShowParcelInfo(m_config.m_nCameraType) != 0;
    if (parcel)
        m_pImageInfoSplit->RestoreVertical();
    else
        m_pImageInfoSplit->MaximizeRight();
    // The diagnostics flag decides whether the information split is shown under the view, or the
    // view fills the page.
    if (m_nShowDiagnostics)
        m_pImageSplit->RestoreHorizontal();
    else
        m_pImageSplit->MaximizeTop();
}

void CApplicationDlg::ApplyTunnelInfoPanes()
{
    // With the controller on, both tunnel splits are restored; with it off, the view fills the
    // page and the information split is left as it is.
    if (m_pTunnelView->IsControllerOn()) {
        m_pTunnelInfoSplit->RestoreVertical();
        m_pTunnelSplit->RestoreHorizontal();
    } else {
        m_pTunnelSplit->MaximizeTop();
    }
}

void CApplicationDlg::AccountsChanged()
{
    CAccountsChange change;
    change.anonymousPasswordHash = m_app.Settings().m_sAnonymousPasswordHash;
    if (const std::string data = apppaths::GetDataFolder(); !data.empty())
        change.anonymousHome = data + "anonymous";
    // The names from before the change let OnAccountsChanged compare them with the accounts now
    // held; the names are read again afterwards.
    change.namesBefore = m_accountNames;
    const std::vector<std::string> traces = OnAccountsChanged(m_app.Server(), change, m_history, m_pGuard.get());
    m_accountNames = AccountNames(m_app.Server());
    // The account the Image View shows stays chosen while it exists.
    if (!m_pImageView->SelectedUser().empty())
        m_sCurUser = m_pImageView->SelectedUser();
    // The match ignores case, so "Cam1" keeps a current user of "cam1"; with no match the current
    // user becomes "anonymous".
    const auto sameName = [this](const std::string& name) { return ToLower(name) == ToLower(m_sCurUser); };
    if (std::none_of(m_accountNames.begin(), m_accountNames.end(), sameName))
        m_sCurUser = "anonymous";
    // The user filter, the Image View's user list and the Tunnel View are filled from the new
    // names before the traces are written.
    m_pTrace->FillUserFilter(m_accountNames);
    FillImageViewUsers();
    m_pTunnelView->UpdateUserList(UserManager());
    for (const auto& text : traces)
        TraceDirect(kTraceInfo, text);
}

int CApplicationDlg::IndexOfTemplate(int templateId) const
{
    // A linear search of kPages; -1 means that no page has this template id.
    for (std::size_t i = 0; i < kPages.size(); ++i)
        if (kPages[i].templateId == templateId)
            return static_cast<int>(i);
    return -1;
}

CPageInterface* CApplicationDlg::Page(int index) const
{
    // Only the three image pages are returned; every other index gives nullptr.
    switch (index) {
    case kImageView: return m_pImageView;
    case kPreview: return m_pPreview;
    case kTunnelView: return m_pTunnelView;
    default: return nullptr;
    }
}

CPageInterface* CApplicationDlg::EditingPage(int index) const
{
    // Adds the two pages whose edits must be applied to those of Page.
    if (index == kConfiguration)
        return m_pConfiguration;
    if (index == kUserAccounts)
        return m_pUserAccounts;
    return Page(index);
}

void CApplicationDlg::SwitchPage(int templateId)
{
    // An unknown template id leaves the page as it is and only lays out the client again.
    const int index = IndexOfTemplate(templateId);
    if (index < 0) {
        m_pClient->UpdateLayout(m_pClient->width(), m_pClient->height());
        return;
    }
    m_nCurrentPage = templateId;
    // The Image View is told when it is left and when it is entered, so it can pause or resume its
    // work.
    if (templateId != kPages[kImageView].templateId && m_nCurrentIndex == kImageView)
        m_pImageView->OnLeave();
    m_pPageArea->setCurrentIndex(index);
    if (index == kImageView)
        m_pImageView->OnShow();
    m_nCurrentIndex = index;
    {
        // Blocking the bar's signals keeps this row change from coming back through
        // OnPageBarSelection.
        const QSignalBlocker block(m_pPageBar);
        m_pPageBar->setCurrentRow(index);
    }
    // A status message from another page is cleared, and the menu is rebuilt for the new page.
    ClearStaleStatus(false);
    m_pCommands->BuildMenu(index);
}

void CApplicationDlg::OnPageBarSelection(int index)
{
    // Changes are ignored before Initialize finishes, with no row selected (-1), and when the row
    // is the page already shown.
    if (!m_bInitialised || index < 0 || index == m_nCurrentIndex)
        return;
    // When the user leaves the Configuration or User Accounts page with unapplied changes, the
    // window asks; No leaves the changes on the page, unapplied.
    for (const int editing : {int(kConfiguration), int(kUserAccounts)}) {
        CPageInterface* page = EditingPage(editing);
        if (m_nCurrentIndex == editing && page->HasUnappliedChanges() &&
            QMessageBox::question(this, QStringLiteral("PictureDrop"), tr("Apply changes?"),
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            page->ApplyChanges();
    }
    SwitchPage(kPages[static_cast<std::size_t>(index)].templateId);
}

void CApplicationDlg::ApplyServerSettings()
{
    // All settings reach the server here, on the window's thread: the listener takes them when it
    // starts, a connection when it is accepted.
    const CProgramSettings& s = m_app.Settings();
    m_app.Server().ChangeSettings([&](CFtpSettings& server) {
        server.m_nPort = m_config.m_nPort;
        server.m_nMaxUsers = m_config.m_nMaxUsers;
        server.m_nTimeout = m_config.m_nConnectionTimeout;
        server.m_nReceiveBuffer = m_config.m_nRcvBufferSize;
        server.m_nStatisticsPeriod = kStatisticsPeriodMs;
        // A path-set-by value of 1 means the server chooses the upload path.
        server.m_bPathSetByServer = m_config.m_nPathSetBy == 1;
        server.m_sBindAddress = s.m_sBindAddress;
        server.m_nPasvPortMin = s.m_nPasvPortMin;
        server.m_nPasvPortMax = s.m_nPasvPortMax;
        server.m_nWriteTimeWarning = static_cast<int>(m_hidden.writeTimeWarning);
        server.m_nForcedWriteDelay = static_cast<int>(m_hidden.forcedWriteDelay);
        server.m_bDiscardReceivedData = m_hidden.discardReceivedData;
    });
}

bool CApplicationDlg::StartServer()
{
    CFTPServer& server = m_app.Server();
    // A server that is already running is reported as started, without applying the settings
    // again.
    if (server.IsRunning())
        return true;
    ApplyServerSettings();
    const bool started = server.Start();
    // A failed start is traced through the queue with the port and the server's error; the LED
    // follows the result either way.
    if (!started)
        Trace(kTraceError, tr("Cannot start the FTP server on port %1: %2")
                               .arg(m_config.m_nPort)
                               .arg(QString::fromStdString(server.GetStartError())));
    SetLed(started);
    ScheduleIdle();
    return started;
}

bool CApplicationDlg::AskPassword()
{
    const auto check = [this](const std::string& entry) { return m_app.Settings().CheckAccessPassword(entry); };
    // When m_askPassword is set, it replaces the dialog and is given the same check.
    if (m_askPassword)
        return m_askPassword(check) == QDialog::Accepted;
    CEnterPasswordDialog dialog(check, this);
    return dialog.exec() == QDialog::Accepted;
}

bool CApplicationDlg::StopServer(bool askPassword)
{
    // The password is asked for only when the caller wants it and protection is on; a refusal
    // leaves the server running and returns false.
    if (askPassword && m_config.m_bPwdProtection && !AskPassword())
        return false;
    m_app.Server().Stop();
    // The stop is traced through the server's queue at level 2, so it reaches the trace page and
    // the log through Dispatch.
    m_app.Server().PostTrace(-1, CFTPServerApp::kAppName, 2, 2, "Stopped PictureDrop server.");
    SetLed(false);
    ScheduleIdle();
    return true;
}

void CApplicationDlg::SetLed(bool online)
{
    m_bLedOnline = online;
    m_pLed->setPixmap(Led(online));
    // The "online" property mirrors the LED, so the state can be read back from the label.
    m_pLed->setProperty("online", online);
    // Until Initialize creates the tray, only the LED changes.
    if (m_pTray)
        m_pTray->SetTooltipText(online ? tr("PictureDrop is online") : tr("PictureDrop is offline"));
}

void CApplicationDlg::SetStatusText(const QString& text)
{
    m_pStatusText->SetFullText(text);
    // The message belongs to the page it came from and, on the Image View, to the image current
    // then (a failed one included); it leaves when either changes.
    m_nStatusPage = m_nCurrentIndex;
    m_sStatusImage = m_pImageView ? m_pImageView->ImagePath() : std::string();
}

void CApplicationDlg::ClearStaleStatus(bool afterDrawing)
{
    if (m_pStatusText->FullText().isEmpty())
        return;
    // A different image clears the message only after drawing, and only on the Image View. A
    // message set on the trace page is cleared when the user moves to any other page.
    const bool otherImage =
        afterDrawing && m_nCurrentIndex == kImageView && m_sStatusImage != m_pImageView->ImagePath();
    if (m_nStatusPage != m_nCurrentIndex || otherImage)
        m_pStatusText->SetFullText(QString());
}

QString CApplicationDlg::StatusText() const
{
    return m_pStatusText->FullText();
}

void CApplicationDlg::Trace(int level, const QString& text)
{
    // The trace goes through the server's queue and reaches the page and the log later, through
    // Dispatch, in order with the server's own records.
    m_app.Server().PostTrace(-1, CFTPServerApp::kAppName, level, level, text.toStdString());
}

void CApplicationDlg::TraceDirect(int level, const std::string& text)
{
    // The trace page and the log are written now, with one timestamp, without waiting for the
    // queue.
    const auto now = std::chrono::system_clock::now();
    m_pTrace->AddTrace(now, CFTPServerApp::kAppName, text, level);
    m_app.Log().Write(CFTPServerApp::kAppName, text, level, &now);
    // An error counts in the Statistics as one that came through the queue does: a damaged settings
    // file the window names itself counts like a damaged Users.ini that the server names.
    if (level == kTraceError)
        m_pStatistics->OnTraceError(CFTPServerApp::kAppName);
}

void CApplicationDlg::Dispatch(const CServerEvent& e)
{
    switch (e.code) {
    // The page uses the record's trace level and the log its log level; the error count in the
    // Statistics also follows the log level.
    case kEventTrace: {
        m_pTrace->AddTrace(e.time, e.userName, e.text, e.traceLevel);
        m_app.Log().Write(e.userName, e.text, e.logLevel, &e.time);
        if (e.logLevel == kTraceError)
            m_pStatistics->OnServerEvent(e);
        return;
    }
    case kEventClientConnected:
    case kEventClientDisconnected:
    // Connection and counter records go only to the Statistics.
    case kEventCounter: m_pStatistics->OnServerEvent(e); return;
    case kEventFileReceived:
    case kEventFileRenamed:
        // The current scaling and streaming flags are copied for each file, so a change in the
        // settings applies to the next file received.
        m_received.m_bTiffScaling = m_app.Settings().m_bTiffScaling != 0;
        m_received.m_bJpegStreaming = m_config.m_bJpegStreaming != 0;
        if (e.code == kEventFileReceived)
            m_received.OnFileReceived(e);
        else
            m_received.OnFileRenamed(e);
        return;
    // Any other record code is dropped.
    default: return;
    }
}

void CApplicationDlg::OnCommand(int command)
{
    // Commands, window messages and the menu queries below are all carried out by the command
    // table.
    m_pCommands->Run(command);
}

void CApplicationDlg::OnWindowMessage(int message, const std::vector<std::string>& texts)
{
    m_pCommands->OnWindowMessage(message, texts);
}

QAction* CApplicationDlg::MenuAction(int command) const
{
    return m_pCommands->MenuAction(command);
}

QString CApplicationDlg::MenuTitles() const
{
    return m_pCommands->MenuTitles();
}

bool CApplicationDlg::IsMenuCommandEnabled(int command) const
{
    return m_pCommands->IsEnabled(command);
}

void CApplicationDlg::ShowDialog()
{
    // m_bVisible is set before the window is shown, so showEvent does not hide it again.
    m_bVisible = true;
    showNormal();
    raise();
    activateWindow();
    // Returning to the Image View through the tray tells it that it is shown.
    if (m_nCurrentIndex == kImageView)
        m_pImageView->OnShow();
}

void CApplicationDlg::StartScalingThread()
{
    // A second start does nothing. If the thread fails to start, the pointer is reset, so
    // m_requestHalfTiff reports false.
    if (m_pScaling)
        return;
    m_pScaling = std::make_unique<CScalingThread>();
    m_pScaling->SetTarget(&m_queue);
    if (!m_pScaling->Start())
        m_pScaling.reset();
}

void CApplicationDlg::StopScalingThread()
{
    if (!m_pScaling)
        return;
    // The thread quits and loses its queue target before it is destroyed.
    m_pScaling->Quit();
    m_pScaling->SetTarget(nullptr);
    m_pScaling.reset();
}

void CApplicationDlg::ScheduleIdle()
{
    // Requests made before the event loop runs are merged into one Refresh.
    if (m_bIdlePosted)
        return;
    m_bIdlePosted = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before Refresh, so a request made during Refresh schedules another.
        m_bIdlePosted = false;
        Refresh();
    });
}

void CApplicationDlg::Refresh()
{
    const CommandState state = m_pCommands->CurrentState();
    // The LED is switched off here when the server has stopped on its own; only StartServer
    // switches it on.
    if (!state.serverRunning && m_bLedOnline)
        SetLed(false);
    m_pCommands->RefreshMenu(state);
    m_pTrace->Refresh();
}

bool CApplicationDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are handled, and only those of widgets inside this window.
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return QMainWindow::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    // On the tunnel grid or any of its children, Enter shows the selected cell in the Image View;
    // anywhere else, Return and Enter move the focus, like Tab.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // On the tunnel's grid Enter hands the selected cell to the Image View.
        if (widget == m_pTunnelView->Grid() || m_pTunnelView->Grid()->isAncestorOf(widget)) {
            m_pTunnelView->ShowSelectedInImageView();
            return true;
        }
        focusNextChild();
        return true;
    case Qt::Key_Escape:
        // Neither closes the window: both move on like Tab.
        focusNextChild();
        return true;
    // These keys are consumed for every widget of the window.
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    // Left and Right pass through only with Ctrl held; otherwise they are consumed.
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (key->modifiers() & Qt::ControlModifier)
            return QMainWindow::eventFilter(watched, event);
        return true;
    default: return QMainWindow::eventFilter(watched, event);
    }
}

void CApplicationDlg::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // With a tray, minimising hides the window. The hide is deferred until the state change has
    // been handled.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_pTray && m_pTray->IsCreated()) {
        m_bVisible = false;
        QTimer::singleShot(0, this, [this] { hide(); });
    }
}

void CApplicationDlg::showEvent(QShowEvent* event)
{
    // While the window should stay hidden (a "-min" start with a tray), each show is undone as
    // soon as it is handled.
    if (!m_bVisible) {
        QTimer::singleShot(0, this, [this] {
            if (!m_bVisible)
                hide();
        });
    }
    QMainWindow::showEvent(event);
}

void CApplicationDlg::closeEvent(QCloseEvent* event)
{
    if (m_bClosed) {
        event->accept();
        return;
    }
    // Until CloseProgram finishes, a close is refused and CloseProgram is queued instead. Once
    // CloseProgram sets m_bClosed, its own close() is accepted.
    event->ignore();
    QMetaObject::invokeMethod(this, [this] { CloseProgram(false); }, Qt::QueuedConnection);
}

void CApplicationDlg::SaveAtClosing()
{
    CProgramSettings& s = m_app.Settings();
    // The normal geometry is stored when valid, so a maximised window keeps its restored size.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    // A minimised window is not kept minimised: the next start would come up without a window to
    // restore where the desktop has no notification area. Minimised from maximised stays maximised.
    s.m_nFrameStatus = windowState().testFlag(Qt::WindowMaximized) ? kFrameMaximized : kFrameNormal;
    s.m_nFrameLeft = normal.left();
    s.m_nFrameTop = normal.top();
    // Right and bottom are stored as the edge plus the size: a normal window at (100, 50), 800 by
    // 600, stores 900 and 650, which ApplyPlacement turns back into 800 by 600.
    s.m_nFrameRight = normal.left() + normal.width();
    s.m_nFrameBottom = normal.top() + normal.height();
    s.m_bShowDiagnostics = m_nShowDiagnostics;
    s.m_nStartPage = m_nCurrentPage;
    s.m_nTraceLevel = m_pTrace->GetLevelFilter();
    s.m_sCurrentPath = m_sCurrentPath;
    if (!m_pImageView->SelectedUser().empty())
        m_sCurUser = m_pImageView->SelectedUser();
    s.m_sCurUser = m_sCurUser;
    s.m_sFtpRoot = m_sFtpRoot;
    s.Write();
    // The program's own save is not deliberate, so a kept configuration file stays as it is.
    SaveConfiguration(false);
}

void CApplicationDlg::SaveConfiguration(bool deliberate)
{
    // No path means there is nothing to save.
    const std::string configPath = m_app.GetAppDataFile("Configuration.ini", false);
    // The type in force is not yet the user's choice.
    if (configPath.empty() || m_bCameraTypeDue)
        return;
    if (!m_sKeptConfig.empty() && m_sKeptConfig == configPath) {
        // What the reader could not take or passed over is only in that file: it goes beside it before
        // a change someone made replaces it, and the program's own save leaves it alone.
        const char* suffix = inidamage::CopySuffix(m_bKeptConfigDamaged);
        // If the copy cannot be made, nothing is written and the file stays kept.
        if (!deliberate || !inidamage::KeepCopy(configPath, suffix))
            return;
        m_sKeptConfig.clear();
        // Once the copy is made, the file is no longer kept and the page's damage notice is
        // cleared.
        m_pConfiguration->ShowDamage({});
    }
    m_config.ReadWriteConfiguration(true, configPath);
}

void CApplicationDlg::ReportConfigurationDamage()
{
    if (m_sKeptConfig.empty())
        return;
    const QString file = QString::fromStdString(m_sKeptConfig);
    // Lines of the operator's own cost only themselves: named, not counted as errors.
    for (const auto& text : inidamage::DescribeNotes(m_sKeptConfig, m_config.m_loadNotes))
        TraceDirect(kTraceWarning, text);
    // A file with notes but no errors gets a warning and a page notice that names the ".edited"
    // copy; %2 is filled with the first fault.
    if (!m_bKeptConfigDamaged) {
        TraceDirect(kTraceWarning,
                    "The values it holds are used; the file is left as it is until the configuration is "
                    "changed, which keeps it as " +
                        m_sKeptConfig + inidamage::kEditedCopySuffix + ".");
        m_pConfiguration->ShowDamage(
            tr("%1 holds lines PictureDrop does not write%2. The values it holds are in force; the file is left "
               "as it is until a change is applied, which keeps it as %1.edited.")
                .arg(file, QString::fromStdString(inidamage::FirstFault(m_config.m_loadNotes))));
        return;
    }
    // A damaged file gets error traces and a page notice that names the ".damaged" copy.
    for (const auto& text : inidamage::Describe(m_sKeptConfig, m_config.m_loadErrors))
        TraceDirect(kTraceError, text);
    TraceDirect(kTraceError,
                "The values it holds whole are used; the file is left as it is until the "
                "configuration is changed.");
    m_pConfiguration->ShowDamage(tr("%1 is damaged%2. The values it holds whole are in force, the others "
                                    "are the defaults; the file is left as it is until a change is applied, "
                                    "which keeps it as %1.damaged.")
                                     .arg(file, QString::fromStdString(inidamage::FirstFault(m_config.m_loadErrors))));
}

bool CApplicationDlg::CloseProgram(bool fromSignal)
{
    // m_bClosing guards against a second call while the first waits, for example on the password
    // dialog.
    if (m_bClosed || m_bClosing)
        return false;
    m_bClosing = true;
    // A stop signal skips the password; a refused password clears m_bClosing, so a later close can
    // try again.
    if (!fromSignal && m_config.m_bPwdProtection && !AskPassword()) {
        m_bClosing = false;
        return false;
    }
    // The settings are saved first, while the pages still hold their state.
    SaveAtClosing();
    m_pSearch->CloseDialog();
    m_pTunnelView->Close();
    StopServer(false);
    // The user accounts are saved after the server has stopped.
    m_app.Server().GetUserManager().LoadSave(true);
    // The last records (the stop trace among them) reach the log before the flow is cut.
    m_pump.Flush();
    // Once the server is detached and the pump stopped, no record reaches the window.
    m_app.Server().SetTarget(nullptr);
    m_pump.Detach();
    // The threads and timers stop before the window is marked closed.
    StopScalingThread();
    m_pullClients.StopAll();
    m_pImageView->StopImageThread();
    m_pTunnelView->StopDrawingThread();
    m_diskSpaceTimer.stop();
    m_lockedFoldersTimer.stop();
    m_statusTimer.stop();
    m_bClosed = true;
    m_nExitCode = 0;
    // With m_bClosed set, this close is accepted by closeEvent.
    close();
    // Emitted last: it ends a camera-type dialog that is still waiting.
    emit programClosed();
    return true;
}

