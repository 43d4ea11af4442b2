// One test per fault of the control API, each seen from a raw socket.
#include "SimTestPeer.h"

#include <gtest/gtest.h>

using namespace simtest;

TEST(SimFault, NextReplyErrLeavesTheDeviceUnchanged)
{
    TcpSim sim;
    EXPECT_EQ(sim.peer->request("13"), stx("13"));
    // The fault is used up by the write, which is not applied: the query after it still shows the
    // LKX the device started with.
    sim.server.failNext(sim::SimFault::Err);
    EXPECT_EQ(sim.peer->request("3LKX0200"), stx("ERR"));
    EXPECT_EQ(sim.peer->request("3?LK"), stx("3LKX0100S4Y+05"));
}

TEST(SimFault, BusyIsSpelledAsTheRequestExpects)
{
    TcpSim sim;
    // Two faults are queued and taken one per request; the busy text is spelled with a blank for
    // "21" and with an underscore for "TST_IVLD", and the third request, with no fault left, gets
    // its echo.
    sim.server.failNext(sim::SimFault::Busy);
    sim.server.failNext(sim::SimFault::Busy);
    EXPECT_EQ(sim.peer->request("21"), stx("DEVICE BUSY"));
    EXPECT_EQ(sim.peer->request("TST_IVLD"), stx("DEVICE_BUSY"));
    EXPECT_EQ(sim.peer->request("21"), stx("21"));
}

TEST(SimFault, SilentSwallowsOneRequest)
{
    TcpSim sim;
    // No reply at all comes for the swallowed request, which quiet() confirms; the one after it is
    // answered as usual.
    sim.server.failNext(sim::SimFault::Silent);
    sim.peer->send(stx("11"));
    EXPECT_TRUE(sim.peer->quiet());
    EXPECT_EQ(sim.peer->request("11"), stx("11"));
}

TEST(SimFault, SplitReplyArrivesInTwoReceives)
{
    // Without TCP framing the reply goes out as the bare text "13", so its two halves can be read
    // as single characters.
    sim::SimServerOptions unframed;
    unframed.tcpFramed = false;
    TcpSim sim(unframed);
    sim.server.failNext(sim::SimFault::Split, 500); // long enough that no busy machine merges the halves
    sim.peer->send("13");
    EXPECT_EQ(sim.peer->readChunk(), "1");
    EXPECT_EQ(sim.peer->readChunk(), "3");
}

TEST(SimFault, DelayedReplyComesAfterTheDelay)
{
    TcpSim sim;
    // Nothing arrives within 150 ms of a delay of 400, and the reply still comes afterwards.
    sim.server.failNext(sim::SimFault::Delay, 400);
    sim.peer->send(stx("11"));
    EXPECT_TRUE(sim.peer->quiet(std::chrono::milliseconds(150)));
    EXPECT_EQ(sim.peer->readFramed(), stx("11"));
}

TEST(SimFault, WaitUntilSentCoversDelayedReplies)
{
    TcpSim sim;
    // With nothing pending it returns true at once; the wait for the received telegram then makes
    // sure the delayed reply is pending before waitUntilSent is asked to cover it.
    EXPECT_TRUE(sim.server.waitUntilSent(std::chrono::milliseconds(0)));
    sim.server.failNext(sim::SimFault::Delay, 400);
    sim.peer->send(stx("11"));
    ASSERT_TRUE(sim.server.waitForTelegrams(1, kDeadline));
    EXPECT_TRUE(sim.server.waitUntilSent(kDeadline));
    EXPECT_EQ(sim.peer->readFramed(), stx("11"));
}

TEST(SimFault, LinkDropsMidUpload)
{
    TcpSim sim;
    EXPECT_EQ(sim.peer->request("13"), stx("13"));
    // The first request after this is still answered; the second one closes the link without a
    // reply.
    sim.server.dropLinkAfter(2);
    EXPECT_EQ(sim.peer->request("3?LK"), stx("3LKX0100S4Y+05"));
    sim.peer->send(stx("3?HS"));
    EXPECT_TRUE(sim.peer->closedByPeer());
    // The device itself lives on.
    auto again = Peer::tcp(sim.server.tcpPort());
    EXPECT_EQ(again->request("11"), stx("11"));
}

TEST(SimFault, EachOfTheNextRequestsKillsItsLink)
{
    TcpSim sim;
    // Each of the next two requests closes the link it came on, whichever link that is; the third
    // link is served normally.
    sim.server.dropEachLink(2);
    sim.peer->send(stx("11"));
    EXPECT_TRUE(sim.peer->closedByPeer());
    auto second = Peer::tcp(sim.server.tcpPort());
    second->send(stx("11"));
    EXPECT_TRUE(second->closedByPeer());
    auto third = Peer::tcp(sim.server.tcpPort());
    EXPECT_EQ(third->request("11"), stx("11"));
}

TEST(SimFault, PowerCycleClosesTheLinkAndForgetsUnsavedValues)
{
    TcpSim sim;
    EXPECT_EQ(sim.peer->request("13"), stx("13"));
    EXPECT_EQ(sim.peer->request("3LKX0999"), stx("3LKX0999"));
    // The link closes and the device starts over in mode "11", with LKX back at its permanent 0100
    // because the write was never stored; withDevice is used to copy both out for the checks.
    sim.server.powerCycle();
    EXPECT_TRUE(sim.peer->closedByPeer());
    std::string mode, value;
    sim.server.withDevice([&](sim::SimDevice& d) {
        mode = d.mode();
        value = d.value("LKX");
    });
    EXPECT_EQ(mode, "11");
    EXPECT_EQ(value, "0100");
}

TEST(SimFault, FaultForAGivenRequestWaitsForIt)
{
    TcpSim sim;
    // A fault tied to a request text stays armed until that request arrives, passes the other
    // requests untouched and hits only the first matching one.
    sim.server.failNext(sim::SimFault::Err, 0, "3?HS");
    EXPECT_EQ(sim.peer->request("13"), stx("13"));
    EXPECT_EQ(sim.peer->request("3?LK"), stx("3LKX0100S4Y+05"));
    EXPECT_EQ(sim.peer->request("3?HS"), stx("ERR"));
    EXPECT_EQ(sim.peer->request("3?HS"), stx("3HSB6D1"));
}

TEST(SimFault, LinkDropsAtAGivenRequest)
{
    TcpSim sim;
    // The telegram that drops the link is still counted among the received ones, as the list of
    // three shows.
    sim.server.dropLinkOn("3?TF");
    EXPECT_EQ(sim.peer->request("13"), stx("13"));
    EXPECT_EQ(sim.peer->request("3?LK"), stx("3LKX0100S4Y+05"));
    sim.peer->send(stx("3?TF"));
    EXPECT_TRUE(sim.peer->closedByPeer());
    EXPECT_TRUE(sim.server.waitForTelegrams(3, kDeadline));
    EXPECT_EQ(sim.server.receivedTelegrams(), (std::vector<std::string>{"13", "3?LK", "3?TF"}));
}

TEST(SimFault, InjectedTelegramArrivesUnsolicitedBetweenReplies)
{
    TcpSim sim;
    // The injection is made only once the server counts the connection.
    ASSERT_TRUE(sim.server.waitForTcpLinks(1, kDeadline));
    sim.server.inject("0042SYS-WARNING temperature high [T=71]");
    EXPECT_EQ(sim.peer->readFramed(), stx("0042SYS-WARNING temperature high [T=71]"));
    EXPECT_EQ(sim.peer->request("11"), stx("11"));
}

TEST(SimFault, DumpShowsModeAndUnsavedValues)
{
    TcpSim sim;
    EXPECT_EQ(sim.peer->request("13"), stx("13"));
    EXPECT_EQ(sim.peer->request("3LKX0999"), stx("3LKX0999"));
    const std::string dump = sim.server.dumpState();
    EXPECT_NE(dump.find("mode=13\n"), std::string::npos) << dump;
    // Each unsaved value appears as its written (W) line followed directly by its permanent (P)
    // line.
    EXPECT_NE(dump.find("W LKX=0999\nP LKX=0100\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("tcpLinks=1\n"), std::string::npos) << dump;
}

TEST(SimFault, RawInjectionArrivesAsItStands)
{
    TcpSim sim;
    ASSERT_TRUE(sim.server.waitForTcpLinks(1, kDeadline));
    // The raw text carries no framing, so it is read up to its line end instead of as a framed
    // telegram.
    sim.server.injectRaw("12:00:00,00 0001 I3?LK\r\n");
    EXPECT_EQ(sim.peer->readUntil('\n'), "12:00:00,00 0001 I3?LK\r\n");
}
