/*
 * Sends one ICMP echo request to an IPv4 address and waits for the matching reply until a
 * deadline. The constructor only checks that an ICMP socket can be opened at all; each Ping opens
 * and closes its own socket.
 */
#include "imagetransfer/server/IcmpPing.h"

#include "imagetransfer/server/SocketHandle.h"
#include "platform/IcmpEcho.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr std::uint16_t kSequence = 1;
}  // namespace

CIcmpPing::CIcmpPing()
{
    bool raw = false;
    // The probe socket closes when the constructor ends; only whether it opened is kept.
    CSocketHandle probe(platform::icmp::OpenSocket(raw));
    m_bReady = probe.IsValid();
}

bool CIcmpPing::Ping(const std::string& address, int timeoutMs)
{
    if (!m_bReady)
        return false;
    sockaddr_in target {};
    target.sin_family = AF_INET;
    // Anything that is not a dotted IPv4 address fails here, before a socket is opened.
    if (::inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1)
        return false;
    bool raw = false;
    CSocketHandle fd(platform::icmp::OpenSocket(raw));
    if (!fd.IsValid())
        return false;
    const int ttl = 255;
    ::setsockopt(fd.Get(), IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
    // The low 16 bits of the process id tag this request; the reply check matches them together
    // with kSequence.
    const auto id = static_cast<std::uint16_t>(::getpid() & 0xffff);
    const auto request = platform::icmp::EchoRequest(id, kSequence);
    if (::sendto(fd.Get(), request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target) < 0)
        return false;
    // The time left is recomputed on each turn, so replies from other hosts or other echoes never
    // stretch the wait past timeoutMs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p {fd.Get(), POLLIN, 0};
        // A time-out (0) and an error (negative) both end with false.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            return false;
        unsigned char reply[1500];
        sockaddr_in from {};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(fd.Get(), reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n <= 0 || from.sin_addr.s_addr != target.sin_addr.s_addr)
            continue;
        if (platform::icmp::IsEchoReply(reply, static_cast<std::size_t>(n), raw, id, kSequence))
            return true;
    }
}
