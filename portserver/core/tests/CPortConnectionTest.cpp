/*
 * Drives CPortConnection objects against a CPortTable built on a fake serial back end and a manual
 * clock. The tests cover how connections open, share and hand over a port by client type and idle
 * time, the order of the owner-only checks, and how queued transfers end when their connection
 * leaves. Every connection in a test uses the fixture's one table, so they compete for the same
 * port entries. The fake's per-device log records configurations, writes, purges and held reads
 * for the assertions, and time moves only when a test advances the clock.
 */
#include "portserver/core/CPortConnection.h"
#include "portserver/core/CPortTable.h"
#include "portserver/core/FanlinkConstants.h"
#include "portserver/core/PortErrors.h"

#include "FakeSerialBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace fanlink {
namespace {

using test::FakeSerialBackend;
using test::ManualClock;
using namespace std::chrono_literals;

constexpr const char* kPort = "/dev/ttyFake0";

class PortConnectionTest : public ::testing::Test {
protected:
    PortConnectionTest()
    {
        // Two devices are registered so that a test can hold two separate table entries at once.
        backend.addDevice(kPort);
        backend.addDevice("/dev/ttyFake1");
    }

    // Each connection gets a reference to the fixture's table, which is why two connections naming
    // one port meet in one entry.
    std::unique_ptr<CPortConnection> connection() { return std::make_unique<CPortConnection>(table); }

    // Result and bytes of a read, which the fake completes at once.
    std::pair<int, Bytes> read(CPortConnection& c, int timeout, int count)
    {
        // The helpers capture this local by reference, so they are only usable while the fake
        // completes at once. The held-read test calls read directly instead. The starting value
        // differs from every result a test expects, so a callback that never ran fails the
        // comparison.
        std::pair<int, Bytes> out{-100, {}};
        c.read(timeout, count, [&](int r, Bytes b) { out = {r, std::move(b)}; });
        return out;
    }
    int write(CPortConnection& c, int count, const Bytes& data)
    {
        int out = -100;
        c.write(count, data, [&](int r) { out = r; });
        return out;
    }
    int writeStr(CPortConnection& c, const Bytes& data)
    {
        int out = -100;
        c.writeStr(data, [&](int r) { out = r; });
        return out;
    }
    int readFramed(CPortConnection& c, const FrameRules& rules)
    {
        int out = -100;
        c.readFramed(rules, [&](int r, FrameResult) { out = r; });
        return out;
    }
    int purgeWriteStr(CPortConnection& c, const Bytes& data)
    {
        int out = -100;
        c.purgeWriteStr(data, [&](int r, Bytes) { out = r; });
        return out;
    }
    // Needs at least one configure of that device in the log, since it takes back() of the list.
    int baudOfLastSetUp(const std::string& name = kPort) { return backend.log(name).configured.back().baudRate; }

    FakeSerialBackend backend;
    ManualClock clock;
    // Declared after backend and clock because members are initialised in declaration order and
    // the table takes both.
    CPortTable table{backend, clock};
};

TEST_F(PortConnectionTest, NewConnectionHoldsTheCreationValues)
{
    // The defaults match those of LineSettings: 9600 baud, no parity, 8 data bits and 1 stop bit.
    auto c = connection();
    EXPECT_EQ(c->portName(), "");
    EXPECT_EQ(c->clientType(), dxpSetup);
    EXPECT_EQ(c->baudRate(), 9600);
    EXPECT_EQ(c->parity(), dxpParityNo);
    EXPECT_EQ(c->byteSize(), 8);
    EXPECT_EQ(c->stopBits(), dxpStopBits_1);
    EXPECT_FALSE(c->isOpen());
    EXPECT_FALSE(c->isPortOwner());
}

TEST_F(PortConnectionTest, OpenStrStoresWhatItReadAndConfiguresThePort)
{
    auto c = connection();
    // The text is parsed field by field: E gives even parity, 7 the byte size, and 2 becomes
    // dxpStopBits_2. The device must be configured with exactly these values.
    ASSERT_EQ(c->openStr(dxpAssistant, kPort, "19200,E,7,2"), kOk);
    EXPECT_TRUE(c->isOpen());
    EXPECT_TRUE(c->isPortOwner());
    EXPECT_EQ(c->portName(), kPort);
    EXPECT_EQ(c->clientType(), dxpAssistant);
    EXPECT_EQ(c->parity(), dxpParityEven);
    EXPECT_EQ(c->byteSize(), 7);
    EXPECT_EQ(c->stopBits(), dxpStopBits_2);
    EXPECT_EQ(backend.log(kPort).configured.back(), (LineSettings{19200, dxpParityEven, 7, dxpStopBits_2}));

    EXPECT_EQ(c->openStr(dxpSetup, kPort, "9600,X,8,1"), kInvalidArgument);
    EXPECT_TRUE(c->isOpen()) << "an unreadable text never reaches Open, so the port is kept";
    EXPECT_EQ(c->baudRate(), 19200);
    // Stop bits 3 is refused by the parser, like the X above, so the port is still held until the
    // next line.
    EXPECT_EQ(c->openStr(dxpSetup, kPort, "9600,N,8,3"), kInvalidArgument);
    // The parser reads 9 as a byte size, so this call reaches Open, which leaves the port before
    // refusing; that is why the connection is no longer open afterwards.
    EXPECT_EQ(c->openStr(dxpSetup, kPort, "9600,N,9,1"), kInvalidArgument) << "read, then refused by Open";
    EXPECT_FALSE(c->isOpen());
}

TEST_F(PortConnectionTest, OpenRefusesBadArgumentsAfterLeavingTheOldPortAndKeepsItsParameters)
{
    // Each row breaks one argument. The types 2 and -1 lie outside the client types, the name is
    // empty, the baud is 0, the parity is 3 (the gap) or 6, the byte size is 9 or 3, and the stop
    // bits are 3 or -1.
    const struct {
        int type;
        const char* name;
        int baud, parity, byteSize, stopBits;
    } bad[] = {
        {2, kPort, 9600, 0, 8, 0},  {-1, kPort, 9600, 0, 8, 0}, {0, "", 9600, 0, 8, 0},
        {0, kPort, 0, 0, 8, 0},     {0, kPort, 9600, 3, 8, 0},  {0, kPort, 9600, 6, 8, 0},
        {0, kPort, 9600, 0, 9, 0},  {0, kPort, 9600, 0, 3, 0},  {0, kPort, 9600, 0, 8, 3},
        {0, kPort, 9600, 0, 8, -1},
    };
    for (const auto& b : bad) {
        auto c = connection();
        // Each row starts from a fresh connection opened at 4800, odd, 7, 2. Reading these values
        // back after the refusal shows the refused call overwrote none of them.
        ASSERT_EQ(c->open(dxpAssistant, kPort, 4800, dxpParityOdd, 7, dxpStopBits_2), kOk);
        EXPECT_EQ(c->open(b.type, b.name, b.baud, b.parity, b.byteSize, b.stopBits), kInvalidArgument)
            << b.type << ' ' << b.name << ' ' << b.baud << ' ' << b.parity << ' ' << b.byteSize << ' ' << b.stopBits;
        EXPECT_FALSE(c->isOpen());
        EXPECT_EQ(table.size(), 0u) << "the last leaver closes the port";
        EXPECT_EQ(c->clientType(), dxpAssistant);
        EXPECT_EQ(c->baudRate(), 4800);
        EXPECT_EQ(c->byteSize(), 7);
    }
    auto c = connection();
    // Together with the refused rows this fixes the byte-size ends at 4 and 8, and shows parity 5
    // and 1.5 stop bits are accepted.
    EXPECT_EQ(c->open(dxpSetup, kPort, 9600, dxpParityMark, 4, dxpStopBits_1_5), kOk) << "edges of the ranges";
}

TEST_F(PortConnectionTest, HigherClientTypeTakesThePortAndHandsItBack)
{
    auto setup = connection();
    auto assistant = connection();
    ASSERT_EQ(setup->openStr(dxpSetup, kPort, "9600,N,8,1"), kOk);
    ASSERT_EQ(assistant->openStr(dxpAssistant, kPort, "57600,N,8,1"), kOk);

    EXPECT_TRUE(assistant->isPortOwner());
    EXPECT_FALSE(setup->isPortOwner());
    EXPECT_TRUE(setup->isOpen());
    EXPECT_EQ(baudOfLastSetUp(), 57600);
    // A connection outranked by a higher type stays open, but the port refuses it with
    // kErrNoAccess rather than kErrNotAssigned.
    EXPECT_EQ(read(*setup, 10, 1).first, kErrNoAccess);

    ASSERT_EQ(assistant->close(), kOk);
    EXPECT_TRUE(setup->isPortOwner());
    // Handing the port back applies the returning owner's own settings again.
    EXPECT_EQ(baudOfLastSetUp(), 9600);
    EXPECT_EQ(table.size(), 1u);

    // A lower type joining later leaves the owner and its configuration alone.
    ASSERT_EQ(assistant->openStr(dxpAssistant, kPort, "57600,N,8,1"), kOk);
    // The configure count is taken here so that the next step can show no reconfigure happened.
    const size_t setUps = backend.log(kPort).configured.size();
    auto late = connection();
    ASSERT_EQ(late->openStr(dxpSetup, kPort, "1200,N,8,1"), kOk);
    EXPECT_FALSE(late->isPortOwner());
    EXPECT_EQ(backend.log(kPort).configured.size(), setUps);
}

// Connections of equal type are served in the order they joined.
TEST_F(PortConnectionTest, SameTypeWaitsForTheFirstToClose)
{
    auto first = connection();
    auto second = connection();
    ASSERT_EQ(first->openStr(dxpSetup, kPort, "9600,N,8,1"), kOk);
    ASSERT_EQ(second->openStr(dxpSetup, kPort, "19200,N,8,1"), kOk);
    EXPECT_TRUE(first->isPortOwner());
    EXPECT_FALSE(second->isPortOwner());
    EXPECT_EQ(baudOfLastSetUp(), 9600);

    first.reset();  // a released object leaves its port
    EXPECT_TRUE(second->isPortOwner());
    EXPECT_EQ(baudOfLastSetUp(), 19200);
}

TEST_F(PortConnectionTest, OwnerReopeningWithNewParametersKeepsThePort)
{
    auto owner = connection();
    auto other = connection();
    ASSERT_EQ(owner->openStr(dxpSetup, kPort, "9600,N,8,1"), kOk);
    ASSERT_EQ(other->openStr(dxpSetup, kPort, "4800,N,8,1"), kOk);
    // The owner's re-open with new settings reconfigures the device while the other connection
    // keeps waiting.
    ASSERT_EQ(owner->openStr(dxpSetup, kPort, "38400,O,7,2"), kOk);
    EXPECT_TRUE(owner->isPortOwner());
    EXPECT_FALSE(other->isPortOwner());
    EXPECT_EQ(backend.log(kPort).configured.back(), (LineSettings{38400, dxpParityOdd, 7, dxpStopBits_2}));

    // Only the owner gets that privilege: the waiting one re-opening stays behind.
    ASSERT_EQ(other->openStr(dxpSetup, kPort, "4800,N,8,1"), kOk);
    EXPECT_FALSE(other->isPortOwner());
}

TEST_F(PortConnectionTest, IdleOwnerLosesThePortOnlyAfterMoreThanFifteenSeconds)
{
    auto owner = connection();
    auto waiting = connection();
    ASSERT_EQ(owner->openStr(dxpSetup, kPort, "9600,N,8,1"), kOk);
    ASSERT_EQ(waiting->openStr(dxpSetup, kPort, "19200,N,8,1"), kOk);

    // kIdleTakeOver is the limit itself; the take-over needs strictly more idle time, so 1 ms more
    // tips it.
    clock.advance(kIdleTakeOver);
    EXPECT_FALSE(waiting->isPortOwner()) << "exactly 15.0 s idle is not yet too long";
    clock.advance(1ms);
    EXPECT_TRUE(waiting->isPortOwner());
    EXPECT_EQ(baudOfLastSetUp(), 19200);

    // The old owner lives on without a port.
    EXPECT_FALSE(owner->isOpen());
    // Losing by idle time detaches the connection completely, hence kErrNotAssigned here where
    // being outranked gives kErrNoAccess.
    EXPECT_EQ(read(*owner, 10, 1).first, kErrNotAssigned);
}

TEST_F(PortConnectionTest, AnyCallKeepsAnOwnerFromIdlingOut)
{
    auto owner = connection();
    auto waiting = connection();
    ASSERT_EQ(owner->openStr(dxpSetup, kPort, "9600,N,8,1"), kOk);
    ASSERT_EQ(waiting->openStr(dxpSetup, kPort, "9600,N,8,1"), kOk);
    // The ten polls add up to 50 s, far past the idle limit, but no gap between calls exceeds 5 s,
    // so the owner is never idle long enough.
    for (int poll = 0; poll < 10; ++poll) {
        clock.advance(5000ms);
        owner->isOpen();  // what a client's watchdog does
        EXPECT_FALSE(waiting->isPortOwner());
    }
    EXPECT_TRUE(owner->isPortOwner());
}

TEST_F(PortConnectionTest, IdleTakeOverPassesThePortByPriorityNotToTheCaller)
{
    auto owner = connection();
    auto assistant = connection();
    ASSERT_EQ(owner->openStr(dxpAssistant, kPort, "9600,N,8,1"), kOk);
    auto setup = connection();
    ASSERT_EQ(setup->openStr(dxpSetup, kPort, "9600,N,8,1"), kOk);
    ASSERT_EQ(assistant->openStr(dxpAssistant, kPort, "2400,N,8,1"), kOk);
    clock.advance(kIdleTakeOver + 1ms);
    // The idle check runs inside the assistant's call. The port goes to the waiting connection of
    // higher type, although setup joined first.
    assistant->isOpen();
    EXPECT_FALSE(setup->isPortOwner());
    EXPECT_TRUE(assistant->isPortOwner());
    EXPECT_FALSE(owner->isOpen());
}

TEST_F(PortConnectionTest, OwnerOnlyChecksRunInTheirOrder)
{
    auto never = connection();
    EXPECT_EQ(never->purge(), kErrNotAssigned);
    // A connection without a port gets kErrNotAssigned even for arguments that would be refused.
    EXPECT_EQ(read(*never, -1, -1).first, kErrNotAssigned) << "no port comes before the argument checks";
    EXPECT_EQ(write(*never, -1, {}), kErrNotAssigned);
    EXPECT_EQ(writeStr(*never, {}), kErrNotAssigned);

    auto owner = connection();
    auto waiting = connection();
    ASSERT_EQ(owner->openStr(dxpSetup, kPort, "9600,N,8,1"), kOk);
    ASSERT_EQ(waiting->openStr(dxpSetup, kPort, "9600,N,8,1"), kOk);
    EXPECT_EQ(waiting->purge(), kErrNoAccess);
    EXPECT_EQ(read(*waiting, -1, 5).first, kErrNoAccess) << "no access comes before the argument checks";
    EXPECT_EQ(write(*waiting, 3, {1}), kErrNoAccess);

    // The order of checks is no port, then no access, and only then the arguments.
    EXPECT_EQ(read(*owner, -1, 5).first, kInvalidArgument);
    EXPECT_EQ(read(*owner, 10, -1).first, kInvalidArgument);
    // A count of zero succeeds with no bytes.
    EXPECT_EQ(read(*owner, 10, 0), (std::pair<int, Bytes>{kOk, {}}));
    EXPECT_EQ(write(*owner, -1, {1}), kInvalidArgument);
    EXPECT_EQ(write(*owner, 3, {1, 2}), kInvalidArgument) << "buffer shorter than the count";
    // Zero-length writes succeed without reaching the device, as the empty written log below
    // confirms.
    EXPECT_EQ(write(*owner, 0, {}), kOk);
    EXPECT_EQ(writeStr(*owner, {}), kOk);
    EXPECT_TRUE(backend.log(kPort).written.empty());
}

// The calls that save a client its round trips check exactly as the published ones do.
TEST_F(PortConnectionTest, FramedReadAndPurgeWriteCheckLikeReadAndWrite)
{
    // Valid rules have both waits non-negative and maxChars above zero.
    const FrameRules good{100, 50, 0x02, 0x03, 1000, false};
    auto never = connection();
    EXPECT_EQ(readFramed(*never, good), kErrNotAssigned);
    EXPECT_EQ(purgeWriteStr(*never, {1}), kErrNotAssigned);

    auto owner = connection();
    auto waiting = connection();
    ASSERT_EQ(owner->openStr(dxpSetup, kPort, "9600,N,8,1"), kOk);
    ASSERT_EQ(waiting->openStr(dxpSetup, kPort, "9600,N,8,1"), kOk);
    EXPECT_EQ(readFramed(*waiting, good), kErrNoAccess);
    EXPECT_EQ(purgeWriteStr(*waiting, {1}), kErrNoAccess);
    EXPECT_EQ(backend.log(kPort).purges, 0) << "a refused purge touches nothing";

    // Each rule set breaks one condition of FrameRules::valid: a negative first wait, a negative
    // silence, or a maxChars of zero.
    for (const FrameRules& bad : {FrameRules{-1, 50, 2, 3, 1000, false}, FrameRules{100, -1, 2, 3, 1000, false},
                                  FrameRules{100, 50, 2, 3, 0, false}})
        EXPECT_EQ(readFramed(*owner, bad), kInvalidArgument);
    EXPECT_EQ(readFramed(*owner, good), kOk);
    // An empty text only purges, so the device's written log ends up holding just {7, 8}.
    EXPECT_EQ(purgeWriteStr(*owner, {}), kOk) << "a purge alone";
    EXPECT_EQ(purgeWriteStr(*owner, {7, 8}), kOk);
    EXPECT_EQ(backend.log(kPort).written, (std::vector<Bytes>{{7, 8}}));
}

TEST_F(PortConnectionTest, TransfersReachTheDeviceByteForByte)
{
    auto c = connection();
    ASSERT_EQ(c->openStr(dxpSetup, kPort, "9600,N,8,1"), kOk);
    auto& log = backend.log(kPort);

    // Only the first count bytes of the buffer go out; the trailing 0xFF is left behind.
    EXPECT_EQ(write(*c, 2, {0x02, 0x00, 0xFF}), kOk);
    // The zero byte and 0x80 pass through unchanged, in both write and writeStr.
    EXPECT_EQ(writeStr(*c, {'A', 0x00, 0x80, 'B'}), kOk);
    ASSERT_EQ(log.written.size(), 2u);
    EXPECT_EQ(log.written[0], (Bytes{0x02, 0x00}));
    EXPECT_EQ(log.written[1], (Bytes{'A', 0x00, 0x80, 'B'}));

    log.pendingInput = {'x', 0x00, 'y'};
    // Asking for 5 bytes with 3 pending returns kShort together with those 3.
    EXPECT_EQ(read(*c, 100, 5), (std::pair<int, Bytes>{kShort, {'x', 0x00, 'y'}}));
    log.pendingInput = {1, 2, 3};
    EXPECT_EQ(read(*c, 100, 2), (std::pair<int, Bytes>{kOk, {1, 2}}));
    EXPECT_EQ(c->purge(), kOk);
    EXPECT_TRUE(log.pendingInput.empty());
}

// Transfers wait in the port's queue; those of a connection that no longer holds the port must
// not stay there to hold up the next owner or take the bytes that arrive for it.
TEST_F(PortConnectionTest, TransfersEndWhenTheirConnectionLeavesOrLosesThePort)
{
    using Owner = std::unique_ptr<CPortConnection>;
    // Each case pairs an event with the result the owner's held read must end with. It is
    // kErrNoAccess when the owner is merely outranked and still joined, and kErrNotAssigned when
    // the owner no longer holds the port at all.
    const struct {
        const char* what;
        std::function<void(Owner& owner, CPortConnection& other)> act;
        int result;
    } cases[] = {
        {"a higher type joins", [](Owner&, CPortConnection& other) { other.openStr(dxpAssistant, kPort, "9600,N,8,1"); },
         kErrNoAccess},
        {"the owner closes", [](Owner& owner, CPortConnection&) { owner->close(); }, kErrNotAssigned},
        {"the owner re-opens", [](Owner& owner, CPortConnection&) { owner->openStr(dxpSetup, kPort, "1200,N,8,1"); },
         kErrNotAssigned},
        {"the owner is released", [](Owner& owner, CPortConnection&) { owner.reset(); }, kErrNotAssigned},
        {"the owner idles out",
         [this](Owner&, CPortConnection& other) {
             // The clock moves past the limit, and the other connection's call then runs the idle
             // check.
             clock.advance(kIdleTakeOver + 1ms);
             other.isPortOwner();
         },
         kErrNotAssigned},
    };
    auto& log = backend.log(kPort);
    // With holdReads set, the fake keeps reads pending, so the read stays queued until something
    // ends it.
    log.holdReads = true;
    for (const auto& c : cases) {
        auto owner = connection();
        auto other = connection();
        ASSERT_EQ(owner->openStr(dxpSetup, kPort, "9600,N,8,1"), kOk);
        ASSERT_EQ(other->openStr(dxpSetup, kPort, "9600,N,8,1"), kOk);
        int result = -100;
        // result lives for the whole loop body, so the callback may run later, inside act.
        owner->read(10000, 4, [&](int r, Bytes) { result = r; });
        ASSERT_EQ(log.heldReads.size(), 1u) << c.what;

        c.act(owner, *other);
        EXPECT_EQ(result, c.result) << c.what;
        // An empty held list shows the read left the device's queue and was not merely answered.
        EXPECT_TRUE(log.heldReads.empty()) << c.what;
    }
}

TEST_F(PortConnectionTest, FailedOpenLeavesNoPortBehind)
{
    auto c = connection();
    // The first failure is a name the back end does not know. The next call injects an open
    // failure on a known device.
    EXPECT_EQ(c->openStr(dxpSetup, "/dev/nothing", "9600,N,8,1"), kErrOpenDevice);
    backend.openResult = kErrOpenDevice;
    EXPECT_EQ(c->openStr(dxpSetup, kPort, "9600,N,8,1"), kErrOpenDevice);
    EXPECT_EQ(table.size(), 0u);
    EXPECT_FALSE(c->isOpen());
    EXPECT_EQ(c->purge(), kErrNotAssigned);
}

TEST_F(PortConnectionTest, FailedSetUpUndoesTheJoin)
{
    auto& log = backend.log(kPort);
    // Every configure of this device now fails. As the only joiner fails, the device is closed
    // again, as alive shows.
    log.configureResult = kErrSetState;
    auto c = connection();
    EXPECT_EQ(c->openStr(dxpSetup, kPort, "9600,N,8,1"), kErrSetState);
    EXPECT_FALSE(c->isOpen());
    EXPECT_EQ(table.size(), 0u) << "the port must not stay locked";
    EXPECT_FALSE(log.alive);

    log.configureResult = kOk;
    auto setup = connection();
    ASSERT_EQ(setup->openStr(dxpSetup, kPort, "9600,N,8,1"), kOk);
    log.configureResult = kErrSetState;
    auto assistant = connection();
    // A higher type whose configure fails is taken back out. The earlier owner regains the port,
    // and its settings are restored.
    EXPECT_EQ(assistant->openStr(dxpAssistant, kPort, "57600,N,8,1"), kErrSetState);
    log.configureResult = kOk;
    EXPECT_FALSE(assistant->isOpen());
    EXPECT_TRUE(setup->isPortOwner());
    EXPECT_EQ(baudOfLastSetUp(), 9600) << "the previous owner's settings are back";
}

TEST_F(PortConnectionTest, TwoSpellingsOfOneDeviceShareOneEntry)
{
    // The alias makes both spellings resolve to one device, so the device is opened only once.
    backend.addAlias("/dev/serial/by-id/fake", kPort);
    auto first = connection();
    auto second = connection();
    ASSERT_EQ(first->openStr(dxpSetup, kPort, "9600,N,8,1"), kOk);
    ASSERT_EQ(second->openStr(dxpSetup, "/dev/serial/by-id/fake", "9600,N,8,1"), kOk);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(backend.opens, 1);
    EXPECT_FALSE(second->isPortOwner());
    EXPECT_EQ(second->portName(), "/dev/serial/by-id/fake") << "the client's own spelling is kept";

    // Re-opening under the other spelling is still the owner's re-open.
    ASSERT_EQ(first->openStr(dxpSetup, "/dev/serial/by-id/fake", "1200,N,8,1"), kOk);
    EXPECT_TRUE(first->isPortOwner());
}

TEST_F(PortConnectionTest, LastLeaverClosesAndTheNextOpenStartsAfresh)
{
    auto a = connection();
    auto b = connection();
    ASSERT_EQ(a->openStr(dxpSetup, kPort, "9600,N,8,1"), kOk);
    ASSERT_EQ(b->openStr(dxpAssistant, "/dev/ttyFake1", "9600,N,8,1"), kOk);
    EXPECT_EQ(table.size(), 2u);
    a->close();
    EXPECT_FALSE(backend.log(kPort).alive);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(a->close(), kOk) << "closing twice is harmless";

    ASSERT_EQ(a->openStr(dxpSetup, kPort, "9600,N,8,1"), kOk);
    // The three opens are kPort, ttyFake1, and kPort again after its entry closed; opening again
    // starts from a fresh open of the device.
    EXPECT_EQ(backend.opens, 3);
    EXPECT_TRUE(backend.log(kPort).alive);
    b.reset();
    EXPECT_FALSE(backend.log("/dev/ttyFake1").alive);
}

}  // namespace
}  // namespace fanlink
