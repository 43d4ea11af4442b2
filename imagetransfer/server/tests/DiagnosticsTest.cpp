// Crash report, processor load, stopwatch and ping.

#include "FtpTestSupport.h"
#include "imagetransfer/server/CPULoad.h"
#include "imagetransfer/server/IcmpPing.h"
#include "imagetransfer/server/MiniDump.h"
#include "imagetransfer/server/QPCTimer.h"

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ftptest;
namespace fs = std::filesystem;

TEST(DiagnosticsTest, StopwatchStoppedTwiceGivesZero)
{
    CQPCTimer watch;
    EXPECT_EQ(watch.Stop(), 0u);
    watch.Start();
    watch.Stop();
    EXPECT_EQ(watch.Stop(), 0u);
}

TEST(DiagnosticsTest, ProcessorLoadFromCounters)
{
    CCPULoad load;
    EXPECT_EQ(load.GetCPULoadFrom("cpu 100 0 100 800 0 0 0 0"), 0);            // primes
    EXPECT_EQ(load.GetCPULoadFrom("cpu 200 0 200 800 0 0 0 0"), 100);          // no idle time passed
    EXPECT_EQ(load.GetCPULoadFrom("cpu 200 0 200 900 0 0 0 0"), 0);            // only idle time passed
    EXPECT_EQ(load.GetCPULoadFrom("cpu 250 0 200 950 0 0 0 0"), 50);
    EXPECT_EQ(load.GetCPULoadFrom("garbage"), -1);
    CCPULoad real;
    EXPECT_EQ(real.GetCPULoad(), 0);
    const int value = real.GetCPULoad();
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 100);
}

TEST(DiagnosticsTest, CrashWritesOnePrivateBacktraceReport)
{
    const std::string dir = MakeTempDir() + "/";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CMiniDump::Install(dir, "CFTPServerApp");
        CMiniDump::SetName("CConnectThread");
        const bool first = CMiniDump::WriteReport(SIGSEGV);
        const bool second = CMiniDump::WriteReport(SIGSEGV);
        ::_exit(first && !second ? 0 : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(ListTree(dir).size(), 1u);
    EXPECT_NE(ReadFileBytes(dir + ListTree(dir)[0]).find("Exception handler called in CConnectThread."),
              std::string::npos);

    const std::string crashDir = MakeTempDir() + "/";
    const pid_t crasher = ::fork();
    ASSERT_GE(crasher, 0);
    if (crasher == 0) {
        CMiniDump::Install(crashDir, "CFTPServerApp");
        ::raise(SIGSEGV);
        ::_exit(4);
    }
    ::waitpid(crasher, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
    std::vector<fs::path> reports;
    for (const auto& entry : fs::directory_iterator(crashDir))
        reports.push_back(entry.path());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].filename().string().find("_Errorlog.txt"), std::string::npos);
    const std::string text = ReadFileBytes(reports[0].string());
    EXPECT_NE(text.find(" caused an Access Violation (0x0000000b) \r\nin module "), std::string::npos) << text;
    EXPECT_NE(text.find("Exception handler called in CFTPServerApp.\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nStack:\r\n"), std::string::npos);
    EXPECT_NE(text.find("===== [end of Errorlog.txt] ====="), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(reports[0].c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    RemoveTree(dir);
    RemoveTree(crashDir);
}

TEST(DiagnosticsTest, PingLoopback)
{
    CIcmpPing ping;
    EXPECT_FALSE(ping.Ping("not an address"));
    if (!ping.IsReady())
        GTEST_SKIP() << "the kernel allows this user no ICMP socket (net.ipv4.ping_group_range)";
    EXPECT_TRUE(ping.Ping("127.0.0.1"));
}
