/*
 * Decodes a grey JPEG through the TurboJPEG API. The header must report a grey image of exactly
 * the caller's size. Then a scale is chosen, a Grayscale8 image of the scaled size is allocated,
 * and the decoder writes straight into its bits with the image's own row stride.
 */
#include "imagetransfer/viewer/ScaledJpeg.h"

#include "imagetransfer/viewer/FramePool.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A deleter for the unique_ptr, so tjDestroy runs on every return once the handle exists.
struct CDecompressor {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// M of the M/8 scale: the smallest whose output still covers the square, as QImageReader chooses it
// for a scaled size.
int EighthsFor(std::uint32_t width, std::uint32_t height, std::uint32_t fit)
{
    // Example: 1600 × 1200 into 400 gives scale 0.25 and a 400 × 300 target, then f = 4 and 8/4 =
    // 2, so 2/8; libjpeg then yields exactly 400 × 300.
    const double scale = std::min(static_cast<double>(fit) / width, static_cast<double>(fit) / height);
    const double scaledWidth = std::max(1.0, std::ceil(width * scale));
    const double scaledHeight = std::max(1.0, std::ceil(height * scale));
    const double f = std::min(width / scaledWidth, height / scaledHeight);
    return std::clamp(static_cast<int>(std::ceil(8 / f)), 1, 8);
}

// libjpeg's size at M/8: rounded up.
int Scaled(std::uint32_t size, int eighths)
{
    // Example: 1001 pixels at 1/8 give (1001 + 7) / 8 = 126.
    return static_cast<int>((std::uint64_t{size} * static_cast<std::uint64_t>(eighths) + 7) / 8);
}

}  // namespace

QImage DecodeGreyJpeg(QByteArrayView data, std::uint32_t width, std::uint32_t height, std::uint32_t fit, CFramePool* pool)
{
    // Empty data, data above 0x7FFFFFFF bytes and a zero side all give the null image before any
    // decoder is made.
    if (width == 0 || height == 0 || data.size() <= 0 || data.size() > 0x7FFFFFFF)
        return {};
    const std::unique_ptr<void, CDecompressor> handle(tjInitDecompress());
    if (!handle)
        return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const auto size = static_cast<unsigned long>(data.size());
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    // Any mismatch with the caller's size or a non-grey colour space gives the null image, leaving
    // the ordinary decode to the caller.
    if (tjDecompressHeader3(handle.get(), bytes, size, &w, &h, &subsampling, &colourspace) != 0 ||
        colourspace != TJCS_GRAY || static_cast<std::uint32_t>(w) != width || static_cast<std::uint32_t>(h) != height)
        return {};
    // An image already within the square decodes at 8/8, the full size.
    const bool shrinks = fit > 0 && (width > fit || height > fit);
    const int eighths = shrinks ? EighthsFor(width, height, fit) : 8;
    const QSize scaled(Scaled(width, eighths), Scaled(height, eighths));
    // Only full-size images take memory from the pool; reduced ones are allocated fresh.
    QImage image = pool && !shrinks ? pool->Take(scaled, QImage::Format_Grayscale8).image
                                    : QImage(scaled, QImage::Format_Grayscale8);
    if (image.isNull())
        return {};
    // A warning (a damaged or cut stream) counts as a failure: the ordinary decode reports it.
    if (tjDecompress2(handle.get(), bytes, size, image.bits(), image.width(), static_cast<int>(image.bytesPerLine()),
                      image.height(), TJPF_GRAY, 0) != 0)
        return {};
    return image;
}
