/*
 * Builds the main window's menus and keyboard accelerators from constant tables and routes each
 * command id to the window or to one of its pages. BuildMenu rebuilds the menu bar for the current
 * page in a fixed order: the Server popup, then the page's own popups found by PageMenuOf, then
 * Help. BuildAccelerators installs the AcceleratorTable shortcuts as window-wide actions. Both
 * menu entries and shortcuts call OnCommand, which handles window-level commands itself and passes
 * the rest to ForwardToPage, which picks a page by the current page index. OnWindowMessage first
 * switches to the Image or Tunnel View and then delivers the message to it.
 */
#include "imagetransfer/server/app/ApplicationCommands.h"

#include "imagetransfer/server/FileUtils.h"
#include "imagetransfer/server/app/ApplicationDlg.h"
#include "imagetransfer/server/app/FTPServerApp.h"
#include "imagetransfer/server/app/SettingsTransfer.h"
#include "imagetransfer/server/gui/PageInterfaces.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"
#include "imagetransfer/viewer/gui/PreviewPage.h"
#include "imagetransfer/viewer/gui/TunnelViewPage.h"
#include "imagetransfer/server/gui/SmallDialogs.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>

using namespace pdcmd;

namespace {

// Menus of the pages, from the command table: "#" opens a popup, 0 is a separator.
constexpr MenuRow kServerMenu[] = {
    {-1, "#&Server", nullptr}, {kStartServer, "&Start", nullptr}, {kStopServer, "S&top", nullptr},
    {0, nullptr, nullptr},    {kExit, "E&xit", nullptr},
};
// In every table, a row with command -1 and a '#' title starts a popup. The third field is only
// the key label shown at the right of the entry; the shortcut itself comes from AcceleratorTable.
constexpr MenuRow kHelpMenu[] = {
    {-1, "#&Help", nullptr}, {kManual, "Operating Instructions", "F1"}, {kAbout, "About PictureDrop", nullptr},
};
// This table holds two popups, Image and View. The second '#' row makes BuildMenu start a new
// popup, so the rows after it go under View.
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
constexpr MenuRow kPreviewMenu[] = {
    {-1, "#&Preview", nullptr},
    {kLoadFolder, "&Load Folder...", "Ctrl+L"},
    {kLoadImages, "Load Image(s)...", "Ctrl+O"},
    {kClearView, "Clear View", "Ctrl+Del"},
};
// BuildMenu makes the Synchronize entry checkable, and OnCommand flips the tunnel's synchronized
// state when it is chosen.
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

// Pairs a table with a length deduced from its array type, so a row added to a table is counted
// without editing any number.
template <std::size_t N>
constexpr PageMenu Rows(const MenuRow (&rows)[N])
{
    return {rows, N};
}

}  // namespace

namespace pdcmd {

// Maps a page's menu value from kPages to that page's popups. Any other value, such as that of a
// page without menus, gives a null row pointer, which BuildMenu skips so that only Server and Help
// appear.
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

// Builds the shortcut list in three parts. For each digit, Alt and Alt+keypad choose categories 1
// to 10, with key 0 standing for category 10. Ctrl and Ctrl+keypad with digits 1 to 7 choose pages
// 1 to 7. The fixed shortcuts follow.
std::vector<AcceleratorRow> AcceleratorTable()
{
    std::vector<AcceleratorRow> rows;
    const Qt::Key digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,
                              Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0};
    // For example, i = 9 pairs Key_0 with kCategory1 + 9, in both the main-keyboard and keypad
    // forms.
    for (int i = 0; i < 10; ++i) {
        rows.push_back({Qt::ALT | digits[i], kCategory1 + i});
        rows.push_back({QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, digits[i]), kCategory1 + i});
    }
    // Only the first seven digits are used here: Ctrl+1 to Ctrl+7 give kPage1 to kPage7, which
    // OnCommand turns into page indexes 0 to 6.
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
    rows.insert(rows.end(), std::begin(fixed), std::end(fixed));
    return rows;
}


}  // namespace pdcmd

// Each shortcut becomes a QAction owned by the window and active anywhere in it; m_accelerators
// keeps the actions. A second call would add every shortcut again.
void CApplicationDlg::BuildAccelerators()
{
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

// Clears the menu bar and m_menuActions, then adds Server, the popups of the page at pageIndex in
// kPages, and Help. It schedules an idle refresh so that the new actions get their enabled state.
void CApplicationDlg::BuildMenu(int pageIndex)
{
    menuBar()->clear();
    m_menuActions.clear();
    auto addRows = [this](const MenuRow* rows, std::size_t count) {
        QMenu* menu = nullptr;
        for (std::size_t i = 0; i < count; ++i) {
            const MenuRow& row = rows[i];
            // Text after the '#' becomes the popup title. Rows met before any popup exists have no
            // menu to go into and are dropped.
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
                // Refresh uses this map from command to action to enable or disable entries. When
                // a command appears in two popups, only the last action is kept.
                m_menuActions[command] = action;
                if (command == kSynchronize)
                    action->setCheckable(true);
            }
        }
    };
    addRows(kServerMenu, std::size(kServerMenu));
    // pageIndex must be a valid index into kPages; the cast does not check it.
    const PageMenu page = PageMenuOf(kPages[static_cast<std::size_t>(pageIndex)].menu);
    if (page.rows)
        addRows(page.rows, page.count);
    addRows(kHelpMenu, std::size(kHelpMenu));
    ScheduleIdle();
}

// Joins the top-level menu titles with '|' after stripping the '&' mnemonic marks. On the Image
// View this gives "Server|Image|View|Help".
QString CApplicationDlg::MenuTitles() const
{
    QStringList titles;
    for (QAction* a : menuBar()->actions())
        titles << a->text().remove('&');
    return titles.join('|');
}

// Brings the window back from the tray or from the minimised state. m_bVisible is set first so
// that the deferred hide in showEvent does not undo the show. The Image View is told it is shown
// again.
void CApplicationDlg::ShowDialog()
{
    m_bVisible = true;
    showNormal();
    raise();
    activateWindow();
    if (m_nCurrentIndex == kImageView)
        m_pImageView->OnShow();
}

// Page shortcuts map to page indexes by their offset from kPage1; for example, kPage1 + 2 gives
// index 2. They are ignored until initialisation has finished.
void CApplicationDlg::OnCommand(int command)
{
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
    // Hidden parameters need the access password. The dialog edits a copy, and only Accept writes
    // back m_hidden, the test Y flag and the TIFF scaling setting.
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
        // Server settings are applied only when StartServer starts the server, so a running server
        // keeps its old values until it is restarted.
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
        // The manual is looked up in the program folder. A missing file and a failed open produce
        // different error messages.
        const QString manual = QString::fromStdString(GetProgramFolder()) + "PictureDrop_Operating_Instructions.pdf";
        if (!QFileInfo::exists(manual))
            QMessageBox::critical(this, tr("Error"), tr("Cannot find the document."));
        else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
            QMessageBox::critical(this, tr("Error"), tr("Cannot open document. Please make sure that a PDF reader is installed."));
        return;
    }
    // On the Image View this flips the diagnostics panes, forcing them off in full screen. On the
    // Tunnel View it reapplies the tunnel panes. Other pages ignore it.
    case kInfoPanes:
        if (m_nCurrentIndex == kImageView) {
            // In full screen the panes only hide.
            m_nShowDiagnostics = m_pImageView->IsFullScreen() ? 0 : !m_nShowDiagnostics;
            ApplyImageInfoPanes();
        } else if (m_nCurrentIndex == kTunnelView) {
            ApplyTunnelInfoPanes();
        }
        return;
    case kTunnelInfoPanes: ApplyTunnelInfoPanes(); return;
    case kApplyConfiguration: ApplyConfigurationPage(); return;
    case kAccountsChanged: AccountsChanged(); return;
    case kReloadColumns: ReloadInfoColumns(); return;
    case kSettings: ShowVisualSettings(); return;
    case kShowInImageView: ShowPreviewInImageView(); return;
    case kShowTunnelHandOver: ShowTunnelHandOver(); return;
    case kRemoveAllUsers:
        // Clearing the tunnel happens only when the user answers Yes.
        if (QMessageBox::question(this, QStringLiteral("PictureDrop"), tr("Clear Tunnel View?"),
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            m_pTunnelView->ClearTunnel();
        return;
    case kSynchronize:
        m_pTunnelView->SetSynchronized(!m_pTunnelView->IsSynchronized());
        ScheduleIdle();
        return;
    case kFind: ShowSearchDialog(); return;
    case kScaleTiff:  // "Scale TIFF Images": the scaling thread halves received files as they come; a stored run is not offered
        return;
    default: ForwardToPage(command); return;
    }
}

// Some commands go only to the current page, and only when it is one of the pages listed for that
// command; otherwise they are dropped. Clear View and the tunnel commands go to their own page
// whatever page is shown.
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
        if (m_nCurrentIndex <= kTunnelView)
            Page(m_nCurrentIndex)->OnCommand(command == kHistory ? kCreateHistory : command);
        return;
    case kClearView: m_pPreview->OnCommand(command); return;
    case kNewTunnel:
    case kImportTunnel:
    case kExportTunnel:
    case kDeleteTunnel:
    case kSetLayout:
    case kSaveTunnel:
    case kCopyImages: m_pTunnelView->OnCommand(command); return;
    case kExportConfiguration:
    case kImportConfiguration:
        // Configuration import and export go through m_pTransfer and carry m_config. Account
        // import and export go through m_pTransfer without arguments.
        if (command == kExportConfiguration)
            m_pTransfer->ExportConfiguration(m_config);
        else
            m_pTransfer->ImportConfiguration(m_config);
        return;
    case kExportAccounts:
    case kImportAccounts:
        if (command == kExportAccounts)
            m_pTransfer->ExportAccounts();
        else
            m_pTransfer->ImportAccounts();
        return;
    case kXmlOverlay: ToggleXmlOverlay(); return;
    default:
        // Refresh, zoom, mark, pipette, test pattern, screenshot, full screen, settings, categories
        // and delete all belong to the Image View.
        if (categories || command > 0)
            m_pImageView->OnCommand(command);
        return;
    }
}

// Each message switches to the page that shows its result before the message is delivered.
// kDrawingDone goes to the Tunnel View without switching pages, and unknown messages are dropped.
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
