// The program's text control channel drives the same control API.
#include "SimTestPeer.h"
#include "platform/testing/TestPaths.h"

#include "sim/SimControlChannel.h"

#include <gtest/gtest.h>

using namespace simtest;

// Each command answers with its output lines and a closing "OK\n", or with a text that begins
// "ERROR"; the checks with rfind("ERROR", 0) == 0 test only that prefix, so the wording after it
// is free to change.
TEST(SimControlChannel, CommandsReachTheDevice)
{
    TcpSim sim;
    sim::SimControlChannel control(sim.server);
    bool quit = false;
    EXPECT_EQ(control.execute("set LKX 0123", quit), "OK\n");
    EXPECT_EQ(control.execute("get LKX", quit), "0123\nOK\n");
    // A value the device refuses is an error and leaves the accepted 0123 in place, as the dump
    // further down still shows it.
    EXPECT_EQ(control.execute("set LKX 9999", quit).rfind("ERROR", 0), 0u);
    // "next err" arms a fault for the following telegram only, so the peer's "11" gets "ERR"
    // instead of its echo.
    EXPECT_EQ(control.execute("next err", quit), "OK\n");
    EXPECT_EQ(sim.peer->request("11"), stx("ERR"));
    // The "\x30" escape is turned into its byte before the injection, and the peer reads the
    // result framed like any reply.
    EXPECT_EQ(control.execute("inject \\x30SYS-INFO ready", quit), "OK\n");
    EXPECT_EQ(sim.peer->readFramed(), stx("0SYS-INFO ready"));
    EXPECT_NE(control.execute("dump", quit).find("W LKX=0123\n"), std::string::npos);
    // "on" waits for the named request: "11" and "13" still get their echoes, and only "3?HS" gets
    // the busy reply.
    EXPECT_EQ(control.execute("on 3?HS busy", quit), "OK\n");
    EXPECT_EQ(sim.peer->request("11"), stx("11"));
    EXPECT_EQ(sim.peer->request("13"), stx("13"));
    EXPECT_EQ(sim.peer->request("3?HS"), stx("DEVICE BUSY"));
    EXPECT_EQ(control.execute("drop-on 3?LK", quit), "OK\n");
    // Each of these is refused: "on" with a request but no fault, a negative delay, a drop count
    // of zero, a count that is not a number, and an unknown command.
    EXPECT_EQ(control.execute("on err", quit).rfind("ERROR", 0), 0u);
    EXPECT_EQ(control.execute("next delay -5", quit).rfind("ERROR", 0), 0u);
    EXPECT_EQ(control.execute("drop 0", quit).rfind("ERROR", 0), 0u);
    EXPECT_EQ(control.execute("drop-each x", quit).rfind("ERROR", 0), 0u);
    EXPECT_EQ(control.execute("bogus", quit).rfind("ERROR", 0), 0u);
    // Only "quit" sets the flag; none of the commands before it, refused ones included, touched
    // it.
    EXPECT_FALSE(quit);
    EXPECT_EQ(control.execute("quit", quit), "OK\n");
    EXPECT_TRUE(quit);
}

TEST(SimControlChannel, EscapesGiveControlBytes)
{
    // Two hex digits after "\x" give that byte, "\r" and "\n" give their control characters, and
    // "\x" followed by anything else stays as written; the literal is split after "\x02" so that
    // the "b" is not read as a third hex digit.
    EXPECT_EQ(sim::SimControlChannel::unescape("a\\x02b\\x03\\r\\n\\xZZ"), "a\x02" "b\x03\r\n\\xZZ");
}

TEST(SimControlChannel, CalibrationResultComesWithTheOperationAfterAFocusWrite)
{
    std::string error;
    sim::SimServer server(sim::SimDevice::createForFamily("MPT17x", testpaths::Join(DXP_SOURCE_DIR, "/data"), error));
    ASSERT_TRUE(server.listenTcp("127.0.0.1", 0, error)) << error;
    server.start();
    auto peer = Peer::tcp(server.tcpPort());
    sim::SimControlChannel control(server);
    bool quit = false;
    // The command takes NAME=VALUE pairs; a bare name is an error.
    EXPECT_EQ(control.execute("calibration-result OJM", quit).rfind("ERROR", 0), 0u);
    EXPECT_EQ(control.execute("calibration-result OJM=045 OJH=0150", quit), "OK\n");
    // A switch to operation without the focus written measures nothing.
    EXPECT_EQ(peer->request("13"), stx("13"));
    EXPECT_EQ(peer->request("3OJD0400"), stx("3OJD0400"));
    EXPECT_EQ(peer->request("11"), stx("11"));
    // OJM still has its earlier value 010, because no OJF was written before the switch.
    EXPECT_EQ(control.execute("get OJM", quit), "010\nOK\n");
    EXPECT_EQ(peer->request("13"), stx("13"));
    // Writing OJF in mode "13" and then switching with "11" applies the result given above to both
    // OJM and OJH.
    EXPECT_EQ(peer->request("3OJF0500"), stx("3OJF0500"));
    EXPECT_EQ(peer->request("11"), stx("11"));
    EXPECT_EQ(control.execute("get OJM", quit), "045\nOK\n");
    EXPECT_EQ(control.execute("get OJH", quit), "0150\nOK\n");
    // Once measured, the next switch leaves the values alone.
    EXPECT_EQ(control.execute("set OJM 020", quit), "OK\n");
    EXPECT_EQ(peer->request("11"), stx("11"));
    EXPECT_EQ(control.execute("get OJM", quit), "020\nOK\n");
}
