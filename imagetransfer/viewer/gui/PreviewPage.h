#pragma once
// The Preview page: the images of an account as a grid of thumbnails with name and time. Live, the
// newest images of the chosen account fill a ring of "Max. Images"; paused, it shows a folder, chosen
// files or one hour of the offline history, drawn by a loading thread while a progress dialog counts.
// A double click or Enter hands the chosen image to the Image View.

#include "imagetransfer/gui/AnchorDialog.h"
#include "imagetransfer/gui/CommandNumbers.h"
#include "imagetransfer/gui/PageInterfaces.h"
#include "imagetransfer/viewer/DiagOverlay.h"
#include "imagetransfer/viewer/DiagXml.h"
#include "imagetransfer/viewer/HandBack.h"

#include <QImage>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CThumbnailListCtrl;
class CThumbnailProgressDlg;
class CUserManager;
class CViewerHost;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QToolBar;

namespace preview {
enum Control : int {
    kTemplateId = 184, kUserChooser = 1031, kOfflineDay = 1027, kOfflineHour = 1028, kApply = 1039, kModeText = 117,
    kMaxText = 1037, kMaxSlider = 1035, kSizeText = 1038, kSizeSlider = 1036, kShowDiagnosis = 1057, kList = 1023,
};
enum Command : int {
    kLiveMode = pdcmd::kLiveMode, kCreateHistory = pdcmd::kCreateHistory, kClearView = pdcmd::kClearView,
    kShowInImageView = pdcmd::kShowInImageView, kLoadFolder = pdcmd::kLoadFolder, kLoadImages = pdcmd::kLoadImages,
};
inline constexpr int kMinCount = 2, kMaxCount = 100, kMinSizeStep = 10, kMaxSizeStep = 30;
}  // namespace preview

class CPreviewPage : public CAnchorDialog, public CPageInterface {
    Q_OBJECT
public:
    explicit CPreviewPage(CViewerHost& host, QWidget* parent = nullptr);
    ~CPreviewPage() override;
    // Reads the registry values and the visual settings; builds the first image list.
    void InitDialog();

    // CPageInterface
    QWidget* Widget() override { return this; }
    void OnCommand(int command) override;
    bool IsCommandEnabled(int command) const override;
    bool HasUnappliedChanges() const override { return false; }
    void ApplyChanges() override {}
    void OnServerEvent(const CServerEvent&) override {}
    void OnImageFile(const CImageFile& file) override { OnImageReceived(file); }
    void OnLeave() override {}
    void OnShow() override {}
    const CAnchorEntry* GetAnchorMap() const override;

    void OnImageReceived(const CImageFile& file);
    void ClearView(bool clearPaths);
    void LoadFolder();
    void LoadImages();
    void ToggleLiveMode();
    void ShowOfflineHistory();
    // With no account chosen yet, the page starts with the given one.
    void FillUserList(CUserManager& users, const std::string& initialUser = {});
    void OnApply();
    // The selected item to the Image View (command 61455 to the window).
    void ShowInImageView();
    // The visual settings file changed: the thumbnails' overlay reads it again.
    void ReloadOverlaySettings();

    // What the window and the tests read.
    std::vector<std::string> Paths() const;
    const std::string& ChosenPath() const { return m_sChosenPath; }
    CThumbnailListCtrl* List() const { return m_pList; }
    bool IsPaused() const { return m_bPaused; }
    int MaxCount() const { return m_nMaxCount; }
    int ThumbnailSize() const { return m_nThumbnailSize; }
    QString ControlText(int id) const;
    QImage Thumbnail(int item) const;
    // Injectable for tests: the chosen files of "Select Image(s)"; the progress dialog once shown.
    std::function<QStringList()> m_askImageFiles;
    std::function<void(CThumbnailProgressDlg&)> m_onProgressShown;
    // Injectable for tests: runs on the loading thread before each thumbnail.
    std::function<void(int index)> m_beforeThumbnail;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void SetMode(const QString& text);
    void SetControlLabel(int id, const QString& text);
    void LeaveOfflineHistory();
    void TakeOverUserForLoading();
    void StartLoading();
    // A thumbnail the loading thread made, on its way to the page.
    struct CLoadedThumbnail {
        int index = 0;
        int total = 0;
        QString label;
        QImage thumbnail;
    };
    void LoadThumbnails(std::vector<std::string> paths, int size, bool diagnosis);
    void OnThumbnailLoaded(CLoadedThumbnail loaded);
    void SetItem(int index, const QString& label, const QImage& thumbnail);
    void OnUserChanged(int index);
    void OnDayChanged(int index);
    void OnHourChanged(int index);
    void SelectUser(const std::string& prefix);
    void SettingsChanged();
    void RefreshToolBar();
    QImage MakeLiveThumbnail(const std::string& path);

    CViewerHost& m_host;
    mutable std::mutex m_lock;  // the path list, between the page and the loading thread
    std::vector<std::string> m_paths;
    std::map<int, QImage> m_thumbnails;
    std::string m_sUser, m_sPreviousUser, m_sFolder, m_sChosenPath, m_sOfflineHome;
    std::atomic<bool> m_bLoading {false};
    std::thread m_loader;
    // The loading thread's results, taken on the page's thread in order.
    std::unique_ptr<CHandBackQueue<CLoadedThumbnail>> m_pLoaded;
    bool m_bPaused = false, m_bSettingsChanged = false, m_bListGiven = false, m_bOffline = false;
    int m_nShowDiagnosis = 1;
    int m_nSelected = -1;
    int m_nMaxCount = 10, m_nThumbnailSize = 200;
    unsigned m_nReceived = 0;
    diagxml::CXmlFile m_xmlFile;
    CDiagOverlay m_overlay;
    CThumbnailProgressDlg* m_pProgress = nullptr;

    QToolBar* m_pToolBar = nullptr;
    std::map<int, QAction*> m_actions;
    QComboBox* m_pUserChooser = nullptr;
    QComboBox* m_pOfflineDay = nullptr;
    QComboBox* m_pOfflineHour = nullptr;
    QPushButton* m_pApply = nullptr;
    QSlider* m_pMaxSlider = nullptr;
    QSlider* m_pSizeSlider = nullptr;
    QCheckBox* m_pShowDiagnosis = nullptr;
    CThumbnailListCtrl* m_pList = nullptr;
};
