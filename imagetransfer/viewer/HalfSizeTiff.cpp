/*
 * Builds a 64 KiB lookup table that halves two stacked bytes of 1-bit pixels in one step, and uses
 * it to write half-size TIFF copies. BuildHalvingTable must fill the table before HalveOneBitImage
 * reads two stored rows per output row and two entries per output byte. MakeHalfTiff chains load,
 * halve and save, and FindTiffsToHalve lists the files still to be given to it.
 */
#include "imagetransfer/viewer/HalfSizeTiff.h"

#include "imagetransfer/base/FileUtils.h"

#include <bit>

// Bit p of an entry is set when at least 2 of the 4 pixels in bit pair p of both bytes are set.
// For example, index 0xC000 (upper 11000000, lower 0) has 2 pixels in pair 3, so its entry is
// 0x08.
void BuildHalvingTable(HalvingTable& table)
{
    for (unsigned index = 0; index < table.size(); ++index) {
        const unsigned upper = index >> 8;
        const unsigned lower = index & 0xFF;
        std::uint8_t entry = 0;
        for (int pair = 0; pair < 4; ++pair) {
            const unsigned shift = 2 * pair;  // pair 0 is bits 1-0, giving result bit 0
            const int set = std::popcount((upper >> shift) & 3u) + std::popcount((lower >> shift) & 3u);
            if (set >= 2)
                entry |= static_cast<std::uint8_t>(1u << pair);
        }
        table[index] = entry;
    }
}

namespace {

std::uint8_t ByteAt(const std::uint8_t* row, std::size_t rowBytes, std::size_t k)
{
    return k < rowBytes ? row[k] : 0;  // a row with an odd byte count pairs its last byte with 0
}

}  // namespace

bool HalveOneBitImage(CTiffImage& source, CTiffImage* target, const HalvingTable& table)
{
    if (source.m_nBitsPerSample != 1 || source.m_nSamplesPerPixel != 1 || !source.HasPixels())
        return false;
    CTiffImage half;
    if (!half.CreateLike(source, source.m_nWidth / 2, source.m_nHeight / 2)) {
        source.SetError(half.m_sError);
        return false;
    }
    const std::size_t inBytes = source.m_nRowBytes;
    const std::size_t outBytes = half.m_nRowBytes;
    // Stored row s is top-down row H-1-s; stored pairs (0,1), (2,3)... fill the output from the bottom.
    for (std::uint32_t pair = 0; pair < half.m_nHeight; ++pair) {
        // The stop flag is checked once per output row. On a stop or any other failure the source
        // is unchanged, because half is moved in only at the end.
        if (source.StopRequested()) {
            source.SetError("Stopped");
            return false;
        }
        // Row takes a top-down index, so pair p reads stored rows 2p and 2p+1 and writes stored
        // row p. With a height of 5, stored row 4, the top row, is never read.
        const std::uint8_t* upper = source.Row(source.m_nHeight - 1 - 2 * pair);
        const std::uint8_t* lower = source.Row(source.m_nHeight - 2 - 2 * pair);
        std::uint8_t* out = half.Row(half.m_nHeight - 1 - pair);
        // Input bytes k and k+1 (16 pixels) give one output byte (8 pixels). Byte k's four result
        // bits become the high nibble, which keeps the leftmost pixels in the high bits.
        for (std::size_t k = 0; k / 2 < outBytes; k += 2) {
            const unsigned high = table[unsigned{ByteAt(upper, inBytes, k)} << 8 | ByteAt(lower, inBytes, k)];
            const unsigned low = table[unsigned{ByteAt(upper, inBytes, k + 1)} << 8 | ByteAt(lower, inBytes, k + 1)];
            out[k / 2] = static_cast<std::uint8_t>(high << 4 | low);
        }
        // Clears the padding bits after the last pixel: a half width of 13 uses 5 bits of the last
        // byte, which is then masked with 0xF8.
        if (const unsigned used = half.m_nWidth % 8)
            out[outBytes - 1] &= static_cast<std::uint8_t>(0xFF << (8 - used));
    }
    (target ? *target : source).MoveFrom(half);
    return true;
}

bool MakeHalfTiff(CTiffImage& source, const std::string& sourcePath, const std::string& targetPath,
                  const HalvingTable& table)
{
    if (!source.Load(sourcePath) || !source.IsValid())
        return false;
    CTiffImage target;
    target.SetStopFlag(source.StopFlag());  // a stop request reaches the save as well
    if (!HalveOneBitImage(source, &target, table) || !target.IsValid())
        return false;
    if (!target.Save(targetPath)) {
        source.SetError(target.m_sError);
        return false;
    }
    return true;
}

// Skips titles ending in "_2" and any file whose "_2" copy already exists: "scan.TIF" is listed
// unless "scan_2.TIF" is beside it.
std::vector<std::string> FindTiffsToHalve(const std::string& folder)
{
    std::vector<std::string> files, wanted;
    FindImageFiles(folder, files, 1);
    for (const std::string& path : files) {
        const std::string title = GetFileTitle(path), ext = GetFileExtension(path);
        if (ToLower(ext) != ".tif" || (title.size() >= 2 && title.compare(title.size() - 2, 2, "_2") == 0))
            continue;
        if (!FileExists(GetFolderPath(path) + title + "_2" + ext))
            wanted.push_back(path);
    }
    return wanted;
}
