#pragma once
// The Image View page: one image at a time, as large as the page allows, with the diagnostic data of
// its XML file drawn over it. Live, it shows every image the selected account receives; paused, the
// user browses that account's history, step by step or as a slideshow, and zooms, moves and measures
// on the canvas. The drawing itself runs on the page's CImageThread.

#include "imagetransfer/base/ImageFile.h"
#include "imagetransfer/gui/AnchorDialog.h"
#include "imagetransfer/gui/CommandNumbers.h"
#include "imagetransfer/gui/PageInterfaces.h"
#include "imagetransfer/viewer/DecodeThread.h"
#include "imagetransfer/viewer/DiagOverlay.h"
#include "imagetransfer/viewer/DiagXml.h"
#include "imagetransfer/viewer/ImageCodec.h"
#include "imagetransfer/viewer/ImageThread.h"
#include "imagetransfer/viewer/ViewGeometry.h"
#include "imagetransfer/viewer/gridcheck/GridcheckResult.h"

#include <QImage>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CGridcheckDialog;
class CImageCanvas;
class CUserManager;
class CViewerHost;
class QAction;
class QComboBox;
class QLabel;
class QScrollBar;
class QToolBar;

namespace imageview {
// The window's commands as the Image View names them.
enum Command : int {
    kLiveMode = pdcmd::kLiveMode,
    kCreateHistory = pdcmd::kCreateHistory,
    kSlideshowBackward = pdcmd::kSlideshowBackward,
    kPrevious = pdcmd::kPrevious,
    kNext = pdcmd::kNext,
    kSlideshowForward = pdcmd::kSlideshowForward,
    kZoomTool = pdcmd::kZoom,
    kMoveTool = pdcmd::kMark,
    kPipette = pdcmd::kPipette,
    kTestPattern = pdcmd::kTestPattern,
    kInfoPanes = pdcmd::kInfoPanes,
    kGoToImage = pdcmd::kGoToImage,
    kReload = pdcmd::kRefresh,
};
// Control ids of template 207.
enum Control : int {
    kUserLabel = 10042, kUserChooser = 1103, kOfflineDay = 1027, kOfflineHour = 1028, kTypeFilter = 1029,
    kModeText = 117, kFileLine = 1098, kHistoryText = 1001, kReceivedText = 1100, kDimensionsText = 1099,
    kSizeText = 1097, kPlaceHolder = 116, kZoomText = 1106, kCoordinatesText = 1102, kGreyText = 1104,
    kDistanceText = 1105, kVerticalBar = 1043, kHorizontalBar = 1045, kCanvas = 104,
};
inline constexpr int kTemplateId = 207;
inline constexpr int kSlideshowForwardTimer = 1, kSlideshowBackwardTimer = 2;
inline constexpr int kSlideshowPeriodMs = 2000;
inline constexpr int kMaxDrawsUnderWay = 2;
// Modes of loading: 1 the file itself (live), 2 a temporary copy (paused).
inline constexpr int kLoadDirect = 1, kLoadCopy = 2;
}  // namespace imageview

class CImageViewPage : public CAnchorDialog, public CGridcheckEventTarget, public CPageInterface {
    Q_OBJECT
public:
    // Builds the controls; InitDialog, once the window knows the camera type, does the rest.
    explicit CImageViewPage(CViewerHost& host, QWidget* parent = nullptr);
    ~CImageViewPage() override;
    // The page's initialisation: preferences, tool bar, visual settings, the image thread.
    void InitDialog();
    // The camera type was settled after InitDialog (a start that asked for it): the tool bar, the
    // parcel default and the logo follow it as if it had been known then.
    void FollowCameraType();

    // CPageInterface
    QWidget* Widget() override { return this; }
    void OnCommand(int command) override;
    bool IsCommandEnabled(int command) const override;
    bool HasUnappliedChanges() const override { return false; }
    void ApplyChanges() override {}
    // The window hands lists and tokens to ShowImageList and ShowImage itself.
    void OnServerEvent(const CServerEvent&) override {}
    void OnImageFile(const CImageFile& file) override { OnImageReceived(file); }
    // Leaving the page also hides the test-pattern window: it belongs to this page's image.
    void OnLeave() override;
    void OnShow() override;
    const CAnchorEntry* GetAnchorMap() const override;

    bool IsCommandChecked(int command) const;
    void ShowCurrentImage();
    void OnImageReceived(const CImageFile& file);
    void ReleaseImage();
    void ToggleLiveMode();
    void ShowOlderImage();
    void ShowNewerImage();
    void ReloadImage();
    void FillUserList(CUserManager& users, const std::string& current);
    void Redraw();
    void RecomputeView();
    void UpdateScrollBars();
    bool CanvasToPixel(CViewPoint canvas, CViewPoint& pixel) const { return m_geometry.CanvasToPixel(canvas, pixel); }
    // Page point to canvas point; true when strictly inside the canvas's client rectangle.
    bool PageToCanvas(QPoint page, CViewPoint& canvas) const;
    // The overlay flag (command 135 of the main window).
    void SetXmlOverlay(bool on);
    bool XmlOverlay() const { return m_bXmlOverlay; }
    // Ends the image thread (closing step 10).
    void StopImageThread();
    // The thread's overlay reads the visual settings again (WM_USER+213).
    void ReloadImageThreadSettings(int flag);
    // A slideshow timer went off (timers 1 and 2); public so that tests tick it directly.
    void OnSlideshowTimer(int timer);

    // What the canvas and the tests read.
    const std::string& SelectedUser() const { return m_sUser; }
    bool IsPaused() const { return m_bPaused; }
    bool HasImage() const { return !m_bNoImage && !m_decoded.isNull(); }
    bool IsImageShown() const { return !m_sImagePath.empty() && !m_decoded.isNull(); }
    const std::string& ImagePath() const { return m_sImagePath; }
    const std::string& XmlPath() const { return m_sXmlPath; }
    bool IsXmlLoaded() const { return m_bXmlLoaded; }
    const QImage& DecodedImage() const { return m_decoded; }
    const CImageFile& XmlDescriptor() const { return m_xml; }
    int DrawsUnderWay() const { return m_nDrawsUnderWay; }
    int DrawsRequested() const { return m_nDrawsRequested; }
    int DrawsFinished() const { return m_nDrawsFinished; }
    int MostDrawsUnderWay() const { return m_nMostUnderWay; }
    // Results that came back for a picture the page no longer shows, or behind a newer one.
    int DrawsDropped() const { return m_nDrawsDropped; }
    CImageThread* ImageThread() const { return m_pThread.get(); }
    // Live, a received image is decoded on this thread; the page changes to it when it comes back.
    CDecodeThread* DecodeThread() const { return m_pDecoder.get(); }
    bool IsDecoding() const { return m_bDecodeUnderWay; }
    // Decodings that came back after the page had moved on (paused, another account, another page).
    int DecodesDropped() const { return m_nDecodesDropped; }
    bool IsSlideshowRunning(bool forward) const { return forward ? m_bSlideForward : m_bSlideBackward; }
    // A control's whole text (the file line may show it cut in the middle).
    QString ControlText(int id) const;
    CImageCanvas* Canvas() const { return m_pCanvas; }
    QToolBar* ToolBar() const { return m_pToolBar; }
    CViewGeometry& Geometry() { return m_geometry; }
    const CViewGeometry& Geometry() const { return m_geometry; }
    CViewerHost& Host() { return m_host; }
    bool IsZoomTool() const { return m_bZoomTool; }
    bool IsMoveTool() const { return m_bMoveTool; }
    bool IsPipette() const { return m_bPipette; }
    // Pipette fields: coordinates and grey value (empty texts show the labels alone), distance.
    void ShowPipette(const QString& coordinates, const QString& grey);
    void ShowDistance(const QString& text);
    // The left button went down on the canvas at this point: the panes select what lies there.
    void ClickAt(CViewPoint canvas);
    int CameraType() const;

    // Other image sources and the file commands (ImageViewSources.cpp).
    bool OnSourceCommand(int command);
    void ShowOfflineHistory();
    void LoadFolder();
    void LoadImages();
    void ResetHistory(const std::string& path);
    // The list in its own order (oldest first), shown from the entry at start. The images of one
    // account (a tunnel cell's) show under its name in the greyed chooser; without one the
    // remembered account is chosen again.
    void ShowImageList(const std::vector<std::string>& list, int start, const std::string& account = {});
    void GoToImage();
    void ShowImage(const std::string& token);
    void DeleteImage(bool noConfirm);
    // What a delete does besides deleting: the entry leaves the history and the next one shows.
    void DropCurrentImage();
    // Whether the XML file also serves another variant of the image ("T.xml" for T, T_2, T_3), so
    // that it stays while one of them does.
    bool OtherVariantRemains(const std::string& deleted, const std::string& xml) const;
    // Paused on an image file that was read as valid: the commands on the shown image apply.
    bool HasValidImage() const { return m_bPaused && m_image.m_bValid && !m_sImagePath.empty(); }
    void SaveImage();
    void SaveScreenshot();
    void ToggleFullScreen();
    bool IsFullScreen() const { return m_bFullScreen; }
    bool IsUserLoaded() const { return m_bUserLoaded; }
    bool IsOfflineHistory() const { return m_bOfflineHistory; }
    const std::vector<std::string>& HistoryPaths() const { return m_history.paths; }
    int HistoryIndex() const { return m_history.index; }
    // How many images the pause steps through (-1 while live).
    int ShownCount() const { return m_nShownCount; }
    // The image area of the canvas that a screenshot takes.
    QRect VisibleImageRect() const;
    // The overlay whose visual settings the settings dialog edits; the parcel options it sets.
    CDiagOverlay& Overlay() { return m_overlay; }
    void SetParcelOptions(int doCropping, int showParcelInfo);
    int DoCropping() const { return m_bDoCropping; }
    int ShowParcelInfo() const { return m_bShowParcelInfo; }
    // Injectable for tests: the chosen files of "Select Image(s)", the path a save dialog returns.
    std::function<QStringList()> m_askImageFiles;
    std::function<QString(const QString& proposed)> m_askSavePath;
private:
    void OnOfflineDayChosen(int index);
    void OnOfflineHourChosen(int index);
    void ShowNoImage();
    void TakeUserLoaded(std::vector<std::string> newestFirst);
    // Where Save Image puts the XML file beside the image saved at that path.
    std::string SavedXmlPath(const std::string& savedImage) const;
    QString AskSavePath(const QString& caption, const QString& proposed, const QString& filter, const QString& suffix);
    bool m_bUserLoaded = false;
    std::string m_sOfflineHome;
    std::string m_sLastSaveFolder;

public:

    // Set by the panes when they exist.
    std::function<void(std::vector<std::unique_ptr<CDiagSymbol>>&, std::vector<std::unique_ptr<CDiagParcel>>&)> m_setInfoPanes;
    std::function<void(int x, int y)> m_selectSymbolAt;
    std::function<void(int x, int y)> m_selectParcelAt;
    // The test-pattern analysis (ImageViewGridcheck.cpp): command 40179 on the shown image, its
    // enabling rule, the results as they arrive, and the dialog (created hidden at initialisation).
    void OnAnalyzePattern();
    bool OnUpdateAnalyzePattern() const;
    void OnGridcheckResult(const CGridcheckResult& result) override;
    CGridcheckDialog* GridcheckDialog() const { return m_pGridcheck; }
    // A click at a full-image pixel: the dialog shows the chart there.
    void ShowGridcheckResultAt(CViewPoint pixel);
    // Injectable for tests: the slideshow period.
    int m_nSlideshowPeriodMs = imageview::kSlideshowPeriodMs;

signals:
    // A drawing came back from the thread (after the canvas took the frame).
    void drawingFinished(int status);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct CPageHistory {
        std::vector<std::string> paths;  // newest first
        int index = -1;
        int Count() const { return static_cast<int>(paths.size()); }
    };

    void BuildControls();
    void BuildToolBar();
    void UpdateToolBarIcons();
    void PlaceCanvas();
    void UpdateStatusTexts();
    void FitStatusRow();
    void SetControlText(int id, const QString& text);
    QLabel* Label(int id) const;
    bool PassesFilter(const std::string& path) const;
    bool TakeNewestAccepted();
    void TakeHistory();
    void ClearImage();
    void LoadImage(const std::string& path, int mode);
    // read: a decoding's result that may hold the XML already read (taken from it when it does).
    void LoadXml(const CImageFile& descriptor, int mode, CDecodeResult* read = nullptr);
    // Asks the decoding to read the picture's XML alongside.
    void AddXmlRead(CDecodeRequest& request, const CImageFile& xml) const;
    // Makes the file current; live, with the decoding given (from the thread) or made here.
    void MakeCurrent(const CImageFile& descriptor, int mode, CDecodeResult* decoded = nullptr);
    bool DecodeCurrent(const std::string& path);
    bool TakeDecoded(CDecodeResult result);
    void RequestDecode();
    void OnDecodeFinished(CDecodeResult result);
    void ShowDecoded(CDecodeResult result);
    void DropDecodeUnderWay();
    void ApplyCrop();
    void ComputeCropFromParcels();
    // The status bar's word on an XML file that ended early, once its image is the current one.
    void ReportIncompleteXml();
    bool MakeTempCopy(const std::string& path, std::string& copy);
    void DeleteTempCopies();
    void ShowPending();
    void SelectUserInChooser(const std::string& name);
    void OnUserChosen(int index);
    void OnFilterChosen(int index);
    void StopToolsAndSlideshows();
    void ToggleTool(int command);
    void ToggleSlideshow(bool forward);
    bool StepOlder();
    bool StepNewer();
    void ArmSlideshowTimer();
    void OnDrawFinished(std::unique_ptr<CDrawRequest> request, int status);
    void RefreshToolBar();
    void CreateGridcheckDialog();
    void DropGridcheckMarks();
    std::vector<CPatternMark> PatternMarks() const;

    CViewerHost& m_host;
    CDecodeLimits m_limits;
    // The picture shown and the one being decoded take their memory from here.
    std::shared_ptr<CFramePool> m_decodeBuffers = std::make_shared<CFramePool>(2);

    // Mode and preferences.
    bool m_bPaused = false;
    bool m_bOfflineHistory = false;
    bool m_bFullScreen = false;
    bool m_bPanesHiddenByFullScreen = false;  // entering full screen hid the info panes
    bool m_bXmlOverlay = true;
    int m_bDoCropping = 0;
    int m_bShowParcelInfo = 0;
    std::string m_sUser, m_sRememberedUser;
    int m_nFilter = 0;
    CPageHistory m_history;
    int m_nShownCount = -1, m_nShownPosition = -1;

    // The current image and XML.
    CImageFile m_image;
    std::string m_sImagePath;
    QImage m_decoded;  // shared with the draw requests under way
    CImageFormatInfo m_format;
    bool m_bNoImage = true;
    bool m_bInvalidFile = false;
    bool m_bCopyFailed = false;  // paused: the file is there, its temporary copy could not be made
    CImageFile m_xml;
    std::string m_sXmlPath;
    bool m_bXmlLoaded = false;
    // Each XML file is read into a reader of its own: the draw requests share its document.
    std::shared_ptr<diagxml::CXmlFile> m_pXmlFile;
    CDiagOverlay m_overlay;
    CImageFile m_pendingImage;
    bool m_bPendingShown = false;
    std::uint64_t m_nPendingArrival = 0;  // counts the received images that became pending
    bool m_bShowPosted = false;  // a ShowPending waits for the end of the current turn
    CImageFile m_pendingXml;
    std::string m_sTempImage, m_sTempXml;
    std::int32_t m_crop[4] = {CDrawRequest::kNoCrop, CDrawRequest::kNoCrop, 0, 0};
    bool m_bCropApplied = false;
    std::string m_sReceived;

    // Tools, slideshows and drawing.
    CViewGeometry m_geometry;
    bool m_bZoomTool = false, m_bMoveTool = false, m_bPipette = false;
    bool m_bSlideForward = false, m_bSlideBackward = false;
    QTimer m_slideTimer[2];
    int m_nDrawsUnderWay = 0, m_nDrawsRequested = 0, m_nDrawsFinished = 0, m_nMostUnderWay = 0, m_nDrawsDropped = 0;
    // Each change of the decoded image is a new picture; each request has its serial. A redraw
    // refused while two are under way is made when one comes back, so the last state is drawn.
    std::uint64_t m_nPicture = 1, m_nDrawSerial = 0, m_nShownSerial = 0;
    bool m_bRedrawPending = false;
    // The frames under way, the one shown and one spare come from here, warm.
    CFramePool m_framePool{imageview::kMaxDrawsUnderWay + 2};
    std::unique_ptr<CImageThread> m_pThread;

    // Live decoding: one request at a time; a newer pending image is asked for when it comes back.
    std::unique_ptr<CDecodeThread> m_pDecoder;
    std::uint64_t m_nDecodeSerial = 0;
    std::uint64_t m_nWantedDecode = 0;  // the request whose result the page takes; 0 none
    bool m_bDecodeUnderWay = false;
    bool m_bDecodeAgain = false;        // another image became pending meanwhile
    CImageFile m_decodingImage, m_decodingXml;  // what is decoded, and the XML pending then
    std::uint64_t m_nDecodingArrival = 0;
    int m_nDecodesDropped = 0;

    CImageCanvas* m_pCanvas = nullptr;
    QToolBar* m_pToolBar = nullptr;
    std::map<int, QAction*> m_actions;
    QComboBox* m_pUserChooser = nullptr;
    QComboBox* m_pOfflineDay = nullptr;
    QComboBox* m_pOfflineHour = nullptr;
    QComboBox* m_pFilter = nullptr;
    QScrollBar* m_pVertical = nullptr;
    QScrollBar* m_pHorizontal = nullptr;
    bool m_bInitialised = false;
    CGridcheckDialog* m_pGridcheck = nullptr;  // owned by the page as its Qt parent
};
