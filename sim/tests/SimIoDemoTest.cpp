// The demo device's I/O records: their columns, and that they flow exactly while "BT" is 0.

#include "SimTestPeer.h"
#include "platform/testing/TestPaths.h"

#include "sim/SimIoDemo.h"
#include "sim/SimLauncher.h"

#include <gtest/gtest.h>

using namespace simtest;

TEST(SimIoDemo, RecordsHaveTheirFieldsInTheirColumns)
{
    // 10:15:30,25 at step 0: every trigger on, sensor bits 0 and 0, relay on, output bit 0.
    EXPECT_EQ(sim::SimIoDemo::record(0, 36930250), "10:15:30,25 0000 11110000001000 1 1000\r\n");
    const std::string state = sim::SimIoDemo::record(3, 0);
    EXPECT_EQ(state.substr(0, 17), "00:00:00,00 0003 ");
    EXPECT_EQ(state.size(), 40u);
    EXPECT_EQ(state[31], ' ');
    EXPECT_EQ(state[33], ' ');
    EXPECT_EQ(sim::SimIoDemo::record(9, 0), "00:00:00,00 0009 OCODE128 0123456789 READ OK\r\n");
    EXPECT_EQ(sim::SimIoDemo::record(19, 0), "00:00:00,00 0019 I21\r\n");
    EXPECT_EQ(sim::SimIoDemo::record(1024, 0).substr(12, 4), "0000");  // the counter wraps
}

TEST(SimIoDemo, RecordsFlowWhileTheOutputSettingIsZero)
{
    sim::SimLaunch launch;
    launch.dataDir = testpaths::Join(DXP_SOURCE_DIR, "/data");
    std::string error;
    auto server = sim::SimLauncher::start(launch, error);
    ASSERT_TRUE(server) << error;
    server->withDevice([](sim::SimDevice& d) { sim::SimIoDemo::prepareDevice(d); });
    std::string permanent;
    server->withDevice([&permanent](sim::SimDevice& d) { permanent = d.permanentValue("BTNONAME"); });
    EXPECT_EQ(permanent, "1");
    sim::SimIoDemo demo(*server);
    demo.start();
    auto peer = Peer::tcp(server->tcpPort());
    ASSERT_TRUE(peer);
    ASSERT_TRUE(server->waitForTcpLinks(1, kDeadline));
    EXPECT_EQ(peer->readChunk(600ms), "");

    server->withDevice([](sim::SimDevice& d) { ASSERT_TRUE(d.setValue("BTNONAME", "0")); });
    const std::string line = peer->readUntil('\n');
    ASSERT_GE(line.size(), 18u) << line;
    EXPECT_EQ(line[2], ':');
    EXPECT_EQ(line[8], ',');
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");

    // A power cycle brings the permanent "1" back, and the records stop.
    server->powerCycle();
    auto again = Peer::tcp(server->tcpPort());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->readChunk(600ms), "");
}
