// Stepping cells through their histories: the first cell leads, the others follow by token or by
// position. Cells are built here with plain paths; no file needs to exist.

#include "imagetransfer/viewer/TunnelNavigation.h"

#include "imagetransfer/viewer/ImageVariants.h"

#include <gtest/gtest.h>

using namespace tunnelnav;

namespace {

// A reading's image: the token is the 20-digit part of the name.
std::string Path(const std::string& user, int reading)
{
    char token[32];
    std::snprintf(token, sizeof token, "%020d", 100 + reading);
    return "/h/" + user + "/2023/11/03/10/" + user + "_" + token + ".jpg";
}

// A cell of the account whose history holds the readings, newest first, shown at entry 0.
std::unique_ptr<CTunnelCell> MakeCell(const std::string& user, const std::vector<int>& newestFirst)
{
    auto cell = std::make_unique<CTunnelCell>();
    cell->m_bEmpty = 0;
    cell->m_sUser = user;
    std::vector<std::string> oldestFirst;
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it)
        oldestFirst.push_back(Path(user, *it));
    cell->m_history.CopyListReversed(oldestFirst);
    SetPositionFromHistory(*cell);
    if (!oldestFirst.empty())
        cell->m_sImagePath = oldestFirst.back();
    return cell;
}

struct Shown {
    int position;
    int total;
    std::string path;
};

void ExpectShown(const CTunnelCell& cell, const Shown& expected, const char* what)
{
    EXPECT_EQ(cell.m_nHistoryPosition, expected.position) << what << " " << cell.m_sUser;
    EXPECT_EQ(cell.m_nHistoryTotal, expected.total) << what << " " << cell.m_sUser;
    EXPECT_EQ(cell.m_sImagePath, expected.path) << what << " " << cell.m_sUser;
}

TEST(TunnelNavigationTest, StepsLeadByTheFirstCellAndFollowByTokenOrPosition)
{
    Cells cells;
    cells.push_back(MakeCell("cam1", {5, 4, 3, 2, 1}));
    cells.push_back(MakeCell("cam2", {6, 4, 2}));   // a later reading, then the first cell's, then an earlier one
    cells.push_back(MakeCell("cam3", {9, 8}));      // never saw the readings
    ExpectShown(*cells[0], {5, 5, Path("cam1", 5)}, "start");

    CMoveResult moved = Step(cells, Direction::kOlder, true);
    EXPECT_EQ(moved.redraw, (std::vector<int> {0, 1, 2}));
    EXPECT_EQ(moved.controllerPath, Path("cam1", 4));
    ExpectShown(*cells[0], {4, 5, Path("cam1", 4)}, "older, synchronised");
    ExpectShown(*cells[1], {2, 3, Path("cam2", 4)}, "older, synchronised");
    ExpectShown(*cells[2], {0, 2, ""}, "older, synchronised");
    EXPECT_EQ(cells[2]->m_history.GetCursor(), 1) << "the cursor stays on the last entry compared";

    // Unsynchronised, each cell steps its own history; one without an older entry shows nothing.
    cells[1] = MakeCell("cam2", {6, 4});
    cells[1]->m_history.SetCursor(1);
    cells[2]->m_history.SetCursor(0);
    Step(cells, Direction::kOlder, false);
    ExpectShown(*cells[0], {3, 5, Path("cam1", 3)}, "older, by position");
    ExpectShown(*cells[1], {0, 2, ""}, "older, by position");
    ExpectShown(*cells[2], {1, 2, Path("cam3", 8)}, "older, by position");

    Step(cells, Direction::kNewer, false);
    ExpectShown(*cells[0], {4, 5, Path("cam1", 4)}, "newer");
    ExpectShown(*cells[2], {2, 2, Path("cam3", 9)}, "newer");

    // From cursor -1 an older step lands on entry 1.
    cells[2]->m_history.SetCursor(-1);
    Step(cells, Direction::kOlder, false);
    ExpectShown(*cells[2], {1, 2, Path("cam3", 8)}, "older from -1");
}

TEST(TunnelNavigationTest, GoToPositionAndToken)
{
    Cells cells;
    cells.push_back(MakeCell("cam1", {5, 4, 3, 2, 1}));
    cells.push_back(MakeCell("cam2", {15, 14, 13, 12, 11}));
    cells.push_back(MakeCell("cam3", {21}));
    cells.push_back(std::make_unique<CTunnelCell>());  // no account

    GoToPosition(cells, 2, false);
    ExpectShown(*cells[0], {2, 5, Path("cam1", 2)}, "position 2");
    EXPECT_EQ(cells[1]->m_history.GetCursor(), 3);
    ExpectShown(*cells[1], {2, 5, Path("cam2", 12)}, "position 2");
    ExpectShown(*cells[2], {0, 1, ""}, "position 2");

    // Beyond the total means the newest.
    GoToPosition(cells, 99, false);
    ExpectShown(*cells[0], {5, 5, Path("cam1", 5)}, "position 99");

    CMoveResult moved = GoToToken(cells, GetTimestampToken(Path("x", 3)), true);
    ExpectShown(*cells[0], {3, 5, Path("cam1", 3)}, "token 3");
    EXPECT_EQ(moved.controllerPath, Path("cam1", 3));
    ExpectShown(*cells[2], {0, 1, ""}, "token 3");

    // An unknown token: the panes clear and every cell looks for an image without a token.
    cells[2]->m_history.CopyListReversed({"/h/cam3/plain.jpg", Path("cam3", 21)});
    moved = GoToToken(cells, "00000000000000000777", true);
    EXPECT_EQ(moved.controllerPath, std::string());
    ExpectShown(*cells[0], {0, 5, ""}, "unknown token");
    ExpectShown(*cells[2], {1, 2, "/h/cam3/plain.jpg"}, "unknown token");
    GoToToken(cells, "00000000000000000777", false);
    ExpectShown(*cells[2], {0, 2, ""}, "unknown token, unsynchronised");

    // A history never filled: nothing moves.
    Cells unfilled;
    unfilled.push_back(std::make_unique<CTunnelCell>());
    EXPECT_TRUE(GoToToken(unfilled, "x", true).redraw.empty());
    EXPECT_TRUE(GoToPosition(unfilled, 1, true).redraw.empty());
}

}  // namespace
