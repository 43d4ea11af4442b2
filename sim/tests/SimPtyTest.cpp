// The serial side: a pseudo-terminal, opened raw from the test side at a chosen baud rate.
#include "SimTestPeer.h"

#include <gtest/gtest.h>

using namespace simtest;

namespace {

// Builds a simulator around the demo device and serves it on a pseudo-terminal. Construction
// throws with the server's error text when the pty cannot be opened, so a test fails right there.
// `open` gives a raw peer on the pty path at the chosen baud rate.
struct PtySim {
    explicit PtySim(sim::SimServerOptions options = {}, sim::SimDeviceConfig config = {})
        : server(demoDevice(config), options)
    {
        std::string error;
        // The pty is opened before `start()`, in the same order `TcpSim` listens before starting.
        if (!server.openPty(error))
            throw std::runtime_error(error);
        server.start();
    }
    std::unique_ptr<Peer> open(speed_t baud) { return Peer::serial(server.ptyPath(), baud); }
    sim::SimServer server;
};

// Turns line text such as "19200,N,8,1" into the device's host settings and fixes them there. The
// fields are baud, parity, data bits and stop bits, which is also the form that
// `lineSettings().text()` gives back.
sim::SimDeviceConfig atLine(const char* line)
{
    sim::SimDeviceConfig config;
    sim::SimLineSettings::parse(line, config.host);
    config.hostFixed = true;
    return config;
}

} // namespace

TEST(SimPty, AnswersOnlyAtItsOwnBaudRate)
{
    PtySim sim({}, atLine("19200,N,8,1"));
    // The device is fixed at 19200, so a peer at 9600 must get silence.
    auto wrong = sim.open(B9600);
    wrong->send(stx("11"));
    EXPECT_TRUE(wrong->quiet());
    // The same descriptor is switched to 19200, and the next request is echoed.
    wrong->setBaud(B19200);
    EXPECT_EQ(wrong->request("11"), stx("11"));
}

TEST(SimPty, ParityAndDataBitsAreASettingOfTheSimulator)
{
    // The baud rate matches the device, so only the client format set at the next line decides
    // whether the device answers.
    PtySim sim({}, atLine("600,O,7,1"));
    auto peer = sim.open(B600);
    sim.server.setClientFormat("N,8"); // the pty cannot carry parity: the test says what the client chose
    peer->send(stx("11"));
    EXPECT_TRUE(peer->quiet());
    sim.server.setClientFormat("O,7");
    EXPECT_EQ(peer->request("11"), stx("11"));
}

TEST(SimPty, OwnFramingAckPrefixAndDc1)
{
    sim::SimServerOptions options;
    // Replies are framed with 0x0F and 0x0D, while requests are still sent with STX/ETX through
    // `stx()`.
    options.txStart = 0x0F;
    options.txStop = 0x0D;
    options.ackPrefix = true;
    options.requireDc1 = true;
    PtySim sim(options);
    auto peer = sim.open(B9600);
    peer->send(stx("11"));
    EXPECT_TRUE(peer->quiet()); // no DC1 yet
    peer->send("\x11" + stx("11"));
    // With `ackPrefix`, ACK (0x06) comes before the framed reply: "\x06\x0F11\x0D".
    EXPECT_EQ(peer->readUntil('\x0D'), "\x06\x0F" "11\x0D");
    peer->send("\x06" + stx("\x06")); // the acknowledgement of detection, unframed and framed
    EXPECT_TRUE(peer->quiet());
}

TEST(SimPty, TerminalDefaultsMoveTheDeviceTo9600WithStxEtx)
{
    sim::SimServerOptions options;
    // A start byte of 0 means replies carry no start byte at all, only the text and 0x0D.
    options.txStart = 0;
    options.txStop = 0x0D;
    PtySim sim(options, atLine("38400,N,8,1"));
    auto peer = sim.open(B38400);
    peer->send(stx("13"));
    EXPECT_EQ(peer->readUntil('\x0D'), "13\x0D");
    peer->send(stx("3DFTMPON"));
    EXPECT_EQ(peer->readUntil('\x0D'), "3DFTMPON\x0D");
    // After "3DFTMPON" the device no longer answers at 38400, and this happens without a power
    // cycle.
    peer->send(stx("11"));
    EXPECT_TRUE(peer->quiet());
    peer->setBaud(B9600);
    // At 9600 the reply is STX/ETX framed again, so the framing changed along with the rate.
    EXPECT_EQ(peer->request("11"), stx("11"));
}

TEST(SimPty, BusDeviceAnswersPollsAndSelectsAtItsAddressOnly)
{
    sim::SimServerOptions options;
    options.busAddress = "07";
    PtySim sim(options, atLine("19200,O,7,1"));
    sim.server.setClientFormat("O,7");
    auto peer = sim.open(B19200);
    // A poll is an address followed by 0x1E. "06" is not this device's address.
    peer->send("06\x1E");
    EXPECT_TRUE(peer->quiet());           // another address: nobody answers
    // Two polls with nothing queued get one EOT (0x04) each.
    peer->send("07\x1E" "07\x1E");
    EXPECT_EQ(peer->readBytes(2), "\x04\x04"); // nothing to send: EOT
    peer->send("07\x02" "13\x03");             // select
    EXPECT_TRUE(peer->quiet());
    peer->send("07\x1E");                      // the reply waits for the poll
    // The queued reply starts with "070" and is followed by the framed echo of "13".
    EXPECT_EQ(peer->readFramed(), "070\x02" "13\x03");
    peer->send("07\x1E");
    // Once the queue is empty, a poll gets EOT again.
    EXPECT_EQ(peer->readBytes(1), "\x04");
}

TEST(SimPty, DroppedSerialLinkFallsSilentUntilPowerReturns)
{
    PtySim sim;
    auto peer = sim.open(B9600);
    // Set before the first telegram, so that very telegram already goes unanswered.
    sim.server.dropLinkAfter(1);
    peer->send(stx("11"));
    EXPECT_TRUE(peer->quiet());
    sim.server.powerCycle();
    // After the power cycle the same pty descriptor is answered again.
    EXPECT_EQ(peer->request("11"), stx("11"));
}

TEST(SimPty, GarbageOnTheLineIsIgnoredOrRefused)
{
    PtySim sim;
    auto peer = sim.open(B9600);
    // The length is given explicitly because the text contains NUL. Without it the string would
    // end at the first byte. The bytes hold no 0x02, so no telegram starts.
    peer->send(std::string("\x00\x01\xfe\x03\x03 no start byte", 17));
    EXPECT_TRUE(peer->quiet());
    // A 10000-byte telegram is refused with a framed ERR, and the next normal request is still
    // answered.
    peer->send("\x02" + std::string(10000, 'Z') + "\x03");
    EXPECT_EQ(peer->readFramed(), stx("ERR"));
    EXPECT_EQ(peer->request("11"), stx("11"));
}

TEST(SimPty, HostParametersSetTheLineAfterAPowerCycle)
{
    PtySim sim;
    auto peer = sim.open(B9600);
    EXPECT_EQ(peer->request("13"), stx("13"));
    EXPECT_EQ(peer->request("3HSB7D5"), stx("3HSB7D5")); // 19200, odd parity, 7 data bits
    EXPECT_EQ(peer->request("3EEW"), stx("3EEW"));
    // The new line settings are stored but not yet in force, so the request still works at 9600.
    EXPECT_EQ(peer->request("11"), stx("11"));         // still the old line until power returns
    sim.server.powerCycle();
    std::string line;
    sim.server.withDevice([&](sim::SimDevice& d) { line = d.lineSettings().text(); });
    EXPECT_EQ(line, "19200,O,7,1");
    // After the power cycle the client must match "19200,O,7,1" in both format and baud before the
    // device answers.
    sim.server.setClientFormat("O,7");
    peer->setBaud(B19200);
    EXPECT_EQ(peer->request("11"), stx("11"));
}
