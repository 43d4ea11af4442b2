// The Ethernet scan and IP configuration against the simulator on loopback (targets set in the
// settings store), against a scripted peer that checks the request's bytes, and the documents the
// configuration sends, read back by xmllint and by ElementTree.
#include "ProtocolTestSupport.h"
#include "platform/testing/TestPaths.h"

#include "devicelink/CEthernetScan.h"
#include "kit/GwClock.h"
#include "platform/SettingsStore.h"
#include "sim/SimServer.h"
#include "xml/CXmlParser.h"

#include <QProcess>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

namespace {

using prototest::ProtocolTest;

// The user text holds '&', '<', '>' and both kinds of quote, so the scan reply's escaping is
// tested on every scan. The other fields keep their SimNetConfig defaults.
sim::SimNetConfig DemoNet()
{
    sim::SimNetConfig net;
    net.userText = "Hall 3 & <north> \"A\" 'B'";
    return net;
}

class EthernetScanTest : public ProtocolTest {
protected:
    // The simulator is configured from the DXP73x family data and listens on port 0, so the system
    // picks a free UDP port. The scan is then pointed at whichever port was chosen.
    void StartSim(sim::SimNetConfig net = DemoNet())
    {
        std::string error;
        sim::SimDeviceConfig config;
        ASSERT_TRUE(sim::SimDeviceConfig::forFamily("DXP73x", std::string(DXP_SOURCE_DIR) + "/data", config, error)) << error;
        m_sim = std::make_unique<sim::SimServer>(sim::SimDevice::create(config, error));
        ASSERT_TRUE(m_sim->listenUdp("127.0.0.1", 0, std::move(net), error)) << error;
        ASSERT_TRUE(m_sim->start());
        PointScanAt(m_sim->udpPort());
    }
    // The scan's targets as a user sets them: in the settings store.
    static void PointScanAt(int port)
    {
        // The scan reads its targets, its device port and its local port from this store, so the
        // test writes them before each scan.
        const platform::SettingsStore store("Settings");
        store.writeString(enetscan::kSettingTargets, "127.0.0.1");
        store.writeDword(enetscan::kSettingPort, static_cast<std::uint32_t>(port));
        store.writeDword(enetscan::kSettingLocalPort, 0);
    }
    // A failed `Initialize` only fails the test; the scan still runs. Each slot of the array is
    // set to null after its pointer is moved into a unique_ptr, so every descriptor has exactly
    // one holder.
    static std::vector<std::unique_ptr<CEnetScanDescr>> Scan(bool* ok = nullptr)
    {
        CEthernetScan scan;
        EXPECT_TRUE(scan.Initialize());
        CDynEnetScanArray found;
        const bool result = scan.ScanNetwork(&found);
        if (ok)
            *ok = result;
        std::vector<std::unique_ptr<CEnetScanDescr>> out;
        for (int i = 0; i < found.size(); ++i) {
            out.emplace_back(found[i]);
            found[i] = nullptr;
        }
        return out;
    }

    // The scan's settings live in the settings store: each test has a store of its own.
    prototest::ScopedHomeDir m_configHome{"XDG_CONFIG_HOME"};
    std::unique_ptr<sim::SimServer> m_sim;
};

// Pairs a descriptor member with the simulator field that should feed it, so one loop can compare
// them all. The MAC address is not in the table and is checked on its own.
struct Field {
    GwString CEnetScanDescr::*descriptor;
    std::string sim::SimNetConfig::*device;
};
const Field kFields[] = {
    {&CEnetScanDescr::m_sIPAddress, &sim::SimNetConfig::ipAddress},
    {&CEnetScanDescr::m_sIPMask, &sim::SimNetConfig::ipMask},
    {&CEnetScanDescr::m_sIPGateway, &sim::SimNetConfig::ipGateway},
    {&CEnetScanDescr::m_sHostPortNo, &sim::SimNetConfig::hostPort},
    {&CEnetScanDescr::m_sHostModeClnEna, &sim::SimNetConfig::hostModeClientEnabled},
    {&CEnetScanDescr::m_sAuxPortNo, &sim::SimNetConfig::auxPort},
    {&CEnetScanDescr::m_sDeviceType, &sim::SimNetConfig::deviceType},
    {&CEnetScanDescr::m_sFirmwareVersion, &sim::SimNetConfig::firmwareVersion},
    {&CEnetScanDescr::m_sSerialNumber, &sim::SimNetConfig::serialNumber},
    {&CEnetScanDescr::m_sOrderNumber, &sim::SimNetConfig::orderNumber},
    {&CEnetScanDescr::m_sIPConfigDuration, &sim::SimNetConfig::ipConfigDuration},
    {&CEnetScanDescr::m_sModeToHandleIP, &sim::SimNetConfig::modeToHandleIp},
    {&CEnetScanDescr::m_sUserText, &sim::SimNetConfig::userText},
};

TEST_F(EthernetScanTest, ScanListsTheDeviceWithEveryField)
{
    StartSim();
    bool ok = false;
    const auto found = Scan(&ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(found.size(), 1u);
    const sim::SimNetConfig net = DemoNet();
    EXPECT_EQ(found[0]->m_sMacAddr.str(), "00:06:77:01:02:03");
    for (const Field& f : kFields)
        EXPECT_EQ(((*found[0]).*f.descriptor).str(), net.*f.device);
}

TEST_F(EthernetScanTest, ConfigurationChangesTheDeviceAndNothingElse)
{
    StartSim();
    auto found = Scan();
    ASSERT_EQ(found.size(), 1u);
    const std::unique_ptr<CEnetScanDescr> kept = std::move(found[0]);
    CEnetScanDescr& device = *kept;
    device.m_sIPAddress = "10.1.2.3";
    device.m_sUserText = "\" /><Item key=\"IPAddress\" value=\"1.2.3.4";
    // "0" is overwritten by the duration the device sends back.
    device.m_sIPConfigDuration = "0";
    {
        CEthernetScan scan;
        ASSERT_TRUE(scan.Initialize());
        EXPECT_TRUE(scan.ConfigIP(&device));
    }
    EXPECT_EQ(device.m_sIPConfigDuration.str(), "500");  // the device's own answer
    found = Scan();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->m_sIPAddress.str(), "10.1.2.3");
    EXPECT_EQ(found[0]->m_sUserText.str(), device.m_sUserText.str());
    // The mask was not changed in the descriptor, and it must not change on the device either.
    EXPECT_EQ(found[0]->m_sIPMask.str(), DemoNet().ipMask);
}

TEST_F(EthernetScanTest, RefusalAndSilenceAreFailures)
{
    sim::SimNetConfig refusing = DemoNet();
    // The simulator refuses with this reason, and the notice must quote it.
    refusing.refuseIpConfig = "address in use";
    StartSim(refusing);
    auto found = Scan();
    ASSERT_EQ(found.size(), 1u);
    found[0]->m_sIPConfigDuration = "0";
    {
        CEthernetScan scan;
        ASSERT_TRUE(scan.Initialize());
        EXPECT_FALSE(scan.ConfigIP(found[0].get()));
    }
    EXPECT_TRUE(anyBoxContains("IP-Config failed due to following error: address in use"));

    // Nobody at the target: the configuration is not confirmed, after exactly its deadline.
    found[0]->m_sMacAddr = "00:06:77:99:99:99";
    // The elapsed time is compared with the grace period alone, so an unparsable duration adds
    // nothing to the wait.
    found[0]->m_sIPConfigDuration = "not a number";
    CEthernetScan scan;
    ASSERT_TRUE(scan.Initialize());
    const long long start = GwClock::now_ms();
    EXPECT_FALSE(scan.ConfigIP(found[0].get()));
    EXPECT_EQ(GwClock::now_ms() - start, enetscan::kConfigGraceMs);
    EXPECT_TRUE(anyBoxContains(ErrorHandler::warning(enetscan::kMsgConfigUnconfirmed)));
}

TEST_F(EthernetScanTest, ADeviceAskingForMoreTimeMovesTheDeadline)
{
    // The simulator asks for 8000 ms while the descriptor offers 5000 ms. The wait measured on
    // GwClock must then be 18000 ms.
    sim::SimNetConfig slow = DemoNet();
    slow.ipConfigDuration = "8000";
    StartSim(slow);
    CEnetScanDescr device;
    device.m_sMacAddr = "00:06:77:01:02:03";
    device.m_sIPAddress = "10.9.9.9";
    device.m_sIPConfigDuration = "5000";
    CEthernetScan scan;
    ASSERT_TRUE(scan.Initialize());

    // The wait after the configuration keeps the program responsive; a scan asked for meanwhile
    // (here by a timer that fires during the wait) is refused, not run inside the other.
    static int s_nestedResult;
    s_nestedResult = -1;
    GwCore ticker(GwKind::Label, "TICKER", &m_frame);
    ticker.add_callback(GwCB_TIMER, [](GwCore* w, GwEvent*, const GwUD&) {
        // The timer stops itself, so the nested scan is tried only once.
        w->stop_timer();
        CEthernetScan nested(CEthernetScan::Endpoints{{"127.0.0.1"}, 9, 0});
        CDynEnetScanArray found;
        s_nestedResult = nested.Initialize() && nested.ScanNetwork(&found) ? 1 : 0;
        return 1;
    });
    ticker.start_timer(1000);

    const long long start = GwClock::now_ms();
    EXPECT_TRUE(scan.ConfigIP(&device));
    EXPECT_EQ(GwClock::now_ms() - start, 18000);
    EXPECT_EQ(s_nestedResult, 0);
}

TEST_F(EthernetScanTest, OnlyWellFormedRepliesToTheRequestAreListedInArrivalOrder)
{
    QProcess peer;
    // The peer prints its port on the first line and, after the scan, its verdict on the request
    // header.
    peer.start("/usr/bin/python3", {testpaths::Join(DXP_SOURCE_DIR, "/devicelink/tests/scan_peer.py")});
    ASSERT_TRUE(peer.waitForReadyRead(10000));
    const int port = QString::fromUtf8(peer.readLine()).trimmed().toInt();
    ASSERT_GT(port, 0);
    PointScanAt(port);
    const auto found = Scan();
    ASSERT_TRUE(peer.waitForFinished(10000));
    EXPECT_EQ(peer.readAll().trimmed().toStdString(), "header ok");
    // Of the peer's replies, only two are well formed. They are listed in the order they arrived,
    // with the user text already unescaped.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->m_sMacAddr.str(), "00:00:00:00:00:01");
    EXPECT_EQ(found[0]->m_sUserText.str(), "A & B");
    EXPECT_EQ(found[1]->m_sIPAddress.str(), "10.0.0.2");
}

TEST_F(EthernetScanTest, APortInUseFailsTheScanWithItsNumber)
{
    // Binding to port 0 on any address lets the system pick a free port. `getsockname` then
    // reveals that port, and the socket is kept open so the port stays taken.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    // The third endpoint value is the local port, which this socket already holds. Both
    // `Initialize` and the scan after it must fail.
    CEthernetScan scan(CEthernetScan::Endpoints{{"127.0.0.1"}, 9, port});
    EXPECT_FALSE(scan.Initialize());
    CDynEnetScanArray found;
    EXPECT_FALSE(scan.ScanNetwork(&found));
    ::close(fd);
    // The notice is formatted with the busy port's number.
    EXPECT_TRUE(anyBoxContains(ErrorHandler::GetStr(enetscan::kMsgPortUnusable, "Warnings", GwString::number(port))));
}

// Real broadcasts: run by scan_netns.sh inside a network namespace with a device on each of two
// segments; anywhere else it has nothing to scan.
TEST_F(EthernetScanTest, BroadcastReachesEverySegment)
{
    if (!qEnvironmentVariableIsSet("DXP_SCAN_NETNS"))
        GTEST_SKIP() << "runs inside the network namespace that scan_netns.sh builds";
    const platform::SettingsStore store("Settings");
    // An empty target list sends to the broadcast address, with the same port on both sides.
    store.writeString(enetscan::kSettingTargets, "");
    store.writeDword(enetscan::kSettingPort, enetscan::kPort);
    store.writeDword(enetscan::kSettingLocalPort, enetscan::kPort);
    bool ok = false;
    const auto found = Scan(&ok);
    EXPECT_TRUE(ok);  // the own broadcast came back
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->m_sDeviceType.str(), "DXP731");
    EXPECT_EQ(found[1]->m_sDeviceType.str(), "DXP731");
}

// A part may have one or two hex digits in either case. Exactly six parts separated by ':' are
// needed, and nothing may follow them. `mac` is compared only when parsing succeeds.
TEST(EnetScanDescr, MacAddressesAreSixHexNumbersUpToFF)
{
    struct {
        const char* text;
        bool ok;
        CEthernetScan::Mac bytes;
    } const cases[] = {
        {"0:6:1f:a:b:c", true, {0x00, 0x06, 0x1F, 0x0A, 0x0B, 0x0C}},
        {"00:06:77:01:02:03", true, {0x00, 0x06, 0x77, 0x01, 0x02, 0x03}},
        {"FF:FF:FF:FF:FF:FF", true, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"00:06:77:01:02", false, {}},
        {"00:06:77:01:02:03:04", false, {}},
        {"100:06:77:01:02:03", false, {}},
        {"00:06:77:01:02:0g", false, {}},
        {"00-06-77-01-02-03", false, {}},
        {"00:06:77:01:02:03 ", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        CEnetScanDescr d;
        d.m_sMacAddr = c.text;
        CEthernetScan::Mac mac{};
        EXPECT_EQ(d.GetMacAdrInHex(mac), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(mac, c.bytes) << c.text;
        }
    }
}

TEST(EnetScanDescr, ConfigurationDocumentIsEscapedAndReadsBackEverywhere)
{
    CEnetScanDescr plain;
    plain.m_sMacAddr = "00:06:77:01:02:03";
    plain.m_sIPAddress = "192.168.0.11";
    plain.m_sIPMask = "255.255.255.0";
    plain.m_sIPGateway = "0.0.0.0";
    plain.m_sHostPortNo = "2111";
    plain.m_sHostModeClnEna = "0";
    plain.m_sAuxPortNo = "2112";
    plain.m_sUserText = "demo";
    // A single space separates the items, and each item is a self-closing element ending in " />".
    EXPECT_EQ(plain.GetIPConfigXML().str(),
              "<?xml version=\"1.0\" ?><IPConfig MACAddr=\"00:06:77:01:02:03\">"
              "<Item key=\"IPAddress\" value=\"192.168.0.11\" /> <Item key=\"IPMask\" value=\"255.255.255.0\" /> "
              "<Item key=\"IPGateway\" value=\"0.0.0.0\" /> <Item key=\"HostPortNo\" value=\"2111\" /> "
              "<Item key=\"HostModeClnEna\" value=\"0\" /> <Item key=\"AuxPortNo\" value=\"2112\" /> "
              "<Item key=\"UserText\" value=\"demo\" /> </IPConfig>");

    QTemporaryDir dir;
    const char* const hostile[] = {
        "demo", "\" /><Item key=\"IPAddress\" value=\"1.2.3.4", "a & b < c > d 'e'", "&amp; &lol; ]]> <!-- x -->",
    };
    QStringList files;
    for (std::size_t i = 0; i < std::size(hostile); ++i) {
        CEnetScanDescr d;
        d.m_sMacAddr = plain.m_sMacAddr;
        d.m_sIPAddress = "10.0.0.1";
        d.m_sUserText = hostile[i];
        const std::string xml = d.GetIPConfigXML().str();
        kitbag::CXmlParser parser;  // read with our reader, the items are what was written
        // Each document is parsed back, and both the user text and the IP address must read
        // exactly as written. The markup inside the text must not have added an item.
        ASSERT_TRUE(parser.FillAndParse(xml));
        EXPECT_EQ(std::string(parser.GetValue("Item", "key", "UserText", "value")), hostile[i]);
        EXPECT_EQ(std::string(parser.GetValue("Item", "key", "IPAddress", "value")), "10.0.0.1");
        const QString path = dir.filePath(QString("ipconfig%1.xml").arg(i));
        std::ofstream(path.toStdString(), std::ios::binary) << xml;
        files << path;
    }
    QProcess lint;
    // `--noout` only checks well-formedness, and a non-zero exit code fails with the tool's
    // messages.
    lint.start("xmllint", QStringList{"--noout"} + files);
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    QProcess cross;
    // The second reader, run by `crosscheck.py` together with the `KITBAG_DUMP` tool, must accept
    // every file as well.
    cross.start("/usr/bin/python3",
                QStringList{testpaths::Join(DXP_SOURCE_DIR, "/xml/tools/crosscheck.py"), KITBAG_DUMP} + files);
    ASSERT_TRUE(cross.waitForFinished(30000));
    EXPECT_EQ(cross.exitCode(), 0) << cross.readAllStandardOutput().toStdString();

    CEnetScanDescr tooLong;  // a document one telegram cannot carry is never sent
    tooLong.m_sMacAddr = plain.m_sMacAddr;
    // Each '&' has to be escaped, which takes several characters. 990 of them therefore push the
    // document past what one telegram carries, and `ConfigIP` fails without sending.
    tooLong.m_sUserText = GwString(std::string(990, '&'));
    CEthernetScan scan(CEthernetScan::Endpoints{{"127.0.0.1"}, 9, 0});
    ASSERT_TRUE(scan.Initialize());
    EXPECT_FALSE(scan.ConfigIP(&tooLong));
}

} // namespace
