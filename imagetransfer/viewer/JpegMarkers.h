#pragma once
// The marker walk of a JPEG stream: where its frame header lies, what it says, and how the stream
// ends. Used by the decoder's probe and by the line-count patch of streamed images.

#include <cstddef>
#include <cstdint>
#include <span>

struct CJpegLayout {
    bool startsWithSoi = false;
    bool hasFrame = false;             // a frame header (SOFn) before the first scan
    std::size_t heightOffset = 0;      // file offset of the frame's two-byte line count
    std::uint16_t height = 0;          // 0: the count follows in a DNL segment
    std::uint16_t width = 0;
    int precision = 0;
    int components = 0;
    bool hasScan = false;
    bool hasDnl = false;
    std::uint16_t dnlLines = 0;
    bool hasEoi = false;               // an end-of-image marker after the first scan
};

enum class JpegWalk {
    HeaderOnly,   // stop at the first scan: all the patch needs
    WholeStream,  // follow the entropy-coded data to the end-of-image marker
};

// Never reads outside data; a stream cut anywhere gives the fields found up to the cut.
CJpegLayout WalkJpegMarkers(std::span<const std::uint8_t> data, JpegWalk walk);
