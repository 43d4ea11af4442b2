/*
 * Shows one image with its XML overlay in a page of status labels, a tool bar and a canvas. While
 * live, each image received for the chosen user is decoded on a decoding thread, and
 * OnDecodeFinished makes it current through ShowDecoded. While paused, the user's history is
 * browsed newest first, and each file is decoded from a temporary copy. Every drawing goes to a
 * separate image thread: Redraw posts a request stamped with a serial and the picture counter, and
 * OnDrawFinished puts a frame on the canvas only while both still match. InitDialog must run once
 * before the page shows anything, because it creates both threads, the tool bar and the decoding
 * limits.
 */
#include "imagetransfer/viewer/gui/HistoryToolRows.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/ProgramSettings.h"
#include "imagetransfer/base/UserHistory.h"
#include "imagetransfer/base/UserManager.h"
#include "imagetransfer/gui/ElidedLabel.h"
#include "imagetransfer/gui/WindowUtils.h"
#include "imagetransfer/viewer/ImageVariants.h"
#include "imagetransfer/viewer/gui/GridcheckDialog.h"
#include "imagetransfer/viewer/gui/ImageCanvas.h"
#include "imagetransfer/viewer/gui/ViewerHost.h"
#include "imagetransfer/viewer/gui/ViewerResources.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QToolBar>

#include <algorithm>
#include <cstdlib>

using namespace imageview;

namespace {

// Sets which controls stretch or move when the page is resized. The entry with -1 ends the table.
constexpr CAnchorEntry kImageViewAnchors[] = {
    {kTemplateId, ANCHOR_SIZE_X | ANCHOR_SIZE_Y},
    {kPlaceHolder, ANCHOR_SIZE_X},
    {kModeText, ANCHOR_SIZE_X},
    {kFileLine, ANCHOR_SIZE_X},
    {kDistanceText, ANCHOR_SIZE_X | ANCHOR_MOVE_Y},
    {kZoomText, ANCHOR_MOVE_Y},
    {kCoordinatesText, ANCHOR_MOVE_Y},
    {kGreyText, ANCHOR_MOVE_Y},
    {kHorizontalBar, ANCHOR_SIZE_X | ANCHOR_MOVE_Y},
    {kVerticalBar, ANCHOR_MOVE_X | ANCHOR_SIZE_Y},
    {-1, 0},
};

// The tool bar's buttons in order (0 a separator), with the tip of each.
constexpr auto kToolRows = WithHistoryRows(std::array<CToolRow, 7> {{
    {0, nullptr, false},
    {kZoomTool, "Zoom In/Out [Ctrl+Z]", true},
    {kMoveTool, "Move Image [Ctrl+M]", true},
    {kPipette, "Pipette Tool [Ctrl+P]", true},
    {kTestPattern, "Analyze Test Pattern [Ctrl + T]", false},
    {0, nullptr, false},
    {kInfoPanes, "Code Information [Ctrl+I]", true},
}});

// The template's base size and rows; the anchored layout moves them from here.
constexpr int kImageViewBaseWidth = 720, kImageViewBaseHeight = 480;
// The row heights that BuildControls places the controls with.
constexpr int kImageViewRow = 22, kBar = 16, kStatusRow = 20;
constexpr int kImageViewToolBarHeight = 36;  // 28-pixel buttons with the bar's margins

// The labels shown with no image, in the order of the ids that UpdateStatusTexts sets them into.
const char* const kNoImageTexts[] = {" History: ", " Received: ", " Dimensions: ", " Size: ", " Zoom: "};

bool IsImageExtension(const std::string& ext)
{
    // Only these three extensions, in any letter case, are handled as images when files arrive.
    return EqualNoCase(ext, ".jpg") || EqualNoCase(ext, ".bmp") || EqualNoCase(ext, ".tif");
}

}  // namespace

// The controls are placed at the 720 x 480 base size before InitLayout. The threads and the tool
// bar's buttons wait for InitDialog.
CImageViewPage::CImageViewPage(CViewerHost& host, QWidget* parent) : CAnchorDialog(parent), m_host(host)
{
    InitViewerResources();
    setObjectName(QStringLiteral("ImageView"));
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName(QStringLiteral("ImageViewToolBar"));
    m_pToolBar->setIconSize(QSize(28, 28));
    m_pToolBar->setMovable(false);
    m_pToolBar->setFloatable(false);
    m_pToolBar->setGeometry(0, 0, kImageViewBaseWidth, kImageViewToolBarHeight);
    BuildControls();
    resize(kImageViewBaseWidth, kImageViewBaseHeight);
    InitLayout(false);
    // Empty type names get no entry in the filter list.
    for (const auto& name : kImageTypeNames)
        if (!name.empty())
            m_pFilter->addItem(QString::fromLatin1(name.data(), static_cast<int>(name.size())));
    m_pFilter->setCurrentIndex(0);
    // Timer 0 steps forward and timer 1 steps backward. Both fire once, and ArmSlideshowTimer
    // starts them again after each drawing.
    for (int i = 0; i < 2; ++i) {
        m_slideTimer[i].setSingleShot(true);
        connect(&m_slideTimer[i], &QTimer::timeout, this,
                [this, i] { OnSlideshowTimer(i == 0 ? kSlideshowForwardTimer : kSlideshowBackwardTimer); });
    }
    UpdateStatusTexts();
}

void CImageViewPage::InitDialog()
{
    if (m_bInitialised)
        return;
    // The preferences are read once, with the camera type the window has settled on.
    m_limits = CDecodeLimits::FromSettings(m_host.ProgramSettings());
    // The decoding limits take the page's decode buffers.
    m_limits.pixels = m_decodeBuffers;
    m_bDoCropping = m_host.ProgramSettings().m_bDoCropping;
    m_bShowParcelInfo = m_host.ProgramSettings().ShowParcelInfo(m_host.CameraType());
    BuildToolBar();
    m_overlay.LoadSettings(false);
    UpdateStatusTexts();
    // The image thread starts before the decoder: requests that carry an XML read post to it.
    m_pThread = std::make_unique<CImageThread>();
    m_pThread->Start();
    m_pThread->SetOwner(this, [this](std::unique_ptr<CDrawRequest> r, int status) { OnDrawFinished(std::move(r), status); });
    m_pDecoder = std::make_unique<CDecodeThread>([this](CDecodeResult result) { OnDecodeFinished(std::move(result)); });
    PlaceCanvas();
    CreateGridcheckDialog();
    RefreshToolBar();
    m_bInitialised = true;
}

CImageViewPage::~CImageViewPage()
{
    // The threads go first: no request may come back to a page being destroyed. The decoding first
    // of all: its XML reading posts to the drawing thread.
    m_pDecoder.reset();
    StopImageThread();
    m_decoded = QImage();
    m_overlay.LoadSettings(true);
    m_overlay.Clear();
    DeleteTempCopies();
}

// Gives the base dialog the anchor table above.
const CAnchorEntry* CImageViewPage::GetAnchorMap() const
{
    return kImageViewAnchors;
}

int CImageViewPage::CameraType() const
{
    return m_host.CameraType();
}

void CImageViewPage::FollowCameraType()
{
    // Before InitDialog there is no tool bar to rebuild.
    if (!m_bInitialised)
        return;
    // The tool bar is rebuilt because its test pattern button and its icons depend on the camera
    // type.
    m_bShowParcelInfo = m_host.ProgramSettings().ShowParcelInfo(m_host.CameraType());
    // The bar owns its actions: taking them off alone would leave them behind.
    const QList<QAction*> old = m_pToolBar->actions();
    m_pToolBar->clear();
    qDeleteAll(old);
    m_actions.clear();
    BuildToolBar();
    RefreshToolBar();
    m_pCanvas->update();  // the logo without an image
}

void CImageViewPage::BuildToolBar()
{
    // The test pattern button is left out for camera type 0.
    const bool withTestPattern = m_host.CameraType() != 0;
    for (const CToolRow& row : kToolRows) {
        if (row.command == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        if (row.command == kTestPattern && !withTestPattern)
            continue;
        QAction* action = m_pToolBar->addAction(QString::fromLatin1(row.tip));
        // Each action is named "cmd" followed by its command number, and m_actions maps the
        // command to its action.
        action->setObjectName(QStringLiteral("cmd%1").arg(row.command));
        action->setToolTip(QString::fromLatin1(row.tip));
        action->setCheckable(row.checkable);
        const int command = row.command;
        connect(action, &QAction::triggered, this, [this, command] {
            OnCommand(command);
            RefreshToolBar();
        });
        m_actions[command] = action;
    }
    UpdateToolBarIcons();
}

// Gives each button present its tile from the icon strips. The strip depends on whether the camera
// type is 0 and on the paused state.
void CImageViewPage::UpdateToolBarIcons()
{
    const bool typeZero = m_host.CameraType() == 0;
    const std::vector<QPixmap> normal = LoadToolStrip(typeZero ? 330 : (m_bPaused ? 256 : 254));
    const std::vector<QPixmap> paused = LoadToolStrip(typeZero ? 329 : 256);
    const std::vector<QPixmap> disabled = LoadToolStrip(typeZero ? 331 : 255);
    const std::vector<QPixmap>& shown = m_bPaused ? paused : normal;
    std::size_t tile = 0;
    for (const CToolRow& row : kToolRows) {
        auto it = m_actions.find(row.command);
        // Separators and left-out buttons take no tile, so the tiles must follow the order of the
        // buttons actually on the bar.
        if (row.command == 0 || it == m_actions.end())
            continue;
        it->second->setIcon(ToolStripIcon(shown, disabled, tile));
        ++tile;
    }
}

// Places every control on the base page, below the 36-pixel tool bar. For example, top is 39, row3
// is 39 + 66 + 2 = 107, the canvas starts at 129, the bars at 442, and the canvas is 704 x 313.
void CImageViewPage::BuildControls()
{
    const int top = kImageViewToolBarHeight + 3;
    const auto label = [this](int id, const QRect& r) {
        auto* l = new QLabel(this);
        l->setObjectName(ControlName(id));
        l->setGeometry(r);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    const auto combo = [this](int id, const QRect& r) {
        auto* c = new QComboBox(this);
        c->setObjectName(ControlName(id));
        c->setGeometry(r);
        return c;
    };
    label(kUserLabel, QRect(4, top + 2, 44, kImageViewRow))->setText(QStringLiteral(" User: "));
    m_pUserChooser = combo(kUserChooser, QRect(50, top, 140, kImageViewRow));
    m_pOfflineDay = combo(kOfflineDay, QRect(196, top, 110, kImageViewRow));
    m_pOfflineHour = combo(kOfflineHour, QRect(312, top, 110, kImageViewRow));
    m_pFilter = combo(kTypeFilter, QRect(428, top, 120, kImageViewRow));
    // The day and hour lists stay disabled until an offline history fills them.
    m_pOfflineDay->setEnabled(false);
    m_pOfflineHour->setEnabled(false);
    label(kModeText, QRect(4, top + kImageViewRow + 2, kImageViewBaseWidth - 8, kStatusRow));
    // A long path is cut in the middle at the page's edge; the tool tip holds it whole.
    auto* fileLine = new CElidedLabel(this);
    fileLine->setObjectName(ControlName(kFileLine));
    fileLine->setGeometry(4, top + 2 * kImageViewRow + 2, kImageViewBaseWidth - 8, kStatusRow);
    const int row3 = top + 3 * kImageViewRow + 2;
    label(kHistoryText, QRect(4, row3, 120, kStatusRow));
    label(kReceivedText, QRect(126, row3, 240, kStatusRow));
    label(kDimensionsText, QRect(368, row3, 160, kStatusRow));
    label(kSizeText, QRect(530, row3, 106, kStatusRow));
    label(kPlaceHolder, QRect(636, row3, kImageViewBaseWidth - 640, kStatusRow));
    const int bottom = kImageViewBaseHeight - kStatusRow;
    label(kZoomText, QRect(4, bottom, 100, kStatusRow));
    label(kCoordinatesText, QRect(108, bottom, 130, kStatusRow));
    label(kGreyText, QRect(242, bottom, 90, kStatusRow));
    label(kDistanceText, QRect(336, bottom, kImageViewBaseWidth - 340, kStatusRow));

    const int canvasTop = row3 + kStatusRow + 2;
    const int barTop = bottom - kBar - 2;
    m_pHorizontal = new QScrollBar(Qt::Horizontal, this);
    m_pHorizontal->setObjectName(ControlName(kHorizontalBar));
    m_pHorizontal->setGeometry(0, barTop, kImageViewBaseWidth - kBar, kBar);
    m_pVertical = new QScrollBar(Qt::Vertical, this);
    m_pVertical->setObjectName(ControlName(kVerticalBar));
    m_pVertical->setGeometry(kImageViewBaseWidth - kBar, canvasTop, kBar, barTop - canvasTop);
    m_pCanvas = new CImageCanvas(*this, this);
    m_pCanvas->setGeometry(0, canvasTop, kImageViewBaseWidth - kBar, barTop - canvasTop);
    m_pCanvas->AttachScrollBars(m_pHorizontal, m_pVertical);

    connect(m_pUserChooser, &QComboBox::activated, this, &CImageViewPage::OnUserChosen);
    connect(m_pFilter, &QComboBox::activated, this, &CImageViewPage::OnFilterChosen);
    connect(m_pOfflineDay, &QComboBox::activated, this, &CImageViewPage::OnOfflineDayChosen);
    connect(m_pOfflineHour, &QComboBox::activated, this, &CImageViewPage::OnOfflineHourChosen);
}

void CImageViewPage::PlaceCanvas()
{
    if (!m_pCanvas)
        return;
    // Normal: between the status rows, left of the vertical bar and above the horizontal one.
    // Full screen: everything below the mode text.
    const int fullTop = Label(kModeText)->geometry().bottom() + 2;
    const QRect area = m_bFullScreen
        ? QRect(0, fullTop, width(), height() - fullTop)
        : QRect(0, m_pVertical->y(), m_pVertical->x(), m_pHorizontal->y() - m_pVertical->y());
    // While paused, a canvas that changes size resets the zoom.
    if (m_bPaused && area.size() != m_pCanvas->size())
        m_geometry.ResetZoom();
    // An invalid area gives the canvas no size, and Redraw then draws nothing.
    m_pCanvas->setGeometry(area.isValid() ? area : QRect(0, m_pVertical->y(), 0, 0));
    m_geometry.SetCanvasSize(m_pCanvas->width(), m_pCanvas->height());
    RecomputeView();
}

void CImageViewPage::resizeEvent(QResizeEvent* event)
{
    CAnchorDialog::resizeEvent(event);
    // The tool bar keeps the page's full width.
    if (m_pToolBar)
        m_pToolBar->setGeometry(0, 0, width(), kImageViewToolBarHeight);
    if (!m_bInitialised)
        return;
    PlaceCanvas();
    Redraw();
}

void CImageViewPage::showEvent(QShowEvent* event)
{
    CAnchorDialog::showEvent(event);
    Redraw();
}

void CImageViewPage::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape must not close the page: they move on like Tab.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        focusNextChild();
        return;
    }
    CAnchorDialog::keyPressEvent(event);
}

// ---- status texts

QLabel* CImageViewPage::Label(int id) const
{
    // Looks the label up by its object name on every call; the result is null if the page has no
    // such child.
    return findChild<QLabel*>(ControlName(id));
}

QString CImageViewPage::ControlText(int id) const
{
    // A cut path gives back its whole text, not the shortened one.
    if (const auto* elided = qobject_cast<const CElidedLabel*>(Label(id)))
        return elided->FullText();
    const QLabel* l = Label(id);
    return l ? l->text() : QString();
}

void CImageViewPage::SetControlText(int id, const QString& text)
{
    if (auto* elided = qobject_cast<CElidedLabel*>(Label(id)))
        elided->SetFullText(text);
    else if (QLabel* l = Label(id))
        l->setText(text);
}

void CImageViewPage::UpdateStatusTexts()
{
    // Offline history comes before user-loaded, user-loaded before paused, and paused before live.
    SetControlText(kModeText, m_bOfflineHistory ? QStringLiteral(" OFFLINE HISTORY")
                              : m_bUserLoaded    ? QStringLiteral(" USERLOADED")
                              : m_bPaused       ? QStringLiteral(" PAUSED")
                                                : QStringLiteral(" LIVEMODE"));
    // An invalid file comes before a failed copy, and a failed copy before a missing file; a valid
    // image shows " File: ".
    const QString fileLabel = m_bInvalidFile         ? QStringLiteral(" Invalid File: ")
        : m_bCopyFailed                              ? QStringLiteral(" Copy Failed: ")
        : !m_image.m_bValid && !m_sImagePath.empty() ? QStringLiteral(" Missing File: ")
                                                     : QStringLiteral(" File: ");
    if (m_sImagePath.empty()) {
        SetControlText(kFileLine, fileLabel);
        const int ids[] = {kHistoryText, kReceivedText, kDimensionsText, kSizeText, kZoomText};
        for (int i = 0; i < 5; ++i)
            SetControlText(ids[i], QString::fromLatin1(kNoImageTexts[i]));
        FitStatusRow();
        return;
    }
    SetControlText(kFileLine, fileLabel + Text(m_image.m_sFolder + m_image.m_sName + m_image.m_sExtension));
    SetControlText(kSizeText, QStringLiteral(" Size: ") + Text(FormatByteSize(m_image.m_nSize)));
    SetControlText(kDimensionsText, QStringLiteral(" Dimensions: ") +
                                        QStringLiteral("%1 x %2").arg(m_geometry.m_nImageWidth).arg(m_geometry.m_nImageHeight));
    SetControlText(kReceivedText, QStringLiteral(" Received: ") + Text(m_sReceived));
    QString history = QStringLiteral(" History: ");
    // The position is shown only while paused, for example "3 / 10"; a history of one or none
    // reads "1 / 1".
    if (m_bPaused)
        history += m_nShownCount > 1 ? QStringLiteral("%1 / %2").arg(m_nShownPosition).arg(m_nShownCount)
                                     : QStringLiteral("1 / 1");
    SetControlText(kHistoryText, history);
    FitStatusRow();
}

void CImageViewPage::FitStatusRow()
{
    // History, Received, Dimensions and Size keep at least their places and grow with their texts
    // ("History: 1594 / 1594", "Dimensions: 16000 x 16000"); the ones behind move along.
    constexpr int kIds[] = {kHistoryText, kReceivedText, kDimensionsText, kSizeText};
    constexpr int kLeastWidths[] = {120, 240, 160, 106};
    constexpr int kGap = 2;
    int x = 4;
    for (std::size_t i = 0; i < std::size(kIds); ++i) {
        QLabel* l = Label(kIds[i]);
        if (!l)
            return;
        // For example, a text 150 pixels wide with no margin gives the History label 154 pixels
        // instead of 120.
        const int width =
            std::max(kLeastWidths[i], l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->margin() + 4);
        l->setGeometry(x, l->y(), width, l->height());
        x += width + kGap;
    }
    if (QLabel* rest = Label(kPlaceHolder)) {
        const int right = rest->geometry().right();
        // The place holder keeps its right edge. With every label at its least width, x ends at
        // 638, so the place holder starts at 636, as in BuildControls.
        rest->setGeometry(x - kGap, rest->y(), std::max(0, right - (x - kGap) + 1), rest->height());
    }
}

void CImageViewPage::ShowPipette(const QString& coordinates, const QString& grey)
{
    // Empty texts clear both pipette labels.
    SetControlText(kCoordinatesText, QStringLiteral(" [x:y] ") + coordinates);
    SetControlText(kGreyText, QStringLiteral(" Gray: ") + grey);
}

void CImageViewPage::ShowDistance(const QString& text)
{
    SetControlText(kDistanceText, text);
}

// ---- history and filter

bool CImageViewPage::PassesFilter(const std::string& path) const
{
    // Filter 0 lets every file pass.
    return m_nFilter == 0 || GetImageType(path) == m_nFilter;
}

void CImageViewPage::TakeHistory()
{
    std::vector<std::string> oldestFirst;
    m_host.UserHistory().GetUserHistory(m_sUser, oldestFirst);
    // The list is reversed, so index 0 is the newest path; an empty history gets index -1.
    m_history.paths.assign(oldestFirst.rbegin(), oldestFirst.rend());
    m_history.index = m_history.paths.empty() ? -1 : 0;
}

bool CImageViewPage::TakeNewestAccepted()
{
    TakeHistory();
    // Picks the newest path that passes the filter, or sets index -1 if none does.
    for (int i = 0; i < m_history.Count(); ++i)
        if (PassesFilter(m_history.paths[static_cast<std::size_t>(i)])) {
            m_history.index = i;
            return true;
        }
    m_history.index = -1;
    return false;
}

// ---- live display

void CImageViewPage::OnImageReceived(const CImageFile& file)
{
    // Files of other users are ignored, whatever their letter case.
    if (!EqualNoCase(file.m_sUser, m_sUser))
        return;
    if (EqualNoCase(file.m_sExtension, ".xml")) {
        m_pendingXml = file;
    } else if (IsImageExtension(file.m_sExtension)) {
        if (!PassesFilter(file.m_sName + file.m_sExtension))
            return;
        m_pendingImage = file;
        m_bPendingShown = false;
        // The arrival count lets ShowDecoded tell whether a newer image came in while this one was
        // being decoded.
        ++m_nPendingArrival;
    } else {
        return;
    }
    // While paused, the newest arrivals are kept pending but not shown.
    if (m_bPaused)
        return;
    if (!isVisible()) {
        ReleaseImage();
        return;
    }
    // Files that arrive in one turn of the window's records are shown once, after the turn: only the
    // last of them would be seen, and decoding each would hold up the window under load.
    if (!m_bShowPosted) {
        m_bShowPosted = true;
        QMetaObject::invokeMethod(this, [this] {
            m_bShowPosted = false;
            if (!m_bPaused && isVisible())
                ShowPending();
        }, Qt::QueuedConnection);
    }
}

void CImageViewPage::ShowPending()
{
    // The pending image's name is empty until an image has arrived.
    if (m_pendingImage.m_sName.empty())
        return;
    if (!m_bPendingShown) {
        // The picture is decoded on the decoding thread; the page changes to it (labels, panes and
        // canvas together) when it comes back.
        RequestDecode();
        return;
    }
    // The image is already shown, so only an XML that arrived after it is still to be loaded.
    if (IsXmlTitleOfImage(m_pendingXml.m_sName, m_pendingImage.m_sName)) {
        LoadXml(m_pendingXml, kLoadDirect);
        if (m_bXmlLoaded)
            Redraw();
    }
}

void CImageViewPage::RequestDecode()
{
    if (m_bDecodeUnderWay) {
        m_bDecodeAgain = true;  // one at a time: the newest pending image is next
        return;
    }
    // The pending files are kept as they are at this moment, so that the result can be matched to
    // them when it comes back.
    m_decodingImage = m_pendingImage;
    m_decodingXml = m_pendingXml;
    m_nDecodingArrival = m_nPendingArrival;
    // Only a result with this serial is shown by OnDecodeFinished.
    m_nWantedDecode = ++m_nDecodeSerial;
    CDecodeRequest request{m_nWantedDecode, m_pendingImage.GetFullPath(), m_limits};
    if (IsXmlTitleOfImage(m_pendingXml.m_sName, m_pendingImage.m_sName))
        AddXmlRead(request, m_pendingXml);
    m_bDecodeUnderWay = m_pDecoder && m_pDecoder->PostDecode(request);
    if (!m_bDecodeUnderWay)
        ShowDecoded(DecodeForView(request));  // no thread (yet): here
}

void CImageViewPage::DropDecodeUnderWay()
{
    // Whatever the page does instead, a decoding under way is no longer what it waits for.
    m_nWantedDecode = 0;
    // m_bDecodeUnderWay stays set until the result comes back, so a later RequestDecode still
    // waits for it.
    m_bDecodeAgain = false;
}

void CImageViewPage::OnDecodeFinished(CDecodeResult result)
{
    m_bDecodeUnderWay = false;
    const bool again = m_bDecodeAgain;
    m_bDecodeAgain = false;
    // A result that is not the one wanted, or one that comes back while paused or hidden, is
    // counted and thrown away.
    if (result.serial != m_nWantedDecode || m_bPaused || !isVisible()) {
        ++m_nDecodesDropped;
    } else {
        m_nWantedDecode = 0;
        ShowDecoded(std::move(result));
    }
    // The decode that was held back runs now, for the newest pending image, unless that image is
    // already shown.
    if (again && !m_bPendingShown && !m_bPaused && isVisible())
        RequestDecode();
}

void CImageViewPage::ShowDecoded(CDecodeResult result)
{
    ClearImage();
    // Its XML arrived before or after it: the one pending now, or the one pending when it was asked for.
    if (IsXmlTitleOfImage(m_pendingXml.m_sName, m_decodingImage.m_sName))
        LoadXml(m_pendingXml, kLoadDirect, &result);
    else if (IsXmlTitleOfImage(m_decodingXml.m_sName, m_decodingImage.m_sName))
        LoadXml(m_decodingXml, kLoadDirect, &result);
    MakeCurrent(m_decodingImage, kLoadDirect, &result);
    // If another image arrived meanwhile, it still counts as unshown, and OnDecodeFinished decodes
    // it next.
    m_bPendingShown = m_nDecodingArrival == m_nPendingArrival;
    Redraw();
    RefreshToolBar();  // the analysis button follows the shown file
}

void CImageViewPage::ShowCurrentImage()
{
    // Shows the newest image in the history that passes the filter; with none, the page shows the
    // logo.
    if (TakeNewestAccepted()) {
        LoadImage(m_history.paths[static_cast<std::size_t>(m_history.index)], kLoadDirect);
        return;
    }
    ClearImage();
    m_bNoImage = true;
    RecomputeView();
    UpdateStatusTexts();
    Redraw();
}

void CImageViewPage::ReleaseImage()
{
    // Only a live image is released; a paused page keeps the image it is browsing.
    if (!m_bPaused) {
        m_decoded = QImage();
        ++m_nPicture;
        DropDecodeUnderWay();
    }
}

void CImageViewPage::OnLeave()
{
    ReleaseImage();
    if (m_pGridcheck)
        m_pGridcheck->hide();
}

void CImageViewPage::OnShow()
{
    if (!m_bPaused)
        ShowCurrentImage();
}

void CImageViewPage::ReloadImage()
{
    if (m_sImagePath.empty())
        return;
    // A copy of the path is needed, because LoadImage clears m_sImagePath before it loads.
    const std::string path = m_sImagePath;
    LoadImage(path, m_bPaused ? kLoadCopy : kLoadDirect);
}

// ---- accounts and filter

void CImageViewPage::SelectUserInChooser(const std::string& name)
{
    int found = -1;
    for (int i = 0; i < m_pUserChooser->count(); ++i)
        if (EqualNoCase(m_pUserChooser->itemText(i).toStdString(), name)) {
            found = i;
            break;
        }
    // A name not in the list gives index -1 and leaves nothing selected.
    m_pUserChooser->setCurrentIndex(found);
}

void CImageViewPage::FillUserList(CUserManager& users, const std::string& current)
{
    m_sUser = current;
    std::vector<CUser> list;
    users.GetUserList(list);
    m_pUserChooser->clear();
    for (const CUser& user : list)
        m_pUserChooser->addItem(Text(user.m_sName));
    SelectUserInChooser(current);
}

void CImageViewPage::OnUserChosen(int index)
{
    if (index < 0)
        return;
    // The user is taken as the list spells the name.
    m_sUser = m_pUserChooser->itemText(index).toStdString();
    if (m_bOfflineHistory)
        ShowOfflineHistory();
    else
        ShowCurrentImage();
    if (window())
        window()->setFocus();
}

void CImageViewPage::OnFilterChosen(int index)
{
    // Index -1, meaning no entry, becomes filter 0, which lets every file pass.
    m_nFilter = std::max(0, index);
    if (!m_bPaused)
        ShowCurrentImage();
    if (window())
        window()->setFocus();
}

// ---- paused and live

void CImageViewPage::StopToolsAndSlideshows()
{
    // Turns off all three tools and both slideshows.
    m_bZoomTool = m_bMoveTool = m_bPipette = false;
    m_bSlideForward = m_bSlideBackward = false;
    m_slideTimer[0].stop();
    m_slideTimer[1].stop();
}

void CImageViewPage::ToggleLiveMode()
{
    StopToolsAndSlideshows();
    m_bPaused = !m_bPaused;
    m_geometry.ResetZoom();
    if (m_bPaused) {
        // While paused, the user can be changed only in an offline history.
        if (!m_bOfflineHistory)
            m_pUserChooser->setEnabled(false);
        if (!m_sImagePath.empty()) {
            // The shown files are decoded again from temporary copies, so that none stays open.
            const std::string path = m_sImagePath;
            LoadImage(path, kLoadCopy);
        }
        if (!m_sUser.empty()) {
            // The user is remembered, so that going live again can bring back the one chosen
            // before.
            m_sRememberedUser = m_sUser;
            if (!m_bOfflineHistory) {
                TakeNewestAccepted();
                m_nShownCount = m_history.Count();
                // Position counts from the oldest: with ten paths and the newest at index 0, it
                // shows "10 / 10".
                m_nShownPosition = m_nShownCount - m_history.index;
            }
        }
    } else {
        ClearImage();
        m_bOfflineHistory = m_bUserLoaded = false;
        m_pOfflineDay->clear();
        m_pOfflineHour->clear();
        m_pOfflineDay->setEnabled(false);
        m_pOfflineHour->setEnabled(false);
        m_nShownCount = m_nShownPosition = -1;
        // An empty user is replaced by the remembered one, and the list is set to match.
        if (m_sUser.empty()) {
            m_sUser = m_sRememberedUser;
            SelectUserInChooser(m_sUser);
        }
        m_pUserChooser->setEnabled(true);
        ShowCurrentImage();
    }
    UpdateToolBarIcons();
    RefreshToolBar();
    UpdateStatusTexts();
    RecomputeView();
}

// ---- browsing and slideshows

bool CImageViewPage::StepOlder()
{
    // The history is read only when the page holds none.
    if (m_history.Count() <= 0)
        TakeHistory();
    // Older paths have higher indexes; from index -1 the search starts at the newest path.
    for (int i = m_history.index + 1; i >= 0 && i < m_history.Count(); ++i)
        if (PassesFilter(m_history.paths[static_cast<std::size_t>(i)])) {
            m_history.index = i;
            return true;
        }
    return false;
}

bool CImageViewPage::StepNewer()
{
    if (m_history.Count() <= 0)
        TakeHistory();
    // From index 0 or -1 there is nothing newer, and the loop does not run.
    for (int i = m_history.index - 1; i >= 0 && i < m_history.Count(); --i)
        if (PassesFilter(m_history.paths[static_cast<std::size_t>(i)])) {
            m_history.index = i;
            return true;
        }
    return false;
}

void CImageViewPage::ShowOlderImage()
{
    // Browsing works only while paused.
    if (!m_bPaused || !StepOlder())
        return;
    m_nShownCount = m_history.Count();
    m_nShownPosition = m_nShownCount - m_history.index;
    LoadImage(m_history.paths[static_cast<std::size_t>(m_history.index)], kLoadCopy);
}

void CImageViewPage::ShowNewerImage()
{
    if (!m_bPaused || !StepNewer())
        return;
    m_nShownCount = m_history.Count();
    m_nShownPosition = m_nShownCount - m_history.index;
    LoadImage(m_history.paths[static_cast<std::size_t>(m_history.index)], kLoadCopy);
}

void CImageViewPage::ToggleSlideshow(bool forward)
{
    // The chosen direction is toggled; the other direction and the tools stop either way.
    const bool start = !(forward ? m_bSlideForward : m_bSlideBackward);
    StopToolsAndSlideshows();
    (forward ? m_bSlideForward : m_bSlideBackward) = start;
    if (start)
        m_slideTimer[forward ? 0 : 1].start(m_nSlideshowPeriodMs);
}

void CImageViewPage::ArmSlideshowTimer()
{
    // Called after each drawing, so the next step waits one period after the frame is shown.
    if (m_bSlideForward)
        m_slideTimer[0].start(m_nSlideshowPeriodMs);
    else if (m_bSlideBackward)
        m_slideTimer[1].start(m_nSlideshowPeriodMs);
}

void CImageViewPage::OnSlideshowTimer(int timer)
{
    const bool forward = timer == kSlideshowForwardTimer;
    m_slideTimer[forward ? 0 : 1].stop();
    if (!(forward ? m_bSlideForward : m_bSlideBackward))
        return;
    const int before = m_history.index;
    if (isVisible()) {
        if (forward)
            ShowNewerImage();
        else
            ShowOlderImage();
    }
    // A slideshow stops when the page is hidden or the step did not move, as at the end of the
    // history.
    if (!isVisible() || m_history.index == before)
        (forward ? m_bSlideForward : m_bSlideBackward) = false;
    RefreshToolBar();
}

// ---- tools

void CImageViewPage::ToggleTool(int command)
{
    // The tools work only while paused, and at most one of them is on.
    if (!m_bPaused)
        return;
    bool* tools[] = {&m_bZoomTool, &m_bMoveTool, &m_bPipette};
    // A command other than zoom or move counts as the pipette.
    const int index = command == kZoomTool ? 0 : command == kMoveTool ? 1 : 2;
    const bool on = !*tools[index];
    for (bool* t : tools)
        *t = false;
    *tools[index] = on;
    if (command == kPipette && !on) {
        ShowDistance(QString());
        ShowPipette(QString(), QString());
    }
    m_pCanvas->UpdateCursor();
}

void CImageViewPage::ClickAt(CViewPoint canvas)
{
    CViewPoint pixel;
    if (!CanvasToPixel(canvas, pixel))
        return;
    SetOverlayVariantScale(m_overlay, m_sImagePath);
    // Turns image pixels into overlay coordinates, the reverse of ApplyCrop's division. For
    // example, pixel (100, 50) at scale 2 with start position 30 gives (200, 130).
    const auto x = TruncToInt32(pixel.x * static_cast<double>(m_overlay.m_fF));
    const auto y = TruncToInt32(pixel.y * static_cast<double>(m_overlay.m_fF) + m_overlay.m_nImgStartPos);
    if (m_selectSymbolAt)
        m_selectSymbolAt(x, y);
    if (m_selectParcelAt)
        m_selectParcelAt(x, y);
    ShowGridcheckResultAt(pixel);
}

// ---- commands

bool CImageViewPage::IsCommandEnabled(int command) const
{
    const int index = m_history.index, count = m_history.Count();
    const bool toolsUsable = m_bPaused && IsImageShown() && !m_bSlideForward && !m_bSlideBackward;
    switch (command) {
    case kLiveMode:
    case kReload:
    case kInfoPanes: return true;
    case kSlideshowBackward:
    // Index 0 is the newest path, so Previous goes to an older path and needs a higher index. For
    // example, with five paths at index 4, Previous is disabled.
    case kPrevious: return m_bPaused && index < count - 1;
    case kSlideshowForward:
    case kNext: return m_bPaused && index > 0;
    case kZoomTool:
    case kMoveTool:
    case kPipette: return toolsUsable;
    case kTestPattern: return OnUpdateAnalyzePattern();
    // Go to Image works on a paused history.
    case kCreateHistory: return true;
    case kGoToImage: return m_bPaused;
    // The window's own commands (its menus ask the page for every entry).
    default: return true;
    }
}

bool CImageViewPage::IsCommandChecked(int command) const
{
    switch (command) {
    case kLiveMode: return m_bPaused;
    case kSlideshowBackward: return m_bSlideBackward;
    case kSlideshowForward: return m_bSlideForward;
    case kZoomTool: return m_bZoomTool;
    case kMoveTool: return m_bMoveTool;
    case kPipette: return m_bPipette;
    case kInfoPanes: return m_host.ShowDiagnostics();
    default: return false;
    }
}

void CImageViewPage::RefreshToolBar()
{
    // Only the commands that have a button on the tool bar are refreshed.
    for (auto& [command, action] : m_actions) {
        action->setEnabled(IsCommandEnabled(command));
        if (action->isCheckable())
            action->setChecked(IsCommandChecked(command));
    }
}

void CImageViewPage::OnCommand(int command)
{
    switch (command) {
    case kLiveMode: ToggleLiveMode(); break;
    case kPrevious: ShowOlderImage(); break;
    case kNext: ShowNewerImage(); break;
    case kSlideshowBackward: ToggleSlideshow(false); break;
    case kSlideshowForward: ToggleSlideshow(true); break;
    case kReload: ReloadImage(); break;
    case kZoomTool:
    case kMoveTool:
    case kPipette: ToggleTool(command); break;
    case kInfoPanes: m_host.PostCommand(kInfoPanes); break;
    case kTestPattern:
        if (OnUpdateAnalyzePattern())
            OnAnalyzePattern();
        break;
    // Commands that are not the page's own go to OnSourceCommand.
    default: OnSourceCommand(command); break;
    }
    RefreshToolBar();
}

void CImageViewPage::SetXmlOverlay(bool on)
{
    m_bXmlOverlay = on;
    Redraw();
}

// ---- drawing

void CImageViewPage::RecomputeView()
{
    m_geometry.RecomputeView();
    m_pCanvas->ApplyScrollState();
}

void CImageViewPage::UpdateScrollBars()
{
    m_geometry.UpdateScrollBars();
    m_pCanvas->ApplyScrollState();
}

bool CImageViewPage::PageToCanvas(QPoint page, CViewPoint& canvas) const
{
    const QRect r = m_pCanvas->geometry();
    // The point is always converted; the result is true only strictly inside the canvas, with its
    // border excluded.
    canvas = {page.x() - r.left(), page.y() - r.top()};
    return page.x() > r.left() && page.x() < r.left() + r.width() && page.y() > r.top() && page.y() < r.top() + r.height();
}

void CImageViewPage::Redraw()
{
    if (!m_pCanvas || m_pCanvas->width() <= 0 || m_pCanvas->height() <= 0)
        return;  // minimised or hidden: nothing to draw into
    if (m_bNoImage) {
        m_pCanvas->ShowLogo();
        return;
    }
    if (m_nDrawsUnderWay >= kMaxDrawsUnderWay) {
        // A burst costs at most two drawings; the last state is drawn when one of them comes back.
        m_bRedrawPending = true;
        return;
    }
    m_bRedrawPending = false;
    auto request = std::make_unique<CDrawRequest>();
    // The serial orders the frames, and the picture number ties the request to the image it was
    // made for.
    request->serial = ++m_nDrawSerial;
    request->picture = m_nPicture;
    request->rect = m_pCanvas->rect();
    request->SetFrame(m_framePool.Take(request->rect.size()));
    request->image = m_decoded;
    request->format = m_format;
    std::copy(m_crop, m_crop + 4, request->crop);
    request->cropApplied = m_bCropApplied;
    request->offset = m_geometry.m_offset;
    request->displayWidth = m_geometry.m_nDisplayWidth;
    request->displayHeight = m_geometry.m_nDisplayHeight;
    request->s = m_geometry.m_fS;
    request->z = m_geometry.m_fZ;
    request->imagePath = m_sImagePath;
    request->marks = PatternMarks();
    if (m_bXmlLoaded && m_bXmlOverlay && m_pXmlFile)
        // Read once when the XML came: the thread draws from the page's own parse.
        request->xml = std::shared_ptr<const diagxml::CXmlObject>(m_pXmlFile, &m_pXmlFile->m_document);
    // A request that the thread does not take is not counted as under way.
    if (!m_pThread || !m_pThread->PostDraw(std::move(request)))
        return;
    ++m_nDrawsRequested;
    m_nMostUnderWay = std::max(m_nMostUnderWay, ++m_nDrawsUnderWay);
}

void CImageViewPage::OnDrawFinished(std::unique_ptr<CDrawRequest> request, int status)
{
    // A frame of a picture the page no longer shows (a slow drawing overtaken by another image) or
    // one older than the frame on show would put the wrong picture under the labels: it is dropped,
    // status and all. After the page lost its image it would cover the logo.
    const bool current = request->picture == m_nPicture && request->serial > m_nShownSerial && !m_bNoImage;
    // Only a current frame reports an invalid file and sets the zoom label.
    if (current) {
        if (status == imagethread::kStatusInvalid && !m_sImagePath.empty()) {
            m_bInvalidFile = true;
            UpdateStatusTexts();
        }
        // Live too: the label belongs to the frame on the canvas, whatever the mode.
        SetControlText(kZoomText, QStringLiteral(" Zoom: ") + QStringLiteral(" %1 %").arg(m_geometry.ZoomPercent()));
        m_pCanvas->SetFrame(request->frame);
        m_nShownSerial = request->serial;
    } else {
        ++m_nDrawsDropped;
    }
    request.reset();
    --m_nDrawsUnderWay;
    ++m_nDrawsFinished;
    ShowDistance(QString());
    // A redraw held back by the limit is drawn now, in the page's latest state.
    if (m_bRedrawPending)
        Redraw();
    ArmSlideshowTimer();
    // A dropped frame reports kStatusOk, so its status reaches no one.
    emit drawingFinished(current ? status : imagethread::kStatusOk);
}

void CImageViewPage::StopImageThread()
{
    // Only asks the thread to quit.
    if (m_pThread)
        m_pThread->Quit();
}

void CImageViewPage::ReloadImageThreadSettings(int flag)
{
    // Passes the flag to the image thread; it does nothing before the thread exists.
    if (m_pThread)
        m_pThread->ReloadSettings(flag);
}
