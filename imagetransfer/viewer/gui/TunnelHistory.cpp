// The Tunnel View's histories: pausing and resuming, stepping and the slideshows, Go to Image, the
// moves to a reading's token, the loads of found readings and the offline history from disk.

#include "imagetransfer/viewer/gui/TunnelViewPage.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/User.h"
#include "imagetransfer/base/UserHistory.h"
#include "imagetransfer/base/UserManager.h"
#include "imagetransfer/gui/WindowUtils.h"
#include "imagetransfer/viewer/ImageVariants.h"
#include "imagetransfer/viewer/OfflineHistory.h"
#include "imagetransfer/viewer/gui/GoToImageDlg.h"
#include "imagetransfer/viewer/gui/HistoryToolRows.h"
#include "imagetransfer/viewer/gui/ViewerHost.h"
#include "imagetransfer/viewer/gui/ViewerResources.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

using namespace tunnelview;

namespace {

const char* const kOfflineCaption = "Offline History";

// Names are compared lowercased, and a stable sort keeps names that differ only in case in the
// order they were found.
void SortNoCase(std::vector<std::string>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::string& a, const std::string& b) { return ToLower(a) < ToLower(b); });
}

}  // namespace

bool CTunnelViewPage::FirstCellHasAccount() const
{
    // The first cell's account drives stepping, the slideshows and the controller data, so many
    // checks need only it.
    return !m_cells.empty() && !m_cells.front()->m_bEmpty;
}

bool CTunnelViewPage::AnyCellHasAccount() const
{
    return std::any_of(m_cells.begin(), m_cells.end(), [](const auto& cell) { return !cell->m_bEmpty; });
}

std::string CTunnelViewPage::HomeOf(const std::string& account)
{
    CUser user;
    // An unknown account gives an empty home, which callers take as "skip this account".
    return m_host.UserManager().GetUser(account, user) ? user.GetHomeDirectory() : std::string();
}

// The paused strip replaces the live one on the buttons, while the disabled strip stays; the tile
// index advances past buttons only, matching BuildToolBar, so each action gets the tile it was
// built with.
void CTunnelViewPage::UpdateToolBarIcons()
{
    // Paused, the buttons wear the paused strip.
    const std::vector<QPixmap> shown = LoadToolStrip(m_bPaused ? 256 : 254);
    const std::vector<QPixmap> disabled = LoadToolStrip(255);
    std::size_t tile = 0;
    for (const CToolRow& row : kHistoryToolRows) {
        if (row.command == 0)
            continue;
        const auto it = m_actions.find(row.command);
        if (it != m_actions.end())
            it->second->setIcon(ToolStripIcon(shown, disabled, tile));
        ++tile;
    }
    UpdateToolBarState();
}

void CTunnelViewPage::UpdateToolBarState()
{
    // Enabled states are computed again from the current cells and histories, then the three
    // checkable buttons show whether paused and which slideshow runs.
    for (const auto& [command, action] : m_actions)
        action->setEnabled(IsCommandEnabled(command));
    const auto check = [this](int command, bool on) {
        if (const auto it = m_actions.find(command); it != m_actions.end())
            it->second->setChecked(on);
    };
    check(kLiveMode, m_bPaused);
    check(kSlideshowForward, IsSlideshowRunning(true));
    check(kSlideshowBackward, IsSlideshowRunning(false));
    if (m_pToolBar)
        m_pToolBar->update();
}

void CTunnelViewPage::ApplyMove(const tunnelnav::CMoveResult& moved)
{
    // A move gives an optional image for the controller data and the cells to redraw; only those
    // cells are drawn again.
    if (moved.controllerPath)
        ShowControllerData(*moved.controllerPath);
    for (int item : moved.redraw)
        RequestCellDrawing(item);
    UpdateToolBarState();
}

// ---- Pausing and resuming ----

void CTunnelViewPage::StopSlideshows()
{
    for (QTimer* timer : m_pSlideshowTimers)
        timer->stop();
}

bool CTunnelViewPage::IsSlideshowRunning(bool forward) const
{
    // Index 0 is the forward timer and index 1 the backward one, as created in BuildControls.
    return m_pSlideshowTimers[forward ? 0 : 1]->isActive();
}

void CTunnelViewPage::TogglePause()
{
    m_bPaused = !m_bPaused;
    // Resuming live mode stops any search under way and empties the info panes.
    if (!m_bPaused) {
        if (m_stopSearch)
            m_stopSearch();
        ClearInfoPanes();
    }
    StopSlideshows();
    // Both ways the slideshows stop and the histories and offline choosers are reset, so a history
    // from before never carries over.
    ResetHistories();
    if (m_bPaused) {
        std::vector<std::string> oldestFirst;
        for (auto& cell : m_cells) {
            if (cell->m_bEmpty)
                continue;
            // The stored history comes oldest first and is kept newest first, so list front is the
            // latest image and a cursor of 0 is the newest end.
            m_host.UserHistory().GetUserHistory(cell->m_sUser, oldestFirst);
            cell->m_history.CopyListReversed(oldestFirst);
            tunnelnav::SetPositionFromHistory(*cell);
            // An account without received images keeps the image it showed live.
            if (!cell->m_history.List().empty())
                tunnelnav::ShowEntry(*cell, cell->m_history.List().front());
        }
        if (FirstCellHasAccount() && !m_cells.front()->m_sFileName.empty())
            ShowControllerData(m_cells.front()->m_sImagePath);
    }
    // Set after ResetHistories, which clears the status label.
    m_pStatus->setText(QString::fromLatin1(m_bPaused ? tunnel::kPausedText : tunnel::kLiveText));
    UpdateToolBarIcons();
    RebuildGrid(false);
}

// The paused state that a load from outside the received images brings.
void CTunnelViewPage::EnterPaused()
{
    // Unlike TogglePause, the histories of the other cells are left alone and the grid is not
    // rebuilt; callers rebuild it after loading their files.
    m_bPaused = true;
    StopSlideshows();
    for (QComboBox* chooser : {m_pOfflineFolder, m_pOfflineSubfolder}) {
        chooser->clear();
        chooser->setEnabled(false);
    }
    m_pStatus->setText(QString::fromLatin1(tunnel::kPausedText));
    UpdateToolBarIcons();
}

// ---- Stepping ----

void CTunnelViewPage::StepHistory(tunnelnav::Direction direction)
{
    // Without cells there is nothing to step.
    if (m_cells.empty())
        return;
    ApplyMove(tunnelnav::Step(m_cells, direction, m_bSynchronized));
}

void CTunnelViewPage::ToggleSlideshow(bool forward)
{
    QTimer* own = m_pSlideshowTimers[forward ? 0 : 1];
    QTimer* other = m_pSlideshowTimers[forward ? 1 : 0];
    // Only one direction runs at a time: starting one stops the other, and a second press stops
    // it.
    other->stop();
    if (own->isActive())
        own->stop();
    else
        own->start(m_nSlideshowPeriod);
    UpdateToolBarState();
}

void CTunnelViewPage::OnSlideshowTick(bool forward)
{
    if (m_cells.empty()) {
        StopSlideshows();
        UpdateToolBarState();
        return;
    }
    // The first cell's history decides when a slideshow ends. Forward steps while the cursor is
    // above 0; backward steps while the cursor is below count - 1.
    const CImageHistory& history = m_cells.front()->m_history;
    bool atEnd = false;
    if (forward) {
        if (history.GetCursor() > 0)
            StepHistory(tunnelnav::Direction::kNewer);
        atEnd = history.GetCursor() <= 0;
    } else {
        if (history.GetCount() > 0 && history.GetCursor() < history.GetCount() - 1)
            StepHistory(tunnelnav::Direction::kOlder);
        atEnd = !(history.GetCount() > 0 && history.GetCursor() < history.GetCount() - 1);
    }
    // A slideshow also stops when the page is hidden, at the next tick.
    if (atEnd || !isVisible()) {
        m_pSlideshowTimers[forward ? 0 : 1]->stop();
        UpdateToolBarState();
    }
}

void CTunnelViewPage::GoToImageDialog()
{
    if (m_cells.empty())
        return;
    const CImageHistory& history = m_cells.front()->m_history;
    const std::vector<std::string> oldestFirst(history.List().rbegin(), history.List().rend());
    // The dialog counts oldest first from 1: with 10 entries, cursor 0, the newest, becomes
    // position 10 and cursor 9 becomes position 1.
    CGoToImageDlg dialog(oldestFirst, static_cast<unsigned>(history.GetCount() - history.GetCursor()), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ApplyMove(tunnelnav::GoToPosition(m_cells, dialog.Position(), m_bSynchronized));
}

void CTunnelViewPage::GoToImage(const std::string& token)
{
    // A jump to a token needs the paused state and a filled history in the first cell; otherwise
    // it is ignored.
    if (!m_bPaused || m_cells.empty() || !m_cells.front()->m_history.IsFilled())
        return;
    ApplyMove(tunnelnav::GoToToken(m_cells, token, m_bSynchronized));
}

// ---- Loads from outside ----

void CTunnelViewPage::LoadFilesIntoUserCell(const std::vector<std::string>& files, const std::string& account)
{
    // The account's cell is the first cell holding it, compared exactly; an unknown account or no
    // files leaves everything, the paused state included, unchanged.
    const auto cell = std::find_if(m_cells.begin(), m_cells.end(),
                                   [&](const auto& c) { return !c->m_bEmpty && c->m_sUser == account; });
    if (cell == m_cells.end() || files.empty())
        return;
    EnterPaused();
    CTunnelCell& target = **cell;
    // The files are taken as oldest first: the last file heads the newest-first history and
    // becomes the shown image.
    target.m_history.CopyListReversed(files);
    tunnelnav::SetPositionFromHistory(target);
    target.m_sImagePath = files.back();
    target.m_sFileName = GetFileNameWithExt(target.m_sImagePath);
    RebuildGrid(false);
}

void CTunnelViewPage::LoadImagesAtTime(const std::vector<std::string>& results)
{
    // Each camera's own image of every found reading: same token, its dated folders around the hour.
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        // Each cell's account is looked up for its home folder; cells without an account or
        // without a home are skipped.
        const std::string account = m_cells[i]->m_sUser;
        if (m_cells[i]->m_bEmpty)
            continue;
        const std::string home = HomeOf(account);
        if (home.empty())
            continue;
        std::vector<std::string> images;
        for (const std::string& result : results) {
            std::string found;
            // A result without a JPEG of the same timestamp in that home is left out; a cell with
            // no images at all keeps what it shows.
            if (FindImageByTimestamp(result, ".jpg", home, found))
                images.push_back(found);
        }
        if (!images.empty())
            LoadFilesIntoUserCell(images, account);
    }
}

void CTunnelViewPage::LoadTunnelReadings(const std::string& tunnel, const std::vector<std::string>& results)
{
    // A different tunnel, compared ignoring case with the current project's file title, first
    // saves the current project and then loads the named one.
    if (!EqualNoCase(tunnel, GetFileTitle(m_sCurrentProject))) {
        SaveProject({});
        LoadProject(tunnel);
    }
    // With no results only the project changes.
    if (!results.empty())
        LoadImagesAtTime(results);
}

// ---- The offline history ----

void CTunnelViewPage::StartOfflineHistory()
{
    if (m_cells.empty())
        return;
    if (m_stopSearch)
        m_stopSearch();
    // An account anywhere is required first, then one in the first cell, since the offline history
    // is scanned in the first cell's account.
    if (!AnyCellHasAccount()) {
        QMessageBox::critical(this, QString::fromLatin1(kOfflineCaption), tr("There are no users on the Tunnel View page!"));
        return;
    }
    if (!FirstCellHasAccount()) {
        QMessageBox::critical(this, QString::fromLatin1(kOfflineCaption), tr("Please add a user on the first position."));
        return;
    }
    // Pausing first loads and then resets the histories; the offline history built next replaces
    // them.
    if (!m_bPaused)
        TogglePause();
    UpdateToolBarState();
    m_pOfflineFolder->setEnabled(true);
    m_pOfflineSubfolder->setEnabled(true);
    BuildOfflineHistory(HomeOf(m_cells.front()->m_sUser));
}

void CTunnelViewPage::BuildOfflineHistory(const std::string& root)
{
    const std::string& account = m_cells.front()->m_sUser;
    m_pStatus->setText(Text(" OFFLINE HISTORY: Scanned Folder of User \"" + account + "\"."));
    m_sOfflineRoot = root;
    m_pOfflineFolder->clear();
    std::vector<std::string> keys;
    // An empty root finds no keys, which ends in the no-history message.
    if (!root.empty())
        keys = offline::FindKeys(root, account, offline::ForeignFolder::kEndWalkSortedNoCase);
    for (const std::string& key : keys)
        m_pOfflineFolder->addItem(Text(key));
    if (m_pOfflineFolder->count() == 0) {
        m_pOfflineSubfolder->clear();
        QMessageBox::critical(this, QString::fromLatin1(kOfflineCaption), Text(offline::NoHistoryText(root)));
        return;
    }
    // The last key in the list is selected, and its entries are filled and loaded at once.
    m_pOfflineFolder->setCurrentIndex(m_pOfflineFolder->count() - 1);
    FillOfflineSubfolders();
}

void CTunnelViewPage::FillOfflineSubfolders()
{
    const std::string key = m_pOfflineFolder->currentText().toStdString();
    m_pOfflineSubfolder->clear();
    // Entries are sorted ignoring case, and the last is selected and loaded; with no entries
    // nothing loads.
    std::vector<std::string> entries = key.empty() ? std::vector<std::string>() : offline::FindEntries(m_sOfflineRoot, key);
    SortNoCase(entries);
    for (const std::string& entry : entries)
        m_pOfflineSubfolder->addItem(Text(entry));
    if (m_pOfflineSubfolder->count() > 0) {
        m_pOfflineSubfolder->setCurrentIndex(m_pOfflineSubfolder->count() - 1);
        LoadOfflineHistory();
    }
    if (window())
        window()->setFocus();
}

void CTunnelViewPage::LoadOfflineHistory()
{
    const std::string key = m_pOfflineFolder->currentText().toStdString();
    const std::string entry = m_pOfflineSubfolder->currentText().toStdString();
    if (window())
        window()->setFocus();
    // Without both a key and an entry nothing is loaded.
    if (key.empty() || entry.empty())
        return;
    for (auto& cell : m_cells) {
        if (cell->m_bEmpty)
            continue;
        const std::string home = HomeOf(cell->m_sUser);
        // An account that has no home folder is warned about and keeps what its cell showed.
        if (home.empty()) {
            QMessageBox::warning(this, QStringLiteral("PictureDrop"),
                                 Text("User account \"" + cell->m_sUser + "\" doesn't exist!"));
            continue;
        }
        // Each camera contributes its own folder of the same day and hour, or of the same device path.
        const std::vector<std::string> newestFirst = offline::FindImagesNewestFirst(home, key, entry);
        // A camera without images for that key and entry is emptied, so it shows no stale picture
        // beside the others.
        if (newestFirst.empty()) {
            cell->m_sImagePath.clear();
            cell->m_sFileName.clear();
            cell->m_nHistoryPosition = cell->m_nHistoryTotal = 0;
            cell->m_history = CImageHistory();
            continue;
        }
        // The found list is newest first; reversed here, it is turned newest first again by
        // CopyListReversed, and the newest image is shown.
        cell->m_history.CopyListReversed({newestFirst.rbegin(), newestFirst.rend()});
        tunnelnav::ShowEntry(*cell, newestFirst.front());
    }
    if (FirstCellHasAccount() && !m_cells.front()->m_sFileName.empty())
        ShowControllerData(m_cells.front()->m_sImagePath);
    // The grid is recreated, since the cells' pictures and captions all change.
    RebuildGrid(true);
    UpdateToolBarState();
}
