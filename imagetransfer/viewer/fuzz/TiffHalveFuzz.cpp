// Fuzz target: a TIFF of any content is loaded; a 1-bit one is halved, saved as Group 4 and read back,
// which must give the same size and the same bits.

#include "imagetransfer/viewer/HalfSizeTiff.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto table = [] {
        auto t = std::make_unique<HalvingTable>();
        BuildHalvingTable(*t);
        return t;
    }();
    CTiffImage source;
    if (!source.LoadFromMemory({data, size}) || !source.HasPixels())
        return 0;
    CTiffImage half;
    if (!HalveOneBitImage(source, &half, *table))
        return 0;
    std::vector<std::uint8_t> saved;
    if (!half.SaveToMemory(saved))
        __builtin_trap();  // a halved image can always be written
    CTiffImage back;
    if (!back.LoadFromMemory(saved) || back.m_nWidth != half.m_nWidth || back.m_nHeight != half.m_nHeight)
        __builtin_trap();
    for (std::uint32_t y = 0; y < half.m_nHeight; ++y)
        if (std::memcmp(back.Row(y), half.Row(y), half.m_nRowBytes) != 0)
            __builtin_trap();
    return 0;
}
