#include "imagetransfer/app/ApplicationCommands.h"

#include "imagetransfer/server/FileUtils.h"
#include "imagetransfer/app/ApplicationDlg.h"
#include "imagetransfer/app/FTPServerApp.h"
#include "imagetransfer/app/SettingsTransfer.h"
#include "imagetransfer/gui/PageInterfaces.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"
#include "imagetransfer/viewer/gui/PreviewPage.h"
#include "imagetransfer/viewer/gui/TunnelViewPage.h"
#include "imagetransfer/app/gui/CategorizeDialog.h"
#include "imagetransfer/gui/SmallDialogs.h"
#include "imagetransfer/gui/WindowUtils.h"
#include "imagetransfer/server/FileThread.h"
#include "imagetransfer/viewer/HalfSizeTiff.h"
#include "imagetransfer/viewer/ScalingThread.h"
#include "imagetransfer/viewer/TunnelCell.h"

#include <QDir>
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
constexpr MenuRow kHelpMenu[] = {
    {-1, "#&Help", nullptr}, {kManual, "Operating Instructions", "F1"}, {kAbout, "About PictureDrop", nullptr},
};
constexpr MenuRow kImageViewMenu[] = {
    {-1, "#&Image", nullptr},
    {kLoadFolder, "&Load Folder...", "Ctrl+L"},
    {kLoadImages, "Load Image(s)...", "Ctrl+O"},
    {kSaveImage, "&Save Image...", "Ctrl+S"},
    {kScreenshot, "Screenshot...", nullptr},
    {kViewXml, "View XML File", nullptr},
    {kDeleteImage, "Delete Image", "Alt+Del"},
    {kGoToImage, "Go to Image...", "Ctrl+G"},
    {0, nullptr, nullptr},
    {kCategorize, "Categorize...", "Alt+C"},
    {kCategory1, "Category 1", "Alt+1"},
    {kCategory1 + 1, "Category 2", "Alt+2"},
    {kCategory1 + 2, "Category 3", "Alt+3"},
    {kCategory1 + 3, "Category 4", "Alt+4"},
    {kCategory1 + 4, "Category 5", "Alt+5"},
    {kCategory1 + 5, "Category 6", "Alt+6"},
    {kCategory1 + 6, "Category 7", "Alt+7"},
    {kCategory1 + 7, "Category 8", "Alt+8"},
    {kCategory1 + 8, "Category 9", "Alt+9"},
    {kCategory10, "Category 10", "Alt+0"},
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
    {kGoToImage, "Go to Image...", "Ctrl+G"},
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

// One rule per command that is not always enabled.
struct EnableRow {
    int command;
    std::optional<bool> (*enabled)(const CommandState& s);
};

bool ImagePausedValid(const CommandState& s)
{
    return s.page == kImageView && s.imagePaused && s.imageValid;
}

constexpr EnableRow kEnableRules[] = {
    {kStartServer, [](const CommandState& s) -> std::optional<bool> { return !s.serverRunning; }},
    {kStopServer, [](const CommandState& s) -> std::optional<bool> { return s.serverRunning; }},
    {kLoadFolder, [](const CommandState& s) -> std::optional<bool> { return s.page == kImageView || s.page == kPreview; }},
    {kLoadFolderNoMenu, [](const CommandState& s) -> std::optional<bool> { return s.page == kImageView || s.page == kPreview; }},
    {kSaveImage, [](const CommandState& s) -> std::optional<bool> {
         return ImagePausedValid(s) || (s.page == kTunnelView && s.tunnelProject);
     }},
    {kSaveTunnel, [](const CommandState& s) -> std::optional<bool> { return s.page == kTunnelView && s.tunnelProject; }},
    {kViewXml, [](const CommandState& s) -> std::optional<bool> {
         return (ImagePausedValid(s) && s.imageXml) ||
                (s.page == kTunnelView && s.tunnelPaused && s.tunnelController && s.tunnelFirstCell);
     }},
    {kNewTunnel, [](const CommandState& s) -> std::optional<bool> { return s.page == kTunnelView; }},
    {kImportTunnel, [](const CommandState& s) -> std::optional<bool> { return s.page == kTunnelView; }},
    {kExportTunnel, [](const CommandState& s) -> std::optional<bool> { return s.page == kTunnelView; }},
    {kDeleteTunnel, [](const CommandState& s) -> std::optional<bool> { return s.page == kTunnelView; }},
    {kRemoveAllUsers, [](const CommandState& s) -> std::optional<bool> { return s.page == kTunnelView; }},
    {kSynchronize, [](const CommandState& s) -> std::optional<bool> { return s.page == kTunnelView; }},
    {kCopyImages, [](const CommandState& s) -> std::optional<bool> { return s.page == kTunnelView && s.tunnelPaused; }},
    {kGoToImage, [](const CommandState& s) -> std::optional<bool> {
         if (s.page == kImageView)
             return s.imagePaused && s.imageShownCount > 0;
         if (s.page == kTunnelView)
             return s.tunnelPaused && s.tunnelFirstCell && s.tunnelFirstHistory > 0;
         return std::nullopt;
     }},
    {kScreenshot, [](const CommandState& s) -> std::optional<bool> { return ImagePausedValid(s); }},
    {kFullScreen, [](const CommandState& s) -> std::optional<bool> { return s.page == kImageView; }},
    {kCategorize, [](const CommandState& s) -> std::optional<bool> { return ImagePausedValid(s); }},
    {kDeleteImage, [](const CommandState& s) -> std::optional<bool> { return ImagePausedValid(s); }},
};

template <std::size_t N>
constexpr PageMenu Rows(const MenuRow (&rows)[N])
{
    return {rows, N};
}

}  // namespace

namespace pdcmd {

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

std::optional<bool> IsCommandEnabled(int command, const CommandState& state)
{
    for (const EnableRow& row : kEnableRules)
        if (row.command == command)
            return row.enabled(state);
    return true;
}

std::vector<AcceleratorRow> AcceleratorTable()
{
    std::vector<AcceleratorRow> rows;
    const Qt::Key digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,
                              Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0};
    for (int i = 0; i < 10; ++i) {
        rows.push_back({Qt::ALT | digits[i], kCategory1 + i});
        rows.push_back({QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, digits[i]), kCategory1 + i});
    }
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

void CApplicationDlg::BuildAccelerators()
{
    for (const auto& row : AcceleratorTable()) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(row.keys));
        action->setShortcutContext(Qt::WindowShortcut);
        const int command = row.command;
        // A key acts only while its command's entry would be enabled.
        connect(action, &QAction::triggered, this, [this, command] {
            if (!IsMenuCommandEnabled(command))
                return;
            OnCommand(command);
        });
        addAction(action);
        m_accelerators.push_back(action);
    }
}

void CApplicationDlg::BuildMenu(int pageIndex)
{
    menuBar()->clear();
    m_menuActions.clear();
    auto addRows = [this](const MenuRow* rows, std::size_t count) {
        QMenu* menu = nullptr;
        for (std::size_t i = 0; i < count; ++i) {
            const MenuRow& row = rows[i];
            if (row.text && row.text[0] == '#') {
                menu = menuBar()->addMenu(tr(row.text + 1));
                // A menu opens with its entries greyed as the state is now.
                connect(menu, &QMenu::aboutToShow, this, [this] { Refresh(); });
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
                m_menuActions[command] = action;
                if (command == kSynchronize || command == kXmlOverlay || command == kFullScreen)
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

QString CApplicationDlg::MenuTitles() const
{
    QStringList titles;
    for (QAction* a : menuBar()->actions())
        titles << a->text().remove('&');
    return titles.join('|');
}

void CApplicationDlg::ShowDialog()
{
    m_bVisible = true;
    showNormal();
    raise();
    activateWindow();
    if (m_nCurrentIndex == kImageView)
        m_pImageView->OnShow();
}

QAction* CApplicationDlg::MenuAction(int command) const
{
    const auto it = m_menuActions.find(command);
    return it == m_menuActions.end() ? nullptr : it->second;
}

CommandState CApplicationDlg::CurrentCommandState() const
{
    CommandState s;
    s.page = m_nCurrentIndex;
    s.serverRunning = m_app.Server().IsRunning();
    s.imagePaused = m_pImageView->IsPaused();
    s.imageValid = m_pImageView->HasValidImage();
    s.imageXml = m_pImageView->IsXmlLoaded() && !m_pImageView->XmlPath().empty();
    s.imageShownCount = m_pImageView->ShownCount();
    s.tunnelPaused = m_pTunnelView->IsPaused();
    s.tunnelController = m_pTunnelView->IsControllerOn();
    if (m_pTunnelView->CellCount() > 0) {
        const CTunnelCell& first = m_pTunnelView->Cell(0);
        s.tunnelFirstCell = !first.m_bEmpty;
        s.tunnelFirstHistory = first.m_history.GetCount();
    }
    s.tunnelProject = !m_pTunnelView->CurrentProjectPath().empty();
    return s;
}

bool CApplicationDlg::IsMenuCommandEnabled(int command) const
{
    // A command whose entry keeps its state elsewhere acts wherever it arrives.
    return IsCommandEnabled(command, CurrentCommandState()).value_or(true);
}

void CApplicationDlg::OnCommand(int command)
{
    // Whatever the command changes, the menus follow on the next turn.
    ScheduleIdle();
    if (command >= kCategory1 && command <= kCategory10) {
        SendToCategory(command - kCategory1 + 1);
        return;
    }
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
        if (m_hidden.tiffScaling)
            StartScalingThread();
        else
            StopScalingThread();
        if (m_app.Server().IsRunning())
            SetStatusText(tr("The new disk settings take effect when the server starts again."));
        return;
    }
    case kAbout: {
        CAboutDialog about(QString::fromStdString(m_app.GetVersionText()), this);
        about.exec();
        return;
    }
    case kManual: OpenManual(); return;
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
        if (QMessageBox::question(this, QStringLiteral("PictureDrop"), tr("Clear Tunnel View?"),
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            m_pTunnelView->ClearTunnel();
        return;
    case kSynchronize:
        m_pTunnelView->SetSynchronized(!m_pTunnelView->IsSynchronized());
        ScheduleIdle();
        return;
    case kFind: ShowSearchDialog(); return;
    case kCategorize: Categorize(); return;
    case kViewXml: ViewXmlFile(); return;
    case kScaleTiff: ScaleFolder(); return;
    case kLoadFolderNoMenu:
    case kTunnelNoMenu: return;
    default: ForwardToPage(command); return;
    }
}

void CApplicationDlg::ForwardToPage(int command)
{
    switch (command) {
    case kLoadFolder:
    case kLoadImages:
        if (m_nCurrentIndex == kImageView || m_nCurrentIndex == kPreview)
            Page(m_nCurrentIndex)->OnCommand(command);
        return;
    case kSaveImage:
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
        // Refresh, zoom, mark, pipette, test pattern, screenshot, full screen and delete all belong
        // to the Image View.
        if (command > 0)
            m_pImageView->OnCommand(command);
        return;
    }
}

void CApplicationDlg::OnWindowMessage(int message, const std::vector<std::string>& texts)
{
    switch (message) {
    case kShowImageList:
        SwitchPage(kPages[kImageView].templateId);
        m_pImageView->ShowImageList(texts, static_cast<int>(texts.size()) - 1);
        return;
    case kShowImageAtToken:
        SwitchPage(kPages[kImageView].templateId);
        if (!texts.empty())
            m_pImageView->ShowImage(texts.front());
        return;
    case kLoadIntoUserCell:
        // The account, then its files.
        if (texts.empty())
            return;
        SwitchPage(kPages[kTunnelView].templateId);
        m_pTunnelView->LoadFilesIntoUserCell({texts.begin() + 1, texts.end()}, texts.front());
        return;
    case kGoToToken:
        if (texts.empty())
            return;
        SwitchPage(kPages[kTunnelView].templateId);
        m_pTunnelView->GoToImage(texts.front());
        return;
    case kLoadTunnelReadings:
        // The tunnel's name, then the found readings' images.
        if (texts.empty())
            return;
        SwitchPage(kPages[kTunnelView].templateId);
        m_pTunnelView->LoadTunnelReadings(texts.front(), {texts.begin() + 1, texts.end()});
        return;
    default: return;
    }
}

// ---- the window's own commands on the shown image

std::string CApplicationDlg::CategoriesPath() const
{
    return m_app.GetAppDataFile(categories::kFileName, false);
}

void CApplicationDlg::SendToCategory(int number)
{
    if (m_nCurrentIndex != kImageView || !m_pImageView->HasValidImage())
        return;
    m_categories.Load(CategoriesPath());
    const std::string folder = m_categories.GetCategoryPath(number - 1);
    if (folder.empty()) {
        QMessageBox::information(this, QStringLiteral("PictureDrop"),
                                 tr("Category %1 doesn't exist or doesn't specify a path!").arg(number));
        return;
    }
    MoveOrCopyIntoFolder(folder, m_categories.m_nAction);
}

void CApplicationDlg::Categorize()
{
    if (m_nCurrentIndex != kImageView || !m_pImageView->HasValidImage())
        return;
    CCategorizeDialog dialog(CategoriesPath(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    MoveOrCopyIntoFolder(dialog.DestinationFolder(), dialog.Action());
}

void CApplicationDlg::MoveOrCopyIntoFolder(const std::string& folderPath, int action)
{
    std::string folder = folderPath;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty())
        return;
    QDir().mkpath(QString::fromStdString(folder));
    const std::string image = m_pImageView->ImagePath();
    const std::string xml = m_pImageView->XmlPath();
    const auto target = [&folder](const std::string& path) { return folder + "/" + GetFileNameWithExt(path); };
    const std::string name = GetFileNameWithExt(image);
    if (action != categories::kMoveImage) {
        m_app.QueueCopyFile(image, target(image));
        if (!xml.empty())
            m_app.QueueCopyFile(xml, target(xml));
        SetStatusText(tr("Copied %1 to folder %2").arg(QString::fromStdString(name), QString::fromStdString(folder)));
        return;
    }
    // Each move lets go of its source only once the copy stands whole; an XML file that still serves
    // another variant of the image stays and is copied.
    CFileThread& files = m_app.FileThread();
    files.QueueMoveFile(image, target(image));
    if (!xml.empty()) {
        if (m_pImageView->OtherVariantRemains(image, xml))
            files.QueueCopyFile(xml, target(xml));
        else
            files.QueueMoveFile(xml, target(xml));
    }
    m_pImageView->DropCurrentImage();
    SetStatusText(tr("Moved %1 to folder %2").arg(QString::fromStdString(name), QString::fromStdString(folder)));
}

void CApplicationDlg::OpenWithDesktop(const QString& file, std::function<void(CDesktopOpener::Failure)> onFailure)
{
    if (m_openUrl) {
        if (!m_openUrl(QUrl::fromLocalFile(file)))
            onFailure(CDesktopOpener::Failure::Failed);
        return;
    }
    // The answer comes from the opener's exit status; the box shows when it arrives.
    QPointer<CApplicationDlg> self(this);
    m_opener.Open(file, [self, onFailure = std::move(onFailure)](CDesktopOpener::Failure failure) {
        if (self)
            onFailure(failure);
    });
}

void CApplicationDlg::ViewXmlFile()
{
    std::string path;
    if (m_nCurrentIndex == kTunnelView)
        m_pTunnelView->ViewControllerXml(path);
    else if (m_nCurrentIndex == kImageView)
        path = m_pImageView->XmlPath();
    if (path.empty()) {
        QMessageBox::critical(this, QStringLiteral("PictureDrop"), tr("No XML file available!"));
        return;
    }
    const QString file = QString::fromStdString(path);
    if (m_config.m_nCameraType != 0) {
        OpenWithDesktop(file, [this](CDesktopOpener::Failure failure) {
            using F = CDesktopOpener::Failure;
            const QString text = failure == F::OutOfMemory ? tr("System is out of Memory.")
                : failure == F::NoOpener                   ? tr("Executable not found.")
                                                           : tr("Problem with executing.");
            QMessageBox::warning(this, tr("ShellExecute Error"), text);
        });
        return;
    }
    CTextViewDialog viewer(this);
    if (!viewer.LoadFile(file)) {
        QMessageBox::warning(this, tr("ShellExecute Error"), tr("Problem with executing."));
        return;
    }
    viewer.exec();
}

void CApplicationDlg::OpenManual()
{
    const QString manual = QString::fromStdString(GetProgramFolder()) + QStringLiteral("PictureDrop_Operating_Instructions.pdf");
    if (!QFileInfo::exists(manual)) {
        QMessageBox::critical(this, tr("Error"), tr("Cannot find the document."));
        return;
    }
    OpenWithDesktop(manual, [this](CDesktopOpener::Failure failure) {
        using F = CDesktopOpener::Failure;
        const QString text = failure == F::OutOfMemory ? tr("System is out of memory.")
            : failure == F::NoFile                     ? tr("Cannot find the document.")
                                   : tr("Cannot open document. Please make sure that a PDF reader is installed.");
        QMessageBox::critical(this, tr("Error"), text);
    });
}

void CApplicationDlg::ScaleFolder()
{
    CFolderDialog browse(this, tr("Select a folder:"), QString::fromStdString(m_sCurrentPath));
    if (browse.DoModal() != 1)
        return;
    std::string folder = browse.GetFolderPath().toStdString();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    m_sCurrentPath = folder + "/";
    StartScalingThread();
    const std::vector<std::string> wanted = m_pScaling ? FindTiffsToHalve(folder) : std::vector<std::string>();
    for (const std::string& path : wanted)
        m_pScaling->RequestHalfTiff(path, 0);
    if (wanted.empty())
        QMessageBox::information(this, QStringLiteral("PictureDrop"),
                                 tr("There aren't any images in this folder that need to be scaled."));
    else
        SwitchPage(kPages[kServerTrace].templateId);
}

void CApplicationDlg::StartScalingThread()
{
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
    m_pScaling->Quit();
    m_pScaling->SetTarget(nullptr);
    m_pScaling.reset();
}
