// The Ethernet scan and IP configuration over UDP on loopback, from a raw datagram socket.
#include "SimTestPeer.h"

#include "sim/SimScanResponder.h"

#include <gtest/gtest.h>

using namespace simtest;

namespace {

// The broadcast MAC. Scan requests are addressed to it.
const std::array<std::uint8_t, 6> kAll{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// The demo device's MAC, the same one the descriptor shows as "00:06:77:01:02:03".
const std::array<std::uint8_t, 6> kDemoMac{0x00, 0x06, 0x77, 0x01, 0x02, 0x03};

struct UdpSim {
    UdpSim() : server(demoDevice())
    {
        std::string error;
        if (!server.listenUdp("127.0.0.1", 0, sim::SimNetConfig{}, error))
            throw std::runtime_error(error);
        server.start();
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(server.udpPort()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    ~UdpSim() { ::close(fd); }

    // Sends one datagram and waits up to `within` for one reply. On a timeout it returns an empty
    // string, which the silence checks compare with "" using `kQuiet`.
    std::string exchange(const std::string& datagram, std::chrono::milliseconds within = kDeadline)
    {
        ::send(fd, datagram.data(), datagram.size(), 0);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(within.count())) <= 0)
            return {};
        char buffer[6000];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }

    sim::SimServer server;
    int fd = -1;
};

} // namespace

TEST(SimScan, ScanIsAnsweredWithTheDescriptorUnderTheSameIdentifier)
{
    UdpSim sim;
    // Type 16 is a scan request with identifier 0x01020304 and no payload.
    const std::string reply = sim.exchange(sim::SimScanResponder::header(16, kAll, 0x01020304, 0));
    ASSERT_GT(reply.size(), 16u);
    const std::string xml = reply.substr(16);
    // The reply header has type 144, the device's own MAC, the same identifier and the XML length.
    EXPECT_EQ(reply.substr(0, 16), sim::SimScanResponder::header(144, kDemoMac, 0x01020304, xml.size()));
    // Bytes 2 and 3 hold the payload length, high byte first. For example, 600 bytes gives
    // 2*256+88.
    EXPECT_EQ(static_cast<unsigned char>(reply[2]) * 256 + static_cast<unsigned char>(reply[3]), int(xml.size()));
    // `rfind` at position 0 works as a starts-with test.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\"?><NetScanResult MACAddr=\"00:06:77:01:02:03\">"
                        "<Item key=\"IPAddress\" value=\"192.168.0.10\"/>", 0), 0u) << xml;
    EXPECT_NE(xml.find("<Item key=\"HostPortNo\" value=\"2111\"/>"), std::string::npos);
    EXPECT_LE(xml.size(), 1000u);
}

TEST(SimScan, IpConfigurationOnlyForItsOwnMac)
{
    UdpSim sim;
    const std::string doc = "<?xml version=\"1.0\" ?><IPConfig MACAddr=\"00:06:77:01:02:03\"><Item key=\"IPAddress\" "
                            "value=\"192.168.0.20\" /> <Item key=\"UserText\" value=\"line 4\" /></IPConfig>";
    std::array<std::uint8_t, 6> other = kDemoMac;
    other[5] = 0x04;
    // The target MAC differs only in its last byte, and that alone is enough for no reply.
    EXPECT_EQ(sim.exchange(sim::SimScanResponder::header(17, other, 7, doc.size()) + doc, kQuiet), "");
    const std::string reply = sim.exchange(sim::SimScanResponder::header(17, kDemoMac, 7, doc.size()) + doc);
    ASSERT_GT(reply.size(), 16u);
    // 145 is the reply type to an IP configuration, type 17.
    EXPECT_EQ(static_cast<unsigned char>(reply[0]), 145);
    EXPECT_NE(reply.find("<Item key=\"Success\" value=\"TRUE\"/>"), std::string::npos) << reply;
    // A later scan shows the new address and user text. The descriptor is rebuilt, not echoed, as
    // the "/>" without a space shows.
    const std::string scan = sim.exchange(sim::SimScanResponder::header(16, kAll, 8, 0));
    EXPECT_NE(scan.find("value=\"192.168.0.20\""), std::string::npos);
    EXPECT_NE(scan.find("<Item key=\"UserText\" value=\"line 4\"/>"), std::string::npos);
}

TEST(SimScan, ShortAndForeignDatagramsAreIgnored)
{
    UdpSim sim;
    // Three bytes are shorter than the 16-byte header.
    EXPECT_EQ(sim.exchange(std::string("\x10\x00\x00", 3), kQuiet), "");
    EXPECT_EQ(sim.exchange(sim::SimScanResponder::header(144, kAll, 1, 0), kQuiet), ""); // a reply, not a request
    // A proper scan after the ignored datagrams still gets a reply.
    EXPECT_FALSE(sim.exchange(sim::SimScanResponder::header(16, kAll, 2, 0)).empty());    // still alive
}

TEST(SimScan, RefusedConfigurationCarriesTheReason)
{
    sim::SimNetConfig config;
    config.refuseIpConfig = "address in use";
    // The responder is used directly, with no socket. `answer` gives an empty result when there is
    // nothing to send back.
    sim::SimScanResponder responder(config);
    const std::string doc = "<IPConfig MACAddr=\"00:06:77:01:02:03\"></IPConfig>";
    const auto reply = responder.answer(sim::SimScanResponder::header(17, kDemoMac, 9, doc.size()) + doc);
    ASSERT_TRUE(reply);
    // The reason in `refuseIpConfig` appears as an Error item right after Success FALSE.
    EXPECT_NE(reply->find("<Item key=\"Success\" value=\"FALSE\"/><Item key=\"Error\" value=\"address in use\"/>"),
              std::string::npos);
}
