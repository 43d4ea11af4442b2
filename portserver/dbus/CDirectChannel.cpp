#include "portserver/dbus/CDirectChannel.h"

#include "portserver/core/CPortConnection.h"
#include "portserver/core/ChannelCodec.h"
#include "portserver/core/PortErrors.h"

#include <QDebug>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace fanlink {

namespace {

// Packets served in one turn of the event loop, so that a flooding client cannot starve the others.
constexpr int kPacketsPerTurn = 16;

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
}

CDirectChannel::~CDirectChannel()
{
    if (m_clientEnd >= 0)
        ::close(m_clientEnd);
}

int CDirectChannel::takeClientEnd()
{
    const int end = m_clientEnd;
    m_clientEnd = -1;
    return end;
}

void CDirectChannel::onReadable()
{
    static thread_local Bytes buffer(channel::kMaxPacket);
    for (int served = 0; m_socket && served < kPacketsPerTurn; ++served) {
        // MSG_TRUNC makes the length that of the whole packet, so an oversized one is seen as such.
        const ssize_t length = ::recv(m_socket->fd, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
        if (length < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (length <= 0)
            return shut();  // the client closed its end (or the socket failed)
        const auto size = static_cast<std::size_t>(length);
        std::optional<channel::Request> request;
        if (size <= buffer.size())
            request = channel::decodeRequest(std::span<const std::uint8_t>(buffer.data(), size));
        if (!request) {
            qWarning("The direct channel got a packet it cannot read (%zu bytes) and is closed.", size);
            return shut();
        }
        serve(std::move(*request));
    }
}

void CDirectChannel::serve(channel::Request request)
{
    std::shared_ptr<Socket> socket = m_socket;
    const std::uint32_t sequence = request.sequence;
    auto written = [socket, sequence](int result, Bytes arrived) {
        socket->send({channel::Op::PurgeWriteStr, sequence, result, std::move(arrived), {}});
    };
    auto read = [socket, sequence](int result, FrameResult frame) {
        socket->send({channel::Op::ReadFramed, sequence, result, {}, std::move(frame)});
    };
    switch (request.op) {
    case channel::Op::PurgeWriteStr: return m_connection.purgeWriteStr(request.text, std::move(written));
    case channel::Op::ReadFramed: return m_connection.readFramed(request.rules, std::move(read));
    case channel::Op::PurgeWriteReadFramed:
        return m_connection.purgeWriteReadFramed(request.text, request.rules, std::move(written), std::move(read));
    }
}

void CDirectChannel::shut()
{
    m_notifier.reset();
    m_socket.reset();
}

}  // namespace fanlink
