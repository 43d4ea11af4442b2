#pragma once
// CEthernetScan: finds the devices on the local Ethernet segments and gives one of them a new IP
// configuration, by UDP datagrams of a 16-byte header and an XML document.
//
// Trust boundary: every datagram on the port is outside input. Replies count only when they carry
// the identifier of the last request sent (and, with configured unicast targets, come from one of
// them); datagrams over 5000 bytes are dropped, payloads are taken by their length inside the
// datagram, and the XML is read by the bounded reader, a refused or truncated answer dropped whole.
//
// One socket bound to 0.0.0.0 receives the replies and the scan's own broadcast: on Linux a socket
// bound to a unicast address receives no broadcast. The request goes to 255.255.255.255 once per
// IPv4 interface that is up, broadcast-capable and not loopback, sent out of that interface, so
// that devices with foreign or wrong IP settings hear it too.

#include "devicelink/CEnetScanDescr.h"
#include "devicelink/EnetScanConstants.h"

#include <netinet/in.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CEthernetScan {
public:
    struct Endpoints {
        std::vector<std::string> targets;  // unicast IPv4 addresses; empty: broadcast
        int port = enetscan::kPort;
        int localPort = enetscan::kPort;   // 0: any free port
        // From the settings store ("Settings": ScanTargets, ScanPort, ScanLocalPort).
        static Endpoints FromSettings();
    };
    using Mac = std::array<std::uint8_t, 6>;

    CEthernetScan();
    explicit CEthernetScan(Endpoints endpoints);
    virtual ~CEthernetScan();
    CEthernetScan(const CEthernetScan&) = delete;
    CEthernetScan& operator=(const CEthernetScan&) = delete;

    // Opens and binds the socket and finds the interfaces; false (with Warnings 92) when the port
    // cannot be used.
    bool Initialize();
    // Appends a descriptor per device that answered within the collection time. True when the own
    // broadcast came back (or, with unicast targets, every send succeeded).
    bool ScanNetwork(CDynEnetScanArray* result);
    // Sends the descriptor's configuration to its MAC address and waits for the confirmation;
    // true only when the device confirmed.
    bool ConfigIP(CEnetScanDescr* descriptor);

    int BoundPort() const { return m_nBoundPort; }

protected:
    bool SendBroadcastTgm(std::uint8_t command, const Mac& mac, const std::uint8_t* payload, std::size_t length);
    // One datagram of ours into `buffer` (kMaxReceived bytes), waiting at most one slice and never
    // past `deadline` on the kit's clock; its length, 0 when none came.
    int ReceiveTgm(std::uint8_t* buffer, long long deadline);
    std::uint8_t EvaluateReceived(const std::uint8_t* datagram, int length) const;

private:
    struct LocalInterface {
        unsigned index = 0;
        in_addr address{};
    };

    bool SendTo(const sockaddr_in& to, const std::string& telegram, const LocalInterface* via);
    bool FromTarget(const sockaddr_in& source) const;
    bool WaitReadable(long long deadline);
    static std::string Payload(const std::uint8_t* datagram, int length);
    static std::uint32_t RandomId();

    Endpoints m_Endpoints;
    std::vector<sockaddr_in> m_aTargets;
    std::vector<LocalInterface> m_aLocal;
    int m_nSocket = -1;
    int m_nBoundPort = 0;
    std::uint32_t m_nRequestId = 0;     // of the next request
    std::uint32_t m_nLastSentId = 0;
    int m_nLastCommand = -1;
    CDynEnetScanArray* m_pResult = nullptr;

    static bool mg_bBusy;               // one scan or configuration at a time, program-wide
};
