// The settings-file reader and writer, cross-checked with Python's configparser.

#include "FileTestSupport.h"
#include "imagetransfer/base/IniFile.h"

#include <sys/stat.h>

#include <algorithm>

using namespace basetest;

// Exercises CIniFile on its own and against Python's configparser: how sections, names and line
// endings are read, integer parsing, the collected Comment section, the reporting of damaged and
// hand-edited lines with their line numbers, writing order and bytes, a write that fails partway,
// and file modes. SetUp gives each test its own temporary folder, TearDown removes it, and Path
// builds names inside it. Read tests write raw bytes and then call ReadFile; write tests fill
// values with SetValue and compare the written bytes or let Python parse them.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { m_sTemp = MakeTempDir(); }
    void TearDown() override { RemoveTree(m_sTemp); }
    std::string Path(const std::string& name) const { return m_sTemp + "/" + name; }
    std::string m_sTemp;
};

TEST_F(IniFileTest, ReadingRules)
{
    // Nothing is trimmed: "Port = 21" stores the name "Port " with the value " 21". Text before
    // any header goes into the section named "", a repeated name in a section keeps the later
    // value, "x=a=b" splits at the first '=', a CR before LF is dropped, "[[A]]" names the same
    // section as the later "[A]", "noequals" is skipped, and a section with no values is not kept.
    WriteFileBytes(Path("a.ini"), "top=1\n[[A]]\nPort = 21\nx=a=b\nx=later\n[Empty]\n[B]\r\ny=2\r\n[A]\nz=3\n"
                                  "noequals\n[ Blank ]\nv=w\n");
    CIniFile ini(Path("a.ini"));
    ASSERT_TRUE(ini.ReadFile());
    EXPECT_EQ(ini.GetKeyCount(), 4);  // "", A, B, " Blank "; Empty has no value
    EXPECT_EQ(ini.GetKeyName(0), "");
    EXPECT_EQ(ini.GetKeyName(1), "A");
    EXPECT_EQ(ini.GetKeyName(3), " Blank ");
    // The default comes back because only the name "Port " exists, not "Port".
    EXPECT_EQ(ini.GetIntDefault("A", "Port", 99), 99);
    EXPECT_EQ(ini.GetValue("A", "Port "), " 21");
    EXPECT_EQ(ini.GetValue("A", "x"), "later");
    EXPECT_EQ(ini.GetValueCount("A"), 3);
    EXPECT_EQ(ini.GetValue("A", "z"), "3");
    EXPECT_EQ(ini.GetValue("B", "y"), "2");
    // An unknown section answers -1; "Empty" counts as unknown because it held no values.
    EXPECT_EQ(ini.GetValueCount("Empty"), -1);
    // GetLastError holds the text of the most recent failure, so each check follows the call it
    // describes.
    EXPECT_EQ(ini.GetKeyName(-1), "");
    EXPECT_EQ(ini.GetLastError(), "Invalid index.");
    EXPECT_EQ(ini.GetValue("Nope", "x"), "");
    EXPECT_EQ(ini.GetLastError(), "Unable to locate specified key.");
    EXPECT_EQ(ini.GetValue("A", "nope"), "");
    EXPECT_EQ(ini.GetLastError(), "Unable to locate specified value.");
    EXPECT_TRUE(ini.ReadFile());  // a second read overwrites, it does not duplicate
    EXPECT_EQ(ini.GetValueCount("A"), 3);
    // ReadFile fails for a missing file and for a CIniFile built without a path.
    EXPECT_FALSE(CIniFile(Path("missing.ini")).ReadFile());
    EXPECT_FALSE(CIniFile().ReadFile());
}

TEST_F(IniFileTest, NumbersAndSetRules)
{
    struct Case {
        const char* text;
        int value;
    };
    // ToInt skips leading blanks, takes one optional sign, stops at the first non-digit, gives 0
    // when no digit starts the text, and clamps overflow: "99999999999" gives 2147483647.
    for (const Case& c : {Case {"42", 42}, Case {"  -7x", -7}, Case {"+3", 3}, Case {"abc", 0}, Case {"", 0},
                          Case {"99999999999", 2147483647}})
        EXPECT_EQ(CIniFile::ToInt(c.text), c.value) << c.text;
    CIniFile ini(Path("b.ini"));
    // The last argument allows creating: without it SetValue refuses a section or name that does
    // not exist yet, but it still changes one that does.
    EXPECT_FALSE(ini.SetValue("S", "k", "v", false));
    EXPECT_TRUE(ini.SetValue("S", "k", "v", true));
    EXPECT_TRUE(ini.SetValue("S", "k", "w", false));
    EXPECT_TRUE(ini.SetInt("S", "n", -5, true));
    EXPECT_EQ(ini.GetValue("S", "k"), "w");
    EXPECT_EQ(ini.GetIntDefault("S", "k", 8), 0);  // present but not a number
    EXPECT_EQ(ini.GetInt("S", "n"), -5);
}

TEST_F(IniFileTest, CommentSectionCollectsLines)
{
    // Inside [Comment] no line is split at '=': each line is joined with CRLF into one value named
    // Comment, the blank line is not kept, and the lines of a second [Comment] section are
    // dropped.
    WriteFileBytes(Path("c.ini"), "[Comment]\nfirst line\nsecond=line\n\n[X]\na=1\n[Comment]\ndropped\n");
    CIniFile ini(Path("c.ini"));
    ASSERT_TRUE(ini.ReadFile());
    EXPECT_EQ(ini.GetValue("Comment", "Comment"), "first line\r\nsecond=line\r\n");
    EXPECT_EQ(ini.GetValue("X", "a"), "1");
}

// Damage is named with its line, costs only its own section, and never moves values into another
// one. A line a person writes without meaning for the reader is named too, but costs that line alone.
TEST_F(IniFileTest, LinesTheReaderDoesNotTakeAreReportedWithTheirLine)
{
    using Lines = std::vector<std::pair<int, std::string>>;
    struct Case {
        const char* name;
        std::string text;
        Lines errors;
        Lines ignored;
        std::string kept;  // what the reader holds, as it would write it
        std::vector<std::string> damaged;  // sections whose values may not be whole
    };
    const std::string longLine = "long=" + std::string(10000, 'v');
    // Each case lists the reported errors and the ignored lines as (1-based line, text), the bytes
    // ToText would write, and the sections IsSectionDamaged must flag. A cut header such as "[b"
    // loses the values after it until the next good header, and a later "[b]" keeps its own values
    // but the section stays flagged. Values before any header are written under "[]", a byte-order
    // mark and blanks around a header are dropped while blanks inside the brackets stay, and lines
    // inside [Comment] are never errors.
    const Case cases[] = {
        // Damage.
        {"cut section line",
         "[a]\nx=1\n[b\ny=2\n[c]\nz=3\n",
         {{3, "section line without \"]\""}},
         {},
         "[a]\r\nx=1\r\n\r\n[c]\r\nz=3\r\n\r\n",
         {"b"}},
        {"cut line, then the section again",
         "[a]\nx=1\n[b\ny=2\n[b]\nw=4\n",
         {{3, "section line without \"]\""}},
         {},
         "[a]\r\nx=1\r\n\r\n[b]\r\nw=4\r\n\r\n",
         {"b"}},
        {"indented cut section line",
         "[a]\nx=1\n  [b\ny=2\n",
         {{3, "section line without \"]\""}},
         {},
         "[a]\r\nx=1\r\n\r\n",
         {"b"}},
        {"overlong line",
         "[S]\n" + longLine + "\nnext=1\n",
         {{2, "line longer than 2047 bytes"}},
         {},
         "[S]\r\nnext=1\r\n\r\n",
         {"S"}},
        {"NUL byte",
         std::string("[S]\nbin=a\0b\n[T]\nk=1\n", 20),
         {{2, "NUL byte"}},
         {},
         "[S]\r\nbin=a\r\n\r\n[T]\r\nk=1\r\n\r\n",
         {"S"}},
        {"control characters", "[S]\nk=\x01\x02\nj=1\n", {{2, "control character"}}, {}, "[S]\r\nj=1\r\n\r\n", {"S"}},
        // A person's edit.
        {"neither section nor value",
         "x=0\n[S]\njunk\nk=1\n",
         {},
         {{3, "neither a section nor a value"}},
         "[]\r\nx=0\r\n\r\n[S]\r\nk=1\r\n\r\n",
         {}},
        {"comments, a stray word and a name without \"=\"",
         "[S]\n; set up for line 3\nj=1\n  # Port=2121\nPosition\nk=2\n",
         {},
         {{2, "a comment"}, {4, "a comment"}, {5, "neither a section nor a value"}},
         "[S]\r\nj=1\r\nk=2\r\n\r\n",
         {}},
        {"byte-order mark, blanks around section lines, a line of blanks",
         "\xEF\xBB\xBF[a]\r\nx=1\r\n [b] \t\r\ny=2\r\n \t \r\n\t[ c ]\r\nz=3\r\n",
         {},
         {},
         "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n\r\n[ c ]\r\nz=3\r\n\r\n",
         {}},
        {"comment lines are free",
         "[Comment]\n[odd\n; plain\n\n",
         {},
         {},
         "[Comment]\r\nComment=[odd\r\n; plain\r\n\r\n\r\n",
         {}},
    };
    // Reduces the reader's records to (line, text) pairs, so whole lists compare in one EXPECT_EQ.
    const auto linesOf = [](const std::vector<CIniFileError>& found) {
        Lines lines;
        for (const auto& e : found)
            lines.emplace_back(e.line, e.text);
        return lines;
    };
    for (const Case& c : cases) {
        WriteFileBytes(Path("e.ini"), c.text);
        CIniFile ini(Path("e.ini"));
        ASSERT_TRUE(ini.ReadFile()) << c.name;
        EXPECT_EQ(linesOf(ini.GetReadErrors()), c.errors) << c.name;
        EXPECT_EQ(linesOf(ini.GetIgnoredLines()), c.ignored) << c.name;
        // In these cases HasHandEdits follows the ignored lines alone; damage by itself does not
        // set it.
        EXPECT_EQ(ini.HasHandEdits(), !c.ignored.empty()) << c.name;
        EXPECT_EQ(ini.ToText(), c.kept) << c.name;
        // The empty name stands for the section before any header; every case is checked against
        // all six names, so sections that must stay sound are checked too.
        for (const char* section : {"a", "b", "c", "S", "T", ""}) {
            const bool expected = std::find(c.damaged.begin(), c.damaged.end(), section) != c.damaged.end();
            EXPECT_EQ(ini.IsSectionDamaged(section), expected) << c.name << " [" << section << "]";
        }
    }
    // A section named again goes on where it was, a later value wins; the reader says where it came
    // back, and that writing would lose what the person wrote.
    WriteFileBytes(Path("r.ini"), "[A]\nx=1\n[B]\ny=1\n[A]\nz=1\nx=2\n");
    // The reopened [A] is no error but counts as a hand edit. GetRepeatedSections gives the line
    // of the second header, GetKeyLine gives each section's first header line, and ToText writes A
    // once, with x updated in its first place and z after it.
    CIniFile repeated(Path("r.ini"));
    ASSERT_TRUE(repeated.ReadFile());
    EXPECT_TRUE(repeated.GetReadErrors().empty());
    EXPECT_TRUE(repeated.HasHandEdits());
    ASSERT_EQ(repeated.GetRepeatedSections().size(), 1u);
    EXPECT_EQ(repeated.GetRepeatedSections()[0].line, 5);
    EXPECT_EQ(repeated.GetRepeatedSections()[0].text, "A");
    EXPECT_EQ(repeated.GetKeyLine(0), 1);
    EXPECT_EQ(repeated.GetKeyLine(1), 3);
    EXPECT_EQ(repeated.ToText(), "[A]\r\nx=2\r\nz=1\r\n\r\n[B]\r\ny=1\r\n\r\n");
}

// A file edited by hand as configparser reads it: a byte-order mark, comments (also indented), blanks
// after a section line, a section named again whose later value wins. Both readers take the same.
TEST_F(IniFileTest, HandEditedFileReadsAsConfigparserReadsIt)
{
    // The CRLF text has a byte-order mark, comments with ';' and '#', one of them indented, blanks
    // after "[cam2]", and [cam1] opened twice; the three ignored lines are the three comments.
    WriteFileBytes(Path("h.ini"),
                   "\xEF\xBB\xBF; cameras of hall 2\r\n[cam1]\r\nPort=21\r\n# the gate\r\n"
                   "Position=T\r\n\r\n[cam2]  \r\n  ; set up for line 3\r\nPort=2121\r\n\r\n"
                   "[cam1]\r\nPort=2021\r\nMaxHistory=5\r\n");
    CIniFile ini(Path("h.ini"));
    ASSERT_TRUE(ini.ReadFile());
    EXPECT_TRUE(ini.GetReadErrors().empty());
    EXPECT_EQ(ini.GetIgnoredLines().size(), 3u);
    // Walks sections and values by index in the reader's order and prints them as the Python
    // script does, so the two outputs compare directly.
    std::string dump;
    for (int k = 0; k < ini.GetKeyCount(); ++k) {
        const std::string section = ini.GetKeyName(k);
        dump += "[" + section + "]\n";
        for (int v = 0; v < ini.GetValueCount(section); ++v)
            dump += ini.GetValueName(section, v) + "=" + ini.GetValue(section, ini.GetValueName(section, v)) + "\n";
    }
    // strict=False lets configparser take the repeated section and option, optionxform=str keeps
    // the case of names, and utf-8-sig drops the byte-order mark.
    const auto r = RunPython(R"PY(
import configparser, sys
p = configparser.RawConfigParser(delimiters=('=',), interpolation=None, strict=False)
p.optionxform = str
p.read(sys.argv[1], encoding='utf-8-sig')
for s in p.sections():
    print('[' + s + ']')
    for k, v in p.items(s):
        print(k + '=' + v)
)PY",
                             {Path("h.ini")});
    EXPECT_EQ(r.output, dump);
    // The later Port of cam1 wins but stays in its first place, and MaxHistory from the second
    // [cam1] follows Position.
    EXPECT_EQ(dump, "[cam1]\nPort=2021\nPosition=T\nMaxHistory=5\n[cam2]\nPort=2121\n");
}

TEST_F(IniFileTest, WrittenFileReadsTheSameInConfigparser)
{
    CIniFile ini(Path("w.ini"));
    ini.SetValue("FTP Server Settings", "Port", "2121", true);
    ini.SetValue("FTP Server Settings", "LogFolder", "/var/x/", true);
    ini.SetValue("Camera", "Type", "1", true);
    ini.SetValue("FTP Server Settings", "MaxUsers", "25", true);
    ini.SetValue("Mixed Case", "KeyName", "a=b", true);
    // Sections are written in the order they were made and values in the order they were set, each
    // line ending in CRLF and each section in a blank line; MaxUsers therefore follows LogFolder
    // although it was set after Camera.
    ASSERT_TRUE(ini.WriteFile());
    EXPECT_EQ(ReadFileBytes(Path("w.ini")), "[FTP Server Settings]\r\nPort=2121\r\nLogFolder=/var/x/\r\nMaxUsers=25\r\n\r\n"
                                            "[Camera]\r\nType=1\r\n\r\n[Mixed Case]\r\nKeyName=a=b\r\n\r\n");
    const auto r = RunPython(kIniDumpScript, {Path("w.ini")});
    EXPECT_EQ(r.output, "[FTP Server Settings]\nPort=2121\nLogFolder=/var/x/\nMaxUsers=25\n[Camera]\nType=1\n"
                        "[Mixed Case]\nKeyName=a=b\n")
        << r.output;
    // Reading the written file back gives the same three sections, value order and the value "a=b"
    // whole.
    CIniFile back(Path("w.ini"));
    ASSERT_TRUE(back.ReadFile());
    EXPECT_EQ(back.GetKeyCount(), 3);
    EXPECT_EQ(back.GetValueName("FTP Server Settings", 2), "MaxUsers");
    EXPECT_EQ(back.GetValue("Mixed Case", "KeyName"), "a=b");
}

TEST_F(IniFileTest, WriteFailingHalfWayLeavesTheOldFile)
{
    const std::string old = "[Old]\r\nkept=1\r\n\r\n";
    WriteFileBytes(Path("Users.ini"), old);
    CIniFile ini(Path("Users.ini"));
    // A 200 KiB value cannot fit under the 64 KiB limit, so the write fails partway.
    ini.SetValue("New", "big", std::string(200 * 1024, 'x'), true);
    FileSizeLimit limit(64 * 1024);  // while the file is written
    ASSERT_TRUE(limit.IsSet());
    const bool written = ini.WriteFile(0600);
    // Restore runs before the checks so the second WriteFile below is not limited.
    limit.Restore();
    EXPECT_FALSE(written);
    EXPECT_EQ(ini.GetLastError(), "Unable to write ini file.");
    // The failed write leaves the old bytes in place and the error text set.
    EXPECT_EQ(ReadFileBytes(Path("Users.ini")), old);
    EXPECT_EQ(ListTree(m_sTemp), std::vector<std::string>({"Users.ini"}));  // no temporary file left behind
    // With the limit gone the same object writes, and the file then holds exactly what ToText
    // gives.
    EXPECT_TRUE(ini.WriteFile(0600));
    EXPECT_EQ(ReadFileBytes(Path("Users.ini")), ini.ToText());
}

TEST_F(IniFileTest, WriteKeepsTheFileModeUnlessOneIsGiven)
{
    struct Case {
        unsigned before;  // 0: no file yet
        unsigned asked;
        unsigned after;
    };
    // A mode of 0 keeps the mode of an existing file, or gives 0644 to a new one; a nonzero mode
    // is applied whether or not the file existed.
    for (const Case& c : {Case {0, 0, 0644}, Case {0, 0600, 0600}, Case {0640, 0, 0640}, Case {0644, 0600, 0600}}) {
        const std::string path = Path("m.ini");
        ::unlink(path.c_str());
        if (c.before) {
            WriteFileBytes(path, "[A]\r\nx=1\r\n");
            ::chmod(path.c_str(), c.before);
        }
        CIniFile ini(path);
        ini.SetValue("A", "x", "2", true);
        ASSERT_TRUE(ini.WriteFile(c.asked));
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // Masking with 07777 lets setuid, setgid and sticky bits count in the comparison too.
        EXPECT_EQ(st.st_mode & 07777, c.after) << std::oct << c.before << " " << c.asked;
    }
}
