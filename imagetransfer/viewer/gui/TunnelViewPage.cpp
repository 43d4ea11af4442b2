/*
 * Runs the Tunnel View page: a grid of cells, each bound to one account, whose pictures are drawn
 * by a CDrawingThread and handed back one job at a time through UpdateCellCaption. Each request
 * carries a serial number, and a result whose serial is no longer the cell's latest is dropped.
 * While live, OnImageFile moves the cells of the matching accounts to each received image and
 * fills the info panes from the controller's XML. Buttons and menu entries meet in OnCommand,
 * gated by IsCommandEnabled. Clicks store the cell under the mouse in m_nClickedCell, and every
 * cell command acts on that cell. InitDialog must run after construction; m_bInitialised holds
 * back grid work in resize and show until then.
 */
#include "imagetransfer/viewer/gui/TunnelViewPage.h"

#include "imagetransfer/base/AppPaths.h"
#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/ImageFile.h"
#include "imagetransfer/base/ProgramSettings.h"
#include "imagetransfer/base/User.h"
#include "imagetransfer/base/UserManager.h"
#include "imagetransfer/gui/SmallDialogs.h"
#include "imagetransfer/gui/WindowUtils.h"
#include "imagetransfer/viewer/DrawingThread.h"
#include "imagetransfer/viewer/ImageVariants.h"
#include "imagetransfer/viewer/TunnelProject.h"
#include "imagetransfer/viewer/gui/GoToImageDlg.h"
#include "imagetransfer/viewer/gui/HistoryToolRows.h"
#include "imagetransfer/viewer/gui/InfoPages.h"
#include "imagetransfer/viewer/gui/ReadingCopyPrompt.h"
#include "imagetransfer/viewer/gui/SelectUserDlg.h"
#include "imagetransfer/viewer/gui/ThumbnailList.h"
#include "imagetransfer/viewer/gui/ViewerHost.h"
#include "imagetransfer/viewer/gui/ViewerResources.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cstdlib>

using namespace tunnelview;

namespace {

constexpr int kTunnelViewToolBarHeight = 32;  // 28-pixel buttons and the bar's frame
constexpr int kTunnelViewRow = 22;
constexpr int kTunnelViewBaseWidth = 640, kTunnelViewBaseHeight = 480;
// Only the status text follows the page's size, and only horizontally; the {-1, 0} row ends the
// table.
constexpr CAnchorEntry kTunnelViewAnchors[] = {{kStatusText, ANCHOR_SIZE_X}, {-1, 0}};

struct RotationRow {
    int command;
    int rotation;
};
// The rotation value counts quarter turns clockwise from none (0) to 270 degrees (3); RotateCell
// stores it as the cell's m_nRotation.
constexpr RotationRow kRotations[] = {{kNoRotation, 0}, {kRotate90, 1}, {kRotate180, 2}, {kRotate270, 3}};

const char* const kImageFilter =
    "Image Files (*.bmp, *.jpg, *.tif) (*.bmp *jpg *.jpeg *.tif *.tiff);;Bitmap Files (*.bmp) (*.bmp);;"
    "JPEG Files (*.jpg) (*.jpg *.jpeg);;TIFF Files (*.tif) (*.tif *.tiff)";

// The extension is lowercased first, so ".JPG" and ".Tif" pass; ".jpeg" and ".tiff" don't, so
// OnImageFile passes such files on to its XML test, where they are ignored.
bool IsCellImageExtension(const std::string& extension)
{
    const std::string ext = ToLower(extension);
    return ext == ".jpg" || ext == ".bmp" || ext == ".tif";
}

}  // namespace

// Only builds the widgets; the toolbar, the projects folder, the drawing thread and the cells come
// later, from InitDialog.
CTunnelViewPage::CTunnelViewPage(CViewerHost& host, QWidget* parent) : CAnchorDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("Tunnel View"));
    resize(kTunnelViewBaseWidth, kTunnelViewBaseHeight);
    BuildControls();
    InitLayout(false);
}

CTunnelViewPage::~CTunnelViewPage()
{
    // The thread is told to quit before the cells and widgets it reports to are destroyed.
    StopDrawingThread();
}

void CTunnelViewPage::BuildControls()
{
    InitViewerResources();
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName(QStringLiteral("TunnelViewToolBar"));
    m_pToolBar->setIconSize(QSize(28, 28));
    m_pToolBar->setMovable(false);
    m_pToolBar->setGeometry(0, 0, kTunnelViewBaseWidth, kTunnelViewToolBarHeight);
    // The chooser row starts 4 pixels below the toolbar: 32 + 4 = 36.
    const int top = kTunnelViewToolBarHeight + 4;
    const auto combo = [this](int id, const QRect& r) {
        auto* c = new QComboBox(this);
        c->setObjectName(ControlName(id));
        c->setGeometry(r);
        return c;
    };
    auto* projectLabel = new QLabel(tr(" Tunnel:"), this);
    projectLabel->setGeometry(4, top + 2, 50, kTunnelViewRow);
    m_pProjects = combo(kProjectChooser, QRect(56, top, 150, kTunnelViewRow));
    m_pControllerCheck = new QCheckBox(tr("Controller:"), this);
    m_pControllerCheck->setObjectName(ControlName(kControllerCheck));
    m_pControllerCheck->setGeometry(216, top, 90, kTunnelViewRow);
    m_pControllers = combo(kControllerChooser, QRect(308, top, 120, kTunnelViewRow));
    m_pOfflineFolder = combo(kOfflineFolder, QRect(4, top + kTunnelViewRow + 4, 150, kTunnelViewRow));
    m_pOfflineSubfolder = combo(kOfflineSubfolder, QRect(160, top + kTunnelViewRow + 4, 100, kTunnelViewRow));
    m_pOfflineFolder->setEnabled(false);
    m_pOfflineSubfolder->setEnabled(false);
    m_pStatus = new QLabel(QString::fromLatin1(tunnel::kLiveText), this);
    m_pStatus->setObjectName(ControlName(kStatusText));
    m_pStatus->setGeometry(436, top + 2, kTunnelViewBaseWidth - 440, kTunnelViewRow);

    // Between the choosers and the grid, which gives way to it while it shows.
    m_pDamage = MakeDamageNotice(this, QStringLiteral("TunnelProjectDamage"));

    m_pGrid = new CThumbnailListCtrl(this);
    m_pGrid->setObjectName(ControlName(kGrid));
    m_pGrid->setSpacing(0);
    // A cell's size comes from its picture, which arrives after the grid has laid its items out:
    // the size taken then from the first item (a caption without a picture) must not hold for all.
    m_pGrid->setUniformItemSizes(false);
    // The cells don't cover the whole grid: the background is painted, the captions show on it.
    m_pGrid->viewport()->setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_pGrid->setWordWrap(true);
    m_pGrid->setTextElideMode(Qt::ElideNone);
    m_pGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse presses and double clicks on the grid reach eventFilter, which records the clicked
    // cell.
    m_pGrid->viewport()->installEventFilter(this);

    connect(m_pControllerCheck, &QCheckBox::clicked, this, [this](bool on) { SetControllerOn(on); });
    connect(m_pControllers, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_sController = m_pControllers->itemText(index).toStdString();
        if (window())
            window()->setFocus();
    });
    connect(m_pProjects, &QComboBox::activated, this, [this](int index) { OnProjectChosen(index); });
    connect(m_pOfflineFolder, &QComboBox::activated, this, [this] { FillOfflineSubfolders(); });
    connect(m_pOfflineSubfolder, &QComboBox::activated, this, [this] { LoadOfflineHistory(); });
    // Timer 0 runs the forward slideshow and timer 1 the backward one; IsSlideshowRunning and
    // ToggleSlideshow index the array the same way.
    for (int i = 0; i < 2; ++i) {
        m_pSlideshowTimers[i] = new QTimer(this);
        connect(m_pSlideshowTimers[i], &QTimer::timeout, this, [this, i] { OnSlideshowTick(i == 0); });
    }
    connect(m_pGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowContextMenu(at); });
}

void CTunnelViewPage::BuildToolBar()
{
    const std::vector<QPixmap> live = LoadToolStrip(254);
    const std::vector<QPixmap> disabled = LoadToolStrip(255);
    std::size_t tile = 0;
    // A row with command 0 becomes a separator and uses no strip tile, so tile counts only
    // buttons, as in UpdateToolBarIcons; a strip with too few tiles leaves that state of the icon
    // empty.
    for (const CToolRow& row : kHistoryToolRows) {
        if (row.command == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        QAction* action = m_pToolBar->addAction(QString::fromLatin1(row.tip));
        action->setObjectName(QStringLiteral("cmd%1").arg(row.command));
        action->setToolTip(QString::fromLatin1(row.tip));
        action->setCheckable(row.checkable);
        QIcon icon;
        if (tile < live.size())
            icon.addPixmap(live[tile], QIcon::Normal);
        if (tile < disabled.size())
            icon.addPixmap(disabled[tile], QIcon::Disabled);
        ++tile;
        action->setIcon(icon);
        const int command = row.command;
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
        action->setEnabled(IsCommandEnabled(command));
        // Actions are keyed by command so later code can enable, check or restyle them by command
        // alone.
        m_actions[command] = action;
    }
}

const CAnchorEntry* CTunnelViewPage::GetAnchorMap() const
{
    return kTunnelViewAnchors;
}

void CTunnelViewPage::InitDialog(const std::string& projectsFolder)
{
    BuildToolBar();
    std::string folder = projectsFolder;
    // With no folder given, the application's data folder "Projects" is used; a given folder is
    // created if needed and ends with '/', so that ProjectPath can append a file name to it.
    if (folder.empty()) {
        folder = apppaths::GetAppDataFile("Projects", true);
    } else {
        apppaths::MakePrivateFolder(folder);
        if (folder.back() != '/')
            folder += '/';
    }
    m_sProjectsFolder = folder;
    m_sDefaultProject = ProjectPath(tunnel::kDefaultProjectName);
    const CProgramSettings& settings = m_host.ProgramSettings();
    m_bSynchronized = settings.m_bSynchronized != 0;
    m_sCurrentProject = settings.m_sCurrentProject;
    // A current project with another extension or one that is missing from disk falls back to the
    // default project.
    if (!EqualNoCase(GetFileExtension(m_sCurrentProject), tunnel::kProjectExtension) || !FileExists(m_sCurrentProject))
        m_sCurrentProject = m_sDefaultProject;

    CCellPlaceholders placeholders {LoadViewerBitmap(277), LoadViewerBitmap(278)};
    // Each finished drawing job comes back through UpdateCellCaption, which holds the page's side
    // of the drawing work.
    m_pThread = std::make_unique<CDrawingThread>([this](std::unique_ptr<CTunnelCell> job) { UpdateCellCaption(std::move(job)); },
                                                 std::move(placeholders));
    m_pThread->Start();
    m_pThread->ReloadSettings(0);
    m_pControllers->setEnabled(false);
    m_overlay.LoadSettings(false);
    // The cell count comes from the layout's geometry, so the geometry must be computed before the
    // cells are created.
    ComputeGeometry();
    SetCellCount(m_geometry.count, false);
    // Set before PlaceGrid so that every later resize or show also updates the grid.
    m_bInitialised = true;
    PlaceGrid();
}

void CTunnelViewPage::SetInfoPanes(CCodeInfoPage* code, CParcelInfoPage* parcel)
{
    m_pCodePane = code;
    m_pParcelPane = parcel;
}

void CTunnelViewPage::StopDrawingThread()
{
    if (m_pThread)
        m_pThread->Quit();
}

void CTunnelViewPage::ReloadDrawingSettings()
{
    if (!m_pThread)
        return;
    m_pThread->ReloadSettings(0);
    RebuildGrid(false);
}

// ---- The grid ----

void CTunnelViewPage::resizeEvent(QResizeEvent* event)
{
    CAnchorDialog::resizeEvent(event);
    if (m_pToolBar)
        m_pToolBar->setGeometry(0, 0, width(), kTunnelViewToolBarHeight);
    if (m_bInitialised)
        PlaceGrid();
}

void CTunnelViewPage::PlaceGrid()
{
    PlaceGridBelowNotice();
    RebuildGrid(true);
}

void CTunnelViewPage::PlaceGridBelowNotice()
{
    int top = kTunnelViewToolBarHeight + kGridTopBelowToolBar;
    // A visible damage notice sits above the grid at the height it needs for the page's width less
    // 8, and pushes the grid down by that height plus 4.
    if (!m_pDamage->isHidden()) {
        const int noticeWidth = std::max(0, width() - 8);
        const int noticeHeight = m_pDamage->heightForWidth(noticeWidth);
        m_pDamage->setGeometry(4, top, noticeWidth, noticeHeight);
        top += noticeHeight + 4;
    }
    m_pGrid->setGeometry(0, top, width(), std::max(0, height() - top));
}

void CTunnelViewPage::ComputeGeometry()
{
    // The work area: the grid's client rectangle less the margin on each side.
    // The grid's own rectangle is set at once; its viewport follows only when the grid is shown.
    const QSize client = m_pGrid->contentsRect().size();
    // The work area is the client rectangle less kGridMargin on each side; the computed geometry
    // sets both the icon size and the grid size of the list.
    tunnel::ComputeCellGeometry(m_nLayout, client.width() - 2 * kGridMargin, client.height() - 2 * kGridMargin, m_geometry);
    m_pGrid->setIconSize(QSize(m_geometry.width, m_geometry.height));
    m_pGrid->setGridSize(QSize(m_geometry.spacingX, m_geometry.spacingY));
}

// With clear, every cell is dropped and replaced by new empty ones; without it, the first count
// cells are kept. From 6 cells to 4 drops cells 4 and 5 with their items; from 4 to 9 adds five
// empty cells, each with a blank item and m_nItem equal to its index.
void CTunnelViewPage::SetCellCount(int count, bool clear)
{
    count = std::max(count, 0);
    if (clear)
        m_cells.clear();
    else if (static_cast<int>(m_cells.size()) > count)
        m_cells.resize(static_cast<std::size_t>(count));
    // A removed cell takes its grid item along.
    while (m_pGrid->count() > static_cast<int>(m_cells.size()))
        delete m_pGrid->takeItem(m_pGrid->count() - 1);
    if (clear)
        m_pictures.clear();
    while (static_cast<int>(m_cells.size()) < count) {
        auto cell = std::make_unique<CTunnelCell>();
        cell->m_nItem = static_cast<int>(m_cells.size());
        m_cells.push_back(std::move(cell));
        if (m_pGrid->count() < static_cast<int>(m_cells.size()))
            m_pGrid->addItem(QString());
    }
    m_pictures.resize(m_cells.size());
    m_pGrid->viewport()->update();
}

// With recreate, the items are cleared, the geometry recomputed and the pictures dropped, then the
// items are added again with fresh captions; without it, the items stay and only a redraw of every
// cell is requested. Updates stay off meanwhile so the grid repaints once.
void CTunnelViewPage::RebuildGrid(bool recreate)
{
    m_pGrid->setUpdatesEnabled(false);
    if (recreate) {
        m_pGrid->clear();
        ComputeGeometry();
        m_pictures.assign(m_cells.size(), QImage());
    }
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        CTunnelCell& cell = *m_cells[i];
        const std::string caption = cell.m_bEmpty ? tunnel::NoAccountCaption() : tunnel::AccountCaption(cell.m_sUser);
        // Renumbered every time so that each cell's m_nItem matches its grid row.
        cell.m_nItem = static_cast<int>(i);
        if (recreate)
            m_pGrid->addItem(Text(caption));
        RequestCellDrawing(static_cast<int>(i));
    }
    m_pGrid->setUpdatesEnabled(true);
    m_pGrid->viewport()->update();
}

void CTunnelViewPage::RequestCellDrawing(int item)
{
    // Before InitDialog there is no thread, so nothing is drawn.
    if (!m_pThread || item < 0 || item >= CellCount())
        return;
    CTunnelCell& cell = *m_cells[static_cast<std::size_t>(item)];
    auto job = std::make_unique<CTunnelCell>();
    // Each request gets a serial that is higher than any before it, and the cell keeps it; an
    // older job still running for the same cell is then ignored when it returns.
    cell.m_nDrawSerial = job->m_nDrawSerial = ++m_nDrawSerial;
    job->m_sImagePath = cell.m_sImagePath;
    job->m_nItem = item;
    job->m_nImageWidth = m_geometry.width;
    job->m_nImageHeight = m_geometry.height;
    job->m_bEmpty = cell.m_bEmpty;
    // The account check is stored on the cell too, so RedrawCellsOfChangedAccounts can tell when
    // the account has since appeared or vanished.
    cell.m_bNoAccount = job->m_bNoAccount = !cell.m_bEmpty && !AccountExists(cell.m_sUser);
    job->m_nRotation = cell.m_nRotation;
    // A thread that no longer runs never answers: only posted jobs are counted.
    if (m_pThread->PostDrawCell(std::move(job)))
        ++m_nDrawingsUnderWay;
}

void CTunnelViewPage::UpdateCellCaption(std::unique_ptr<CTunnelCell> job)
{
    // Every returning job ends one drawing under way, even a dropped one; the max keeps the count
    // from going below zero.
    m_nDrawingsUnderWay = std::max(0, m_nDrawingsUnderWay - 1);
    ++m_nDrawingsDone;
    if (!job || job->m_nItem < 0 || job->m_nItem >= CellCount())
        return;
    const int item = job->m_nItem;
    CTunnelCell& cell = *m_cells[static_cast<std::size_t>(item)];
    // Example: two requests give the cell serials 7 and 8; job 7 returns first and is dropped, job
    // 8 is applied.
    if (job->m_nDrawSerial != cell.m_nDrawSerial) {
        // The cell has moved on to another picture (or another grid) since: its newer job is still
        // under way, and this one's picture would stand under the newer caption.
        ++m_nDrawingsDropped;
        return;
    }
    cell.m_bitmap = std::move(job->m_bitmap);
    cell.m_nImageWidth = job->m_nImageWidth;
    cell.m_nImageHeight = job->m_nImageHeight;
    job.reset();
    // The cells' accounts and histories decide which history buttons work.
    UpdateToolBarState();
    if (cell.m_bitmap.isNull())
        return;
    if (!cell.m_bEmpty) {
        // The position-in-history caption is used only when paused with more than one entry in the
        // history; otherwise the caption shows user, rotation and file name.
        const bool withHistory = m_bPaused && cell.m_nHistoryTotal > 1;
        SetItemText(item, withHistory ? tunnel::CellHistoryCaption(cell.m_sUser, cell.m_sRotation, cell.m_nHistoryPosition,
                                                                   cell.m_nHistoryTotal, cell.m_sFileName)
                                      : tunnel::CellCaption(cell.m_sUser, cell.m_sRotation, cell.m_sFileName));
    }
    if (static_cast<std::size_t>(item) < m_pictures.size())
        m_pictures[static_cast<std::size_t>(item)] = cell.m_bitmap;
    if (QListWidgetItem* gridItem = m_pGrid->item(item)) {
        gridItem->setIcon(QIcon(QPixmap::fromImage(cell.m_bitmap)));
        // The item grew by its picture: the grid places its items again, centred in their cells.
        m_pGrid->doItemsLayout();
    }
    // The picture now lives in m_pictures and in the item's icon; the cell keeps no copy.
    cell.m_bitmap = QImage();
}

void CTunnelViewPage::SetItemText(int item, const std::string& text)
{
    if (QListWidgetItem* gridItem = m_pGrid->item(item))
        gridItem->setText(Text(text));
}

QString CTunnelViewPage::ItemText(int item) const
{
    const QListWidgetItem* gridItem = m_pGrid->item(item);
    return gridItem ? gridItem->text() : QString();
}

QImage CTunnelViewPage::CellPicture(int item) const
{
    return item >= 0 && static_cast<std::size_t>(item) < m_pictures.size() ? m_pictures[static_cast<std::size_t>(item)]
                                                                           : QImage();
}

QString CTunnelViewPage::StatusText() const
{
    return m_pStatus->text();
}

void CTunnelViewPage::ResetCell(CTunnelCell& cell)
{
    // Reset would also clear the item index; restoring it keeps the cell bound to its grid row.
    const int item = cell.m_nItem;
    cell.Reset();
    cell.m_nItem = item;
}

// The status label is cleared here too, so callers that want a status set it afterwards.
void CTunnelViewPage::ResetHistories()
{
    for (QComboBox* chooser : {m_pOfflineFolder, m_pOfflineSubfolder}) {
        chooser->clear();
        chooser->setEnabled(false);
    }
    m_pStatus->clear();
    for (auto& cell : m_cells) {
        cell->m_nHistoryPosition = cell->m_nHistoryTotal = 0;
        cell->m_history = CImageHistory();
    }
}

// Cancelling changes nothing and returns false. Otherwise the cells are resized to the new
// layout's count (all replaced when clear is set), histories and panes are reset, the grid is
// recreated and the host is asked to reapply the info panes.
bool CTunnelViewPage::SetLayout(bool clear)
{
    CTunnelLayoutDlg dialog(m_nLayout, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_nLayout = dialog.Layout();
    ComputeGeometry();
    SetCellCount(m_geometry.count, clear);
    ResetHistories();
    ClearInfoPanes();
    RebuildGrid(true);
    m_host.PostCommand(kApplyInfoPanes);
    return true;
}

// Every cell becomes empty but keeps its grid row; the controller is turned off as well.
void CTunnelViewPage::ClearTunnel()
{
    for (auto& cell : m_cells) {
        ResetCell(*cell);
        SetItemText(cell->m_nItem, tunnel::NoAccountCaption());
        RequestCellDrawing(cell->m_nItem);
    }
    ResetHistories();
    SetControllerOn(false);
    setFocus();
    m_pGrid->viewport()->update();
}

// ---- Received files ----

void CTunnelViewPage::OnImageFile(const CImageFile& file)
{
    // Hidden or paused, the cells keep what they show.
    if (!isVisible() || m_bPaused)
        return;
    // An image updates each cell showing its account, compared ignoring case; while
    // kMaxDrawingsUnderWay drawings are pending, the file is skipped, not queued.
    if (IsCellImageExtension(file.m_sExtension)) {
        for (auto& cell : m_cells) {
            if (cell->m_bEmpty || !EqualNoCase(cell->m_sUser, file.m_sUser))
                continue;
            if (m_nDrawingsUnderWay >= kMaxDrawingsUnderWay)
                continue;
            UpdateCellFromImage(*cell, file);
        }
        return;
    }
    if (!EqualNoCase(file.m_sExtension, ".xml"))
        return;
    const std::string path = file.m_sFolder + file.m_sName + file.m_sExtension;
    // The controller's XML fills the info panes directly, whatever the cells show.
    if (!m_sController.empty() && EqualNoCase(file.m_sUser, m_sController))
        ShowControllerData(path);
    for (auto& cell : m_cells) {
        if (cell->m_bEmpty || !EqualNoCase(cell->m_sUser, file.m_sUser))
            continue;
        // The XML came after its image: the cell is drawn again, now with the overlay.
        if (GetFileTitle(cell->m_sImagePath) == file.m_sName && m_nDrawingsUnderWay < kMaxDrawingsUnderWay)
            RequestCellDrawing(cell->m_nItem);
    }
}

void CTunnelViewPage::UpdateCellFromImage(CTunnelCell& cell, const CImageFile& file)
{
    // The cell's fields are set before the draw request, which copies the path into the job.
    cell.m_sImagePath = file.m_sFolder + file.m_sName + file.m_sExtension;
    cell.m_sFileName = file.m_sName + file.m_sExtension;
    cell.m_nFileSize = file.m_nSize;
    cell.m_sReceived = tunnelnav::ReceivedText(file.m_nTime);
    RequestCellDrawing(cell.m_nItem);
    if (!m_sController.empty())
        ShowControllerData(cell.m_sImagePath);
}

// ---- Cell commands ----

void CTunnelViewPage::OnCommand(int command)
{
    // The page's own buttons by its rules, the menu commands by the main window's.
    if (!IsCommandEnabled(command) || !m_host.IsMenuCommandEnabled(command))
        return;
    switch (command) {
    case kNewTunnel: NewTunnel(); return;
    case kImportTunnel: ImportTunnel(); return;
    case kExportTunnel: ExportTunnel(); return;
    case kDeleteTunnel: DeleteTunnel(); return;
    case kSetLayout: SetLayout(false); return;
    case kRemoveAll: ClearTunnel(); return;
    case kSynchronize: m_bSynchronized = !m_bSynchronized; return;
    case kSaveProject:
    case kSaveTunnel: SaveProject({}, true); return;
    case kCopyImages: CopyImages(); return;
    case kLiveMode: TogglePause(); return;
    case kCreateHistory: StartOfflineHistory(); return;
    case kPrevious: StepHistory(tunnelnav::Direction::kOlder); return;
    case kNext: StepHistory(tunnelnav::Direction::kNewer); return;
    case kSlideshowForward: ToggleSlideshow(true); return;
    case kSlideshowBackward: ToggleSlideshow(false); return;
    case kGoToImage: GoToImageDialog(); return;
    case kFind: m_host.PostCommand(kFind); return;
    default: OnCellCommand(command); return;
    }
}

// Commands not listed here are always enabled. Stepping needs the paused state and an account in
// the first cell, whose history drives every cell. With 5 entries, Previous is on for cursor 0 to
// 3 and off at 4, the oldest; Next is on for any cursor above 0, which is the newest.
bool CTunnelViewPage::IsCommandEnabled(int command) const
{
    switch (command) {
    case kLiveMode: return true;
    case kCreateHistory: return AnyCellHasAccount();
    case kSlideshowBackward:
    case kPrevious: {
        if (!m_bPaused || !FirstCellHasAccount())
            return false;
        const CImageHistory& history = m_cells.front()->m_history;
        return history.GetCount() > 0 && history.GetCursor() < history.GetCount() - 1;
    }
    case kNext:
    case kSlideshowForward: return m_bPaused && FirstCellHasAccount() && m_cells.front()->m_history.GetCursor() > 0;
    default: return true;
    }
}

CTunnelCell* CTunnelViewPage::ClickedCellWithAccount()
{
    // Returns null for an index outside the cells and for an empty cell.
    if (m_nClickedCell < 0 || m_nClickedCell >= CellCount())
        return nullptr;
    CTunnelCell* cell = m_cells[static_cast<std::size_t>(m_nClickedCell)].get();
    return cell->m_bEmpty ? nullptr : cell;
}

void CTunnelViewPage::OnCellCommand(int command)
{
    // After a layout change the clicked index may name no cell: then nothing happens.
    if (m_nClickedCell < 0 || m_nClickedCell >= CellCount())
        return;
    // The rotation entries are matched first; everything else falls to the switch.
    for (const RotationRow& row : kRotations)
        if (row.command == command) {
            RotateCell(row.rotation);
            return;
        }
    switch (command) {
    case kAddUser: AddUserFromList(); return;
    case kCreateUser: CreateUserForCell(); return;
    case kRemoveUser: RemoveUser(); return;
    case kShowInImageView: ShowInImageView(); return;
    case kImageProperties: ShowImageProperties(); return;
    case kLoadImage: LoadImageIntoCell(); return;
    default: return;
    }
}

void CTunnelViewPage::AddUserToCell(const std::string& name)
{
    // An account can be in only one cell: a name already in use, compared ignoring case, is
    // refused with a warning before the clicked cell is looked at.
    for (const auto& cell : m_cells)
        if (!cell->m_bEmpty && EqualNoCase(cell->m_sUser, name)) {
            QMessageBox::warning(this, QStringLiteral("PictureDrop"), Text(name + " already in use!"));
            return;
        }
    if (m_nClickedCell < 0 || m_nClickedCell >= CellCount())
        return;
    CTunnelCell& cell = *m_cells[static_cast<std::size_t>(m_nClickedCell)];
    cell.m_bEmpty = 0;
    // The cell shows the waiting text until an image for the account arrives.
    cell.m_sFileName = tunnel::kWaitingText;
    cell.m_sUser = name;
    SetItemText(cell.m_nItem, tunnel::CellCaption(cell.m_sUser, cell.m_sRotation, cell.m_sFileName));
    RequestCellDrawing(cell.m_nItem);
}

void CTunnelViewPage::AddUserFromList()
{
    std::vector<CUser> accounts;
    m_host.UserManager().GetUserList(accounts);
    std::vector<std::string> names;
    for (const CUser& account : accounts)
        names.push_back(account.m_sName);
    CSelectUserDlg dialog(names, this);
    // A cancelled dialog or an empty choice adds nothing.
    if (dialog.exec() == QDialog::Accepted && !dialog.Chosen().empty())
        AddUserToCell(dialog.Chosen());
}

void CTunnelViewPage::CreateUserForCell()
{
    // An empty name means the wizard created no account, and the cell stays as it is.
    const std::string name = m_host.RunAccountWizard({});
    if (!name.empty())
        AddUserToCell(name);
}

void CTunnelViewPage::RemoveUser()
{
    CTunnelCell* cell = ClickedCellWithAccount();
    if (!cell)
        return;
    if (QMessageBox::question(this, QStringLiteral("PictureDrop"), Text("Remove User " + cell->m_sUser + "?"),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        ResetCell(*cell);
        SetItemText(cell->m_nItem, tunnel::NoAccountCaption());
        RequestCellDrawing(cell->m_nItem);
    }
    // Whenever the first cell is empty after this, the histories are reset and the grid recreated,
    // since stepping and the history buttons follow the first cell.
    if (!m_cells.empty() && m_cells.front()->m_bEmpty) {
        ResetHistories();
        RebuildGrid(true);
    }
    m_pGrid->viewport()->update();
}

void CTunnelViewPage::RotateCell(int rotation)
{
    CTunnelCell* cell = ClickedCellWithAccount();
    if (!cell)
        return;
    cell->m_nRotation = rotation;
    cell->m_sRotation = tunnel::RotationText(rotation);
    RequestCellDrawing(cell->m_nItem);
}

void CTunnelViewPage::LoadImageIntoCell()
{
    CTunnelCell* cell = ClickedCellWithAccount();
    if (!cell)
        return;
    // When m_askImageFile is set it replaces the file dialog; an empty answer cancels the load.
    const QString chosen = m_askImageFile ? m_askImageFile()
                                          : QFileDialog::getOpenFileName(this, tr("Select Image"), QString(),
                                                                         QString::fromLatin1(kImageFilter));
    if (chosen.isEmpty())
        return;
    cell->m_sImagePath = chosen.toStdString();
    cell->m_sFileName = GetFileNameWithExt(cell->m_sImagePath);
    CImageFile info;
    // Size and time are taken only when the file info can be read; otherwise the cell keeps its
    // previous values.
    if (info.ReadFileInfo(cell->m_sImagePath)) {
        cell->m_nFileSize = info.m_nSize;
        cell->m_sReceived = tunnelnav::ReceivedText(info.m_nTime);
    }
    RequestCellDrawing(cell->m_nItem);
}

void CTunnelViewPage::ShowImageProperties()
{
    CTunnelCell* cell = ClickedCellWithAccount();
    if (!cell || cell->m_sImagePath.empty())
        return;
    CImagePropertiesDlg dialog(this);
    dialog.SetText(CImagePropertiesDlg::kUser, Text(cell->m_sUser));
    dialog.SetText(CImagePropertiesDlg::kFileName, Text(cell->m_sFileName));
    dialog.SetText(CImagePropertiesDlg::kFileSize, Text(FormatByteSize(cell->m_nFileSize)));
    // The dimensions are those of the last picture drawn for the cell.
    dialog.SetText(CImagePropertiesDlg::kDimension, QStringLiteral("%1 x %2").arg(cell->m_nImageWidth).arg(cell->m_nImageHeight));
    dialog.SetText(CImagePropertiesDlg::kReceived, Text(cell->m_sReceived));
    dialog.exec();
}

void CTunnelViewPage::ShowInImageView()
{
    CTunnelCell* cell = ClickedCellWithAccount();
    if (!cell)
        return;
    // The history is handed over oldest first, with the cell's history position; the host reads it
    // after kShowHandOver.
    const std::vector<std::string>& newestFirst = cell->m_history.List();
    m_handOver.assign(newestFirst.rbegin(), newestFirst.rend());
    m_nHandOverPosition = cell->m_nHistoryPosition;
    m_sHandOverAccount = cell->m_sUser;
    // Without history, the current image alone is handed over at position 1; with no image either,
    // nothing is posted.
    if (m_handOver.empty()) {
        if (cell->m_sImagePath.empty())
            return;
        m_handOver = {cell->m_sImagePath};
        m_nHandOverPosition = 1;
    }
    m_host.PostCommand(kShowHandOver);
}

void CTunnelViewPage::ShowSelectedInImageView()
{
    const auto selected = m_pGrid->selectedItems();
    if (selected.isEmpty())
        return;
    // The selected item's row is the cell index, since RebuildGrid keeps m_nItem equal to the row.
    m_nClickedCell = m_pGrid->row(selected.front());
    OnCommand(kShowInImageView);
}

int CTunnelViewPage::CellAt(const QPoint& at) const
{
    // A cell is its whole place in the grid, not only its picture and caption: the caption's lines
    // change with every image, and with them the item's height, so a click on the caption's last
    // line would hit the cell at one moment and miss it the next. Items sit centred at the top of
    // their places.
    const QSize place = m_pGrid->gridSize();
    for (int i = 0; i < m_pGrid->count(); ++i) {
        const QRect item = m_pGrid->visualItemRect(m_pGrid->item(i));
        if (item.isEmpty())
            continue;
        // Example: with a 200 by 180 grid place and an item centred at x 150 with top 10, the cell
        // spans x 50 to 250 and y 10 to 190.
        const QRect cell = place.isValid()
            ? QRect(item.center().x() - place.width() / 2, item.top(), place.width(), place.height())
            : item;
        if (cell.contains(at))
            return i;
    }
    return -1;
}

void CTunnelViewPage::OnGridDoubleClick(const QPoint& at)
{
    m_nClickedCell = CellAt(at);
    if (m_nClickedCell < 0 || m_nClickedCell >= CellCount())
        return;
    const CTunnelCell& cell = *m_cells[static_cast<std::size_t>(m_nClickedCell)];
    if (cell.m_bEmpty)
        OnCommand(kAddUser);
    else if (!cell.m_sImagePath.empty())
        OnCommand(kShowInImageView);
}

bool CTunnelViewPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pGrid->viewport()) {
        // A press passes on to the list after recording the cell, so selection still works; a
        // double click is used up here.
        if (event->type() == QEvent::MouseButtonPress) {
            // A click or right click remembers the cell under the mouse, -1 outside every cell.
            m_nClickedCell = CellAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            OnGridDoubleClick(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        }
    }
    return CAnchorDialog::eventFilter(watched, event);
}

void CTunnelViewPage::ShowContextMenu(const QPoint& at)
{
    if (m_nClickedCell < 0 || m_nClickedCell >= CellCount())
        return;
    const bool empty = m_cells[static_cast<std::size_t>(m_nClickedCell)]->m_bEmpty != 0;
    QMenu menu(this);
    // Each action carries its command as data, so the choice goes through OnCommand and its enable
    // checks like a button.
    const auto add = [&](int command, const QString& text) { menu.addAction(text)->setData(command); };
    // An empty cell offers only adding or creating an account; a cell with an account offers the
    // rest.
    if (empty) {
        menu.setObjectName(QStringLiteral("menu112"));
        add(kAddUser, tr("Add User to View..."));
        add(kCreateUser, tr("Create New User..."));
    } else {
        menu.setObjectName(QStringLiteral("menu104"));
        add(kRemoveUser, tr("Remove User"));
        add(kShowInImageView, tr("Show in Image View"));
        add(kImageProperties, tr("Image Properties"));
        add(kLoadImage, tr("Load Image"));
        menu.addSeparator();
        add(kNoRotation, tr("No Rotation"));
        add(kRotate90, tr("Rotate 90\u00B0"));
        add(kRotate180, tr("Rotate 180\u00B0"));
        add(kRotate270, tr("Rotate 270\u00B0"));
    }
    if (QAction* chosen = menu.exec(m_pGrid->viewport()->mapToGlobal(at)))
        OnCommand(chosen->data().toInt());
}

void CTunnelViewPage::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: ShowSelectedInImageView(); return;
    case Qt::Key_Escape:
        // Escape doesn't close the page: it moves on like Tab.
        focusNextChild();
        return;
    default: CAnchorDialog::keyPressEvent(event); return;
    }
}

// ---- Copy Images ----

void CTunnelViewPage::CopyImages()
{
    // Each cell with an image contributes it and, when found, its XML; the controller's XML for
    // the first cell's image is added as well. Only successful copies are counted.
    CopyReadingsToChosenFolder(this, m_sCopyFolder, [this](const CReadingCopier& copier, CopiedReadings& copied) {
        for (const auto& cell : m_cells) {
            if (cell->m_sImagePath.empty())
                continue;
            copied.images += copier.Copy(cell->m_sImagePath, cell->m_sUser) ? 1 : 0;
            std::string xml;
            if (FindXmlFile(cell->m_sImagePath, xml))
                copied.xmls += copier.Copy(xml, cell->m_sUser) ? 1 : 0;
        }
        std::string controllerXml;
        if (ViewControllerXml(controllerXml))
            copied.xmls += copier.Copy(controllerXml, m_sController) ? 1 : 0;
    });
}

// ---- The controller ----

void CTunnelViewPage::showEvent(QShowEvent* event)
{
    CAnchorDialog::showEvent(event);
    // The camera type is checked again on every show, since it can change while the page is
    // hidden.
    if (m_bInitialised)
        FollowCameraType();
}

void CTunnelViewPage::FollowCameraType()
{
    // A camera type of 0 disables the controller controls and turns the controller off.
    const bool allowed = m_host.CameraType() != 0;
    m_pControllerCheck->setEnabled(allowed);
    m_pControllers->setEnabled(allowed && m_bController);
    if (!allowed)
        m_bController = false;
    ApplyControllerSetting();
}

void CTunnelViewPage::SetControllerOn(bool on)
{
    m_bController = on;
    ApplyControllerSetting();
}

void CTunnelViewPage::ApplyControllerSetting()
{
    m_pControllerCheck->setChecked(m_bController);
    // Off, the name and choice are cleared and the panes emptied; on, an entry is selected to
    // match the name. Either way the host is asked to reapply the info panes.
    if (!m_bController) {
        m_pControllers->setCurrentIndex(-1);
        m_sController.clear();
        m_pControllers->setEnabled(false);
        ClearInfoPanes();
    } else {
        SelectControllerEntry();
        // Ticked without a name, the entry shown is the controller: what shows is what works.
        if (m_sController.empty() && m_pControllers->currentIndex() >= 0)
            m_sController = m_pControllers->currentText().toStdString();
        m_pControllers->setEnabled(true);
    }
    m_host.PostCommand(kApplyInfoPanes);
}

void CTunnelViewPage::SelectControllerEntry()
{
    // The first entry that begins with the name, searched from the second entry on, wrapping around.
    const int count = m_pControllers->count();
    const QString prefix = Text(m_sController);
    for (int k = 1; k <= count; ++k) {
        const int i = k % count;
        if (m_pControllers->itemText(i).startsWith(prefix, Qt::CaseInsensitive)) {
            m_pControllers->setCurrentIndex(i);
            return;
        }
    }
}

void CTunnelViewPage::UpdateUserList(CUserManager& users)
{
    std::vector<CUser> accounts;
    users.GetUserList(accounts);
    QStringList names;
    for (const CUser& account : accounts)
        names << Text(account.m_sName);
    // Sorted ignoring case; the selection is then cleared so no entry is taken for the controller
    // by accident.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    m_pControllers->clear();
    m_pControllers->addItems(names);
    m_pControllers->setCurrentIndex(-1);
    // The controller keeps working; its entry stays shown.
    if (m_bController && !m_sController.empty())
        SelectControllerEntry();
    RedrawCellsOfChangedAccounts();
}

void CTunnelViewPage::RedrawCellsOfChangedAccounts()
{
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        const CTunnelCell& cell = *m_cells[i];
        // A stored flag equal to the account's existence is out of date: a cell marked missing
        // whose account now exists, or the reverse, is drawn again, which stores the new flag.
        if (!cell.m_bEmpty && cell.m_bNoAccount == AccountExists(cell.m_sUser))
            RequestCellDrawing(static_cast<int>(i));
    }
}

bool CTunnelViewPage::AccountExists(const std::string& name)
{
    CUser account;
    return m_host.UserManager().GetUser(name, account);
}

bool CTunnelViewPage::FindControllerXml(const std::string& imagePath, std::string& xmlPath)
{
    CUser account;
    if (m_sController.empty() || !m_host.UserManager().GetUser(m_sController, account))
        return false;
    // The controller's XML is searched for in the controller account's home folder by the image's
    // timestamp; without a controller name or with an unknown account there is none.
    return FindImageByTimestamp(imagePath, ".xml", account.GetHomeDirectory(), xmlPath) != 0;
}

void CTunnelViewPage::ShowControllerData(const std::string& imagePath)
{
    std::string xmlPath;
    // Without a matching XML the panes are emptied; with one that fails to read they keep what
    // they showed.
    if (!FindControllerXml(imagePath, xmlPath)) {
        ClearInfoPanes();
        return;
    }
    m_overlay.Clear();
    m_xml.m_sPath = xmlPath;
    // A file that can't be read or parsed leaves the panes as they are.
    if (!m_xml.ReadAndParse() || !m_xml.GetLastError().empty())
        return;
    // The overlay points at m_xml only while it reads the tree and is cut loose afterwards.
    m_overlay.m_pXmlFile = &m_xml;
    m_overlay.ReadElementTree(m_xml.m_document.GetRoot(), nullptr);
    if (m_pCodePane) {
        std::vector<std::unique_ptr<CDiagSymbol>> symbols;
        m_overlay.CollectSymbols(symbols);
        m_pCodePane->Fill(std::move(symbols));
    }
    if (m_pParcelPane) {
        std::vector<std::unique_ptr<CDiagParcel>> parcels;
        m_overlay.CopyParcels(parcels);
        // The tray index passes through atoi, so "07" shows as 7 and text that isn't a number as
        // 0.
        m_pParcelPane->Fill(std::move(parcels), std::to_string(std::atoi(m_overlay.m_camera.m_data.m_sTrayIndex.c_str())));
    }
    m_overlay.m_pXmlFile = nullptr;
}

bool CTunnelViewPage::ViewControllerXml(std::string& path)
{
    if (m_sController.empty() || m_cells.empty())
        return false;
    // The controller's XML is the one for the first cell's current image.
    return FindControllerXml(m_cells.front()->m_sImagePath, path);
}

void CTunnelViewPage::ClearInfoPanes()
{
    if (m_pCodePane)
        m_pCodePane->ClearRows();
    if (m_pParcelPane)
        m_pParcelPane->ClearRows();
}
