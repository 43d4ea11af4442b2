/*
 * Main window of the picture server. On construction it builds the page bar, the stacked pages
 * with their splitters, the status bar with an online LED, the menus and the accelerators.
 * Initialize then reads settings, creates and starts the FTP server and sets up the log. Server
 * events reach the window through m_queue: its wake callback queues OnRecordsWaiting, which moves
 * records into m_backlog, and ProcessBacklog hands them in batches to the trace page, the log
 * file, statistics and received files. ScheduleIdle merges refreshes of the LED and menu states.
 * Closing the window, choosing Exit or receiving SIGTERM or SIGINT all lead to CloseProgram, which
 * saves settings, stops the server and FTP clients, and drains the last events.
 */
#include "imagetransfer/server/app/ApplicationDlg.h"

#include "imagetransfer/server/AppPaths.h"
#include "imagetransfer/server/FileUtils.h"
#include "imagetransfer/server/FtpConstants.h"
#include "imagetransfer/server/MiniDump.h"
#include "imagetransfer/server/ProgramSettings.h"
#include "imagetransfer/server/ftpclient/FTPClientThread.h"
#include "imagetransfer/server/app/AppCommands.h"
#include "imagetransfer/server/app/FTPServerApp.h"
#include "imagetransfer/server/gui/AnchorDialog.h"
#include "imagetransfer/server/gui/PageInterfaces.h"
#include "imagetransfer/server/gui/SmallDialogs.h"
#include "imagetransfer/server/gui/SplitterControl.h"
#include "imagetransfer/server/gui/SystemTray.h"
#include "imagetransfer/server/gui/TracePage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSocketNotifier>
#include <QStackedWidget>
#include <QStatusBar>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

using namespace pdcmd;

// The icons are resources of a static library: the program must pull them in itself.
static void InitPictureDropResources()
{
    Q_INIT_RESOURCE(picturedrop);
}

namespace {

// ApplyServerSettings passes this to the server as its statistics period.
constexpr int kStatisticsPeriodMs = 5000;
constexpr int kSystemIconSize = 32;   // placement keeps the window's corner this far inside the screen
constexpr int kPageBarWidth = 96;
constexpr int kLedSize = 16;
// The level that marks an error. StartServer traces its failures at this level, and Dispatch
// copies log records at this level to the statistics page.
constexpr int kTraceError = 1;

// These ids become widget object names through CAnchorDialog::ControlName.
constexpr int kPageBarId = 1031, kPageAreaId = 1003, kSeparatorId = 1044, kStatusBarId = 59393, kLedId = 61213;
// Each CSplitterControl receives one of these ids together with the program settings.
constexpr int kImageInfoSplitId = 117, kImageSplitId = 114, kTunnelInfoSplitId = 139, kTunnelSplitId = 140;

// Anchoring of the client's controls: the page bar takes its height, the page area both
// directions, and the separator its width. The row with -1 ends the list.
constexpr CAnchorEntry kClientMap[] = {
    {kPageBarId, ANCHOR_SIZE_Y},
    {kPageAreaId, ANCHOR_SIZE_X | ANCHOR_SIZE_Y},
    {kSeparatorId, ANCHOR_SIZE_X},
    {-1, 0},
};

// Menus of the pages (Part of the command table): "#" opens a popup, 0 is a separator.
constexpr MenuRow kServerMenu[] = {
    {-1, "#&Server", nullptr}, {kStartServer, "&Start", nullptr}, {kStopServer, "S&top", nullptr},
    {0, nullptr, nullptr},    {kExit, "E&xit", nullptr},
};
// The Help popup closes every menu bar, after the page's own popups.
constexpr MenuRow kHelpMenu[] = {
    {-1, "#&Help", nullptr}, {kManual, "Operating Instructions", "F1"}, {kAbout, "About PictureDrop", nullptr},
};
// BuildMenu starts the View popup at the second '#' row.
constexpr MenuRow kImageViewMenu[] = {
    {-1, "#&Image", nullptr},
    {kLoadFolder, "&Load Folder...", "Ctrl+L"},
    {kLoadImages, "Load Image(s)...", "Ctrl+O"},
    {kSaveImage, "&Save Image...", "Ctrl+S"},
    {kScreenshot, "Screenshot...", nullptr},
    {kViewXml, "View XML File", nullptr},
    {kDeleteImage, "Delete Image", "Alt+Del"},
    {0, nullptr, nullptr},
    {kCategorize, "Categorize...", "Alt+C"},
    {-1, "#&View", nullptr},
    {kXmlOverlay, "XML Overlay", "Alt+X"},
    {kFullScreen, "Full Screen", "F11"},
    {kSettings, "Settings...", nullptr},
};
// Clear View is sent to the Preview page whatever page is current.
constexpr MenuRow kPreviewMenu[] = {
    {-1, "#&Preview", nullptr},
    {kLoadFolder, "&Load Folder...", "Ctrl+L"},
    {kLoadImages, "Load Image(s)...", "Ctrl+O"},
    {kClearView, "Clear View", "Ctrl+Del"},
};
// Synchronize becomes a checkable entry when BuildMenu builds it.
constexpr MenuRow kTunnelViewMenu[] = {
    {-1, "#&Tunnel", nullptr},
    {kNewTunnel, "New Tunnel...", nullptr},
    {kImportTunnel, "Import Tunnel...", nullptr},
    {kExportTunnel, "Export Tunnel...", nullptr},
    {kDeleteTunnel, "Delete Tunnel...", nullptr},
    {kSetLayout, "Set Layout...", nullptr},
    {0, nullptr, nullptr},
    {kRemoveAllUsers, "Remove All Users And Images", nullptr},
    {kSynchronize, "Synchronize", nullptr},
    {kCopyImages, "Copy Images...", nullptr},
    {kViewXml, "View Controller XML", nullptr},
    {kSaveImage, "&Save Image...", "Ctrl+S"},
};
// Configuration and account import and export are handled by their pages.
constexpr MenuRow kConfigurationMenu[] = {
    {-1, "#&Configuration", nullptr},
    {kExportConfiguration, "Export Configuration...", nullptr},
    {kImportConfiguration, "Import Configuration...", nullptr},
};
constexpr MenuRow kUserAccountsMenu[] = {
    {-1, "#&User Accounts", nullptr},
    {kExportAccounts, "Export User Accounts...", nullptr},
    {kImportAccounts, "Import User Accounts...", nullptr},
};

// A table of menu rows together with its length.
struct PageMenu {
    const MenuRow* rows;
    std::size_t count;
};

// Takes the row count from the array type.
template <std::size_t N>
constexpr PageMenu Rows(const MenuRow (&rows)[N])
{
    return {rows, N};
}

// Any menu value not listed gives a null row pointer, and BuildMenu then shows only Server and
// Help.
PageMenu PageMenuOf(int menuResource)
{
    switch (menuResource) {
    case 189: return Rows(kImageViewMenu);
    case 190: return Rows(kPreviewMenu);
    case 131: return Rows(kTunnelViewMenu);
    case 329: return Rows(kConfigurationMenu);
    case 328: return Rows(kUserAccountsMenu);
    default: return {nullptr, 0};
    }
}

// Accelerator table 125.
std::vector<AcceleratorRow> AcceleratorTable()
{
    std::vector<AcceleratorRow> rows;
    const Qt::Key digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,
                              Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0};
    // Alt plus a digit, on the main keys or the keypad, chooses categories 1 to 10, with Alt+0
    // choosing the tenth.
    for (int i = 0; i < 10; ++i) {
        rows.push_back({Qt::ALT | digits[i], kCategory1 + i});
        rows.push_back({QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, digits[i]), kCategory1 + i});
    }
    // Ctrl+1 to Ctrl+7 choose the seven pages in page-bar order.
    for (int i = 0; i < 7; ++i) {
        rows.push_back({Qt::CTRL | digits[i], kPage1 + i});
        rows.push_back({QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, digits[i]), kPage1 + i});
    }
    const AcceleratorRow fixed[] = {
        {Qt::ALT | Qt::Key_C, kCategorize},          {Qt::ALT | Qt::Key_Delete, kDeleteImage},
        {Qt::ALT | Qt::Key_X, kXmlOverlay},          {Qt::CTRL | Qt::ALT | Qt::Key_H, kHiddenParams},
        {Qt::CTRL | Qt::Key_Space, kLiveMode},       {Qt::CTRL | Qt::Key_L, kLoadFolder},
        {Qt::CTRL | Qt::Key_O, kLoadImages},         {Qt::CTRL | Qt::Key_S, kSaveImage},
        {Qt::CTRL | Qt::Key_G, kGoToImage},          {Qt::CTRL | Qt::Key_F, kFind},
        {Qt::CTRL | Qt::Key_T, kTestPattern},        {Qt::CTRL | Qt::Key_I, kInfoPanes},
        {Qt::CTRL | Qt::Key_H, kHistory},            {Qt::CTRL | Qt::Key_Z, kZoom},
        {Qt::CTRL | Qt::Key_M, kMark},               {Qt::CTRL | Qt::Key_P, kPipette},
        {Qt::CTRL | Qt::Key_Left, kPrevious},        {Qt::CTRL | Qt::Key_Right, kNext},
        {Qt::CTRL | Qt::Key_Delete, kClearView},     {QKeyCombination(Qt::Key_F5), kRefresh},
        {QKeyCombination(Qt::Key_F11), kFullScreen}, {QKeyCombination(Qt::Key_F1), kManual},
    };
    // The fixed shortcuts come after the digit rows.
    rows.insert(rows.end(), std::begin(fixed), std::end(fixed));
    return rows;
}

// SIGTERM and SIGINT reach the window through a socket pair, outside the signal handler.
int g_signalPipe[2] = {-1, -1};

// Runs inside the signal handler and only writes one byte to the socket pair, since write is
// async-signal-safe and Qt calls are not. The notifier then runs CloseProgram on the window's
// thread. A failed write is ignored.
void OnStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] auto n = ::write(g_signalPipe[1], &byte, 1);
}

// Lower-cases each byte; the result is the key of m_ftpClients. The unsigned char cast keeps bytes
// above 127 out of the negative range, where tolower is undefined.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The LED images come from the resources loaded by InitPictureDropResources.
QPixmap Led(bool online)
{
    return QPixmap(online ? QStringLiteral(":/picturedrop/led_online.png") : QStringLiteral(":/picturedrop/led_offline.png"));
}

// Converts to whole milliseconds since the epoch, so any finer part of the time point is dropped.
QDateTime ToDateTime(std::chrono::system_clock::time_point t)
{
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
}

}  // namespace

// The command line is parsed in the initializer list so that HandleCommandLine and ReadSettings
// can use it. WA_DeleteOnClose is off, so the close() call in CloseProgram hides the window
// without destroying it.
CApplicationDlg::CApplicationDlg(CFTPServerApp& app, const std::vector<std::string>& arguments, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_commandLine(CCommandLine::Parse(arguments))
{
    InitPictureDropResources();
    CMiniDump::SetName("CApplicationDlg");
    setAttribute(Qt::WA_DeleteOnClose, false);
    BuildWindow();
}

// If CloseProgram never ran, the server and the FTP clients are stopped here. The wake callback is
// cleared so that no event is queued to a window being destroyed.
CApplicationDlg::~CApplicationDlg()
{
    if (!m_bClosed) {
        m_app.Server().SetTarget(nullptr);
        m_app.Server().Stop();
        StopAllFtpClients();
    }
    m_queue.SetWakeCallback(nullptr);
    qApp->removeEventFilter(this);
    // Default signal handling is restored before the socket pair is closed, so a late signal does
    // not write to a closed descriptor.
    if (m_pSignalNotifier) {
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGINT, SIG_DFL);
        ::close(g_signalPipe[0]);
        ::close(g_signalPipe[1]);
        g_signalPipe[0] = g_signalPipe[1] = -1;
    }
}

// The splitters receive a pointer to the program settings here, before Initialize reads those
// settings.
void CApplicationDlg::BuildWindow()
{
    setWindowTitle(QString::fromStdString(m_app.GetTitle()));
    setWindowIcon(QIcon(QStringLiteral(":/picturedrop/picturedrop.png")));
    m_pClient = new CAnchorDialog(this);
    m_pClient->resize(kMinWidth, kMinHeight - 60);
    auto* separator = new QFrame(m_pClient);
    separator->setObjectName(CAnchorDialog::ControlName(kSeparatorId));
    separator->setFrameShape(QFrame::HLine);
    // The separator is 4 pixels wider than the client, so its end never shows.
    separator->setGeometry(0, 0, kMinWidth + 4, 2);
    m_pPageBar = new QListWidget(m_pClient);
    m_pPageBar->setObjectName(CAnchorDialog::ControlName(kPageBarId));
    // The page bar sits 4 pixels below the separator. The page area starts 4 pixels to the right
    // of the bar.
    m_pPageBar->setGeometry(0, 4, kPageBarWidth, m_pClient->height() - 4);
    m_pPageBar->setViewMode(QListView::IconMode);
    m_pPageBar->setFlow(QListView::TopToBottom);
    m_pPageBar->setMovement(QListView::Static);
    m_pPageBar->setIconSize(QSize(32, 32));
    m_pPageBar->setGridSize(QSize(kPageBarWidth - 4, 64));
    m_pPageBar->setWrapping(false);
    m_pPageBar->setAutoFillBackground(true);
    m_pPageBar->setStyleSheet(QStringLiteral("QListWidget { background: rgb(128,128,128); color: white; border: none; }"));
    // One page-bar item per kPages row, so a bar row number is the same page index used by the
    // stack and by Page().
    for (const auto& row : kPages)
        new QListWidgetItem(QIcon(QString::fromLatin1(row.icon)), QString::fromLatin1(row.text), m_pPageBar);
    // A click in the bar calls OnPageBarSelection. SwitchPage blocks this signal while it moves
    // the row itself.
    connect(m_pPageBar, &QListWidget::currentRowChanged, this, [this](int row) { OnPageBarSelection(row); });

    m_pPageArea = new QStackedWidget(m_pClient);
    m_pPageArea->setObjectName(CAnchorDialog::ControlName(kPageAreaId));
    m_pPageArea->setGeometry(kPageBarWidth + 4, 4, m_pClient->width() - kPageBarWidth - 4, m_pClient->height() - 4);

    // Pages in the start order: 207, 273, 306, 184, 103, 273, 306, 204, 205, 206.
    const CProgramSettings* settings = &m_app.Settings();
    // The trace page is a CTracePage; every other page is a CPendingPage named after the page.
    m_pImageView = new CPendingPage(QStringLiteral("Image View"));
    m_pImageCode = new CPendingPage(QStringLiteral("Code Information"));
    m_pImageParcel = new CPendingPage(QStringLiteral("Parcel Information"));
    m_pPreview = new CPendingPage(QStringLiteral("Preview"));
    m_pTunnelView = new CPendingPage(QStringLiteral("Tunnel View"));
    m_pTunnelCode = new CPendingPage(QStringLiteral("Tunnel Code Information"));
    m_pTunnelParcel = new CPendingPage(QStringLiteral("Tunnel Parcel Information"));
    m_pConfiguration = new CPendingPage(QStringLiteral("Configuration"));
    m_pTrace = new CTracePage;
    m_pTrace->setObjectName(QStringLiteral("Server Trace"));
    m_pStatistics = new CPendingPage(QStringLiteral("Statistics"));
    m_pUserAccounts = new CPendingPage(QStringLiteral("User Accounts"));
    // The received-files page is a hidden child of the window and not part of the page area. It
    // receives only the file events from Dispatch.
    m_pReceived = new CPendingPage(QStringLiteral("Received Files"), this);
    m_pReceived->hide();

    m_pImageInfoSplit = new CSplitterControl(kImageInfoSplitId, settings);
    m_pImageSplit = new CSplitterControl(kImageSplitId, settings);
    m_pTunnelInfoSplit = new CSplitterControl(kTunnelInfoSplitId, settings);
    m_pTunnelSplit = new CSplitterControl(kTunnelSplitId, settings);
    for (auto* s : {m_pImageInfoSplit, m_pImageSplit, m_pTunnelInfoSplit, m_pTunnelSplit})
        s->resize(m_pPageArea->size());
    // Each info splitter holds the parcel and code information, and is itself the second pane of
    // its view's splitter.
    m_pImageInfoSplit->SetVerticalPanes(m_pImageParcel, m_pImageCode, 200, 400);
    m_pImageSplit->SetHorizontalPanes(m_pImageView, m_pImageInfoSplit, 400, 120);
    m_pTunnelInfoSplit->SetVerticalPanes(m_pTunnelParcel, m_pTunnelCode, 200, 400);
    m_pTunnelSplit->SetHorizontalPanes(m_pTunnelView, m_pTunnelInfoSplit, 400, 120);
    // This order must match kPages: the stack index equals the page-bar row and the offset of the
    // kPage command.
    for (QWidget* page : std::initializer_list<QWidget*> {m_pImageSplit, m_pPreview, m_pTunnelSplit, m_pConfiguration,
                                                           m_pUserAccounts, m_pTrace, m_pStatistics})
        m_pPageArea->addWidget(page);
    setCentralWidget(m_pClient);
    // The layout is initialised only after the client has become the central widget.
    m_pClient->InitLayout(false);

    statusBar()->setObjectName(CAnchorDialog::ControlName(kStatusBarId));
    m_pStatusText = new QLabel(this);
    statusBar()->addWidget(m_pStatusText, 1);
    m_pLed = new QLabel(this);
    m_pLed->setObjectName(CAnchorDialog::ControlName(kLedId));
    m_pLed->setFixedSize(kLedSize, kLedSize);
    m_pLed->setToolTip(tr("Online LED"));
    statusBar()->addPermanentWidget(m_pLed);
    // The LED starts offline; a successful StartServer turns it on.
    SetLed(false);
    BuildAccelerators();
    // The menus start with those of page 0 until Initialize switches to the saved start page.
    BuildMenu(0);
    setMinimumSize(kMinWidth, kMinHeight);

    m_pTrace->m_setStatusText = [this](const QString& text) { SetStatusText(text); };
    // A change of trace level is applied through kApplyConfiguration. The call is queued so that
    // it runs after the trace page's own handler has returned.
    m_pTrace->m_onLevelFilterChanged = [this] {
        QMetaObject::invokeMethod(this, [this] { OnCommand(kApplyConfiguration); }, Qt::QueuedConnection);
    };
}

void CApplicationDlg::BuildAccelerators()
{
    // Installs one window-wide action per shortcut in the table. A second call would install every
    // shortcut again.
    for (const auto& row : AcceleratorTable()) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(row.keys));
        action->setShortcutContext(Qt::WindowShortcut);
        const int command = row.command;
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
        addAction(action);
        m_accelerators.push_back(action);
    }
}

// Rebuilds the whole menu bar for a kPages index: Server first, then the page's popups, then Help.
// An idle refresh follows so the new entries get their enabled state.
void CApplicationDlg::BuildMenu(int pageIndex)
{
    menuBar()->clear();
    m_menuActions.clear();
    auto addRows = [this](const MenuRow* rows, std::size_t count) {
        QMenu* menu = nullptr;
        for (std::size_t i = 0; i < count; ++i) {
            const MenuRow& row = rows[i];
            // Rows met before the first '#' row have no popup to go into and are skipped.
            if (row.text && row.text[0] == '#') {
                menu = menuBar()->addMenu(tr(row.text + 1));
            } else if (!menu) {
                continue;
            } else if (row.command == 0) {
                menu->addSeparator();
            } else {
                // The key is shown beside the text; the accelerator table does the work.
                QString text = tr(row.text);
                if (row.key)
                    text += QStringLiteral("\t") + QString::fromLatin1(row.key);
                QAction* action = menu->addAction(text);
                const int command = row.command;
                connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
                // When a command appears twice, only its last action stays in the map used by
                // Refresh.
                m_menuActions[command] = action;
                if (command == kSynchronize)
                    action->setCheckable(true);
            }
        }
    };
    addRows(kServerMenu, std::size(kServerMenu));
    const PageMenu page = PageMenuOf(kPages[static_cast<std::size_t>(pageIndex)].menu);
    if (page.rows)
        addRows(page.rows, page.count);
    addRows(kHelpMenu, std::size(kHelpMenu));
    ScheduleIdle();
}

// Returns the top-level titles without '&', joined with '|'.
QString CApplicationDlg::MenuTitles() const
{
    QStringList titles;
    for (QAction* a : menuBar()->actions())
        titles << a->text().remove('&');
    return titles.join('|');
}

// Second phase after construction. The command line is handled first, then Configuration.ini and
// the program settings are read; the server, the log and the tray are set up after that, the
// server is started, and only then is the window shown. Returns false if CloseProgram has already
// run.
bool CApplicationDlg::Initialize()
{
    HandleCommandLine();
    ReadSettings();

    CFTPServer& server = m_app.Server();
    m_queue.SetKeepHistory(false);
    // The callback only queues OnRecordsWaiting through the event loop, so records are handled on
    // the window's thread whichever thread wakes the queue.
    m_queue.SetWakeCallback([this] {
        QMetaObject::invokeMethod(this, [this] { OnRecordsWaiting(); }, Qt::QueuedConnection);
    });
    CUserManager& users = server.GetUserManager();
    const std::string appData = m_app.GetAppDataFolder();
    // Without an app-data folder, the users file path stays empty.
    users.SetUsersIniPath(appData.empty() ? std::string() : appData + "Users.ini");
    users.SetServiceCredentials(m_app.Settings().GetServiceCredentials());
    // The queue and its wake callback are ready before the server is given the queue.
    server.Create(&m_queue);
    // The anonymous account is set up only when a data folder exists, in its "anonymous"
    // subfolder.
    if (const std::string data = apppaths::GetDataFolder(); !data.empty())
        EnsureAnonymousAccount(users, m_app.Settings().m_sAnonymousPasswordHash, data + "anonymous");

    ApplyImageInfoPanes();
    ApplyTunnelInfoPanes();

    // A log folder that is empty or does not exist falls back to the default. A trailing '/' is
    // added because the log opens its file in the folder part of the path; for example, "logs"
    // becomes "logs/".
    std::string logFolder = m_config.m_sLogFolder;
    if (logFolder.empty() || !FolderExists(logFolder))
        logFolder = apppaths::GetDefaultLogFolder();
    if (!logFolder.empty() && logFolder.back() != '/')
        logFolder += '/';
    m_app.SetLogSettings(m_config.m_nLogLevel, logFolder);

    m_pTrace->SetLevelFilter(m_app.Settings().m_nTraceLevel);
    m_pTray = std::make_unique<CSystemTray>();
    m_pTray->m_postCommand = [this](int command) {
        QMetaObject::invokeMethod(this, [this, command] { OnCommand(command); }, Qt::QueuedConnection);
    };
    // Whether the tray icon was created decides later whether a minimised start hides the window
    // or only minimises it.
    const bool trayCreated = m_pTray->Create(windowIcon());
    AccountsChanged();
    // A failed start is only traced, and initialisation carries on.
    StartServer();

    if (m_config.m_bAlwaysOnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ApplyPlacement();
    SwitchPage(m_app.Settings().m_nStartPage);
    // From here on, page shortcuts and page-bar clicks take effect.
    m_bInitialised = true;
    // An image path on the command line opens in the Image View and sets the current folder to the
    // image's folder.
    if (!m_commandLine.imagePath.empty()) {
        SwitchPage(kPages[kImageView].templateId);
        m_sCurrentPath = GetFolderPath(m_commandLine.imagePath);
        m_pImageView->OnMessage(kOpenImage, {m_commandLine.imagePath});
    }

    // The timer handlers call hooks that may be unset; the periods come from m_periods.
    connect(&m_diskSpaceTimer, &QTimer::timeout, this, [this] {
        if (m_onDiskSpaceTimer)
            m_onDiskSpaceTimer();
    });
    connect(&m_lockedFoldersTimer, &QTimer::timeout, this, [this] { m_app.RetryLockedFolders(); });
    connect(&m_statusTimer, &QTimer::timeout, this, [this] {
        if (m_onStatusTimer)
            m_onStatusTimer();
    });
    m_statusTimer.start(m_periods.statusReportMs);
    m_diskSpaceTimer.start(m_periods.diskSpaceMs);
    m_lockedFoldersTimer.start(m_periods.lockedFoldersMs);

    // The application-wide filter sees key presses of every widget; eventFilter acts only on those
    // in this window.
    qApp->installEventFilter(this);
    InstallSignalHandlers();

    // A minimised start with a tray leaves m_bVisible false and calls no show, so the window stays
    // hidden. Without a tray the window is minimised and a trace says why. Otherwise the saved
    // frame status is restored: 3 maximises and 2 minimises, unless the window is aligned right.
    if (m_commandLine.startMinimized && trayCreated) {
        m_bVisible = false;
    } else if (m_commandLine.startMinimized) {
        Trace(2, tr("No notification area on this desktop: PictureDrop starts minimised instead of hidden."));
        showMinimized();
    } else {
        const int status = m_app.Settings().m_nFrameStatus;
        if (status == 3 && !m_config.m_bAlignRight)
            showMaximized();
        else if (status == 2 && !m_config.m_bAlignRight)
            showMinimized();
        else
            show();
    }
    ScheduleIdle();
    return !m_bClosed;
}

// Help and each invalid word produce their own modal box before any settings are read.
void CApplicationDlg::HandleCommandLine()
{
    const QString help = QString::fromStdString(CCommandLine::HelpText());
    if (m_commandLine.showHelp)
        QMessageBox::information(this, QStringLiteral("PictureDrop"), help);
    for (const auto& word : m_commandLine.invalid)
        QMessageBox::warning(this, QStringLiteral("PictureDrop"), QString::fromStdString(CCommandLine::InvalidText(word)));
}

// The camera-type chooser is set before the configuration is read. A port given on the command
// line replaces the configured one and is flagged as coming from the command line. An empty
// Configuration.ini path skips the file.
void CApplicationDlg::ReadSettings()
{
    m_config.m_chooseCameraType = [](int preselected) { return CChooseCameraTypeDialog::Ask(preselected); };
    if (m_commandLine.port >= 0) {
        m_config.m_bPortFromCommandLine = true;
        m_config.m_nPort = m_commandLine.port;
    }
    const std::string configPath = m_app.GetAppDataFile("Configuration.ini", false);
    if (!configPath.empty())
        m_config.ReadWriteConfiguration(false, configPath);
    CProgramSettings& s = m_app.Settings();
    s.Read();
    m_nShowDiagnostics = s.m_bShowDiagnostics;
    m_sCurrentPath = s.m_sCurrentPath;
    m_sCurUser = s.m_sCurUser;
    m_sFtpRoot = s.m_sFtpRoot;
}

// Right alignment fills the work area's height at its right edge with the minimum width. Otherwise
// the saved frame is shifted by the work area and clamped. For example, on a 1920-wide screen with
// its work area at 0, a saved left of 5000 gives min(5000, 1920 - 32) = 1888. Width and height
// never fall below the minimum size.
void CApplicationDlg::ApplyPlacement()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024 by 768 area is assumed.
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect full = screen ? screen->geometry() : work;
    if (m_config.m_bAlignRight) {
        setGeometry(QRect(QPoint(work.right() + 1 - kMinWidth, 0), QPoint(work.right(), work.bottom())));
        return;
    }
    const CProgramSettings& s = m_app.Settings();
    const int left = std::min(s.m_nFrameLeft + work.left(), full.width() - kSystemIconSize);
    const int top = std::min(s.m_nFrameTop + work.top(), full.height() - kSystemIconSize);
    const int width = std::max(kMinWidth, s.m_nFrameRight - s.m_nFrameLeft);
    const int height = std::max(kMinHeight, s.m_nFrameBottom - s.m_nFrameTop);
    setGeometry(left, top, width, height);
}

// The parcel pane shows only for camera type 1 when the settings allow it; otherwise the code pane
// takes the whole info area. With diagnostics off, the view is maximised so that the info panes
// are hidden.
void CApplicationDlg::ApplyImageInfoPanes()
{
    const bool parcel = m_config.m_nCameraType == 1 && m_app.Settings().ShowParcelInfo(m_config.m_nCameraType) != 0;
    if (parcel)
        m_pImageInfoSplit->RestoreVertical();
    else
        m_pImageInfoSplit->MaximizeRight();
    if (m_nShowDiagnostics)
        m_pImageSplit->RestoreHorizontal();
    else
        m_pImageSplit->MaximizeTop();
}

void CApplicationDlg::ApplyTunnelInfoPanes()
{
    // The Tunnel View's controller flag comes with that page; until then the view fills its splitter.
    m_pTunnelSplit->MaximizeTop();
}

// Refills the trace page's user filter with the current account names.
void CApplicationDlg::AccountsChanged()
{
    std::vector<CUser> accounts;
    m_app.Server().GetUserManager().GetUserList(accounts);
    std::vector<std::string> names;
    for (const auto& a : accounts)
        names.push_back(a.m_sName);
    m_pTrace->FillUserFilter(names);
}

// Searches kPages linearly and returns -1 when no page has that template id.
int CApplicationDlg::IndexOfTemplate(int templateId) const
{
    for (std::size_t i = 0; i < kPages.size(); ++i)
        if (kPages[i].templateId == templateId)
            return static_cast<int>(i);
    return -1;
}

// Only the pages that take commands are returned; the trace page and unknown indexes give null.
// Callers either test the result or ask only for listed indexes.
CPendingPage* CApplicationDlg::Page(int index) const
{
    switch (index) {
    case kImageView: return m_pImageView;
    case kPreview: return m_pPreview;
    case kTunnelView: return m_pTunnelView;
    case kConfiguration: return m_pConfiguration;
    case kUserAccounts: return m_pUserAccounts;
    case kStatistics: return m_pStatistics;
    default: return nullptr;
    }
}

// An unknown template id only lays out the client again. Otherwise the Image View is told it is
// being left before the stack changes and told it is shown afterwards. The page-bar row moves with
// its signals blocked so that OnPageBarSelection is not called again. The menus are then rebuilt
// for the new page.
void CApplicationDlg::SwitchPage(int templateId)
{
    const int index = IndexOfTemplate(templateId);
    if (index < 0) {
        m_pClient->UpdateLayout(m_pClient->width(), m_pClient->height());
        return;
    }
    // m_nCurrentPage keeps the template id, which is saved as the start page; m_nCurrentIndex
    // keeps the stack index.
    m_nCurrentPage = templateId;
    if (templateId != kPages[kImageView].templateId && m_nCurrentIndex == kImageView)
        m_pImageView->OnLeave();
    m_pPageArea->setCurrentIndex(index);
    if (index == kImageView)
        m_pImageView->OnShow();
    m_nCurrentIndex = index;
    {
        const QSignalBlocker block(m_pPageBar);
        m_pPageBar->setCurrentRow(index);
    }
    BuildMenu(index);
}

// Ignores selections before initialisation, negative rows and the page already shown.
void CApplicationDlg::OnPageBarSelection(int index)
{
    if (!m_bInitialised || index < 0 || index == m_nCurrentIndex)
        return;
    // Leaving Configuration or User Accounts with unapplied changes asks whether to apply them.
    // The page switches whatever the answer.
    for (const int editing : {int(kConfiguration), int(kUserAccounts)}) {
        CPendingPage* page = Page(editing);
        if (m_nCurrentIndex == editing && page->HasUnappliedChanges() &&
            QMessageBox::question(this, QStringLiteral("PictureDrop"), tr("Apply changes?"),
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            page->ApplyChanges();
    }
    SwitchPage(kPages[static_cast<std::size_t>(index)].templateId);
}

// The lambda fills the server's settings from both the configuration file values and the program
// settings; the hidden values are cast to int.
void CApplicationDlg::ApplyServerSettings()
{
    // All settings reach the server here, on the window's thread, while it is stopped.
    const CProgramSettings& s = m_app.Settings();
    m_app.Server().ChangeSettings([&](CFtpSettings& server) {
        server.m_nPort = m_config.m_nPort;
        server.m_nMaxUsers = m_config.m_nMaxUsers;
        server.m_nTimeout = m_config.m_nConnectionTimeout;
        server.m_nReceiveBuffer = m_config.m_nRcvBufferSize;
        server.m_nStatisticsPeriod = kStatisticsPeriodMs;
        server.m_bPathSetByServer = m_config.m_nPathSetBy == 1;
        server.m_sBindAddress = s.m_sBindAddress;
        server.m_nPasvPortMin = s.m_nPasvPortMin;
        server.m_nPasvPortMax = s.m_nPasvPortMax;
        server.m_nWriteTimeWarning = static_cast<int>(m_hidden.writeTimeWarning);
        server.m_nForcedWriteDelay = static_cast<int>(m_hidden.forcedWriteDelay);
        server.m_bDiscardReceivedData = m_hidden.discardReceivedData;
    });
}

// A server that is already running counts as success and keeps its settings. A failed start traces
// the port and the reason at error level and leaves the LED off.
bool CApplicationDlg::StartServer()
{
    CFTPServer& server = m_app.Server();
    if (server.IsRunning())
        return true;
    ApplyServerSettings();
    const bool started = server.Start();
    if (!started)
        Trace(kTraceError, tr("Cannot start the FTP server on port %1: %2")
                               .arg(m_config.m_nPort)
                               .arg(QString::fromStdString(server.GetStartError())));
    SetLed(started);
    ScheduleIdle();
    return started;
}

// When m_askPassword is set it replaces the dialog. Both check the entry with CheckAccessPassword.
bool CApplicationDlg::AskPassword()
{
    const auto check = [this](const std::string& entry) { return m_app.Settings().CheckAccessPassword(entry); };
    if (m_askPassword)
        return m_askPassword(check) == QDialog::Accepted;
    CEnterPasswordDialog dialog(check, this);
    return dialog.exec() == QDialog::Accepted;
}

// The password is asked only when askPassword is true and protection is on; CloseProgram passes
// false. A refused password leaves the server running and returns false.
bool CApplicationDlg::StopServer(bool askPassword)
{
    if (askPassword && m_config.m_bPwdProtection && !AskPassword())
        return false;
    m_app.Server().Stop();
    // The stop trace is posted before the LED is switched off.
    m_app.Server().PostTrace(-1, CFTPServerApp::kAppName, 2, 2, "Stopped PictureDrop server.");
    SetLed(false);
    ScheduleIdle();
    return true;
}

// m_bLedOnline lets Refresh notice a server that has stopped without StopServer. The tray tooltip
// follows the LED once the tray exists.
void CApplicationDlg::SetLed(bool online)
{
    m_bLedOnline = online;
    m_pLed->setPixmap(Led(online));
    m_pLed->setProperty("online", online);
    if (m_pTray)
        m_pTray->SetTooltipText(online ? tr("PictureDrop is online") : tr("PictureDrop is offline"));
}

void CApplicationDlg::SetStatusText(const QString& text)
{
    m_pStatusText->setText(text);
}

QString CApplicationDlg::StatusText() const
{
    return m_pStatusText->text();
}

// Window traces go out through the server's PostTrace under the application name, with the same
// level for trace and log.
void CApplicationDlg::Trace(int level, const QString& text)
{
    m_app.Server().PostTrace(-1, CFTPServerApp::kAppName, level, level, text.toStdString());
}

// Setting m_bVisible before the show keeps showEvent from hiding the window again.
void CApplicationDlg::ShowDialog()
{
    m_bVisible = true;
    showNormal();
    raise();
    activateWindow();
    if (m_nCurrentIndex == kImageView)
        m_pImageView->OnShow();
}

void CApplicationDlg::OnCommand(int command)
{
    // Ctrl+1 to Ctrl+7 choose page indexes 0 to 6, but only after Initialize has finished.
    if (command >= kPage1 && command <= kPage7) {
        const int index = command - kPage1;
        if (m_bInitialised)
            OnPageBarSelection(index);
        return;
    }
    switch (command) {
    case kStartServer: StartServer(); return;
    case kStopServer: StopServer(true); return;
    case kExit: CloseProgram(false); return;
    case kShowDialog:
    case kShowDialogTray: ShowDialog(); return;
    // The dialog works on a copy of the values; Cancel leaves all of them unchanged.
    case kHiddenParams: {
        if (!AskPassword())
            return;
        CHiddenParams values = m_hidden;
        values.testYValue = m_nTestYValue != 0;
        values.tiffScaling = m_app.Settings().m_bTiffScaling != 0;
        CHiddenParamsDialog dialog(values, this);
        dialog.m_onScaleTiff = [this] { OnCommand(kScaleTiff); };
        if (dialog.exec() != QDialog::Accepted)
            return;
        m_hidden = dialog.Values();
        m_nTestYValue = m_hidden.testYValue;
        m_app.Settings().m_bTiffScaling = m_hidden.tiffScaling;
        if (m_app.Server().IsRunning())
            SetStatusText(tr("The new disk settings take effect when the server starts again."));
        return;
    }
    case kAbout: {
        CAboutDialog about(QString::fromStdString(m_app.GetVersionText()), this);
        about.exec();
        return;
    }
    case kManual: {
        const QString manual = QString::fromStdString(GetProgramFolder()) + "PictureDrop_Operating_Instructions.pdf";
        if (!QFileInfo::exists(manual))
            QMessageBox::critical(this, tr("Error"), tr("Cannot find the document."));
        else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
            QMessageBox::critical(this, tr("Error"), tr("Cannot open document. Please make sure that a PDF reader is installed."));
        return;
    }
    case kInfoPanes:
        if (m_nCurrentIndex == kImageView) {
            m_nShowDiagnostics = !m_nShowDiagnostics;
            ApplyImageInfoPanes();
        } else if (m_nCurrentIndex == kTunnelView) {
            ApplyTunnelInfoPanes();
        }
        return;
    case kTunnelInfoPanes: ApplyTunnelInfoPanes(); return;
    // The trace level filter is stored and the settings written before the configuration page
    // applies its own changes.
    case kApplyConfiguration:
        m_app.Settings().m_nTraceLevel = m_pTrace->GetLevelFilter();
        m_app.Settings().Write();
        m_pConfiguration->OnCommand(command);
        return;
    case kAccountsChanged: AccountsChanged(); return;
    case kFind:
    case kReloadColumns:
    case kScaleTiff:  // the scaling thread comes with the image issues; until then nothing to scale
        return;
    default: ForwardToPage(command); return;
    }
}

// Tunnel, configuration and account commands go to their own page whatever page is shown. View
// commands go only to the current page, and only when it is one that takes them.
void CApplicationDlg::ForwardToPage(int command)
{
    const bool categories = command >= kCategory1 && command <= kCategory10;
    switch (command) {
    case kLoadFolder:
    case kLoadImages:
        if (m_nCurrentIndex == kImageView || m_nCurrentIndex == kPreview)
            Page(m_nCurrentIndex)->OnCommand(command);
        return;
    case kSaveImage:
    case kViewXml:
    case kGoToImage:
    case kPrevious:
    case kNext:
        if (m_nCurrentIndex == kImageView || m_nCurrentIndex == kTunnelView)
            Page(m_nCurrentIndex)->OnCommand(command);
        return;
    case kLiveMode:
    case kHistory:
        // History reaches the page as kCreateHistory. The <= test covers the view pages, which
        // come first in the page order.
        if (m_nCurrentIndex <= kTunnelView)
            Page(m_nCurrentIndex)->OnCommand(command == kHistory ? kCreateHistory : command);
        return;
    case kClearView: m_pPreview->OnCommand(command); return;
    case kNewTunnel:
    case kImportTunnel:
    case kExportTunnel:
    case kDeleteTunnel:
    case kSetLayout:
    case kRemoveAllUsers:
    case kSynchronize:
    case kCopyImages: m_pTunnelView->OnCommand(command); return;
    case kExportConfiguration:
    case kImportConfiguration: m_pConfiguration->OnCommand(command); return;
    case kExportAccounts:
    case kImportAccounts: m_pUserAccounts->OnCommand(command); return;
    default:
        // Refresh, zoom, mark, pipette, test pattern, screenshot, overlay, full screen, settings,
        // categories and delete all belong to the Image View.
        if (categories || command > 0)
            m_pImageView->OnCommand(command);
        return;
    }
}

void CApplicationDlg::OnWindowMessage(int message, const std::vector<std::string>& texts)
{
    switch (message) {
    case kDrawingDone: m_pTunnelView->OnMessage(message, texts); return;
    case kShowImageList:
    case kShowImageAtToken:
        SwitchPage(kPages[kImageView].templateId);
        m_pImageView->OnMessage(message, texts);
        return;
    case kLoadIntoUserCell:
    case kGoToToken:
    case kLoadTunnelReadings:
        SwitchPage(kPages[kTunnelView].templateId);
        m_pTunnelView->OnMessage(message, texts);
        return;
    default: return;
    }
}

// Account names are compared without case: "Cam1" and "cam1" find the same client.
bool CApplicationDlg::HasFtpClient(const std::string& accountName) const
{
    return m_ftpClients.count(Lower(accountName)) != 0;
}

// Accounts without directories get no client. Any client with the same name is stopped first. A
// client that fails to start is not stored, and statistics hear only of clients that have started.
void CApplicationDlg::StartFtpClient(const CUser& account)
{
    if (account.m_directories.empty())
        return;
    StopFtpClient(account.m_sName);
    auto client = CFTPClientThread::CreateForAccount(account, &m_queue);
    client->SetDiscardReceivedData(m_hidden.discardReceivedData);
    if (!client->Start())
        return;
    m_pStatistics->OnMessage(kStartFtpClient, {account.m_sName, account.m_sCameraAddress});
    m_ftpClients[Lower(account.m_sName)] = std::move(client);
}

// Statistics are told before the client stops; the map entry is erased afterwards.
void CApplicationDlg::StopFtpClient(const std::string& accountName)
{
    const auto it = m_ftpClients.find(Lower(accountName));
    if (it == m_ftpClients.end())
        return;
    m_pStatistics->OnMessage(kStopFtpClient, {accountName});
    // Every wait of the client is bounded, so the stop is too.
    it->second->Stop();
    m_ftpClients.erase(it);
}

// Stops every client in turn and then empties the map, without sending statistics messages.
void CApplicationDlg::StopAllFtpClients()
{
    for (auto& [name, client] : m_ftpClients)
        client->Stop();
    m_ftpClients.clear();
}

// Runs on the window's thread after a wake. It takes every record queued so far and handles the
// first batch.
void CApplicationDlg::OnRecordsWaiting()
{
    for (auto& e : m_queue.Drain())
        m_backlog.push_back(std::move(e));
    ProcessBacklog();
}

// Handles at most kRecordsPerTurn records per call and queues itself once if records remain. Two
// and a half batches therefore take three turns, with input and painting in between. The flag is
// cleared on entry so that the queued call can post the next turn.
void CApplicationDlg::ProcessBacklog()
{
    m_bBacklogPosted = false;
    for (int handled = 0; handled < kRecordsPerTurn && !m_backlog.empty(); ++handled) {
        Dispatch(m_backlog.front());
        m_backlog.pop_front();
    }
    if (!m_backlog.empty() && !m_bBacklogPosted) {
        // Yield to input and painting before the next batch.
        m_bBacklogPosted = true;
        QMetaObject::invokeMethod(this, [this] { ProcessBacklog(); }, Qt::QueuedConnection);
    }
    ScheduleIdle();
}

// Trace records go to the trace page with their trace level, and to the log with their log level
// and event time. Records at error log level also go to statistics. Connection and counter events
// go to statistics, file events to the received-files page, and anything else is dropped.
void CApplicationDlg::Dispatch(const CServerEvent& e)
{
    switch (e.code) {
    case kEventTrace: {
        const QDateTime time = ToDateTime(e.time);
        m_pTrace->AddTrace(&time, QString::fromStdString(e.userName), QString::fromStdString(e.text), e.traceLevel);
        m_app.Log().Write(e.userName, e.text, e.logLevel, &e.time);
        if (e.logLevel == kTraceError)
            m_pStatistics->OnServerEvent(e);
        return;
    }
    case kEventClientConnected:
    case kEventClientDisconnected:
    case kEventCounter: m_pStatistics->OnServerEvent(e); return;
    case kEventFileReceived:
    case kEventFileRenamed: m_pReceived->OnServerEvent(e); return;
    default: return;
    }
}

// Any number of calls before the event loop turns lead to a single Refresh.
void CApplicationDlg::ScheduleIdle()
{
    if (m_bIdlePosted)
        return;
    m_bIdlePosted = true;
    QTimer::singleShot(0, this, [this] {
        m_bIdlePosted = false;
        Refresh();
    });
}

// Switches the LED off if the server has stopped by itself. Start and Stop are enabled by the
// server state and other entries by the current page; on the trace page those entries keep their
// state.
void CApplicationDlg::Refresh()
{
    const bool running = m_app.Server().IsRunning();
    if (!running && m_bLedOnline)
        SetLed(false);
    for (const auto& [command, action] : m_menuActions) {
        if (command == kStartServer)
            action->setEnabled(!running);
        else if (command == kStopServer)
            action->setEnabled(running);
        else if (CPendingPage* page = Page(m_nCurrentIndex))
            action->setEnabled(page->IsCommandEnabled(command));
    }
    m_pTrace->Refresh();
}

// Filters key presses anywhere in this window. Up, Down, Page Up, Page Down, Home, End and plain
// Left or Right are swallowed. Ctrl+Left and Ctrl+Right pass through for the Previous and Next
// shortcuts.
bool CApplicationDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Widgets of other windows, such as dialogs, keep their normal key handling.
    if (!widget || widget->window() != this)
        return QMainWindow::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Neither closes the window: both move on like Tab.
        focusNextChild();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (key->modifiers() & Qt::ControlModifier)
            return QMainWindow::eventFilter(watched, event);
        return true;
    default: return QMainWindow::eventFilter(watched, event);
    }
}

// Minimising while a tray icon exists hides the window to the tray. The hide is queued so that it
// happens after the state change has been handled.
void CApplicationDlg::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_pTray && m_pTray->IsCreated()) {
        m_bVisible = false;
        QTimer::singleShot(0, this, [this] { hide(); });
    }
}

// While the window is meant to stay hidden, a show is undone on the next turn unless ShowDialog
// has set m_bVisible by then.
void CApplicationDlg::showEvent(QShowEvent* event)
{
    if (!m_bVisible) {
        QTimer::singleShot(0, this, [this] {
            if (!m_bVisible)
                hide();
        });
    }
    QMainWindow::showEvent(event);
}

// The close button never closes the window directly. It queues CloseProgram, which may ask for a
// password, and only the close() made by CloseProgram is accepted.
void CApplicationDlg::closeEvent(QCloseEvent* event)
{
    if (m_bClosed) {
        event->accept();
        return;
    }
    event->ignore();
    QMetaObject::invokeMethod(this, [this] { CloseProgram(false); }, Qt::QueuedConnection);
}

// Stores the normal, unmaximised geometry as left, top, right and bottom, with right = left +
// width, so ApplyPlacement gets the width back as right - left. Frame status is 3 when maximised,
// 2 when minimised and 1 otherwise.
void CApplicationDlg::SaveAtClosing()
{
    CProgramSettings& s = m_app.Settings();
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    s.m_nFrameStatus = isMaximized() ? 3 : isMinimized() ? 2 : 1;
    s.m_nFrameLeft = normal.left();
    s.m_nFrameTop = normal.top();
    s.m_nFrameRight = normal.left() + normal.width();
    s.m_nFrameBottom = normal.top() + normal.height();
    s.m_bShowDiagnostics = m_nShowDiagnostics;
    s.m_nStartPage = m_nCurrentPage;
    s.m_nTraceLevel = m_pTrace->GetLevelFilter();
    s.m_sCurrentPath = m_sCurrentPath;
    s.m_sCurUser = m_sCurUser;
    s.m_sFtpRoot = m_sFtpRoot;
    s.Write();
    const std::string configPath = m_app.GetAppDataFile("Configuration.ini", false);
    if (!configPath.empty())
        m_config.ReadWriteConfiguration(true, configPath);
}

// Returns false if the program is already closing or closed, or if the password is refused.
// m_bClosing blocks a second entry while the password dialog is open.
bool CApplicationDlg::CloseProgram(bool fromSignal)
{
    if (m_bClosed || m_bClosing)
        return false;
    m_bClosing = true;
    if (!fromSignal && m_config.m_bPwdProtection && !AskPassword()) {
        m_bClosing = false;
        return false;
    }
    // Settings are saved and the server stopped before the final drain, so the stop trace is among
    // the records handled.
    SaveAtClosing();
    StopServer(false);
    m_app.Server().GetUserManager().LoadSave(true);
    // The last records (the stop trace among them) reach the log before the flow is cut.
    OnRecordsWaiting();
    // ProcessBacklog handles one batch per call, so it is repeated until the backlog is empty.
    // Turns queued earlier then find nothing to do.
    while (!m_backlog.empty())
        ProcessBacklog();
    // The target and the wake callback are cleared only after the drain, so no new records are
    // queued from here on.
    m_app.Server().SetTarget(nullptr);
    m_queue.SetWakeCallback(nullptr);
    StopAllFtpClients();
    m_diskSpaceTimer.stop();
    m_lockedFoldersTimer.stop();
    m_statusTimer.stop();
    // m_bClosed is set before close() so that closeEvent accepts the close.
    m_bClosed = true;
    m_nExitCode = 0;
    close();
    emit programClosed();
    return true;
}

// Runs once: an existing socket pair or a failed socketpair call leaves the default handling in
// place. The notifier reads the byte and closes without asking for a password. SA_RESTART restarts
// system calls that a signal interrupts.
void CApplicationDlg::InstallSignalHandlers()
{
    if (g_signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    m_pSignalNotifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_pSignalNotifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] auto n = ::read(g_signalPipe[0], &byte, 1);
        CloseProgram(true);
    });
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
