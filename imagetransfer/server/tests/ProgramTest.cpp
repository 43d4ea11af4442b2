// The headless program as an operator or the benchmark runs it.

#include "FtpTestSupport.h"
#include "imagetransfer/base/AccountRules.h"
#include "imagetransfer/base/tests/DamagedIni.h"
#include "imagetransfer/base/tests/DamagedUsersIni.h"
#include "platform/testing/LoopbackPort.h"
#include "platform/testing/TestPaths.h"

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ftptest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Runs the server binary as a child process whose stdout and stderr share one pipe.
// XDG_CONFIG_HOME, XDG_STATE_HOME and XDG_DATA_HOME point below the test's temp folder, which is
// why the tests find Users.ini, Configuration.ini and the log under temp/config and temp/state.
// The destructor kills a child that has not yet been reaped.
class Program {
public:
    Program(const std::vector<std::string>& args, const std::string& temp)
    {
        int out[2];
        // Both pipe ends are close-on-exec. dup2 makes new descriptors 1 and 2 without that flag,
        // so the child's output still reaches the pipe after execv. If pipe2 fails, m_pid and
        // m_out stay -1.
        if (::pipe2(out, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(out[1], STDERR_FILENO);
            ::setenv("XDG_CONFIG_HOME", (temp + "/config").c_str(), 1);
            ::setenv("XDG_STATE_HOME", (temp + "/state").c_str(), 1);
            ::setenv("XDG_DATA_HOME", (temp + "/data").c_str(), 1);
            std::vector<char*> argv;
            // execv wants non-const char pointers, so the binary path and a copy of the arguments
            // are kept as strings in the child and their buffers are passed.
            std::string bin = PICTUREDROP_SERVER_BIN;
            argv.push_back(bin.data());
            std::vector<std::string> copy = args;
            for (auto& a : copy)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(bin.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The write end is closed in the parent. Once the child ends, nothing else holds that end,
        // so read returns 0 and the waits stop early.
        m_out = out[0];
    }
    ~Program()
    {
        // A child that was never reaped is killed and waited for, so no process outlives the test.
        if (m_pid > 0 && !m_bExited) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            ::close(m_out);
    }

    // Output until a line containing the text arrives (at or after the offset), or the time is up.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds timeout, std::size_t from = 0)
    {
        // The from offset lets a caller wait for a new occurrence after output it has already
        // seen; HandEditedUsersIniIsTakenAndKept passes the size at a known point. At the end of
        // the pipe, the result is whatever is present at that moment.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (m_sOutput.find(text, from) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0)
                return false;
            pollfd p {m_out, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0)
                return false;
            char buffer[1024];
            const ssize_t n = ::read(m_out, buffer, sizeof buffer);
            if (n <= 0)
                return m_sOutput.find(text, from) != std::string::npos;
            m_sOutput.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    // The exit code, or -1 when the program does not end in time.
    int WaitExit(std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // WNOHANG checks for exit without blocking. Between checks the pipe is drained, so a
            // child that writes a lot cannot block on a full pipe and fail to exit.
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_bExited = true;
                // The text waited for is not expected in the output, so this call reads until the
                // pipe ends or 200 ms pass.
                WaitForOutput("\x01", 200ms);  // collect what is left
                // A child ended by a signal also gives -1, the same as a timeout.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            pollfd p {m_out, POLLIN, 0};
            // Polls in 50 ms slices, so waitpid is checked again at least that often.
            if (::poll(&p, 1, 50) > 0) {
                char buffer[1024];
                const ssize_t n = ::read(m_out, buffer, sizeof buffer);
                if (n > 0)
                    m_sOutput.append(buffer, static_cast<std::size_t>(n));
            }
        }
        return -1;
    }
    void Signal(int sig) { ::kill(m_pid, sig); }
    const std::string& Output() const { return m_sOutput; }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    bool m_bExited = false;
    std::string m_sOutput;
};

int PortFrom(const std::string& output)
{
    const auto pos = output.find("listening on 127.0.0.1:");
    return pos == std::string::npos ? 0 : std::atoi(output.c_str() + pos + 23);
}

// Who logs in with which password on the program's port.
auto LoginsAt(int port)
{
    // Each call opens its own connection, because Login expects to read a greeting.
    return [port](const char* name, const char* password) {
        RawClient c(port);
        return c.Login(name, password);
    };
}

// alice and bob, as -writeusers writes them into the Users.ini of a program under temp: the bytes
// written, empty when the writer failed.
std::string WriteAliceAndBob(const std::string& temp)
{
    // Each account is given as -user:name:password:home:rights. The trailing letters give alice
    // and bob different rights.
    Program writer({"-writeusers", "-user:alice:" + std::string(kAlicePassword) + ":" + temp + "/ftp/alice:du",
                    "-user:bob:" + std::string(kBobPassword) + ":" + temp + "/ftp/bob:duxc"},
                   temp);
    const int exitCode = writer.WaitExit(10s);
    EXPECT_EQ(exitCode, 0) << writer.Output();
    // The Users.ini that -writeusers wrote lies under XDG_CONFIG_HOME, which Program set to
    // temp/config.
    return exitCode == 0 ? ReadFileBytes(temp + "/config/Norv/PictureDrop/Users.ini") : std::string();
}

}  // namespace

TEST(ProgramTest, ServesUploadsAndStopsOnSignal)
{
    const std::string temp = MakeTempDir();
    const std::string home = temp + "/ftp/cam";
    // With -port:0 the system picks the port, and the test reads it from the "listening on" line.
    Program program({"-port:0", "-bind:127.0.0.1", "-min", "-user:cam:pw:" + home + ":duc"}, temp);
    ASSERT_TRUE(program.WaitForOutput("listening on", 10s)) << program.Output();
    const int port = PortFrom(program.Output());
    ASSERT_GT(port, 0);
    // 70000 bytes is more than one 4096-byte read, so the upload takes several reads.
    WriteFileBytes(temp + "/up.jpg", std::string(70000, 'j'));
    const auto r = RunCommand("curl -s -S --max-time 20 -T " + temp + "/up.jpg ftp://cam:pw@127.0.0.1:" +
                              std::to_string(port) + "/up.jpg");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Exactly one file lands below the home. Only the length of its relative path is compared with
    // a sample of four numeric folders and the file name, not the folder names.
    const auto tree = ListTree(home);
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree[0].size(), std::string("2026/12/12/18/up.jpg").size()) << tree[0];
    // SIGTERM is expected to give a clean exit 0 that writes the closing log line.
    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitExit(10s), 0) << program.Output();

    std::vector<std::string> logs;
    // Exactly one log file exists under the state folder, and it holds the start, the login and
    // the stop.
    for (const auto& entry : fs::directory_iterator(temp + "/state/Norv/PictureDrop/Log"))
        logs.push_back(entry.path().string());
    ASSERT_EQ(logs.size(), 1u);
    const std::string log = ReadFileBytes(logs[0]);
    EXPECT_NE(log.find("START LOGGING"), std::string::npos);
    EXPECT_NE(log.find("User \"cam\" (127.0.0.1) logged on"), std::string::npos) << log;
    EXPECT_NE(log.find("STOP LOGGING"), std::string::npos);
    // The program saved cam's account together with an anonymous section.
    const std::string users = ReadFileBytes(temp + "/config/Norv/PictureDrop/Users.ini");
    EXPECT_NE(users.find("[cam]"), std::string::npos);
    EXPECT_NE(users.find("[anonymous]"), std::string::npos);
    EXPECT_NE(users.find("AllowDownload=1"), std::string::npos);
    RemoveTree(temp);
}

TEST(ProgramTest, BadOptionsAndBusyPortAreReported)
{
    const std::string temp = MakeTempDir();
    {
        Program program({"-port:abc"}, temp);
        // An option that cannot be parsed exits with 2 and names the option.
        EXPECT_EQ(program.WaitExit(10s), 2);
        EXPECT_NE(program.Output().find("Invalid parameter: -port:abc"), std::string::npos) << program.Output();
    }
    {
        Program program({"-frobnicate"}, temp);
        EXPECT_EQ(program.WaitExit(10s), 2);
        EXPECT_NE(program.Output().find("Invalid parameter: -frobnicate"), std::string::npos);
    }
    // A port another socket already holds.
    const int holder = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(holder, 1), 0);
    socklen_t len = sizeof addr;
    ::getsockname(holder, reinterpret_cast<sockaddr*>(&addr), &len);
    const int port = ntohs(addr.sin_port);
    {
        Program program({"-port:" + std::to_string(port), "-bind:127.0.0.1"}, temp);
        // Failing to listen exits with 1, not 2, and names the port.
        EXPECT_EQ(program.WaitExit(10s), 1);
        EXPECT_NE(program.Output().find("cannot listen on port " + std::to_string(port)), std::string::npos)
            << program.Output();
    }
    ::close(holder);
    RemoveTree(temp);
}

TEST(ProgramTest, HangupReloadsFilesKeepsSessionsAndEndsRemovedAccounts)
{
    const std::string temp = MakeTempDir();
    const std::string config = temp + "/config/Norv/PictureDrop/";
    fs::create_directories(config);
    // MinDiskSpace starts at 1, so the change to 4 below can be seen in the output.
    WriteFileBytes(config + "Configuration.ini", "[FTP Server Settings]\r\nMinDiskSpace=1\r\n[Camera]\r\nType=1\r\n");
    {
        // The writer lives in its own scope, so it is reaped before the server starts on the file
        // it wrote.
        Program writer({"-writeusers", "-user:cam1:pw:" + temp + "/ftp/cam1", "-user:cam2:pw:" + temp + "/ftp/cam2"}, temp);
        ASSERT_EQ(writer.WaitExit(10s), 0) << writer.Output();
    }
    Program program({"-port:0", "-bind:127.0.0.1", "-verbose"}, temp);
    ASSERT_TRUE(program.WaitForOutput("listening on", 10s)) << program.Output();
    const int port = PortFrom(program.Output());
    // Two sessions log in before the reload, so its effect on an existing session can be checked
    // for both.
    RawClient a(port), b(port);
    ASSERT_TRUE(a.Login("cam1", "pw"));
    ASSERT_TRUE(b.Login("cam2", "pw"));

    // cam2 leaves the accounts, and the minimum free space changes: no restart is needed.
    const auto edit = RunPython(
        "import configparser, sys\n"
        "p = configparser.ConfigParser(interpolation=None)\n"
        "p.optionxform = str\n"
        "p.read(sys.argv[1])\n"
        "p.remove_section('cam2')\n"
        "with open(sys.argv[1], 'w') as f:\n"
        "    p.write(f, space_around_delimiters=False)\n",
        {config + "Users.ini"});
    ASSERT_EQ(edit.exitCode, 0) << edit.output;
    WriteFileBytes(config + "Configuration.ini", "[FTP Server Settings]\r\nMinDiskSpace=4\r\n[Camera]\r\nType=1\r\n");
    // SIGHUP makes the running program read both files again.
    program.Signal(SIGHUP);
    ASSERT_TRUE(program.WaitForOutput("Ended the connections of the removed account cam2.", 10s)) << program.Output();
    // The removed account's open session is ended by the server.
    EXPECT_TRUE(b.WaitClosed());
    EXPECT_EQ(a.Command("NOOP").substr(0, 3), "200") << "the remaining session goes on";
    EXPECT_NE(program.Output().find("Changed min. free disk space from 1 to 4."), std::string::npos);
    // The change of the minimum free disk space must not appear as this general message.
    EXPECT_EQ(program.Output().find("Server Configuration changed."), std::string::npos);
    RawClient c(port);
    // New logins for the removed account are refused after the reload.
    EXPECT_FALSE(c.Login("cam2", "pw"));

    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitExit(10s), 0) << program.Output();
    RemoveTree(temp);
}

// A damaged Users.ini, at start and on SIGHUP: who can log in, what the operator is told, and the
// file's bytes after the program ended.
namespace {
// For each damaged file, two runs follow. First a program starts on the sound file, gets the
// damaged bytes and a SIGHUP, and must keep the accounts in force. Then a program starts on the
// damaged file itself, and the case says who may log in. Both runs must leave the damaged bytes
// untouched and make no ".damaged" copy.
void ExpectDamagedUsersIniLeftAsItIs(const std::string& temp, const std::string& sound,
                                     const std::vector<DamagedUsersIni>& cases)
{
    const std::string users = temp + "/config/Norv/PictureDrop/Users.ini";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins from the same sound file, so no case depends on the one before it.
        WriteFileBytes(users, sound);
        {
            Program program({"-port:0", "-bind:127.0.0.1", "-verbose"}, temp);
            ASSERT_TRUE(program.WaitForOutput("listening on", 10s)) << program.Output();
            const int port = PortFrom(program.Output());
            // The damaged bytes are written only after the program has read the sound file, so
            // SIGHUP is the first time it sees them.
            WriteFileBytes(users, c.bytes);
            program.Signal(SIGHUP);
            ASSERT_TRUE(
                program.WaitForOutput("[1] PictureDrop: The accounts in force stay; the file is left as it is.", 10s))
                << program.Output();
            EXPECT_NE(program.Output().find("[1] PictureDrop: " + users + " is damaged at line "), std::string::npos);
            // After the failed reload, alice and bob still log in with their own passwords.
            ExpectLogins({"", "", kAlicePassword, kBobPassword}, LoginsAt(port));
            program.Signal(SIGTERM);
            EXPECT_EQ(program.WaitExit(10s), 0) << program.Output();
        }
        // The reload wrote nothing over the damaged file.
        EXPECT_EQ(ReadFileBytes(users), c.bytes) << "after SIGHUP";
        {
            Program program({"-port:0", "-bind:127.0.0.1", "-verbose"}, temp);
            ASSERT_TRUE(program.WaitForOutput("listening on", 10s)) << program.Output();
            const int port = PortFrom(program.Output());
            ASSERT_TRUE(program.WaitForOutput("the file is left as it is until the accounts are changed.", 10s))
                << program.Output();
            EXPECT_NE(program.Output().find("[1] PictureDrop: " + users + " is damaged at line "), std::string::npos);
            // At start the case itself says which logins work with the damaged file.
            ExpectLogins(c, LoginsAt(port));
            program.Signal(SIGTERM);
            EXPECT_EQ(program.WaitExit(10s), 0) << program.Output();
        }
        EXPECT_EQ(ReadFileBytes(users), c.bytes) << "after a start";
        EXPECT_FALSE(PathExists(users + ".damaged"));
    }
}
}  // namespace

TEST(ProgramTest, DamagedUsersIniKeepsAccountsApartAndIsLeftAsItIs)
{
    const std::string temp = MakeTempDir();
    const std::string sound = WriteAliceAndBob(temp);
    ASSERT_FALSE(sound.empty());
    ExpectDamagedUsersIniLeftAsItIs(temp, sound, DamagedUsersIniCases(sound));
    // Writing accounts over a damaged file waits for the operator.
    Program writer({"-writeusers", "-user:carol:pw:" + temp + "/ftp/carol"}, temp);
    EXPECT_EQ(writer.WaitExit(10s), 1);
    EXPECT_NE(writer.Output().find(" is damaged at line "), std::string::npos) << writer.Output();
    RemoveTree(temp);
}

// A line that may be an account's password or right, not taken as written: the account stays out.
TEST(ProgramAccountLinesTest, UsersIniLineMeantAsPasswordOrRightKeepsTheAccountOut)
{
    const std::string temp = MakeTempDir();
    const std::string sound = WriteAliceAndBob(temp);
    ASSERT_FALSE(sound.empty());
    // The same two-run check as above, with cases where a line may be meant as a password or
    // right.
    ExpectDamagedUsersIniLeftAsItIs(temp, sound, MeantLineUsersIniCases(sound));
    RemoveTree(temp);
}

// Users.ini edited by hand, on SIGHUP and at start: the reading takes it, every account it names logs
// in, the lines it passed over are named with their line, and the program's own saves leave what the
// person wrote; -writeusers, the operator's own save, keeps it beside the new file.
TEST(ProgramTest, HandEditedUsersIniIsTakenAndKept)
{
    const std::string temp = MakeTempDir();
    const std::string users = temp + "/config/Norv/PictureDrop/Users.ini";
    const std::string sound = WriteAliceAndBob(temp);
    ASSERT_FALSE(sound.empty());
    // This message appears exactly when a case is taken but the file is left as it is.
    const std::string kept =
        "the file is left as it is until the accounts are changed, which keeps it as " + users + ".edited.";
    for (const auto& c : EditedUsersIniCases(sound)) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(users, sound);
        {
            Program program({"-port:0", "-bind:127.0.0.1", "-verbose"}, temp);
            ASSERT_TRUE(program.WaitForOutput("listening on", 10s)) << program.Output();
            // The first update message comes from the start. started marks the output up to then,
            // so the wait after SIGHUP only matches a new message.
            ASSERT_TRUE(program.WaitForOutput("User Accounts have been updated.", 10s)) << program.Output();
            const std::size_t started = program.Output().size();
            const int port = PortFrom(program.Output());
            WriteFileBytes(users, c.bytes);
            program.Signal(SIGHUP);
            ASSERT_TRUE(program.WaitForOutput("User Accounts have been updated.", 10s, started)) << program.Output();
            ExpectLogins(c, LoginsAt(port));
            // The message and the "[2]" warnings naming a line appear only for cases that leave
            // the file as it is, and no "[1]" error appears for any case.
            EXPECT_EQ(program.Output().find(kept) != std::string::npos, c.leftAsItIs) << program.Output();
            EXPECT_EQ(program.Output().find("[2] PictureDrop: " + users + ", line ") != std::string::npos,
                      c.leftAsItIs);
            EXPECT_EQ(program.Output().find("[1] PictureDrop: "), std::string::npos) << "no error";
            program.Signal(SIGTERM);
            EXPECT_EQ(program.WaitExit(10s), 0) << program.Output();
        }
        // The file keeps the edited bytes exactly when the case says it is left as it is;
        // otherwise the program's own save replaced it.
        EXPECT_EQ(ReadFileBytes(users) == c.bytes, c.leftAsItIs) << "after SIGHUP";
        // The edited bytes are written again, because the first run may have saved over them.
        WriteFileBytes(users, c.bytes);
        {
            Program program({"-port:0", "-bind:127.0.0.1", "-verbose"}, temp);
            ASSERT_TRUE(program.WaitForOutput("listening on", 10s)) << program.Output();
            ASSERT_TRUE(program.WaitForOutput("User Accounts have been updated.", 10s)) << program.Output();
            ExpectLogins(c, LoginsAt(PortFrom(program.Output())));
            EXPECT_EQ(program.Output().find(kept) != std::string::npos, c.leftAsItIs) << program.Output();
            program.Signal(SIGTERM);
            EXPECT_EQ(program.WaitExit(10s), 0) << program.Output();
        }
        EXPECT_EQ(ReadFileBytes(users) == c.bytes, c.leftAsItIs) << "after a start";
    }
    // The first edited case is put back, and then -writeusers adds carol on top of it.
    const std::string edited = EditedUsersIniCases(sound).front().bytes;
    WriteFileBytes(users, edited);
    Program writer({"-writeusers", "-user:carol:pw:" + temp + "/ftp/carol"}, temp);
    EXPECT_EQ(writer.WaitExit(10s), 0) << writer.Output();
    // -writeusers exits 0 and keeps the hand-edited bytes beside the new file as ".edited".
    EXPECT_EQ(ReadFileBytes(users + ".edited"), edited);
    RemoveTree(temp);
}

// Configuration.ini edited by hand: at start its port is the one in use, on SIGHUP its values are
// taken, the lines it passed over are named with their line as warnings, and the file stays as the
// person wrote it.
TEST(ProgramTest, HandEditedConfigurationIsTaken)
{
    const std::string temp = MakeTempDir();
    const std::string file = temp + "/config/Norv/PictureDrop/Configuration.ini";
    fs::create_directories(temp + "/config/Norv/PictureDrop");
    // Builds the edited and other-form cases from a sound file with the given port and
    // MinDiskSpace. Calls with other values give the same cases in the same order, so index i
    // pairs a start file with 3 with a reread file with 5.
    const auto edits = [](int port, int minDiskSpace) {
        const std::string sound = "[FTP Server Settings]\r\nPort=" + std::to_string(port) +
            "\r\nMinDiskSpace=" + std::to_string(minDiskSpace) +
            "\r\n\r\n[Camera]\r\nType=1\r\n\r\n[Log Settings]\r\nLogLevel=4\r\n\r\n";
        const std::string valueLine = "MinDiskSpace=" + std::to_string(minDiskSpace);
        auto cases = basetest::EditedIniCases(sound, "[FTP Server Settings]", valueLine);
        for (auto& c : basetest::OtherFormIniCases(sound, "[FTP Server Settings]", valueLine, "9"))
            cases.push_back(std::move(c));
        return cases;
    };
    // edits(0, 3) is only built to learn how many cases there are.
    for (std::size_t i = 0; i < edits(0, 3).size(); ++i) {
        // A fresh free port for each case, since the port now comes from the file.
        const int port = testpaths::FreeLoopbackPort();
        const basetest::DamagedIni atStart = edits(port, 3)[i];
        const basetest::DamagedIni reread = edits(port, 5)[i];
        SCOPED_TRACE(atStart.name);
        WriteFileBytes(file, atStart.bytes);
        {
            // No -port option is given, so the port in use must be the one in the file.
            Program program({"-bind:127.0.0.1", "-verbose"}, temp);
            ASSERT_TRUE(program.WaitForOutput("listening on", 10s)) << program.Output();
            ASSERT_TRUE(program.WaitForOutput("User Accounts have been updated.", 10s)) << program.Output();
            EXPECT_EQ(PortFrom(program.Output()), port) << program.Output();
            EXPECT_EQ(program.Output().find("[2] PictureDrop: " + file + ", line ") != std::string::npos,
                      atStart.leftAsItIs)
                << program.Output();
            WriteFileBytes(file, reread.bytes);
            program.Signal(SIGHUP);
            // The message "from 3 to 5" proves the edited file was read on start and again on
            // SIGHUP.
            ASSERT_TRUE(program.WaitForOutput("Changed min. free disk space from 3 to 5.", 10s)) << program.Output();
            EXPECT_EQ(program.Output().find("[1] PictureDrop: "), std::string::npos) << "no error";
            program.Signal(SIGTERM);
            EXPECT_EQ(program.WaitExit(10s), 0) << program.Output();
        }
        // The file ends with exactly the bytes written before SIGHUP.
        EXPECT_EQ(ReadFileBytes(file), reread.bytes);
    }
    RemoveTree(temp);
}

// A damaged Configuration.ini, at start and on SIGHUP: what the operator is told, what stays in force,
// and the file's bytes after the program ended.
TEST(ProgramTest, DamagedConfigurationIsReportedAndLeftAsItIs)
{
    const std::string temp = MakeTempDir();
    const std::string file = temp + "/config/Norv/PictureDrop/Configuration.ini";
    fs::create_directories(temp + "/config/Norv/PictureDrop");
    const auto sound = [](int minDiskSpace) {
        return "[FTP Server Settings]\r\nMinDiskSpace=" + std::to_string(minDiskSpace) +
            "\r\n\r\n[Camera]\r\nType=1\r\n\r\n[Log Settings]\r\nLogLevel=4\r\n\r\n";
    };
    // Both lists come from the same function with different values, so index i is the same kind of
    // damage at 5 and at 3.
    const auto damaged = basetest::DamagedIniCases(sound(5), "[Log Settings]", "LogLevel=");
    const auto atStart = basetest::DamagedIniCases(sound(3), "[Log Settings]", "LogLevel=");
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(damaged[i].name);
        // The program starts on a sound file with 3 and only then gets the damaged one.
        WriteFileBytes(file, sound(3));
        {
            Program program({"-port:0", "-bind:127.0.0.1", "-verbose"}, temp);
            ASSERT_TRUE(program.WaitForOutput("listening on", 10s)) << program.Output();
            WriteFileBytes(file, damaged[i].bytes);
            program.Signal(SIGHUP);
            ASSERT_TRUE(program.WaitForOutput(
                "[1] PictureDrop: The configuration in force stays; the file is left as it is.", 10s))
                << program.Output();
            EXPECT_NE(program.Output().find("[1] PictureDrop: " + file + " is damaged at line "), std::string::npos);
            // The MinDiskSpace of 5 in the damaged file was not taken.
            EXPECT_EQ(program.Output().find("Changed min. free disk space"), std::string::npos);
            program.Signal(SIGTERM);
            EXPECT_EQ(program.WaitExit(10s), 0) << program.Output();
        }
        EXPECT_EQ(ReadFileBytes(file), damaged[i].bytes) << "after SIGHUP";

        // The second run starts directly on the damaged bytes.
        WriteFileBytes(file, atStart[i].bytes);
        {
            Program program({"-port:0", "-bind:127.0.0.1", "-verbose"}, temp);
            ASSERT_TRUE(program.WaitForOutput("listening on", 10s)) << program.Output();
            // At start, the values the damaged file holds whole are used, the damage is reported,
            // and the file is left as it is.
            ASSERT_TRUE(program.WaitForOutput("The values it holds whole are used; the file is left as it is.", 10s))
                << program.Output();
            EXPECT_NE(program.Output().find("[1] PictureDrop: " + file + " is damaged at line "), std::string::npos);
            program.Signal(SIGTERM);
            EXPECT_EQ(program.WaitExit(10s), 0) << program.Output();
        }
        EXPECT_EQ(ReadFileBytes(file), atStart[i].bytes) << "after a start";
        EXPECT_FALSE(PathExists(file + ".damaged"));
    }
    RemoveTree(temp);
}

// Every account that -writeusers takes logs in after a restart with its own password; one that
// Users.ini could not keep, or that no camera could log in with, is refused with the reason, the exit
// code is not 0 and the file stays as it was.
TEST(ProgramTest, WriteusersTakesOnlyAccountsThatLogInAfterARestart)
{
    const std::string temp = MakeTempDir();
    const std::string users = temp + "/config/Norv/PictureDrop/Users.ini";
    // A home as long as the file keeps, in folders of a length a file system takes.
    std::string longHome = temp + "/ftp";
    // Appends 200-byte folders while one more plus its "/" still stays under the limit, then pads
    // the last folder to the exact size. With the limit of 2036 that the refusal below expects and
    // a 20-byte start, nine folders give 1829. One more gives 2030, because 2030 < 2036 still
    // holds. The last folder is then 2036 - 2030 - 1 = 5 bytes, for a total of 2036.
    while (longHome.size() + 1 + 200 < accountrules::kMaxHomeBytes)
        longHome += "/" + std::string(200, 'h');
    longHome += "/" + std::string(accountrules::kMaxHomeBytes - longHome.size() - 1, 'h');
    ASSERT_EQ(longHome.size(), accountrules::kMaxHomeBytes);
    struct Account {
        std::string name;
        std::string password;
        std::string home;
    };
    // These accounts must be taken: a name with non-ASCII bytes and a blank, a password with
    // leading and trailing blanks and a tab, the lowercase name "comment", and a name, password
    // and home each at its maximum length.
    const std::vector<Account> taken = {
        {"cam1", "pw", temp + "/ftp/cam1"},
        {"Kamera S\xc3\xbc"
         "d 2",
         " blanks\tand tabs ", temp + "/ftp/sued"},
        {"comment", "c", temp + "/ftp/comment"},
        {std::string(accountrules::kMaxNameBytes, 'n'), std::string(accountrules::kMaxPasswordBytes, 'p'), longHome},
    };
    // The fields are joined with ":", so none of these names or passwords may hold a colon.
    const auto option = [](const Account& a) { return "-user:" + a.name + ":" + a.password + ":" + a.home; };
    {
        std::vector<std::string> args = {"-writeusers"};
        for (const auto& a : taken)
            args.push_back(option(a));
        Program writer(args, temp);
        // This gets 20 s because each account's password is hashed.
        ASSERT_EQ(writer.WaitExit(20s), 0) << writer.Output();
    }
    const std::string written = ReadFileBytes(users);

    struct Refused {
        Account account;
        const char* reason;
    };
    const char* kNameRule = "An account name cannot hold the characters [ ] = or control characters, nor begin or end "
                            "with a blank.";
    // Each refused account runs together with a valid one. Exit 2, the stated reason and unchanged
    // file bytes show that one bad account stops the whole run. The limits follow from the
    // messages: a 512-byte password against at most 511, and a home one byte over the maximum.
    const Refused refused[] = {
        {{"cam1]", "pw", temp + "/ftp/x"}, kNameRule},
        {{"[cam1", "pw", temp + "/ftp/x"}, kNameRule},
        {{"a=b", "pw", temp + "/ftp/x"}, kNameRule},
        {{" cam1", "pw", temp + "/ftp/x"}, kNameRule},
        {{"Comment", "pw", temp + "/ftp/x"},
         "The name \"Comment\" is kept for the comments of Users.ini: please choose another name."},
        {{"long", std::string(accountrules::kMaxPasswordBytes + 1, 'p'), temp + "/ftp/x"},
         "The password is too long (512 bytes, at most 511)."},
        {{"lines", "pass\nword", temp + "/ftp/x"}, "A password cannot hold line ends: a camera could never send it."},
        {{"deep", "pw", longHome + "h"}, "The home directory is too long (2037 bytes, at most 2036)."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.account.name.substr(0, 20));
        Program writer({"-writeusers", option(taken[0]), option(r.account)}, temp);
        EXPECT_EQ(writer.WaitExit(20s), 2) << writer.Output();
        EXPECT_NE(writer.Output().find("the account " + r.account.name + " is refused: " + r.reason), std::string::npos)
            << writer.Output();
        EXPECT_EQ(ReadFileBytes(users), written);
    }
    // No refused account's home folder was created.
    EXPECT_FALSE(PathExists(temp + "/ftp/x"));

    Program program({"-port:0", "-bind:127.0.0.1", "-verbose"}, temp);
    ASSERT_TRUE(program.WaitForOutput("listening on", 10s)) << program.Output();
    const int port = PortFrom(program.Output());
    // After a restart on the written file, each taken account logs in with its own password and
    // starts at its home root.
    for (const auto& a : taken) {
        SCOPED_TRACE(a.name.substr(0, 20));
        RawClient good(port);
        EXPECT_TRUE(good.Login(a.name, a.password));
        EXPECT_EQ(good.Command("PWD"), "257 \"/\" is current directory.");
    }
    // The whole password counts, however long (each refused login costs the server's delay).
    RawClient wrong(port);
    // The long password missing its first byte must be refused, so every byte of it counts.
    EXPECT_FALSE(wrong.Login(taken.back().name, taken.back().password.substr(1)));
    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitExit(10s), 0) << program.Output();
    // A file that -writeusers wrote is never reported as damaged.
    EXPECT_EQ(program.Output().find("damaged"), std::string::npos) << program.Output();
    RemoveTree(temp);
}
