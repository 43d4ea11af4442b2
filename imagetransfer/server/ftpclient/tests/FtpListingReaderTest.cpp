// The listing reader against the forms real camera servers send, and against broken input.

#include "imagetransfer/server/ftpclient/FtpListingReader.h"

#include <gtest/gtest.h>

namespace {

// Each case pairs one raw listing line with the entry the reader must make of it; a null name
// means the line must give no entry and count as one skipped line, and the kind is then not
// checked.
struct ListingCase {
    const char* line;
    const char* name;  // nullptr: the line is skipped
    FtpEntryKind kind;
};

// The Unix forms keep a name with blanks, work without a group column, and cut a link's name
// before " -> "; in " lead.jpg" only the first blank after the time separates, so the second blank
// stays in the name. DOS lines give a folder for <DIR> and a file for a size; a word in that
// place, a missing name, a size that is not a number, or control bytes make the line skipped.
const ListingCase kCases[] = {
    {"-rw-r--r--    1 102      105        300000 Dec 12 18:37 a.bin", "a.bin", FtpEntryKind::File},
    {"-rw-r--r--   1 root     root       20 Jan 02  2025 old image.jpg", "old image.jpg", FtpEntryKind::File},
    {"drwxr-xr-x    2 102      105          4096 Dec 12 18:37 sub", "sub", FtpEntryKind::Folder},
    {"lrwxrwxrwx   1 owner    group          5 Mar  3 10:00 link.jpg -> a.bin", "link.jpg", FtpEntryKind::Link},
    {"-rw-r--r-- 1 ftp 1024 Jul 31 23:59 nogroup.xml", "nogroup.xml", FtpEntryKind::File},
    {"-rw-r--r-- 1 ftp ftp 7 Dec 12 18:37  lead.jpg", " lead.jpg", FtpEntryKind::File},
    {"12-12-26  06:37PM       <DIR>          Images", "Images", FtpEntryKind::Folder},
    {"12-12-26  06:37PM               300000 cam 1.jpg", "cam 1.jpg", FtpEntryKind::File},
    {"total 12", nullptr, FtpEntryKind::Other},
    {"-rw-r--r-- 1 ftp ftp 7 Dec 12 18:37", nullptr, FtpEntryKind::Other},
    {"-rw-r--r-- 1 ftp ftp x Dez 12 18:37 bad.jpg", nullptr, FtpEntryKind::Other},
    {"12-12-26  06:37PM  huge  x.jpg", nullptr, FtpEntryKind::Other},
    {"\x01\x02\xff garbage", nullptr, FtpEntryKind::Other},
};

}  // namespace

TEST(FtpListingReaderTest, ReadsEachFormOrSkipsTheLine)
{
    for (const auto& c : kCases) {
        // Each line gets its own reader and a CRLF end, so the line end must be stripped and any
        // result is one entry or one skip.
        const CFtpListingReader reader(std::string(c.line) + "\r\n");
        if (!c.name) {
            EXPECT_TRUE(reader.Entries().empty()) << c.line;
            EXPECT_EQ(reader.SkippedLines(), 1) << c.line;
            continue;
        }
        // An assertion rather than an expectation, so that Entries()[0] is never read from an
        // empty list.
        ASSERT_EQ(reader.Entries().size(), 1u) << c.line;
        EXPECT_EQ(reader.Entries()[0].name, c.name) << c.line;
        EXPECT_EQ(reader.Entries()[0].kind, c.kind) << c.line;
    }
}

// The over-long line is the only one counted as skipped; the 5000 empty lines count as nothing,
// and the last line is read without any line end.
TEST(FtpListingReaderTest, KeepsOrderAndSurvivesHostileText)
{
    std::string text = "-rw-r--r-- 1 a b 1 Dec 12 18:37 first\n";
    text += std::string(100000, 'x') + "\n";  // one over-long line
    text += std::string(5000, '\n');
    text += "-rw-r--r-- 1 a b 1 Dec 12 18:37 second";  // no line end at all
    const CFtpListingReader reader(text);
    ASSERT_EQ(reader.Entries().size(), 2u);
    EXPECT_EQ(reader.Entries()[0].name, "first");
    EXPECT_EQ(reader.Entries()[1].name, "second");
    EXPECT_EQ(reader.SkippedLines(), 1);

    // The length is passed so the embedded NUL bytes stay in the string; "-rw" alone must give no
    // entry.
    const std::string binary("\0\r\n\0-rw\n\r\r\r", 12);
    EXPECT_TRUE(CFtpListingReader(binary).Entries().empty());
}

// Empty, "." and "..", any separator, control bytes (CR, LF, NUL, DEL) and names over 255 bytes
// are refused; "..." and ".hidden" pass, and exactly 255 bytes pass while 256 fail.
TEST(FtpListingReaderTest, OnlyPlainNamesMayBecomeLocalFiles)
{
    const struct {
        std::string name;
        bool safe;
    } names[] = {
        {"img_0001.jpg", true}, {"with space.xml", true}, {"...", true}, {".hidden", true},
        {"", false}, {".", false}, {"..", false}, {"a/b.jpg", false}, {"..\\evil.jpg", false},
        {"line\r\nDELE x", false}, {std::string("nul\0x", 5), false}, {"del\x7f", false},
        {std::string(256, 'a'), false}, {std::string(255, 'a'), true},
    };
    for (const auto& n : names)
        EXPECT_EQ(CFtpListingReader::IsSafeFileName(n.name), n.safe) << n.name;
}
