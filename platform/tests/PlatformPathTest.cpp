/*
 * Checks the path helpers on names written with "\\", "/" or both: splitting at the last separator
 * of either kind, joining with the separator the directory uses, and adding an extension only
 * where none is present.
 */
#include "platform/PlatformPath.h"

#include <gtest/gtest.h>

TEST(PlatformPath, SplitsAndJoinsBothSeparatorStyles)
{
    EXPECT_EQ(platform::pathRemoveFileName("C:\\data\\report"), "C:\\data");
    EXPECT_EQ(platform::pathStripPath("C:\\data\\report"), "report");
    EXPECT_EQ(platform::pathRemoveFileName("/tmp/a.txt"), "/tmp");
    EXPECT_EQ(platform::pathAppend("C:\\data", "report.txt"), "C:\\data\\report.txt");
    // A directory that already ends in a separator gets no second one.
    EXPECT_EQ(platform::pathAppend("/tmp/", "x"), "/tmp/x");
}

TEST(PlatformPath, AddsExtensionOnlyWhenMissing)
{
    EXPECT_EQ(platform::pathAddExtension("report", ".txt"), "report.txt");
    EXPECT_EQ(platform::pathAddExtension("report.rtf", ".txt"), "report.rtf");
}

TEST(PlatformPath, RootsKeepTheirSeparator)
{
    struct Case { const char* path; const char* directory; const char* name; };
    for (const Case& c : {Case{"C:\\report", "C:\\", "report"}, Case{"/report", "/", "report"},
                          Case{"report", "", "report"}, Case{"C:\\a\\b\\c.txt", "C:\\a\\b", "c.txt"},
                          Case{"dir/sub\\x", "dir/sub", "x"}}) {
        EXPECT_EQ(platform::pathRemoveFileName(c.path), c.directory) << c.path;
        EXPECT_EQ(platform::pathStripPath(c.path), c.name) << c.path;
    }
    EXPECT_EQ(platform::pathAppend("C:\\", "report.txt"), "C:\\report.txt");
    // A bare drive "C:" gets a backslash, and an empty directory adds nothing.
    EXPECT_EQ(platform::pathAppend("C:", "report.txt"), "C:\\report.txt");
    EXPECT_EQ(platform::pathAppend("", "report.txt"), "report.txt");
}

TEST(PlatformPath, NoFixedBufferLimit)
{
    const std::string directory = "/tmp/" + std::string(400, 'd');
    const std::string joined = platform::pathAppend(directory, std::string(300, 'n'));
    // 405 + 1 + 300 = 706 characters come back whole, with one separator between the parts.
    EXPECT_EQ(joined.size(), directory.size() + 1 + 300);
    EXPECT_EQ(platform::pathRemoveFileName(joined), directory);
}
