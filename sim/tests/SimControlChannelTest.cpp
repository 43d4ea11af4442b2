// The program's text control channel drives the same control API.
#include "SimTestPeer.h"

#include "sim/SimControlChannel.h"

#include <gtest/gtest.h>

using namespace simtest;

TEST(SimControlChannel, CommandsReachTheDevice)
{
    TcpSim sim;
    sim::SimControlChannel control(sim.server);
    bool quit = false;
    EXPECT_EQ(control.execute("set LKX 0123", quit), "OK\n");
    EXPECT_EQ(control.execute("get LKX", quit), "0123\nOK\n");
    EXPECT_EQ(control.execute("set LKX 9999", quit).rfind("ERROR", 0), 0u);
    EXPECT_EQ(control.execute("next err", quit), "OK\n");
    EXPECT_EQ(sim.peer->request("11"), stx("ERR"));
    EXPECT_EQ(control.execute("inject \\x30SYS-INFO ready", quit), "OK\n");
    EXPECT_EQ(sim.peer->readFramed(), stx("0SYS-INFO ready"));
    EXPECT_NE(control.execute("dump", quit).find("W LKX=0123\n"), std::string::npos);
    EXPECT_EQ(control.execute("on 3?HS busy", quit), "OK\n");
    EXPECT_EQ(sim.peer->request("11"), stx("11"));
    EXPECT_EQ(sim.peer->request("13"), stx("13"));
    EXPECT_EQ(sim.peer->request("3?HS"), stx("DEVICE BUSY"));
    EXPECT_EQ(control.execute("drop-on 3?LK", quit), "OK\n");
    EXPECT_EQ(control.execute("on err", quit).rfind("ERROR", 0), 0u);
    EXPECT_EQ(control.execute("next delay -5", quit).rfind("ERROR", 0), 0u);
    EXPECT_EQ(control.execute("drop 0", quit).rfind("ERROR", 0), 0u);
    EXPECT_EQ(control.execute("bogus", quit).rfind("ERROR", 0), 0u);
    EXPECT_FALSE(quit);
    EXPECT_EQ(control.execute("quit", quit), "OK\n");
    EXPECT_TRUE(quit);
}

TEST(SimControlChannel, EscapesGiveControlBytes)
{
    EXPECT_EQ(sim::SimControlChannel::unescape("a\\x02b\\x03\\r\\n\\xZZ"), "a\x02" "b\x03\r\n\\xZZ");
}
