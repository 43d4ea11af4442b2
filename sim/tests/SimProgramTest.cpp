// The program dxpsim as a separate process: it prints where it listens, answers on that port and
// takes control commands on standard input and on its control socket.
#include "SimTestPeer.h"
#include "platform/testing/TestPaths.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

using namespace simtest;

namespace {

using namespace std::chrono_literals;

// What the program prints and its end come from a separate instrumented process, whose start-up
// and leak check at the end take far longer on a loaded machine than an answer of the device.
constexpr auto kProgramDeadline = 30000ms;

// Runs dxpsim as a child process, writing control commands to its standard input through a pipe
// and reading its standard output through a Peer.
class Program {
public:
    explicit Program(std::vector<std::string> args)
    {
        int in[2], out[2];
        // When a pipe cannot be made, m_pid stays -1 and started() reports false.
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The copies made onto 0 and 1 do not carry the close-on-exec flag, so they survive in the
        // program while the original pipe ends close on exec.
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // The program's path goes first as argv[0], and posix_spawn starts exactly that file.
        args.insert(args.begin(), std::string(DXP_BINARY_DIR) + "/sim/dxpsim");
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // environ is passed on, so the program sees the test's environment.
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_stdin = in[1];
        m_stdout = std::make_unique<Peer>(out[0]);
    }
    ~Program()
    {
        // A program still running is ended with SIGTERM and reaped; after exitCode() has reaped
        // it, m_pid is -1 and nothing is signalled.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_stdin >= 0)
            ::close(m_stdin);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return m_pid > 0; }
    void signal(int number) const { ::kill(m_pid, number); }
    std::string line() { return m_stdout->readUntil('\n', kProgramDeadline); }
    void command(const std::string& text) const { [[maybe_unused]] auto n = ::write(m_stdin, text.data(), text.size()); }
    // Collects lines until "OK\n", a line that begins "ERROR", or an empty read at the deadline or
    // at end of file, and gives up past 100000 characters.
    std::string answer()
    {
        std::string text;
        while (text.size() < 100000) {
            const std::string l = line();
            if (l.empty())
                break;
            text += l;
            if (l == "OK\n" || l.rfind("ERROR", 0) == 0)
                break;
        }
        return text;
    }
    // Exit status once it ends by itself within the deadline; -1 otherwise.
    int exitCode()
    {
        // Polls without blocking and waits 20 ms on the output between tries; a program ended by a
        // signal gives -1, and m_pid is cleared so the destructor does not signal a reaped
        // process.
        const auto deadline = Clock::now() + kProgramDeadline;
        int status = 0;
        while (Clock::now() < deadline) {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            m_stdout->quiet(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
    int m_stdin = -1;
    std::unique_ptr<Peer> m_stdout;
};

int portOf(const std::string& line)
{
    const auto colon = line.find(':');
    return colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
}

// A socket path in the private runtime folder where there is one, so that nothing is left in the
// shared temporary folder.
std::string socketPath(const std::string& name)
{
    // An unset or empty XDG_RUNTIME_DIR falls back to the temporary folder; the process id in the
    // name keeps runs of the test apart.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::filesystem::path folder =
        runtime && *runtime ? std::filesystem::path(runtime) : std::filesystem::temp_directory_path();
    return folder / (name + std::to_string(getpid()));
}

} // namespace

TEST(SimProgram, ListensOnAFreePortAndTakesCommandsOnStandardInput)
{
    // Port 0 lets the program pick a free port, which it prints as the first line, followed by a
    // line containing "ready".
    Program program({"--family", "DXP73x", "--tcp", "127.0.0.1:0"});
    ASSERT_TRUE(program.started());
    const std::string tcp = program.line();
    ASSERT_EQ(tcp.rfind("tcp 127.0.0.1:", 0), 0u) << tcp;
    EXPECT_NE(program.line().find("ready"), std::string::npos);
    auto peer = Peer::tcp(portOf(tcp));
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->request("13"), stx("13"));
    EXPECT_EQ(peer->request("3?AQ"), stx("3AQ73V1.2300"));
    program.command("next busy\n");
    EXPECT_EQ(program.answer(), "OK\n");
    // The busy text starts at index 1, right after the opening framing byte of the reply.
    EXPECT_EQ(peer->request("3?LK").find("DEVICE BUSY"), 1u);
    program.command("dump\n");
    EXPECT_NE(program.answer().find("mode=13\n"), std::string::npos);
    program.command("quit\n");
    EXPECT_EQ(program.answer(), "OK\n");
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(SimProgram, ControlSocketTakesTheSameCommands)
{
    const std::string path = socketPath("dxpsim-test-");
    Program program({"--family", "MPT17x", "--tcp", "127.0.0.1:0", "--control-socket", path});
    ASSERT_TRUE(program.started());
    // The first line, the TCP address, is not needed here; only the "ready" line after it is
    // waited for.
    program.line();
    ASSERT_NE(program.line().find("ready"), std::string::npos);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    Peer control(fd);
    // Two commands go in one write and are answered in order: an unknown parameter gives an empty
    // line and "OK", then the unknown command gives an error.
    control.send("get IDt\nbogus\n");
    EXPECT_EQ(control.readUntil('\n'), "\n"); // not a parameter of the profile: empty
    EXPECT_EQ(control.readUntil('\n'), "OK\n");
    EXPECT_EQ(control.readUntil('\n').rfind("ERROR unknown command", 0), 0u);
}

TEST(SimProgram, RunsTheControllerWithItsScanners)
{
    Program program({"--family", "KWR755", "--tcp", "127.0.0.1:0"});
    ASSERT_TRUE(program.started());
    const std::string tcp = program.line();
    ASSERT_NE(program.line().find("ready"), std::string::npos);
    auto peer = Peer::tcp(portOf(tcp));
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->request("O3"), stx("O3"));
    EXPECT_EQ(peer->request("3?AQ"), stx("3AQC5V2.1000"));
    EXPECT_EQ(peer->request("OCHN02"), stx("OCHN02"));
    EXPECT_EQ(peer->request("13"), stx("13"));
    EXPECT_EQ(peer->request("3LKX0300"), stx("3LKX0300"));
    // The write made over TCP while channel 02 was selected is found under the {02} prefix.
    program.command("get {02}LKX\n");
    EXPECT_EQ(program.answer(), "0300\nOK\n");
    program.command("quit\n");
    EXPECT_EQ(program.answer(), "OK\n");
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(SimProgram, RefusesUnknownOptionsAndFamilies)
{
    Program badOption({"--no-such-option"});
    ASSERT_TRUE(badOption.started());
    // An unknown option ends the program with status 2, an unknown family with status 1.
    EXPECT_EQ(badOption.exitCode(), 2);
    Program badFamily({"--family", "XYZ", "--tcp", "127.0.0.1:0"});
    ASSERT_TRUE(badFamily.started());
    EXPECT_EQ(badFamily.exitCode(), 1);
}

TEST(SimProgram, SendRunsOneControlCommandAndSaysHowItWent)
{
    const std::string path = socketPath("dxpsim-send-");
    Program program({"--tcp", "127.0.0.1:0", "--control-socket", path});
    ASSERT_TRUE(program.started());
    program.line();
    ASSERT_NE(program.line().find("ready"), std::string::npos);
    // The output and the exit status of "dxpsim --send <socket> <command>".
    auto send = [&](const std::string& command, std::string& output) {
        // Each part is quoted for the shell that popen runs; the output is read to its end and
        // pclose gives the exit status.
        const std::string line = "'" + std::string(DXP_BINARY_DIR) + "/sim/dxpsim' --send '" + path + "' '" + command + "'";
        FILE* pipe = ::popen(line.c_str(), "r");
        if (!pipe)
            return -1;
        char buffer[256];
        output.clear();
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        const int status = ::pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string output;
    EXPECT_EQ(send("set LKX 0222", output), 0);
    EXPECT_EQ(output, "OK\n");
    EXPECT_EQ(send("get LKX", output), 0);
    EXPECT_EQ(output, "0222\nOK\n");
    // A refused command gives status 1 and output that begins "ERROR"; "power" succeeds with
    // status 0.
    EXPECT_EQ(send("bogus", output), 1);
    EXPECT_EQ(output.rfind("ERROR", 0), 0u) << output;
    EXPECT_EQ(send("power", output), 0);
}

// The control socket goes when the program ends, by "quit" and by SIGTERM alike: the signal once
// reached one of the server's threads and ended the program before it removed the socket.
TEST(SimProgram, RemovesItsControlSocketWhenItEnds)
{
    // The same check runs once ended by "quit" and once by SIGTERM; each round's Program is
    // destroyed at the end of it, and the path can be reused since the socket must be gone by
    // then.
    for (const bool bySignal : {false, true}) {
        const std::string path = socketPath("dxpsim-end-");
        Program program({"--tcp", "127.0.0.1:0", "--control-socket", path});
        ASSERT_TRUE(program.started());
        program.line();
        ASSERT_NE(program.line().find("ready"), std::string::npos);
        // The socket exists by the time the "ready" line has been printed.
        ASSERT_TRUE(std::filesystem::exists(path));
        if (bySignal) {
            program.signal(SIGTERM);
        } else {
            program.command("quit\n");
            EXPECT_EQ(program.answer(), "OK\n");
        }
        EXPECT_EQ(program.exitCode(), 0) << (bySignal ? "SIGTERM" : "quit");
        EXPECT_FALSE(std::filesystem::exists(path)) << (bySignal ? "SIGTERM" : "quit");
    }
}
