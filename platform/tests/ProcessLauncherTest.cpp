#include "platform/ProcessLauncher.h"

#include <gtest/gtest.h>

#include <QTemporaryFile>

#include <cerrno>
#include <csignal>

#include <unistd.h>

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

TEST(ProcessLauncher, PolledStartsReportTheirEndOrWhyTheyDidNotStart)
{
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        int startError;  // 0: starts
        int exitStatus;
    };
    QTemporaryFile plain;  // no execute bit, which even root needs
    ASSERT_TRUE(plain.open());
    const std::string notExecutable = plain.fileName().toStdString();
    const std::vector<Case> cases = {
        {"/bin/sh", {"-c", "exit 3"}, 0, 3},
        {"sh", {"-c", "test \"$1\" = 'a b'", "sh", "a b"}, 0, 0},  // found along PATH, one argument
        {"/bin/sh", {"-c", "kill -TERM $$"}, 0, 128 + 15},
        {"/nonexistent/program", {}, ENOENT, 0},
        {notExecutable, {}, EACCES, 0},
        {"", {}, ENOENT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const platform::PolledStart start = platform::startPolled(c.program, c.arguments);
        EXPECT_EQ(start.error, c.startError);
        EXPECT_EQ(start.started(), c.startError == 0);
        if (!start.started())
            continue;
        int status = -7;
        for (int i = 0; i < 2000 && !platform::hasEnded(start.pid, &status); ++i)
            usleep(10000);
        EXPECT_EQ(status, c.exitStatus);
    }
}

// The wait ends with the process: a minute's wait for a program that exits at once returns its
// status (the test's own time-out catches a wait that sleeps the minute out), a running one is
// still running after a short wait, and one killed meanwhile reports the signal.
TEST(ProcessLauncher, WaitsForTheEndEndWithTheProcess)
{
    const platform::PolledStart quick = platform::startPolled("/bin/sh", {"-c", "exit 3"});
    ASSERT_TRUE(quick.started());
    int status = -7;
    EXPECT_TRUE(platform::endsWithin(quick.pid, 60000, &status));
    EXPECT_EQ(status, 3);

    const platform::PolledStart slow = platform::startPolled("/bin/sleep", {"30"});
    ASSERT_TRUE(slow.started());
    EXPECT_FALSE(platform::endsWithin(slow.pid, 20, &status));
    ASSERT_EQ(::kill(slow.pid, SIGKILL), 0);
    EXPECT_TRUE(platform::endsWithin(slow.pid, 60000, &status));
    EXPECT_EQ(status, 128 + SIGKILL);
}

TEST(ProcessLauncher, CommandLinesSplitAsAShellQuotesThem)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"prog x 'y z'", {"prog", "x", "y z"}},
        {"  \"/opt/my tool/run\"  --send \"a \\\"b\\\"\"", {"/opt/my tool/run", "--send", "a \"b\""}},
        {"a\\ b 'it''s' $(no) ;", {"a b", "its", "$(no)", ";"}},
        {"''", {""}},
        {"'open", {"open"}},
        {"", {}},
    };
    for (const auto& [line, words] : cases)
        EXPECT_EQ(platform::splitCommandLine(line), words) << line;
}
