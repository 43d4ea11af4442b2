/*
 * Carries bytes between a fresh host pty and the device fd on a background thread, holding each
 * byte back until a line of the set baud would have delivered it. open creates the host pty, opens
 * its slave and the device path, makes all three raw and non-blocking and creates the wake pipe;
 * start refuses until that pipe exists. Each pass of run polls the pipe and both inputs, queues
 * what arrives on the wire of its direction with a due time, then writes out whatever is due and
 * logs each written byte under m_logMutex for takeLog. stop writes to the pipe and joins the
 * thread.
 */
#include "bench/upload/LineEmulator.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace uploadbench {

namespace {

// At 9600 baud one character therefore takes 10/9600 s, about 1.04 ms.
constexpr int kBitsPerCharacter = 10;  // start bit, eight data bits, stop bit
constexpr int kReadChunk = 4096;
// The longest poll wait, also used when nothing is pending, so an idle loop still wakes every 100
// ms.
constexpr int kIdleWakeMicros = 100000;
// Its value is never read: any readable byte on the wake pipe ends run.
constexpr std::uint8_t kWakeStop = 1;

struct BaudCode {
    int baud;
    speed_t code;
};

constexpr BaudCode kBaudCodes[] = {{1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
                                   {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
                                   {230400, B230400}};

// Speed codes outside the table give 0, which hostBaud reports as unknown.
int baudOf(speed_t code)
{
    for (const BaudCode& entry : kBaudCodes)
        if (entry.code == code)
            return entry.baud;
    return 0;
}

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Raw mode is set only when the fd is a terminal (tcgetattr succeeds), and tcsetattr's result does
// not count; only setting O_NONBLOCK decides the return value.
bool makeRawNonBlocking(int fd)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(fd, TCSANOW, &tio);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

// One direction of the cable: bytes waiting for the moment a real line would have delivered them.
struct LineEmulator::Wire {
    struct Pending {
        LineByte byte;
        Clock::time_point due;
    };
    std::deque<Pending> pending;
    Clock::time_point freeAt{};  // the line is busy with earlier bytes until then
};

LineEmulator::LineEmulator(int baud)
    : m_nBaud(baud), m_toDevice(std::make_unique<Wire>()), m_toHost(std::make_unique<Wire>())
{
    // For baud 0 m_charTime stays zero, so carry gives each byte its arrival time as due time and
    // the next deliver passes it on.
    if (baud > 0)
        m_charTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
            static_cast<double>(kBitsPerCharacter) / baud));
}

LineEmulator::~LineEmulator()
{
    stop();
    closeFd(m_hostMaster);
    closeFd(m_hostSlave);
    closeFd(m_device);
    closeFd(m_wake[0]);
    closeFd(m_wake[1]);
}

bool LineEmulator::open(const std::string& devicePath, std::string& error)
{
    m_hostMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_hostMaster < 0 || ::grantpt(m_hostMaster) != 0 || ::unlockpt(m_hostMaster) != 0
        || !::ptsname(m_hostMaster)) {
        error = std::string("no pseudo-terminal for the host side: ") + std::strerror(errno);
        return false;
    }
    m_hostPath = ::ptsname(m_hostMaster);
    m_hostSlave = ::open(m_hostPath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    m_device = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_hostSlave < 0 || m_device < 0) {
        // When both opens fail the device path is named, and errno is the one left by the device
        // open.
        error = "cannot open " + (m_device < 0 ? devicePath : m_hostPath) + ": " + std::strerror(errno);
        return false;
    }
    if (!makeRawNonBlocking(m_hostSlave) || !makeRawNonBlocking(m_hostMaster) || !makeRawNonBlocking(m_device)
        || ::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("cannot set up the cable: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool LineEmulator::start()
{
    // A negative m_wake[0] means open did not get as far as the pipe, so no thread starts without
    // its stop channel.
    if (m_bRunning || m_wake[0] < 0)
        return false;
    m_thread = std::thread([this] { run(); });
    m_bRunning = true;
    return true;
}

void LineEmulator::stop()
{
    if (!m_bRunning)
        return;
    // The thread sees the byte on its next ppoll and returns; join waits for that.
    [[maybe_unused]] const auto n = ::write(m_wake[1], &kWakeStop, 1);
    m_thread.join();
    m_bRunning = false;
}

int LineEmulator::hostBaud() const
{
    termios tio{};
    // The slave fd held here belongs to the same terminal the port server opens by m_hostPath, so
    // its output speed is the one the server set.
    if (m_hostSlave < 0 || ::tcgetattr(m_hostSlave, &tio) != 0)
        return 0;
    return baudOf(::cfgetospeed(&tio));
}

std::vector<LineByte> LineEmulator::takeLog()
{
    // swap hands the log over and leaves m_log empty, so each byte is returned by exactly one
    // call.
    std::lock_guard<std::mutex> lock(m_logMutex);
    std::vector<LineByte> log;
    log.swap(m_log);
    return log;
}

void LineEmulator::run()
{
    for (;;) {
        pollfd fds[3] = {{m_wake[0], POLLIN, 0}, {m_hostMaster, POLLIN, 0}, {m_device, POLLIN, 0}};
        // The wait lasts until the earliest due byte, so bytes go out on time even when no new
        // input arrives.
        const int waitMicros = nextWakeMicros(*m_toDevice, *m_toHost);
        const timespec wait{waitMicros / 1000000, (waitMicros % 1000000) * 1000L};
        // An interrupted wait carries on with the pass; any other error ends the thread.
        if (::ppoll(fds, 3, &wait, nullptr) < 0 && errno != EINTR)
            return;
        // Stop wins over pending bytes: whatever is still queued is dropped undelivered.
        if (fds[0].revents & POLLIN)
            return;
        if (fds[1].revents & POLLIN)
            carry(m_hostMaster, *m_toDevice, true);
        if (fds[2].revents & POLLIN)
            carry(m_device, *m_toHost, false);
        // Delivery runs on every pass, whichever descriptor or timeout ended the wait.
        deliver(m_device, *m_toDevice);
        deliver(m_hostMaster, *m_toHost);
    }
}

void LineEmulator::carry(int from, Wire& wire, bool toDevice)
{
    std::uint8_t buffer[kReadChunk];
    // On EAGAIN or end of input n is -1 or 0 and nothing is queued.
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    const Clock::time_point now = Clock::now();
    for (ssize_t i = 0; i < n; ++i) {
        // A character starts when the line is free and arrives one character time later.
        const Clock::time_point start = std::max(now, wire.freeAt);
        wire.freeAt = start + m_charTime;
        // sent records when the byte was read, not when its character started on the line.
        wire.pending.push_back({LineByte{now, {}, buffer[i], toDevice}, wire.freeAt});
    }
}

void LineEmulator::deliver(int to, Wire& wire)
{
    const Clock::time_point now = Clock::now();
    std::string due;
    // freeAt never decreases, so each wire's queue is in due order and the scan can stop at the
    // first byte not yet due.
    for (const Wire::Pending& p : wire.pending) {
        if (p.due > now)
            break;
        due += static_cast<char>(p.byte.value);
    }
    if (due.empty())
        return;
    // A partial write removes only the bytes written; the rest stay at the front and go out on a
    // later pass.
    const ssize_t written = ::write(to, due.data(), due.size());
    if (written <= 0)
        return;  // the other side is full; the bytes stay due
    const Clock::time_point after = Clock::now();
    std::lock_guard<std::mutex> lock(m_logMutex);
    for (ssize_t i = 0; i < written; ++i) {
        LineByte byte = wire.pending.front().byte;
        // Every byte of one write gets the same delivered time, taken after the write returned.
        byte.delivered = after;
        m_log.push_back(byte);
        wire.pending.pop_front();
    }
}

int LineEmulator::nextWakeMicros(const Wire& a, const Wire& b) const
{
    Clock::time_point next = Clock::time_point::max();
    for (const Wire* wire : {&a, &b})
        if (!wire->pending.empty())
            next = std::min(next, wire->pending.front().due);
    // 0 comes back when the earliest byte is already overdue, so ppoll returns at once; the result
    // never exceeds kIdleWakeMicros.
    if (next == Clock::time_point::max())
        return kIdleWakeMicros;
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(next - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(micros, 0, kIdleWakeMicros));
}

}  // namespace uploadbench
