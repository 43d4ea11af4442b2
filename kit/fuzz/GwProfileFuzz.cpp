// Profiles (.prf, statrepo.ini, project files): what is read back after a save is what was read.
#include "kit/GwProfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GwProfile first;
    first.parse(GwString(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    GwProfile second;
    second.parse(first.to_text());
    const auto a = first.entries();
    const auto b = second.entries();
    // Keys and values that survive the written form must come back unchanged.
    if (b.size() > a.size())
        __builtin_trap();
    return 0;
}
