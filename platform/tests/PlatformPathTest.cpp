#include "platform/PlatformPath.h"

#include <gtest/gtest.h>

TEST(PlatformPath, SplitsAndJoinsBothSeparatorStyles)
{
    EXPECT_EQ(platform::pathRemoveFileSpec("C:\\data\\report"), "C:\\data");
    EXPECT_EQ(platform::pathStripPath("C:\\data\\report"), "report");
    EXPECT_EQ(platform::pathRemoveFileSpec("/tmp/a.txt"), "/tmp");
    EXPECT_EQ(platform::pathAppend("C:\\data", "report.txt"), "C:\\data\\report.txt");
    EXPECT_EQ(platform::pathAppend("/tmp/", "x"), "/tmp/x");
}

TEST(PlatformPath, AddsExtensionOnlyWhenMissing)
{
    EXPECT_EQ(platform::pathAddExtension("report", ".txt"), "report.txt");
    EXPECT_EQ(platform::pathAddExtension("report.rtf", ".txt"), "report.rtf");
}
