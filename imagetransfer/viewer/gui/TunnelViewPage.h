#pragma once
// The Tunnel View page: several camera accounts side by side, one cell each, every cell showing its
// account's newest image with the diagnostic overlay, drawn by the page's drawing thread. One more
// account may be the tunnel's controller: its XML files fill the tunnel's Code and Parcel
// Information panes for the first cell's reading. Which account sits in which cell, with the layout
// and the controller, is a tunnel project (.tvp file); the project members live in
// TunnelViewProjects.cpp.

#include "imagetransfer/base/IniFile.h"
#include "imagetransfer/gui/AnchorDialog.h"
#include "imagetransfer/gui/CommandNumbers.h"
#include "imagetransfer/gui/PageInterfaces.h"
#include "imagetransfer/viewer/DiagOverlay.h"
#include "imagetransfer/viewer/DiagXml.h"
#include "imagetransfer/viewer/TunnelCell.h"
#include "imagetransfer/viewer/TunnelGeometry.h"
#include "imagetransfer/viewer/TunnelNavigation.h"

#include <QImage>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CCodeInfoPage;
class CDrawingThread;
class CParcelInfoPage;
class CThumbnailListCtrl;
class CUserManager;
class CViewerHost;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QTimer;
class QToolBar;
namespace tunnel {
class CTunnelProjectData;
}

namespace tunnelview {
enum Control : int {
    kTemplateId = 103, kControllerChooser = 1124, kProjectChooser = 1125, kOfflineFolder = 1027,
    kOfflineSubfolder = 1028, kControllerCheck = 1126, kStatusText = 117, kGrid = 1065,
};
// The window's commands as the Tunnel View names them.
enum Command : int {
    kAddUser = pdcmd::kAddUser, kCreateUser = pdcmd::kCreateUser, kRemoveUser = pdcmd::kRemoveUser,
    kShowInImageView = pdcmd::kShowInImageView, kImageProperties = pdcmd::kImageProperties,
    kLoadImage = pdcmd::kLoadImage, kNoRotation = pdcmd::kNoRotation, kRotate90 = pdcmd::kRotate90,
    kRotate180 = pdcmd::kRotate180, kRotate270 = pdcmd::kRotate270, kCopyImages = pdcmd::kCopyImages,
    kFind = pdcmd::kFind,
    // The tool bar and Ctrl+G: stepping through the histories.
    kLiveMode = pdcmd::kLiveMode, kCreateHistory = pdcmd::kCreateHistory,
    kSlideshowBackward = pdcmd::kSlideshowBackward, kPrevious = pdcmd::kPrevious, kNext = pdcmd::kNext,
    kSlideshowForward = pdcmd::kSlideshowForward, kGoToImage = pdcmd::kGoToImage,
    // The main window's Tunnel menu.
    kNewTunnel = pdcmd::kNewTunnel, kImportTunnel = pdcmd::kImportTunnel, kExportTunnel = pdcmd::kExportTunnel,
    kDeleteTunnel = pdcmd::kDeleteTunnel, kSetLayout = pdcmd::kSetLayout, kRemoveAll = pdcmd::kRemoveAllUsers,
    kSynchronize = pdcmd::kSynchronize, kSaveProject = pdcmd::kSaveImage, kSaveTunnel = pdcmd::kSaveTunnel,
    kViewXml = pdcmd::kViewXml,
};
// Commands the page sends the main window.
enum WindowCommand : int { kApplyInfoPanes = pdcmd::kTunnelInfoPanes, kShowHandOver = pdcmd::kShowTunnelHandOver };
// The slideshows show the next reading this often.
inline constexpr int kSlideshowPeriodMs = 2000;
// A burst of uploads may not pile up work: received images are dropped beyond this many drawings.
inline constexpr int kMaxDrawingsUnderWay = 10;
// The grid starts this far below the tool bar, under the choosers.
inline constexpr int kGridTopBelowToolBar = 53;
inline constexpr int kGridMargin = 30;
}  // namespace tunnelview

class CTunnelViewPage : public CAnchorDialog, public CPageInterface {
    Q_OBJECT
public:
    explicit CTunnelViewPage(CViewerHost& host, QWidget* parent = nullptr);
    ~CTunnelViewPage() override;
    // Start: tool bar, Projects folder, registry values, drawing thread, the six first cells. An
    // empty folder takes the program's "Projects" folder.
    void InitDialog(const std::string& projectsFolder = {});
    void SetInfoPanes(CCodeInfoPage* code, CParcelInfoPage* parcel);

    // CPageInterface
    QWidget* Widget() override { return this; }
    void OnCommand(int command) override;
    // The tool bar's buttons only; the menu commands follow the main window's table.
    bool IsCommandEnabled(int command) const override;
    bool HasUnappliedChanges() const override { return false; }
    void ApplyChanges() override {}
    void OnServerEvent(const CServerEvent&) override {}
    void OnImageFile(const CImageFile& file) override;
    void OnLeave() override {}
    void OnShow() override {}
    const CAnchorEntry* GetAnchorMap() const override;

    // The grid and its cells.
    void SetCellCount(int count, bool clear);
    void RebuildGrid(bool recreate);
    void RequestCellDrawing(int item);
    // The drawing thread's answer (WM_USER+212).
    void UpdateCellCaption(std::unique_ptr<CTunnelCell> job);
    bool SetLayout(bool clear);
    void ClearTunnel();
    void ResetHistories();
    void AddUserToCell(const std::string& name);
    void CopyImages();
    // The clicked cell: -1 for none. The cell commands act on it.
    void SetClickedCell(int index) { m_nClickedCell = index; }
    int ClickedCell() const { return m_nClickedCell; }
    // Enter: the first selected cell goes to the Image View.
    void ShowSelectedInImageView();
    // A double click at a point of the grid's viewport.
    void OnGridDoubleClick(const QPoint& at);
    // The cell whose place in the grid holds a point of the grid's viewport; -1 for none.
    int CellAt(const QPoint& at) const;

    // The controller.
    void ApplyControllerSetting();
    // The controller is offered for every camera type but 0: done on each show, and at once when the
    // type changes while the page is shown.
    void FollowCameraType();
    void SetControllerOn(bool on);
    void ShowControllerData(const std::string& imagePath);
    bool ViewControllerXml(std::string& path);
    void UpdateUserList(CUserManager& users);

    // Projects (TunnelViewProjects.cpp).
    // deliberate: the user's own save, which may replace a damaged file (its bytes kept beside it);
    // the page's other saves leave a damaged file as it is. A file with lines of a person's own is
    // replaced by every save, its bytes kept beside it first.
    bool SerializeProject(bool save, const std::string& path, bool deliberate = false);
    void SaveProject(const std::string& path, bool deliberate = false);
    // askForAccounts false: the accounts the project names that don't exist are left to a later
    // AskForMissingAccounts (at start, once the server listens).
    bool LoadProject(const std::string& nameOrPath, bool askForAccounts = true);
    // The New Account wizard for each account the tunnel names that doesn't exist, once per name; a
    // cell or controller takes the account the wizard creates and keeps its name when none is.
    void AskForMissingAccounts();
    void FillProjectList();
    std::string ProjectPath(const std::string& name) const;
    void NewTunnel();
    void ImportTunnel();
    void ExportTunnel();
    void DeleteTunnel();
    void OnProjectChosen(int index);
    // Find Images: every tunnel of the chooser, in its order, with the account whose folders stand for
    // it (the controller, else the first cell's account). The current project is saved first.
    std::vector<std::pair<std::string, std::string>> CollectTunnelSearchAccounts();
    // Stepping through the histories (TunnelHistory.cpp).
    void TogglePause();
    void StepHistory(tunnelnav::Direction direction);
    void ToggleSlideshow(bool forward);
    bool IsSlideshowRunning(bool forward) const;
    void OnSlideshowTick(bool forward);
    void SetSlideshowPeriod(int milliseconds) { m_nSlideshowPeriod = milliseconds; }
    void GoToImageDialog();
    void GoToImage(const std::string& token);
    void LoadFilesIntoUserCell(const std::vector<std::string>& files, const std::string& account);
    void LoadImagesAtTime(const std::vector<std::string>& results);
    // A hit of Find Images: the tunnel is loaded (the current one saved first) unless it is shown,
    // then its cells step to the found readings' images.
    void LoadTunnelReadings(const std::string& tunnel, const std::vector<std::string>& results);
    void StartOfflineHistory();
    void BuildOfflineHistory(const std::string& root);
    void FillOfflineSubfolders();
    void LoadOfflineHistory();
    QComboBox* OfflineFolderChooser() const { return m_pOfflineFolder; }
    QComboBox* OfflineSubfolderChooser() const { return m_pOfflineSubfolder; }
    // The Find Images dialog stops its search, clears its results and hides (set by the main window).
    std::function<void()> m_stopSearch;

    // Closing: the project is saved and the two registry values written.
    void Close();

    // The drawing thread: its overlay reads the visual settings again and every cell is redrawn.
    void ReloadDrawingSettings();
    void StopDrawingThread();

    // What the main window and the tests read.
    int CellCount() const { return static_cast<int>(m_cells.size()); }
    const CTunnelCell& Cell(int index) const { return *m_cells[static_cast<std::size_t>(index)]; }
    const tunnel::CCellGeometry& Geometry() const { return m_geometry; }
    int Layout() const { return m_nLayout; }
    int DrawingsUnderWay() const { return m_nDrawingsUnderWay; }
    int DrawingsDropped() const { return m_nDrawingsDropped; }
    long DrawingsDone() const { return m_nDrawingsDone; }
    bool IsControllerOn() const { return m_bController; }
    const std::string& ControllerAccount() const { return m_sController; }
    bool IsPaused() const { return m_bPaused; }
    bool IsSynchronized() const { return m_bSynchronized; }
    void SetSynchronized(bool on) { m_bSynchronized = on; }
    const std::string& CurrentProjectPath() const { return m_sCurrentProject; }
    const std::string& ProjectsFolder() const { return m_sProjectsFolder; }
    const std::vector<std::string>& HandOverList() const { return m_handOver; }
    int HandOverPosition() const { return m_nHandOverPosition; }
    // The account of the cell whose images were handed over.
    const std::string& HandOverAccount() const { return m_sHandOverAccount; }
    CThumbnailListCtrl* Grid() const { return m_pGrid; }
    QComboBox* ProjectChooser() const { return m_pProjects; }
    QComboBox* ControllerChooser() const { return m_pControllers; }
    QCheckBox* ControllerCheck() const { return m_pControllerCheck; }
    QToolBar* ToolBar() const { return m_pToolBar; }
    QLabel* DamageNotice() const { return m_pDamage; }
    QString StatusText() const;
    QString ItemText(int item) const;
    // The picture the grid shows for the cell (null before its first drawing).
    QImage CellPicture(int item) const;
    // Injectable for tests: the files chosen in the open and save dialogs (empty: cancelled).
    std::function<QString()> m_askImageFile;
    std::function<QString()> m_askImportFile;
    std::function<QString()> m_askExportFile;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildToolBar();
    void PlaceGrid();
    void ComputeGeometry();
    void OnCellCommand(int command);
    void ShowContextMenu(const QPoint& at);
    void AddUserFromList();
    void CreateUserForCell();
    void RemoveUser();
    void RotateCell(int rotation);
    void LoadImageIntoCell();
    void ShowImageProperties();
    void ShowInImageView();
    void ResetCell(CTunnelCell& cell);
    void SetItemText(int item, const std::string& text);
    void UpdateCellFromImage(CTunnelCell& cell, const CImageFile& file);
    void ClearInfoPanes();
    void SelectControllerEntry();
    bool AccountExists(const std::string& name);
    // The notice above the grid while the project last read is damaged; loaded: the tunnel shows it.
    void ShowProjectDamage(const std::string& file, const std::vector<CIniFileError>& errors, bool loaded);
    // The notice while the project shown holds lines of a person's own, until a save replaces it.
    void ShowProjectNotes(const std::string& file, const std::vector<CIniFileError>& notes);
    // Names in the trace what the reader of a project passed over or could not take.
    void TraceProjectRead(const std::string& file, const tunnel::CTunnelProjectData& data);
    // Cells whose account came or went since they were drawn are drawn again.
    void RedrawCellsOfChangedAccounts();
    void HideProjectDamage();
    void PlaceGridBelowNotice();
    // The file is the current project's (the same path, or the same file by another one).
    bool IsCurrentProjectFile(const std::string& path) const;
    std::vector<std::string> ProjectTitles() const;
    bool FindControllerXml(const std::string& imagePath, std::string& xmlPath);
    CTunnelCell* ClickedCellWithAccount();
    bool FirstCellHasAccount() const;
    bool AnyCellHasAccount() const;
    void ApplyMove(const tunnelnav::CMoveResult& moved);
    void StopSlideshows();
    void EnterPaused();
    void UpdateToolBarIcons();
    void UpdateToolBarState();
    std::string HomeOf(const std::string& account);

    CViewerHost& m_host;
    CCodeInfoPage* m_pCodePane = nullptr;
    CParcelInfoPage* m_pParcelPane = nullptr;
    std::vector<std::string> m_handOver;
    std::vector<std::unique_ptr<CTunnelCell>> m_cells;
    std::vector<QImage> m_pictures;  // one per grid item
    std::unique_ptr<CDrawingThread> m_pThread;
    std::string m_sCopyFolder, m_sProjectsFolder, m_sCurrentProject, m_sDefaultProject, m_sController;
    bool m_bPaused = false, m_bSynchronized = true, m_bController = false, m_bInitialised = false;
    int m_nClickedCell = -1;
    int m_nHandOverPosition = 0;
    std::string m_sHandOverAccount;
    int m_nDrawingsUnderWay = 0, m_nDrawingsDropped = 0;
    std::uint64_t m_nDrawSerial = 0;
    long m_nDrawingsDone = 0;
    int m_nLayout = 0;
    tunnel::CCellGeometry m_geometry;
    diagxml::CXmlFile m_xml;
    CDiagOverlay m_overlay;

    QTimer* m_pSlideshowTimers[2] = {nullptr, nullptr};  // forward, backward
    int m_nSlideshowPeriod = tunnelview::kSlideshowPeriodMs;
    std::string m_sOfflineRoot;

    QToolBar* m_pToolBar = nullptr;
    std::map<int, QAction*> m_actions;
    QComboBox* m_pControllers = nullptr;
    QComboBox* m_pProjects = nullptr;
    QComboBox* m_pOfflineFolder = nullptr;
    QComboBox* m_pOfflineSubfolder = nullptr;
    QCheckBox* m_pControllerCheck = nullptr;
    QLabel* m_pStatus = nullptr;
    QLabel* m_pDamage = nullptr;
    CThumbnailListCtrl* m_pGrid = nullptr;
};
