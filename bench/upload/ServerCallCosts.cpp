/*
 * Times calls of the port server's client against a pty whose master side plays the device.
 * measureServerCalls creates a client, opens the pty's slave path at the given baud with N,8,1,
 * then runs each call kRounds times, with a setup step before each round that lies outside the
 * timed span: nothing, an emptied line, or a reply already waiting. For the two request-and-reply
 * entries a thread answers every stop byte with kReply, and the median is reported instead of the
 * mean.
 */
#include "bench/upload/ServerCallCosts.h"

#include "portserver/client/CFanlinkClient.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace uploadbench {

namespace {

constexpr int kRounds = 50;
constexpr int kClientMain = 0;
constexpr int kChunk = 256;
constexpr int kFramedWaitMs = 10;
constexpr int kPollWaitMs = 1;
// kReply ends in kStopByte, the same byte that ends kRequest.
const QByteArray kReply("\x02" "3?AT0123456789\x03");
const QByteArray kRequest("\x02" "3?AT\x03");
constexpr std::uint8_t kStopByte = 0x03;
constexpr int kDevicePollMs = 20;
// The frame rules use the same first and last bytes as kRequest and kReply.
const fanlink::FrameRules kReplyRules{1000, 250, 0x02, kStopByte, 1000, false};

class Pty {
public:
    // If openpty fails m_path stays empty, which measureServerCalls takes as no pty.
    Pty()
    {
        char name[256] = {};
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0)
            m_path = name;
    }
    ~Pty()
    {
        if (m_master >= 0)
            ::close(m_master);
        if (m_slave >= 0)
            ::close(m_slave);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    const std::string& path() const { return m_path; }
    // The device side sends a reply, so that a read finds it waiting.
    void reply() { [[maybe_unused]] const auto n = ::write(m_master, kReply.constData(), kReply.size()); }
    // Throws away what the host side sent.
    void drain()
    {
        char buffer[kChunk];
        // Non-blocking only for the loop, so read returns at once when the master is empty; the
        // old flags are restored afterwards.
        const int flags = ::fcntl(m_master, F_GETFL);
        ::fcntl(m_master, F_SETFL, flags | O_NONBLOCK);
        while (::read(m_master, buffer, sizeof buffer) > 0) {
        }
        ::fcntl(m_master, F_SETFL, flags);
    }

    // Plays a device that answers every request (up to its stop byte) at once, until stopped.
    void answerRequests(const std::atomic<bool>& stop)
    {
        char buffer[kChunk];
        while (!stop) {
            pollfd readable{m_master, POLLIN, 0};
            // The 20 ms timeout lets the loop recheck stop, so stopping takes up to kDevicePollMs.
            if (::poll(&readable, 1, kDevicePollMs) <= 0)
                continue;
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            // One reply per stop byte seen: two requests in one read get two replies, and a
            // request split across reads is answered when its stop byte arrives.
            for (ssize_t i = 0; i < n; ++i)
                if (static_cast<std::uint8_t>(buffer[i]) == kStopByte)
                    reply();
        }
    }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
};

// before runs outside the timed span; the result is the total divided by kRounds.
double meanMs(const std::function<void()>& before, const std::function<void()>& call)
{
    std::chrono::steady_clock::duration total{};
    for (int i = 0; i < kRounds; ++i) {
        before();
        const auto start = std::chrono::steady_clock::now();
        call();
        total += std::chrono::steady_clock::now() - start;
    }
    return std::chrono::duration<double, std::milli>(total).count() / kRounds;
}

// For calls whose rare outliers on a loaded machine would swamp a mean.
double medianMs(const std::function<void()>& call)
{
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        call();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // With 50 times this is index 25, the upper of the two middle values.
    return times[times.size() / 2];
}

}  // namespace

std::vector<CallCost> measureServerCalls(const QDBusConnection& bus, int baud)
{
    Pty pty;
    fanlink::CFanlinkClient client(bus);
    // The pty path is checked before create runs; the settings string becomes, for instance,
    // "9600,N,8,1" at 9600 baud.
    if (pty.path().empty() || client.create().failed()
        || client.openStr(kClientMain, QString::fromStdString(pty.path()), QStringLiteral("%1,N,8,1").arg(baud)).failed())
        return {};
    // flag and got only receive the calls' outputs; no result is checked.
    bool flag = false;
    QByteArray got;
    const auto nothing = [] {};
    const auto emptyLine = [&] {
        // Clears both the server's buffer and what the host side wrote earlier, so writes and
        // empty reads start from an empty line.
        client.purge();
        pty.drain();
    };
    const auto replyWaiting = [&] {
        client.purge();
        pty.reply();
        QThread::msleep(1);  // the reply is in the server's buffer before the call
    };
    std::vector<CallCost> costs;
    costs.push_back({"IsOpen", meanMs(nothing, [&] { client.isOpen(flag); })});
    costs.push_back({"IsPortOwner", meanMs(nothing, [&] { client.isPortOwner(flag); })});
    costs.push_back({"Purge", meanMs(nothing, [&] { client.purge(); })});
    costs.push_back({"WriteStr of 6 characters", meanMs(emptyLine, [&] { client.writeStr(QByteArray("\x02" "3?AT\x03")); })});
    costs.push_back({"ReadStr 0 ms, 256, nothing there", meanMs(emptyLine, [&] { client.readStr(0, kChunk, got); })});
    costs.push_back({"ReadStr 1 ms, 256, nothing there", meanMs(emptyLine, [&] { client.readStr(kPollWaitMs, kChunk, got); })});
    costs.push_back({"ReadStr 10 ms, 1, reply there", meanMs(replyWaiting, [&] { client.readStr(kFramedWaitMs, 1, got); })});
    costs.push_back({"ReadStr 0 ms, 256, reply there", meanMs(replyWaiting, [&] { client.readStr(0, kChunk, got); })});
    costs.push_back({"ReadStr 10 ms, 256, reply there", meanMs(replyWaiting, [&] { client.readStr(kFramedWaitMs, kChunk, got); })});
    // A request and its reply with a device that answers at once: the link's request before, in
    // two calls, and now, in one. What each costs beyond the other is hand-overs.
    std::atomic<bool> stop{false};
    // Until this thread starts nothing answers a request, so the earlier reads see only replies
    // put there by replyWaiting.
    std::thread device([&] { pty.answerRequests(stop); });
    fanlink::FrameResult frame;
    QByteArray arrived;
    // Handles Qt events for up to kDevicePollMs each time the client calls it, and always returns
    // true.
    const auto pump = [] {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, kDevicePollMs);
        return true;
    };
    costs.push_back({"request and reply in two calls (median)", medianMs([&] {
                         client.purgeWriteStr(kRequest, arrived);
                         client.readFramed(kReplyRules, frame, pump);
                     })});
    costs.push_back({"request and reply in one call (median)", medianMs([&] {
                         // The empty lambda ignores whatever purgeWriteReadFramed passes to it.
                         client.purgeWriteReadFramed(kRequest, kReplyRules, [](const auto&, const auto&) {}, frame, pump);
                     })});
    // The device thread notices stop within kDevicePollMs, and join waits for that before the
    // client is released.
    stop = true;
    device.join();
    client.release();
    return costs;
}

}  // namespace uploadbench
