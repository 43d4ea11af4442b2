#include "bench/upload/ServerCallCosts.h"

#include "portserver/client/CFanlinkClient.h"

#include <QThread>

#include <chrono>
#include <functional>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace uploadbench {

namespace {

constexpr int kRounds = 50;
constexpr int kClientMain = 0;
constexpr int kChunk = 256;
constexpr int kFramedWaitMs = 10;
constexpr int kPollWaitMs = 1;
const QByteArray kReply("\x02" "3?AT0123456789\x03");

class Pty {
public:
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
        const int flags = ::fcntl(m_master, F_GETFL);
        ::fcntl(m_master, F_SETFL, flags | O_NONBLOCK);
        while (::read(m_master, buffer, sizeof buffer) > 0) {
        }
        ::fcntl(m_master, F_SETFL, flags);
    }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
};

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

}  // namespace

std::vector<CallCost> measureServerCalls(const QDBusConnection& bus, int baud)
{
    Pty pty;
    fanlink::CFanlinkClient client(bus);
    if (pty.path().empty() || client.create().failed()
        || client.openStr(kClientMain, QString::fromStdString(pty.path()), QStringLiteral("%1,N,8,1").arg(baud)).failed())
        return {};
    bool flag = false;
    QByteArray got;
    const auto nothing = [] {};
    const auto emptyLine = [&] {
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
    client.release();
    return costs;
}

}  // namespace uploadbench
