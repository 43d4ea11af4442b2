/*
 * Runs a simulated device behind a pseudo-terminal, TCP clients and a UDP scan port, all served by
 * one poll thread. Each round, run reads the wake pipe, accepts clients, answers scans and reads
 * each link. Input goes through a frame decoder, or through the bus parser, into onTelegram.
 * There, drop settings, one-shot faults, scripted answers and the device decide the replies.
 * Replies are framed and queued on the link as timed chunks, and flush writes each chunk once it
 * is due. Public methods pass their work to that thread through call, which posts a task, wakes
 * the poll and waits. At the end of each round the counters that the wait methods block on are
 * published.
 */
#include "sim/SimServer.h"

#include "sim/SimConstants.h"
#include "sim/SimFrameDecoder.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

namespace sim {

namespace {

constexpr std::size_t kReadChunk = 4096;
constexpr int kMaxPollWaitMs = 500;

// Returns false when either fcntl fails. Callers ignore the result.
bool setNonBlocking(int fd)
{
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Sets the fd to -1 after closing, so a second call on the same fd does nothing.
void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Speeds that are not in the table give 0, so lineMatches reports a mismatch for them.
int baudOf(speed_t speed)
{
    static const std::pair<speed_t, int> table[] = {
        {B300, 300}, {B600, 600}, {B1200, 1200}, {B2400, 2400}, {B4800, 4800}, {B9600, 9600},
        {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200}};
    for (const auto& [s, b] : table)
        if (s == speed)
            return b;
    return 0;
}

// A baud rate that is not in the table falls back to B9600: 14400 opens the line at 9600.
speed_t speedOf(int baud)
{
    static const std::pair<int, speed_t> table[] = {
        {300, B300}, {600, B600}, {1200, B1200}, {2400, B2400}, {4800, B4800}, {9600, B9600},
        {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};
    for (const auto& [b, s] : table)
        if (b == baud)
            return s;
    return B9600;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The host must be a numeric IPv4 address. Port 0 lets the kernel choose, and boundPort reads the
// choice back.
bool bindTo(int fd, const std::string& host, int port, std::string& error)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
        error = "not an IPv4 address: " + host;
        return false;
    }
    const int one = 1;
    // SO_REUSEADDR has to be set before bind to take effect.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        error = "cannot bind " + host + ":" + std::to_string(port) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

int boundPort(int fd)
{
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    // If getsockname fails, the zeroed address gives port 0.
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

} // namespace

// One connection the device talks over: the pseudo-terminal master, or an accepted TCP client.
struct SimServer::Link {
    Link(int f, bool p, unsigned char start, unsigned char stop)
        : fd(f), pty(p), decoder(start, stop, kMaxTelegram), rxStart(start), rxStop(stop) {}
    int fd;
    bool pty;
    SimFrameDecoder decoder;
    unsigned char rxStart;
    unsigned char rxStop;
    // Chunks waiting to go out, in due order. lastDue is the due time of the newest chunk; zero
    // means nothing has been scheduled yet.
    std::deque<Chunk> out;
    Clock::time_point lastDue{};
    // A closed link is closed and removed at the end of the round in which it was marked.
    bool closed = false;
    bool dc1Seen = false;
    // busBuffer holds bus bytes not parsed yet. busPending holds replies waiting for the master's
    // next poll, one per poll.
    std::string busBuffer;
    std::deque<std::string> busPending;
    // A bus device told to take the terminal defaults keeps its bus line until it has answered its
    // return to operation ("11"); then it leaves the bus.
    bool busDefaultsArmed = false;
    bool busLeaveAfterReply = false;
};

SimServer::SimServer(std::unique_ptr<SimDevice> device, SimServerOptions options)
    : m_device(std::move(device)), m_options(std::move(options))
{
    // If the pipe cannot be made, start refuses to run.
    if (pipe(m_wake) == 0) {
        setNonBlocking(m_wake[0]);
        setNonBlocking(m_wake[1]);
    }
}

SimServer::~SimServer()
{
    // The thread is joined before any fd is closed, so the loop never polls a closed descriptor.
    stop();
    for (auto& link : m_links)
        closeFd(link->fd);
    closeFd(m_listenFd);
    closeFd(m_udpFd);
    closeFd(m_ptySlaveFd);
    closeFd(m_wake[0]);
    closeFd(m_wake[1]);
}

// listenTcp, listenUdp and openPty change the loop's state directly, not through call, so they are
// set up before start.
bool SimServer::listenTcp(const std::string& host, int port, std::string& error)
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0 || !bindTo(m_listenFd, host, port, error) || ::listen(m_listenFd, 8) != 0) {
        // An error already set by bindTo is kept. Only a socket or listen failure gets the errno
        // text.
        if (error.empty())
            error = std::string("cannot listen: ") + std::strerror(errno);
        closeFd(m_listenFd);
        return false;
    }
    setNonBlocking(m_listenFd);
    m_tcpPort = boundPort(m_listenFd);
    return true;
}

bool SimServer::listenUdp(const std::string& host, int port, SimNetConfig config, std::string& error)
{
    m_udpFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_udpFd < 0 || !bindTo(m_udpFd, host, port, error)) {
        if (error.empty())
            error = std::string("cannot open UDP: ") + std::strerror(errno);
        closeFd(m_udpFd);
        return false;
    }
    setNonBlocking(m_udpFd);
    m_udpPort = boundPort(m_udpFd);
    // The responder exists only after a successful bind, and readUdp ignores datagrams while it is
    // missing.
    m_scan = std::make_unique<SimScanResponder>(std::move(config));
    return true;
}

bool SimServer::openPty(std::string& error)
{
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || !ptsname(master)) {
        error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
        closeFd(master);
        return false;
    }
    m_ptyPath = ptsname(master);
    // The slave stays open for the server's lifetime. lineMatches reads the speed the client has
    // set on it from this fd.
    m_ptySlaveFd = ::open(m_ptyPath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (m_ptySlaveFd < 0 || tcgetattr(m_ptySlaveFd, &tio) != 0) {
        error = "cannot open " + m_ptyPath;
        closeFd(master);
        return false;
    }
    // Raw, so nothing the program writes is echoed back to it as if the device had sent it.
    cfmakeraw(&tio);
    cfsetispeed(&tio, speedOf(m_device->lineSettings().baud));
    cfsetospeed(&tio, speedOf(m_device->lineSettings().baud));
    tcsetattr(m_ptySlaveFd, TCSANOW, &tio);
    setNonBlocking(master);
    // The master is polled like any link, with pty set. It starts with the receive markers from
    // the options.
    m_links.push_back(std::make_unique<Link>(master, true, m_options.rxStart, m_options.rxStop));
    return true;
}

bool SimServer::start()
{
    if (m_running || m_wake[0] < 0)
        return false;
    // m_stopping is cleared before the thread starts, so a stop from an earlier run does not end
    // the new loop at once.
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
    m_running = true;
    return true;
}

void SimServer::stop()
{
    if (!m_running)
        return;
    m_stopping = true;
    const char byte = 1;
    // The byte only wakes poll; the loop checks m_stopping at the top of its next round. A full
    // pipe already wakes it, so the write result is ignored.
    [[maybe_unused]] const auto n = ::write(m_wake[1], &byte, 1);
    m_thread.join();
    m_running = false;
}

void SimServer::call(std::function<void()> task)
{
    // Before the start, and from inside a task (a device action calling back), run at once.
    if (!m_running || std::this_thread::get_id() == m_thread.get_id()) {
        task();
        return;
    }
    // The task is captured by reference. That works because this call waits until the loop has run
    // it.
    std::promise<void> done;
    auto finished = done.get_future();
    {
        std::lock_guard<std::mutex> lock(m_taskMutex);
        m_tasks.push_back([&task, &done] {
            task();
            done.set_value();
        });
    }
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(m_wake[1], &byte, 1);
    finished.wait();
}

void SimServer::runTasks()
{
    char drain[64];
    // Both pipe ends are non-blocking, so the read loop empties the pipe and stops at EAGAIN.
    while (::read(m_wake[0], drain, sizeof drain) > 0) {
    }
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(m_taskMutex);
        // Tasks run after the lock is released. A task posted while they run waits for the next
        // round, and its wake byte makes that round's poll return at once.
        tasks.swap(m_tasks);
    }
    for (auto& task : tasks)
        task();
}

int SimServer::pollTimeout() const
{
    const auto now = Clock::now();
    auto wait = std::chrono::milliseconds(kMaxPollWaitMs);
    // A chunk already due waits for POLLOUT instead, so a full socket never makes the loop spin.
    for (const auto& link : m_links)
        if (!link->out.empty() && link->out.front().due > now) {
            const auto due = std::chrono::duration_cast<std::chrono::milliseconds>(link->out.front().due - now);
            // The extra millisecond covers the truncation by duration_cast. A chunk due in 2.7 ms
            // gives a 3 ms wait, not a wake at 2 ms just before it is due.
            wait = std::min(wait, due + std::chrono::milliseconds(1));
        }
    return static_cast<int>(wait.count());
}

void SimServer::run()
{
    while (!m_stopping) {
        // The fixed entries come first and only when their fd is open. The index `i` below skips
        // them in the same order.
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}};
        if (m_listenFd >= 0)
            fds.push_back({m_listenFd, POLLIN, 0});
        if (m_udpFd >= 0)
            fds.push_back({m_udpFd, POLLIN, 0});
        const auto now = Clock::now();
        for (const auto& link : m_links) {
            const bool writable = !link->out.empty() && link->out.front().due <= now;
            fds.push_back({link->fd, static_cast<short>(POLLIN | (writable ? POLLOUT : 0)), 0});
        }
        // EINTR falls through to another round, while any other poll error ends the loop.
        if (::poll(fds.data(), fds.size(), pollTimeout()) < 0 && errno != EINTR)
            break;
        std::size_t i = 0;
        if (fds[i++].revents)
            runTasks();
        if (m_listenFd >= 0 && (fds[i++].revents & POLLIN))
            acceptClient();
        if (m_udpFd >= 0 && (fds[i++].revents & POLLIN))
            readUdp();
        // Links accepted in this round have no entry yet; `fds` covers the first ones only.
        const std::size_t polled = fds.size() - i;
        for (std::size_t k = 0; k < polled && k < m_links.size(); ++k)
            if (fds[i + k].revents & (POLLIN | POLLHUP | POLLERR))
                readLink(*m_links[k]);
        // Every link is flushed, not only those reported writable. A non-blocking write that
        // cannot proceed just leaves the chunk queued.
        for (auto& link : m_links)
            flush(*link);
        std::erase_if(m_links, [](const std::unique_ptr<Link>& l) {
            if (l->closed && l->fd >= 0)
                ::close(l->fd);
            return l->closed;
        });
        // Published last, so the waiters see this round's reads, writes and closes.
        notifyWaiters();
    }
}

void SimServer::notifyWaiters()
{
    // Counts only open TCP links. Unsent counts queued chunks, including those not due yet, not
    // bytes.
    const int links = static_cast<int>(std::count_if(m_links.begin(), m_links.end(),
                                                     [](const auto& l) { return !l->pty && !l->closed; }));
    std::size_t unsent = 0;
    for (const auto& link : m_links)
        unsent += link->closed ? 0 : link->out.size();
    {
        std::lock_guard<std::mutex> lock(m_waitMutex);
        // m_telegramCount changes on the loop thread without the lock, so waiters only read the
        // m_seenCount copy. Waiters are woken only when a value changed.
        if (links == m_tcpLinkCount && m_telegramCount == m_seenCount && unsent == m_unsentCount)
            return;
        m_tcpLinkCount = links;
        m_seenCount = m_telegramCount;
        m_unsentCount = unsent;
    }
    m_waitChanged.notify_all();
}

// Each wait returns false if `within` passes before the condition holds. The telegram count is a
// running total since construction, and powerCycle does not reset it.
bool SimServer::waitForTcpLinks(int count, std::chrono::milliseconds within)
{
    std::unique_lock<std::mutex> lock(m_waitMutex);
    return m_waitChanged.wait_for(lock, within, [&] { return m_tcpLinkCount >= count; });
}

bool SimServer::waitForTelegrams(std::size_t count, std::chrono::milliseconds within)
{
    std::unique_lock<std::mutex> lock(m_waitMutex);
    return m_waitChanged.wait_for(lock, within, [&] { return m_seenCount >= count; });
}

bool SimServer::waitUntilSent(std::chrono::milliseconds within)
{
    std::unique_lock<std::mutex> lock(m_waitMutex);
    return m_waitChanged.wait_for(lock, within, [&] { return m_unsentCount == 0; });
}

void SimServer::acceptClient()
{
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    const int one = 1;
    // TCP_NODELAY makes short replies go out at once and not wait to be merged.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const bool framed = m_options.tcpFramed;
    // With tcpFramed off, the client's decoder is built with zero markers, and frame sends its
    // replies raw.
    m_links.push_back(std::make_unique<Link>(fd, false, framed ? m_options.rxStart : 0, framed ? m_options.rxStop : 0));
}

void SimServer::readLink(Link& link)
{
    char buffer[kReadChunk];
    const ssize_t n = ::read(link.fd, buffer, sizeof buffer);
    if (n > 0) {
        handleInput(link, std::string(buffer, static_cast<std::size_t>(n)));
        return;
    }
    // End of file (0) on a TCP link closes it, and so does any error other than EAGAIN or EINTR.
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    // A pty master reads EIO while no client holds the slave; the line just goes quiet.
    if (!link.pty)
        link.closed = true;
}

void SimServer::readUdp()
{
    // One byte more than the limit, so an oversized datagram arrives longer than the limit and
    // answer rejects it, rather than being cut down to an accepted size.
    char buffer[kMaxUdpDatagram + 1];
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const ssize_t n = ::recvfrom(m_udpFd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
    if (n <= 0 || !m_scan)
        return;
    if (const auto reply = m_scan->answer(std::string(buffer, static_cast<std::size_t>(n))))
        ::sendto(m_udpFd, reply->data(), reply->size(), 0, reinterpret_cast<sockaddr*>(&from), len);
}

bool SimServer::lineMatches() const
{
    // The check applies only with enforceLine set and a pty open. Otherwise any line settings are
    // accepted.
    if (!m_options.enforceLine || m_ptySlaveFd < 0)
        return true;
    termios tio{};
    if (tcgetattr(m_ptySlaveFd, &tio) != 0)
        return false;
    const SimLineSettings line = m_device->lineSettings();
    if (m_clientFormatSource) {
        SimLineSettings client;
        // A format source has priority over the set format string. Its text must parse, and the
        // baud, format and stop bits must all match: a client at 19200 against a 9600 device
        // fails.
        return SimLineSettings::parse(m_clientFormatSource(), client) && baudOf(cfgetospeed(&tio)) == line.baud
            && client.format() == line.format() && client.stopBits == line.stopBits;
    }
    // With no client format set, the device's own format is assumed, so only the baud is compared.
    const std::string format = m_clientFormat.empty() ? line.format() : m_clientFormat;
    return baudOf(cfgetospeed(&tio)) == line.baud && format == line.format();
}

bool SimServer::busActive() const
{
    // A device in terminal defaults leaves the bus even when a bus address is configured.
    return !m_options.busAddress.empty() && !m_device->terminalDefaults();
}

void SimServer::handleInput(Link& link, const std::string& bytes)
{
    if (link.pty) {
        if (m_ptyDead || !lineMatches()) {
            // Input on a dead or mismatched line is thrown away, along with any partial frame, so
            // it cannot join the bytes that come after it.
            link.decoder.reset();
            link.busBuffer.clear();
            return;
        }
        if (busActive()) {
            handleBus(link, bytes);
            return;
        }
        // Terminal defaults talk STX/ETX whatever the device's own framing.
        const bool defaults = m_device->terminalDefaults();
        const unsigned char start = defaults ? kStx : m_options.rxStart;
        const unsigned char stop = defaults ? kEtx : m_options.rxStop;
        if (start != link.rxStart || stop != link.rxStop) {
            // Rebuilding the decoder discards any partial frame in the old framing.
            link.decoder = SimFrameDecoder(start, stop, kMaxTelegram);
            link.rxStart = start;
            link.rxStop = stop;
        }
    }
    std::string input = bytes;
    // Until the first DC1 on the pty, input is ignored. The DC1 and everything before it are
    // dropped, once per link until powerCycle.
    if (link.pty && m_options.requireDc1 && !link.dc1Seen) {
        const auto dc1 = input.find(static_cast<char>(kDc1));
        if (dc1 == std::string::npos)
            return;
        link.dc1Seen = true;
        input.erase(0, dc1 + 1);
    }
    const SimFrameDecoder::Result result = link.decoder.feed(input);
    // Each frame too long for the decoder gets one framed error reply.
    for (int i = 0; i < result.overlong; ++i)
        schedule(link, frame(link, kReplyErr), Millis(0), true);
    for (const std::string& telegram : result.telegrams) {
        // A drop in onTelegram closes a TCP link, so the rest of this read is not answered.
        if (link.closed)
            break;
        onTelegram(link, telegram, false);
    }
}

// Bus protocol: address + RS polls a device; address + STX + data + ETX selects it.
void SimServer::handleBus(Link& link, const std::string& bytes)
{
    link.busBuffer += bytes;
    std::string& b = link.busBuffer;
    const std::string& own = m_options.busAddress;
    std::size_t i = 0;
    const std::string confirm = std::string(1, static_cast<char>(kStx)) + kTerminalDefaultsOn + static_cast<char>(kEtx);
    // A token needs at least two address digits and a marker. Shorter leftovers stay in the buffer
    // for the next read.
    while (i + 3 <= b.size()) {
        // Armed for the terminal defaults, the device also takes their framed confirmation on the line.
        if (link.busDefaultsArmed && b.compare(i, confirm.size(), confirm) == 0) {
            m_received.push_back(kTerminalDefaultsOn);
            ++m_telegramCount;
            schedule(link, confirm, Millis(0), true);
            i += confirm.size();
            continue;
        }
        // Bytes that cannot start a token are skipped one at a time.
        if (!isDigit(b[i]) || !isDigit(b[i + 1])) {
            ++i;
            continue;
        }
        const std::string address = b.substr(i, 2);
        const auto marker = static_cast<unsigned char>(b[i + 2]);
        if (marker == kRs) {
            i += 3;
            if (address != own)
                continue;
            // A poll of our address with nothing queued gets EOT. Otherwise it gets one queued
            // reply as address + "0" + STX + reply + ETX. With address "05" and reply "X", that is
            // "050", STX, "X", ETX.
            if (link.busPending.empty()) {
                schedule(link, std::string(1, static_cast<char>(kEot)), Millis(0), false);
            } else {
                schedule(link, own + "0" + static_cast<char>(kStx) + link.busPending.front() + static_cast<char>(kEtx),
                         Millis(0), false);
                link.busPending.pop_front();
                // After the last reply owed once the operation telegram is answered, the device
                // switches to terminal defaults, and busActive is false from then on.
                if (link.busPending.empty() && link.busLeaveAfterReply) {
                    link.busDefaultsArmed = link.busLeaveAfterReply = false;
                    m_device->setTerminalDefaults(true);
                }
            }
        } else if (marker == kStx) {
            const auto end = b.find(static_cast<char>(kEtx), i + 3);
            // An unfinished selection stays in the buffer from its address on, and parsing resumes
            // there when more bytes arrive.
            if (end == std::string::npos)
                break;
            const std::string telegram = b.substr(i + 3, end - i - 3);
            i = end + 1;
            // Selections for other addresses are skipped whole. A telegram longer than
            // kMaxTelegram gets no reply.
            if (address == own && telegram.size() <= kMaxTelegram)
                onTelegram(link, telegram, true);
        } else {
            ++i;
        }
    }
    b.erase(0, i);
    // This cap keeps a stream that never completes a token from growing the buffer without limit.
    if (b.size() > 2 * kMaxTelegram)
        b.clear();
}

void SimServer::onTelegram(Link& link, const std::string& telegram, bool viaBus)
{
    // When the log is full, its older half is dropped at once.
    if (m_received.size() >= kMaxReceivedLog)
        m_received.erase(m_received.begin(), m_received.begin() + kMaxReceivedLog / 2);
    m_received.push_back(telegram);
    ++m_telegramCount;
    const bool dropEach = m_dropEach > 0;
    // dropLinkAfter(3) counts down 2, 1, 0 and drops on the third telegram. A prefix drop happens
    // once and is then cleared. dropEach drops that many telegrams in a row. A dropped telegram is
    // still logged and counted.
    const bool dropHere = (m_dropAfter > 0 && --m_dropAfter == 0)
        || (!m_dropOn.empty() && telegram.rfind(m_dropOn, 0) == 0);
    if (dropEach)
        --m_dropEach;
    if (dropHere || dropEach) {
        if (dropHere)
            m_dropOn.clear();
        dropLink(link);
        return;
    }
    // With no matching fault, takeFault returns Delay with 0 ms, the normal path.
    const PendingFault pending = takeFault(telegram);
    const std::pair<SimFault, int> fault{pending.kind, pending.delayMs};
    // The echo of a switch to or from the terminal defaults still travels the old way.
    const bool defaultsBefore = m_device->terminalDefaults();
    SimResponse response;
    switch (fault.first) {
    // Err, Busy and Silent answer without the device seeing the telegram. Silent sends nothing at
    // all.
    case SimFault::Err: response.replies = {kReplyErr}; break;
    case SimFault::Busy:
        response.replies = {telegram == kInvalidTestTelegram ? kReplyBusyAfterInvalid : kReplyBusy};
        break;
    case SimFault::Silent: break;
    case SimFault::SystemMessages:
        response = m_device->handle(telegram);
        // The fault's milliseconds are used here as a count, at least one. That many system
        // messages go ahead of the device's replies.
        response.replies.insert(response.replies.begin(), std::max(fault.second, 1), kMidTransferSystemMessage);
        break;
    default:
        // Scripted answers are looked up only on the normal, Delay and Split paths, and they
        // replace the device's answer.
        if (std::string scripted; takeScriptedAnswer(telegram, scripted)) {
            sendScripted(link, telegram, scripted, viaBus);
            return;
        }
        response = m_device->handle(telegram);
        break;
    }
    if (viaBus) {
        // A switch to terminal defaults made over the bus is undone at once. The link is armed, so
        // the device stays on the bus until the operation reply has been polled.
        if (!defaultsBefore && m_device->terminalDefaults()) {
            m_device->setTerminalDefaults(false);
            link.busDefaultsArmed = true;
        } else if (link.busDefaultsArmed && telegram == kModeOperation && !response.replies.empty()) {
            link.busLeaveAfterReply = true;
        }
        // On the bus, delays, splits and later replies are not timed. Everything waits in
        // busPending for polls.
        for (const std::string& r : response.replies)
            link.busPending.push_back(r);
        for (const SimResponse::Later& l : response.later)
            link.busPending.push_back(l.reply);
        return;
    }
    const Millis delay(fault.first == SimFault::Delay ? fault.second : 0);
    // Split uses its milliseconds as the pause between the halves, not as a delay.
    for (const std::string& reply : response.replies) {
        const std::string bytes = frame(link, reply, defaultsBefore);
        if (fault.first == SimFault::Split && bytes.size() > 1) {
            // Delay is zero for Split, so the first half is due at once. A 9-byte frame goes out
            // as 4 bytes, then 5 bytes after the pause.
            schedule(link, bytes.substr(0, bytes.size() / 2), delay, true);
            schedule(link, bytes.substr(bytes.size() / 2), fault.second > 0 ? Millis(fault.second) : kSplitPause, false);
        } else {
            schedule(link, bytes, delay, true);
        }
    }
    if (!link.pty)
        for (const std::string& line : response.binaryLines)
            schedule(link, line, kImageLinePause, false);
    for (const SimResponse::Later& l : response.later)
        schedule(link, frame(link, l.reply, defaultsBefore), Millis(l.delayMs), false);
}

bool SimServer::takeScriptedAnswer(const std::string& telegram, std::string& reply)
{
    const auto it = m_scripted.find(telegram);
    if (it == m_scripted.end() || it->second.replies.empty())
        return false;
    ScriptedAnswer& answer = it->second;
    // The n-th arrival gets the n-th reply, and the last one repeats: with {"A","B"} the answers
    // are A, B, B, ...
    reply = answer.replies[std::min(answer.arrivals, answer.replies.size() - 1)];
    ++answer.arrivals;
    // kOwnAnswer hands this arrival to the device, but it still uses up its place in the script.
    return reply != kOwnAnswer;
}

void SimServer::sendScripted(Link& link, const std::string& telegram, const std::string& reply, bool viaBus)
{
    std::vector<std::string> parts;
    // The reply is split at every '|' and empty parts are kept: "a||b" gives "a", "" and "b".
    for (std::size_t start = 0;;) {
        const std::size_t bar = reply.find('|', start);
        parts.push_back(reply.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    if (telegram == kAutoSetupState)
        for (const std::string& part : parts)
            if (part == kAutoSetupFinished)
                m_device->finishAutoSetup();
    if (viaBus) {
        for (const std::string& part : parts)
            link.busPending.push_back(part);
        return;
    }
    // Off the bus, all parts are framed and go out together as one chunk.
    std::string bytes;
    for (const std::string& part : parts)
        bytes += frame(link, part);
    schedule(link, bytes, Millis(0), true);
}

SimServer::PendingFault SimServer::takeFault(const std::string& telegram)
{
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it)
        if (telegram.rfind(it->prefix, 0) == 0) {
            PendingFault fault = *it;
            m_faults.erase(it);
            return fault;
        }
    return PendingFault{SimFault::Delay, 0, {}};
}

std::string SimServer::frame(const Link& link, const std::string& text) const
{
    // This form frames by the device's current mode. onTelegram passes the mode from before the
    // telegram, so the echo of a switch keeps the old framing.
    return frame(link, text, m_device->terminalDefaults());
}

std::string SimServer::frame(const Link& link, const std::string& text, bool terminalDefaults) const
{
    // TCP links with tcpFramed off get the text unchanged.
    if (!link.pty && !m_options.tcpFramed)
        return text;
    const bool defaults = link.pty && terminalDefaults;
    const unsigned char start = defaults ? kStx : m_options.txStart;
    const unsigned char stop = defaults ? kEtx : m_options.txStop;
    std::string out;
    if (link.pty && m_options.ackPrefix && !defaults)
        out += static_cast<char>(kAck);
    // A zero marker means no byte is written for it.
    if (start)
        out += static_cast<char>(start);
    out += text;
    if (stop)
        out += static_cast<char>(stop);
    return out;
}

// An unframed client takes one receive as one reply, so replies keep a pause between them.
void SimServer::schedule(Link& link, const std::string& bytes, Millis delay, bool pauseBefore)
{
    // A chunk for a closed link, or one over the queue limit, is dropped without notice.
    if (link.closed || link.out.size() >= static_cast<std::size_t>(kMaxPendingOutputs))
        return;
    const auto now = Clock::now();
    // Measuring from the later of now and lastDue keeps chunks in order and makes delays add up.
    auto due = std::max(now, link.lastDue) + delay;
    // The first chunk on a link (lastDue still zero) goes out without the pause. If lastDue is
    // now+10 and the pause is 50 ms, a zero-delay chunk is due at now+60.
    if (pauseBefore && !link.pty && !m_options.tcpFramed && link.lastDue > Clock::time_point{})
        due = std::max(due, link.lastDue + m_options.unframedPause);
    link.out.push_back(Chunk{bytes, due});
    link.lastDue = due;
}

void SimServer::flush(Link& link)
{
    const auto now = Clock::now();
    while (!link.closed && !link.out.empty() && link.out.front().due <= now) {
        Chunk& chunk = link.out.front();
        const ssize_t n = link.pty ? ::write(link.fd, chunk.bytes.data(), chunk.bytes.size())
                                   : ::send(link.fd, chunk.bytes.data(), chunk.bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            // A pty write error only postpones the chunk; a TCP error other than EAGAIN or EINTR
            // closes the link.
            if (errno == EAGAIN || errno == EINTR || link.pty)
                return;
            link.closed = true;
            return;
        }
        // After a partial write the rest of the chunk stays at the front, and sending resumes in a
        // later round.
        chunk.bytes.erase(0, static_cast<std::size_t>(n));
        if (!chunk.bytes.empty())
            return;
        link.out.pop_front();
    }
}

void SimServer::dropLink(Link& link)
{
    // Queued replies are discarded, so nothing more is sent on a dropped link. The pty stays dead
    // until powerCycle.
    link.out.clear();
    if (link.pty)
        m_ptyDead = true; // a serial device cannot hang up: it falls silent until power returns
    else
        link.closed = true;
}

// The waiting tests count the injected bytes as unsent from the moment inject returns.
void SimServer::inject(const std::string& telegram)
{
    call([&] {
        for (auto& link : m_links) {
            // A bus-mode pty gets the telegram at its next poll. A dead pty gets nothing.
            if (link->pty && busActive())
                link->busPending.push_back(telegram);
            else if (!(link->pty && m_ptyDead))
                schedule(*link, frame(*link, telegram), Millis(0), true);
        }
        notifyWaiters();
    });
}

void SimServer::injectRaw(const std::string& bytes)
{
    call([&] {
        // The bytes go out exactly as given, with no framing and no bus queueing.
        for (auto& link : m_links)
            if (!(link->pty && m_ptyDead))
                schedule(*link, bytes, Millis(0), true);
        notifyWaiters();
    });
}

void SimServer::failNext(SimFault fault, int delayMs, const std::string& prefix)
{
    // Faults are matched first in, first out, and each one is used once. An empty prefix matches
    // any telegram.
    call([&] { m_faults.push_back(PendingFault{fault, delayMs, prefix}); });
}

void SimServer::scriptAnswers(const std::string& request, std::vector<std::string> replies)
{
    // Replaces any earlier script for the same request and starts its arrival count again from
    // zero.
    call([&] { m_scripted[request] = ScriptedAnswer{std::move(replies), 0}; });
}

void SimServer::clearScriptedAnswers()
{
    call([&] { m_scripted.clear(); });
}

void SimServer::dropLinkOn(const std::string& prefix)
{
    call([&] { m_dropOn = prefix; });
}

void SimServer::dropLinkAfter(int telegrams)
{
    // A negative count is stored as zero, which switches the drop off.
    call([&] { m_dropAfter = std::max(0, telegrams); });
}

void SimServer::dropEachLink(int requests)
{
    call([&] { m_dropEach = std::max(0, requests); });
}

void SimServer::powerCycle()
{
    // Resets the device and all fault and drop settings, and revives the pty. Scripts and the
    // received log are kept.
    call([&] {
        m_device->powerCycle();
        m_faults.clear();
        m_dropAfter = 0;
        m_dropOn.clear();
        m_dropEach = 0;
        m_ptyDead = false;
        for (auto& link : m_links) {
            link->out.clear();
            link->busPending.clear();
            link->busBuffer.clear();
            link->decoder.reset();
            link->dc1Seen = false;
            if (!link->pty)
                link->closed = true;
        }
    });
}

std::string SimServer::dumpState()
{
    std::string text;
    call([&] {
        text = m_device->dump();
        text += "faults=" + std::to_string(m_faults.size()) + "\ntcpLinks=";
        // Counts every TCP link still in the list, including ones marked closed, unlike
        // openTcpLinks.
        text += std::to_string(std::count_if(m_links.begin(), m_links.end(), [](const auto& l) { return !l->pty; }));
        text += "\n";
    });
    return text;
}

void SimServer::setClientFormat(const std::string& format)
{
    call([&] { m_clientFormat = format; });
}

void SimServer::setClientFormatSource(std::function<std::string()> source)
{
    // The source is called on the loop thread, from lineMatches, on every pty read.
    call([&] { m_clientFormatSource = std::move(source); });
}

void SimServer::withDevice(const std::function<void(SimDevice&)>& action)
{
    // The action runs on the loop thread, so the device is never used from two threads at once.
    call([&] { action(*m_device); });
}

std::vector<std::string> SimServer::receivedTelegrams()
{
    std::vector<std::string> copy;
    // The copy is made on the loop thread, so it matches one moment of the log.
    call([&] { copy = m_received; });
    return copy;
}

int SimServer::openTcpLinks()
{
    int count = 0;
    call([&] {
        count = static_cast<int>(std::count_if(m_links.begin(), m_links.end(),
                                               [](const auto& l) { return !l->pty && !l->closed; }));
    });
    return count;
}

} // namespace sim
