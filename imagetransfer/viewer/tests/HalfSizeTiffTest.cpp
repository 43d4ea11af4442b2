#include "ImageTestSupport.h"

#include "imagetransfer/viewer/HalfSizeTiff.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <filesystem>
#include <memory>
#include <random>

using namespace imagetest;

namespace {

const HalvingTable& Table()
{
    static const auto table = [] {
        auto t = std::make_unique<HalvingTable>();
        BuildHalvingTable(*t);
        return t;
    }();
    return *table;
}

// The rule told by pixels: output pixel j of a nibble covers source pixels 2j and 2j+1 of both bytes
// (pixel 0 is the most significant bit) and is set when at least 2 of the 4 are.
std::uint8_t NibbleByPixels(unsigned upper, unsigned lower)
{
    std::uint8_t nibble = 0;
    for (int j = 0; j < 4; ++j) {
        int set = 0;
        for (int p : {2 * j, 2 * j + 1})
            set += ((upper >> (7 - p)) & 1) + ((lower >> (7 - p)) & 1);
        if (set >= 2)
            nibble |= static_cast<std::uint8_t>(8 >> j);
    }
    return nibble;
}

std::string CopyFixture(const std::string& name, const std::string& dir)
{
    std::filesystem::copy_file(FixtureDir() + "/" + name, dir + "/" + name);
    return dir + "/" + name;
}

std::string HalfPath(const std::string& path)
{
    return path.substr(0, path.size() - 4) + "_2.tif";
}

}  // namespace

TEST(HalvingTable, TwoOfFourBitsSetTheOutputBit)
{
    EXPECT_EQ(Table()[0xC0 << 8 | 0x00], 0b1000);
    EXPECT_EQ(Table()[0x80 << 8 | 0x00], 0);
    EXPECT_EQ(Table()[0x00 << 8 | 0x03], 0b0001);
    EXPECT_EQ(Table()[0x40 << 8 | 0x40], 0b1000);
    for (unsigned index = 0; index < 65536; ++index)
        ASSERT_EQ(Table()[index], NibbleByPixels(index >> 8, index & 0xFF)) << index;
}

// Rows pair from the bottom: with an odd height the top row is left out, whatever it holds.
TEST(HalveOneBitImage, OddHeightDropsTheTopRow)
{
    CTiffImage seed;
    for (std::uint8_t top : {0x00, 0xF8}) {
        CTiffImage image;
        ASSERT_TRUE(image.CreateLike(seed, 5, 3));
        image.Row(0)[0] = top;
        image.Row(1)[0] = 0xC0;  // pixels 0,1 set: the first 2x2 block has two
        image.Row(2)[0] = 0x20;  // pixel 2 set: the second block has one
        ASSERT_TRUE(HalveOneBitImage(image, nullptr, Table()));
        EXPECT_EQ(image.m_nWidth, 2u);
        EXPECT_EQ(image.m_nHeight, 1u);
        EXPECT_EQ(image.Row(0)[0], 0x80) << "top row " << int(top);  // padding bits cleared
    }
}

TEST(HalveOneBitImage, RefusesWhatItCannotHalve)
{
    CTiffImage seed, narrow, grey;
    ASSERT_TRUE(narrow.CreateLike(seed, 1, 5));
    EXPECT_FALSE(HalveOneBitImage(narrow, nullptr, Table()));
    EXPECT_EQ(narrow.m_sError, "Cannot create a 1-bit image of 0 x 2 pixels");
    EXPECT_EQ(narrow.m_nWidth, 1u);  // the source stays as it was

    // 1-bit data tagged YCbCr: a copy with that tag would be a file no reader opens.
    CTiffImage ycbcr;
    ASSERT_TRUE(ycbcr.CreateLike(seed, 16, 4));
    ycbcr.m_nPhotometric = 6;
    EXPECT_FALSE(HalveOneBitImage(ycbcr, nullptr, Table()));
    EXPECT_EQ(ycbcr.m_sError, "Cannot create a 1-bit image of photometric type 6");

    ASSERT_TRUE(grey.Load(FixtureDir() + "/grey8.tif"));
    EXPECT_EQ(grey.m_nBitsPerSample, 8);
    CTiffImage target;
    EXPECT_FALSE(HalveOneBitImage(grey, &target, Table()));
    EXPECT_FALSE(target.IsValid());
}

// What we write, read back by libtiff's tiffinfo, ImageMagick and PIL (whose pixels are checked
// against a reference of the 2x2 rule written in Python).
TEST(MakeHalfTiff, OutsideReadersAgreeOnTheCopy)
{
    struct Case {
        const char* fixture;
        const char* size;
        const char* photometric;
    };
    const Case cases[] = {
        {"bits1_5x3_raw.tif", "Image Width: 2 Image Length: 1", "min-is-black"},
        {"bits1_5x3_g4.tif", "Image Width: 2 Image Length: 1", "min-is-black"},
        {"bits1_17x9_raw.tif", "Image Width: 8 Image Length: 4", "min-is-black"},
        {"bits1_17x9_g4_white.tif", "Image Width: 8 Image Length: 4", "min-is-white"},
        {"bits1_17x9_raw_white.tif", "Image Width: 8 Image Length: 4", "min-is-white"},
        {"bits1_1000x700_g4.tif", "Image Width: 500 Image Length: 350", "min-is-black"},
    };
    const std::string dir = MakeTempDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string source = CopyFixture(c.fixture, dir);
        const std::string half = HalfPath(source);
        CTiffImage image;
        ASSERT_TRUE(MakeHalfTiff(image, source, half, Table())) << image.m_sError;

        const std::string info = RunCommand("tiffinfo " + Quote(half));
        EXPECT_NE(info.find(c.size), std::string::npos) << info;
        EXPECT_NE(info.find("Bits/Sample: 1"), std::string::npos);
        EXPECT_NE(info.find("Compression Scheme: CCITT Group 4"), std::string::npos);
        EXPECT_NE(info.find(std::string("Photometric Interpretation: ") + c.photometric), std::string::npos);
        EXPECT_NE(info.find("Resolution: 200, 100 pixels/inch"), std::string::npos);  // kept, not halved

        const std::string sizeOnly = std::string(c.size).substr(13);
        const std::string expected = sizeOnly.substr(0, sizeOnly.find(' ')) + " " +
                                     sizeOnly.substr(sizeOnly.rfind(' ') + 1) + " 1";
        EXPECT_EQ(RunCommand("identify -format '%w %h %z' " + Quote(half)), expected);
        EXPECT_EQ(RunPython("halfcheck " + Quote(source) + " " + Quote(half)), "ok\n");
    }
    // Nothing but the sources and their copies: no temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              2 * std::ssize(cases));
}

// Layouts that PIL doesn't write: a palette, tiles, and bits stored least significant first.
TEST(MakeHalfTiff, PaletteTilesAndFillOrder)
{
    struct Case {
        const char* name;
        CTiffLayout layout;
    };
    const Case cases[] = {
        {"palette.tif", {45, 31, 1, true, 0, false}},
        {"tiled.tif", {150, 90, 0, false, 64, false}},
        {"lsb.tif", {77, 40, 1, false, 0, true}},
    };
    std::mt19937 random(21);
    const std::string dir = MakeTempDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<std::uint8_t>> rows(c.layout.height, std::vector<std::uint8_t>((c.layout.width + 7) / 8));
        for (auto& row : rows)
            for (auto& b : row)
                b = static_cast<std::uint8_t>(random());
        const std::string source = dir + "/" + c.name;
        ASSERT_TRUE(WriteOneBitTiff(source, c.layout, rows));
        CTiffImage image;
        ASSERT_TRUE(MakeHalfTiff(image, source, HalfPath(source), Table())) << image.m_sError;
        EXPECT_EQ(RunPython("halfcheck " + Quote(source) + " " + Quote(HalfPath(source))), "ok\n");
        const std::string info = RunCommand("tiffinfo " + Quote(HalfPath(source)));
        EXPECT_EQ(info.find("Color Map") != std::string::npos, c.layout.palette) << info;
    }
    CTiffImage palette;
    ASSERT_TRUE(palette.Load(HalfPath(dir + "/palette.tif")));
    EXPECT_EQ(palette.m_colormap, (std::vector<std::uint16_t>{0, 65535, 0, 32768, 65535, 0}));
}

TEST(MakeHalfTiff, FailuresLeaveNoFile)
{
    const std::string dir = MakeTempDir();
    CTiffImage image;
    EXPECT_FALSE(MakeHalfTiff(image, dir + "/missing.tif", dir + "/missing_2.tif", Table()));
    EXPECT_EQ(image.m_sError, "Cannot open " + dir + "/missing.tif");
    const std::string grey = CopyFixture("grey8.tif", dir);
    EXPECT_FALSE(MakeHalfTiff(image, grey, HalfPath(grey), Table()));
    const std::string bits = CopyFixture("bits1_17x9_g4.tif", dir);
    EXPECT_FALSE(MakeHalfTiff(image, bits, dir + "/no/such/folder_2.tif", Table()));
    EXPECT_FALSE(image.m_sError.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);
}

// An uncompressed image whose header claims more pixels than the file holds is refused before its
// rows are allocated: a 172-byte header (found by fuzzing) claimed a 1,593,835,540 x 2 page, which
// cost 600 MB and seconds before its first row failed to read. The whole file still loads.
TEST(CTiffImage, RefusesUncompressedPixelsTheFileCannotHold)
{
    static const char forged[] =
        "SUkqAAgAAAALAAABBAABAAAAFAAAXwEBBAABAAAAAgAAAAMBAwABAAAAAQAAAAYBAwABAAAAAQAAABEBBAABAAAAogAAABYBBAABAAAAAwAAAFcB"
        "BAABAQAAAwAAABoBBQABAAAAkgEAABCaAQAAAP///////////////////////////////////////////////wAAAgEAAAAAAAAAAAAAAGQAAQAA"
        "AEBAEA==";
    const QByteArray header = QByteArray::fromBase64(forged);
    const std::string whole = ReadFileBytes(FixtureDir() + "/bits1_1000x700_raw.tif");
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool loads;
    } cases[] = {
        {"forged header", {header.begin(), header.end()}, false},
        {"cut in half", {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)}, false},
        {"whole", {whole.begin(), whole.end()}, true},
    };
    for (const auto& c : cases) {
        CTiffImage image;
        EXPECT_EQ(image.LoadFromMemory(c.bytes), c.loads) << c.name;
        EXPECT_EQ(image.m_sError.starts_with("TIFF file shorter than its pixels"), !c.loads) << c.name << ": " << image.m_sError;
    }
}
