// The daily log file and the background file thread.

#include "FtpTestSupport.h"
#include "imagetransfer/server/FileThread.h"
#include "imagetransfer/server/LockedFolders.h"
#include "imagetransfer/server/StdLogFile.h"

#include <filesystem>
#include <regex>
#include <sstream>
#include <sys/stat.h>

using namespace ftptest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {
// Counts occurrences, resuming one byte after each hit, so overlapping matches count: "aa" in
// "aaa" gives 2.
int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}
}  // namespace

class StdLogFileTest : public ::testing::Test {
protected:
    // Each test gets its own fresh temporary folder, removed again in TearDown; the trailing "/"
    // lets tests append file names directly.
    void SetUp() override { m_sDir = MakeTempDir() + "/"; }
    void TearDown() override { RemoveTree(m_sDir); }
    std::string m_sDir;
};

TEST_F(StdLogFileTest, LinesPassTheThresholdInTheirFormat)
{
    CStdLogFile log;
    // Level 2 is the threshold: lines of level 1 and 2 are written, while level 3 is not.
    log.SetLogSettings(2, m_sDir);
    ASSERT_TRUE(log.IsOpen());
    EXPECT_EQ(log.GetPath(), m_sDir + CStdLogFile::FileNameFor(std::chrono::system_clock::now()));
    log.Write("cam", "an error", 1);
    log.Write("cam", "just info", 3);
    // An empty source is written as the program's own name, padded like any other.
    log.Write("", "a warning", 2);
    log.Write("cam", "forged\r\n12/12/2026 line", 1);
    log.Write("x\n12/12/2026", "forged source", 1);
    log.Close();
    const std::string text = ReadFileBytes(log.GetPath());
    EXPECT_EQ(text.find("just info"), std::string::npos);
    // A kept line starts after a line break with the date, the time to the millisecond, the level
    // tag padded to a fixed width, the source, two spaces and the message, and ends with CRLF.
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\n\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\.\d{3} \[ERROR\]            cam  an error\r\n)")))
        << text;
    EXPECT_NE(text.find("[WARNING]   PictureDrop  a warning\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("cam  forged??12/12/2026 line\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[ERROR]     x?12/12/2026  forged source\r\n"), std::string::npos) << text;
    // Opening writes a START banner and a version line; Close writes a STOP banner followed by a
    // blank line.
    EXPECT_NE(text.find("[BASIC]     PictureDrop  ======================== START LOGGING"), std::string::npos);
    EXPECT_NE(text.find("Version: PictureDrop "), std::string::npos);
    EXPECT_NE(text.find("STOP LOGGING =========================\r\n\r\n"), std::string::npos) << text;
    struct stat st {};
    ASSERT_EQ(::stat(log.GetPath().c_str(), &st), 0);
    // The log is created readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(StdLogFileTest, ADifferentDayReopensAndAFullFileStartsAfresh)
{
    CStdLogFile log;
    log.SetLogSettings(5, m_sDir);
    const auto yesterday = std::chrono::system_clock::now() - 24h;
    // Threshold 5 lets level 3 through. A line stamped a day earlier does not match the open
    // file's day, so the log reopens and the file at GetPath holds two START banners.
    log.Write("cam", "late line", 3, &yesterday);
    EXPECT_EQ(Count(ReadFileBytes(log.GetPath()), "START LOGGING"), 2);
    // Shrinks the size limit so that forty short lines overflow it once; the file is then emptied
    // and starts again with a CLEARED note, losing the earlier lines.
    log.m_nMaxSize = 2000;
    for (int i = 0; i < 40; ++i)
        log.Write("cam", "line " + std::to_string(i), 3);
    const std::string text = ReadFileBytes(log.GetPath());
    EXPECT_EQ(Count(text, "CLEARED LOGFILE"), 1);
    EXPECT_EQ(text.find("late line"), std::string::npos);
    EXPECT_NE(text.find("line 39\r\n"), std::string::npos);
    EXPECT_LT(text.size(), 2000u + 200u);
}

TEST_F(StdLogFileTest, CleanUpKeepsNinetyOwnFilesAndNothingElse)
{
    for (int day = 1; day <= 95; ++day) {
        char name[64];
        // Each month takes a block of 28 days, so the 95 names never repeat and sort oldest first:
        // day 29 starts the second month.
        std::snprintf(name, sizeof name, "2020%02d%02d_PictureDrop.log", 1 + (day - 1) / 28, 1 + (day - 1) % 28);
        WriteFileBytes(m_sDir + name, "old");
    }
    // Files whose names break the own pattern, by another suffix or a leading letter, must survive
    // the cleanup.
    for (const char* other : {"system.log", "20200101_Other.log", "x20200101_PictureDrop.log"})
        WriteFileBytes(m_sDir + other, "not ours");
    std::vector<std::string> handedOver;
    CStdLogFile log;
    // The hook receives the paths instead of deleting them, so the first log leaves every file on
    // disk.
    log.m_deleteFile = [&](const std::string& path) { handedOver.push_back(path); };
    log.SetLogSettings(2, m_sDir);
    // 95 old ones and today's: the six oldest go.
    ASSERT_EQ(handedOver.size(), 6u);
    EXPECT_EQ(handedOver.front(), m_sDir + "20200101_PictureDrop.log");
    for (const auto& path : handedOver)
        EXPECT_TRUE(CStdLogFile::IsOwnLogFileName(fs::path(path).filename().string())) << path;
    // A second log without the hook deletes for real; today's file is already there, so 90 own
    // files remain.
    CStdLogFile direct;
    direct.SetLogSettings(2, m_sDir);
    for (const char* other : {"system.log", "20200101_Other.log", "x20200101_PictureDrop.log"})
        EXPECT_TRUE(PathExists(m_sDir + other)) << other;
    int own = 0;
    for (const auto& entry : fs::directory_iterator(m_sDir))
        own += CStdLogFile::IsOwnLogFileName(entry.path().filename().string());
    EXPECT_EQ(own, 90);
}

TEST_F(StdLogFileTest, UnwritableFolderIsReportedAndLogsNothing)
{
    CStdLogFile log;
    std::string reported;
    log.m_reportError = [&](const std::string& text) { reported = text; };
    // The subfolder does not exist, so the file cannot be created and the error goes to
    // m_reportError with the path the log tried.
    log.SetLogSettings(2, m_sDir + "missing/");
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(reported, "Cannot create or open file: '" + log.GetPath() + "'");
    // Writing on a log that failed to open must return quietly; the test checks only that it does.
    log.Write("cam", "lost", 0);
}

TEST_F(StdLogFileTest, FileThreadWorksInOrderAndReportsTrees)
{
    CServerNotifier notifier;
    CEventQueue queue;
    notifier.SetTarget(&queue);
    std::vector<std::string> locked;
    CFileThread thread(&notifier);
    thread.m_onLockedFolder = [&](const std::string& folder) { locked.push_back(folder); };
    thread.Start();
    fs::create_directories(m_sDir + "tree/a/b");
    WriteFileBytes(m_sDir + "tree/1.jpg", "1");
    WriteFileBytes(m_sDir + "tree/a/2.jpg", "2");
    WriteFileBytes(m_sDir + "tree/a/b/3.jpg", "3");
    fs::create_directories(m_sDir + "keep");
    WriteFileBytes(m_sDir + "keep/precious.jpg", "p");
    // A directory link inside the tree: removing the tree must unlink it without entering it, so
    // keep/precious.jpg survives and the link counts as one of the four removed files.
    fs::create_directory_symlink(m_sDir + "keep", m_sDir + "tree/a/link");
    WriteFileBytes(m_sDir + "src.jpg", "copy me");
    // Jobs run in the order queued, so the copy reads src.jpg before the delete queued after it
    // removes the file.
    thread.QueueCopyFile(m_sDir + "src.jpg", m_sDir + "dst.jpg");
    thread.QueueDeleteFile(m_sDir + "src.jpg");
    thread.QueueRemoveFolder(m_sDir + "tree");
    fs::create_directories(m_sDir + "empty");
    thread.QueueRemoveEmptyFolder(m_sDir + "empty");
    // A missing folder fails to be removed and is handed to m_onLockedFolder.
    thread.QueueRemoveFolder(m_sDir + "absent");
    // Blocks until every queued job is done, and fails after five seconds.
    ASSERT_TRUE(thread.WaitIdle(5s));
    EXPECT_EQ(ReadFileBytes(m_sDir + "dst.jpg"), "copy me");
    EXPECT_FALSE(PathExists(m_sDir + "src.jpg"));
    EXPECT_FALSE(PathExists(m_sDir + "tree"));
    EXPECT_FALSE(PathExists(m_sDir + "empty"));
    EXPECT_EQ(ReadFileBytes(m_sDir + "keep/precious.jpg"), "p");
    EXPECT_EQ(locked, std::vector<std::string> {m_sDir + "absent"});
    std::vector<std::string> texts;
    for (const auto& e : queue.Drain())
        texts.push_back(e.text);
    // Only the tree removal, as a count with the time taken and then the folder, and the failed
    // removal post events; the copy, the delete and the empty-folder removal post none.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_TRUE(std::regex_match(texts[0], std::regex(R"(Removed 4 files in \d+\.\d{3} s\.)"))) << texts[0];
    EXPECT_EQ(texts[1], "Removed folder " + m_sDir + "tree.");
    EXPECT_EQ(texts[2], "Cannot remove folder " + m_sDir + "absent.");
    thread.Quit();
    thread.QueueDeleteFile(m_sDir + "dst.jpg");  // after the quit nothing is taken
    EXPECT_TRUE(PathExists(m_sDir + "dst.jpg"));
}

TEST_F(StdLogFileTest, LockedFoldersAreRetriedOnceEachAndComeBackWhenStillLocked)
{
    CServerNotifier notifier;
    CEventQueue queue;
    notifier.SetTarget(&queue);
    CLockedFolders locked;
    CFileThread thread(&notifier);
    thread.m_onLockedFolder = [&](const std::string& folder) { locked.AddLockedFolder(folder); };
    thread.Start();

    // With no locked folders, a retry queues nothing and posts nothing.
    locked.RetryLockedFolders(&notifier, thread, "PictureDrop");
    ASSERT_TRUE(thread.WaitIdle(5s));
    EXPECT_TRUE(queue.Drain().empty()) << "an empty list posts nothing";

    fs::create_directories(m_sDir + "gone/sub");
    locked.AddLockedFolder(m_sDir + "gone");
    locked.AddLockedFolder(m_sDir + "Still");  // cannot be removed: it does not exist
    EXPECT_TRUE(locked.IsLockedFolder(m_sDir + "Still"));
    EXPECT_FALSE(locked.IsLockedFolder(m_sDir + "still")) << "paths keep their case";
    // Each listed folder is queued for removal once: "gone" goes away with its subfolder, while
    // "Still" fails again and m_onLockedFolder puts it back on the list.
    locked.RetryLockedFolders(&notifier, thread, "PictureDrop");
    ASSERT_TRUE(thread.WaitIdle(5s));
    EXPECT_FALSE(PathExists(m_sDir + "gone"));
    EXPECT_EQ(locked.Count(), 1u);
    EXPECT_TRUE(locked.IsLockedFolder(m_sDir + "Still"));
    const auto events = queue.Drain();
    ASSERT_FALSE(events.empty());
    // The first event announces the retry under the given user name at level 3.
    EXPECT_EQ(events[0].text, "Try again to remove locked folders.");
    EXPECT_EQ(events[0].userName, "PictureDrop");
    EXPECT_EQ(events[0].logLevel, 3);
    thread.Quit();
}
