// The settings-file reader and writer, cross-checked with Python's configparser.

#include "FileTestSupport.h"
#include "imagetransfer/base/IniFile.h"

#include <sys/stat.h>

using namespace basetest;

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { m_sTemp = MakeTempDir(); }
    void TearDown() override { RemoveTree(m_sTemp); }
    std::string Path(const std::string& name) const { return m_sTemp + "/" + name; }
    std::string m_sTemp;
};

TEST_F(IniFileTest, ReadingRules)
{
    WriteFileBytes(Path("a.ini"), "top=1\n[[A]]\nPort = 21\nx=a=b\nx=later\n[Empty]\n[B]\r\ny=2\r\n[A]\nz=3\n"
                                  "noequals\n[ Blank ]\nv=w\n");
    CIniFile ini(Path("a.ini"));
    ASSERT_TRUE(ini.ReadFile());
    EXPECT_EQ(ini.GetKeyCount(), 4);  // "", A, B, " Blank "; Empty has no value
    EXPECT_EQ(ini.GetKeyName(0), "");
    EXPECT_EQ(ini.GetKeyName(1), "A");
    EXPECT_EQ(ini.GetKeyName(3), " Blank ");
    EXPECT_EQ(ini.GetIntDefault("A", "Port", 99), 99);
    EXPECT_EQ(ini.GetValue("A", "Port "), " 21");
    EXPECT_EQ(ini.GetValue("A", "x"), "later");
    EXPECT_EQ(ini.GetValueCount("A"), 3);
    EXPECT_EQ(ini.GetValue("A", "z"), "3");
    EXPECT_EQ(ini.GetValue("B", "y"), "2");
    EXPECT_EQ(ini.GetValueCount("Empty"), -1);
    EXPECT_EQ(ini.GetKeyName(-1), "");
    EXPECT_EQ(ini.GetLastError(), "Invalid index.");
    EXPECT_EQ(ini.GetValue("Nope", "x"), "");
    EXPECT_EQ(ini.GetLastError(), "Unable to locate specified key.");
    EXPECT_EQ(ini.GetValue("A", "nope"), "");
    EXPECT_EQ(ini.GetLastError(), "Unable to locate specified value.");
    EXPECT_TRUE(ini.ReadFile());  // a second read overwrites, it does not duplicate
    EXPECT_EQ(ini.GetValueCount("A"), 3);
    EXPECT_FALSE(CIniFile(Path("missing.ini")).ReadFile());
    EXPECT_FALSE(CIniFile().ReadFile());
}

TEST_F(IniFileTest, NumbersAndSetRules)
{
    struct Case {
        const char* text;
        int value;
    };
    for (const Case& c : {Case {"42", 42}, Case {"  -7x", -7}, Case {"+3", 3}, Case {"abc", 0}, Case {"", 0},
                          Case {"99999999999", 2147483647}})
        EXPECT_EQ(CIniFile::ToInt(c.text), c.value) << c.text;
    CIniFile ini(Path("b.ini"));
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
    WriteFileBytes(Path("c.ini"), "[Comment]\nfirst line\nsecond=line\n\n[X]\na=1\n[Comment]\ndropped\n");
    CIniFile ini(Path("c.ini"));
    ASSERT_TRUE(ini.ReadFile());
    EXPECT_EQ(ini.GetValue("Comment", "Comment"), "first line\r\nsecond=line\r\n");
    EXPECT_EQ(ini.GetValue("X", "a"), "1");
}

TEST_F(IniFileTest, OverlongAndBrokenLinesAreBounded)
{
    std::string text = "[S]\nlong=" + std::string(10000, 'v') + "\nnext=1\nbin=a\0b\n";
    text.push_back('\0');
    WriteFileBytes(Path("d.ini"), text);
    CIniFile ini(Path("d.ini"));
    ASSERT_TRUE(ini.ReadFile());
    EXPECT_EQ(ini.GetValue("S", "long").size(), 2047u - 5u);
    EXPECT_EQ(ini.GetValue("S", "next"), "1");
}

TEST_F(IniFileTest, WrittenFileReadsTheSameInConfigparser)
{
    CIniFile ini(Path("w.ini"));
    ini.SetValue("FTP Server Settings", "Port", "2121", true);
    ini.SetValue("FTP Server Settings", "LogFolder", "/var/x/", true);
    ini.SetValue("Camera", "Type", "1", true);
    ini.SetValue("FTP Server Settings", "MaxUsers", "25", true);
    ini.SetValue("Mixed Case", "KeyName", "a=b", true);
    ASSERT_TRUE(ini.WriteFile());
    EXPECT_EQ(ReadFileBytes(Path("w.ini")), "[FTP Server Settings]\r\nPort=2121\r\nLogFolder=/var/x/\r\nMaxUsers=25\r\n\r\n"
                                            "[Camera]\r\nType=1\r\n\r\n[Mixed Case]\r\nKeyName=a=b\r\n\r\n");
    const auto r = RunPython(kIniDumpScript, {Path("w.ini")});
    EXPECT_EQ(r.output, "[FTP Server Settings]\nPort=2121\nLogFolder=/var/x/\nMaxUsers=25\n[Camera]\nType=1\n"
                        "[Mixed Case]\nKeyName=a=b\n")
        << r.output;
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
    ini.SetValue("New", "big", std::string(200 * 1024, 'x'), true);
    FileSizeLimit limit(64 * 1024);  // while the file is written
    ASSERT_TRUE(limit.IsSet());
    const bool written = ini.WriteFile(0600);
    limit.Restore();
    EXPECT_FALSE(written);
    EXPECT_EQ(ini.GetLastError(), "Unable to write ini file.");
    EXPECT_EQ(ReadFileBytes(Path("Users.ini")), old);
    EXPECT_EQ(ListTree(m_sTemp), std::vector<std::string>({"Users.ini"}));  // no temporary file left behind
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
        EXPECT_EQ(st.st_mode & 07777, c.after) << std::oct << c.before << " " << c.asked;
    }
}
