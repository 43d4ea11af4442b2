/*
 * Tests CQtSerialDevice and CQtSerialBackend against pseudo-terminals, with the test playing the
 * far end through the master side. The fixture opens the slave through the backend's canonical
 * name and sets 9600 baud, no parity, 8 bits and one stop bit; its read and write helpers start a
 * transfer and wait for the callback. Plain transfers report into unlocked slots, while framed
 * reads and purge-writes report through the locked Answer. Cases cover line settings, byte
 * transparency, short reads, ordering, purge, a second open, thread isolation, hang-up,
 * cancellation, framing and name resolution.
 */
#include "portserver/core/PortErrors.h"
#include "portserver/serial/CQtSerialBackend.h"

#include "PseudoTerminal.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>

namespace fanlink {
namespace {

using test::PseudoTerminal;
using test::waitUntil;
using namespace std::chrono_literals;

struct ReadResult {
    // -100 is only a starting value, so a read that never answered shows up as a mismatch rather
    // than as a real result.
    int result = -100;
    Bytes data;
};

class SerialDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.valid());
        int error = -100;
        // The slave path goes through canonicalName first, as a client's name would, so the test
        // opens the path the backend itself resolves.
        device = backend.open(backend.canonicalName(pty.slavePath()), error);
        ASSERT_TRUE(device) << error;
        ASSERT_EQ(error, kOk);
        ASSERT_EQ(device->configure({9600, dxpParityNo, 8, dxpStopBits_1}), kOk);
    }

    // The callback writes into slot by reference, so slot must outlive the read: callers either
    // wait for it or destroy the device before slot goes out of scope.
    std::optional<ReadResult>& startRead(SerialDevice& d, int timeoutMs, int count, std::optional<ReadResult>& slot,
                                         Requester requester = nullptr)
    {
        d.read(requester, timeoutMs, count, [&slot](int r, Bytes b) { slot = ReadResult{r, std::move(b)}; });
        return slot;
    }
    ReadResult read(int timeoutMs, int count)
    {
        std::optional<ReadResult> slot;
        startRead(*device, timeoutMs, count, slot);
        EXPECT_TRUE(waitUntil([&] { return slot.has_value(); }));
        // When the wait times out, EXPECT_TRUE has already recorded the failure and value_or hands
        // back a result of -100 with no data.
        return slot.value_or(ReadResult{});
    }
    int write(const Bytes& data)
    {
        std::optional<int> result;
        device->write(nullptr, data, [&](int r) { result = r; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(-100);
    }

    PseudoTerminal pty;
    CQtSerialBackend backend;
    std::unique_ptr<SerialDevice> device;
};

// A pseudo-terminal shows the speed, the stop bits and the flow control; its driver keeps eight
// bits without parity whatever it is told, so the frame format cannot be seen from here.
TEST_F(SerialDeviceTest, LineSettingsShowOnTheOtherSide)
{
    const struct {
        LineSettings settings;
        speed_t speed;
        bool twoStops;
    } cases[] = {
        {{19200, dxpParityEven, 7, dxpStopBits_2}, B19200, true},
        {{57600, dxpParityOdd, 8, dxpStopBits_1}, B57600, false},
        {{9600, dxpParityNo, 8, dxpStopBits_1}, B9600, false},
        {{4800, dxpParityMark, 5, dxpStopBits_1}, B4800, false},
        {{115200, dxpParitySpace, 6, dxpStopBits_2}, B115200, true},
    };
    // Each case reconfigures the same open device and reads the termios back from the master side.
    for (const auto& c : cases) {
        ASSERT_EQ(device->configure(c.settings), kOk) << c.settings.baudRate;
        const termios t = pty.lineSettings();
        EXPECT_EQ(cfgetospeed(&t), c.speed) << c.settings.baudRate;
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops) << c.settings.baudRate;
        EXPECT_EQ(t.c_cflag & CRTSCTS, 0u) << "no hardware flow control";
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u) << "no software flow control";
    }
    // Four data bits and 1.5 stop bits are both refused with kErrSetState.
    EXPECT_EQ(device->configure({9600, dxpParityNo, 4, dxpStopBits_1}), kErrSetState);
    EXPECT_EQ(device->configure({9600, dxpParityNo, 8, dxpStopBits_1_5}), kErrSetState);
    EXPECT_EQ(device->configure({9600, dxpParityNo, 8, dxpStopBits_1}), kOk) << "a failed set-up does not spoil the next";
}

TEST_F(SerialDeviceTest, WritesEveryByteUnchanged)
{
    // NUL, LF, CR and high-bit bytes would show any line-ending translation or stripping of the
    // eighth bit.
    const Bytes data{0x02, 0x00, 0x0A, 0x0D, 0x80, 0xFF, 'A', 0x03};
    EXPECT_EQ(write(data), kOk);
    EXPECT_EQ(pty.receive(data.size()), data);
}

TEST_F(SerialDeviceTest, ReadReturnsWhatCameWithShortOrComplete)
{
    ASSERT_TRUE(pty.send({'a', 'b', 'c', 'd', 'e'}));
    // Three of five buffered bytes: the read completes kOk with exactly the count, and 'd','e'
    // stay for the next read.
    const ReadResult first = read(2000, 3);
    EXPECT_EQ(first.result, kOk);
    EXPECT_EQ(first.data, (Bytes{'a', 'b', 'c'}));

    // Ten asked with two buffered: after 100 ms the read gives kShort with those two.
    const ReadResult rest = read(100, 10);
    EXPECT_EQ(rest.result, kShort) << "fewer bytes than asked once the time-out ran out";
    EXPECT_EQ(rest.data, (Bytes{'d', 'e'}));

    // Two separate reads with nothing pending: each times out kShort, and the second comes back
    // with no data.
    EXPECT_EQ(read(50, 1).result, kShort);
    EXPECT_TRUE(read(50, 1).data.empty());

    // A count far beyond anything that can come costs no more than what came.
    ASSERT_TRUE(pty.send({'f'}));
    const ReadResult huge = read(100, std::numeric_limits<int>::max());
    EXPECT_EQ(huge.result, kShort);
    EXPECT_EQ(huge.data, (Bytes{'f'}));
}

TEST_F(SerialDeviceTest, ReadWaitsForBytesThatComeLater)
{
    std::optional<ReadResult> slot;
    // Started before any byte arrives; it gathers across the two sends below and completes once
    // three bytes have come.
    startRead(*device, 10000, 3, slot);
    ASSERT_TRUE(pty.send({0x00}));
    ASSERT_TRUE(pty.send({0x80, 'z'}));
    ASSERT_TRUE(waitUntil([&] { return slot.has_value(); }));
    EXPECT_EQ(slot->result, kOk);
    EXPECT_EQ(slot->data, (Bytes{0x00, 0x80, 'z'}));
}

TEST_F(SerialDeviceTest, PurgeDropsPendingInput)
{
    ASSERT_TRUE(pty.send({'j', 'u', 'n', 'k'}));
    ASSERT_EQ(read(2000, 1).data, (Bytes{'j'}));  // the rest of the chunk has arrived as well
    // The purge has to drop 'u','n','k', which are already buffered, so the next read sees only
    // 'Z'.
    EXPECT_EQ(device->purge(), kOk);
    ASSERT_TRUE(pty.send({'Z'}));
    const ReadResult after = read(300, 4);
    EXPECT_EQ(after.result, kShort);
    EXPECT_EQ(after.data, (Bytes{'Z'}));
}

TEST_F(SerialDeviceTest, SecondOpenOfTheSameDeviceFails)
{
    int error = -100;
    // The fixture's device still holds the slave open, so the second open fails with
    // kErrOpenDevice.
    EXPECT_EQ(backend.open(backend.canonicalName(pty.slavePath()), error), nullptr);
    EXPECT_EQ(error, kErrOpenDevice);
}

TEST_F(SerialDeviceTest, LongReadOnOnePortDoesNotHoldUpAnother)
{
    PseudoTerminal otherPty;
    int error = -100;
    auto other = backend.open(backend.canonicalName(otherPty.slavePath()), error);
    ASSERT_TRUE(other);
    ASSERT_EQ(other->configure({9600, dxpParityNo, 8, dxpStopBits_1}), kOk);

    std::optional<ReadResult> longRead;
    std::optional<ReadResult> quickRead;
    // Nothing is ever sent to this port, so this read could only finish through its 60-second
    // time-out or the close below.
    startRead(*device, 60000, 1, longRead);  // nothing will come
    ASSERT_TRUE(otherPty.send({'q'}));
    startRead(*other, 60000, 1, quickRead);
    ASSERT_TRUE(waitUntil([&] { return quickRead.has_value(); }));
    EXPECT_EQ(quickRead->data, (Bytes{'q'}));
    // The long read still pending while the other port has answered shows the two ports do not
    // share a thread.
    EXPECT_FALSE(longRead.has_value());

    // Closing the port ends the pending read with its error rather than leaving it unanswered.
    device.reset();
    ASSERT_TRUE(waitUntil([&] { return longRead.has_value(); }));
    EXPECT_EQ(longRead->result, kErrRead);
}

TEST_F(SerialDeviceTest, TransfersOfOnePortRunInTheirOrder)
{
    std::optional<ReadResult> first;
    std::optional<ReadResult> second;
    // Both are queued before any byte arrives; the second starts only when the first has its two
    // bytes, so '1','2' go to the first and '3','4' to the second.
    startRead(*device, 10000, 2, first);
    startRead(*device, 10000, 2, second);
    ASSERT_TRUE(pty.send({'1', '2', '3', '4'}));
    ASSERT_TRUE(waitUntil([&] { return first.has_value() && second.has_value(); }));
    EXPECT_EQ(first->data, (Bytes{'1', '2'}));
    EXPECT_EQ(second->data, (Bytes{'3', '4'}));
}

// A device that has gone (an adapter pulled out) fails every transfer from then on; an empty
// short read would tell the client that the device merely kept silent.
TEST_F(SerialDeviceTest, GoneDeviceFailsEveryTransfer)
{
    std::optional<ReadResult> pending;
    startRead(*device, 10000, 4, pending);
    // Hanging up the master side makes the device gone, which ends the pending read with kErrRead.
    pty.hangUp();
    ASSERT_TRUE(waitUntil([&] { return pending.has_value(); }));
    EXPECT_EQ(pending->result, kErrRead);
    // Three rounds show the failure lasts: each read, write and purge fails with its own code
    // every time, instead of an empty kShort read.
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(read(100, 4).result, kErrRead) << attempt;
        EXPECT_EQ(write({'a'}), kErrWrite) << attempt;
        EXPECT_EQ(device->purge(), kErrPurge) << attempt;
    }
}

// A connection that lost the port ends its transfers, the running one included; the new
// owner's transfer, queued behind them, runs at once and gets the bytes that come.
TEST_F(SerialDeviceTest, CancelEndsEveryTransferOfOneRequesterOnly)
{
    // Only the addresses of these two locals serve as Requester values; they are distinct objects,
    // so equal contents do not matter.
    const int former = 0;
    const int next = 0;
    std::optional<ReadResult> running;
    std::optional<ReadResult> waiting;
    std::optional<ReadResult> nextRead;
    startRead(*device, 60000, 4, running, &former);
    startRead(*device, 60000, 4, waiting, &former);
    startRead(*device, 60000, 2, nextRead, &next);
    // Posted behind the three reads, so it reaches both of former's, the running one included, and
    // leaves next's queued.
    device->cancel(&former, kErrNoAccess);
    ASSERT_TRUE(waitUntil([&] { return running.has_value() && waiting.has_value(); }));
    EXPECT_EQ(running->result, kErrNoAccess);
    EXPECT_EQ(waiting->result, kErrNoAccess);

    // Sent only after the cancellation, so the two bytes can go nowhere but nextRead, which
    // completes kOk.
    ASSERT_TRUE(pty.send({'o', 'k'}));
    ASSERT_TRUE(waitUntil([&] { return nextRead.has_value(); }));
    EXPECT_EQ(nextRead->result, kOk);
    EXPECT_EQ(nextRead->data, (Bytes{'o', 'k'}));
}

// Framed reads and purge-then-write answer on the port's own thread: the test takes their results
// under a lock.
template <class T>
class Answer {
public:
    // Called from the port's thread; the lock pairs it with wait on the test thread.
    void set(T value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_value = std::move(value);
    }
    std::optional<T> wait()
    {
        // The result of waitUntil is ignored: on a time-out wait hands back an empty optional,
        // which the caller's ASSERT catches.
        waitUntil([this] {
            std::lock_guard<std::mutex> lock(m_mutex);
            return m_value.has_value();
        });
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_value;
    }

private:
    std::mutex m_mutex;
    std::optional<T> m_value;
};

struct FrameAnswer {
    int result = -100;
    FrameResult frame;
};

TEST_F(SerialDeviceTest, FramedReadKeepsTheRulesAndLeavesWhatFollowsTheStopByte)
{
    const struct {
        const char* name;
        Bytes input;
        bool started;
        int maxChars;
        FrameEnd end;
        std::string telegram;
        bool restarted;
        std::string left;  // what a plain read finds afterwards
    } cases[] = {
        {"reply, then the next", {0x02, '1', '1', 0x03, 'n', 'e', 'x', 't'}, false, 1000, kFrameComplete, "11", true,
         "next"},
        {"noise and a second start", {'x', 0x03, 0x02, 'a', 'b', 0x02, 'c', 'd', 0x03}, false, 1000, kFrameComplete,
         "cd", true, ""},
        {"started without a start byte", {'a', 'b', 0x03, 'z'}, true, 1000, kFrameComplete, "ab", false, "z"},
        {"silence after the start", {0x02, 'a', 'b', 'c'}, false, 1000, kFrameSilence, "abc", true, ""},
        {"nothing at all", {}, false, 1000, kFrameSilence, "", false, ""},
        {"overflow", {0x02, 'a', 'b', 'c', 'd', 'e', 0x03}, false, 3, kFrameOverflow, "abc", true, "de\x03"},
    };
    // For each case the input is sent first, then a framed read runs, then a 100 ms plain read
    // collects whatever the framed read left.
    for (const auto& c : cases) {
        if (!c.input.empty()) {
            // The "nothing at all" case sends nothing and expects kFrameSilence with an empty
            // telegram.
            ASSERT_TRUE(pty.send(c.input)) << c.name;
        }
        Answer<FrameAnswer> answer;
        // The cases use 0x02 as start byte and 0x03 as stop byte: "noise and a second start" drops
        // 'x' and the lone 0x03, and lets the second 0x02 discard "ab" and keep "cd".
        device->readFramed(nullptr, FrameRules{300, 100, 0x02, 0x03, c.maxChars, c.started},
                           [&answer](int result, FrameResult frame) { answer.set({result, std::move(frame)}); });
        const std::optional<FrameAnswer> got = answer.wait();
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(got->result, kOk) << c.name;
        EXPECT_EQ(got->frame.end, c.end) << c.name;
        EXPECT_EQ(std::string(got->frame.telegram.begin(), got->frame.telegram.end()), c.telegram) << c.name;
        // The "started" case collects from the first byte with no start byte, so restarted stays
        // false; the "overflow" case stops after three characters and leaves "de" and 0x03 for the
        // plain read.
        EXPECT_EQ(got->frame.restarted, c.restarted) << c.name;
        const ReadResult rest = read(100, 100);
        EXPECT_EQ(std::string(rest.data.begin(), rest.data.end()), c.left) << c.name;
    }
}

TEST_F(SerialDeviceTest, PurgeWriteHandsBackWhatArrivedAndSendsTheRequest)
{
    ASSERT_TRUE(pty.send({'x', 'o', 'l', 'd'}));
    ASSERT_EQ(read(2000, 1).data, (Bytes{'x'}));  // the rest of the chunk has arrived as well
    Answer<ReadResult> answer;
    // After 'x' was read, the purge takes 'o','l','d' from the input and hands them back before
    // "req" is sent.
    device->purgeWrite(nullptr, {'r', 'e', 'q'}, [&answer](int result, Bytes arrived) {
        answer.set({result, std::move(arrived)});
    });
    const std::optional<ReadResult> got = answer.wait();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->result, kOk);
    EXPECT_EQ(got->data, (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(pty.receive(3), (Bytes{'r', 'e', 'q'}));
    ASSERT_TRUE(pty.send({'Z'}));
    EXPECT_EQ(read(300, 4).data, (Bytes{'Z'})) << "nothing of the old input is left";
}

// A reply that arrives just as the next request comes in is purged before the worker thread hears
// of it; that thread then finds nothing to read, which says nothing about the request's write.
TEST_F(SerialDeviceTest, InputPurgedUnderAPendingNotificationDoesNotFailTheWrite)
{
    // Sixty rounds give the race described above many chances to happen; every round must still
    // report kOk and put 'r' on the line.
    for (int round = 0; round < 60; ++round) {
        ASSERT_TRUE(pty.send({'a'}));
        Answer<int> answer;
        device->purgeWrite(nullptr, {'r'}, [&answer](int result, Bytes) { answer.set(result); });
        ASSERT_EQ(answer.wait(), kOk) << "round " << round;
        ASSERT_EQ(pty.receive(1), (Bytes{'r'})) << "round " << round;
    }
}

TEST(SerialBackendTest, NamesResolveToOneCanonicalDevice)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.valid());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string link = dir.filePath("by-id-link").toStdString();
    // A symbolic link in a temporary directory stands in for a /dev/serial/by-id style name.
    std::filesystem::create_symlink(pty.slavePath(), link);
    const std::string plainFile = dir.filePath("plain").toStdString();
    std::FILE* f = std::fopen(plainFile.c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);

    CQtSerialBackend backend;
    EXPECT_EQ(backend.canonicalName(link), pty.slavePath());
    EXPECT_EQ(backend.canonicalName(pty.slavePath()), pty.slavePath());
    // substr(5) drops the first five characters, "/dev/" for a slave path under /dev, leaving a
    // bare name that devicePath puts back under /dev.
    EXPECT_EQ(backend.canonicalName(pty.slavePath().substr(5)), pty.slavePath()) << "a bare name is under /dev";
    // A regular file and a directory both resolve, but neither is a character device, so both give
    // an empty name.
    EXPECT_EQ(backend.canonicalName(plainFile), "") << "not a terminal";
    EXPECT_EQ(backend.canonicalName(dir.path().toStdString()), "");
    EXPECT_EQ(backend.canonicalName("/dev/no-such-port"), "");
    EXPECT_EQ(backend.canonicalName(""), "");

    EXPECT_EQ(CQtSerialBackend::devicePath("COM1"), "/dev/ttyS0");
    EXPECT_EQ(CQtSerialBackend::devicePath("com12"), "/dev/ttyS11");
    // "COM0" is outside 1..256 and "COM1x" has a trailing letter, so both are treated as bare
    // names under /dev.
    EXPECT_EQ(CQtSerialBackend::devicePath("COM0"), "/dev/COM0");
    EXPECT_EQ(CQtSerialBackend::devicePath("COM1x"), "/dev/COM1x");
    // A name that starts with '/' is returned unchanged.
    EXPECT_EQ(CQtSerialBackend::devicePath("/dev/ttyUSB0"), "/dev/ttyUSB0");
}

}  // namespace
}  // namespace fanlink
