// Fuzz target: bytes of any content through the image decoder. It gives either an image within the
// limit or a one-line reason, never both, never neither.

#include "imagetransfer/viewer/ImageCodec.h"

#include <QtGlobal>

#include <tiffio.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The image plug-ins' warnings on every broken input would drown the fuzzer's own output.
    // Qt's TIFF plug-in leaves libtiff's process-wide handlers, which print; the product's own libtiff
    // handles report per handle, so only this harness silences them.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDecodeLimits limits;
    limits.maxDecodedBytes = std::uint64_t{64} << 20;  // keeps each run quick; the check is the same
    const CDecodedImage decoded =
        DecodeImageData(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), limits);
    if (decoded.IsValid() == !decoded.error.empty())
        __builtin_trap();
    if (decoded.error.find('\n') != std::string::npos)
        __builtin_trap();
    if (decoded.IsValid() && static_cast<std::uint64_t>(decoded.image.sizeInBytes()) > limits.maxDecodedBytes)
        __builtin_trap();
    // The thumbnails' reduced decode: the same promises, and never larger than the full image.
    limits.jpegFitSquare = 64;
    const CDecodedImage reduced =
        DecodeImageData(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), limits);
    if (reduced.IsValid() == !reduced.error.empty())
        __builtin_trap();
    if (reduced.IsValid() && (reduced.image.width() > reduced.fullSize.width() || reduced.image.height() > reduced.fullSize.height()))
        __builtin_trap();
    return 0;
}
