/*
 * Checks the viewer's image decoding and PNG saving against outside references: PIL's decode of
 * generated fixtures, Qt's own JPEG reader, and exact one-line error texts. Every decode goes
 * through DecodeImageFile or DecodeImageData with a CDecodeLimits, the default one when {} is
 * passed, whose byte limit can come from the program settings. Psnr compares our QImage with PIL's
 * RGB bytes. HugeHeader builds files that hold only a header claiming far more pixels than any
 * limit allows, so the refusal has to come from the header before any pixel buffer is made.
 */
#include "ImageTestSupport.h"

#include "imagetransfer/base/ProgramSettings.h"
#include "imagetransfer/viewer/ImageCodec.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <QImageWriter>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <filesystem>
#include <random>
#include <sys/stat.h>

using namespace imagetest;

namespace {

double Psnr(const QImage& ours, const CRgbImage& pil)
{
    // Converting to RGB888 gives the same three bytes per pixel as PIL's buffer. Rows are read
    // through constScanLine because QImage pads each row to a multiple of 4 bytes: at a width of
    // 17 a row holds 51 pixel bytes in a stride of 52.
    const QImage rgb = ours.convertToFormat(QImage::Format_RGB888);
    double squares = 0;
    // The loops run over PIL's size, so callers must first assert that both sizes agree. With an
    // empty CRgbImage (PIL refused the file) nothing is summed and the result is INFINITY.
    for (int y = 0; y < pil.height; ++y) {
        const std::uint8_t* a = rgb.constScanLine(y);
        const std::uint8_t* b = pil.rgb.data() + std::size_t(y) * pil.width * 3;
        for (int k = 0; k < pil.width * 3; ++k)
            squares += double(a[k] - b[k]) * (a[k] - b[k]);
    }
    // Identical pixels leave no error to divide by; returning INFINITY lets the exact cases
    // compare with EXPECT_EQ.
    if (squares == 0)
        return INFINITY;
    // PSNR is 10 * log10(255² / mean squared error) over width * height * 3 samples. A mean
    // squared error of 1 gives about 48.1 dB, and the 45 dB floor used for JPEG allows a mean
    // squared error of up to about 2.06.
    return 10 * std::log10(255.0 * 255.0 / (squares / (double(pil.width) * pil.height * 3)));
}

// A header that claims 60000 x 60000 pixels in each container, with nothing behind it.
std::string HugeHeader(ImageContainer container)
{
    // Containers without a case here return an empty string.
    std::string h;
    switch (container) {
    case ImageContainer::Jpeg:
        // The explicit length of 29 keeps the embedded zero bytes, where the constructor taking
        // only a C string would stop at the first one. The PNG header below needs the same.
        h = std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08\xEA\x60\xEA\x60\x01\x01\x11\x00\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00"
                        "\x00\x00\xFF\xD9", 29);
        break;
    case ImageContainer::Bmp:
        // Two signature characters and 52 zero bytes make a 54-byte header, and the fields below
        // are patched into it in place. No pixel data follows.
        h = std::string("BM", 2) + std::string(52, '\0');
        h[10] = 54;
        h[14] = 40;
        h[18] = '\x60', h[19] = '\xEA';
        h[22] = '\x60', h[23] = '\xEA';
        h[26] = 1;
        h[28] = 24;
        break;
    case ImageContainer::Tiff: {
        // An uncompressed 8-bit strip of 60000 x 60000 pixels that the file doesn't hold.
        auto le = [&h](std::uint32_t value, int bytes) {
            for (int k = 0; k < bytes; ++k)
                h.push_back(static_cast<char>(value >> (8 * k)));
        };
        // "II*" with a zero byte is the little-endian TIFF signature. le(8, 4) then points at the
        // one directory, which starts right after these 8 bytes.
        h = "II*";
        h.push_back('\0');
        le(8, 4);
        // Each row is tag, field type, count and value, written below as 2, 2, 4 and 4 bytes as a
        // TIFF directory entry holds them. The last value, 3600000000, is 60000 * 60000 bytes at
        // one byte per pixel. It needs the u suffix because it exceeds int, yet it still fits in
        // 32 bits.
        const std::uint32_t entries[][4] = {{256, 4, 1, 60000}, {257, 4, 1, 60000}, {258, 3, 1, 8},
                                            {259, 3, 1, 1},     {262, 3, 1, 1},     {273, 4, 1, 8},
                                            {277, 3, 1, 1},     {278, 4, 1, 60000}, {279, 4, 1, 3600000000u}};
        // The entry count comes before the entries, and the le(0, 4) after them ends the chain of
        // directories.
        le(std::size(entries), 2);
        for (const auto& e : entries) {
            le(e[0], 2);
            le(e[1], 2);
            le(e[2], 4);
            le(e[3], 4);
        }
        le(0, 4);
        break;
    }
    case ImageContainer::Png:
        h = std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\xEA\x60\0\0\xEA\x60\x08\x02\0\0\0", 29);
        break;
    default:
        break;
    }
    return h;
}

}  // namespace

// Our pixels against PIL's on every fixture, and what we say of the file.
TEST(DecodeImageFile, MatchesPil)
{
    // fileBits is the depth the file declares and format the QImage format we decode to, and the
    // two need not agree: a 24-bit BMP becomes Format_RGB32.
    struct Case {
        const char* file;
        ImageContainer container;
        int fileBits;
        QImage::Format format;
        bool exact;   // else a PSNR of at least 45 dB (JPEG decoders may round apart)
    };
    const Case cases[] = {
        {"bits1.bmp", ImageContainer::Bmp, 1, QImage::Format_Mono, true},
        {"bits8.bmp", ImageContainer::Bmp, 8, QImage::Format_Indexed8, true},
        {"bits24.bmp", ImageContainer::Bmp, 24, QImage::Format_RGB32, true},
        {"bits32.bmp", ImageContainer::Bmp, 32, QImage::Format_RGB32, true},
        {"os2.bmp", ImageContainer::Bmp, 24, QImage::Format_RGB32, true},
        {"grey.jpg", ImageContainer::Jpeg, 8, QImage::Format_Grayscale8, false},
        {"colour.jpg", ImageContainer::Jpeg, 24, QImage::Format_RGB32, false},
        {"bits1_17x9_g4.tif", ImageContainer::Tiff, 1, QImage::Format_Mono, true},
        {"bits1_17x9_raw_white.tif", ImageContainer::Tiff, 1, QImage::Format_Mono, true},
        {"bits1_1000x700_g4.tif", ImageContainer::Tiff, 1, QImage::Format_Mono, true},
        {"grey8.tif", ImageContainer::Tiff, 8, QImage::Format_Grayscale8, true},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the file name to every failure in this iteration. An ASSERT failure
        // still ends the whole test, not just this case.
        SCOPED_TRACE(c.file);
        const std::string path = FixtureDir() + "/" + c.file;
        const CDecodedImage decoded = DecodeImageFile(path, {});
        ASSERT_TRUE(decoded.IsValid()) << decoded.error;
        EXPECT_EQ(decoded.format.container, c.container);
        EXPECT_EQ(decoded.format.fileBitsPerPixel, c.fileBits);
        EXPECT_EQ(decoded.image.format(), c.format);
        const CRgbImage pil = PilDecode(path);
        // Sizes are asserted before Psnr because Psnr walks PIL's dimensions over our rows.
        ASSERT_EQ(decoded.image.width(), pil.width);
        ASSERT_EQ(decoded.image.height(), pil.height);
        if (c.exact)
            EXPECT_EQ(Psnr(decoded.image, pil), INFINITY);
        else
            EXPECT_GE(Psnr(decoded.image, pil), 45.0);
    }
}

// Grey JPEGs are decoded by libjpeg-turbo directly: pixel for pixel what Qt's reader makes of them,
// baseline, progressive, with restart markers and damaged in the middle (the decoder's warning hands
// the file to Qt's reader, which draws what it can, as before). Decoded into a kept buffer (odd
// width: padded rows) the pixels are the same.
TEST(DecodeImageFile, GreyJpegAsQtReadsIt)
{
    const std::string dir = MakeTempDir();
    // 613 is odd, so each Format_Grayscale8 row is padded to 616 bytes; the pooled decode below
    // has to keep that stride.
    QImage grey(613, 419, QImage::Format_Grayscale8);
    std::mt19937 random(11);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.scanLine(y)[x] = static_cast<uchar>((x + 2 * y) % 256 / 2 + random() % 64);
    const auto write = [&](const std::string& name, bool progressive) {
        QImageWriter writer(QString::fromStdString(dir + "/" + name), "jpeg");
        writer.setQuality(85);
        writer.setProgressiveScanWrite(progressive);
        return writer.write(grey);
    };
    ASSERT_TRUE(write("baseline.jpg", false));
    ASSERT_TRUE(write("progressive.jpg", true));
    std::string damaged = ReadFileBytes(dir + "/baseline.jpg");
    // XORs 40 bytes from the middle with 0x5A, skipping any 0xFF byte and any byte just before
    // one. The markers already there keep their form, and the damage falls in the compressed data.
    for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 40; ++i)
        if (damaged[i] != '\xFF' && damaged[i + 1] != '\xFF')
            damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    WriteFileBytes(dir + "/damaged.jpg", damaged);
    CDecodeLimits kept;  // as the Image View decodes: into buffers the picture before let go
    kept.pixels = std::make_shared<CFramePool>(1);
    for (const char* name : {"baseline.jpg", "progressive.jpg", "damaged.jpg"}) {
        SCOPED_TRACE(name);
        const std::string path = dir + "/" + name;
        // The plain decode with default limits must equal Qt's reader pixel for pixel.
        const CDecodedImage decoded = DecodeImageFile(path, {});
        ASSERT_TRUE(decoded.IsValid()) << decoded.error;
        QImageReader reader(QString::fromStdString(path));
        const QImage qt = reader.read();
        ASSERT_FALSE(qt.isNull());
        EXPECT_EQ(decoded.image.format(), QImage::Format_Grayscale8);
        EXPECT_TRUE(decoded.image == qt);
        EXPECT_EQ(decoded.fullSize, QSize(613, 419));
        // In the second pass the decode gets the pool's buffer after the first pass's result was
        // destroyed at the end of its loop body. A reused buffer with old content or a wrong row
        // stride would then show.
        for (int pass = 0; pass < 2; ++pass) {
            const CDecodedImage pooled = DecodeImageFile(path, kept);
            ASSERT_TRUE(pooled.IsValid()) << pooled.error;
            EXPECT_TRUE(pooled.image == qt) << "pass " << pass;
        }
    }
    // Every decoded result is out of scope here, so the one buffer is expected back in the pool.
    EXPECT_EQ(kept.pixels->Idle(), 1u);  // one buffer served every decode and came back
}

// A broken file gives a null image and one line naming it, never half an image or a crash.
TEST(DecodeImageFile, BrokenInputIsAnError)
{
    const std::string dir = MakeTempDir();
    struct Case {
        std::string name;
        std::string bytes;
        std::string error;  // expected text, or its start when it ends in "*"
    };
    std::vector<Case> cases = {
        {"empty.jpg", "", "Unknown image format: *"},
        {"text.tif", "hello", "Unknown image format: *"},
        {"huge.jpg", HugeHeader(ImageContainer::Jpeg), "Image too large: *has 60000 x 60000 pixels (limit 512 MiB)"},
        {"huge.bmp", HugeHeader(ImageContainer::Bmp), "Image too large: *has 60000 x 60000 pixels (limit 512 MiB)"},
        {"huge.png", HugeHeader(ImageContainer::Png), "Image too large: *has 60000 x 60000 pixels (limit 512 MiB)"},
        {"huge.tif", HugeHeader(ImageContainer::Tiff), "Image too large: *has 60000 x 60000 pixels (limit 512 MiB)"},
    };
    // Each fixture is cut to 10, 50 and 99 percent of its size, rounded down, under a name such as
    // "50grey.jpg" that keeps its suffix.
    for (const char* fixture : {"grey.jpg", "colour.jpg", "bits8.bmp", "bits24.bmp", "bits1_1000x700_raw.tif",
                                "bits1_1000x700_g4.tif", "grey8.tif"}) {
        const std::string whole = ReadFileBytes(FixtureDir() + "/" + fixture);
        for (int percent : {10, 50, 99}) {
            const std::string jpegError = "Truncated JPEG: *";
            cases.push_back({std::to_string(percent) + fixture, whole.substr(0, whole.size() * percent / 100),
                             std::string(fixture).ends_with(".jpg") ? jpegError : std::string("Cannot decode *")});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        WriteFileBytes(path, c.bytes);
        const CDecodedImage decoded = DecodeImageFile(path, {});
        EXPECT_FALSE(decoded.IsValid());
        EXPECT_TRUE(decoded.image.isNull());
        // With a star in the expected text, the part before it must start the error, the path must
        // appear in it, and the part after it must end it. For example: "Image too large: ", then
        // the path, then "has 60000 x 60000 pixels (limit 512 MiB)".
        const std::size_t star = c.error.find('*');
        if (star == std::string::npos) {
            EXPECT_EQ(decoded.error, c.error);
        } else {
            EXPECT_EQ(decoded.error.substr(0, star), c.error.substr(0, star));
            EXPECT_NE(decoded.error.find(path), std::string::npos) << decoded.error;
            EXPECT_TRUE(decoded.error.ends_with(c.error.substr(star + 1))) << decoded.error;
        }
        // The error must be a single line.
        EXPECT_EQ(decoded.error.find('\n'), std::string::npos);
    }
}

// Makes four random byte changes on each of 40 copies of five fixtures, 200 in-memory decodes
// through DecodeImageData. The fixed seed makes any failing round repeat.
TEST(DecodeImageFile, SeededByteFlipsNeverCrash)
{
    std::mt19937 random(2113);
    for (const char* fixture : {"grey.jpg", "bits8.bmp", "bits1_17x9_g4.tif", "bits1_1000x700_raw.tif", "grey8.tif"}) {
        const std::string whole = ReadFileBytes(FixtureDir() + "/" + fixture);
        for (int round = 0; round < 40; ++round) {
            std::string bytes = whole;
            for (int flip = 0; flip < 4; ++flip)
                bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
            const CDecodedImage decoded =
                DecodeImageData(QByteArrayView(bytes.data(), qsizetype(bytes.size())), {}, fixture);
            // Exactly one must hold: a valid image with no error, or an error with no valid image.
            EXPECT_NE(decoded.IsValid(), !decoded.error.empty());
        }
    }
}

TEST(DecodeImageFile, OnlyRegularFilesAreRead)
{
    const std::string dir = MakeTempDir();
    const std::string fifo = dir + "/camera.jpg";
    // A FIFO that no one writes to: opening it for reading would block, so the regular-file check
    // has to come before any open.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(DecodeImageFile(fifo, {}).error, fifo + " is not a regular file");  // at once: nobody writes
    EXPECT_EQ(DecodeImageFile(dir, {}).error, dir + " is not a regular file");
    // A missing path isn't called irregular; it is reported as one that cannot be opened.
    EXPECT_EQ(DecodeImageFile(dir + "/missing.bmp", {}).error, "Cannot open " + dir + "/missing.bmp");
}

// The limit comes from the settings, is checked before decoding, and replaces Qt's own default,
// which would refuse a line-scan image of 8192 x 20000 grey pixels (160 MiB).
TEST(DecodeImageFile, LimitFromSettings)
{
    CProgramSettings settings(MakeTempDir() + "/settings.ini");
    // The default is 512 << 20 = 536870912 bytes. A setting of 0 further down falls back to it
    // rather than allowing nothing.
    EXPECT_EQ(CDecodeLimits::FromSettings(settings).maxDecodedBytes, std::uint64_t{512} << 20);
    settings.m_nMaxImageMegabytes = 1;
    const CDecodeLimits small = CDecodeLimits::FromSettings(settings);
    EXPECT_EQ(small.maxDecodedBytes, std::uint64_t{1} << 20);
    const std::string path = FixtureDir() + "/colour.jpg";  // 320 x 240 x 4 bytes: 300 KiB
    // 307200 bytes fit within the 1 MiB (1048576 bytes) limit.
    EXPECT_TRUE(DecodeImageFile(path, small).IsValid());
    settings.m_nMaxImageMegabytes = 0;
    EXPECT_EQ(CDecodeLimits::FromSettings(settings).maxDecodedBytes, std::uint64_t{512} << 20);

    // A file larger than any image within the limit is refused from its header alone.
    const std::string padded = MakeTempDir() + "/padded.jpg";
    WriteFileBytes(padded, ReadFileBytes(path));
    std::filesystem::resize_file(padded, std::uint64_t{600} << 20);  // sparse: no disk space taken
    // The 600 MiB file is over the 512 MiB limit, so it is refused even though its header gives
    // only 320 x 240, and the message still reports that size.
    EXPECT_EQ(DecodeImageFile(padded, {}).error, "Image too large: " + padded + " has 320 x 240 pixels (limit 512 MiB)");

    // 8192 * 20000 grey pixels take 163840000 bytes: under 512 MiB, but over the 100 MiB
    // (104857600 bytes) limit below.
    const CDecodedImage line = DecodeImageFile(FixtureDir() + "/linescan.jpg", {});
    ASSERT_TRUE(line.IsValid()) << line.error;
    EXPECT_EQ(line.image.size(), QSize(8192, 20000));
    CDecodeLimits tight;
    tight.maxDecodedBytes = std::uint64_t{100} << 20;
    EXPECT_EQ(DecodeImageFile(FixtureDir() + "/linescan.jpg", tight).error,
              "Image too large: " + FixtureDir() + "/linescan.jpg has 8192 x 20000 pixels (limit 100 MiB)");
}

TEST(SaveImagePng, WritesWhatPilReads)
{
    // FindEncoderByMimeType gives an index for a known MIME type and -1 for an unknown one.
    EXPECT_GE(FindEncoderByMimeType("image/png"), 0);
    EXPECT_EQ(FindEncoderByMimeType("image/x-none"), -1);
    const std::string dir = MakeTempDir();
    const CDecodedImage source = DecodeImageFile(FixtureDir() + "/bits24.bmp", {});
    ASSERT_TRUE(source.IsValid());
    std::string error;
    ASSERT_TRUE(SaveImagePng(source.image, dir + "/shot.png", error)) << error;
    const CRgbImage pil = PilDecode(dir + "/shot.png");
    ASSERT_EQ(pil.width, source.image.width());
    // A 24-bit BMP saved as PNG must come back through PIL unchanged.
    EXPECT_EQ(Psnr(source.image, pil), INFINITY);
    // Only shot.png is in the folder, so saving leaves no other file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    // Saving into a folder that doesn't exist fails, and the error names the path.
    EXPECT_FALSE(SaveImagePng(source.image, dir + "/no/folder/shot.png", error));
    EXPECT_NE(error.find("no/folder/shot.png"), std::string::npos);
}
