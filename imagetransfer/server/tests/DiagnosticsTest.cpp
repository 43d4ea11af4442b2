// Crash report and ping.

#include "FtpTestSupport.h"
#include "imagetransfer/server/IcmpPing.h"
#include "imagetransfer/server/MiniDump.h"
#include "platform/ElfVersion.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <regex>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ftptest;
namespace fs = std::filesystem;

// The crash report names this program's version texts from its block.
DXP_VERSION_BLOCK("CompanyName=Norv AG\0ProductName=Crash Test\0FileDescription=Module lines\0"
                  "FileVersion=V 5.2.7\0ProductVersion=V 1.2\0");

// Both halves run in a forked child, so the crash handler installed there never touches the test
// process. The first child calls WriteReport twice and exits with 0 only if the first call wrote
// and the second refused. The name given by SetName replaces the one from Install in the report.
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
    // Exactly one file in the folder confirms that the second call wrote nothing.
    ASSERT_EQ(ListTree(dir).size(), 1u);
    EXPECT_NE(ReadFileBytes(dir + ListTree(dir)[0]).find("Exception handler called in CConnectThread."),
              std::string::npos);

    // The second child raises a real SIGSEGV. The report is written and the child still dies of
    // that signal, so _exit(4) is reached only if raise returns.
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
    // Mode 0600: the report can be read and written by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    RemoveTree(dir);
    RemoveTree(crashDir);
}

namespace {

// The fields of one module's block in the report, filled from the capture groups of
// FindModuleEntry.
struct ModuleEntry {
    std::string checksum, timeStamp, company, product, description, fileVersion, productVersion;
    unsigned long long size = 0;
};

// The entry of the module with this path in a crash report; false when the report has none.
bool FindModuleEntry(const std::string& report, const std::string& path, ModuleEntry& entry)
{
    // Every regex metacharacter in the path is escaped with a backslash, so the path matches
    // literally. Groups 1 and 2 take the checksum and time stamp, group 3 the file size, and
    // groups 4 to 8 the five version texts.
    const std::regex pattern("\r\n" + std::regex_replace(path, std::regex(R"([.+^$()\[\]{}|\\*?])"), R"(\$&)") +
                             R"(\r\nImage Base: 0x[0-9a-f]{16}  Image Size: 0x[0-9a-f]{8}\r\n)"
                             R"(Checksum:   0x([0-9a-f]{8})  Time Stamp: 0x([0-9a-f]{8})\r\n)"
                             R"(File Size:  (\d+) *  File Time:  \d+/\d+/\d{4} \d\d:\d\d:\d\d\r\n)"
                             R"(Version Information:\r\n   Company:    (.*)\r\n   Product:    (.*)\r\n)"
                             R"(   FileDesc:   (.*)\r\n   FileVer:    (.*)\r\n   ProdVer:    (.*)\r\n\r\n)");
    std::smatch m;
    if (!std::regex_search(report, m, pattern))
        return false;
    // The size comes from group 3 but is the last field of ModuleEntry, hence its place at the end
    // of the braces.
    entry = {m[1], m[2], m[4], m[5], m[6], m[7], m[8], std::stoull(m[3])};
    return true;
}

// The first 8 hex digits of the module's build-id as readelf prints it.
std::string BuildIdPrefix(const std::string& path)
{
    // readelf -n prints the ELF notes, the build-id among them; the 10 skipped characters are the
    // length of "Build ID: ". Without such a line, the prefix is eight zeros.
    const auto r = RunCommand("readelf -n " + path);
    const auto at = r.output.find("Build ID: ");
    return at == std::string::npos ? std::string("00000000") : r.output.substr(at + 10, 8);
}

// Checks the report's entry for the running executable against the file itself and against the
// version block declared above, then checks the entry of libc.
void ExpectModuleEntries(const std::string& report)
{
    struct stat st {};
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    ModuleEntry entry;
    ASSERT_TRUE(FindModuleEntry(report, self, entry)) << report;
    ASSERT_EQ(::stat(self.c_str(), &st), 0);
    EXPECT_EQ(entry.checksum, BuildIdPrefix(self));
    EXPECT_EQ(entry.size, static_cast<unsigned long long>(st.st_size));
    char stamp[16];
    // The expected time stamp is the low 32 bits of the modification time, in eight lower-case hex
    // digits.
    std::snprintf(stamp, sizeof stamp, "%08lx", static_cast<unsigned long>(st.st_mtime) & 0xffffffffUL);
    EXPECT_EQ(entry.timeStamp, stamp);
    EXPECT_EQ(entry.company + "|" + entry.product + "|" + entry.description, "Norv AG|Crash Test|Module lines");
    EXPECT_EQ(entry.fileVersion + "|" + entry.productVersion, "5.2.7.0|1.2.0.0");

    // A library without a version block: "Unknown" and 0.0.0.0, its checksum from its own build-id.
    std::smatch libc;
    // The libc path is whatever line ending in libc.so stands before an Image Base line, so the
    // test does not depend on where the system keeps it.
    ASSERT_TRUE(std::regex_search(report, libc, std::regex(R"(\r\n(/[^\r\n]*/libc\.so[^\r\n]*)\r\nImage Base)")));
    ASSERT_TRUE(FindModuleEntry(report, libc[1], entry));
    EXPECT_EQ(entry.checksum, BuildIdPrefix(libc[1]));
    EXPECT_EQ(entry.company + "|" + entry.fileVersion + "|" + entry.productVersion, "Unknown|0.0.0.0|0.0.0.0");
}

// Real faults, not raised signals, so the report sees a faulting address and registers. The
// sanitizers must not catch them first.
__attribute__((no_sanitize("address", "undefined"))) void WriteThroughNull(volatile int* p)
{
    *p = 1;
}
// The volatile pointers make both values be read at run time, so the division by zero really takes
// place instead of being folded by the compiler.
__attribute__((no_sanitize("undefined"))) int Divide(const volatile int* a, const volatile int* b)
{
    return *a / *b;
}
const volatile int g_one = 1, g_zero = 0;

}  // namespace

// Three real faults, each in its own child. The handler writes one report, then the after-report
// callback appends one line to a log file, and the child dies of the fault's own signal.
TEST(DiagnosticsTest, FaultsLeaveOneFullReportAndOneLogLine)
{
    struct Case {
        const char* name;
        int signal;
        void (*fault)();
        const char* extra;
    };
    const Case cases[] = {
        {"null write", SIGSEGV, [] { WriteThroughNull(nullptr); }, "Write to location 0000000000000000 caused an access violation."},
        {"divide by zero", SIGFPE, [] { std::exit(Divide(&g_one, &g_zero)); }, "an Integer Divide by Zero"},
        {"abort", SIGABRT, [] { std::abort(); }, "a Noncontinuable Exception"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = MakeTempDir() + "/";
        const std::string logPath = dir + "log.txt";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Static, so the capture-less lambda below can refer to the descriptor without
            // capturing it.
            static int logFd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            CMiniDump::Install(dir, "CApplicationDlg");
            CMiniDump::SetAfterReport([](int sig) { CMiniDump::WriteUnhandledLogLine(logFd, "PictureDrop", sig); });
            c.fault();
            ::_exit(4);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        std::vector<fs::path> reports;
        // The log file lives in the same folder, so it is left out when counting reports.
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename() != "log.txt")
                reports.push_back(entry.path());
        ASSERT_EQ(reports.size(), 1u);
        struct stat st {};
        ASSERT_EQ(::stat(reports[0].c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        const std::string text = ReadFileBytes(reports[0].string());
        for (const char* expected : {"Exception handler called in CApplicationDlg.\r\n", "Operating system:  Linux (",
                                     " processor(s), type ", " MBytes paging file free.\r\n", "\r\nContext:\r\nRDI:    0x",
                                     "RIP:    0x", "\r\nBytes at CS:RIP:\r\n", "\r\nStack:\r\n", "Module 1\r\n",
                                     "Image Base: 0x", "\r\n===== [end of Errorlog.txt] =====\r\n", c.extra})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        // Question marks stand for unreadable bytes in the code dump; none may appear, because the
        // fault happened in readable code.
        EXPECT_EQ(text.find("?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ??"), std::string::npos)
            << "the code at the faulting instruction is readable";
        // Only the write through null checks the module entries; the other two faults are checked
        // on the common text alone.
        if (c.signal == SIGSEGV)
            ExpectModuleEntries(text);
        const std::string log = ReadFileBytes(logPath);
        // regex_match needs the whole log to be this one line: a date and a time with
        // milliseconds, the ERROR tag, the application name, and the signal both as a hex value
        // and by name, ending in CR LF.
        EXPECT_TRUE(std::regex_match(log, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\.\d{3} \[ERROR\]     PictureDrop  )"
                                                     R"(Unhandled exception occured: 0x[0-9A-F]+ \(SIG[A-Z]+\)\r\n)")))
            << log;
        RemoveTree(dir);
    }
}

// Ping fails on a text that is no address. When the kernel gives this user no ICMP socket, IsReady
// is false and the loopback ping is skipped.
TEST(DiagnosticsTest, PingLoopback)
{
    CIcmpPing ping;
    EXPECT_FALSE(ping.Ping("not an address"));
    if (!ping.IsReady())
        GTEST_SKIP() << "the kernel allows this user no ICMP socket (net.ipv4.ping_group_range)";
    EXPECT_TRUE(ping.Ping("127.0.0.1"));
}
