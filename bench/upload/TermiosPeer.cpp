/*
 * Replays a recorded upload over a serial pty as a bare termios client and times it.
 * replayWithTermios opens the host path, configure puts the port into raw mode at the given rate
 * and flushes it, then for each request writeAll pushes the bytes and readReply collects the reply
 * up to its stop byte. Bytes read past a stop byte wait in a pending buffer that carries over from
 * one exchange to the next. A run fails on the first write error, timeout or reply that doesn't
 * match; on success it holds the wall time of the exchanges and the characters sent both ways.
 */
#include "bench/upload/TermiosPeer.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace uploadbench {

namespace {

constexpr std::uint8_t kEtx = 0x03;
// A reply that has not ended by then is a failure of the run, not a slow reply.
constexpr int kReplyTimeoutMs = 3000;

// Maps the rates the bench uses to termios constants; any other rate yields B0, which configure
// refuses before any speed is set.
speed_t speedOf(int baud)
{
    switch (baud) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

// Owns the descriptor, so every early return in replayWithTermios closes the port; copying is
// deleted so it is closed only once.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Raw mode passes every byte through unchanged, and VMIN 1 with VTIME 0 makes read wait for at
// least one byte. The final flush discards bytes left on the line before the run, so the first
// reply read answers the first request.
bool configure(int fd, int baud, std::string& error)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        error = std::string("tcgetattr: ") + std::strerror(errno);
        return false;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = speedOf(baud);
    if (speed == B0 || ::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0
        || ::tcsetattr(fd, TCSANOW, &tio) != 0) {
        error = "cannot set " + std::to_string(baud) + " baud";
        return false;
    }
    ::tcflush(fd, TCIOFLUSH);
    return true;
}

// Loops because write may take only part of the buffer; an interrupted call is retried, while an
// error or a zero-byte write ends the run.
bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Everything up to and including the stop byte; what follows it in the same read stays for the next.
bool readReply(int fd, std::string& pending, std::string& reply)
{
    for (;;) {
        // Checked before waiting, so a reply already in pending from an earlier read returns at
        // once; e.g. pending "A<stop>B" yields reply "A<stop>" and leaves "B".
        if (const auto stop = pending.find(static_cast<char>(kEtx)); stop != std::string::npos) {
            reply = pending.substr(0, stop + 1);
            pending.erase(0, stop + 1);
            return true;
        }
        pollfd p{fd, POLLIN, 0};
        // A timeout (ready 0) or a poll error fails the reply. Each wait starts anew, so bytes
        // that trickle in can take longer than the timeout in all.
        const int ready = ::poll(&p, 1, kReplyTimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // Zero bytes, or an error other than an interrupt or a would-block, fails the reply.
        if (n <= 0)
            return false;
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

PeerRun replayWithTermios(const std::string& hostPath, int baud,
                          const std::vector<std::pair<std::string, std::string>>& exchanges)
{
    PeerRun run;
    // O_NOCTTY keeps the pty from becoming the process's controlling terminal.
    Fd fd(::open(hostPath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        run.failure = "cannot open " + hostPath + ": " + std::strerror(errno);
        return run;
    }
    if (!configure(fd.get(), baud, run.failure))
        return run;
    std::string pending;
    // Timing starts after opening and configuring, so it covers only the exchanges.
    const Clock::time_point started = Clock::now();
    for (const auto& [request, expected] : exchanges) {
        std::string reply;
        // An empty expected reply marks a request that got no answer; it is written, and the next
        // request follows at once.
        if (!writeAll(fd.get(), request) || (!expected.empty() && !readReply(fd.get(), pending, reply))) {
            run.failure = "no reply to a request";
            return run;
        }
        // The link dropped what came before the start byte; so does the comparison.
        if (!expected.empty() && reply.substr(reply.size() - std::min(reply.size(), expected.size())) != expected) {
            run.failure = "a reply differs from the one the link got";
            return run;
        }
        // Counts the whole reply as read, so any bytes ahead of the matched part are counted too.
        run.chars += static_cast<long long>(request.size() + reply.size());
    }
    run.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    run.ok = true;
    return run;
}

}  // namespace uploadbench
