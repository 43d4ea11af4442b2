#pragma once
// The ICMP echo ("ping") as both the device links and the image transfer send it: the socket, the
// request with its checksum, and the test whether a received packet is the reply to it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::icmp {

inline constexpr std::size_t kEchoHeaderSize = 8;

// An ICMP datagram socket where the system grants it to everybody, else a raw socket (raw is set);
// -1 when neither is allowed.
int OpenSocket(bool& raw);
// The Internet checksum of the bytes, in host order.
std::uint16_t Checksum(const unsigned char* data, std::size_t size);
// An echo request with the identifier and sequence number, checksum filled in.
std::array<unsigned char, kEchoHeaderSize> EchoRequest(std::uint16_t id, std::uint16_t sequence);
// Whether the packet is the echo reply to such a request. A raw socket hands over the IP header too
// and sees every ICMP packet of the machine (our own request on loopback included); a datagram
// socket's identifier is chosen by the kernel, which also sorts the replies to it.
bool IsEchoReply(const unsigned char* packet, std::size_t length, bool raw, std::uint16_t id,
                 std::uint16_t sequence);

}  // namespace platform::icmp
