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

}  // namespace fanlink
