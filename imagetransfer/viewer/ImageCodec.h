#pragma once
// The image codec layer: every image file a camera uploads goes through DecodeImageFile, which
// decides the decoder by content, refuses what would exceed the memory limit before anything is
// allocated, and gives either the pixels in Qt's own format or a one-line reason.

#include "imagetransfer/viewer/FramePool.h"
#include "imagetransfer/viewer/ImageFormat.h"
#include "imagetransfer/viewer/ImageLimits.h"

#include <QByteArrayView>
#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

class CProgramSettings;

struct CDecodeLimits {
    std::uint64_t maxDecodedBytes = imagelimits::kDefaultImageMegabytes << 20;
    // Thumbnails: a JPEG larger than this square comes out reduced (the decoder skips the detail it
    // would throw away): a grey one at the smallest M/8 scale covering the square, others scaled to
    // fit it; 0 decodes every image at full size.
    std::uint32_t jpegFitSquare = 0;
    // Where the pixels of a full-size grey JPEG may come from: a viewer showing one camera's pictures
    // decodes each into memory the picture before last let go, warm, instead of fresh pages the
    // kernel must clear. Null: fresh memory.
    std::shared_ptr<CFramePool> pixels;

    // From the settings value MaxImageMegabytes (0 or less keeps the default).
    static CDecodeLimits FromSettings(const CProgramSettings& settings);
};

struct CDecodedImage {
    QImage image;
    QSize fullSize;  // the image's own size from its header: image may be smaller (jpegFitSquare)
    CImageFormatInfo format;
    std::string error;
    bool IsValid() const { return error.empty() && !image.isNull(); }
};

// What the header of an image says, read without decoding.
struct CImageProbe {
    CImageFormatInfo format;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int decodedDepth = 0;            // bits per pixel of the QImage the reader will make
    bool jpegAwaitsLineCount = false;  // frame height 0, the lines following in a DNL segment
    bool jpegTruncated = false;        // no end-of-image marker after the scan
    bool bmpTruncated = false;         // fewer uncompressed rows than the header promises
    std::uint64_t DecodedBytes() const;  // as QImage allocates it, in 64 bits
};

CImageProbe ProbeImageHeader(QByteArrayView data);

// name is what the error texts call the image (the path for a file).
CDecodedImage DecodeImageData(QByteArrayView data, const CDecodeLimits& limits, const std::string& name = "image data");
CDecodedImage DecodeImageFile(const std::string& path, const CDecodeLimits& limits);

// Index of the encoder in QImageWriter::supportedMimeTypes(), or -1.
int FindEncoderByMimeType(const char* mimeType);
// Writes a temporary file beside path and renames it over path; false with the reason in error.
bool SaveImagePng(const QImage& image, const std::string& path, std::string& error);
