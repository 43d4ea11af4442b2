#pragma once
// The test side of a link to the simulator: raw sockets and pseudo-terminals, nothing of the
// program's own connection classes. Every read waits for its event with a deadline.

#include "platform/UniqueFd.h"
#include "platform/testing/TestPaths.h"
#include "sim/SimServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace simtest {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

inline constexpr auto kDeadline = 3000ms;  // an answer that takes longer is missing
inline constexpr auto kQuiet = 300ms;      // how long silence must last to count as silence

inline std::string fixture(const std::string& name)
{
    return std::string(DXP_SOURCE_DIR) + "/sim/tests/fixtures/" + name;
}

inline std::string stx(const std::string& text) { return "\x02" + text + "\x03"; }

inline std::unique_ptr<sim::SimDevice> demoDevice(sim::SimDeviceConfig config = {})
{
    config.family = "Demo";
    config.profilePath = fixture("Demo.prf");
    config.defaultsPath = fixture("3PRF1");
    std::string error;
    auto device = sim::SimDevice::create(config, error);
    if (!device)
        throw std::runtime_error(error);
    return device;
}

class Peer {
public:
    explicit Peer(int fd) : m_fd(fd) {}

    static std::unique_ptr<Peer> tcp(int port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            return nullptr;
        }
        return std::make_unique<Peer>(fd);
    }

    // Opens the slave side of the simulator's pty raw at `baud`.
    static std::unique_ptr<Peer> serial(const std::string& path, speed_t baud)
    {
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        auto peer = std::make_unique<Peer>(fd);
        peer->setBaud(baud);
        return peer;
    }

    void setBaud(speed_t baud)
    {
        termios tio{};
        tcgetattr(m_fd.Get(), &tio);
        cfmakeraw(&tio);
        cfsetispeed(&tio, baud);
        cfsetospeed(&tio, baud);
        tcsetattr(m_fd.Get(), TCSANOW, &tio);
    }

    void send(const std::string& bytes) const
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd.Get(), bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                return;
            done += static_cast<std::size_t>(n);
        }
    }

    // Whatever one read returns within the deadline (an unframed client's view of a reply).
    std::string readChunk(std::chrono::milliseconds within = kDeadline)
    {
        if (!m_pending.empty())
            return std::exchange(m_pending, {});
        char buffer[8192];
        if (!readable(within))
            return {};
        const ssize_t n = ::read(m_fd.Get(), buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }

    // Bytes up to and including the first `stop`, or what came before the deadline.
    std::string readUntil(char stop, std::chrono::milliseconds within = kDeadline)
    {
        const auto deadline = Clock::now() + within;
        std::string got;
        while (true) {
            const auto at = m_pending.find(stop);
            if (at != std::string::npos) {
                got += m_pending.substr(0, at + 1);
                m_pending.erase(0, at + 1);
                return got;
            }
            got += std::exchange(m_pending, {});
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return got;
            m_pending = readChunk(left);
            if (m_pending.empty() && !readable(0ms) && Clock::now() >= deadline)
                return got;
        }
    }

    std::string readFramed(std::chrono::milliseconds within = kDeadline) { return readUntil('\x03', within); }

    std::string readBytes(std::size_t count, std::chrono::milliseconds within = kDeadline)
    {
        const auto deadline = Clock::now() + within;
        std::string got = std::exchange(m_pending, {});
        while (got.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                break;
            const std::string more = readChunk(left);
            if (more.empty() && Clock::now() >= deadline)
                break;
            got += more;
        }
        if (got.size() > count) {
            m_pending = got.substr(count);
            got.resize(count);
        }
        return got;
    }

    std::string request(const std::string& telegram) { send(stx(telegram)); return readFramed(); }

    // True when the peer sees nothing for the quiet period.
    bool quiet(std::chrono::milliseconds period = kQuiet) { return m_pending.empty() && !readable(period); }

    // True when the other side closed the link within the deadline.
    bool closedByPeer()
    {
        char byte;
        const auto deadline = Clock::now() + kDeadline;
        while (Clock::now() < deadline) {
            if (!readable(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())))
                return false;
            const ssize_t n = ::read(m_fd.Get(), &byte, 1);
            if (n <= 0)
                return true;
        }
        return false;
    }

private:
    bool readable(std::chrono::milliseconds within)
    {
        pollfd p{m_fd.Get(), POLLIN, 0};
        return ::poll(&p, 1, static_cast<int>(within.count())) > 0;
    }

    platform::UniqueFd m_fd;
    std::string m_pending;
};

// A started simulator of the test family on a free loopback port.
struct TcpSim {
    explicit TcpSim(sim::SimServerOptions options = {}, sim::SimDeviceConfig config = {})
        : server(demoDevice(config), options)
    {
        std::string error;
        if (!server.listenTcp("127.0.0.1", 0, error))
            throw std::runtime_error(error);
        server.start();
        peer = Peer::tcp(server.tcpPort());
    }
    sim::SimServer server;
    std::unique_ptr<Peer> peer;
};

} // namespace simtest
