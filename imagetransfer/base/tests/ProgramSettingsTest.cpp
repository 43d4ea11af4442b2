// The program's settings store, its per-user folders and the anonymous account, read back by Python's
// configparser.

#include "FileTestSupport.h"
#include "imagetransfer/base/AppPaths.h"
#include "imagetransfer/base/PasswordHash.h"
#include "imagetransfer/base/ProgramSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

using namespace basetest;

// Checks that CProgramSettings falls back from bad values and keeps passwords only as hashes in an
// owner-only file that configparser reads, that apppaths derives its per-user folders from the XDG
// variables and makes them owner-only, and that EnsureAnonymousAccount creates the anonymous
// account once with upload and create-folder rights only. Each test works in its own temporary
// folder made in SetUp and removed in TearDown.
class ProgramSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { m_sTemp = MakeTempDir(); }
    void TearDown() override { RemoveTree(m_sTemp); }
    std::string m_sTemp;
};

TEST_F(ProgramSettingsTest, SettingsStoreKeepsSecretsAsHashes)
{
    const std::string path = m_sTemp + "/PictureDrop.ini";
    // TraceLevel=5 is read back as 3, the non-numeric StartPage falls back, CurrentPath keeps only
    // its folder, and FrameRight, absent from the file, takes its default.
    WriteFileBytes(path, "[PictureDropSettings]\nTraceLevel=5\nStartPage=abc\nCurrentPath=/data/img/x.jpg\n");
    CProgramSettings settings(path);
    settings.Read();
    EXPECT_EQ(settings.m_nTraceLevel, 3);
    EXPECT_EQ(settings.m_nStartPage, 207);  // not a number: the default, not garbage
    EXPECT_EQ(settings.m_sCurrentPath, "/data/img/");
    EXPECT_EQ(settings.m_nFrameRight, 1124);
    // The factory values still open their doors, but neither stands anywhere in the clear.
    EXPECT_TRUE(settings.CheckAccessPassword("Trep Kolvina"));
    // A different password is refused although it is a prefix of the accepted one.
    EXPECT_FALSE(settings.CheckAccessPassword("trep"));
    EXPECT_TRUE(settings.CheckAnonymousPassword("fennwaldo"));
    const CServiceCredentials service = settings.GetServiceCredentials();
    // The service credentials hold hashes, not text, for both the name and the password.
    EXPECT_TRUE(passwordhash::Verify("trep kolvina", service.userHash));
    EXPECT_TRUE(passwordhash::Verify("trep kolvina", service.passwordHash));
    settings.SetAccessPassword("NewSecret");
    settings.m_nTraceLevel = 6;
    settings.Write();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Write leaves the store readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = ReadFileBytes(path);
    // None of the clear texts, in either letter case, appears in the written file.
    for (const char* clear : {"trep", "fennwaldo", "NewSecret", "newsecret"})
        EXPECT_EQ(text.find(clear), std::string::npos) << clear;
    const char* script = R"PY(
import configparser, sys
p = configparser.RawConfigParser(delimiters=('=',), interpolation=None)
p.optionxform = str
p.read(sys.argv[1])
print(p.get('PictureDropSettings', 'TraceLevel'), p.get('PictureDropSettings', 'FrameRight'),
      p.get('PictureDropSettings', 'AccessPasswordHash').startswith('$y$'))
)PY";
    // configparser sees the new TraceLevel, the default FrameRight written back, and a hash in
    // place of the access password.
    EXPECT_EQ(RunPython(script, {path}).output, "6 1124 True\n");
    CProgramSettings back(path);
    back.Read();
    // The access password is checked without regard to case: "NewSecret" was set and "newsecret"
    // opens, while the replaced factory value no longer does.
    EXPECT_TRUE(back.CheckAccessPassword("newsecret"));
    EXPECT_FALSE(back.CheckAccessPassword("trep kolvina"));
}

TEST_F(ProgramSettingsTest, PerUserFoldersArePrivate)
{
    ::setenv("XDG_CONFIG_HOME", (m_sTemp + "/config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (m_sTemp + "/state").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (m_sTemp + "/data").c_str(), 1);
    // The three XDG variables were pointed into the temp folder with setenv, so every path below
    // derives from it; config holds the app data and settings store, state holds the log folder.
    EXPECT_EQ(apppaths::GetAppDataFolder(), m_sTemp + "/config/Norv/PictureDrop/");
    EXPECT_EQ(apppaths::GetAppDataFile("Users.ini", false), m_sTemp + "/config/Norv/PictureDrop/Users.ini");
    // Asking for a file name with false also creates that file; with true the name is returned as
    // a folder with a trailing slash.
    EXPECT_TRUE(PathExists(m_sTemp + "/config/Norv/PictureDrop/Users.ini"));
    EXPECT_EQ(apppaths::GetAppDataFile("Projects", true), m_sTemp + "/config/Norv/PictureDrop/Projects/");
    EXPECT_EQ(apppaths::GetDefaultLogFolder(), m_sTemp + "/state/Norv/PictureDrop/Log/");
    EXPECT_EQ(apppaths::GetSettingsStorePath(), m_sTemp + "/config/Norv AG/PictureDrop.ini");
    for (const std::string folder : {"/config/Norv/PictureDrop", "/state/Norv/PictureDrop/Log", "/data/Norv/PictureDrop"}) {
        // The data folder is made only by GetDataFolder, so it is called before its mode is
        // checked.
        if (folder == "/data/Norv/PictureDrop")
            apppaths::GetDataFolder();
        struct stat st {};
        ASSERT_EQ(::stat((m_sTemp + folder).c_str(), &st), 0) << folder;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
    // An empty name gives an empty path, not the folder itself.
    EXPECT_EQ(apppaths::GetAppDataFile("", false), "");
}

TEST_F(ProgramSettingsTest, AnonymousAccountIsPrivateAndLeastPrivileged)
{
    CUserManager users;
    users.SetUsersIniPath(m_sTemp + "/Users.ini");
    CProgramSettings settings(m_sTemp + "/store.ini");
    // The first call creates the account and returns true; the second finds it present and returns
    // false.
    EXPECT_TRUE(EnsureAnonymousAccount(users, settings.m_sAnonymousPasswordHash, m_sTemp + "/data/anonymous"));
    EXPECT_FALSE(EnsureAnonymousAccount(users, settings.m_sAnonymousPasswordHash, m_sTemp + "/data/anonymous"));
    // The login name matches without regard to case, the stored anonymous hash opens, and any
    // other password such as "guest" is refused.
    EXPECT_TRUE(users.CheckLogin("Anonymous", "fennwaldo"));
    EXPECT_FALSE(users.CheckLogin("anonymous", "guest"));
    CUser anonymous;
    ASSERT_TRUE(users.GetUser("anonymous", anonymous));
    const CUserDirectory& dir = anonymous.m_directories.at(0);
    EXPECT_EQ(dir.m_sPath, m_sTemp + "/data/anonymous");
    // The flags are summed: none of download, rename and delete is granted, and both upload and
    // create-folder are.
    EXPECT_EQ(dir.m_bAllowDownload + dir.m_bAllowRename + dir.m_bAllowDelete, 0);
    EXPECT_EQ(dir.m_bAllowUpload + dir.m_bAllowCreateDir, 2);
    struct stat st {};
    ASSERT_EQ(::stat(dir.m_sPath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}
