/*
 * Tests how CDiagOverlay reads and writes its visibility settings file: the FontScale value, the
 * plain and escaped name sections, and the order of names in the visibility map. Each test writes
 * its file into a fresh temporary directory and calls LoadSettingsFile, which reads the file when
 * its second argument is false and writes the overlay's settings to it when that argument is true.
 * One test hands a saved file to Python's configparser, and another to CIniFile, so that a second
 * reader confirms the sections and values. The last test runs awkward names through a save and a
 * reload and checks the line-length bounds that Set enforces.
 */
#include "ImageTestSupport.h"

#include "imagetransfer/base/AppPaths.h"
#include "imagetransfer/base/IniFile.h"
#include "imagetransfer/viewer/DiagOverlay.h"
#include "imagetransfer/viewer/DiagXml.h"

#include <gtest/gtest.h>

#include <climits>

using namespace imagetest;
using namespace diagxml;

namespace {

class VisualSettingsTest : public ::testing::Test {
protected:
    // Each test gets its own directory, so files written by one test are never seen by another.
    void SetUp() override { m_sDir = MakeTempDir(); }
    // Every call writes to the same path, so each case replaces the file of the case before it.
    std::string File(const std::string& content)
    {
        const std::string path = m_sDir + "/VisualSettings.ini";
        WriteFileBytes(path, content);
        return path;
    }
    // The entries come in the map's own order, so comparing against a vector checks the order as
    // well as the values.
    static std::vector<std::pair<std::string, int>> Map(const CDiagOverlay& overlay) { return overlay.m_visibility.Entries(); }
    std::string m_sDir;
};

TEST_F(VisualSettingsTest, Loads)
{
    struct {
        const char* what;
        const char* content;
        int fontScale;
        std::vector<std::pair<std::string, int>> map;
    } const cases[] = {
        {"empty file", "", 100, {{"Info", 0}}},
        {"FontScale 0", "[Settings]\r\nFontScale=0\r\n", 100, {{"Info", 0}}},
        {"Info shown", "[Settings]\r\nFontScale=25\r\n[XML-Tags]\r\nInfo=1\r\nb=0\r\n", 25, {{"Info", 1}, {"b", 0}}},
        {"file order", "[XML-Tags]\nz=1\na=0\n[Settings]\nFontScale=150\n", 150, {{"z", 1}, {"a", 0}}},
        // Names written plain keep meaning themselves, escapes and all; only the escaped section decodes.
        {"plain percent", "[XML-Tags]\n%41=0\n50%=1\n", 100, {{"%41", 0}, {"50%", 1}}},
        {"escaped",
         "[XML-Tags-Escaped]\n%231=0\n%3B%3D=1\n[XML-Tags]\nInfo=1\n",
         100,
         {{"Info", 1}, {"#1", 0}, {";=", 1}}},
        {"escape edited by hand",
         "[XML-Tags-Escaped]\n%zz=0\n100%=0\n%41=0\n",
         100,
         {{"%zz", 0}, {"100%", 0}, {"A", 0}}},
        {"escaped names alone", "[XML-Tags-Escaped]\n%231=0\n", 100, {{"#1", 0}}},
        {"damaged escaped section", "[XML-Tags]\nInfo=1\n[XML-Tags-Escaped]\n%231=0\n\x01\n", 100, {{"Info", 1}}},
        {"damaged plain section", "[XML-Tags]\nInfo=1\n\x01\n[XML-Tags-Escaped]\n%231=0\n", 100, {{"#1", 0}}},
    };
    // Each case loads into a new overlay, so no name or font scale carries over between cases. In
    // these cases Info=0 appears only where the file yields no name at all; "file order" and
    // "escaped names alone" have no Info.
    for (const auto& c : cases) {
        CDiagOverlay overlay;
        // The load succeeds even for the damaged cases: a damaged line costs only the entries of
        // its own section, as the last two cases show.
        EXPECT_TRUE(overlay.LoadSettingsFile(File(c.content), false)) << c.what;
        EXPECT_EQ(overlay.m_nFontScale, c.fontScale) << c.what;
        // Plain-section names come before escaped ones even when the escaped section is first in
        // the file, as the "escaped" case shows with Info ahead of #1.
        EXPECT_EQ(Map(overlay), c.map) << c.what;
    }

    CDiagOverlay unchanged;
    unchanged.m_nFontScale = 50;
    // A missing file gives false and leaves the font scale (50) and the empty map as they were.
    EXPECT_FALSE(unchanged.LoadSettingsFile(m_sDir + "/no/such/VisualSettings.ini", false));
    EXPECT_EQ(unchanged.m_nFontScale, 50);
    EXPECT_TRUE(Map(unchanged).empty());

    // The application-data file is made empty when missing: a new installation hides Info.
    CDiagOverlay fresh;
    // With no path given, the file is the application-data one; the result matches the empty-file
    // case, 100 and Info 0.
    ASSERT_TRUE(fresh.LoadSettings(false));
    EXPECT_EQ(fresh.m_nFontScale, 100);
    EXPECT_EQ(Map(fresh), (std::vector<std::pair<std::string, int>>{{"Info", 0}}));
}

TEST_F(VisualSettingsTest, SavedFileReadsBackInConfigParser)
{
    CDiagOverlay overlay;
    // Loading an empty file first sets Info to 0, so when the tree names Info it stays hidden.
    overlay.LoadSettingsFile(File(""), false);
    overlay.m_nFontScale = 25;
    // Names that would not read back as written go escaped into a section of their own; a primitive
    // without a name is drawn and never stored.
    const std::string xml = "<i><dot name=\"Spot\"/><dot name=\"a=b\"/><dot name=\"[x]\"/><dot name=\";c\"/><dot name=\"\"/>"
                            "<dot name=\"Info\"/><text name=\"Label 1\"/></i>";
    CXmlObject document;
    document.Parse(xml.data(), xml.size());
    // Of the seven named and unnamed primitives, the five dots counted are Spot, a=b, [x], ;c and
    // the unnamed one; the Info dot is not added.
    overlay.ReadElementTree(document.GetRoot(), nullptr);
    EXPECT_EQ(overlay.m_dots.size(), 5u);  // Info stays hidden
    const std::string path = m_sDir + "/saved.ini";
    ASSERT_TRUE(overlay.LoadSettingsFile(path, true));

    // The parser splits only on '=', does no interpolation, keeps the case of names, and reads
    // every byte as latin-1. It prints each section with its items on one line, then crlf only
    // when every line break in the file is CRLF.
    const auto result = basetest::RunPython(
        "import configparser, sys\n"
        "p = configparser.RawConfigParser(delimiters=('=',), interpolation=None)\n"
        "p.optionxform = str\n"
        "p.read(sys.argv[1], encoding='latin-1')\n"
        "for s in p.sections():\n"
        "    print('[%s]' % s + ''.join(' %s=%s' % kv for kv in p.items(s)))\n"
        "print('crlf' if b'\\r\\n' in open(sys.argv[1], 'rb').read() and b'\\n' not in open(sys.argv[1], 'rb').read().replace(b'\\r\\n', b'') else 'lf')\n",
        {path});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // Only a leading '[' is escaped in "[x]"; the closing ']' is written as it stands.
    EXPECT_EQ(result.output,
              "[Settings] FontScale=25\n[XML-Tags] Info=0 Spot=1 Label 1=1\n"
              "[XML-Tags-Escaped] a%3Db=1 %5Bx]=1 %3Bc=1\ncrlf\n");

    CDiagOverlay reloaded;
    ASSERT_TRUE(reloaded.LoadSettingsFile(path, false));
    EXPECT_EQ(reloaded.m_nFontScale, 25);
    std::vector<std::string> names;
    // Plain names come first, then escaped ones, each in the order they were first added.
    reloaded.GetItemNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Info", "Spot", "Label 1", "a=b", "[x]", ";c"}));
}

// Every name a camera may send that the file can hold comes back with its value, and the file is
// one the reader takes whole as the program's own: no damage, no line it passes over.
TEST_F(VisualSettingsTest, CameraNamesReadBackAsWritten)
{
    // With the widest value and the CR, these fill a line to the last byte the reader takes.
    const std::string longest(2034, 'n');
    const std::string longestEscaped(678, '#');
    const std::vector<std::string> names = {"Info",
                                            "#1",
                                            "# 1",
                                            ";x",
                                            "  [a",
                                            "[x]",
                                            "[a",
                                            "x]",
                                            "a=b",
                                            "=",
                                            "=a",
                                            " #",
                                            "\t;",
                                            "50%",
                                            "%41",
                                            "%",
                                            "%2",
                                            " lead",
                                            "trail ",
                                            "   ",
                                            "tab\tin",
                                            "ctl\x01",
                                            "del\x7f",
                                            "cr\rlf\n",
                                            std::string("nul\0x", 5),
                                            "\xef\xbb\xbf"
                                            "bom",
                                            "\xc3\xa4u",
                                            "\xff\xfe",
                                            "Comment",
                                            "[Comment]",
                                            longest,
                                            longestEscaped,
                                            "\t#" + std::string(600, '=')};
    CDiagOverlay overlay;
    int value = 0;
    // The values alternate between 0 and 1, so a value that lands on the wrong name shows up.
    for (const std::string& name : names)
        ASSERT_TRUE(overlay.m_visibility.Set(name, value++ % 2)) << name;
    // The widest value on the longest lines.
    overlay.m_visibility.Set(longest, INT_MIN);
    // Each '#' is escaped into three bytes, as "%231" for "#1" shows, so 678 of them take 2034
    // bytes, the same as the plain longest name.
    overlay.m_visibility.Set(longestEscaped, INT_MIN);
    const std::string path = m_sDir + "/names.ini";
    ASSERT_TRUE(overlay.LoadSettingsFile(path, true));

    // A second reader of the saved file must find no read error and nothing it counts as a hand
    // edit.
    CIniFile ini(path);
    ASSERT_TRUE(ini.ReadFile());
    EXPECT_TRUE(ini.GetReadErrors().empty()) << ini.GetReadErrors().front().line;
    EXPECT_FALSE(ini.HasHandEdits());
    CDiagOverlay reloaded;
    ASSERT_TRUE(reloaded.LoadSettingsFile(path, false));
    EXPECT_TRUE(reloaded.SettingsNotes().empty());
    // Every name written must be found again with the same value; the size check after the loop
    // rules out extra names.
    for (const auto& [name, shown] : Map(overlay)) {
        const int* back = reloaded.m_visibility.Find(name);
        ASSERT_NE(back, nullptr) << name;
        EXPECT_EQ(*back, shown) << name;
    }
    EXPECT_EQ(Map(reloaded).size(), Map(overlay).size());
    // What was read back writes the same bytes again.
    const std::string first = ReadFileBytes(path);
    // Writing what was read back gives byte-for-byte the same file, so repeated saves do not
    // drift.
    ASSERT_TRUE(reloaded.LoadSettingsFile(path, true));
    EXPECT_EQ(ReadFileBytes(path), first);

    // One byte more than a line holds: not kept, so never written as a line the reader drops.
    const struct {
        std::string name;
        int value;
        bool kept;
    } bounds[] = {
        {longest + "n", INT_MIN, false},   {longestEscaped + "#", INT_MIN, false},
        {std::string(2044, 'n'), 0, true}, {std::string(2045, 'n'), 0, false},
        {std::string(), 0, false},
    };
    // A plain name of 2044 bytes with the value 0 is kept, because 2044 + '=' + '0' + CR is also
    // 2047 bytes; one byte more is refused, as is the empty name.
    for (const auto& c : bounds)
        EXPECT_EQ(CVisibilityMap().Set(c.name, c.value), c.kept) << c.name.size();
}

}  // namespace
