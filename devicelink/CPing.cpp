/*
 * Resolves the host, opens an ICMP socket through the platform helper, sends one echo request with
 * a per-call identifier and sequence 1, and polls for a matching reply until a deadline. Every
 * exit goes through the finish lambda, which stores the result, and its text with an optional
 * detail, in m_eLast and m_sLastError.
 */
#include "devicelink/CPing.h"

#include "devicelink/LinkConstants.h"
#include "platform/IcmpEcho.h"
#include "platform/UniqueFd.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

constexpr std::size_t kReplyBuffer = 1500;

// The address of a dotted IPv4 text directly; otherwise the first IPv4 address of the name.
bool resolve(const GwString& host, in_addr& address)
{
    if (host.isEmpty())
        return false;
    // A valid dotted address is taken as it is, without a name lookup.
    if (::inet_pton(AF_INET, host.c_str(), &address) == 1)
        return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    // The AF_INET hint makes ai_addr a sockaddr_in; only the first address is used.
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return true;
}

std::uint16_t nextIdentifier()
{
    static std::atomic<unsigned> counter{0};
    // This is the process ID times 31 plus a per-process counter, cut to 16 bits: process 1000
    // gets 31001 on its first ping and 31002 on its second, so concurrent pings keep their replies
    // apart.
    return static_cast<std::uint16_t>(static_cast<unsigned>(::getpid()) * 31u + ++counter);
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
    // `raw` is handed to OpenSocket and later to IsEchoReply, so the reply is checked for the kind
    // of socket it came from.
    platform::UniqueFd socket(platform::icmp::OpenSocket(raw));
    if (!socket.IsValid())
        return finish(Result::NoSocket, std::strerror(errno));
    const int ttl = devlink::kPingTtl;
    ::setsockopt(socket.Get(), IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);

    const std::uint16_t id = nextIdentifier();
    const std::uint16_t sequence = 1;
    const auto request = platform::icmp::EchoRequest(id, sequence);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = target;
    if (::sendto(socket.Get(), request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0)
        return finish(Result::SendFailed, std::strerror(errno));

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(devlink::kPingWaitMs);
    for (;;) {
        // The remaining time is worked out anew each round, so foreign replies and interrupted
        // polls never extend the wait past the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return finish(Result::NoAnswer);
        pollfd p{socket.Get(), POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        unsigned char reply[kReplyBuffer];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(socket.Get(), reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n <= 0)
            continue;
        // Only an echo reply from the target with this call's identifier and sequence ends the
        // wait; anything else is read and dropped.
        if (from.sin_addr.s_addr == target.s_addr && platform::icmp::IsEchoReply(reply, static_cast<std::size_t>(n), raw, id, sequence))
            return finish(Result::Answered);
    }
}
