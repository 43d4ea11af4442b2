/*
 * Builds test picture lines. `picture` clamps the settings. Kind 1 gives grey lines, kind 2 gives
 * run-length lines, and kind 3 gives grey lines followed by run-length lines. `frame` wraps each
 * line in four STX bytes, a little-endian 32-bit length, 12 zero bytes, the data, 4 zero bytes and
 * four ETX bytes.
 */
#include "sim/SimImageLines.h"

#include "sim/SimConstants.h"

#include <algorithm>
#include <cstdint>

namespace sim {

namespace {
constexpr int kRunWidth = 16;
constexpr std::uint16_t kRunEnd = 0xFFFF;

void appendLe16(std::string& out, std::uint16_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void appendLe32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
} // namespace

std::vector<std::string> SimImageLines::picture(const SimPictureSettings& s)
{
    const int lines = std::clamp(s.lines, 0, kMaxLines);
    const int first = std::clamp(s.first, 0, static_cast<int>(kMaxImageWidth) - 1);
    // `last` is clamped to at least `first`, so every line spans at least one pixel.
    const int last = std::clamp(s.last, first, static_cast<int>(kMaxImageWidth) - 1);
    std::vector<std::string> out;
    if (s.kind == 1 || s.kind == 3)
        for (int row = 0; row < lines; ++row)
            out.push_back(greyLine(row, first, last));
    if (s.kind == 2 || s.kind == 3)
        for (int row = 0; row < lines; ++row)
            out.push_back(runLengthLine(row, first, last));
    return out;
}

// Pixel 4k+j travels as byte 4k+3-j: each group of four bytes is reversed.
std::string SimImageLines::greyLine(int row, int first, int last)
{
    // The span is rounded up to a multiple of four and capped: first 10, last 14 is five pixels,
    // so eight bytes.
    const int width = std::min(static_cast<int>(kMaxImageWidth), (last - first + 1 + 3) / 4 * 4);
    std::string data(static_cast<std::size_t>(width), '\0');
    for (int x = 0; x < width; ++x)
        data[static_cast<std::size_t>(x / 4 * 4 + 3 - x % 4)] = static_cast<char>((x + row) & 0xFF);
    return frame(data);
}

std::string SimImageLines::runLengthLine(int row, int first, int last)
{
    std::string data;
    // Each row shifts the start by row mod 16: row 3 with first 0 gives positions 3, 19, 35 and so
    // on, each as a 16-bit little-endian value, with 0xFFFF closing the list.
    for (int x = first + row % kRunWidth; x <= last; x += kRunWidth)
        appendLe16(data, static_cast<std::uint16_t>(x));
    appendLe16(data, kRunEnd);
    return frame(data);
}

std::string SimImageLines::frame(const std::string& data)
{
    std::string line(4, static_cast<char>(kStx));
    // The length counts the data plus the header and trailer sizes from the constants.
    appendLe32(line, static_cast<std::uint32_t>(data.size() + kHeaderBytes + kTrailerBytes));
    line.append(12, '\0');
    line += data;
    line.append(4, '\0');
    line.append(4, static_cast<char>(kEtx));
    return line;
}

} // namespace sim
