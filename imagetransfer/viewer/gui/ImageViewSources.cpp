// The Image View's other image sources — the offline history on disk, folders and files the user
// loads, lists handed over by the other pages — and its file commands: go to, delete, save,
// screenshot and full screen.

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/User.h"
#include "imagetransfer/base/UserManager.h"
#include "imagetransfer/gui/WindowUtils.h"
#include "imagetransfer/viewer/ImageCodec.h"
#include "imagetransfer/viewer/ImageVariants.h"
#include "imagetransfer/viewer/OfflineHistory.h"
#include "imagetransfer/viewer/gui/GoToImageDlg.h"
#include "imagetransfer/viewer/gui/ImageCanvas.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"
#include "imagetransfer/viewer/gui/OfflineChoosers.h"
#include "imagetransfer/viewer/gui/ViewerHost.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSaveFile>
#include <QScrollBar>
#include <QToolBar>

#include <algorithm>
#include <utility>

using namespace imageview;

namespace {

// The main window's commands that the Image View carries out itself.
enum SourceCommand : int {
    // Main-window command ids that OnSourceCommand claims; they share the pdcmd numbering with the
    // page's own Command enum.
    kLoadFolder = pdcmd::kLoadFolder, kLoadImages = pdcmd::kLoadImages, kSaveImage = pdcmd::kSaveImage,
    kScreenshot = pdcmd::kScreenshot, kFullScreen = pdcmd::kFullScreen, kDeleteImage = pdcmd::kDeleteImage,
};
// Applied as -38 on entering full screen and +38 on leaving, so two toggles put the top row back
// where it was.
constexpr int kFullScreenShift = 38;  // the top row moves up into the tool bar's place
// Controls that stay visible in full screen and only move up.
constexpr int kTopRow[] = {kUserLabel, kUserChooser, kOfflineDay, kOfflineHour, kTypeFilter, kModeText};
// Controls hidden in full screen; the canvas takes their place.
constexpr int kFullScreenHidden[] = {kFileLine,  kHistoryText, kReceivedText, kDimensionsText, kSizeText,
                                     kPlaceHolder, kZoomText,  kCoordinatesText, kGreyText, kDistanceText};

// Qt name-filter string: entries separated by ";;", each a label followed by its patterns in
// parentheses.
const char* const kImageViewLoadFilter =
    "Image Files (*.bmp, *.jpg, *.tif) (*.bmp *jpg *.jpeg *.tif *.tiff);;Bitmap Files (*.bmp) (*.bmp);;"
    "JPEG Files (*.jpg) (*.jpg *.jpeg);;TIFF Files (*.tif) (*.tif *.tiff)";

// Decides which of the files chosen in LoadImages are kept.
bool IsLoadableExtension(const std::string& path)
{
    // Lower-casing first makes "IMG.JPG" count the same as "img.jpg".
    const std::string ext = ToLower(GetFileExtension(path));
    return ext == ".jpg" || ext == ".bmp" || ext == ".tif";
}

// Copies through a temporary file beside the target, so that a failed copy leaves no half file.
bool CopyReplacing(const std::string& source, const std::string& target)
{
    // A source that cannot be opened fails before the target is touched.
    QFile in(Text(source));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // QSaveFile writes to a temporary file and only replaces the target on commit, so an existing
    // target survives any failure here.
    QSaveFile out(Text(target));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // 64 KiB chunks; the loop ends when read returns 0 at end of file or -1 on error.
    char buffer[1 << 16];
    for (qint64 n; (n = in.read(buffer, sizeof buffer)) > 0;)
        if (out.write(buffer, n) != n) {
            // Discards the partial temporary file so commit is never reached for a short write.
            out.cancelWriting();
            return false;
        }
    return out.commit();
}

}  // namespace

// Returns false for commands it does not handle, so the caller can pass them on.
bool CImageViewPage::OnSourceCommand(int command)
{
    switch (command) {
    case kCreateHistory: ShowOfflineHistory(); return true;
    case kLoadFolder: LoadFolder(); return true;
    case kLoadImages: LoadImages(); return true;
    case kGoToImage: GoToImage(); return true;
    case kDeleteImage: DeleteImage(false); return true;
    case kSaveImage: SaveImage(); return true;
    case kScreenshot: SaveScreenshot(); return true;
    case kFullScreen: ToggleFullScreen(); return true;
    default: return false;
    }
}

// ---- offline history

void CImageViewPage::ShowOfflineHistory()
{
    // Clearing the history and the user-loaded flag before pausing means only the day and hour
    // choosers below fill the history.
    m_bOfflineHistory = true;
    m_bUserLoaded = false;
    m_history = {};
    m_nShownCount = -1;
    if (!m_bPaused)
        ToggleLiveMode();
    StopToolsAndSlideshows();
    // The choosers may be greyed from a user-loaded list or a handed-over list; offline browsing
    // needs all three.
    m_pUserChooser->setEnabled(true);
    m_pOfflineDay->setEnabled(true);
    m_pOfflineHour->setEnabled(true);
    // ResetHistory cleared the account for a loaded list; the remembered one is chosen again so
    // there is a home directory to search.
    if (m_sUser.empty()) {
        m_sUser = m_sRememberedUser;
        SelectUserInChooser(m_sUser);
    }
    CUser account;
    m_host.UserManager().GetUser(m_sUser, account);
    m_sOfflineHome = account.GetHomeDirectory();
    m_pOfflineDay->clear();
    for (const std::string& key : offline::FindKeys(m_sOfflineHome, m_sUser, offline::ForeignFolder::kEndWalk))
        m_pOfflineDay->addItem(Text(key));
    if (m_pOfflineDay->count() > 0) {
        // The last key in the list is preselected, and its hours are filled at once.
        m_pOfflineDay->setCurrentIndex(m_pOfflineDay->count() - 1);
        OnOfflineDayChosen(m_pOfflineDay->currentIndex());
    } else {
        // With no day keys, the hour chooser must not keep the previous account's hours.
        m_pOfflineHour->clear();
        ShowNoImage();
        QMessageBox::critical(this, tr("Offline History"), Text(offline::NoHistoryText(m_sOfflineHome)));
    }
    UpdateStatusTexts();
    RefreshToolBar();
}

void CImageViewPage::OnOfflineDayChosen(int index)
{
    // clear() on the day chooser reports index -1; nothing is loaded then.
    if (index < 0)
        return;
    // Loads only when FillOfflineHours reports that it filled the hour chooser.
    if (FillOfflineHours(*m_pOfflineHour, m_sOfflineHome, m_pOfflineDay->itemText(index).toStdString()))
        OnOfflineHourChosen(m_pOfflineHour->currentIndex());
}

void CImageViewPage::OnOfflineHourChosen(int index)
{
    if (index < 0 || m_pOfflineDay->currentIndex() < 0)
        return;
    // The history is newest first, so index 0 is the newest image of that hour.
    m_history.paths = offline::FindImagesNewestFirst(m_sOfflineHome, m_pOfflineDay->currentText().toStdString(),
                                                     m_pOfflineHour->itemText(index).toStdString());
    // An empty hour leaves an empty history and a blank canvas.
    if (m_history.paths.empty()) {
        m_history.index = -1;
        m_nShownCount = -1;
        ShowNoImage();
        return;
    }
    m_history.index = 0;
    m_nShownCount = m_history.Count();
    // Positions count from the oldest (1) up to the count; the newest of 5 images is position 5.
    m_nShownPosition = m_nShownCount;
    // Paused browsing always works on a temporary copy.
    LoadImage(m_history.paths.front(), kLoadCopy);
    UpdateStatusTexts();
    RefreshToolBar();
}

void CImageViewPage::ShowNoImage()
{
    // Clears first; setting m_bNoImage afterwards keeps it true even if ClearImage changes it.
    ClearImage();
    m_bNoImage = true;
    RecomputeView();
    UpdateStatusTexts();
    Redraw();
}

// ---- user-loaded images

void CImageViewPage::LoadFolder()
{
    CFolderDialog dialog(this, tr("Select an image folder:"), Text(m_host.CurrentPath()));
    if (dialog.DoModal() != 1)
        return;
    std::string folder = dialog.GetFolderPath().toStdString();
    // Trailing slashes are trimmed, but a lone "/" stays so the root remains a valid folder.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    m_host.SetCurrentPath(folder + "/");
    std::vector<std::string> files;
    FindImageFiles(folder, files, 0);
    // The found order is reversed to make it newest first, so the last file found becomes index 0
    // and is shown first.
    TakeUserLoaded({files.rbegin(), files.rend()});
}

void CImageViewPage::LoadImages()
{
    QStringList chosen;
    // Tests inject the chosen files here instead of opening a dialog.
    if (m_askImageFiles) {
        chosen = m_askImageFiles();
    } else {
        QFileDialog dialog(this, tr("Select Image(s)"), Text(m_host.CurrentPath()),
                           QString::fromLatin1(kImageViewLoadFilter));
        dialog.setFileMode(QFileDialog::ExistingFiles);
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.selectedFiles();
    }
    if (chosen.isEmpty())
        return;
    std::vector<std::string> kept;
    // Files of other extensions are dropped silently.
    for (const QString& file : chosen)
        if (IsLoadableExtension(file.toStdString()))
            kept.push_back(file.toStdString());
    // The current path follows the one kept file, otherwise the first chosen file, even when it
    // was dropped.
    if (kept.size() == 1)
        m_host.SetCurrentPath(GetFolderPath(kept.front()));
    else
        m_host.SetCurrentPath(GetFolderPath(chosen.front().toStdString()));
    // Reversed like LoadFolder: the last chosen file is shown first.
    TakeUserLoaded({kept.rbegin(), kept.rend()});
}

void CImageViewPage::TakeUserLoaded(std::vector<std::string> newestFirst)
{
    // Runs before the empty check, so an empty choice still stops tools and slideshows.
    StopToolsAndSlideshows();
    m_history.paths = std::move(newestFirst);
    m_history.index = m_history.paths.empty() ? -1 : 0;
    // An empty list leaves the history empty (index -1) and nothing loaded.
    if (m_history.index < 0)
        return;
    m_nShownCount = m_history.Count();
    // Shown position equals the count because index 0, the newest, is shown.
    m_nShownPosition = m_nShownCount;
    ResetHistory(m_history.paths.front());
}

void CImageViewPage::ResetHistory(const std::string& path)
{
    m_bOfflineHistory = false;
    m_pOfflineDay->clear();
    m_pOfflineHour->clear();
    m_pOfflineDay->setEnabled(false);
    m_pOfflineHour->setEnabled(false);
    // The account is kept in m_sRememberedUser so offline history and DropCurrentImage can fall
    // back on it.
    if (!m_sUser.empty()) {
        m_sRememberedUser = m_sUser;
        m_sUser.clear();
        m_pUserChooser->setCurrentIndex(-1);
    }
    // Only happens when live; when already paused the history set by the caller is used as it is.
    if (!m_bPaused) {
        // Pausing takes the account's history; the loaded list replaces it again.
        std::vector<std::string> paths = std::move(m_history.paths);
        const int index = m_history.index;
        ToggleLiveMode();
        m_history.paths = std::move(paths);
        m_history.index = index;
        m_nShownCount = m_history.Count();
        // Position is counted from the oldest: with 4 entries, index 1 is position 3.
        m_nShownPosition = m_nShownCount - index;
    }
    // Greyed so the user cannot switch accounts while a loaded list is shown.
    m_pUserChooser->setEnabled(false);
    m_bUserLoaded = true;
    LoadImage(path, kLoadCopy);
    UpdateStatusTexts();
    RefreshToolBar();
}

void CImageViewPage::ShowImageList(const std::vector<std::string>& list, int start, const std::string& account)
{
    // An empty list changes nothing, not even the mode.
    if (list.empty())
        return;
    const int count = static_cast<int>(list.size());
    // A start outside the list is pulled to its first or last entry.
    start = std::clamp(start, 0, count - 1);
    StopToolsAndSlideshows();
    m_history.paths.assign(list.rbegin(), list.rend());
    // The list is oldest first and the history newest first: for 5 entries and start 1, index is
    // 5-1-1 = 3, and paths[3] is list[1].
    m_history.index = count - start - 1;
    m_nShownCount = count;
    // Position is one-based from the oldest, so start 1 is position 2.
    m_nShownPosition = start + 1;
    ResetHistory(m_history.paths[static_cast<std::size_t>(m_history.index)]);
    // Set after ResetHistory, which clears m_sUser; the chooser then shows the account while
    // staying greyed.
    m_sUser = account.empty() ? m_sRememberedUser : account;
    SelectUserInChooser(m_sUser);
}

// ---- go to, show by timestamp

void CImageViewPage::GoToImage()
{
    if (!m_bPaused)
        return;
    // An empty history while paused is filled from the account before the dialog opens.
    if (m_history.Count() <= 0)
        TakeHistory();
    if (m_history.Count() <= 0)
        return;
    // The dialog lists oldest first, matching its positions.
    const std::vector<std::string> oldestFirst(m_history.paths.rbegin(), m_history.paths.rend());
    // The current position is count minus index, never below 1.
    CGoToImageDlg dialog(oldestFirst, static_cast<unsigned>(std::max(1, m_history.Count() - m_history.index)), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A position beyond the history goes to its oldest entry.
    const int position = std::min(static_cast<int>(dialog.Position()), m_history.Count());
    // With 10 entries, position 3 becomes index 7.
    m_history.index = m_history.Count() - position;
    m_nShownCount = m_history.Count();
    m_nShownPosition = position;
    LoadImage(m_history.paths[static_cast<std::size_t>(m_history.index)], kLoadCopy);
    UpdateStatusTexts();
    RefreshToolBar();
}

void CImageViewPage::ShowImage(const std::string& token)
{
    if (!m_bPaused || m_history.Count() <= 0)
        return;
    int found = -1;
    // Walks from the oldest to the newest and overwrites found on each match, so the lowest index,
    // the newest match, remains.
    for (int i = m_history.Count() - 1; i >= 0; --i)
        if (GetTimestampToken(m_history.paths[static_cast<std::size_t>(i)]) == token)
            found = i;  // the newest match stays
    if (found < 0)
        return;
    m_history.index = found;
    m_nShownCount = m_history.Count();
    m_nShownPosition = m_nShownCount - found;
    LoadImage(m_history.paths[static_cast<std::size_t>(found)], kLoadCopy);
    UpdateStatusTexts();
}

// ---- delete and save

void CImageViewPage::DeleteImage(bool noConfirm)
{
    // Nothing happens without a current history entry.
    if (m_history.index < 0 || m_history.index >= m_history.Count())
        return;
    if (!noConfirm && QMessageBox::question(this, tr("PictureDrop"), tr("Delete current image and XML file?"),
                                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Copied because DropCurrentImage erases the entry it came from.
    const std::string path = m_history.paths[static_cast<std::size_t>(m_history.index)];
    ClearImage();  // the temporary copies go first, so that nothing of the file stays open
    m_host.QueueDeleteFile(path);
    std::string xml;
    // The XML is queued for deletion only when no other variant of the image still needs it.
    if (FindXmlFile(path, xml) && !OtherVariantRemains(path, xml))
        m_host.QueueDeleteFile(xml);
    // ClearImage runs again inside; the shown image is already released by then.
    DropCurrentImage();
}

void CImageViewPage::DropCurrentImage()
{
    if (m_history.index < 0 || m_history.index >= m_history.Count())
        return;
    const std::string path = m_history.paths[static_cast<std::size_t>(m_history.index)];
    ClearImage();
    // The host forgets the image under the shown account, or the remembered one for a loaded list.
    m_host.ForgetImage(m_sUser.empty() ? m_sRememberedUser : m_sUser, path);
    m_history.paths.erase(m_history.paths.begin() + m_history.index);
    // The next newer entry moves into view: removing index 2 shows index 1; removing index 0 shows
    // the entry that was index 1.
    m_history.index = std::max(0, m_history.index - 1);
    // Deleting the last entry leaves an empty history and a blank canvas.
    if (m_history.paths.empty()) {
        m_history.index = -1;
        m_nShownCount = -1;
        ShowNoImage();
        RefreshToolBar();
        return;
    }
    m_nShownCount = m_history.Count();
    // Same counting as elsewhere: position = count - index.
    m_nShownPosition = m_nShownCount - m_history.index;
    LoadImage(m_history.paths[static_cast<std::size_t>(m_history.index)], kLoadCopy);
    UpdateStatusTexts();
    RefreshToolBar();
}

bool CImageViewPage::OtherVariantRemains(const std::string& deleted, const std::string& xml) const
{
    // "T.xml" serves T, T_2 and T_3: it goes only with the last of them.
    const std::string folder = GetFolderPath(xml), title = GetFileTitle(xml);
    // Any other image file in the XML's folder whose title pairs with the XML's title keeps the
    // XML.
    bool remains = false;
    // The folder path ends in a separator, which is cut off for the walk; an XML without a folder
    // walks ".".
    ForEachFolderEntry(folder.empty() ? std::string(".") : folder.substr(0, folder.size() - 1),
                       [&](const std::string& full, const std::string& name, bool, bool isFile) {
                           // The deleted file itself does not count, even though its deletion is
                           // only queued.
                           if (isFile && full != deleted && IsImageFileName(name) &&
                               IsXmlTitleOfImage(title, GetFileTitle(name)))
                               remains = true;
                       });
    return remains;
}

void CImageViewPage::SaveImage()
{
    if (!IsImageShown()) {
        QMessageBox::critical(this, tr("Error"), tr("No image loaded."));
        return;
    }
    const std::string ext = ToLower(GetFileExtension(m_sImagePath));
    QString filter;
    // Only the three saved formats have a filter; any other extension ends the command silently.
    if (ext == ".jpg")
        filter = QStringLiteral("JPEG Files (*.jpg) (*.jpg)");
    else if (ext == ".bmp")
        filter = QStringLiteral("Bitmap Files (*.bmp) (*.bmp)");
    else if (ext == ".tif")
        filter = QStringLiteral("TIFF Files (*.tif) (*.tif)");
    else
        return;
    // The proposed name sits in the folder of the last save, or has no folder before the first
    // one.
    const QString proposed = Text(m_sLastSaveFolder + GetFileNameWithExt(m_sImagePath));
    const QString target = AskSavePath(tr("Save Image"), proposed, filter, Text(ext.substr(1)));
    if (target.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_sLastSaveFolder = GetFolderPath(target.toStdString());
    // Paused with a temporary copy, the copy is the source, so the original file is not opened.
    const std::string source = m_bPaused && !m_sTempImage.empty() ? m_sTempImage : m_sImagePath;
    QString error;
    // The XML is attempted only after the image copy succeeded and only while paused with a
    // temporary XML copy.
    if (!CopyReplacing(source, target.toStdString()))
        error = tr("Cannot copy image file!");
    else if (m_bPaused && !m_sTempXml.empty() && !CopyReplacing(m_sTempXml, SavedXmlPath(target.toStdString())))
        error = tr("Cannot copy XML file!");
    // Restored before the message box so the box does not show a wait cursor.
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty())
        QMessageBox::critical(this, tr("Error"), error);
}

std::string CImageViewPage::SavedXmlPath(const std::string& savedImage) const
{
    // The XML goes beside the saved image under the name that pairs with the image's new name: a
    // renamed image would otherwise stand beside an XML file of another name that nothing pairs.
    const std::string title = GetFileTitle(savedImage);
    // An XML titled differently from its image marks a variant, e.g. image "T_2" with "T.xml".
    const bool variant = GetFileTitle(m_sXmlPath) != GetFileTitle(m_sImagePath);
    // For a variant, the variant suffix is stripped from the new title so the XML pairs with the
    // saved image; otherwise the XML takes the image's new title.
    return GetFolderPath(savedImage) + (variant ? StripVariantSuffix(title) : title) + ".xml";
}

QString CImageViewPage::AskSavePath(const QString& caption, const QString& proposed, const QString& filter,
                                    const QString& suffix)
{
    // Tests inject the answer; it receives only the proposed path.
    if (m_askSavePath)
        return m_askSavePath(proposed);
    QFileDialog dialog(this, caption, proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A typed name without an extension gets this suffix from the dialog.
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(proposed);
    // Cancel or no selection returns an empty string, which callers treat as abort.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

// ---- screenshot and full screen

QRect CImageViewPage::VisibleImageRect() const
{
    const CViewGeometry& g = m_geometry;
    // A negative offset means the image starts left of or above the canvas, so the visible part
    // begins at 0.
    const int left = std::max(0, g.m_offset.x), top = std::max(0, g.m_offset.y);
    // Canvas 800 wide, offset -100, image 1200 wide: left 0, width min(800, 1100) = 800; offset
    // 50, image 600: left 50, width min(750, 600) = 600.
    const int width = std::min(m_pCanvas->width() - left, g.m_offset.x < 0 ? g.m_nDisplayWidth + g.m_offset.x : g.m_nDisplayWidth);
    const int height = std::min(m_pCanvas->height() - top, g.m_offset.y < 0 ? g.m_nDisplayHeight + g.m_offset.y : g.m_nDisplayHeight);
    return {left, top, std::max(0, width), std::max(0, height)};
}

void CImageViewPage::SaveScreenshot()
{
    const QRect visible = VisibleImageRect();
    // Without a visible image area or a drawn frame there is no screenshot and no message.
    if (visible.isEmpty() || m_pCanvas->Frame().isNull())
        return;
    // Taken from the frame the canvas shows, so the overlay appears as drawn.
    const QImage shot = m_pCanvas->Frame().copy(visible);
    const QString target = AskSavePath(tr("Save Screenshot"), QStringLiteral("Screenshot"),
                                       QStringLiteral("Portable Network Graphics (*.png) (*.png)"), QStringLiteral("png"));
    if (target.isEmpty())
        return;
    std::string error;
    if (!SaveImagePng(shot, target.toStdString(), error))
        QMessageBox::critical(this, tr("Error"), Text(error));
}

void CImageViewPage::ToggleFullScreen()
{
    m_bFullScreen = !m_bFullScreen;
    const bool show = !m_bFullScreen;
    m_pToolBar->setVisible(show);
    // Controls are found by name, so one that does not exist is skipped.
    for (int id : kFullScreenHidden)
        if (QWidget* w = findChild<QWidget*>(ControlName(id)))
            w->setVisible(show);
    m_pHorizontal->setVisible(show);
    m_pVertical->setVisible(show);
    const int shift = m_bFullScreen ? -kFullScreenShift : kFullScreenShift;
    for (int id : kTopRow)
        if (QWidget* w = findChild<QWidget*>(ControlName(id))) {
            // Each control is hidden while it moves, and its earlier visibility is restored after,
            // so greyed or hidden choosers stay as they were.
            const bool wasVisible = w->isVisible();
            w->hide();
            w->move(w->x(), w->y() + shift);
            w->setVisible(wasVisible);
        }
    // The canvas takes the place of the status rows and the hidden scroll bars (PlaceCanvas); the
    // bars stay where the page's layout keeps them, also through the size changes full screen makes.
    // Entering hides the panes that show (Ctrl+I in full screen only hides); leaving brings back
    // what entering hid.
    if (m_bFullScreen) {
        // ShowDiagnostics tells whether the panes show; only then is the toggle posted, and the
        // flag records it so that leaving toggles them back.
        m_bPanesHiddenByFullScreen = m_host.ShowDiagnostics();
        if (m_bPanesHiddenByFullScreen)
            m_host.PostCommand(kInfoPanes);
    } else if (std::exchange(m_bPanesHiddenByFullScreen, false)) {
        m_host.PostCommand(kInfoPanes);
    }
    // Zoom and offset are reset because the canvas changes size.
    m_geometry.ResetZoom();
    PlaceCanvas();
    Redraw();
}

void CImageViewPage::SetParcelOptions(int doCropping, int showParcelInfo)
{
    // Only stores the options; nothing is redrawn here.
    m_bDoCropping = doCropping;
    m_bShowParcelInfo = showParcelInfo;
}
