/*
 * Builds ICMP echo requests and recognizes their replies. OpenSocket reports through raw which
 * kind of socket it got, and that flag must go on to IsEchoReply. The flag decides whether an IP
 * header is skipped and whether the identifier is compared.
 */
#include "platform/IcmpEcho.h"

#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>

namespace platform::icmp {

int OpenSocket(bool& raw)
{
    raw = false;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0)
        return fd;
    raw = true;
    return ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
}

std::uint16_t Checksum(const unsigned char* data, std::size_t size)
{
    std::uint32_t sum = 0;
    // Bytes are summed as big-endian 16-bit words, and an odd last byte counts as a high byte.
    // Carries fold back before the complement: 08 00 00 00 00 01 00 02 sums to 0x0803 and gives
    // 0xF7FC.
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2)
        sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

std::array<unsigned char, kEchoHeaderSize> EchoRequest(std::uint16_t id, std::uint16_t sequence)
{
    std::array<unsigned char, kEchoHeaderSize> request = {ICMP_ECHO, 0, 0, 0,
        static_cast<unsigned char>(id >> 8), static_cast<unsigned char>(id & 0xFF),
        static_cast<unsigned char>(sequence >> 8), static_cast<unsigned char>(sequence & 0xFF)};
    // The checksum field is still zero here, as the sum over the header requires.
    const std::uint16_t sum = Checksum(request.data(), request.size());
    request[2] = static_cast<unsigned char>(sum >> 8);
    request[3] = static_cast<unsigned char>(sum & 0xFF);
    return request;
}

bool IsEchoReply(const unsigned char* packet, std::size_t length, bool raw, std::uint16_t id, std::uint16_t sequence)
{
    if (raw) {
        if (length < sizeof(ip))
            return false;
        // The IP header length is the low nibble of the first byte, counted in 4-byte words: 0x45
        // gives 20 bytes.
        const std::size_t header = static_cast<std::size_t>(packet[0] & 0x0F) * 4;
        if (header < sizeof(ip) || length < header)
            return false;
        packet += header;
        length -= header;
    }
    if (length < kEchoHeaderSize || packet[0] != ICMP_ECHOREPLY || packet[1] != 0)
        return false;
    const std::uint16_t gotId = static_cast<std::uint16_t>(packet[4] << 8 | packet[5]);
    const std::uint16_t gotSequence = static_cast<std::uint16_t>(packet[6] << 8 | packet[7]);
    // Only the raw socket compares the identifier, because the kernel sets it on a datagram
    // socket.
    return gotSequence == sequence && (!raw || gotId == id);
}

}  // namespace platform::icmp
