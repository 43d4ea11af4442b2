/*
 * Moves the Tunnel View's cells through their histories and fills in each cell's caption data:
 * path, file name, size, received time and position of total. The public moves pick the first
 * cell's entry and hand it to Follow, which shows it in every cell of the same account and moves
 * the others by token or by position. Each move returns every cell's index for redrawing.
 * Positions count from the oldest entry (1), while history indexes count from the newest (0), so
 * index = count - position.
 */
#include "imagetransfer/viewer/TunnelNavigation.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/ImageFile.h"
#include "imagetransfer/viewer/ImageVariants.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <functional>

namespace tunnelnav {

namespace {

// The cells other than those of the first cell's account follow the first cell's entry s.
CMoveResult Follow(Cells& cells, const std::string& entry, bool synchronized,
                   const std::function<void(CTunnelCell&)>& unsynchronized)
{
    // cells must not be empty, since cells.front() is read; each public caller checks that first.
    // The entry goes to the controller even when it is empty.
    CMoveResult result;
    result.controllerPath = entry;
    const std::string token = GetTimestampToken(entry);
    const std::string leader = cells.front()->m_sUser;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        CTunnelCell& cell = *cells[i];
        // Cells of the leader's account, the first cell included, show the leader's entry itself;
        // their captions take the position from their own cursors.
        if (cell.m_sUser == leader)
            ShowEntry(cell, entry);
        else if (synchronized)
            SearchToken(cell, token);
        else
            unsynchronized(cell);
        result.redraw.push_back(static_cast<int>(i));
    }
    return result;
}

CMoveResult FollowPosition(Cells& cells, unsigned position, const std::string& entry, bool synchronized)
{
    return Follow(cells, entry, synchronized, [position](CTunnelCell& cell) {
        std::string path;
        // With 10 entries, position 3 is index 7; a cell whose Select fails there, such as one
        // with a shorter history, shows no image.
        if (cell.m_history.Select(cell.m_history.GetCount() - static_cast<int>(position), path))
            ShowEntry(cell, path);
        else
            ShowNoImage(cell);
    });
}

}  // namespace

std::string ReceivedText(long long seconds)
{
    const QDateTime time = QDateTime::fromSecsSinceEpoch(seconds);
    // The C locale keeps the month abbreviations the same whatever the system language; the time
    // shown is local time.
    return QLocale::c().toString(time, QStringLiteral("dd MMM yyyy - HH:mm:ss")).toStdString();
}

void SetPositionFromHistory(CTunnelCell& cell)
{
    const int count = cell.m_history.GetCount();
    cell.m_nHistoryTotal = count;
    // The cursor counts from the newest entry, so cursor 0 of 8 gives position 8 of 8; no entries
    // or a negative cursor give 0.
    cell.m_nHistoryPosition = count > 0 && cell.m_history.GetCursor() >= 0 ? count - cell.m_history.GetCursor() : 0;
}

void ShowEntry(CTunnelCell& cell, const std::string& entry)
{
    // Position comes from the cursor, so the caller must already have moved it to this entry.
    cell.m_nHistoryPosition = cell.m_history.GetCount() - cell.m_history.GetCursor();
    cell.m_nHistoryTotal = cell.m_history.GetCount();
    cell.m_sImagePath = entry;
    cell.m_sFileName = GetFileNameWithExt(entry);
    CImageFile info;
    // When the file's information cannot be read, size and received time keep their earlier
    // values.
    if (!entry.empty() && info.ReadFileInfo(entry)) {
        cell.m_nFileSize = info.m_nSize;
        cell.m_sReceived = ReceivedText(info.m_nTime);
    }
}

void ShowNoImage(CTunnelCell& cell)
{
    cell.m_nHistoryTotal = cell.m_history.GetCount();
    cell.m_nHistoryPosition = 0;
    cell.m_nFileSize = 0;
    cell.m_sReceived.clear();
    cell.m_sFileName.clear();
    cell.m_sImagePath.clear();
}

void SearchToken(CTunnelCell& cell, const std::string& token)
{
    CImageHistory& history = cell.m_history;
    if (!history.IsFilled()) {
        ShowNoImage(cell);
        return;
    }
    std::string path;
    // Newest first, until Select runs past the last entry.
    for (int i = 0; history.Select(i, path); ++i)
        if (GetTimestampToken(path) == token) {
            ShowEntry(cell, path);
            return;
        }
    ShowNoImage(cell);
}

CMoveResult Step(Cells& cells, Direction direction, bool synchronized)
{
    if (cells.empty())
        return {};
    // The history's Next is one entry older, its Previous one newer.
    const auto step = [direction](CImageHistory& history, std::string& path) {
        return direction == Direction::kOlder ? history.Next(path) : history.Previous(path);
    };
    std::string entry;
    step(cells.front()->m_history, entry);
    // The step lambda is captured by reference; Follow calls it only before returning.
    return Follow(cells, entry, synchronized, [&step](CTunnelCell& cell) {
        std::string path;
        if (step(cell.m_history, path))
            ShowEntry(cell, path);
        else
            ShowNoImage(cell);
    });
}

CMoveResult GoToPosition(Cells& cells, unsigned position, bool synchronized)
{
    if (cells.empty())
        return {};
    CImageHistory& history = cells.front()->m_history;
    const int count = history.GetCount();
    if (count <= 0)
        return {};
    // Example: 5 entries and position 9 give position 5, which is index 0, the newest.
    position = std::min(position, static_cast<unsigned>(count));
    std::string entry;
    if (!history.Select(count - static_cast<int>(position), entry))
        return {};
    return FollowPosition(cells, position, entry, synchronized);
}

CMoveResult GoToToken(Cells& cells, const std::string& token, bool synchronized)
{
    if (cells.empty() || !cells.front()->m_history.IsFilled())
        return {};
    CImageHistory& history = cells.front()->m_history;
    const int count = history.GetCount();
    std::string entry;
    // Counting up from position 1 means the oldest entry with the token wins.
    for (int position = 1; position <= count; ++position)
        if (history.Select(count - position, entry) && GetTimestampToken(entry) == token)
            return FollowPosition(cells, static_cast<unsigned>(position), entry, synchronized);
    CMoveResult result;
    // An empty path clears the controller's panes.
    result.controllerPath = std::string();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (synchronized)
            SearchToken(*cells[i], std::string());
        else
            ShowNoImage(*cells[i]);
        result.redraw.push_back(static_cast<int>(i));
    }
    return result;
}

}  // namespace tunnelnav
