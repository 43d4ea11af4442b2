// Any bytes as the device's I/O record stream, cut into pieces at the first byte's places: the
// joiner never keeps more than its limit, every line it hands on ends with one line feed, and each
// line reads as a record head (times in range) or not at all, with the signal columns answered.
#include "tools/CIORecordStream.h"
#include "tools/IOMonitoringConstants.h"

#include <cstddef>
#include <cstdint>

using namespace tools::io;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t piece = 1 + data[0] % 97;
    CIOLineJoiner joiner;
    for (std::size_t at = 1; at < size; at += piece) {
        const GwString text(std::string(reinterpret_cast<const char*>(data + at), std::min(piece, size - at)));
        for (const GwString& line : joiner.Feed(text)) {
            if (line.isEmpty() || line[line.length() - 1] != '\n' || line.find('\n') != line.length() - 1)
                __builtin_trap();
            IORecordHead head;
            if (ReadRecordHead(line, &head)) {
                if (head.hour < -9 || head.hour > 99 || head.millisecond < -90 || head.millisecond > 990)
                    __builtin_trap();
                if (head.increment.length() > 4)
                    __builtin_trap();
            }
            for (int column = 0; column < 40; ++column)
                (void)SignalColumnSet(line, column);
            (void)TelegramText(line);
        }
        if (joiner.Pending().length() > kMaxPendingText)
            __builtin_trap();
    }
    return 0;
}
