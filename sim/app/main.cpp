// dxpsim: a simulated device of a demo family on TCP, a pseudo-terminal and the UDP scan port,
// controlled through standard input or a local socket (see sim/README.md).

#include "sim/SimConstants.h"
#include "sim/SimControlChannel.h"
#include "sim/SimIoDemo.h"
#include "sim/SimServer.h"

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace sim;

namespace {

// Filled by parseArgs from the command line and read by makeDevice, openTransports and serve; the
// family-specific fields (profile, defaults, line, model, id, terminal baud, external memory)
// apply only to the main device, never to a --sub device.
struct Options {
    std::string family = "DXP73x";
    // DXP_SOURCE_DIR must expand to a string literal, because it is joined to "/data" by literal
    // concatenation at compile time.
    std::string dataDir = DXP_SOURCE_DIR "/data";
    std::string profile;
    std::string defaults;
    std::string tcp;
    std::string udp;
    std::string controlSocket;
    std::string line;
    // parseArgs accepts only 9600 or 2400 here and rejects the whole command line otherwise.
    int terminalBaud = 9600;
    std::vector<std::string> subDevices; // "01:MPT17x"
    bool pty = false;
    // Set by parseArgs only when none of --tcp, --pty and --udp was given; openTransports then
    // falls back to port 0 if the default port cannot be bound.
    bool defaultTcp = false; // no transport asked for: 2111, or a free port when that is taken
    SimServerOptions server;
    // The model the device reports (its identity's device type), and the identity ID that lets
    // the simulator run a family folder it has no settings of its own for.
    std::string model;
    std::string id;
    bool ioDemo = false;  // I/O records while the device's "BT" is 0
    bool externalMemory = false;  // an external parameter memory is plugged in
};

const char* const kUsage =
    "usage: dxpsim [--family DXP73x|MPT17x|MPT12x|KWR755] [--data DIR] [--profile FILE] [--defaults FILE]\n"
    "              [--tcp HOST:PORT] [--unframed] [--pty] [--line 9600,N,8,1] [--bus ADDR]\n"
    "              [--terminal-baud 9600|2400]\n"
    "              [--frame-rx HH,HH] [--frame-tx HH,HH] [--ack] [--dc1] [--udp HOST:PORT]\n"
    "              [--sub CH:FAMILY] [--control-socket PATH]\n"
    "              [--model NAME] [--id ID]   the model reported; ID: run any family folder\n"
    "              [--io-demo]   I/O records every 200 ms while the device's \"BT\" is 0\n"
    "              [--external-memory]   an external parameter memory is plugged in\n"
    "       dxpsim --send SOCKET COMMAND   (one control command to a running dxpsim)\n"
    "Without a transport it listens on TCP 127.0.0.1:2111 (a free port when that is taken).\n"
    "Port 0 takes a free port.\n";

// Splits at the last colon, so "::1:2111" gives host "::1" and port 2111. atoi reads a non-numeric
// port as 0, so "host:x" asks for a free port rather than failing; an empty host fails.
bool splitHostPort(const std::string& text, std::string& host, int& port)
{
    const auto colon = text.rfind(':');
    if (colon == std::string::npos)
        return false;
    host = text.substr(0, colon);
    port = std::atoi(text.c_str() + colon + 1);
    return !host.empty() && port >= 0 && port <= 65535;
}

// Reads two hex bytes such as "02,03" into start 0x02 and stop 0x03. Values above 0xFF fail, and
// sscanf ignores anything after the second number.
bool framePair(const std::string& text, unsigned char& start, unsigned char& stop)
{
    unsigned a = 0, b = 0;
    if (std::sscanf(text.c_str(), "%x,%x", &a, &b) != 2 || a > 0xFF || b > 0xFF)
        return false;
    start = static_cast<unsigned char>(a);
    stop = static_cast<unsigned char>(b);
    return true;
}

// Bus devices sit at "01" to "31", or at "99".
bool validBusAddress(const std::string& a)
{
    // Exactly two digits are required, so "1" and "001" fail. "00" gives 0 and fails, as does
    // anything from "32" to "98".
    if (a.size() != 2 || !std::isdigit(static_cast<unsigned char>(a[0])) || !std::isdigit(static_cast<unsigned char>(a[1])))
        return false;
    const int n = std::atoi(a.c_str());
    return (n >= 1 && n <= 31) || n == 99;
}

// Returns false on an unknown option, a terminal baud other than 9600 or 2400, a bad frame pair or
// a bad bus address; main then prints the usage and exits with 2.
bool parseArgs(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Consumes the following argument. When an option is last on the line its value is the
        // empty string, so "--family" alone sets an empty family.
        const auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--family") o.family = next();
        else if (a == "--data") o.dataDir = next();
        else if (a == "--profile") o.profile = next();
        else if (a == "--defaults") o.defaults = next();
        else if (a == "--tcp") o.tcp = next();
        else if (a == "--udp") o.udp = next();
        else if (a == "--control-socket") o.controlSocket = next();
        else if (a == "--line") o.line = next();
        else if (a == "--terminal-baud") { o.terminalBaud = std::atoi(next().c_str()); if (o.terminalBaud != 9600 && o.terminalBaud != 2400) return false; }
        else if (a == "--sub") o.subDevices.push_back(next());
        else if (a == "--pty") o.pty = true;
        else if (a == "--unframed") o.server.tcpFramed = false;
        else if (a == "--ack") o.server.ackPrefix = true;
        else if (a == "--dc1") o.server.requireDc1 = true;
        else if (a == "--bus") o.server.busAddress = next();
        else if (a == "--frame-rx") { if (!framePair(next(), o.server.rxStart, o.server.rxStop)) return false; }
        else if (a == "--model") o.model = next();
        else if (a == "--id") o.id = next();
        else if (a == "--io-demo") o.ioDemo = true;
        else if (a == "--external-memory") o.externalMemory = true;
        else if (a == "--frame-tx") { if (!framePair(next(), o.server.txStart, o.server.txStop)) return false; }
        else return false;
    }
    // Checked after the loop so that --bus is validated wherever it appears; an empty address
    // leaves the serial line without the bus protocol.
    if (!o.server.busAddress.empty() && !validBusAddress(o.server.busAddress))
        return false;
    // Without any transport the simulator still listens, on TCP at the default port.
    if (o.tcp.empty() && !o.pty && o.udp.empty()) {
        o.tcp = "127.0.0.1:" + std::to_string(kDefaultTcpPort);
        o.defaultTcp = true;
    }
    return true;
}

// The camera families report a longer device type: the model, padded, and its variant.
constexpr std::size_t kCameraModelWidth = 11;
const char* const kCameraVariant = "01";

// The device of a family folder given by its identity ID: a line scanner, or a camera reader for
// the "MPT" families.
SimDeviceConfig configForFolder(const std::string& family, const Options& o)
{
    // The folder is expected at DIR/DevDescr/FAMILY/ with its profile named FAMILY.prf.
    SimDeviceConfig c;
    c.family = family;
    c.id = o.id;
    c.deviceType = family;
    // A prefix test: rfind starting at position 0 can only match at the very start, so "MPT17x" is
    // a camera and "DXP73x" is not.
    c.camera = family.rfind("MPT", 0) == 0;
    const std::string folder = o.dataDir + "/DevDescr/" + family + "/";
    c.profilePath = folder + family + ".prf";
    // The defaults file is used only if it can be opened; otherwise the path stays empty.
    c.defaultsPath = std::ifstream(folder + "3PRF1").good() ? folder + "3PRF1" : std::string();
    return c;
}

// The model the device reports, in the form of its family's identity.
void reportModel(SimDeviceConfig& config, const std::string& model)
{
    // With no --model given, the family's own device type is kept. For a camera the model is
    // padded with spaces to 11 characters and "01" is appended, so "MPT17x" becomes "MPT17x" plus
    // five spaces plus "01", 13 characters in all. A model longer than 11 characters is not cut
    // short.
    if (model.empty())
        return;
    config.deviceType = model;
    if (config.camera) {
        config.deviceType.resize(std::max(model.size(), kCameraModelWidth), ' ');
        config.deviceType += kCameraVariant;
    }
}

std::unique_ptr<SimDevice> makeDevice(const std::string& family, const Options& o, std::string& error)
{
    SimDeviceConfig config;
    // The identity ID replaces the family's own settings only for the main family; sub-devices
    // always go through forFamily.
    if (family == o.family && !o.id.empty())
        config = configForFolder(family, o);
    else if (!SimDeviceConfig::forFamily(family, o.dataDir, config, error))
        return nullptr;
    if (family == o.family) {
        reportModel(config, o.model);
        if (!o.profile.empty())
            config.profilePath = o.profile;
        if (!o.defaults.empty())
            config.defaultsPath = o.defaults;
        if (!o.line.empty() && !SimLineSettings::parse(o.line, config.host)) {
            error = "bad line settings " + o.line;
            return nullptr;
        }
        // Marks the line settings as given on the command line whenever --line was present.
        config.hostFixed = !o.line.empty();
        config.terminalBaud = o.terminalBaud;
        config.externalMemory = o.externalMemory;
    }
    return SimDevice::create(config, error);
}

// Opens TCP, then the pty, then UDP, and prints one line per transport with the port or path
// actually taken.
bool openTransports(SimServer& server, const Options& o, const SimDevice& device, std::string& error)
{
    std::string host;
    int port = 0;
    if (!o.tcp.empty()) {
        if (!splitHostPort(o.tcp, host, port)) {
            error = "not HOST:PORT: " + o.tcp;
            return false;
        }
        // The retry on port 0 happens only for the implicit default; an explicit --tcp whose port
        // is taken fails. The retry's error text replaces the first one.
        if (!server.listenTcp(host, port, error) && !(o.defaultTcp && server.listenTcp(host, 0, error)))
            return false;
        std::cout << "tcp " << host << ":" << server.tcpPort() << (o.server.tcpFramed ? " framed" : " unframed") << "\n";
    }
    if (o.pty) {
        if (!server.openPty(error))
            return false;
        std::cout << "pty " << server.ptyPath() << " " << device.lineSettings().text()
                  << (o.server.busAddress.empty() ? "" : " bus address " + o.server.busAddress) << "\n";
    }
    if (!o.udp.empty()) {
        SimNetConfig net;
        // Only the part before the first space is announced, so a camera's padding and variant are
        // dropped: "MPT17x     01" is announced as "MPT17x".
        net.deviceType = device.config().deviceType.substr(0, device.config().deviceType.find(' '));
        net.firmwareVersion = device.config().version;
        // A bare host takes the product's scan port.
        const std::string udp = o.udp.find(':') == std::string::npos ? o.udp + ":" + std::to_string(kScanPort) : o.udp;
        if (!splitHostPort(udp, host, port)) {
            error = "not HOST:PORT: " + o.udp;
            return false;
        }
        if (!server.listenUdp(host, port, net, error))
            return false;
        std::cout << "udp " << host << ":" << server.udpPort() << "\n";
    }
    return true;
}

// Any file already at the path is unlinked before bind, so a socket left over from an earlier run
// does not block the new one. The length check keeps room for the terminating zero that the
// zero-initialised addr supplies after the memcpy.
int listenControl(const std::string& path, std::string& error)
{
    sockaddr_un addr{};
    if (path.size() >= sizeof addr.sun_path) {
        error = "control socket path too long";
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    ::unlink(path.c_str());
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0) {
        error = "cannot listen on " + path + ": " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// One command line from `fd` per call; false at end of input.
bool readCommands(int fd, std::string& pending, SimControlChannel& control, int replyFd, bool& quit)
{
    // Despite "one command line", every complete line in the buffer is executed, in order. An
    // incomplete tail is kept in `pending` for the next call, and each answer goes to replyFd.
    char buffer[1024];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    pending.append(buffer, static_cast<std::size_t>(n));
    std::size_t eol;
    while ((eol = pending.find('\n')) != std::string::npos) {
        const std::string answer = control.execute(pending.substr(0, eol), quit);
        pending.erase(0, eol + 1);
        [[maybe_unused]] const auto w = ::write(replyFd, answer.data(), answer.size());
    }
    // A line that grows past four maximal telegrams without a newline is thrown away, which keeps
    // `pending` bounded.
    if (pending.size() > kMaxTelegram * 4)
        pending.clear();
    return true;
}

struct ControlClient {
    int fd;
    std::string pending;
};

// The signals that end the simulator in order (control socket removed), read from a signalfd.
sigset_t stopSignals()
{
    // The same set is blocked in main and read through the signalfd in serve.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

// signals: the stop signals, blocked since the start, which the loop takes through a descriptor.
int serve(SimServer& server, const Options& o, int controlFd, const sigset_t& signals)
{
    const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC);

    SimControlChannel control(server);
    std::string stdinPending;
    std::vector<ControlClient> clients;
    bool stdinOpen = true;
    bool quit = false;
    while (!quit) {
        // Slot 0 is the signal, slot 1 is stdin, slot 2 is the control socket, and clients start
        // at slot 3. poll ignores a negative fd, which covers stdin after end of input and a
        // missing control socket.
        std::vector<pollfd> fds{{signalFd, POLLIN, 0}, {stdinOpen ? 0 : -1, POLLIN, 0}, {controlFd, POLLIN, 0}};
        for (const ControlClient& c : clients)
            fds.push_back({c.fd, POLLIN, 0});
        // An interrupted poll just runs the loop again; any other poll error ends serve.
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            break;
        // Any event on the signalfd ends the loop; the signal is never read, since the program is
        // about to exit.
        if (fds[0].revents)
            break;
        // Answers to stdin commands go to standard output (fd 1).
        if (fds[1].revents && !readCommands(0, stdinPending, control, 1, quit))
            stdinOpen = false; // started without a terminal: run until a signal
        if (controlFd >= 0 && (fds[2].revents & POLLIN)) {
            const int fd = ::accept4(controlFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                clients.push_back({fd, {}});
        }
        // fds[i + 3] belongs to clients[i]. A client accepted in this round has no slot yet, and
        // the bound on fds.size() skips it until the next poll.
        for (std::size_t i = 0; i + 3 < fds.size() && i < clients.size(); ++i)
            if (fds[i + 3].revents && !readCommands(clients[i].fd, clients[i].pending, control, clients[i].fd, quit)) {
                ::close(clients[i].fd);
                clients[i].fd = -1;
            }
        // Closed clients are removed only after the loop, so the indexes stay matched while it
        // runs.
        std::erase_if(clients, [](const ControlClient& c) { return c.fd < 0; });
    }
    for (const ControlClient& c : clients)
        ::close(c.fd);
    if (controlFd >= 0) {
        ::close(controlFd);
        ::unlink(o.controlSocket.c_str());
    }
    return 0;
}

// Sends one control command to a running simulator's socket and prints its answer, up to its
// closing "OK" or "ERROR" line; 0 for OK.
int sendCommand(const std::string& path, const std::string& command)
{
    sockaddr_un addr{};
    // The server splits commands at newlines, so a command containing one would run as several.
    if (path.size() >= sizeof addr.sun_path || command.find('\n') != std::string::npos) {
        std::cerr << "dxpsim: bad socket path or command\n";
        return 2;
    }
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        std::cerr << "dxpsim: cannot reach " << path << ": " << std::strerror(errno) << "\n";
        if (fd >= 0)
            ::close(fd);
        return 1;
    }
    const std::string line = command + "\n";
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        ::close(fd);
        return 1;
    }
    std::string answer;
    int rc = 1;
    char buffer[1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(n));
        // The answer ends with its status line.
        const bool ok = answer == "OK\n" || answer.ends_with("\nOK\n");
        // The search starts before the final newline to find where the last line begins. For
        // example, in "x\nERROR bad\n" (12 bytes) the search from index 10 finds the newline at
        // index 1, so lastLine is "ERROR bad\n".
        const auto last = answer.rfind('\n', answer.size() >= 2 ? answer.size() - 2 : 0);
        const std::string lastLine = answer.substr(last == std::string::npos || answer.size() < 2 ? 0 : last + 1);
        if (!answer.empty() && answer.back() == '\n' && (ok || lastLine.starts_with("ERROR"))) {
            rc = ok ? 0 : 1;
            break;
        }
    }
    ::close(fd);
    // Whatever arrived is printed even when the connection closed before a status line; rc then
    // stays 1.
    std::cout << answer;
    return rc;
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly "--send SOCKET COMMAND" is a client run; nothing is blocked or parsed then.
    if (argc == 4 && std::string(argv[1]) == "--send")
        return sendCommand(argv[2], argv[3]);
    // Blocked before the server starts its threads, which inherit the mask: a stop signal that one
    // of them took would end the program at once, leaving the control socket behind.
    const sigset_t signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    Options o;
    if (!parseArgs(argc, argv, o)) {
        std::cerr << kUsage;
        return 2;
    }
    std::string error;
    auto device = makeDevice(o.family, o, error);
    if (!device) {
        std::cerr << "dxpsim: " << error << "\n";
        return 1;
    }
    // An entry must look like "01:MPT17x", with the colon at index 2. An empty error means the
    // form itself was wrong, and the message then shows the expected form.
    for (const std::string& sub : o.subDevices) {
        const auto colon = sub.find(':');
        auto behind = colon == 2 ? makeDevice(sub.substr(3), o, error) : nullptr;
        if (!behind) {
            std::cerr << "dxpsim: --sub " << sub << ": " << (error.empty() ? "use CH:FAMILY" : error) << "\n";
            return 1;
        }
        device->addSubDevice(sub.substr(0, 2), std::move(behind));
    }
    // The I/O demo adjusts the device while main still owns it, before the server takes it.
    if (o.ioDemo)
        SimIoDemo::prepareDevice(*device);
    // Moving the unique_ptr moves only the pointer, so this reference still names the device the
    // server now holds. openTransports reads it before start, while no server thread is running.
    const SimDevice& model = *device;
    SimServer server(std::move(device), o.server);
    if (!openTransports(server, o, model, error)) {
        std::cerr << "dxpsim: " << error << "\n";
        return 1;
    }
    // Opened after the transports, so a failure in either exits before start.
    const int controlFd = o.controlSocket.empty() ? -1 : listenControl(o.controlSocket, error);
    if (!o.controlSocket.empty() && controlFd < 0) {
        std::cerr << "dxpsim: " << error << "\n";
        return 1;
    }
    server.start();
    std::unique_ptr<SimIoDemo> ioDemo;
    if (o.ioDemo) {
        ioDemo = std::make_unique<SimIoDemo>(server);
        ioDemo->start();
    }
    std::cout << "dxpsim: " << o.family << " ready; type \"help\" for the control commands" << std::endl;
    const int rc = serve(server, o, controlFd, signals);
    // The I/O demo, which holds the server, is destroyed before the server stops.
    ioDemo.reset();
    server.stop();
    return rc;
}
