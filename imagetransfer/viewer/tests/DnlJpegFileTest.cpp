/*
 * Tests in-place patching of a JPEG whose line count appears only in its trailer. The patch writes
 * that count into the frame header so that other readers can open the file. Each fixture is copied
 * into a temporary directory first, and the result is checked by comparing the bytes against the
 * original, by running ImageMagick's identify, and by decoding with PIL through a helper script.
 * Files that don't qualify, including symlinks, FIFOs and missing paths, must be left
 * byte-identical.
 */
#include "ImageTestSupport.h"
#include "platform/testing/TestPaths.h"

#include "imagetransfer/viewer/DnlJpegFile.h"
#include "imagetransfer/viewer/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace imagetest;

namespace {

// The patch rewrites files in place, so tests work only on copies and the shared fixtures stay
// intact. copy_file throws if the destination already exists, so each fixture can be copied at
// most once per directory.
std::string Copy(const std::string& fixture, const std::string& dir)
{
    std::filesystem::copy_file(FixtureDir() + "/" + fixture, dir + "/" + fixture);
    return dir + "/" + fixture;
}

}  // namespace

// Before the patch no reader sees lines; after it PIL, ImageMagick and we see 1200 (04 B3 rounded down
// to a multiple of 8), and our pixels equal PIL's decode of the stream with the height set by hand.
TEST(DnlJpegFile, PatchedStreamOpensEverywhere)
{
    const std::string dir = MakeTempDir();
    const std::string path = Copy("dnl.jpg", dir);
    const std::string original = ReadFileBytes(path);
    // Guards the fixture: everything below relies on it ending with this exact trailer.
    ASSERT_EQ(original.substr(original.size() - 8), std::string("\xFF\xDC\x00\x04\x04\xB3\xFF\xD9", 8));

    // Unpatched, our own decoder refuses the file with this message.
    EXPECT_EQ(DecodeImageFile(path, {}).error, "JPEG without line count: " + path + " (streamed image not patched)");
    EXPECT_NE(RunCommand("identify -format '%h' " + Quote(path)), "1200");
    EXPECT_TRUE(PilDecode(path).rgb.empty() || PilDecode(path).height != 1200);

    CDnlJpegFile file;
    ASSERT_TRUE(file.PatchHeight(path));
    const std::string patched = ReadFileBytes(path);
    EXPECT_EQ(patched.substr(76, 2), std::string("\x04\xB0", 2));
    // Apart from the two bytes at offset 76, the patched file equals the original byte for byte
    // and keeps its length.
    EXPECT_EQ(patched.substr(0, 76) + patched.substr(78), original.substr(0, 76) + original.substr(78));

    EXPECT_EQ(RunCommand("identify -format '%w %h' " + Quote(path)), "64 1200");
    const std::string byHand = dir + "/byhand.jpg";
    int code = -1;
    // The helper writes a copy of the untouched fixture with the height set to 1200, giving an
    // independent reference decode. code receives the script's exit status.
    RunPython("setheight " + Quote(FixtureDir() + "/dnl.jpg") + " " + Quote(byHand) + " 1200", &code);
    ASSERT_EQ(code, 0);
    const CRgbImage pil = PilDecode(byHand);
    const CDecodedImage ours = DecodeImageFile(path, {});
    ASSERT_TRUE(ours.IsValid()) << ours.error;
    ASSERT_EQ(pil.height, 1200);
    const QImage rgb = ours.image.convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(rgb.width(), pil.width);
    // Compared row by row because QImage scan lines may be padded, while PIL's buffer is packed at
    // width × 3 bytes per row.
    for (int y = 0; y < pil.height; ++y)
        ASSERT_EQ(std::memcmp(rgb.constScanLine(y), pil.rgb.data() + std::size_t(y) * pil.width * 3, pil.width * 3), 0)
            << "row " << y;
}

TEST(DnlJpegFile, PatchesTheFrameHeaderWhereverItLies)
{
    const std::string dir = MakeTempDir();
    // In this fixture an APP0 segment comes before the frame header, so the header lies at another
    // offset and has to be found, not assumed.
    const std::string path = Copy("dnl_app0.jpg", dir);
    CDnlJpegFile file;
    ASSERT_TRUE(file.PatchHeight(path));
    EXPECT_EQ(RunCommand("identify -format '%w %h' " + Quote(path)), "64 1200");
    // Offsets 76-77 lie inside the APP0-first header's tables: they stay as they were.
    EXPECT_EQ(ReadFileBytes(path).substr(76, 2), ReadFileBytes(FixtureDir() + "/dnl_app0.jpg").substr(76, 2));
}

TEST(DnlJpegFile, LeavesEverythingElseUnchanged)
{
    const std::string dir = MakeTempDir();
    const std::string grey = Copy("grey.jpg", dir);
    const std::string tiff = Copy("bits1_5x3_raw.tif", dir);
    const std::string trailerOnly = dir + "/trailer.jpg";  // the right ending, but no frame header
    // One hundred filler bytes and the trailer: the ending matches, but no frame header exists to
    // patch.
    WriteFileBytes(trailerOnly, std::string(100, 'x') + std::string("\xFF\xDC\x00\x04\x04\xB3\xFF\xD9", 8));
    const std::string zeroLines = dir + "/zero.jpg";
    std::string stream = ReadFileBytes(FixtureDir() + "/dnl.jpg");
    // Rewrites the line-count bytes inside the trailer so that the count becomes 5, which rounds
    // down to 0 lines and must be refused.
    stream[stream.size() - 4] = 0;
    stream[stream.size() - 3] = 5;  // 5 lines round down to 0
    WriteFileBytes(zeroLines, stream);
    const std::string link = dir + "/link.jpg";
    const std::string stream2 = Copy("dnl.jpg", dir);
    // The link points at a real, patchable copy, so a false result here shows that links
    // themselves are refused.
    ASSERT_EQ(::symlink(stream2.c_str(), link.c_str()), 0);
    for (const std::string& path : {grey, tiff, trailerOnly, zeroLines, link, dir + "/missing.jpg"}) {
        SCOPED_TRACE(path);
        const std::string before = Sha256(path);
        CDnlJpegFile file;
        // Each path must be refused, and its hash before and after must match.
        EXPECT_FALSE(file.PatchHeight(path));
        EXPECT_EQ(Sha256(path), before);
    }
    EXPECT_EQ(Sha256(stream2), Sha256(FixtureDir() + "/dnl.jpg"));  // not through the link either

    const std::string fifo = dir + "/fifo.jpg";  // refused at once, never waited on
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    CDnlJpegFile file;
    EXPECT_FALSE(file.PatchHeight(fifo));
}

TEST(DnlJpegFile, ToolSaysWhatItDid)
{
    const std::string dir = MakeTempDir();
    const std::string path = Copy("dnl.jpg", dir);
    // The command-line tool prints one word: "patched" when the file changed, "unchanged" when it
    // was left alone.
    EXPECT_EQ(RunCommand(std::string(IMAGETOOL_BIN) + " patch-dnl " + Quote(path)), "patched\n");
    EXPECT_EQ(RunCommand(std::string(IMAGETOOL_BIN) + " patch-dnl " + Quote(FixtureDir() + "/grey.jpg")), "unchanged\n");
    EXPECT_EQ(RunCommand(std::string(IMAGETOOL_BIN) + " probe " + Quote(path)), "JPEG 64 x 1200, 8 bits per pixel\n");
}
