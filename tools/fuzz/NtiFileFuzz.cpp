// Any bytes as a network init file: the read ends, a refused file hands back no entry, and every
// entry has a key and stays within a line.
#include "tools/NtiFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<nti::Entry> entries;
    const nti::ReadStatus status = nti::Parse(bytes, entries);
    if (status != nti::ReadStatus::Ok && !entries.empty())
        __builtin_trap();
    for (const nti::Entry& e : entries)
        if (e.serial.empty() || e.serial.size() + e.node.size() >= static_cast<std::size_t>(nti::kMaxLineLength))
            __builtin_trap();
    return 0;
}
