// The image-line framing read in pieces of any size, as a link hands bytes over.
#include "devicelink/ImageLineReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

// Lets gtest print Status values by name in failure messages; the names are indexed by the enum's
// value, so their order has to follow the enum.
void PrintTo(ImageLineReader::Status status, std::ostream* out)
{
    static const char* const names[] = {"More",      "Line",    "Nothing", "NoLine",
                                        "BadStart", "BadLength", "TooLong", "BadEnd"};
    *out << names[static_cast<int>(status)];
}

namespace {

using Status = ImageLineReader::Status;

std::vector<std::uint8_t> line(std::uint32_t length, int dataBytes, std::uint8_t end = 0x03)
{
    // Four 0x02 start bytes and a 32-bit little-endian length that counts the whole line, e.g.
    // line(12, 0) is 4 + 4 + 0 + 4 = 12 bytes.
    std::vector<std::uint8_t> bytes = {2, 2, 2, 2, std::uint8_t(length), std::uint8_t(length >> 8),
                                       std::uint8_t(length >> 16), std::uint8_t(length >> 24)};
    bytes.insert(bytes.end(), static_cast<std::size_t>(dataBytes), 0x55);
    bytes.insert(bytes.end(), 4, end);
    return bytes;
}

std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, std::size_t size)
{
    // Truncates the line to simulate one that stops early.
    bytes.resize(size);
    return bytes;
}

// Feeds the bytes in pieces of at most `piece`, then silence; the status and the bytes taken.
std::pair<Status, std::size_t> read(const std::vector<std::uint8_t>& bytes, int capacity, int piece)
{
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(capacity));
    ImageLineReader reader(buffer.data(), capacity);
    std::size_t used = 0;
    Status status = reader.status();
    while (status == Status::More) {
        // Never more than the reader wants, the piece size or what is left. A count of 0 means the
        // input is used up, and silence() gives the final status.
        const int count = std::min({reader.wanted(), piece, static_cast<int>(bytes.size() - used)});
        // The reader must never be offered room past its buffer.
        EXPECT_LE(reader.have() + count, capacity);
        if (count == 0)
            return {reader.silence(), used};
        std::copy_n(bytes.begin() + static_cast<long>(used), count, reader.next());
        used += static_cast<std::size_t>(count);
        status = reader.received(count);
    }
    return {status, used};
}

TEST(ImageLineReader, FramingInPiecesOfAnySize)
{
    std::vector<std::uint8_t> twoLines = line(16, 4);
    const auto second = line(12, 0);
    twoLines.insert(twoLines.end(), second.begin(), second.end());
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int capacity;
        Status status;
        std::size_t used;
    };
    // line(64, 52) is exactly 64 bytes. line(65, 53) and line(11, 0) fail once the 8 header bytes
    // are read, for being too long and below the 12 bytes of framing. A buffer of 11 fails after
    // the 4 start bytes, and one of 3 before any byte.
    const Case cases[] = {
        {"smallest line", line(12, 0), 64, Status::Line, 12},
        {"line filling the buffer", line(64, 52), 64, Status::Line, 64},
        {"the next line stays unread", twoLines, 64, Status::Line, 16},
        {"one byte over the buffer", line(65, 53), 64, Status::TooLong, 8},
        {"length below the framing", line(11, 0), 64, Status::BadLength, 8},
        {"wrong end bytes", line(16, 4, 0x04), 64, Status::BadEnd, 16},
        {"line cut short", cut(line(48, 36), 30), 64, Status::BadEnd, 30},
        {"nothing", {}, 64, Status::Nothing, 0},
        {"no start byte: only that byte is taken", {0x41, 2, 2, 2}, 64, Status::NoLine, 1},
        {"start bytes then silence", {2, 2}, 64, Status::BadStart, 2},
        {"length cut short", {2, 2, 2, 2, 12, 0}, 64, Status::BadLength, 6},
        {"buffer below the framing", line(12, 0), 11, Status::TooLong, 4},
        {"buffer below the start bytes", line(12, 0), 3, Status::TooLong, 0},
    };
    for (const Case& c : cases)
        for (int piece : {1, 3, 64}) {
            const auto [status, used] = read(c.bytes, c.capacity, piece);
            EXPECT_EQ(status, c.status) << c.what << ", pieces of " << piece;
            EXPECT_EQ(used, c.used) << c.what << ", pieces of " << piece;
        }
}

}  // namespace
