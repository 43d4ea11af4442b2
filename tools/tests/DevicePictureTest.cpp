// Device pictures: the line decoders on the cases that matter (clipping, skipped values, length
// fields that lie), and the BMP files read back by PIL and ImageMagick.

#include "tools/DevicePicture.h"

#include "platform/PrivateFiles.h"
#include "sim/SimImageLines.h"
#include "tools/tests/PeerProgram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the framed bytes into the line's own buffer, cut at its size, so an oversized frame
// cannot overrun it and a short frame leaves the rest of the buffer as it was.
void writeLine(CImageLine& line, const std::string& framed)
{
    const std::size_t n = std::min(framed.size(), static_cast<std::size_t>(line.Size()));
    std::memcpy(line.Buffer(), framed.data(), n);
}

// Each 16-bit value is laid out low byte first, so {0, 3} becomes the bytes 00 00 03 00 in the
// line's data.
std::string runData(const std::vector<std::uint16_t>& values)
{
    std::string data;
    for (std::uint16_t v : values) {
        data += static_cast<char>(v & 0xFF);
        data += static_cast<char>(v >> 8);
    }
    return data;
}

// One run-length line decoded into a row of width right - left + 1 preset to 0x77 ("not written").
Bytes decodeRuns(int left, int right, const std::string& framed)
{
    CRLCImageLine line(left, right);
    writeLine(line, framed);
    Bytes row(static_cast<std::size_t>(right - left + 1), 0x77);
    line.DecodeLine(row.data());
    return row;
}

// Overwrites bytes 4 to 7 of a framed line with a length, low byte first, so the decoder meets a
// length field that disagrees with the data; the frame must hold at least 8 bytes.
void setLengthField(std::string& framed, std::uint32_t length)
{
    for (int i = 0; i < 4; ++i)
        framed[static_cast<std::size_t>(4 + i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
}

// An unopenable file reads as an empty string, so a missing file shows as a size or content
// mismatch.
std::string readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

}  // namespace

TEST(DevicePictureTest, GreyLineReversesEachGroupOfFour)
{
    // Eight grey bytes come out with each group of four in reverse order.
    CGreyImageLine line(8);
    writeLine(line, sim::SimImageLines::frame("\x01\x02\x03\x04\x05\x06\x07\x08"));
    Bytes row(8, 0);
    line.DecodeLine(row.data());
    EXPECT_EQ(row, (Bytes{4, 3, 2, 1, 8, 7, 6, 5}));

    // A width that is no multiple of 4 leaves the last pixels alone.
    CGreyImageLine odd(6);
    writeLine(odd, sim::SimImageLines::frame("\x01\x02\x03\x04\x05\x06"));
    Bytes oddRow(6, 0x77);
    odd.DecodeLine(oddRow.data());
    EXPECT_EQ(oddRow, (Bytes{4, 3, 2, 1, 0x77, 0x77}));
}

TEST(DevicePictureTest, RunLengthLines)
{
    // B and W are the decoded black and white, and U is the preset byte of a column the decoder
    // never wrote.
    constexpr std::uint8_t B = 0x00, W = 0xFF, U = 0x77;
    struct Case {
        const char* what;
        int left;
        int right;
        std::vector<std::uint16_t> values;
        Bytes expected;
    };
    // In every expected row the colour starts black and switches at each value the decoder
    // accepts, each run ending just before the next value.
    const Case cases[] = {
        {"runs from position 0; the end of the row and the last column stay unwritten", 0, 7, {0, 3, 5, 0xFFFF},
         {B, B, B, W, W, U, U, U}},
        {"a repeated value is skipped and keeps the colour", 0, 7, {0, 3, 3, 5, 0xFFFF}, {B, B, B, W, W, U, U, U}},
        {"a run left of the window changes the colour only; the next is clipped", 4, 7, {0, 3, 6, 0xFFFF},
         {W, W, U, U}},
        {"a run ending past the window is clipped to its right column", 0, 3, {0, 2, 9, 0xFFFF}, {B, B, W, U}},
        {"a run past the row's end (after a skipped value) stops the line", 0, 7, {0, 5, 2, 7, 0xFFFF},
         {B, B, B, B, B, U, U, U}},
        {"a first value above the left column leaves no gap", 0, 7, {2, 4, 6, 0xFFFF}, {B, B, W, W, U, U, U, U}},
        {"a decreasing value is skipped, and the next run starts from it", 0, 7, {0, 2, 1, 4, 0xFFFF},
         {B, B, W, W, W, U, U, U}},
        {"one value writes nothing", 0, 7, {3}, {U, U, U, U, U, U, U, U}},
    };
    // The simulator frames each case's values before decoding, and the description is printed when
    // a row differs.
    for (const Case& c : cases)
        EXPECT_EQ(decodeRuns(c.left, c.right, sim::SimImageLines::frame(runData(c.values))), c.expected) << c.what;
}

TEST(DevicePictureTest, RunLengthLengthFieldsThatLie)
{
    // Eight 0x77 bytes: the row a decoder leaves when it writes nothing.
    const Bytes untouched(8, 0x77);
    std::string framed = sim::SimImageLines::frame(runData({0, 3, 5, 0xFFFF}));
    // Both lengths leave every column unwritten, although the buffer still holds four values, so
    // the decoder goes by the length field.
    setLengthField(framed, 30);  // one value
    EXPECT_EQ(decodeRuns(0, 7, framed), untouched);
    setLengthField(framed, 12);  // below the framing
    EXPECT_EQ(decodeRuns(0, 7, framed), untouched);

    // A length field of 5000 over a full buffer without an end value: every value inside the
    // buffer is read, the trailer's bytes included, none beyond it (the address sanitizer watches).
    std::vector<std::uint16_t> values;
    // Rising values 0, 1, 2 and so on make runs of one column each.
    for (int i = 0; i < CRLCImageLine::kDataLength / 2; ++i)
        values.push_back(static_cast<std::uint16_t>(i));
    std::string full = sim::SimImageLines::frame(runData(values));
    setLengthField(full, 5000);
    // The window 0 to 2047 gives a row of 2048 columns.
    const Bytes row = decodeRuns(0, 2047, full);
    // Value i ends a one-column run at column i, so even columns are black and odd ones white:
    // row[1036] is black.
    EXPECT_EQ(row[0], 0x00);
    EXPECT_EQ(row[1], 0xFF);
    EXPECT_EQ(row[1036], 0x00);
    // The trailer reads as 0, 0 (skipped), 0x0303, 0x0303: one white run of 771, then nothing.
    EXPECT_EQ(row[1037], 0xFF);
    // 1037 + 771 = 1808, so the white run's last column is 1807 and the next column keeps 0x77.
    EXPECT_EQ(row[1807], 0xFF);
    EXPECT_EQ(row[1808], 0x77);
    // Even the largest length field decodes the same row, so the read stops at the buffer and not
    // at the field.
    setLengthField(full, 0xFFFFFFFFu);
    EXPECT_EQ(decodeRuns(0, 2047, full), row);
}

TEST(DevicePictureTest, LineSizesAndPictureWidths)
{
    CGreyImage grey(12, 3);
    EXPECT_EQ(grey.Width(), 12);
    // A grey line's size is the width plus 20 and 8 further bytes; a line index outside 0 to
    // height - 1 gives 0.
    EXPECT_EQ(grey.LineSize(0), 20 + 12 + 8);
    EXPECT_EQ(grey.LineSize(3), 0);
    EXPECT_EQ(grey.LineSize(-1), 0);
    CRLCImage runs(10, 649, 2);
    // The run-length width is right - left + 1: 649 - 10 + 1 = 640.
    EXPECT_EQ(runs.Width(), 640);
    // The run-length line size uses 2076 where the grey line uses the width.
    EXPECT_EQ(runs.LineSize(1), 20 + 2076 + 8);
}

TEST(DevicePictureTest, GreyBmpReadByPil)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CGreyImage picture(4, 2);
    // After the group reversal, row 0 decodes to 1 2 3 4 and row 1 to 10 20 30 40.
    writeLine(*picture.Line(0), sim::SimImageLines::frame(std::string("\x04\x03\x02\x01", 4)));
    writeLine(*picture.Line(1), sim::SimImageLines::frame(std::string("\x28\x1E\x14\x0A", 4)));
    const QString path = dir.filePath("grey.bmp");
    ASSERT_TRUE(picture.SaveAsBmp(path.toStdString()));

    const std::string file = readFile(path);
    // 1086 = 1078 bytes ahead of the pixels (the BMP headers and a 256-entry palette) plus 2 rows
    // of 4 bytes, which need no padding.
    ASSERT_EQ(file.size(), 1086u);
    // BMP stores rows from the bottom up, so offset 1078 holds the second picture row.
    EXPECT_EQ(file.substr(1078, 4), std::string("\x0A\x14\x1E\x28", 4)) << "the second row comes first";
    const toolstest::PeerResult pil = toolstest::PilDescribe(path.toStdString());
    ASSERT_EQ(pil.exitCode, 0);
    // PIL reads the file as 8-bit grey ("L") and lists its rows from the top, in picture order.
    EXPECT_EQ(pil.output, "4 2 L\n1 2 3 4 10 20 30 40\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &st), 0);
    // The saved file is readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(DevicePictureTest, RunLengthBmpOfOddWidthReadByIdentifyAndPil)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 638 columns: each row is padded to 640 bytes in the file.
    CRLCImage picture(0, 637, 3);
    for (int row = 0; row < 3; ++row)
        writeLine(*picture.Line(row), sim::SimImageLines::runLengthLine(row, 0, 637));
    const QString path = dir.filePath("runs.bmp");
    ASSERT_TRUE(picture.SaveAsBmp(path.toStdString()));
    // The size shows the padding: 1078 + 3 × 640 = 2998 bytes.
    EXPECT_EQ(readFile(path).size(), 1078u + 640u * 3u);

    const toolstest::PeerResult identify = toolstest::RunPeer("identify", {"-format", "%w %h %z", path});
    ASSERT_EQ(identify.exitCode, 0);
    // identify reports the width as 638, so the padding bytes are not counted as columns, and the
    // depth as 8 bits.
    EXPECT_EQ(identify.output, "638 3 8");
    const toolstest::PeerResult pil = toolstest::PilDescribe(path.toStdString());
    ASSERT_EQ(pil.exitCode, 0);
    // Only the first line must match exactly; the rest is the pixel list.
    ASSERT_EQ(pil.output.rfind("638 3 L\n", 0), 0u) << pil.output;
    // Row 1 of the simulator starts at column 1 and ends a run every 16 columns: 16 black, 16 white.
    std::vector<int> pixels;
    // The list is split at blanks and line feeds, so pixels[638 + x] is column x of row 1.
    for (std::size_t pos = pil.output.find('\n') + 1; pos < pil.output.size();) {
        std::size_t end = pil.output.find_first_of(" \n", pos);
        pixels.push_back(std::stoi(pil.output.substr(pos, end - pos)));
        pos = end + 1;
    }
    ASSERT_EQ(pixels.size(), 638u * 3u);
    EXPECT_EQ(pixels[638 + 0], 0);
    EXPECT_EQ(pixels[638 + 15], 0);
    EXPECT_EQ(pixels[638 + 16], 255);
    EXPECT_EQ(pixels[638 + 637], 255) << "the last column is never written and stays white";
}

TEST(DevicePictureTest, UnwritableFolderFailsAndKeepsNothingBehind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CGreyImage picture(4, 1);
    // Saving into a missing folder fails, and so does saving a picture of zero width.
    EXPECT_FALSE(picture.SaveAsBmp(dir.filePath("missing/grey.bmp").toStdString()));
    EXPECT_FALSE(CGreyImage(0, 1).SaveAsBmp(dir.filePath("empty.bmp").toStdString()));
    // Root ignores folder permissions, so the read-only folder is tried only for other users; the
    // mode goes back to 0700 so the temporary folder can be removed.
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0500), 0);
        EXPECT_FALSE(picture.SaveAsBmp(dir.filePath("grey.bmp").toStdString()));
        ::chmod(dir.path().toLocal8Bit().constData(), 0700);
    }
    // No failed save leaves a file behind, hidden temporaries included.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(DevicePictureTest, PrivateFolderRefusesAPlantedLink)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray saved = qgetenv("TMPDIR");
    // TMPDIR points at the temporary folder so that the private folder is made there; the old
    // value is put back at the end.
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    const std::string folder = platform::privateTempFolder("dxp-pictures");
    ASSERT_FALSE(folder.empty());
    struct stat st {};
    // lstat looks at the name itself, so a link at that name would not show the folder's 0700.
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Someone else's folder name pointing elsewhere is not ours.
    const std::string planted = tmp.path().toStdString() + "/planted-" + std::to_string(::geteuid());
    // While a link named planted-<user id> stands in TMPDIR, the call for the prefix "planted"
    // must answer an empty string.
    ASSERT_EQ(::symlink(folder.c_str(), planted.c_str()), 0);
    EXPECT_EQ(platform::privateTempFolder("planted"), "");

    // A link at the file's name is replaced, not followed.
    const std::string victim = tmp.path().toStdString() + "/victim";
    ASSERT_TRUE(platform::writeFileReplacing(victim, "keep", 4));
    const std::string name = folder + "/~tmpgr.bmp";
    ASSERT_EQ(::symlink(victim.c_str(), name.c_str()), 0);
    // Writing through a name that is a link puts a new file at the name: the link's target keeps
    // "keep" and the name reads "new".
    ASSERT_TRUE(platform::writeFileReplacing(name, "new", 3));
    EXPECT_EQ(readFile(QString::fromStdString(victim)), "keep");
    EXPECT_EQ(readFile(QString::fromStdString(name)), "new");
    qputenv("TMPDIR", saved);
}
