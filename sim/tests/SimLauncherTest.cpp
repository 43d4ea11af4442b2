// The one-call start that the tests of the device links use.
#include "SimTestPeer.h"
#include "platform/testing/TestPaths.h"

#include "sim/SimLauncher.h"

#include <gtest/gtest.h>

using namespace simtest;

// With pty and udp set, the launcher opens a UDP port and a pseudo-terminal next to the TCP port;
// the serial peer opens the terminal path the server reports, at 9600 baud.
TEST(SimLauncher, StartsADemoFamilyOnEveryTransport)
{
    sim::SimLaunch launch;
    launch.family = "MPT17x";
    launch.dataDir = testpaths::Join(DXP_SOURCE_DIR, "/data");
    launch.pty = true;
    launch.udp = true;
    std::string error;
    auto server = sim::SimLauncher::start(launch, error);
    ASSERT_TRUE(server) << error;
    EXPECT_GT(server->udpPort(), 0);
    auto tcp = Peer::tcp(server->tcpPort());
    ASSERT_TRUE(tcp);
    EXPECT_EQ(tcp->request("13"), stx("13"));
    EXPECT_EQ(tcp->request("3?AQ"), stx("3AQ17V1.2300"));
    auto serial = Peer::serial(server->ptyPath(), B9600);
    ASSERT_TRUE(serial);
    EXPECT_EQ(serial->request("11"), stx("11"));
}

TEST(SimLauncher, RefusesWhatItCannotStart)
{
    std::string error;
    sim::SimLaunch launch;
    launch.dataDir = "/nonexistent";
    // A data folder that does not exist is refused with a message; with a valid folder, the line
    // setting "fast" is refused too.
    EXPECT_FALSE(sim::SimLauncher::start(launch, error));
    EXPECT_FALSE(error.empty());
    launch.dataDir = testpaths::Join(DXP_SOURCE_DIR, "/data");
    launch.line = "fast";
    EXPECT_FALSE(sim::SimLauncher::start(launch, error));
}
