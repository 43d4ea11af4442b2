#include "imagetransfer/server/IcmpPing.h"

#include "imagetransfer/server/SocketHandle.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

int OpenIcmpSocket(bool& raw)
{
    raw = false;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        raw = fd >= 0;
    }
    return fd;
}

std::uint16_t Checksum(const unsigned char* data, std::size_t size)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2)
        sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return htons(static_cast<std::uint16_t>(~sum));
}

}  // namespace

CIcmpPing::CIcmpPing()
{
    bool raw = false;
    CSocketHandle probe(OpenIcmpSocket(raw));
    m_bReady = probe.IsValid();
}

bool CIcmpPing::Ping(const std::string& address, int timeoutMs)
{
    if (!m_bReady)
        return false;
    sockaddr_in target {};
    target.sin_family = AF_INET;
    if (::inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1)
        return false;
    bool raw = false;
    CSocketHandle fd(OpenIcmpSocket(raw));
    if (!fd.IsValid())
        return false;
    const int ttl = 255;
    ::setsockopt(fd.Get(), IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
    icmphdr request {};
    request.type = ICMP_ECHO;
    request.un.echo.id = htons(static_cast<std::uint16_t>(::getpid() & 0xffff));
    request.un.echo.sequence = htons(1);
    request.checksum = Checksum(reinterpret_cast<const unsigned char*>(&request), sizeof request);
    if (::sendto(fd.Get(), &request, sizeof request, 0, reinterpret_cast<sockaddr*>(&target), sizeof target) < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p {fd.Get(), POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            return false;
        unsigned char reply[1500];
        sockaddr_in from {};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(fd.Get(), reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n <= 0 || from.sin_addr.s_addr != target.sin_addr.s_addr)
            continue;
        std::size_t offset = 0;
        if (raw)  // a raw socket hands over the IP header too
            offset = static_cast<std::size_t>((reply[0] & 0x0f) * 4);
        if (static_cast<std::size_t>(n) < offset + sizeof(icmphdr))
            continue;
        icmphdr answer {};
        std::memcpy(&answer, reply + offset, sizeof answer);
        if (answer.type == ICMP_ECHOREPLY)
            return true;
    }
}
