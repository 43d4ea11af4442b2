#pragma once
// Values that travel through the port server's interface: client types, line settings and the
// byte buffers of transfers. The enumerations keep their published numbers.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fanlink {

enum DXPCLIENTTYPE : std::int32_t {
    dxpClientTypeMin = 0,
    dxpSetup = 0,
    dxpAssistant = 1,
    dxpClientTypeMax = 1,
};

// There is no value 3: mark parity was added after space.
enum DXPPARITY : std::int32_t {
    dxpParityNo = 0,
    dxpParityOdd = 1,
    dxpParityEven = 2,
    dxpParitySpace = 4,
    dxpParityMark = 5,
};

enum DXPSTOPBITS : std::int32_t {
    dxpStopBits_1 = 0,
    dxpStopBits_1_5 = 1,
    dxpStopBits_2 = 2,
};

// What the owner of a port asks the line to run with.
struct LineSettings {
    std::int32_t baudRate = 9600;
    DXPPARITY parity = dxpParityNo;
    std::int16_t byteSize = 8;
    DXPSTOPBITS stopBits = dxpStopBits_1;

    bool operator==(const LineSettings&) const = default;
};

using Bytes = std::vector<std::uint8_t>;

// Completion of a transfer: result code (PortErrors.h) and, for reads, the bytes that came.
// Called exactly once, possibly before the starting call returns.
using ReadDone = std::function<void(int result, Bytes received)>;
using WriteDone = std::function<void(int result)>;

// A telegram read in the server, so that a client pays one call per reply instead of one per
// character. The rules are those of the client's own framed read: a start byte empties the
// telegram and restarts it; once started, every byte but the stop byte is kept; the stop byte
// ends it. Before the first accepted byte the read waits firstWaitMs; after it, silenceMs of
// silence end it. Bytes after the stop byte stay in the port for the next read.
struct FrameRules {
    std::int32_t firstWaitMs = 0;
    std::int32_t silenceMs = 0;
    std::uint8_t startByte = 0;
    std::uint8_t stopByte = 0;
    std::int32_t maxChars = 0;  // a telegram of this many bytes ends the read as an overflow
    bool started = false;       // bytes count from the first one, without a start byte

    bool valid() const { return firstWaitMs >= 0 && silenceMs >= 0 && maxChars > 0; }
};

enum FrameEnd : std::int32_t {
    kFrameComplete = 0,  // the stop byte came
    kFrameSilence = 1,   // the wait ran out
    kFrameOverflow = 2,  // maxChars bytes and no stop byte
};

struct FrameResult {
    FrameEnd end = kFrameSilence;
    bool started = false;    // a start byte came, or the read began started
    bool restarted = false;  // a start byte came: what the client held before is void
    Bytes telegram;          // the bytes after the last start byte, without the stop byte
};

// Called exactly once, on any thread (see SerialDevice::readFramed).
using FrameDone = std::function<void(int result, FrameResult frame)>;
// Completion of purge-then-write: the bytes that had arrived before the purge.
using PurgeWriteDone = std::function<void(int result, Bytes arrived)>;

}  // namespace fanlink
