/*
 * Maps the main window's command numbers to its menus, shortcuts and actions. BuildAccelerators
 * makes one window-wide action per accelerator row, BuildMenu rebuilds the menu bar for a page,
 * and RefreshMenu enables and checks entries from the CommandState snapshot that CurrentState
 * reads from the pages. Run dispatches each command: number ranges give categories and pages,
 * window-level commands are handled here, and the rest pass through ForwardToPage to the page that
 * owns them. Category sends move or copy the shown image and its XML through the file queues. XML
 * files and the manual open through the desktop opener, which reports failures in message boxes.
 */
#include "imagetransfer/app/CommandTable.h"

#include "imagetransfer/app/ApplicationDlg.h"
#include "imagetransfer/app/FTPServerApp.h"
#include "imagetransfer/app/SettingsTransfer.h"
#include "imagetransfer/app/gui/CategorizeDialog.h"
#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/IniDamage.h"
#include "imagetransfer/gui/PageInterfaces.h"
#include "imagetransfer/gui/SmallDialogs.h"
#include "imagetransfer/gui/WindowUtils.h"
#include "imagetransfer/server/FileThread.h"
#include "imagetransfer/viewer/HalfSizeTiff.h"
#include "imagetransfer/viewer/ScalingThread.h"
#include "imagetransfer/viewer/TunnelCell.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"
#include "imagetransfer/viewer/gui/PreviewPage.h"
#include "imagetransfer/viewer/gui/TunnelViewPage.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>

using namespace pdcmd;

CCommandTable::CCommandTable(CApplicationDlg& window) : m_window(window) {}

void CCommandTable::BuildAccelerators()
{
    for (const auto& row : AcceleratorTable()) {
        auto* action = new QAction(&m_window);
        action->setShortcut(QKeySequence(row.keys));
        // Each shortcut is live while the main window is active, not only while one widget has
        // focus.
        action->setShortcutContext(Qt::WindowShortcut);
        const int command = row.command;
        // A key acts only while its command's entry would be enabled.
        QObject::connect(action, &QAction::triggered, &m_window, [this, command] {
            if (!IsEnabled(command))
                return;
            Run(command);
        });
        m_window.addAction(action);
        // The actions are owned by the window; the list keeps them for this table.
        m_accelerators.push_back(action);
    }
}

void CCommandTable::BuildMenu(int pageIndex)
{
    // The map is emptied along with the bar, so it only ever holds the current page's entries.
    m_window.menuBar()->clear();
    m_menuActions.clear();
    auto addRows = [this](const MenuRow* rows, std::size_t count) {
        QMenu* menu = nullptr;
        for (std::size_t i = 0; i < count; ++i) {
            const MenuRow& row = rows[i];
            // Row format: a text starting with '#' opens a new menu titled by the rest of the
            // text, rows before any menu are skipped, and command 0 is a separator.
            if (row.text && row.text[0] == '#') {
                menu = m_window.menuBar()->addMenu(tr(row.text + 1));
                // A menu opens with its entries greyed as the state is now.
                QObject::connect(menu, &QMenu::aboutToShow, &m_window, [this] { m_window.Refresh(); });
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
                QObject::connect(action, &QAction::triggered, &m_window, [this, command] { Run(command); });
                // If a command appears in two rows, the map keeps the later action.
                m_menuActions[command] = action;
                if (command == kSynchronize || command == kXmlOverlay || command == kFullScreen)
                    action->setCheckable(true);
            }
        }
    };
    // Server rows first, then the page's own rows if it has any, then help.
    const PageMenu server = ServerMenu(), help = HelpMenu();
    addRows(server.rows, server.count);
    const PageMenu page = PageMenuOf(kPages[static_cast<std::size_t>(pageIndex)].menu);
    if (page.rows)
        addRows(page.rows, page.count);
    addRows(help.rows, help.count);
    m_window.ScheduleIdle();
}

void CCommandTable::RefreshMenu(const CommandState& state)
{
    for (const auto& [command, action] : m_menuActions) {
        // Go to Image on a page without a history keeps its state.
        if (const auto enabled = IsCommandEnabled(command, state))
            action->setEnabled(*enabled);
        // Check marks are read from the pages on every refresh, whether or not the enabled state
        // changed.
        if (command == kSynchronize)
            action->setChecked(m_window.m_pTunnelView->IsSynchronized());
        else if (command == kXmlOverlay)
            action->setChecked(m_window.m_pImageView->XmlOverlay());
        else if (command == kFullScreen)
            action->setChecked(m_window.m_pImageView->IsFullScreen());
    }
}

void CCommandTable::ToggleXmlOverlay()
{
    // The new state comes from the view, not from the menu's check mark, so toggling with no menu
    // entry still works.
    const bool on = !m_window.m_pImageView->XmlOverlay();
    if (auto it = m_menuActions.find(kXmlOverlay); it != m_menuActions.end()) {
        it->second->setCheckable(true);
        it->second->setChecked(on);
    }
    m_window.m_pImageView->SetXmlOverlay(on);
}

QString CCommandTable::MenuTitles() const
{
    QStringList titles;
    for (QAction* a : m_window.menuBar()->actions())
        titles << a->text().remove('&');
    return titles.join('|');
}

QAction* CCommandTable::MenuAction(int command) const
{
    const auto it = m_menuActions.find(command);
    return it == m_menuActions.end() ? nullptr : it->second;
}

CommandState CCommandTable::CurrentState() const
{
    CommandState s;
    s.page = m_window.m_nCurrentIndex;
    s.serverRunning = m_window.m_app.Server().IsRunning();
    s.imagePaused = m_window.m_pImageView->IsPaused();
    s.imageValid = m_window.m_pImageView->HasValidImage();
    // XML counts as loaded only when a path is also known.
    s.imageXml = m_window.m_pImageView->IsXmlLoaded() && !m_window.m_pImageView->XmlPath().empty();
    s.imageShownCount = m_window.m_pImageView->ShownCount();
    s.tunnelPaused = m_window.m_pTunnelView->IsPaused();
    s.tunnelController = m_window.m_pTunnelView->IsControllerOn();
    // With no tunnel cells, the first-cell fields keep CommandState's defaults.
    if (m_window.m_pTunnelView->CellCount() > 0) {
        const CTunnelCell& first = m_window.m_pTunnelView->Cell(0);
        s.tunnelFirstCell = !first.m_bEmpty;
        s.tunnelFirstHistory = first.m_history.GetCount();
    }
    s.tunnelProject = !m_window.m_pTunnelView->CurrentProjectPath().empty();
    return s;
}

bool CCommandTable::IsEnabled(int command) const
{
    // A command whose entry keeps its state elsewhere acts wherever it arrives.
    return IsCommandEnabled(command, CurrentState()).value_or(true);
}

void CCommandTable::Run(int command)
{
    // Whatever the command changes, the menus follow on the next turn.
    m_window.ScheduleIdle();
    // Categories are numbered from 1: kCategory1 gives 1 and kCategory10 gives 10. This relies on
    // the constants being contiguous, and the same holds for the page range below.
    if (command >= kCategory1 && command <= kCategory10) {
        SendToCategory(command - kCategory1 + 1);
        return;
    }
    if (command >= kPage1 && command <= kPage7) {
        const int index = command - kPage1;
        // Page keys before the window is initialised are dropped.
        if (m_window.m_bInitialised)
            m_window.OnPageBarSelection(index);
        return;
    }
    switch (command) {
    case kStartServer: m_window.StartServer(); return;
    case kStopServer: m_window.StopServer(true); return;
    case kExit: m_window.CloseProgram(false); return;
    case kShowDialog:
    case kShowDialogTray: m_window.ShowDialog(); return;
    case kHiddenParams: HiddenParams(); return;
    case kAbout: {
        CAboutDialog about(QString::fromStdString(m_window.m_app.GetVersionText()), &m_window);
        about.exec();
        return;
    }
    case kManual: OpenManual(); return;
    case kInfoPanes:
        if (m_window.m_nCurrentIndex == kImageView) {
            // In full screen the panes only hide.
            m_window.m_nShowDiagnostics = m_window.m_pImageView->IsFullScreen() ? 0 : !m_window.m_nShowDiagnostics;
            m_window.ApplyImageInfoPanes();
        } else if (m_window.m_nCurrentIndex == kTunnelView) {
            m_window.ApplyTunnelInfoPanes();
        }
        return;
    case kTunnelInfoPanes: m_window.ApplyTunnelInfoPanes(); return;
    case kApplyConfiguration: m_window.ApplyConfigurationPage(); return;
    case kAccountsChanged: m_window.AccountsChanged(); return;
    case kReloadColumns: m_window.ReloadInfoColumns(); return;
    case kSettings: m_window.ShowVisualSettings(); return;
    case kShowInImageView: m_window.ShowPreviewInImageView(); return;
    case kShowTunnelHandOver: m_window.ShowTunnelHandOver(); return;
    case kRemoveAllUsers:
        if (QMessageBox::question(&m_window, QStringLiteral("PictureDrop"), tr("Clear Tunnel View?"),
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            m_window.m_pTunnelView->ClearTunnel();
        return;
    case kSynchronize:
        m_window.m_pTunnelView->SetSynchronized(!m_window.m_pTunnelView->IsSynchronized());
        // Scheduled again after the toggle, so the check mark follows the new state.
        m_window.ScheduleIdle();
        return;
    case kFind: m_window.ShowSearchDialog(); return;
    case kCategorize: Categorize(); return;
    case kViewXml: ViewXmlFile(); return;
    case kScaleTiff: ScaleFolder(); return;
    case kLoadFolderNoMenu:
    // These commands have no effect in this table.
    case kTunnelNoMenu: return;
    default: ForwardToPage(command); return;
    }
}

void CCommandTable::HiddenParams()
{
    // Nothing is shown unless the password is given.
    if (!m_window.AskPassword())
        return;
    // The window's own flags are folded into a copy, so a cancelled dialog changes nothing.
    CHiddenParams values = m_window.m_hidden;
    values.testYValue = m_window.m_nTestYValue != 0;
    values.tiffScaling = m_window.m_app.Settings().m_bTiffScaling != 0;
    CHiddenParamsDialog dialog(values, &m_window);
    // The dialog's scale button runs the folder scaling while the dialog stays open.
    dialog.m_onScaleTiff = [this] { Run(kScaleTiff); };
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_window.m_hidden = dialog.Values();
    m_window.m_nTestYValue = m_window.m_hidden.testYValue;
    m_window.m_app.Settings().m_bTiffScaling = m_window.m_hidden.tiffScaling;
    // The scaling thread follows the accepted setting at once.
    if (m_window.m_hidden.tiffScaling)
        m_window.StartScalingThread();
    else
        m_window.StopScalingThread();
    if (m_window.m_app.Server().IsRunning())
        m_window.SetStatusText(tr("The new disk settings take effect when the server starts again."));
}

void CCommandTable::ForwardToPage(int command)
{
    switch (command) {
    case kLoadFolder:
    case kLoadImages:
        // Loading applies only on the Image View or the Preview; elsewhere the command does
        // nothing.
        if (m_window.m_nCurrentIndex == kImageView || m_window.m_nCurrentIndex == kPreview)
            m_window.Page(m_window.m_nCurrentIndex)->OnCommand(command);
        return;
    case kSaveImage:
    case kGoToImage:
    case kPrevious:
    case kNext:
        if (m_window.m_nCurrentIndex == kImageView || m_window.m_nCurrentIndex == kTunnelView)
            m_window.Page(m_window.m_nCurrentIndex)->OnCommand(command);
        return;
    case kLiveMode:
    case kHistory:
        // This relies on the Image View and the Tunnel View coming first in page order. History is
        // passed on as kCreateHistory.
        if (m_window.m_nCurrentIndex <= kTunnelView)
            m_window.Page(m_window.m_nCurrentIndex)->OnCommand(command == kHistory ? kCreateHistory : command);
        return;
    case kClearView: m_window.m_pPreview->OnCommand(command); return;
    case kNewTunnel:
    case kImportTunnel:
    case kExportTunnel:
    case kDeleteTunnel:
    case kSetLayout:
    case kSaveTunnel:
    case kCopyImages: m_window.m_pTunnelView->OnCommand(command); return;
    case kExportConfiguration:
    case kImportConfiguration:
        if (command == kExportConfiguration)
            m_window.m_pTransfer->ExportConfiguration(m_window.m_config);
        else
            m_window.m_pTransfer->ImportConfiguration(m_window.m_config);
        return;
    case kExportAccounts:
    case kImportAccounts:
        if (command == kExportAccounts)
            m_window.m_pTransfer->ExportAccounts();
        else
            m_window.m_pTransfer->ImportAccounts();
        return;
    case kXmlOverlay: ToggleXmlOverlay(); return;
    default:
        // Refresh, zoom, mark, pipette, test pattern, screenshot, full screen and delete all belong
        // to the Image View.
        if (command > 0)
            m_window.m_pImageView->OnCommand(command);
        return;
    }
}

void CCommandTable::OnWindowMessage(int message, const std::vector<std::string>& texts)
{
    switch (message) {
    case kShowImageList:
        m_window.SwitchPage(kPages[kImageView].templateId);
        // The list opens at its last path.
        m_window.m_pImageView->ShowImageList(texts, static_cast<int>(texts.size()) - 1);
        return;
    case kShowImageAtToken:
        m_window.SwitchPage(kPages[kImageView].templateId);
        if (!texts.empty())
            m_window.m_pImageView->ShowImage(texts.front());
        return;
    case kLoadIntoUserCell:
        // The account, then its files.
        if (texts.empty())
            return;
        m_window.SwitchPage(kPages[kTunnelView].templateId);
        // The first text is the account and the remaining texts are its files.
        m_window.m_pTunnelView->LoadFilesIntoUserCell({texts.begin() + 1, texts.end()}, texts.front());
        return;
    case kGoToToken:
        if (texts.empty())
            return;
        m_window.SwitchPage(kPages[kTunnelView].templateId);
        m_window.m_pTunnelView->GoToImage(texts.front());
        return;
    case kLoadTunnelReadings:
        // The tunnel's name, then the found readings' images.
        if (texts.empty())
            return;
        m_window.SwitchPage(kPages[kTunnelView].templateId);
        m_window.m_pTunnelView->LoadTunnelReadings(texts.front(), {texts.begin() + 1, texts.end()});
        return;
    default: return;
    }
}

// ---- the window's own commands on the shown image

std::string CCommandTable::CategoriesPath() const
{
    return m_window.m_app.GetAppDataFile(categories::kFileName, false);
}

void CCommandTable::TraceCategoriesDamage(const CCategoryStore& store)
{
    // Trace levels given to TraceDirect.
    constexpr int kTraceError = 1;
    constexpr int kTraceWarning = 2;
    // Lines of the operator's own cost only themselves: named, not counted as errors.
    for (const auto& text : inidamage::DescribeNotes(CategoriesPath(), store.LoadNotes()))
        m_window.TraceDirect(kTraceWarning, text);
    for (const auto& text : inidamage::Describe(CategoriesPath(), store.LoadErrors()))
        m_window.TraceDirect(kTraceError, text);
    // When there are errors, only the error summary is traced, even if there are notes too.
    if (!store.LoadErrors().empty())
        m_window.TraceDirect(kTraceError,
                             "The categories it holds whole are used; the file is left as it is "
                             "until the categories are changed.");
    else if (!store.LoadNotes().empty())
        m_window.TraceDirect(kTraceWarning,
                             "The categories it holds are used; the file is left as it is until the categories "
                             "are changed, which keeps it as " +
                                 CategoriesPath() + inidamage::kEditedCopySuffix + ".");
}

void CCommandTable::SendToCategory(int number)
{
    if (m_window.m_nCurrentIndex != kImageView || !m_window.m_pImageView->HasValidImage())
        return;
    // The store is reloaded from the file on every send, so changes to the file are picked up, and
    // any damage is traced each time.
    m_categories.Load(CategoriesPath());
    TraceCategoriesDamage(m_categories);
    // Category numbers are 1-based and the store is indexed from 0.
    const std::string folder = m_categories.GetCategoryPath(number - 1);
    if (folder.empty()) {
        QMessageBox::information(&m_window, QStringLiteral("PictureDrop"),
                                 tr("Category %1 doesn't exist or doesn't specify a path!").arg(number));
        return;
    }
    MoveOrCopyIntoFolder(folder, m_categories.m_nAction);
}

void CCommandTable::Categorize()
{
    if (m_window.m_nCurrentIndex != kImageView || !m_window.m_pImageView->HasValidImage())
        return;
    CCategorizeDialog dialog(CategoriesPath(), &m_window);
    TraceCategoriesDamage(dialog.Store());
    if (dialog.exec() != QDialog::Accepted)
        return;
    MoveOrCopyIntoFolder(dialog.DestinationFolder(), dialog.Action());
}

void CCommandTable::MoveOrCopyIntoFolder(const std::string& folderPath, int action)
{
    std::string folder = folderPath;
    // Trailing slashes are removed, but a lone "/" is kept: "/data/cat//" becomes "/data/cat".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty())
        return;
    // Missing parent folders are created as well.
    QDir().mkpath(QString::fromStdString(folder));
    const std::string image = m_window.m_pImageView->ImagePath();
    const std::string xml = m_window.m_pImageView->XmlPath();
    const auto target = [&folder](const std::string& path) { return folder + "/" + GetFileNameWithExt(path); };
    const std::string name = GetFileNameWithExt(image);
    // Any action other than a move copies through the application's queue and leaves the image
    // shown.
    if (action != categories::kMoveImage) {
        m_window.m_app.QueueCopyFile(image, target(image));
        if (!xml.empty())
            m_window.m_app.QueueCopyFile(xml, target(xml));
        m_window.SetStatusText(tr("Copied %1 to folder %2").arg(QString::fromStdString(name), QString::fromStdString(folder)));
        return;
    }
    // Each move lets go of its source only once the copy stands whole; an XML file that still serves
    // another variant of the image stays and is copied.
    CFileThread& files = m_window.m_app.FileThread();
    // Moves go straight to the file thread.
    files.QueueMoveFile(image, target(image));
    if (!xml.empty()) {
        if (m_window.m_pImageView->OtherVariantRemains(image, xml))
            files.QueueCopyFile(xml, target(xml));
        else
            files.QueueMoveFile(xml, target(xml));
    }
    // The view drops the image right after the moves are queued.
    m_window.m_pImageView->DropCurrentImage();
    m_window.SetStatusText(tr("Moved %1 to folder %2").arg(QString::fromStdString(name), QString::fromStdString(folder)));
}

void CCommandTable::OpenWithDesktop(const QString& file, std::function<void(CDesktopOpener::Failure)> onFailure)
{
    // When m_openUrl is set, it replaces the desktop opener and answers at once; a false result is
    // reported as Failed.
    if (m_window.m_openUrl) {
        if (!m_window.m_openUrl(QUrl::fromLocalFile(file)))
            onFailure(CDesktopOpener::Failure::Failed);
        return;
    }
    // The answer comes from the opener's exit status; the box shows when it arrives.
    QPointer<CApplicationDlg> self(&m_window);
    m_window.m_opener.Open(file, [self, onFailure = std::move(onFailure)](CDesktopOpener::Failure failure) {
        if (self)
            onFailure(failure);
    });
}

void CCommandTable::ViewXmlFile()
{
    std::string path;
    // The Tunnel View writes its controller's XML path into the out parameter.
    if (m_window.m_nCurrentIndex == kTunnelView)
        m_window.m_pTunnelView->ViewControllerXml(path);
    else if (m_window.m_nCurrentIndex == kImageView)
        path = m_window.m_pImageView->XmlPath();
    if (path.empty()) {
        QMessageBox::critical(&m_window, QStringLiteral("PictureDrop"), tr("No XML file available!"));
        return;
    }
    // Each message names what failed after the short word: the desktop's program for XML files
    // (camera type 1), or PictureDrop's own viewer, which serves camera type 0.
    const QString file = QString::fromStdString(path);
    const QString name = QFileInfo(file).fileName();
    // Any camera type other than 0 opens the file through the desktop.
    if (m_window.m_config.m_nCameraType != 0) {
        OpenWithDesktop(file, [this, name](CDesktopOpener::Failure failure) {
            using F = CDesktopOpener::Failure;
            const QString text = failure == F::OutOfMemory ? tr("System is out of Memory.")
                : failure == F::NoOpener                   ? tr("Executable not found.") + QStringLiteral("\n\n") +
                    tr("This desktop has no program for XML files to open %1.").arg(name)
                : failure == F::NoFile
                ? tr("Problem with executing.") + QStringLiteral("\n\n") + tr("The file %1 was not found.").arg(name)
                : tr("Problem with executing.") + QStringLiteral("\n\n") +
                    tr("The desktop's program for XML files could not open %1.").arg(name);
            QMessageBox::warning(&m_window, tr("ShellExecute Error"), text);
        });
        return;
    }
    CTextViewDialog viewer(&m_window);
    QString error;
    if (!viewer.LoadFile(file, &error)) {
        QMessageBox::warning(
            &m_window, tr("ShellExecute Error"),
            tr("Problem with executing.") + QStringLiteral("\n\n") +
                tr("PictureDrop's XML viewer, which serves camera type 0, cannot read %1: %2").arg(name, error));
        return;
    }
    viewer.exec();
}

void CCommandTable::OpenManual()
{
    // The file name is appended directly to the program folder string.
    const QString manual = QString::fromStdString(GetProgramFolder()) + QStringLiteral("PictureDrop_Operating_Instructions.pdf");
    if (!QFileInfo::exists(manual)) {
        QMessageBox::critical(&m_window, tr("Error"), tr("Cannot find the document."));
        return;
    }
    OpenWithDesktop(manual, [this](CDesktopOpener::Failure failure) {
        using F = CDesktopOpener::Failure;
        const QString text = failure == F::OutOfMemory ? tr("System is out of memory.")
            : failure == F::NoFile                     ? tr("Cannot find the document.")
                                   : tr("Cannot open document. Please make sure that a PDF reader is installed.");
        QMessageBox::critical(&m_window, tr("Error"), text);
    });
}

void CCommandTable::ScaleFolder()
{
    CFolderDialog browse(&m_window, tr("Select a folder:"), QString::fromStdString(m_window.m_sCurrentPath));
    // Any result other than 1 leaves everything unchanged.
    if (browse.DoModal() != 1)
        return;
    std::string folder = browse.GetFolderPath().toStdString();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // The chosen folder is remembered with one trailing slash for the next browse.
    m_window.m_sCurrentPath = folder + "/";
    m_window.StartScalingThread();
    // If the scaling thread did not start, nothing is searched, and the message says no images
    // need scaling.
    const std::vector<std::string> wanted = m_window.m_pScaling ? FindTiffsToHalve(folder) : std::vector<std::string>();
    for (const std::string& path : wanted)
        m_window.m_pScaling->RequestHalfTiff(path, 0);
    if (wanted.empty())
        QMessageBox::information(&m_window, QStringLiteral("PictureDrop"),
                                 tr("There aren't any images in this folder that need to be scaled."));
    else
        m_window.SwitchPage(kPages[kServerTrace].templateId);
}
