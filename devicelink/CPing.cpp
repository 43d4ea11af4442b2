#include "devicelink/CPing.h"

#include "devicelink/LinkConstants.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::size_t kEchoHeader = 8;
constexpr std::size_t kReplyBuffer = 1500;

class Socket {
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

std::uint16_t checksum(const unsigned char* data, std::size_t length)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < length; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (length % 2)
        sum += static_cast<std::uint32_t>(data[length - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// The address of a dotted IPv4 text directly; otherwise the first IPv4 address of the name.
bool resolve(const GwString& host, in_addr& address)
{
    if (host.isEmpty())
        return false;
    if (::inet_pton(AF_INET, host.c_str(), &address) == 1)
        return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return true;
}

// An ICMP datagram socket where the system grants it to everybody, else a raw socket.
int openIcmpSocket(bool& raw)
{
    raw = false;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0)
        return fd;
    raw = true;
    return ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
}

std::uint16_t nextIdentifier()
{
    static std::atomic<unsigned> counter{0};
    return static_cast<std::uint16_t>(static_cast<unsigned>(::getpid()) * 31u + ++counter);
}

// Whether the packet is the echo reply to our request (a raw socket also sees every other ICMP
// packet of the machine, our own request on loopback included).
bool isOurReply(const unsigned char* packet, std::size_t length, bool raw, std::uint16_t id, std::uint16_t sequence)
{
    if (raw) {
        if (length < sizeof(ip))
            return false;
        const std::size_t header = static_cast<std::size_t>(packet[0] & 0x0F) * 4;
        if (header < sizeof(ip) || length < header)
            return false;
        packet += header;
        length -= header;
    }
    if (length < kEchoHeader || packet[0] != ICMP_ECHOREPLY || packet[1] != 0)
        return false;
    const std::uint16_t gotId = static_cast<std::uint16_t>(packet[4] << 8 | packet[5]);
    const std::uint16_t gotSequence = static_cast<std::uint16_t>(packet[6] << 8 | packet[7]);
    // A datagram socket's identifier is chosen by the kernel, which also sorts replies to it.
    return gotSequence == sequence && (!raw || gotId == id);
}

}  // namespace

const char* CPing::ResultText(Result result)
{
    switch (result) {
    case Result::Answered:
        return "";
    case Result::NoAnswer:
        return "No answer";
    case Result::UnknownHost:
        return "Unknown host";
    case Result::NoSocket:
        return "No ICMP socket allowed";
    case Result::SendFailed:
        return "Echo request could not be sent";
    }
    return "";
}

bool CPing::Execute(const GwString& host)
{
    return Ping(host) == Result::Answered;
}

CPing::Result CPing::Ping(const GwString& host)
{
    auto finish = [this](Result result, const GwString& detail = GwString()) {
        m_eLast = result;
        m_sLastError = ResultText(result);
        if (!detail.isEmpty())
            m_sLastError += ": " + detail;
        return result;
    };

    in_addr target{};
    if (!resolve(host, target))
        return finish(Result::UnknownHost, host);
    bool raw = false;
    Socket socket(openIcmpSocket(raw));
    if (socket.fd() < 0)
        return finish(Result::NoSocket, std::strerror(errno));
    const int ttl = devlink::kPingTtl;
    ::setsockopt(socket.fd(), IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);

    const std::uint16_t id = nextIdentifier();
    const std::uint16_t sequence = 1;
    unsigned char request[kEchoHeader] = {ICMP_ECHO, 0, 0, 0,
        static_cast<unsigned char>(id >> 8), static_cast<unsigned char>(id & 0xFF),
        static_cast<unsigned char>(sequence >> 8), static_cast<unsigned char>(sequence & 0xFF)};
    const std::uint16_t sum = checksum(request, sizeof request);
    request[2] = static_cast<unsigned char>(sum >> 8);
    request[3] = static_cast<unsigned char>(sum & 0xFF);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = target;
    if (::sendto(socket.fd(), request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0)
        return finish(Result::SendFailed, std::strerror(errno));

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(devlink::kPingWaitMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return finish(Result::NoAnswer);
        pollfd p{socket.fd(), POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        unsigned char reply[kReplyBuffer];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(socket.fd(), reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n <= 0)
            continue;
        if (from.sin_addr.s_addr == target.s_addr && isOurReply(reply, static_cast<std::size_t>(n), raw, id, sequence))
            return finish(Result::Answered);
    }
}
