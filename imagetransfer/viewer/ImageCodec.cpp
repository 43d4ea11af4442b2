/*
 * Reads image headers without decoding, then decodes images within a memory limit.
 * ProbeImageHeader tries the JPEG, BMP, TIFF and PNG signatures in that order. DecodeImageData
 * uses that probe to refuse unknown, oversized, unfinished or cut-short images before any pixel is
 * allocated. It then hands grey JPEGs to DecodeGreyJpeg, and everything else, including a grey
 * JPEG that failed there, to QImageReader. DecodeImageFile reads the file first, and reads only
 * the header when the file's size alone proves the image too large. SaveImagePng writes PNG
 * through a temporary file.
 */
#include "imagetransfer/viewer/ImageCodec.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/ProgramSettings.h"
#include "imagetransfer/viewer/ByteReader.h"
#include "imagetransfer/viewer/JpegMarkers.h"
#include "imagetransfer/viewer/RegularFile.h"
#include "imagetransfer/viewer/ScaledJpeg.h"
#include "imagetransfer/viewer/TiffImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <span>

namespace {

using imagelimits::kMaxHeaderBytes;
using imagelimits::kMaxImageMegabytes;

constexpr std::uint32_t kBmpCoreHeaderSize = 12;
constexpr std::uint32_t kBmpRgb = 0;
constexpr std::uint32_t kBmpBitfields = 3;

// Views the bytes without copying; the span is valid only as long as data is.
std::span<const std::uint8_t> Bytes(QByteArrayView data)
{
    return {reinterpret_cast<const std::uint8_t*>(data.data()), static_cast<std::size_t>(data.size())};
}

bool ProbeJpeg(const CByteReader& in, std::span<const std::uint8_t> bytes, CImageProbe& probe)
{
    std::uint8_t b0 = 0, b1 = 0;
    if (!in.U8(0, b0) || !in.U8(1, b1) || b0 != 0xFF || b1 != 0xD8)
        return false;
    // fileBitsPerPixel is precision times components, e.g. 8 x 3 = 24. One component decodes to an
    // 8-bit QImage; any other count decodes to 32 bits.
    const CJpegLayout layout = WalkJpegMarkers(bytes, JpegWalk::WholeStream);
    probe.format = {ImageContainer::Jpeg, layout.precision * layout.components};
    probe.width = layout.width;
    probe.height = layout.height;
    probe.decodedDepth = layout.components == 1 ? 8 : 32;
    probe.jpegAwaitsLineCount = layout.hasFrame && layout.height == 0;
    probe.jpegTruncated = !layout.hasEoi;
    return true;
}

bool ProbeBmp(const CByteReader& in, CImageProbe& probe)
{
    std::uint8_t b = 0, m = 0;
    std::uint32_t width = 0, height = 0;
    std::uint16_t bits = 0;
    if (!in.U8(0, b) || !in.U8(1, m) || b != 'B' || m != 'M')
        return false;
    probe.format = {ImageContainer::Bmp, 0};
    std::uint32_t headerSize = 0;
    if (!in.U32LE(14, headerSize))
        return true;  // known container, broken header: the reader says why
    if (headerSize == kBmpCoreHeaderSize) {
        // The old OS/2 header: 16-bit width and height, the bit count at 24.
        std::uint16_t width16 = 0, height16 = 0;
        if (!in.U16LE(18, width16) || !in.U16LE(20, height16) || !in.U16LE(24, bits))
            return true;
        width = width16;
        height = height16;
    } else if (!in.U32LE(18, width) || !in.U32LE(22, height) || !in.U16LE(28, bits)) {
        return true;
    }
    // The height is signed: negative for rows stored top-down.
    const auto signedHeight = static_cast<std::int32_t>(height);
    // The width is also read as signed and made positive, so a stored -10 reads as 10.
    probe.width = static_cast<std::uint32_t>(std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(width))));
    probe.height = static_cast<std::uint32_t>(std::abs(static_cast<std::int64_t>(signedHeight)));
    probe.format.fileBitsPerPixel = bits;
    probe.decodedDepth = bits == 1 ? 1 : bits <= 8 ? 8 : 32;
    // Qt's reader keeps the rows it got from a cut file; uncompressed rows are counted here instead.
    std::uint32_t pixelOffset = 0, compression = 0;
    if (headerSize == kBmpCoreHeaderSize)
        compression = kBmpRgb;
    else if (!in.U32LE(30, compression))
        return true;
    if (in.U32LE(10, pixelOffset) && (compression == kBmpRgb || compression == kBmpBitfields)) {
        // Each row is padded to 4 bytes: width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32 bytes.
        // Only uncompressed and bitfield images are checked; other compressions keep bmpTruncated
        // false.
        const std::uint64_t rowBytes = (std::uint64_t{probe.width} * bits + 31) / 32 * 4;
        probe.bmpTruncated = pixelOffset + rowBytes * probe.height > in.Size();
    }
    return true;
}

bool ProbeTiff(const CByteReader& in, std::span<const std::uint8_t> bytes, CImageProbe& probe)
{
    std::uint8_t b0 = 0, b1 = 0;
    // Accepts either byte-order mark. CTiffImage parses the rest of the header from the same
    // bytes, without reading pixel data.
    if (!in.U8(0, b0) || !in.U8(1, b1) || !((b0 == 'I' && b1 == 'I') || (b0 == 'M' && b1 == 'M')))
        return false;
    probe.format = {ImageContainer::Tiff, 0};
    CTiffImage tiff;
    if (!tiff.LoadFromMemory(bytes, TiffRead::HeaderOnly))
        return true;
    const int bits = tiff.m_nBitsPerSample * tiff.m_nSamplesPerPixel;
    probe.width = tiff.m_nWidth;
    probe.height = tiff.m_nHeight;
    probe.format.fileBitsPerPixel = bits;
    // One bit stays 1 bit. A single sample becomes 8 or 16 bits, and several samples become 32 or
    // 64, depending on whether each sample fits in 8 bits.
    if (bits == 1)
        probe.decodedDepth = 1;
    else if (tiff.m_nSamplesPerPixel == 1)
        probe.decodedDepth = tiff.m_nBitsPerSample <= 8 ? 8 : 16;
    else
        probe.decodedDepth = tiff.m_nBitsPerSample <= 8 ? 32 : 64;
    return true;
}

bool ProbePng(const CByteReader& in, CImageProbe& probe)
{
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (std::size_t k = 0; k < sizeof kSignature; ++k) {
        std::uint8_t b = 0;
        if (!in.U8(k, b) || b != kSignature[k])
            return false;
    }
    probe.format = {ImageContainer::Png, 0};
    std::uint8_t depth = 0, colourType = 0;
    // These are the IHDR fields, big-endian: width at 16, height at 20, bit depth at 24, colour
    // type at 25.
    if (!in.U32BE(16, probe.width) || !in.U32BE(20, probe.height) || !in.U8(24, depth) || !in.U8(25, colourType))
        return true;
    // Channels per PNG colour type; types 1, 5 and anything above 6 give 0 file bits. Colour type
    // 6 at depth 8 gives 32, and depth 16 always decodes to 64.
    static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    probe.format.fileBitsPerPixel = depth * (colourType < 7 ? kChannels[colourType] : 0);
    probe.decodedDepth = depth == 16 ? 64 : (colourType == 0 || colourType == 3) ? 8 : 32;
    return true;
}

std::string FormatError(const char* format, const std::string& name)
{
    char text[512];
    std::snprintf(text, sizeof text, format, name.c_str());
    return text;
}

std::string TooLargeText(const std::string& name, const CImageProbe& probe, const CDecodeLimits& limits)
{
    char text[512];
    std::snprintf(text, sizeof text, "Image too large: %s has %u x %u pixels (limit %u MiB)", name.c_str(),
                  probe.width, probe.height, static_cast<unsigned>(limits.maxDecodedBytes >> 20));
    return text;
}

// Qt's own allocation check is process-wide; it is set once to the highest limit a setting may
// give, and the real limit is ours, checked from the header before Qt allocates anything.
void SetQtAllocationCeiling()
{
    static std::once_flag once;
    // call_once sets this once even when several threads decode at the same time.
    std::call_once(once, [] { QImageReader::setAllocationLimit(static_cast<int>(kMaxImageMegabytes)); });
}

}  // namespace

CDecodeLimits CDecodeLimits::FromSettings(const CProgramSettings& settings)
{
    CDecodeLimits limits;
    if (settings.m_nMaxImageMegabytes > 0)
        limits.maxDecodedBytes = std::min<std::uint64_t>(settings.m_nMaxImageMegabytes, kMaxImageMegabytes) << 20;
    return limits;
}

std::uint64_t CImageProbe::DecodedBytes() const
{
    // QImage rows are padded to 32 bits.
    const std::uint64_t rowBytes = (std::uint64_t{width} * static_cast<std::uint64_t>(decodedDepth) + 31) / 32 * 4;
    return rowBytes * height;
}

CImageProbe ProbeImageHeader(QByteArrayView data)
{
    const auto bytes = Bytes(data);
    const CByteReader in(bytes);
    CImageProbe probe;
    // Each probe returns false only when its signature does not match. Once the signature matches
    // it returns true even if later fields can't be read, so the chain stops there, the container
    // is set and the size may stay 0.
    ProbeJpeg(in, bytes, probe) || ProbeBmp(in, probe) || ProbeTiff(in, bytes, probe) || ProbePng(in, probe);
    return probe;
}

CDecodedImage DecodeImageData(QByteArrayView data, const CDecodeLimits& limits, const std::string& name)
{
    CDecodedImage result;
    const CImageProbe probe = ProbeImageHeader(data);
    result.format = probe.format;
    if (probe.format.container == ImageContainer::None) {
        result.error = FormatError("Unknown image format: %s", name);
        return result;
    }
    // The checks run in order: unknown container, over the memory limit, JPEG without line count
    // or end marker, BMP cut short. The first failure is the error.
    if (probe.DecodedBytes() > limits.maxDecodedBytes) {
        result.error = TooLargeText(name, probe, limits);
        return result;
    }
    if (probe.format.container == ImageContainer::Jpeg) {
        if (probe.jpegAwaitsLineCount) {
            result.error = FormatError("JPEG without line count: %s (streamed image not patched)", name);
            return result;
        }
        if (probe.jpegTruncated) {
            result.error = FormatError("Truncated JPEG: %s has no end-of-image marker", name);
            return result;
        }
    }
    if (probe.bmpTruncated) {
        result.error = FormatError("Cannot decode %s: the pixel data is cut short", name);
        return result;
    }
    const std::uint32_t fit = limits.jpegFitSquare;
    // Only JPEGs shrink, and only when a side exceeds a non-zero fit square.
    const bool shrinks = probe.format.container == ImageContainer::Jpeg && fit > 0 && (probe.width > fit || probe.height > fit);
    if (probe.format.container == ImageContainer::Jpeg && probe.decodedDepth == 8) {
        // Passes the fit size only when shrinking. A null result falls through to QImageReader
        // below instead of failing.
        result.image = DecodeGreyJpeg(data, probe.width, probe.height, shrinks ? fit : 0, limits.pixels.get());
        if (!result.image.isNull()) {
            // The header's size fits in int: the memory limit above bounds it far below.
            result.fullSize = QSize(static_cast<int>(probe.width), static_cast<int>(probe.height));
            return result;
        }
    }
    SetQtAllocationCeiling();
    // fromRawData wraps data without copying. The buffer and reader end within this call, while
    // data still belongs to the caller.
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Orientation metadata is ignored, so the pixels come out as stored.
    reader.setAutoTransform(false);
    if (shrinks) {
        // For fit 256 and a 1024 x 768 image, scale is min(0.25, 0.333) = 0.25, so 256 x 192 is
        // requested. Ceil and the floor of 1 keep a thin side from becoming 0.
        const double scale = std::min(static_cast<double>(fit) / probe.width, static_cast<double>(fit) / probe.height);
        reader.setScaledSize(QSize(std::max(1, static_cast<int>(std::ceil(probe.width * scale))),
                                   std::max(1, static_cast<int>(std::ceil(probe.height * scale)))));
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        result.error = FormatError("Cannot decode %s: ", name) + reader.errorString().toStdString();
        return result;
    }
    // A scaled image reports its header size as fullSize; otherwise the decoded size is used.
    result.fullSize = shrinks ? QSize(static_cast<int>(probe.width), static_cast<int>(probe.height)) : image.size();
    result.image = std::move(image);
    return result;
}

CDecodedImage DecodeImageFile(const std::string& path, const CDecodeLimits& limits)
{
    CDecodedImage result;
    CRegularFile file;
    const OpenResult opened = file.Open(path);
    if (opened != OpenResult::Ok) {
        result.error = OpenErrorText(opened, Printable(path));
        return result;
    }
    std::vector<std::uint8_t> bytes;
    // Size test: a file larger than the limit plus kMaxHeaderBytes is refused after reading only
    // its first kMaxHeaderBytes, which still lets the error name the image's dimensions.
    if (file.Size() > limits.maxDecodedBytes + kMaxHeaderBytes) {
        // No image file is larger than its decoded pixels and a header: read only the header.
        file.ReadStart(bytes, kMaxHeaderBytes);
        const CImageProbe probe = ProbeImageHeader(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
        result.format = probe.format;
        result.error = TooLargeText(Printable(path), probe, limits);
        return result;
    }
    // Any read failure is reported as CannotOpen.
    if (!file.ReadAll(bytes)) {
        result.error = OpenErrorText(OpenResult::CannotOpen, Printable(path));
        return result;
    }
    return DecodeImageData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), limits, Printable(path));
}

int FindEncoderByMimeType(const char* mimeType)
{
    const QList<QByteArray> types = QImageWriter::supportedMimeTypes();
    // indexOf gives -1 when the type is not among the writer's types.
    return static_cast<int>(types.indexOf(QByteArray(mimeType)));
}

bool SaveImagePng(const QImage& image, const std::string& path, std::string& error)
{
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        error = "Cannot write " + path + ": " + file.errorString().toStdString();
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        error = "Cannot write " + path + ": " + writer.errorString().toStdString();
        // Cancelling the write keeps the later destruction from committing, so path keeps its old
        // contents.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = "Cannot write " + path + ": " + file.errorString().toStdString();
        return false;
    }
    return true;
}
