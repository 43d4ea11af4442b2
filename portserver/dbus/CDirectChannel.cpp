#include "portserver/dbus/CDirectChannel.h"

#include "portserver/core/CPortConnection.h"
#include "portserver/core/ChannelCodec.h"
#include "portserver/core/PortErrors.h"
#include "portserver/core/SerialBackend.h"
#include "portserver/serial/CCallQueue.h"

#include <QDebug>
#include <QPointer>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace fanlink {

namespace {

// Packets served in one turn of the event loop, so that a flooding client cannot starve the others.
constexpr int kPacketsPerTurn = 16;

// Whether the device may take the request as it stands; the connection answers the others (an
// argument it refuses, a read of nothing).
bool takenAsItIs(const channel::Request& request)
{
    switch (request.op) {
    case channel::Op::PurgeWriteStr: return true;
    case channel::Op::ReadFramed:
    case channel::Op::PurgeWriteReadFramed: return request.rules.valid();
    case channel::Op::ReadStr: return request.timeoutMs >= 0 && request.count > 0;
    }
    return false;
}

}  // namespace

struct CDirectChannel::Socket {
    explicit Socket(int descriptor) : fd(descriptor) {}
    ~Socket() { ::close(fd); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // One packet, whole or not at all; a client that went away just misses it.
    void send(const channel::Reply& reply) const
    {
        Bytes packet = channel::encodeReply(reply);
        if (packet.empty()) {
            // Larger than a packet may be (never for what a port buffers): the client learns of a
            // failure rather than waiting for an answer that cannot come.
            channel::Reply failure{reply.op, reply.sequence, kErrRead, {}, {}};
            packet = channel::encodeReply(failure);
        }
        ::send(fd, packet.data(), packet.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }

    const int fd;
};

namespace {

// The answers to one request, sent from whichever thread completes it.
struct Answers {
    PurgeWriteDone written;
    FrameDone read;
    ReadDone plainRead;
};

template <typename SocketPointer>
Answers answersTo(const SocketPointer& socket, std::uint32_t sequence)
{
    return {[socket, sequence](int result, Bytes arrived) {
                socket->send({channel::Op::PurgeWriteStr, sequence, result, std::move(arrived), {}});
            },
            [socket, sequence](int result, FrameResult frame) {
                socket->send({channel::Op::ReadFramed, sequence, result, {}, std::move(frame)});
            },
            [socket, sequence](int result, Bytes read) {
                socket->send({channel::Op::ReadStr, sequence, result, std::move(read), {}});
            }};
}

}  // namespace

CDirectChannel::CDirectChannel(CPortConnection& connection, QObject* parent)
    : QObject(parent), m_connection(connection)
{
    int ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        qWarning("The direct channel could not be made: %s", strerror(errno));
        return;
    }
    m_socket = std::make_shared<Socket>(ends[0]);
    m_clientEnd = ends[1];
    m_notifier = std::make_unique<QSocketNotifier>(ends[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &CDirectChannel::onReadable);
    m_connection.setPortChanged([this](SerialDevice* device) { onPortChanged(device); });
}

CDirectChannel::~CDirectChannel()
{
    m_connection.setPortChanged({});
    stopWatch();
    if (m_clientEnd >= 0)
        ::close(m_clientEnd);
}

int CDirectChannel::takeClientEnd()
{
    const int end = m_clientEnd;
    m_clientEnd = -1;
    return end;
}

bool CDirectChannel::readPackets(const Socket& socket, const std::function<void(channel::Request)>& dispatch)
{
    static thread_local Bytes buffer(channel::kMaxPacket);
    for (int served = 0; served < kPacketsPerTurn; ++served) {
        // MSG_TRUNC makes the length that of the whole packet, so an oversized one is seen as such.
        const ssize_t length = ::recv(socket.fd, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
        if (length < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return true;
        if (length <= 0)
            return false;  // the client closed its end (or the socket failed)
        const auto size = static_cast<std::size_t>(length);
        std::optional<channel::Request> request;
        if (size <= buffer.size())
            request = channel::decodeRequest(std::span<const std::uint8_t>(buffer.data(), size));
        if (!request) {
            qWarning("The direct channel got a packet it cannot read (%zu bytes) and is closed.", size);
            return false;
        }
        dispatch(std::move(*request));
    }
    return true;
}

void CDirectChannel::onReadable()
{
    if (m_socket && !readPackets(*m_socket, [this](channel::Request request) { serve(std::move(request)); }))
        shut();
}

void CDirectChannel::serve(channel::Request request)
{
    if (!m_socket)
        return;
    Answers answers = answersTo(m_socket, request.sequence);
    switch (request.op) {
    case channel::Op::PurgeWriteStr: return m_connection.purgeWriteStr(request.text, std::move(answers.written));
    case channel::Op::ReadFramed: return m_connection.readFramed(request.rules, std::move(answers.read));
    case channel::Op::PurgeWriteReadFramed:
        return m_connection.purgeWriteReadFramed(request.text, request.rules, std::move(answers.written),
                                                 std::move(answers.read));
    case channel::Op::ReadStr:
        return m_connection.read(request.timeoutMs, request.count, std::move(answers.plainRead));
    }
}

// The port's thread takes over the reading; this thread's notifier rests meanwhile.
void CDirectChannel::onPortChanged(SerialDevice* device)
{
    stopWatch();
    if (!device || !m_socket)
        return;
    m_notifier->setEnabled(false);
    if (device->watch(m_socket->fd, readOnDevice(*device)))
        m_watching = device;
    else
        m_notifier->setEnabled(true);
}

// Runs on the device's thread. This object outlives every run: it ends the watch, which waits for a
// run under way, before it goes; what it is handed is queued for its thread under a guard.
std::function<bool()> CDirectChannel::readOnDevice(SerialDevice& device)
{
    const QPointer<CDirectChannel> self(this);
    const std::shared_ptr<const Socket> socket = m_socket;
    const Requester requester = &m_connection;
    const auto toThisThread = [self](std::function<void(CDirectChannel&)> call) {
        CCallQueue::application()->post([self, call = std::move(call)] {
            if (self)
                call(*self);
        });
    };
    const auto dispatch = [&device, socket, requester, toThisThread](channel::Request request) {
        if (!device.ownedByOnDeviceThread(requester) || !takenAsItIs(request)) {
            // Refused or answered with its error there, as over the bus.
            return toThisThread([request = std::move(request)](CDirectChannel& channel) mutable {
                channel.serve(std::move(request));
            });
        }
        toThisThread([](CDirectChannel& channel) { channel.m_connection.touch(); });
        Answers answers = answersTo(socket, request.sequence);
        switch (request.op) {
        case channel::Op::PurgeWriteStr:
            return device.purgeWrite(requester, std::move(request.text), std::move(answers.written));
        case channel::Op::ReadFramed: return device.readFramed(requester, request.rules, std::move(answers.read));
        case channel::Op::PurgeWriteReadFramed:
            return device.purgeWriteReadFramed(requester, std::move(request.text), request.rules,
                                               std::move(answers.written), std::move(answers.read));
        case channel::Op::ReadStr:
            return device.read(requester, request.timeoutMs, request.count, std::move(answers.plainRead));
        }
    };
    return [socket, dispatch, toThisThread] {
        if (readPackets(*socket, dispatch))
            return true;
        toThisThread([](CDirectChannel& channel) { channel.shut(); });
        return false;
    };
}

void CDirectChannel::stopWatch()
{
    if (!m_watching)
        return;
    m_watching->unwatch(m_socket->fd);
    m_watching = nullptr;
    if (m_notifier)
        m_notifier->setEnabled(true);
}

void CDirectChannel::shut()
{
    stopWatch();
    m_notifier.reset();
    m_socket.reset();
}

}  // namespace fanlink
