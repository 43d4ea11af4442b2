// Per-account histories and the browsing list.

#include "imagetransfer/base/UserHistory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

// Tests CUserHistoryArray, which keeps image and file lists per account found by name without
// regard to case, CImageHistory's browsing cursor, and CHistoryList, a compact list of paths
// compared step by step with a plain deque of whole strings. With a maximum the oldest image is
// dropped and handed to m_deleteFile; with none the list stops at kUnlimitedCap entries and
// nothing is deleted. Rebuild sets up the accounts before images are added.
TEST(UserHistoryTest, LimitedHistoryDeletesTheOldest)
{
    CUser cam;
    cam.m_sName = "Cam1";
    cam.m_nMaxHistory = 3;
    CUserHistoryArray history;
    std::vector<std::string> deleted;
    // The callback only records paths, so no real file is removed.
    history.m_deleteFile = [&](const std::string& path) { deleted.push_back(path); };
    history.Rebuild({cam});
    for (const char* image : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        history.AddImage("CAM1", image);
    history.AddImage("unknown", "x.jpg");
    // Four images under a maximum of 3: only the first is handed out, and the image for an unknown
    // account reaches no list.
    EXPECT_EQ(deleted, std::vector<std::string> {"a.jpg"});
    std::vector<std::string> list;
    history.GetUserHistory("cam1", list);
    EXPECT_EQ(list, (std::vector<std::string> {"b.jpg", "c.jpg", "d.jpg"}));
    // Files are kept apart from images, so adding and removing a.xml leaves the image list
    // unchanged.
    history.AddFile("cam1", "a.xml");
    EXPECT_TRUE(history.RemoveFile("cam1", "a.xml"));
    EXPECT_FALSE(history.RemoveFile("cam1", "a.xml"));
    EXPECT_TRUE(history.RemoveImage("cam1", "c.jpg"));
    EXPECT_FALSE(history.RemoveImage("cam1", "c.jpg"));
    history.GetUserHistory("cam1", list);
    EXPECT_EQ(list, (std::vector<std::string> {"b.jpg", "d.jpg"}));
    // For an unknown account the output list is emptied, not left with the previous contents.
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
    // 10005 images with no maximum: the first five fall off, so the oldest kept is "5", and none
    // is deleted.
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
    // CopyListReversed puts the newest entry first and places the cursor on it, so Previous has
    // nowhere to go.
    EXPECT_TRUE(browse.CopyListReversed({"old", "mid", "new"}));  // newest first now
    EXPECT_EQ(browse.GetCursor(), 0);
    EXPECT_FALSE(browse.Previous(path));
    EXPECT_TRUE(browse.Next(path));
    EXPECT_EQ(path, "mid");
    EXPECT_TRUE(browse.Next(path));
    EXPECT_EQ(path, "old");
    EXPECT_FALSE(browse.Next(path));
    EXPECT_TRUE(browse.GoBack(3, path));
    EXPECT_EQ(path, "new");
    browse.CopyFrom({"only"});  // the count stays 3, the list holds 1
    EXPECT_FALSE(browse.GoBack(1, path));
    CImageHistory fresh;
    fresh.CopyFrom({"a", "b"});
    EXPECT_TRUE(fresh.Next(path));  // no cursor yet: the second entry
    EXPECT_EQ(path, "a");
}

// The compact lists against the plain list of whole paths they replace: the same entries in the
// same order after every step, the same removals, the same oldest paths handed out for deletion.
namespace {

// A deque of whole paths with the newest at the front; its answers are what CHistoryList must
// give.
class ReferenceList {
public:
    void PushFront(const std::string& path) { m_paths.push_front(path); }
    std::string PopBack()
    {
        std::string oldest = m_paths.back();
        m_paths.pop_back();
        return oldest;
    }
    bool Remove(const std::string& path)
    {
        const auto it = std::find(m_paths.begin(), m_paths.end(), path);
        if (it == m_paths.end())
            return false;
        m_paths.erase(it);
        return true;
    }
    // Walks the reverse iterators to return the newest count entries, clipped to the size, oldest
    // first: with c, b, a held newest first and count 2 it gives b, c.
    std::vector<std::string> NewestOldestFirst(std::size_t count) const
    {
        const std::size_t n = std::min(count, m_paths.size());
        return {m_paths.rend() - static_cast<std::ptrdiff_t>(n), m_paths.rend()};
    }
    std::size_t size() const { return m_paths.size(); }

private:
    std::deque<std::string> m_paths;
};

struct ListStep {
    enum Kind { Push, Pop, Remove } kind;
    std::string path;
};

// Compares size and the newest views for 0, 1, 2, all and more than all, so clipping and the empty
// view are checked too.
void ExpectSameLists(const CHistoryList& list, const ReferenceList& reference, const std::string& where)
{
    ASSERT_EQ(list.size(), reference.size()) << where;
    for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{2}, list.size(), list.size() + 5})
        ASSERT_EQ(list.NewestOldestFirst(count), reference.NewestOldestFirst(count)) << where << ", newest " << count;
}

// Compares the whole lists after every checkEvery-th step and after the last.
void RunSteps(const std::vector<ListStep>& steps, const std::string& name, std::size_t checkEvery = 1)
{
    CHistoryList list;
    ReferenceList reference;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const ListStep& step = steps[i];
        const std::string where = name + " step " + std::to_string(i) + " '" + step.path + "'";
        switch (step.kind) {
        case ListStep::Push:
            ASSERT_TRUE(list.PushFront(step.path)) << where;
            reference.PushFront(step.path);
            break;
        case ListStep::Pop:
            // Pop is applied only when the reference holds something, so CHistoryList is never
            // asked to pop an empty list.
            if (reference.size() > 0) {
                ASSERT_EQ(list.PopBack(), reference.PopBack()) << where;
            }
            break;
        // Both must agree on whether a match existed; with equal paths the reference erases the
        // one nearest the front, the newest.
        case ListStep::Remove: ASSERT_EQ(list.Remove(step.path), reference.Remove(step.path)) << where; break;
        }
        // Step 0 always passes the test i % checkEvery == 0, so the first step is compared as
        // well.
        if (i % checkEvery == 0 || i + 1 == steps.size())
            ExpectSameLists(list, reference, where);
    }
}

}  // namespace

TEST(UserHistoryTest, CompactListShowsWhatWholePathsShowed)
{
    using S = ListStep;
    // The two folders differ only in their last part, so runs of entries switch between them.
    const std::string h5 = "/srv/ftp/cam01/2026121405/";
    const std::string h6 = "/srv/ftp/cam01/2026121406/";
    const struct {
        const char* name;
        std::vector<ListStep> steps;
    } cases[] = {
        {"one folder, oldest out",
         {{S::Push, h5 + "a.jpg"}, {S::Push, h5 + "b.jpg"}, {S::Push, h5 + "c.jpg"}, {S::Pop, ""}, {S::Pop, ""},
          {S::Push, h5 + "d.jpg"}, {S::Pop, ""}, {S::Pop, ""}, {S::Pop, ""}}},
        {"hour change, folders back and forth",
         {{S::Push, h5 + "a.jpg"}, {S::Push, h6 + "b.jpg"}, {S::Push, h5 + "c.jpg"}, {S::Push, h6 + "d.jpg"},
          {S::Pop, ""}, {S::Remove, h6 + "d.jpg"}, {S::Push, h6 + "e.jpg"}, {S::Pop, ""}}},
        {"removal: newest of equal paths, absent, other folder, a prefix of a name",
         {{S::Push, h5 + "x.jpg"}, {S::Push, h5 + "y.jpg"}, {S::Push, h5 + "x.jpg"}, {S::Remove, h6 + "x.jpg"},
          {S::Remove, h5 + "x"}, {S::Remove, h5 + ".jpg"}, {S::Remove, h5 + "x.jpg"}, {S::Pop, ""},
          {S::Remove, h5 + "x.jpg"}, {S::Remove, h5 + "y.jpg"}, {S::Remove, h5 + "y.jpg"}}},
        {"names without a folder, empty names, backslashes, folders only",
         {{S::Push, "bare.jpg"}, {S::Push, ""}, {S::Push, "C:\\img\\a.tif"}, {S::Push, "/tmp/"}, {S::Push, "/"},
          {S::Remove, ""}, {S::Remove, "/tmp/"}, {S::Pop, ""}, {S::Remove, "C:\\img\\a.tif"}, {S::Pop, ""},
          {S::Pop, ""}}},
        {"removal of the oldest and of the only entry of a run",
         {{S::Push, h5 + "a.jpg"}, {S::Push, h6 + "b.jpg"}, {S::Push, h5 + "c.jpg"}, {S::Remove, h6 + "b.jpg"},
          {S::Remove, h5 + "a.jpg"}, {S::Push, h5 + "d.jpg"}, {S::Pop, ""}, {S::Pop, ""}}},
    };
    for (const auto& c : cases)
        RunSteps(c.steps, c.name);

    // A long deterministic mix with folders that change now and then, so that the dropped names
    // of the oldest run are compacted many times while removals cut into the middle.
    std::vector<ListStep> mix;
    unsigned state = 12345;
    // A fixed linear congruential generator starting from 12345 makes the 3000 steps the same on
    // every run; the comma operator updates state first and then returns bits 16 to 30.
    const auto next = [&state] { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7fff; };
    int folder = 0;
    for (int i = 0; i < 3000; ++i) {
        if (next() % 50 == 0)
            ++folder;
        const std::string path = "/data/cam/" + std::to_string(folder) + "/img_" + std::to_string(next() % 400) + ".jpg";
        const unsigned pick = next() % 10;
        // About one step in 50 moves to a new folder; picks 0 to 5 push, 6 and 7 pop, 8 and 9
        // remove, over 400 names per folder.
        mix.push_back({pick < 6 ? S::Push : pick < 8 ? S::Pop : S::Remove, path});
    }
    RunSteps(mix, "mix", 50);
}

TEST(UserHistoryTest, PathWithNulByteIsRefused)
{
    CHistoryList list;
    // A path holding a NUL byte is refused by both push and remove, and nothing is stored.
    EXPECT_FALSE(list.PushFront(std::string("a\0b.jpg", 7)));
    EXPECT_FALSE(list.Remove(std::string("a\0b.jpg", 7)));
    EXPECT_TRUE(list.empty());
}

// Both lists of an account with no maximum stay at 10000 entries, and those take a few bytes beyond
// their names, not a string each: 25 cameras' full histories fit in a few megabytes.
TEST(UserHistoryTest, FullUnlimitedHistoryStaysSmall)
{
    CUser cam;
    cam.m_sName = "cam07";
    CUserHistoryArray history;
    history.Rebuild({cam});
    CHistoryList alone;
    std::size_t nameBytes = 0;
    for (int i = 0; i < 30000; ++i) {
        // The folder changes every 8000 entries, so the 30000 entries span four folders and the
        // last 10000 span the last two.
        const std::string folder = "/home/picturedrop/ftp/cam07/20261214" + std::to_string(10 + i / 8000) + "/";
        const std::string name = "cam07_" + std::to_string(100000 + i);
        history.AddImage("cam07", folder + name + ".jpg");
        history.AddFile("cam07", folder + name + ".xml");
        alone.PushFront(folder + name + ".jpg");
        if (alone.size() > CUserHistoryArray::kUnlimitedCap)
            alone.PopBack();
        // Only the entries that stay count, each as its base name plus the four bytes of ".jpg";
        // folder text is not counted.
        if (i >= 30000 - static_cast<int>(CUserHistoryArray::kUnlimitedCap))
            nameBytes += name.size() + 4;
    }
    std::vector<std::string> list;
    history.GetUserHistory("cam07", list);
    ASSERT_EQ(list.size(), CUserHistoryArray::kUnlimitedCap);
    EXPECT_EQ(list.front(), "/home/picturedrop/ftp/cam07/2026121412/cam07_120000.jpg");
    EXPECT_EQ(list.back(), "/home/picturedrop/ftp/cam07/2026121413/cam07_129999.jpg");
    EXPECT_EQ(alone.NewestOldestFirst(CUserHistoryArray::kUnlimitedCap), list);
    // The file from the oldest kept entry is still held, while the one just before it has fallen
    // off at the cap.
    EXPECT_TRUE(history.RemoveFile("cam07", "/home/picturedrop/ftp/cam07/2026121412/cam07_120000.xml"));
    EXPECT_FALSE(history.RemoveFile("cam07", "/home/picturedrop/ftp/cam07/2026121412/cam07_119999.xml"));
    // The names with their end byte, and at most as much again for room to grow and names gone.
    EXPECT_LE(alone.StoredBytes(), nameBytes * 2) << "bytes per entry: " << alone.StoredBytes() / alone.size();
}
