#pragma once
// The device's side of the Ethernet scan and IP configuration: UDP datagrams of a 16-byte
// header and an XML payload. Pure datagram in, datagram out; the server does the socket work.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace sim {

struct SimNetConfig {
    std::array<std::uint8_t, 6> mac{0x00, 0x06, 0x77, 0x01, 0x02, 0x03};
    std::string ipAddress = "192.168.0.10";
    std::string ipMask = "255.255.255.0";
    std::string ipGateway = "0.0.0.0";
    std::string hostPort = "2111";
    std::string hostModeClientEnabled = "0";
    std::string auxPort = "2112";
    std::string deviceType = "DXP731";
    std::string firmwareVersion = "V1.23";
    std::string serialNumber = "12345678";
    std::string orderNumber = "1000001";
    std::string ipConfigDuration = "500";
    std::string modeToHandleIp = "0";
    std::string userText = "demo";
    std::string refuseIpConfig; // non-empty: the "Error" text of a refused configuration
    bool rawUserText = false;   // the user text goes out unescaped, as a sloppy device writes it
};

class SimScanResponder {
public:
    static constexpr std::uint8_t kScan = 16;
    static constexpr std::uint8_t kSetIp = 17;
    static constexpr std::uint8_t kReplyOffset = 128;

    explicit SimScanResponder(SimNetConfig config) : m_config(std::move(config)) {}

    // The reply datagram, or nothing when the device does not answer this one.
    std::optional<std::string> answer(const std::string& datagram);
    const SimNetConfig& config() const { return m_config; }

    std::string macText() const;
    std::string scanXml() const;
    static std::string header(std::uint8_t code, const std::array<std::uint8_t, 6>& mac, std::uint32_t id,
                              std::size_t payloadLength);

private:
    std::optional<std::string> configure(std::uint32_t id, const std::string& payload);

    SimNetConfig m_config;
};

} // namespace sim
