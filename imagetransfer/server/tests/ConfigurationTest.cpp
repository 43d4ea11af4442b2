// Configuration.ini, read back by Python's configparser.

#include "FtpTestSupport.h"
#include "imagetransfer/server/Configuration.h"

#include <cstdlib>
#include <sys/stat.h>

using namespace ftptest;

// Each test gets a fresh temporary folder in SetUp, and TearDown removes it with its contents, so
// a Configuration.ini written by one test is never read by another.
class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override { m_sTemp = MakeTempDir(); }
    void TearDown() override { RemoveTree(m_sTemp); }
    std::string m_sTemp;
};

// Reading puts MaxUsers and LogLevel back to their defaults 25 and 3 when they are out of range,
// but takes Port and ConnectionTimeout as written. Traced from the cases: MaxUsers=30 and -1 both
// become 25, LogLevel=1 and 6 become 3, while MaxUsers=24 and LogLevel=5 stay; Port=0 stays 0 and
// ConnectionTimeout=99 stays 99.
TEST_F(ConfigurationTest, LoadCorrectsOnlyMaxUsersAndLogLevel)
{
    struct Case {
        std::string text;
        unsigned maxUsers;
        int logLevel;
        int timeout;
        int port;
    };
    // The second case has camera type 0, which gives the timeout 1 instead of the default 15, as
    // the camera-type test also shows. The other two have type 1 and keep 15 and port 21 wherever
    // the file names neither.
    const Case cases[] = {
        {"[Camera]\nType=1\n[FTP Server Settings]\nMaxUsers=30\n[Log Settings]\nLogLevel=1\n", 25, 3, 15, 21},
        {"[Camera]\nType=0\n[FTP Server Settings]\nMaxUsers=-1\nPort=0\n[Log Settings]\nLogLevel=6\n", 25, 3, 1, 0},
        {"[Camera]\nType=1\n[FTP Server Settings]\nMaxUsers=24\nConnectionTimeout=99\n[Log Settings]\nLogLevel=5\n",
         24, 5, 99, 21},
    };
    for (const Case& c : cases) {
        WriteFileBytes(m_sTemp + "/Configuration.ini", c.text);
        CConfiguration config;
        // The first argument false reads the file into the object; true, as in the save test,
        // writes the object out.
        ASSERT_TRUE(config.ReadWriteConfiguration(false, m_sTemp + "/Configuration.ini"));
        EXPECT_EQ(config.m_nMaxUsers, c.maxUsers) << c.text;
        EXPECT_EQ(config.m_nLogLevel, c.logLevel) << c.text;
        EXPECT_EQ(config.m_nConnectionTimeout, c.timeout) << c.text;
        EXPECT_EQ(config.m_nPort, c.port) << c.text;
    }
    // A missing file makes reading fail and leaves the fields as they were set, so the port 4321
    // given beforehand survives.
    CConfiguration untouched;
    untouched.m_nPort = 4321;
    EXPECT_FALSE(untouched.ReadWriteConfiguration(false, m_sTemp + "/missing.ini"));
    EXPECT_EQ(untouched.m_nPort, 4321);
}

// A line naming a section or key of the file in another form, or a key outside its section, is not
// taken: the value keeps its default and the line is named, so that the file is left as it is.
TEST_F(ConfigurationTest, NamesInAnotherFormAreNamedNotTaken)
{
    struct Case {
        const char* lines;  // after the camera type, from line 3 on
        int noteLine;
        const char* says;
    };
    const Case cases[] = {
        {"[FTP Server Settings]\n  Port=2121\n", 4, "ignored, Port written in another form than \"Port=\""},
        {"[FTP Server Settings]\nport = 2121\n", 4, "ignored, Port written in another form than \"Port=\""},
        {"[Upload Settings]\nPathSetBy = 0\n", 4, "ignored, PathSetBy written in another form than \"PathSetBy=\""},
        {"[upload settings]\nPathSetBy=0\n", 3,
         "ignored, the section [Upload Settings] written in another form: its lines are not read"},
        {"Port=2121\nPathSetBy=0\n", 3, "ignored, Port is read in [FTP Server Settings] only"},
    };
    for (const Case& c : cases) {
        WriteFileBytes(m_sTemp + "/Configuration.ini", std::string("[Camera]\nType=1\n") + c.lines);
        CConfiguration config;
        ASSERT_TRUE(config.ReadWriteConfiguration(false, m_sTemp + "/Configuration.ini"));
        // Port 21 and PathSetBy 1 are the defaults, so these checks show nothing was taken; such
        // lines give notes, not load errors, and reading still succeeds.
        EXPECT_EQ(config.m_nPort, 21) << c.lines;
        EXPECT_EQ(config.m_nPathSetBy, 1) << c.lines;
        EXPECT_TRUE(config.m_loadErrors.empty()) << c.lines;
        ASSERT_FALSE(config.m_loadNotes.empty()) << c.lines;
        EXPECT_EQ(config.m_loadNotes.front().line, c.noteLine) << c.lines;
        EXPECT_EQ(config.m_loadNotes.front().text, c.says) << c.lines;
    }
}

// Type=7 is not taken, so reading calls m_chooseCameraType with 1 preselected and uses its answer
// 0; type 0 then brings timeout 1 and minimum disk space 0. Because m_bPortFromCommandLine is set,
// the port 5000 given beforehand wins over Port=2121 in the file.
TEST_F(ConfigurationTest, CameraTypeChoiceAndCommandLinePort)
{
    WriteFileBytes(m_sTemp + "/Configuration.ini", "[Camera]\nType=7\n[FTP Server Settings]\nPort=2121\n");
    CConfiguration config;
    int offered = -1;
    config.m_chooseCameraType = [&](int preselected) {
        offered = preselected;
        return 0;
    };
    config.m_bPortFromCommandLine = true;
    config.m_nPort = 5000;
    ASSERT_TRUE(config.ReadWriteConfiguration(false, m_sTemp + "/Configuration.ini"));
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(config.m_nCameraType, 0);
    EXPECT_EQ(config.m_nConnectionTimeout, 1);
    EXPECT_EQ(config.m_nMinDiskSpace, 0);
    EXPECT_EQ(config.m_nPort, 5000);
}

// Writing a default configuration with two fields changed, then parsing it with configparser,
// fixes the section order, the key order and spelling, and the default values of the saved file.
TEST_F(ConfigurationTest, SavedFileReadsBackInConfigparser)
{
    CConfiguration config;
    config.m_nPort = 2121;
    config.m_sLogFolder = "/var/log/pd/";
    ASSERT_TRUE(config.ReadWriteConfiguration(true, m_sTemp + "/Configuration.ini"));
    // RawConfigParser with '=' as the only delimiter and no interpolation reads values literally;
    // setting optionxform to str keeps the case of keys, which configparser would otherwise lower.
    const char* script = R"PY(
import configparser, sys
p = configparser.RawConfigParser(delimiters=('=',), interpolation=None)
p.optionxform = str
p.read(sys.argv[1])
for s in p.sections():
    print('[' + s + '] ' + ' '.join(k + '=' + v for k, v in p.items(s)))
)PY";
    const auto r = RunPython(script, {m_sTemp + "/Configuration.ini"});
    EXPECT_EQ(r.output, "[FTP Server Settings] Port=2121 MaxUsers=25 ConnectionTimeout=15 RcvBufferSize=64 "
                        "MinDiskSpace=1\n[Camera] Type=1\n[Upload Settings] PathSetBy=1 JPEG-Streaming=0\n"
                        "[Application Settings] AlignRight=0 AlwaysOnTop=0 PwdProtection=0 StartWithWindows=0\n"
                        "[Log Settings] LogLevel=3 LogFolder=/var/log/pd/\n")
        << r.output;
    // The same file read back by the class itself restores the changed port and log folder.
    CConfiguration back;
    ASSERT_TRUE(back.ReadWriteConfiguration(false, m_sTemp + "/Configuration.ini"));
    EXPECT_EQ(back.m_nPort, 2121);
    EXPECT_EQ(back.m_sLogFolder, "/var/log/pd/");
}

// DiffConfiguration compares the settings in force with edited ones and reports whether a restart
// is needed, whether to warn about client-set paths, and which changes to trace. Traced from the
// cases: log level and always-on-top alone need no restart and trace nothing. PathSetBy 0 warns
// only while the minimum disk space stays above 0. Several changes are traced in a fixed order,
// not in the order of the edits.
TEST(ConfigurationDiffTest, RestartWarningAndTracesInOrder)
{
    CConfiguration inForce;
    // A non-default minimum disk space lets the cases trace a change from 5.
    inForce.m_nMinDiskSpace = 5;
    struct Case {
        std::function<void(CConfiguration&)> edit;
        bool restart, warn;
        std::vector<std::string> traces;
    };
    const std::vector<Case> cases = {
        {[](CConfiguration& c) { c.m_nLogLevel = 6; c.m_bAlwaysOnTop = 1; }, false, false, {}},
        {[](CConfiguration& c) { c.m_nPort = 2121; }, true, false, {"Changed FTP server port from 21 to 2121."}},
        {[](CConfiguration& c) { c.m_nPathSetBy = 0; }, true, true, {"Changed path level to client."}},
        {[](CConfiguration& c) { c.m_nPathSetBy = 0; c.m_nMinDiskSpace = 0; }, true, false,
         {"Changed path level to client.", "Changed min. free disk space from 5 to 0."}},
        {[](CConfiguration& c) {
             c.m_bJpegStreaming = 1;
             c.m_nMinDiskSpace = 7;
             c.m_nRcvBufferSize = 128;
             c.m_nConnectionTimeout = 30;
             c.m_nMaxUsers = 10;
         },
         true, false,
         {"Changed max. user count from 25 to 10.", "Changed timeout from 15 to 30.",
          "Changed receive buffer size from 64 to 128.", "Changed min. free disk space from 5 to 7.",
          "Activated JPEG streaming."}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // Each case edits a copy, so inForce stays the same base for every comparison.
        CConfiguration edited = inForce;
        cases[i].edit(edited);
        const CConfigurationDiff diff = DiffConfiguration(inForce, edited);
        EXPECT_EQ(diff.restartNeeded, cases[i].restart);
        EXPECT_EQ(diff.warnClientPath, cases[i].warn);
        EXPECT_EQ(diff.traces, cases[i].traces);
    }
    // A third argument true asks for a restart even when no setting differs.
    EXPECT_TRUE(DiffConfiguration(inForce, inForce, true).restartNeeded) << "a new bind address needs a new listener";
    CConfiguration streaming = inForce;
    streaming.m_bJpegStreaming = 1;
    // With the arguments swapped, the trace runs from the first to the second, here streaming
    // switched off.
    EXPECT_EQ(DiffConfiguration(streaming, inForce).traces, std::vector<std::string> {"Deactivated JPEG streaming."});
}
