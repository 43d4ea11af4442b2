#include "platform/ProcessLauncher.h"

#include <gtest/gtest.h>

TEST(ProcessLauncher, ArgumentsReachTheProgramUnchanged)
{
    // A shell would run the command substitution and split at ";": the program must see one word.
    const std::string hostile = "a;b $(touch /tmp/never) 'c'";
    EXPECT_EQ(platform::runAndWait("/bin/sh", {"-c", "test \"$1\" = \"$2\"", "sh", hostile, hostile}, 10000), 0);
    EXPECT_EQ(platform::runAndWait("/bin/sh", {"-c", "exit 3"}, 10000), 3);
}

TEST(ProcessLauncher, FailuresAreReported)
{
    EXPECT_EQ(platform::runAndWait("/nonexistent/program", {}, 2000), -1);
    EXPECT_EQ(platform::runAndWait("/bin/sleep", {"10"}, 200), -1);
    EXPECT_FALSE(platform::startDetached("", {}));
    EXPECT_EQ(platform::findDesktopCommand("no-such-helper-xyz"), "");
    EXPECT_FALSE(platform::shellOpen(""));
}
