// The device protocol over TCP, checked byte by byte from a raw socket.
#include "SimTestPeer.h"

#include <gtest/gtest.h>

using namespace simtest;

namespace {

// One request and its expected reply, both as bare text. `expectExchanges` frames each request
// through `request` and compares the reply with `stx(reply)`. A failure names the request and does
// not stop the remaining exchanges.
struct Exchange {
    const char* request;
    const char* reply;
};

void expectExchanges(Peer& peer, std::initializer_list<Exchange> exchanges)
{
    for (const Exchange& e : exchanges)
        EXPECT_EQ(peer.request(e.request), stx(e.reply)) << "request " << e.request;
}

} // namespace

TEST(SimTcpProtocol, IdentityAndGroupListInParametrisationMode)
{
    TcpSim sim;
    ASSERT_TRUE(sim.peer);
    // "11" is operating mode and "13" is parametrisation mode. The group list ends with a comma
    // after the last group.
    expectExchanges(*sim.peer, {{"11", "11"},
                                {"TST_IVLD", "ERR"},
                                {"13", "13"},
                                {"3?AQ", "3AQ73V1.2300"},
                                {"3?AP", "3AP00000LK,HS,GN,TF,EN,PI,DPb,DPc,"}});
}

// Each query is answered with the set telegram that would write the defaults from the "3PRF1"
// fixture. An unknown group gets "3ERR", with the mode digit, unlike the bare "ERR" of refused
// telegrams.
TEST(SimTcpProtocol, GroupQueriesAnswerWithTheSetTelegramOfTheDefaults)
{
    TcpSim sim;
    expectExchanges(*sim.peer, {{"13", "13"},
                                {"3?LK", "3LKX0100S4Y+05"},
                                {"3?HS", "3HSB6D1"},
                                {"3?GN", "3GN05"},
                                {"3?TF", "3TFS0D0A00Q03abc"},
                                {"3?EN", "3ENA192.168.0.10"},
                                {"3?DPc", "3DPcX020"},
                                {"3?ZZ", "3ERR"}});
}

TEST(SimTcpProtocol, WritesAreEchoedAndReadBackRefusedOnesChangeNothing)
{
    TcpSim sim;
    // A write of a single parameter keeps the group's other values, so "X2500" leaves "S4Y+05"
    // untouched. The final read-backs show only the accepted writes.
    expectExchanges(*sim.peer, {{"13", "13"},
                                {"3LKX2500", "3LKX2500"},           // single parameter
                                {"3?LK", "3LKX2500S4Y+05"},
                                {"3LKX0007S;Y-27", "3LKX0007S;Y-27"}, // whole group; ";" joined into the enumeration
                                {"3GN12", "3GN12"},
                                {"3LKX2501", "3ERR"},               // above the bound
                                {"3LKS9", "3ERR"},                  // not in the enumeration
                                {"3LKX0001Q", "3ERR"},              // text no code matches
                                {"3GN123", "3ERR"},                 // NONAME of the wrong length
                                {"3QQX1", "3ERR"},                  // unknown group
                                {"3?LK", "3LKX0007S;Y-27"},
                                {"3?GN", "3GN12"}});
}

TEST(SimTcpProtocol, GroupsTheProfileLacksAreListedAndAnswered)
{
    TcpSim sim;
    // A group the profile does not know is added at the end of the group list and is answered
    // exactly as given.
    sim.server.withDevice([](sim::SimDevice& d) { d.addExtraGroup("3XQA1B22"); });
    expectExchanges(*sim.peer, {{"13", "13"},
                                {"3?AP", "3AP00000LK,HS,GN,TF,EN,PI,DPb,DPc,XQ,"},
                                {"3?XQ", "3XQA1B22"}});
}

TEST(SimTcpProtocol, ParameterTelegramsOutsideTheirModeAreRefused)
{
    TcpSim sim;
    // In mode 11 the telegrams for modes 3, 4 and 8 get a bare ERR. In mode 13, telegrams for mode
    // 4 are refused too.
    expectExchanges(*sim.peer, {{"11", "11"},
                                {"3?LK", "ERR"},
                                {"3LKX0001", "ERR"},
                                {"4?ID", "ERR"},
                                {"8?PS", "ERR"},
                                {"13", "13"},
                                {"4?TX", "ERR"},
                                {"NONSENSE", "ERR"}});
}

TEST(SimTcpProtocol, PermanentFactoryAndPowerCycle)
{
    TcpSim sim;
    // "3EEW" saves 0200 permanently, and 0300 is written afterwards without being saved.
    expectExchanges(*sim.peer, {{"13", "13"}, {"3LKX0200", "3LKX0200"}, {"3EEW", "3EEW"}, {"3LKX0300", "3LKX0300"}});
    sim.server.powerCycle();
    // The power cycle closes the TCP connection, so the test reconnects on the same port.
    EXPECT_TRUE(sim.peer->closedByPeer());
    sim.peer = Peer::tcp(sim.server.tcpPort());
    expectExchanges(*sim.peer, {{"13", "13"},
                                {"3?LK", "3LKX0200S4Y+05"}, // the unsaved 0300 is gone
                                {"3DF", "3DF"},
                                {"3?LK", "3LKX0100S4Y+05"}});
}

TEST(SimTcpProtocol, ExternalMemoryAnswersAsTheDownloadExpects)
{
    // Each pass builds a fresh simulator, so the two configurations do not share state.
    for (const bool present : {false, true}) {
        sim::SimDeviceConfig config;
        config.externalMemory = present;
        TcpSim sim({}, config);
        // The reply to "8?PS" differs with memory present ("_100") or absent ("_102").
        expectExchanges(*sim.peer, {{"11", "11"}, {"18", "18"}, {"8?PS", present ? "8?PS_100" : "8?PS_102"}});
        expectExchanges(*sim.peer, {{"8EXT_W", present ? "8EXT_W" : "ERR"}});
    }
}

TEST(SimTcpProtocol, OperatingDataInMode14)
{
    sim::SimDeviceConfig camera;
    camera.id = "17";
    camera.camera = true;
    camera.deviceType = "MPT175     01";
    TcpSim sim({}, camera);
    EXPECT_EQ(sim.peer->request("14"), stx("14"));
    const std::string id = sim.peer->request("4?ID");
    // 26 bytes framed leave 24 of text, enough for the slices up to offset 23.
    ASSERT_GE(id.size(), 26u);
    const std::string text = id.substr(1, id.size() - 2);
    EXPECT_EQ(text.substr(0, 4), "4IDv");
    // The configured device type is placed from offset 10, so its "01" lands at 21 through 22.
    EXPECT_EQ(text.substr(10, 6), "MPT175");
    EXPECT_EQ(text.substr(21, 2), "01");
    expectExchanges(*sim.peer, {{"4TXuhello", "4TXuhello"},
                                {"4?TX", "4TXuhello                         "},
                                {"4RDDt", "4RDDt"},
                                {"4RIDt", "ERR"}});
}

TEST(SimTcpProtocol, UnframedRepliesComeOneReceiveEach)
{
    sim::SimServerOptions options;
    // Without framing, only the 500 ms pause separates replies, so each reply arrives in its own
    // read.
    options.tcpFramed = false;
    options.unframedPause = std::chrono::milliseconds(500);
    TcpSim sim(options);
    sim.peer->send("11");
    EXPECT_EQ(sim.peer->readChunk(), "11");
    sim.peer->send("2TRIGGER_ON"); // answered "11", then the echo: two receives, never one
    EXPECT_EQ(sim.peer->readChunk(), "11");
    EXPECT_EQ(sim.peer->readChunk(), "2TRIGGER_ON");
}

TEST(SimTcpProtocol, GarbageAndOverlongTelegramsNeverStopTheDevice)
{
    TcpSim sim;
    // The length is given explicitly because of the NUL byte. Bytes before any start byte are
    // dropped without a reply.
    sim.peer->send(std::string("\x00\xff garbage before any start byte", 32));
    EXPECT_TRUE(sim.peer->quiet());
    // A 100000-byte telegram is refused with ERR, and the connection stays open.
    sim.peer->send("\x02" + std::string(100000, 'A') + "\x03");
    EXPECT_EQ(sim.peer->readFramed(), stx("ERR"));
    sim.peer->send("\x02" "3?L\x02" "11\x03"); // a start byte begins the telegram anew
    EXPECT_EQ(sim.peer->readFramed(), stx("11"));
    EXPECT_EQ(sim.peer->request("11"), stx("11"));
}

TEST(SimTcpProtocol, GatewayChannelRoutesToTheDeviceBehindIt)
{
    TcpSim sim;
    sim::SimDeviceConfig behind;
    behind.id = "17";
    // The device behind the gateway has id 17, so the "3?AQ" replies show which device answered:
    // 17 behind, 73 the gateway itself.
    sim.server.withDevice([&](sim::SimDevice& d) { d.addSubDevice("01", demoDevice(behind)); });
    // "OCHN02" names no channel and is refused. After each channel switch the test enters mode 13
    // again before querying.
    expectExchanges(*sim.peer, {{"O?AD", "OAD0100"},
                                {"OCHN02", "ERR"},
                                {"OCHN01", "OCHN01"},
                                {"13", "13"},
                                {"3?AQ", "3AQ17V1.2300"},
                                {"OCHN00", "OCHN00"},
                                {"13", "13"},
                                {"3?AQ", "3AQ73V1.2300"}});
}

TEST(SimTcpProtocol, PictureLinesFollowTheTriggerWithoutAReply)
{
    TcpSim sim;
    // The picture settings are written in mode 13, then "11" switches to operating mode, where
    // "230" triggers.
    expectExchanges(*sim.peer, {{"13", "13"}, {"3PIN0002F3A0000B0004", "3PIN0002F3A0000B0004"}, {"11", "11"}});
    sim.peer->send(stx("230"));
    // Two grey lines of 8 pixels (5 rounded up to 4s), then two run-length lines.
    for (int row = 0; row < 2; ++row) {
        // Each grey line is 36 bytes: four 0x02 bytes, a little-endian length of 36 (0x24), the
        // pixels, then four 0x03 bytes. No framed reply comes before it.
        const std::string line = sim.peer->readBytes(36);
        ASSERT_EQ(line.size(), 36u);
        EXPECT_EQ(line.substr(0, 8), std::string("\x02\x02\x02\x02\x24\x00\x00\x00", 8));
        EXPECT_EQ(static_cast<unsigned char>(line[20]), 3 + row); // pixel 0 travels last of its four
        EXPECT_EQ(static_cast<unsigned char>(line[23]), 0 + row);
        EXPECT_EQ(line.substr(32), "\x03\x03\x03\x03");
    }
    const std::string runs = sim.peer->readBytes(32);
    // A run-length line is 32 bytes, and its length field says 0x20 in little-endian order.
    EXPECT_EQ(runs.substr(4, 4), std::string("\x20\x00\x00\x00", 4));
    EXPECT_EQ(runs.substr(20, 4), std::string("\x00\x00\xff\xff", 4)); // column 0, then the end mark
}
