/*
 * Tests how the settings manager reads and writes its ini file and its store. They cover which
 * lines count, how out-of-range time-outs are refused and reported, the tool and recent-file
 * lists, the line-length limit, and a written file that reads back byte for byte. Fixture tests
 * start from a fresh InitMgr and write their files through TempPath into the test folder m_dir
 * given by CoreTest. The store tests check the boxes collected in GwTest::boxes().
 */
#include "core/InitMgr.h"
#include "platform/testing/TestPaths.h"

#include "CoreTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// An ASSERT here returns only from this helper: a failed open ends the write and is recorded, but
// the calling test goes on.
void WriteFile(const GwString& path, const char* content)
{
    QFile file(path.toQString());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray ReadFile(const GwString& path)
{
    QFile file(path.toQString());
    // A file that cannot be opened reads as empty, which fails the comparison instead of stopping
    // the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class InitMgrTest : public CoreTest {
protected:
    // Reads an ini file with the given content into a fresh settings object.
    bool ReadIni(const char* content)
    {
        // Init keeps this path, so the test's later WriteInitFile, ReadInitFile and inifn calls
        // work on this same file.
        const GwString path = TempPath("dxpmain.ini");
        WriteFile(path, content);
        return m_settings.Init(path);
    }

    InitMgr m_settings;
};

}  // namespace

TEST_F(InitMgrTest, IniLinesFollowTheExactKeyRules)
{
    struct Case {
        const char* content;
        unsigned standard;
        bool immediate;
        bool askForSave;
    };
    // A key counts only at the line's start, in exact case, followed directly by "=". Blanks,
    // another case or a longer key leave the default 2000. The later of two lines wins, a
    // non-number reads as 0, and 3600000 is the largest value taken. An empty or other word leaves
    // ImmediateConnect on. AskForSave loses the ";" and CR but keeps a blank, so "NO " does not
    // turn it off.
    const Case cases[] = {
        {"TimeoutStandard=2600;\n", 2600, true, true},
        {"TimeoutStandard = 2600\n", 2000, true, true},
        {"timeoutstandard=2600\n", 2000, true, true},
        {" TimeoutStandard=2600\n", 2000, true, true},
        {"TimeoutStandardPlus=5000;\n", 2000, true, true},
        {"TimeoutStandard=100\nTimeoutStandard=200\n", 200, true, true},
        {"TimeoutStandard=abc\n", 0, true, true},
        {"TimeoutStandard=3600000;\n", 3600000, true, true},  // the longest taken
        {"ImmediateConnect=no\n", 2000, false, true},
        {"ImmediateConnect=\n", 2000, true, true},
        {"ImmediateConnect=maybe\n", 2000, true, true},
        {"AskForSave=NO;\r\n", 2000, true, false},
        {"AskForSave=NO ;\n", 2000, true, true},
    };
    for (const Case& c : cases) {
        InitMgr settings;
        const GwString path = TempPath("case.ini");
        WriteFile(path, c.content);
        EXPECT_TRUE(settings.Init(path));
        EXPECT_EQ(settings.TimeoutStandard(), c.standard) << c.content;
        EXPECT_EQ(settings.ImmediateConnected(), c.immediate) << c.content;
        EXPECT_EQ(settings.AskForSave(), c.askForSave) << c.content;
    }
    EXPECT_EQ(m_settings.TimeoutStandardPlus(), 3000u);
    EXPECT_EQ(m_settings.TimeoutLong(), 8000u);
    EXPECT_EQ(m_settings.TimeoutLongPlus(), 20000u);
    EXPECT_EQ(m_settings.TimeoutNetwork(), 100000u);
}

// A negative or overlong time-out is refused whole: it never wraps or saturates into a wait of
// days. The time-out keeps its value, the line is handed to the caller, and the file is written
// back with the value kept.
TEST_F(InitMgrTest, OutOfRangeTimeoutsAreRefusedAndKeepTheirValue)
{
    // Each line is out of range: negative, above 3600000, or past the 32-bit range.
    const char* refused[] = {
        "TimeoutStandard=-1;",         "TimeoutStandard=-2147483648;", "TimeoutStandard=3600001;",
        "TimeoutStandard=2147483648;", "TimeoutStandard=4294967296;",  "TimeoutStandard=99999999999999999999",
    };
    for (const char* line : refused) {
        InitMgr settings;
        const GwString path = TempPath("refused.ini");
        // The good line after the refused one is still read, so a refusal does not end reading.
        WriteFile(path, (GwString(line) + "\nTimeoutNetwork=7;\n").c_str());
        EXPECT_TRUE(settings.Init(path));
        EXPECT_EQ(settings.TimeoutStandard(), 2000u) << line;
        EXPECT_EQ(settings.TimeoutNetwork(), 7u) << line;
        // The refused line is reported as written, without its line break.
        EXPECT_EQ(settings.RefusedLines().kept(), std::vector<GwString>{line});
        ASSERT_TRUE(settings.WriteInitFile());
        // Writing puts the kept 2000 back with its ";", so the refused text is gone from the file.
        EXPECT_TRUE(ReadFile(path).contains("TimeoutStandard=2000;\n")) << ReadFile(path).toStdString();
        EXPECT_TRUE(settings.ReadInitFile());
        EXPECT_TRUE(settings.RefusedLines().empty()) << line;  // each reading reports its own
    }

    // Every time-out key; a refused line after a good one keeps the good one; a run of digits is cut.
    const GwString digits(std::string(100, '9'));
    ASSERT_TRUE(ReadIni(("TimeoutLong=1234;\nTimeoutLong=-5;\nTimeoutStandardPlus=-1\nTimeoutLongPlus=-1\n"
                         "TimeoutNetwork=" +
                         digits + "\n")
                            .c_str()));
    EXPECT_EQ(m_settings.TimeoutLong(), 1234u);
    EXPECT_EQ(m_settings.TimeoutStandardPlus(), 3000u);
    EXPECT_EQ(m_settings.TimeoutLongPlus(), 20000u);
    EXPECT_EQ(m_settings.TimeoutNetwork(), 100000u);
    // The report holds the refused lines in file order, the overlong one cut to its first 40
    // characters plus "...".
    EXPECT_EQ(m_settings.RefusedLines().kept(),
              (std::vector<GwString>{"TimeoutLong=-5;", "TimeoutStandardPlus=-1", "TimeoutLongPlus=-1",
                                     ("TimeoutNetwork=" + digits).left(40) + "..."}));
}

TEST_F(InitMgrTest, ToolsKeepTheFirstNineAndSkipEmptyOnes)
{
    GwString content = "Tool=\n";
    for (int i = 0; i < 10; ++i)
        content += "Tool=Editor " + GwString::number(i) + "|/usr/bin/editor\n";
    // The empty Tool line is skipped, so Editor 0 to Editor 8 are kept and Editor 9 is dropped.
    // Indexes 10 and -1 give an empty text.
    ASSERT_TRUE(ReadIni(content.c_str()));
    EXPECT_EQ(m_settings.tool_count(), 9);
    EXPECT_EQ(m_settings.GetTool(0), "Editor 0|/usr/bin/editor");
    EXPECT_EQ(m_settings.GetTool(8), "Editor 8|/usr/bin/editor");
    EXPECT_EQ(m_settings.GetTool(10), "");
    EXPECT_EQ(m_settings.GetTool(-1), "");
}

TEST_F(InitMgrTest, OverlongLineIsIgnoredWhole)
{
    // The tail of a long line must not be read as an entry of its own.
    GwString content = "Tool=" + GwString(std::string(1100, 'x')) + "TimeoutLong=1;\nTimeoutNetwork=7;\n";
    // The 1100 x's push the line past the limit, so the TimeoutLong text inside it is not read,
    // while the next line is.
    ASSERT_TRUE(ReadIni(content.c_str()));
    EXPECT_EQ(m_settings.tool_count(), 0);
    EXPECT_EQ(m_settings.TimeoutLong(), 8000u);
    EXPECT_EQ(m_settings.TimeoutNetwork(), 7u);
}

TEST_F(InitMgrTest, LineOfTheFullLengthIsReadWithEitherLineBreak)
{
    // 1023 characters are the longest line; a file edited on Windows ends it with CR LF.
    const GwString fullTool = "Tool=" + GwString(std::string(1018, 'x'));
    // "Tool=" plus 1018 characters makes 1023 and is kept. The next line, with 1019, is one longer
    // and is dropped whole. A CR before the LF does not count toward the length.
    for (const char* lineBreak : {"\n", "\r\n"}) {
        InitMgr settings;
        const GwString path = TempPath("full.ini");
        WriteFile(path, (fullTool + lineBreak + "Tool=" + GwString(std::string(1019, 'y')) + lineBreak +
                         "TimeoutLong=1;" + lineBreak)
                            .c_str());
        ASSERT_TRUE(settings.Init(path));
        EXPECT_EQ(settings.tool_count(), 1) << "line break " << (lineBreak[0] == '\r' ? "CR LF" : "LF");
        // The tool text is the line without its "Tool=" prefix: 1018 characters.
        EXPECT_EQ(settings.GetTool(0).length(), fullTool.length() - 5);
        EXPECT_EQ(settings.TimeoutLong(), 1u);
    }
}

TEST_F(InitMgrTest, WrittenFileReadsBackIdentically)
{
    ASSERT_TRUE(ReadIni("ImmediateConnect=NO\nSerialDump=YES\nTool=Notes|/usr/bin/notes %1\nTool=Calc|calc\n"
                        "TimeoutLong=9000;\n"));
    m_settings.SetWelcomeScreen(false);
    m_settings.SetTimeoutNetwork(123456);
    ASSERT_TRUE(m_settings.WriteInitFile());
    const QByteArray written = ReadFile(m_settings.inifn());
    // Writing puts every key in a fixed order with its current value, defaults included. Time-outs
    // end in ";", tools do not.
    EXPECT_EQ(written,
              "ImmediateConnect=NO\nConnectOnScannerSelect=YES\nConnectOnTerminal=YES\nWelcomeScreen=NO\n"
              "SendDFTMPON_7X5=YES\nLogOnlyReceive=NO\nAskForSave=YES\nSerialDump=YES\n"
              "Tool=Notes|/usr/bin/notes %1\nTool=Calc|calc\nTimeoutStandard=2000;\nTimeoutStandardPlus=3000;\n"
              "TimeoutLong=9000;\nTimeoutLongPlus=20000;\nTimeoutNetwork=123456;\n");

    InitMgr again;
    ASSERT_TRUE(again.Init(m_settings.inifn()));
    EXPECT_FALSE(again.ImmediateConnected());
    EXPECT_FALSE(again.WelcomeScreen());
    EXPECT_TRUE(again.SerialDump());
    EXPECT_EQ(again.tool_count(), 2);
    EXPECT_EQ(again.GetTool(1), "Calc|calc");
    EXPECT_EQ(again.TimeoutLong(), 9000u);
    EXPECT_EQ(again.TimeoutNetwork(), 123456u);
    // A second round trip through a new manager reproduces the file byte for byte.
    ASSERT_TRUE(again.WriteInitFile());
    EXPECT_EQ(ReadFile(again.inifn()), written);
}

TEST_F(InitMgrTest, ToolEndingInSemicolonSurvivesRoundTrips)
{
    // Reading takes one ";" off the end of a value, blanks before it and a CR at the line's end, so
    // a tool that ends in one of them must keep it (the CR one was lost whole, found by fuzzing).
    ASSERT_TRUE(ReadIni("Tool=Batch|run a;;\nTool=Plain|run b\nTool=Blank|run c ;\nTool=\r;\n"));
    const std::vector<GwString> tools = {"Batch|run a;", "Plain|run b", "Blank|run c ", "\r"};
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(m_settings.tool_count(), 4) << "round " << round;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m_settings.GetTool(i), tools[static_cast<size_t>(i)]) << "round " << round;
        ASSERT_TRUE(m_settings.WriteInitFile());
        ASSERT_TRUE(m_settings.ReadInitFile());
    }
    // A tool that ends in nothing that reading would take off is written as read, with no ";"
    // added.
    EXPECT_TRUE(ReadFile(m_settings.inifn()).contains("Tool=Plain|run b\n"));
}

TEST_F(InitMgrTest, FailedWriteIsReportedAndKeepsTheOldFile)
{
    ASSERT_TRUE(ReadIni("TimeoutLong=9000;\n"));
    const GwString path = m_settings.inifn();
    const QByteArray before = ReadFile(path);

    // The file's place is taken by a folder: nothing can be written there.
    InitMgr blocked;
    const GwString folder = TempPath("taken.ini");
    ASSERT_TRUE(QDir().mkpath(folder.toQString()));
    blocked.SetFN(folder);
    EXPECT_FALSE(blocked.WriteInitFile());
    EXPECT_TRUE(QFileInfo(folder.toQString()).isDir());

    // A missing folder and an empty file name also fail.
    m_settings.SetFN(TempPath("no/such/folder/dxpmain.ini"));
    EXPECT_FALSE(m_settings.WriteInitFile());
    m_settings.SetFN(GwString());
    EXPECT_FALSE(m_settings.WriteInitFile());

    // A folder without write access (not for a user who ignores permissions).
    m_settings.SetFN(path);
    // The folder loses its write bit and gets it back before any check, so the test folder stays
    // removable. The checks run only where the loss took effect.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool protectedFolder = !QFileInfo(m_dir.path()).isWritable();
    const bool written = m_settings.WriteInitFile();
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (protectedFolder) {
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadFile(path), before);
    }
}

TEST_F(InitMgrTest, MissingOrUnnamedFileKeepsValuesButFillsLists)
{
    ASSERT_TRUE(ReadIni("TimeoutLong=1;\n"));
    // The recent lists go to the store, not the ini file. A reader with no file name fails to read
    // and keeps the time-out defaults, yet finds both lists.
    m_settings.select_file("/data/a.scl");
    m_settings.SelectProject("/data/p.npj");
    m_settings.WriteInitFile();

    InitMgr reader;
    reader.SetFN(GwString());
    EXPECT_FALSE(reader.ReadInitFile());
    EXPECT_EQ(reader.TimeoutLong(), 8000u);
    EXPECT_EQ(reader.file_count(), 1);
    EXPECT_EQ(reader.get_filename(0), "/data/a.scl");
    EXPECT_EQ(reader.GetProject(0), "/data/p.npj");
    EXPECT_FALSE(reader.Init(TempPath("missing.ini")));
}

TEST_F(InitMgrTest, RecentListMovesAndPushesOut)
{
    for (int i = 0; i < 4; ++i)
        m_settings.select_file(GwString("/d/f") + GwString::number(i));
    // f3 f2 f1 f0: selecting the one at position 3 brings it to the front, the count stays.
    m_settings.select_file("/d/f0");
    EXPECT_EQ(m_settings.file_count(), 4);
    EXPECT_EQ(m_settings.get_filename(0), "/d/f0");
    EXPECT_EQ(m_settings.get_filename(1), "/d/f3");
    EXPECT_EQ(m_settings.get_filename(3), "/d/f1");
    // Indexes from 4 on, and -1, give an empty text. The data path is the folder of the last
    // selected file.
    EXPECT_EQ(m_settings.get_filename(4), "");
    EXPECT_EQ(m_settings.get_filename(5), "");
    EXPECT_EQ(m_settings.get_filename(-1), "");
    EXPECT_EQ(m_settings.GetDataPath(), "/d");

    for (int i = 4; i < 10; ++i)
        m_settings.select_file(GwString("/d/f") + GwString::number(i));
    // Ten different files: nine are counted, the pushed-out one waits in the slot after them.
    EXPECT_EQ(m_settings.file_count(), 9);
    EXPECT_EQ(m_settings.get_filename(0), "/d/f9");
    EXPECT_EQ(m_settings.get_filename(9), "/d/f1");
    m_settings.select_file("/d/f1");
    EXPECT_EQ(m_settings.file_count(), 9);
    EXPECT_EQ(m_settings.get_filename(0), "/d/f1");
}

TEST_F(InitMgrTest, LanguageIsPaddedToThreeDigits)
{
    EXPECT_EQ(m_settings.get_language(), "000");
    const struct {
        const char* in;
        const char* stored;
    } cases[] = {{"7", "007"}, {"12", "012"}, {"1234", "1234"}};
    for (const auto& c : cases) {
        // The language is zero-padded at the front to three digits; a longer text is kept whole.
        m_settings.set_language(c.in);
        EXPECT_EQ(m_settings.get_language(), c.stored);
    }
    // The filler goes in front only when it fills the gap: "ab" fills the two missing places of
    // "78" at length 4, but not the three missing places of "7".
    EXPECT_EQ(InitMgr::fill_up_string_front("7", "ab", 4), "7");
    EXPECT_EQ(InitMgr::fill_up_string_front("7", "", 3), "7");
    EXPECT_EQ(InitMgr::fill_up_string_front("78", "ab", 4), "ab78");
}

TEST_F(InitMgrTest, StoreValuesHaveDefaultsAndTypes)
{
    // Store values have defaults before anything is written.
    EXPECT_EQ(m_settings.PromptOverwrite(), 1);
    EXPECT_EQ(m_settings.DockTreeWidth(), 200);
    EXPECT_EQ(m_settings.get_unit(), "METRIC");
    EXPECT_EQ(m_settings.ObsMonRect(), (GwRectangle{0, 0, 200, 300}));

    m_settings.SetAppFrmRect(GwRectangle{10, 20, 800, 600});
    m_settings.SetUser("Ann");
    m_settings.set_unit("INCH");
    EXPECT_EQ(m_settings.AppFrmRect(), (GwRectangle{10, 20, 800, 600}));
    EXPECT_EQ(m_settings.GetUser(), "Ann");
    EXPECT_EQ(m_settings.get_unit(), "INCH");
    // Setting and reading back with the matching type raises no box.
    EXPECT_TRUE(GwTest::boxes().empty());

    // A number read as text (or text as number) yields the default and is reported, never garbage.
    EXPECT_EQ(m_settings.ReadReg("AppFrmWidth", GwString("none")), "none");
    EXPECT_EQ(m_settings.ReadReg("User", 5), 5);
    ASSERT_EQ(GwTest::boxes().size(), 2u);
    EXPECT_EQ(GwTest::boxes()[0].text, "AppFrmWidth");
    EXPECT_EQ(GwTest::boxes()[0].title, "1630");

    // A text that does not fit the reader's buffer.
    m_settings.WriteReg("Long", GwString(std::string(2000, 'x')));
    EXPECT_EQ(m_settings.ReadReg("Long", GwString("dflt")), "dflt");
    EXPECT_EQ(GwTest::boxes().back().title, "234");
    m_settings.WriteReg("Fits", GwString(std::string(1999, 'x')));
    EXPECT_EQ(m_settings.ReadReg("Fits", GwString()).length(), 1999);
}

TEST_F(InitMgrTest, StoreFileIsReadableByConfigParserAndStaysInTheTestFolder)
{
    m_settings.SetLastDeviceType("DXP73x");
    m_settings.SetShowObserver(1);
    m_settings.select_file("/data/demo.scl");
    m_settings.WriteInitFile();

    // The store is an ini file under the test folder that configparser reads with key case kept. A
    // number is written as "dword:" with eight hex digits, and section names are URL-unquoted
    // before the check.
    const QString file = m_dir.path() + "/config/Norv AG/DXPSetup.ini";
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(m_settings.settings_file().toQString(), file);
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import configparser,sys,urllib.parse\n"
                  "c=configparser.ConfigParser(interpolation=None); c.optionxform=str\n"
                  "c.read(sys.argv[1])\n"
                  "for s in c.sections():\n"
                  "  for k,v in c[s].items(): print(urllib.parse.unquote(s)+'|'+k+'='+v)",
                  file});
    ASSERT_TRUE(python.waitForFinished(20000));
    const QString out = QString::fromUtf8(python.readAllStandardOutput());
    EXPECT_TRUE(out.contains("Settings|LastDeviceType=DXP73x")) << out.toStdString();
    EXPECT_TRUE(out.contains("Settings|ShowObserver=dword:00000001")) << out.toStdString();
    // DataPath is the folder of the selected file.
    EXPECT_TRUE(out.contains("Settings|DataPath=/data")) << out.toStdString();
    EXPECT_TRUE(out.contains("Recent File List|File0=/data/demo.scl")) << out.toStdString();
}

TEST_F(InitMgrTest, PathsFromTheCommandLineAndEnvironmentMayHoldUmlauts)
{
    // The command line and the environment give the system's bytes (UTF-8); files are opened with
    // the kit's Latin-1 texts, so the names must arrive converted.
    const QString folder = m_dir.filePath(QString::fromUtf8("J\u00fcrgen"));
    ASSERT_TRUE(QDir().mkpath(folder + "/data"));
    WriteFile(GwString::fromQString(folder + "/site.ini"), "TimeoutLong=4711;\n");
    ASSERT_TRUE(QFile::copy(testpaths::Join(DXP_SOURCE_DIR, "/data/statrepo.ini"), folder + "/data/statrepo.ini"));

    const QByteArray iniBytes = QFile::encodeName(folder + "/site.ini");
    const char* argv[] = {"dxpmain", "/INI", iniBytes.constData()};
    ASSERT_TRUE(m_settings.Init(InitMgr::IniNameFromArguments(3, argv)));
    EXPECT_EQ(m_settings.TimeoutLong(), 4711u);

    const QByteArray oldDataDir = qgetenv("DXP_DATA_DIR");
    // DXP_DATA_DIR is set only around SetDataDir with an empty name and InitStaticRepo. It is
    // restored before the checks, so a failure leaves it as it was.
    qputenv("DXP_DATA_DIR", QFile::encodeName(folder + "/data"));
    m_settings.SetDataDir(GwString());
    InitStaticRepo(m_settings.data_file("statrepo.ini"));
    qputenv("DXP_DATA_DIR", oldDataDir);
    // The repository copied from the source tree must be found and must not be empty.
    ASSERT_NE(gb_StaticRepo, nullptr);
    EXPECT_GT(gb_StaticRepo->size(), 0);
}

TEST(InitMgrArguments, IniNameFollowsTheSwitch)
{
    const char* withName[] = {"dxpmain", "demo.scl", "/INI", "/etc/dxp/site.ini"};
    const char* switchLast[] = {"dxpmain", "/INI"};
    const char* none[] = {"dxpmain", "demo.scl"};
    // The name follows the "/INI" switch even after other arguments. A switch with nothing after
    // it, or no switch at all, gives an empty name.
    EXPECT_EQ(InitMgr::IniNameFromArguments(4, withName), "/etc/dxp/site.ini");
    EXPECT_EQ(InitMgr::IniNameFromArguments(2, switchLast), "");
    EXPECT_EQ(InitMgr::IniNameFromArguments(2, none), "");
    InitMgr settings;
    // With an empty name, Init falls back to "dxpmain.ini".
    settings.Init(InitMgr::IniNameFromArguments(2, none));
    EXPECT_EQ(settings.inifn(), "dxpmain.ini");
}
