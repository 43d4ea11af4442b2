// The category store: its file read back by Python's configparser, the folder of each category, the
// names it refuses, and the move job of the file thread that sending to a category uses.

#include "FtpTestSupport.h"
#include "imagetransfer/base/ServerNotifier.h"
#include "imagetransfer/server/Categories.h"
#include "imagetransfer/server/FileThread.h"
#include "imagetransfer/server/FtpConstants.h"

#include <chrono>
#include <filesystem>

using namespace ftptest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh temporary folder ending in a separator, so paths are built by plain
// concatenation; the whole tree is removed afterwards.
class CategoriesTest : public ::testing::Test {
protected:
    void SetUp() override { m_sDir = MakeTempDir() + "/"; }
    void TearDown() override { RemoveTree(m_sDir); }
    std::string m_sDir;
};

// Builds a store with "Good" at index 0 and "Bad" at index 1, where only Good has its own path; a
// refused Add fails the calling test.
CCategoryStore GoodAndBad(const std::string& root, int useRoot)
{
    CCategoryStore store;
    store.m_sRootFolder = root;
    store.m_nUseRootFolder = useRoot;
    // The name is a copy, because Add takes it by reference and may rewrite it.
    for (std::string name : {"Good", "Bad"})
        EXPECT_EQ(store.Add(name), categories::AddResult::kAdded);
    store.SetOwnPath(0, "/own/good");
    return store;
}

}  // namespace

TEST_F(CategoriesTest, SavedStoreReadsBackInConfigparserAndInTheStore)
{
    CCategoryStore store = GoodAndBad("/data/sort", 1);
    store.m_nAction = categories::kMoveImage;
    std::string spaced = "Spaced = name";
    ASSERT_EQ(store.Add(spaced), categories::AddResult::kAdded) << "blanks and '=' read back unchanged";
    const std::string path = m_sDir + "Categories.ini";
    ASSERT_TRUE(store.Save(path));
    // The dump shows the Settings section first with root, flag and action, then one section per
    // category with a Path key that is empty when there is no own path.
    const auto r = RunPython(kIniDumpScript, {path});
    EXPECT_EQ(r.output, "[Settings]\nRootFolder=/data/sort\nUseRootFolder=1\nAction=1\n[Good]\nPath=/own/good\n"
                        "[Bad]\nPath=\n[Spaced = name]\nPath=\n")
        << r.output;

    CCategoryStore back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(back.Names(), (std::vector<std::string> {"Good", "Bad", "Spaced = name"}));
    EXPECT_EQ(back.OwnPath(0), "/own/good");
    EXPECT_EQ(back.m_nAction, categories::kMoveImage);
    // The earlier Load filled three names, so Count of 0 proves a failed Load also empties the
    // store.
    EXPECT_FALSE(back.Load(m_sDir + "missing.ini"));
    EXPECT_EQ(back.Count(), 0) << "a missing file leaves the empty store";
}

TEST_F(CategoriesTest, CategoryPathsWithAndWithoutTheRoot)
{
    // With the root on, a path is root, one separator and the name; with it off, it is the entry's
    // own path; an index of 2 or -1 lies outside the two entries and gives an empty path.
    struct Case {
        const char* root;
        int useRoot;
        int n;
        const char* expected;
    } cases[] = {
        {"sort", 1, 1, "sort/Bad"},       // Alt+2
        {"sort/", 1, 0, "sort/Good"},     // a trailing separator is not doubled
        {"sort", 0, 0, "/own/good"},      // the entry's own path
        {"sort", 0, 1, ""},               // no own path
        {"sort", 1, 2, ""},               // beyond the list
        {"sort", 1, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoodAndBad(c.root, c.useRoot).GetCategoryPath(c.n), c.expected) << c.root << " " << c.n;
}

// Add may rewrite the title before judging it: the characters of "*?<>|" are all removed, leaving
// an empty, refused name, while separators are dropped so "../.." becomes "...." and "Sub/Dir"
// becomes "SubDir". "good" collides with "Good" despite the case.
TEST_F(CategoriesTest, NamesTheFileCannotGiveBackAreRefused)
{
    struct Case {
        const char* title;
        categories::AddResult result;
        const char* kept;
    } cases[] = {
        {"good", categories::AddResult::kExists, "good"},
        {"*?<>|", categories::AddResult::kInvalidName, ""},
        {"", categories::AddResult::kInvalidName, ""},
        {".", categories::AddResult::kInvalidName, "."},
        {"..", categories::AddResult::kInvalidName, ".."},
        {"../..", categories::AddResult::kAdded, "...."},  // without the separator an ordinary name
        {"Settings", categories::AddResult::kInvalidName, "Settings"},
        {"Comment", categories::AddResult::kInvalidName, "Comment"},
        {"[Odd", categories::AddResult::kInvalidName, "[Odd"},
        {"Odd]", categories::AddResult::kInvalidName, "Odd]"},
        {"Tab\there", categories::AddResult::kInvalidName, "Tab\there"},
        {"Sub/Dir", categories::AddResult::kAdded, "SubDir"},
    };
    for (const Case& c : cases) {
        CCategoryStore store = GoodAndBad("/r", 1);
        std::string title = c.title;
        EXPECT_EQ(store.Add(title), c.result) << c.title;
        EXPECT_EQ(title, c.kept) << c.title;
    }
}

TEST_F(CategoriesTest, FirstSectionIsTheSettingsWhateverItsName)
{
    const std::string path = m_sDir + "Categories.ini";
    // CRLF line ends and blank lines are part of the input; [Good] comes first and so is not a
    // category, while the later [Settings] becomes one.
    WriteFileBytes(path, "[Good]\r\nPath=/g\r\n\r\n[Bad]\r\nPath=/b\r\n\r\n[Settings]\r\nRootFolder=/r\r\nAction=1\r\n");
    CCategoryStore store;
    ASSERT_TRUE(store.Load(path));
    EXPECT_EQ(store.Names(), (std::vector<std::string> {"Bad", "Settings"}));
    EXPECT_EQ(store.OwnPath(1), "") << "the settings section reads as a category without a path";
    // The RootFolder and Action keys written under [Settings] still reach the store.
    EXPECT_EQ(store.m_sRootFolder, "/r");
    EXPECT_EQ(store.m_nAction, 1);
}

// The jobs run in queue order: the move of a.jpg fails on the folder in its way, b.jpg replaces
// the older file, the copy of b.jpg then finds no source, and the last move targets its own
// source.
TEST_F(CategoriesTest, MoveLetsGoOfTheSourceOnlyAfterAWholeCopy)
{
    CServerNotifier notifier;
    CEventQueue queue;
    notifier.SetTarget(&queue);
    CFileThread thread(&notifier);
    thread.Start();
    fs::create_directories(m_sDir + "sorted/a.jpg");  // a folder with the image's name stands in the way
    WriteFileBytes(m_sDir + "a.jpg", "image a");
    WriteFileBytes(m_sDir + "b.jpg", "image b");
    WriteFileBytes(m_sDir + "sorted/b.jpg", "older b");
    thread.QueueMoveFile(m_sDir + "a.jpg", m_sDir + "sorted/a.jpg");
    thread.QueueMoveFile(m_sDir + "b.jpg", m_sDir + "sorted/b.jpg");
    thread.QueueCopyFile(m_sDir + "b.jpg", m_sDir + "sorted/c.jpg");  // b is gone by now
    thread.QueueMoveFile(m_sDir + "sorted/b.jpg", m_sDir + "sorted/b.jpg");
    ASSERT_TRUE(thread.WaitIdle(10s));

    EXPECT_EQ(ReadFileBytes(m_sDir + "a.jpg"), "image a") << "a failed move keeps the source";
    EXPECT_FALSE(PathExists(m_sDir + "b.jpg"));
    EXPECT_EQ(ReadFileBytes(m_sDir + "sorted/b.jpg"), "image b") << "a same-named file is replaced; onto itself it stays";
    EXPECT_FALSE(PathExists(m_sDir + "sorted/c.jpg"));
    // Only the two image names may remain in the sorted folder; any file left by a copy would show
    // up here.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(m_sDir + "sorted"))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> {"a.jpg", "b.jpg"})) << "no temporary file stays behind";

    // Exactly two error records are expected, so replacing b.jpg and moving it onto itself must
    // report no error.
    std::vector<std::string> errors;
    for (const auto& e : queue.Drain())
        if (e.logLevel == ftp::kLevelError)
            errors.push_back(e.text);
    EXPECT_EQ(errors, (std::vector<std::string> {
                          "Cannot copy " + m_sDir + "a.jpg to " + m_sDir + "sorted/a.jpg.",
                          "Cannot copy " + m_sDir + "b.jpg to " + m_sDir + "sorted/c.jpg.",
                      }));
}
