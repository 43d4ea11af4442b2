#pragma once
// The viewer's limits on image files, each with its reason, in one place.

#include <cstddef>
#include <cstdint>

namespace imagelimits {

// Decoded size above which an image is refused unless the settings say otherwise: a 16-megapixel
// colour image or a long line-scan strip fits, a forged header can't exhaust the memory.
inline constexpr std::uint64_t kDefaultImageMegabytes = 512;
// The highest the setting may raise it; Qt's process-wide allocation check is set to this once.
inline constexpr std::uint64_t kMaxImageMegabytes = 16384;
// How far into a file a header is read when the file itself is too large, and where the frame
// header of a streamed JPEG is looked for: headers of the cameras' images fit many times over.
inline constexpr std::size_t kMaxHeaderBytes = std::size_t{1} << 20;
// libtiff's single allocation and the pixel rows of a 1-bit TIFF (a 60000 x 60000 page fits).
inline constexpr std::uint64_t kMaxTiffAllocation = std::uint64_t{512} << 20;
// libtiff's error text as the image keeps it.
inline constexpr std::size_t kMaxTiffErrorLength = 256;

}  // namespace imagelimits
