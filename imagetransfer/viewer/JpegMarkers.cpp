#include "imagetransfer/viewer/JpegMarkers.h"

#include "imagetransfer/viewer/ByteReader.h"

namespace {

constexpr std::uint8_t kMarkerSoi = 0xD8;
constexpr std::uint8_t kMarkerEoi = 0xD9;
constexpr std::uint8_t kMarkerSos = 0xDA;
constexpr std::uint8_t kMarkerDnl = 0xDC;

// Markers that stand alone, without a length field.
bool IsStandalone(std::uint8_t marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9);
}

// SOF0..SOF15 without DHT (C4), JPG (C8) and DAC (CC).
bool IsFrameHeader(std::uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

void ReadFrameHeader(const CByteReader& in, std::size_t segment, CJpegLayout& layout)
{
    std::uint8_t precision = 0, components = 0;
    std::uint16_t height = 0, width = 0;
    if (!in.U8(segment + 4, precision) || !in.U16BE(segment + 5, height) || !in.U16BE(segment + 7, width) ||
        !in.U8(segment + 9, components))
        return;
    layout.hasFrame = true;
    layout.heightOffset = segment + 5;
    layout.precision = precision;
    layout.height = height;
    layout.width = width;
    layout.components = components;
}

// From just after a scan header: skips the entropy-coded bytes (stuffed FF 00 and restart markers
// belong to them) and gives the offset of the next real marker's FF, or Size().
std::size_t SkipEntropyData(const CByteReader& in, std::size_t pos)
{
    for (;;) {
        pos = in.Find(pos, 0xFF);
        std::uint8_t next = 0;
        if (!in.U8(pos + 1, next))
            return in.Size();
        if (next == 0x00 || next == 0xFF || (next >= 0xD0 && next <= 0xD7))
            pos += next == 0xFF ? 1 : 2;
        else
            return pos;
    }
}

}  // namespace

CJpegLayout WalkJpegMarkers(std::span<const std::uint8_t> data, JpegWalk walk)
{
    CJpegLayout layout;
    const CByteReader in(data);
    std::uint8_t b0 = 0, b1 = 0;
    if (!in.U8(0, b0) || !in.U8(1, b1) || b0 != 0xFF || b1 != kMarkerSoi)
        return layout;
    layout.startsWithSoi = true;
    std::size_t pos = 2;
    for (;;) {
        std::uint8_t ff = 0, marker = 0;
        if (!in.U8(pos, ff) || ff != 0xFF)
            return layout;
        // Any number of fill bytes may precede a marker.
        while (in.U8(pos + 1, marker) && marker == 0xFF)
            ++pos;
        if (!in.U8(pos + 1, marker))
            return layout;
        if (marker == kMarkerEoi) {
            layout.hasEoi = layout.hasScan;
            return layout;
        }
        if (IsStandalone(marker)) {
            pos += 2;
            continue;
        }
        std::uint16_t length = 0;
        if (!in.U16BE(pos + 2, length) || length < 2)
            return layout;
        if (IsFrameHeader(marker) && !layout.hasScan && !layout.hasFrame)
            ReadFrameHeader(in, pos, layout);
        if (marker == kMarkerDnl && in.U16BE(pos + 4, layout.dnlLines))
            layout.hasDnl = true;
        pos += 2 + std::size_t{length};
        if (marker == kMarkerSos) {
            layout.hasScan = true;
            if (walk == JpegWalk::HeaderOnly)
                return layout;
            pos = SkipEntropyData(in, pos);
        }
    }
}
