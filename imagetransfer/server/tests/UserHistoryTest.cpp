// Per-account histories and the browsing list.

#include "imagetransfer/server/UserHistory.h"

#include <gtest/gtest.h>

// Account names match in any case, so "CAM1" and "cam1" both reach "Cam1". With a limit of 3, the
// fourth image pushes out the oldest, whose path goes to m_deleteFile.
TEST(UserHistoryTest, LimitedHistoryDeletesTheOldest)
{
    CUser cam;
    cam.m_sName = "Cam1";
    cam.m_nMaxHistory = 3;
    CUserHistoryArray history;
    std::vector<std::string> deleted;
    history.m_deleteFile = [&](const std::string& path) { deleted.push_back(path); };
    history.Rebuild({cam});
    for (const char* image : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        history.AddImage("CAM1", image);
    // An image for an account that is not in the list is dropped without effect.
    history.AddImage("unknown", "x.jpg");
    EXPECT_EQ(deleted, std::vector<std::string> {"a.jpg"});
    std::vector<std::string> list;
    history.GetUserHistory("cam1", list);
    EXPECT_EQ(list, (std::vector<std::string> {"b.jpg", "c.jpg", "d.jpg"}));
    history.AddFile("cam1", "a.xml");
    // Removal succeeds once; removing the same name a second time reports false.
    EXPECT_TRUE(history.RemoveFile("cam1", "a.xml"));
    EXPECT_FALSE(history.RemoveFile("cam1", "a.xml"));
    EXPECT_TRUE(history.RemoveImage("cam1", "c.jpg"));
    EXPECT_FALSE(history.RemoveImage("cam1", "c.jpg"));
    history.GetUserHistory("cam1", list);
    EXPECT_EQ(list, (std::vector<std::string> {"b.jpg", "d.jpg"}));
    // An unknown account empties the given list, which held two entries here.
    history.GetUserHistory("nobody", list);
    EXPECT_TRUE(list.empty());
}

TEST(UserHistoryTest, UnlimitedHistoryKeepsTenThousandWithoutDeleting)
{
    CUser cam;
    cam.m_sName = "cam";
    cam.m_nMaxHistory = 0;
    CUserHistoryArray history;
    int deletions = 0;
    history.m_deleteFile = [&](const std::string&) { ++deletions; };
    history.Rebuild({cam});
    // A limit of 0 keeps at most 10000 entries: of 10005 images the first five, "0" to "4", fall
    // out, and none is deleted from disk.
    for (int i = 0; i < 10005; ++i)
        history.AddImage("cam", std::to_string(i));
    std::vector<std::string> list;
    history.GetUserHistory("cam", list);
    EXPECT_EQ(list.size(), 10000u);
    EXPECT_EQ(list.front(), "5");
    EXPECT_EQ(deletions, 0);
}

TEST(UserHistoryTest, BrowsingCursor)
{
    CImageHistory browse;
    std::string path;
    EXPECT_FALSE(browse.Next(path));
    // CopyListReversed turns the list round and places the cursor on the first entry, "new".
    EXPECT_TRUE(browse.CopyListReversed({"old", "mid", "new"}));  // newest first now
    EXPECT_EQ(browse.GetCursor(), 0);
    // At the first entry there is no previous one; Next walks towards the oldest entry and fails
    // past it.
    EXPECT_FALSE(browse.Previous(path));
    EXPECT_TRUE(browse.Next(path));
    EXPECT_EQ(path, "mid");
    EXPECT_TRUE(browse.Next(path));
    EXPECT_EQ(path, "old");
    EXPECT_FALSE(browse.Next(path));
    // With three entries, GoBack(3) lands on the first, "new".
    EXPECT_TRUE(browse.GoBack(3, path));
    EXPECT_EQ(path, "new");
    browse.CopyFrom({"only"});  // the count stays 3, the list holds 1
    EXPECT_FALSE(browse.GoBack(1, path));
    CImageHistory fresh;
    fresh.CopyFrom({"a", "b"});
    EXPECT_TRUE(fresh.Next(path));  // no cursor yet: the second entry
    EXPECT_EQ(path, "a");
}
