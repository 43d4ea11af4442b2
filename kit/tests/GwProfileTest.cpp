/*
 * Tests GwProfile, which parses "key : value" lines into named sections after a default section.
 * Lines starting with ! or # are comments. Each entry also keeps its source line number. select()
 * picks the section that later key, value and line queries read from. The tests also check the
 * tab-aligned CRLF form that save writes and that bytes above 0x7F survive a save and reload.
 * GwQt's Latin-1 conversions to and from QString are covered at the end.
 */
#include "kit/GwProfile.h"
#include "kit/GwQt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads the raw bytes so the saved form can be compared exactly.
GwString readBack(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return GwFromBytes(f.readAll());
}

}  // namespace

TEST(GwProfile, ReadsSectionsEntriesAndComments)
{
    GwProfile p;
    // Line endings mix CRLF and LF. The value is split off at the first colon only, so Path keeps
    // its later colons. "key = value" has no colon and gives no entry.
    p.parse("  top : 1\r\n"
            "! comment\n"
            "# comment\n"
            "\n"
            "[GeneralInformation]\n"
            "Version :  DXP 7 \r\n"
            "Path : C:\\dir\\x : y\n"
            "key = value\n"
            "[Second]\n"
            "a:1\n"
            "[GeneralInformation]\n"
            "Later:2\n"
            "Version: again\n");
    ASSERT_TRUE(p.select(GwProfile::DefaultSection));
    EXPECT_EQ(p.value("top"), "1");
    ASSERT_TRUE(p.select("GeneralInformation"));
    // Version, Path and Later: the reopened section adds Later, and the second Version replaces
    // the first value instead of adding an entry.
    ASSERT_EQ(p.entry_count(), 3);
    // A repeated key keeps its first position and takes the later value; a reopened section goes on.
    EXPECT_EQ(p.key(0), "Version");
    EXPECT_EQ(p.value(0), "again");
    EXPECT_EQ(p.value("Path"), "C:\\dir\\x : y");
    EXPECT_EQ(p.key(2), "Later");
    // Each entry knows the line its value came from; the repeated key the later one.
    EXPECT_EQ(p.line(0), 13);
    EXPECT_EQ(p.line(1), 7);
    EXPECT_EQ(p.line(2), 12);
    EXPECT_EQ(p.line(7), 0);
    EXPECT_FALSE(p.has_key("key"));
    EXPECT_EQ(p.value(7), "");
    // Default, GeneralInformation and Second; reopening a section adds no new one.
    EXPECT_EQ(p.section_count(), 3);
}

TEST(GwProfile, SectionHeaderEdgeCases)
{
    // A header's name ends at its first ']' and the rest of the line is ignored. Without a closing
    // ']' the line is no header, and only the default section exists.
    struct Case {
        const char* line;
        const char* section;  // null: not a header
    } cases[] = {
        {"[A]", "A"},
        {"  [B] trailing", "B"},
        {"[C]]", "C"},
        {"[]x", ""},
        {"[open", nullptr},
    };
    for (const Case& c : cases) {
        GwProfile p;
        p.parse(GwString(c.line) + "\nk:v\n");
        if (c.section) {
            EXPECT_TRUE(p.select(c.section)) << c.line;
            EXPECT_EQ(p.value("k"), "v") << c.line;
        } else {
            EXPECT_EQ(p.section_count(), 1) << c.line;
        }
    }
}

TEST(GwProfile, SelectMissingSectionLeavesNoCurrentSection)
{
    GwProfile p;
    p.parse("[A]\nk:v\n");
    EXPECT_TRUE(p.select("A"));
    // A failed select leaves no section chosen, so entry and value lookups find nothing.
    EXPECT_FALSE(p.select("Missing"));
    EXPECT_EQ(p.entry_count(), 0);
    EXPECT_EQ(p.value("k"), "");
    EXPECT_FALSE(p.has_section("Missing"));
}

TEST(GwProfile, MissingFileReadsAsEmpty)
{
    GwProfile p("/nonexistent/dir/file.prf");
    // A missing file is not valid but still reads as a profile with just the default section.
    EXPECT_FALSE(p.valid());
    EXPECT_EQ(p.section_count(), 1);
    EXPECT_TRUE(p.entries().empty());
}

TEST(GwProfile, WritesTheProjectFileForm)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("hall.npj");
    GwProfile p;
    p.add_section("Devices");
    p.set_value("05", "DXP735");
    p.set_value("12", "DXP735");
    p.add_section("Files");
    p.set_value("05", ".\\hall_05.scl");
    p.set_value("AVeryLongKeyName", "x");
    ASSERT_TRUE(p.save(GwFromQString(path)));
    // Each section is preceded by an empty CRLF line, the default section is written as a comment
    // line, and each key is followed by a colon and tabs: three after "05:" but one after the long
    // key.
    EXPECT_EQ(readBack(path),
        "\r\n# default section\r\n"
        "\r\n[Devices]\r\n"
        "05:\t\t\tDXP735\r\n"
        "12:\t\t\tDXP735\r\n"
        "\r\n[Files]\r\n"
        "05:\t\t\t.\\hall_05.scl\r\n"
        "AVeryLongKeyName:\tx\r\n");

    GwProfile back(GwFromQString(path));
    ASSERT_TRUE(back.valid());
    const auto entries = back.entries();
    ASSERT_EQ(entries.size(), 4u);
    // Entries list in section order, so index 2 is the first entry of Files.
    EXPECT_EQ(entries[2].section, "Files");
    EXPECT_EQ(entries[2].value, ".\\hall_05.scl");
}

TEST(GwProfile, KeepsLatin1BytesAndClears)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("printdef.prf");
    GwProfile p;
    p.add_section("Footer");
    p.set_value("Text", "Stra\xDF" "e \xAB" "x\xBB");
    ASSERT_TRUE(p.save(GwFromQString(path)));
    GwProfile back(GwFromQString(path));
    back.select("Footer");
    EXPECT_EQ(back.value("Text"), "Stra\xDF" "e \xAB" "x\xBB");
    // Clearing removes the sections as well as the entries.
    back.clear();
    EXPECT_TRUE(back.entries().empty());
    EXPECT_FALSE(back.has_section("Footer"));
}

TEST(GwQt, ConvertsWithLatin1)
{
    const GwString bytes("\xAB" "a\xDF\xBB");
    const QString text = GwToQString(bytes);
    EXPECT_EQ(text, QString::fromUtf8("«aß»"));
    EXPECT_EQ(GwFromQString(text), bytes);
    // A character outside Latin-1 becomes '?'.
    EXPECT_EQ(GwFromQString(QString::fromUtf8("€")), "?");
}
