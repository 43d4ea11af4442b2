// Image lines from a device: whatever arrives, in reads of any size, the reader writes only inside
// the buffer, and a line it hands back is whole: start bytes, its own length, end bytes.
#include "devicelink/ImageLineReader.h"
#include "devicelink/ProtocolConstants.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first byte sizes the buffer, the second the largest read; the rest is what the device sends.
    const int capacity = data[0];
    const int chunk = data[1] % 16 + 1;
    data += 2;
    size -= 2;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(capacity));
    ImageLineReader reader(buffer.data(), capacity);
    using Status = ImageLineReader::Status;
    Status status = Status::More;
    std::size_t used = 0;
    while (status == Status::More) {
        const int count = std::min({reader.wanted(), chunk, static_cast<int>(size - used)});
        if (count <= 0 || reader.wanted() <= 0) {
            status = reader.silence();
            break;
        }
        if (reader.have() + count > capacity)
            __builtin_trap();
        std::memcpy(reader.next(), data + used, static_cast<std::size_t>(count));
        used += static_cast<std::size_t>(count);
        status = reader.received(count);
    }
    if (status == Status::More || reader.wanted() != 0)
        __builtin_trap();
    if (status != Status::Line)
        return 0;
    const int length = reader.length();
    if (length < protocol::kImageLineFraming || length > capacity || reader.have() != length
        || static_cast<std::size_t>(length) != used)
        __builtin_trap();
    const std::uint32_t announced = std::uint32_t(buffer[4]) | (std::uint32_t(buffer[5]) << 8)
                                    | (std::uint32_t(buffer[6]) << 16) | (std::uint32_t(buffer[7]) << 24);
    if (announced != static_cast<std::uint32_t>(length))
        __builtin_trap();
    for (int i = 0; i < 4; ++i)
        if (buffer[i] != protocol::kImageStart || buffer[length - 1 - i] != protocol::kImageEnd)
            __builtin_trap();
    return 0;
}
