// Accounts, Users.ini and the mapping of virtual paths, without a network.

#include "imagetransfer/base/UserManager.h"
#include "DamagedUsersIni.h"
#include "FileTestSupport.h"
#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/IniFile.h"
#include "imagetransfer/base/LoginCache.h"
#include "imagetransfer/base/PasswordHash.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <sys/stat.h>

using namespace basetest;
namespace fs = std::filesystem;

// Exercises CUserManager over a Users.ini in a temporary folder: writing and reading accounts,
// checked with configparser; defaults for missing keys and the old scrambled password; rewriting
// only when content changes; virtual paths and listings; the login cache and its ending on every
// account change; the bound on concurrent slow hashes; and damaged or hand-edited files. SetUp
// points m_users at a fresh Users.ini before each test. Account builds a CUser with a hashed
// password and one home folder allowing download, creating that folder on disk first.
class UserManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sTemp = MakeTempDir();
        m_users.SetUsersIniPath(m_sTemp + "/Users.ini");
    }
    void TearDown() override { RemoveTree(m_sTemp); }

    CUser Account(const std::string& name, const std::string& password, const std::string& home)
    {
        fs::create_directories(home);
        CUser user;
        user.m_sName = name;
        user.SetPassword(password);
        CUserDirectory dir;
        dir.m_sPath = home;
        dir.m_bIsHome = 1;
        dir.m_bAllowDownload = 1;
        user.m_directories.push_back(dir);
        return user;
    }

    std::string m_sTemp;
    CUserManager m_users;
};

TEST_F(UserManagerTest, UsersIniRoundTripWithConfigparser)
{
    CUser cam = Account("Cam1", "Secret7", m_sTemp + "/cam1");
    cam.m_sPosition = "Gate 3";
    cam.m_nMaxHistory = 7;
    cam.m_nCameraPort = 2021;
    // AddOrReplaceUser saves at once, so the file exists right after with mode 0600.
    m_users.AddOrReplaceUser(cam);
    m_users.AddOrReplaceUser(Account("open", "", m_sTemp + "/open"));

    struct stat st {};
    ASSERT_EQ(::stat((m_sTemp + "/Users.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = ReadFileBytes(m_sTemp + "/Users.ini");
    EXPECT_EQ(text.find("Secret7"), std::string::npos);

    const char* script = R"PY(
import configparser, sys
p = configparser.RawConfigParser(delimiters=('=',), interpolation=None)
p.optionxform = str
p.read(sys.argv[1])
for s in p.sections():
    print(s, ','.join(p.options(s)))
print(p.get('Cam1', 'Position'), p.get('Cam1', 'MaxHistory'), p.get('Cam1', 'Port'), p.get('Cam1', 'AllowRename'))
print(p.get('Cam1', 'PwdHash').startswith('$y$'), p.get('open', 'PwdHash') == '')
)PY";
    const auto r = RunPython(script, {m_sTemp + "/Users.ini"});
    // Every account is written with all 17 keys in this fixed order, even when a value is empty.
    const std::string keys = "PwdHash,CameraPwd,Position,MaxHistory,Directory,AllowDownload,AllowUpload,AllowRename,"
                             "AllowDelete,AllowCreateDir,IP-Address,Port,PassiveMode,DeleteFiles,LoopTime,FileTime,"
                             "BufferSize";
    EXPECT_EQ(r.output, "Cam1 " + keys + "\nopen " + keys + "\nGate 3 7 2021 0\nTrue True\n") << r.output;

    CUserManager back;
    ASSERT_TRUE(back.LoadSave(false, m_sTemp + "/Users.ini"));
    CUser read;
    ASSERT_TRUE(back.GetUser("CAM1", read));
    EXPECT_EQ(read.m_sPassword, "Secret7");  // the camera-side password survives for the pull client
    EXPECT_EQ(read.m_sPosition, "Gate 3");
    EXPECT_EQ(read.GetHomeDirectory(), m_sTemp + "/cam1");
    EXPECT_TRUE(back.CheckLogin("cam1", "Secret7"));
    EXPECT_FALSE(back.CheckLogin("cam1", "secret7"));
    // An account with an empty password accepts any password, while an unknown name is refused.
    EXPECT_TRUE(back.CheckLogin("OPEN", "whatever"));
    EXPECT_FALSE(back.CheckLogin("nobody", ""));
}

TEST_F(UserManagerTest, MissingKeysAndLegacyPasswordsOnRead)
{
    // ScrambleText changes the string in place into the form the EncodedPwd key held.
    std::string scrambled = "oldpw";
    ScrambleText(scrambled);
    WriteFileBytes(m_sTemp + "/Users.ini", "[Legacy]\r\nEncodedPwd=" + scrambled + "\r\nDirectory=" + m_sTemp +
                                               "/legacy\r\n\r\n[Bare]\r\n");
    ASSERT_TRUE(m_users.LoadSave(false));
    CUser legacy;
    ASSERT_TRUE(m_users.GetUser("legacy", legacy));
    // Missing keys take defaults: port 21, history 100 and the factory camera address.
    EXPECT_EQ(legacy.m_nCameraPort, 21);
    EXPECT_EQ(legacy.m_nMaxHistory, 100);
    EXPECT_EQ(legacy.m_sCameraAddress, CUser::kFactoryCameraAddress);
    ASSERT_EQ(legacy.m_directories.size(), 1u);
    const CUserDirectory& dir = legacy.m_directories[0];
    // The Directory line alone becomes one home folder with upload and create-folder allowed.
    EXPECT_EQ(std::vector<int>({dir.m_bAllowDownload, dir.m_bAllowUpload, dir.m_bAllowRename, dir.m_bAllowDelete,
                                dir.m_bAllowCreateDir, dir.m_bIsHome}),
              std::vector<int>({0, 1, 0, 0, 1, 1}));
    EXPECT_TRUE(m_users.CheckLogin("Legacy", "oldpw"));
    EXPECT_FALSE(m_users.CheckLogin("Legacy", "other"));
    // Reading wrote the file back whole: every key present, the scrambled password gone.
    CIniFile ini(m_sTemp + "/Users.ini");
    ASSERT_TRUE(ini.ReadFile());
    EXPECT_EQ(ini.GetValueCount("Legacy"), 17);
    EXPECT_EQ(ini.FindValue(ini.FindKey("Legacy"), "EncodedPwd"), -1);
    EXPECT_EQ(ini.GetKeyCount(), 1);  // a section without values names no account
}

TEST_F(UserManagerTest, ReadingRewritesUsersIniOnlyWhenItsContentChanges)
{
    m_users.AddOrReplaceUser(Account("cam", "pw", m_sTemp + "/cam"));
    const std::string path = m_sTemp + "/Users.ini";
    const std::string complete = ReadFileBytes(path);
    ::chmod(path.c_str(), 0644);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_TRUE(m_users.LoadSave(false));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // a rewrite would have renamed a new file into place
    EXPECT_EQ(after.st_mode & 07777, 0600u);

    // A file missing most keys differs from what would be written, so LoadSave writes a new file
    // into place, with all 17 keys.
    WriteFileBytes(path, "[cam]\r\nDirectory=" + m_sTemp + "/cam\r\n");
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_TRUE(m_users.LoadSave(false));
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    CIniFile ini(path);
    ASSERT_TRUE(ini.ReadFile());
    EXPECT_EQ(ini.GetValueCount("cam"), 17);
}

TEST_F(UserManagerTest, ChangeDirectoryNormalises)
{
    CUser cam = Account("cam", "pw", m_sTemp + "/home");
    fs::create_directories(m_sTemp + "/home/a/b");
    fs::create_directories(m_sTemp + "/photos");
    CUserDirectory alias;
    alias.m_sPath = m_sTemp + "/photos";
    alias.m_sAlias = "Pics";
    alias.m_bAllowDownload = 1;
    cam.m_directories.push_back(alias);
    m_users.AddOrReplaceUser(cam);
    struct Case {
        const char* current;
        const char* target;
        int result;
        const char* normalised;
    };
    // ChangeDirectory writes the joined, normalised path back into target, also on kPathNotFound.
    // ".." at the root stays at the root, repeated and trailing slashes collapse, backslashes
    // become slashes, and the alias matches "pics" without regard to case.
    const Case cases[] = {
        {"/", "a", kPathOk, "/a"},
        {"/a", "b", kPathOk, "/a/b"},
        {"/a/b", "..", kPathOk, "/a"},
        {"/", "..", kPathOk, "/"},
        {"/", "sub/..", kPathOk, "/"},
        {"/", "a//b/", kPathOk, "/a/b"},
        {"/", "\\a\\b", kPathOk, "/a/b"},
        {"/", "", kPathOk, "/"},
        {"/", "pics", kPathOk, "/pics"},
        {"/", "missing", kPathNotFound, "/missing"},
        {"/", "a/../a", kPathNotFound, "/a/../a"},
        {"/", "./a", kPathNotFound, "/./a"},
    };
    for (const Case& c : cases) {
        std::string target = c.target;
        EXPECT_EQ(m_users.ChangeDirectory("cam", c.current, target), c.result) << c.target;
        EXPECT_EQ(target, c.normalised) << c.target;
    }
    std::string listing;
    ASSERT_EQ(m_users.BuildListing("cam", "/", listing), kPathOk);
    // A folder line carries fixed permission and owner columns and a size of 0; the alias is
    // listed with its own case.
    EXPECT_NE(listing.find("drwx------ 1 user group              0 "), std::string::npos) << listing;
    EXPECT_NE(listing.find(" Pics\r\n"), std::string::npos) << listing;
    std::string physical;
    // A path under the alias maps to the alias's physical folder, returned through physical.
    EXPECT_EQ(m_users.CheckFileAccess("cam", "/pics/x.jpg", "/", UserRight::Upload, physical), kPathOk);
    EXPECT_EQ(physical, m_sTemp + "/photos/x.jpg");
}

TEST_F(UserManagerTest, ListingDateColumn)
{
    const long long now = 2000000000;
    // 300 days back keeps the hour-and-minute form, 357 days back takes the year form one
    // character shorter, with the year at offset 8; both are relative to now.
    EXPECT_EQ(FormatListingDate(now - 300LL * 86400, now).size(), std::string(" Mar 03 14:05 ").size());
    const std::string old = FormatListingDate(now - 357LL * 86400, now);
    EXPECT_EQ(old.size(), std::string(" Mar 03 2026 ").size());
    EXPECT_EQ(old.substr(8, 4), "2032");
}

TEST(LoginCacheTest, OnlyTheSameAccountPasswordAndStoredHashMatch)
{
    CLoginCache cache;
    const std::string hash = "$y$j9T$salt$digest";
    cache.Remember("cam", "pw", hash);
    struct Case {
        const char* account;
        std::string password;
        std::string storedHash;
        bool match;
    };
    // Matches is true only for the account, password bytes and stored hash given to Remember;
    // case, a trailing blank or NUL, an empty password, a changed hash or another account each
    // miss.
    const Case cases[] = {
        {"cam", "pw", hash, true},
        {"cam", "PW", hash, false},
        {"cam", "pw ", hash, false},
        {"cam", std::string("pw\0", 3), hash, false},
        {"cam", "", hash, false},
        {"cam", "pw", hash + "x", false},  // the account's hash changed
        {"cam", "pw", "", false},
        {"cam2", "pw", hash, false},  // another account with the same hash string
    };
    for (const auto& c : cases)
        EXPECT_EQ(cache.Matches(c.account, c.password, c.storedHash), c.match)
            << c.account << " '" << c.password << "' " << c.storedHash;

    cache.Forget("cam");
    EXPECT_FALSE(cache.Matches("cam", "pw", hash));
    // A full cache never grows past its bound.
    for (std::size_t i = 0; i <= CLoginCache::kMaxEntries; ++i)
        cache.Remember("cam" + std::to_string(i), "pw", hash);
    EXPECT_LE(cache.Size(), CLoginCache::kMaxEntries);
    EXPECT_TRUE(cache.Matches("cam" + std::to_string(CLoginCache::kMaxEntries), "pw", hash));
}

TEST_F(UserManagerTest, RememberedLoginEndsWithEveryChangeOfTheAccount)
{
    m_users.AddOrReplaceUser(Account("Cam", "first", m_sTemp + "/cam"));
    m_users.AddOrReplaceUser(Account("other", "first", m_sTemp + "/other"));
    ASSERT_TRUE(m_users.CheckLogin("cam", "first"));
    ASSERT_TRUE(m_users.CheckLogin("CAM", "first"));  // now from memory
    EXPECT_FALSE(m_users.CheckLogin("cam", "First"));  // a wrong password is checked against the hash
    EXPECT_FALSE(m_users.CheckLogin("cam", "first "));

    // A new password: the old one is refused on the very next login.
    m_users.AddOrReplaceUser(Account("Cam", "second", m_sTemp + "/cam"));
    EXPECT_FALSE(m_users.CheckLogin("cam", "first"));
    EXPECT_TRUE(m_users.CheckLogin("cam", "second"));

    // The same through Users.ini read again after an edit outside.
    ASSERT_TRUE(m_users.CheckLogin("other", "first"));
    CUser edited;
    ASSERT_TRUE(m_users.GetUser("other", edited));
    edited.SetPassword("third");
    CIniFile ini(m_sTemp + "/Users.ini");
    ASSERT_TRUE(ini.ReadFile());
    // The hash is changed in the file without the manager; LoadSave then reloads it, and the
    // remembered old password stops working.
    ini.SetValue("other", "PwdHash", edited.m_sPasswordHash, true);
    ASSERT_TRUE(ini.WriteFile(0600));
    ASSERT_TRUE(m_users.LoadSave(false));
    EXPECT_FALSE(m_users.CheckLogin("other", "first"));
    EXPECT_TRUE(m_users.CheckLogin("other", "third"));

    // A removed account is gone at once, remembered login or not.
    std::vector<CUser> list;
    m_users.GetUserList(list);
    list.erase(std::remove_if(list.begin(), list.end(), [](const CUser& u) { return u.m_sName == "Cam"; }),
               list.end());
    // SetUserList without Cam removes the account, and its remembered login goes with it, while
    // other keeps working.
    m_users.SetUserList(list);
    EXPECT_FALSE(m_users.CheckLogin("cam", "second"));
    EXPECT_TRUE(m_users.CheckLogin("other", "third"));
}

TEST_F(UserManagerTest, RememberedServiceLoginEndsWithNewCredentials)
{
    // probe serves only to produce the hashes for the service name and password.
    CUser probe;
    probe.SetPassword("service");
    const std::string nameHash = probe.m_sPasswordHash;
    probe.SetPassword("secret");
    CServiceCredentials service;
    service.userHash = nameHash;
    service.passwordHash = probe.m_sPasswordHash;
    m_users.SetServiceCredentials(service);
    // Service login checks name and password without regard to case.
    ASSERT_TRUE(m_users.IsServiceLogin("Service", "Secret"));
    ASSERT_TRUE(m_users.IsServiceLogin("service", "SECRET"));
    EXPECT_FALSE(m_users.IsServiceLogin("service", "secret2"));

    probe.SetPassword("renewed");
    service.passwordHash = probe.m_sPasswordHash;
    // New credentials end the remembered service login for the old password.
    m_users.SetServiceCredentials(service);
    EXPECT_FALSE(m_users.IsServiceLogin("service", "secret"));
    EXPECT_TRUE(m_users.IsServiceLogin("service", "renewed"));
}

TEST_F(UserManagerTest, ALoginStormRunsAtMostTwoSlowHashesAtOnce)
{
    m_users.AddOrReplaceUser(Account("cam", "secret", m_sTemp + "/cam"));
    // Wrong passwords never come from memory: every one of them pays a slow hash.
    std::vector<std::thread> cameras;
    std::atomic<int> refused{0};
    // Eight threads log in at once, each with a different wrong password.
    for (int i = 0; i < 8; ++i)
        cameras.emplace_back([&, i] {
            if (!m_users.CheckLogin("cam", "guess" + std::to_string(i)))
                ++refused;
        });
    for (auto& camera : cameras)
        camera.join();
    EXPECT_EQ(refused, 8);
    // At least one hash ran, and never more than kMaxConcurrentHashes at the same time.
    EXPECT_GE(passwordhash::PeakConcurrentHashes(), 1);
    EXPECT_LE(passwordhash::PeakConcurrentHashes(), passwordhash::kMaxConcurrentHashes);
}

// A damaged Users.ini: at start the accounts it holds whole are used; a later reading changes no
// account; and the file keeps its bytes until someone changes the accounts on purpose.
TEST_F(UserManagerTest, DamagedUsersIniNeverMergesAccountsNorIsRewritten)
{
    const std::string path = m_sTemp + "/Users.ini";
    CUser alice = Account("alice", kAlicePassword, m_sTemp + "/alice");
    alice.m_directories[0].m_bAllowDelete = 0;
    const CUser bob = Account("bob", kBobPassword, m_sTemp + "/bob");
    // SetUserList writes the sound file whose bytes each damage case starts from.
    ASSERT_TRUE(m_users.SetUserList({alice, bob}));
    const std::string sound = ReadFileBytes(path);
    // Adapts a manager to the name-and-password check that ExpectLogins calls.
    const auto logsIn = [](CUserManager& users) {
        return [&users](const char* name, const char* password) { return users.CheckLogin(name, password); };
    };
    auto cases = DamagedUsersIniCases(sound);
    for (auto& c : MeantLineUsersIniCases(sound))
        cases.push_back(std::move(c));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path, c.bytes);
        CUserManager started;
        started.SetUsersIniPath(path);
        // LoadAtStart returns false for a damaged file, the manager marks it damaged, and the
        // first error has a 1-based line.
        EXPECT_FALSE(started.LoadAtStart());
        EXPECT_TRUE(started.IsUsersIniDamaged());
        const auto errors = started.GetLoadErrors();
        ASSERT_FALSE(errors.empty());
        EXPECT_GT(errors.front().line, 0);
        ExpectLogins(c, logsIn(started));
        // What the program saves by itself does not reach the damaged file.
        started.AddOrReplaceUser(Account("anonymous", "x", m_sTemp + "/anonymous"));
        EXPECT_FALSE(started.LoadSave(true));
        EXPECT_EQ(ReadFileBytes(path), c.bytes);

        // Reading it again while the sound accounts are in force changes nothing.
        EXPECT_FALSE(m_users.LoadSave(false));
        // The errors of this reading are kept although the accounts in force stay as they were.
        EXPECT_FALSE(m_users.GetLoadErrors().empty());
        EXPECT_TRUE(m_users.CheckLogin("alice", kAlicePassword));
        EXPECT_TRUE(m_users.CheckLogin("bob", kBobPassword));
        EXPECT_FALSE(m_users.CheckLogin("alice", kBobPassword));
        EXPECT_EQ(ReadFileBytes(path), c.bytes);

        // Accounts changed on purpose are saved, and the damaged bytes are kept beside them.
        std::vector<CUser> list;
        started.GetUserList(list);
        // SetUserList is the purposeful save: it writes the file, keeps the damaged bytes in
        // ".damaged" and clears the damaged state.
        ASSERT_TRUE(started.SetUserList(list));
        EXPECT_FALSE(started.IsUsersIniDamaged());
        EXPECT_EQ(ReadFileBytes(path + ".damaged"), c.bytes);
        CUserManager reread;
        reread.SetUsersIniPath(path);
        EXPECT_TRUE(reread.LoadAtStart());
        // After the save alice logs in only when the case kept her password.
        EXPECT_EQ(reread.CheckLogin("alice", kAlicePassword), c.alicePassword != nullptr);
        ::unlink((path + ".damaged").c_str());
    }
}

// A Users.ini edited by hand: every account it names logs in, at start and on a reading while other
// accounts are in force; the lines it ignored are named; the program's own saves leave what the person
// wrote, and a change made on purpose keeps it beside the new file.
TEST_F(UserManagerTest, HandEditedUsersIniCountsWholeAndKeepsThePersonsLines)
{
    const std::string path = m_sTemp + "/Users.ini";
    const std::vector<CUser> accounts = {Account("alice", kAlicePassword, m_sTemp + "/alice"),
                                         Account("bob", kBobPassword, m_sTemp + "/bob")};
    ASSERT_TRUE(m_users.SetUserList(accounts));
    const std::string sound = ReadFileBytes(path);
    const auto logsIn = [](CUserManager& users) {
        return [&users](const char* name, const char* password) { return users.CheckLogin(name, password); };
    };
    for (const auto& c : EditedUsersIniCases(sound)) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path, c.bytes);
        CUserManager started;
        started.SetUsersIniPath(path);
        // A hand-edited file reads without errors; IsUsersIniLeftAsItIs says whether the file is
        // kept as written, and notes with their lines are given exactly then.
        EXPECT_TRUE(started.LoadAtStart());
        EXPECT_TRUE(started.GetLoadErrors().empty());
        EXPECT_FALSE(started.IsUsersIniDamaged());
        EXPECT_EQ(started.IsUsersIniLeftAsItIs(), c.leftAsItIs);
        const auto notes = started.GetLoadNotes();
        EXPECT_EQ(notes.empty(), !c.leftAsItIs);
        for (const auto& note : notes)
            EXPECT_GT(note.line, 0) << note.text;
        ExpectLogins(c, logsIn(started));
        std::vector<CUser> list;
        started.GetUserList(list);
        EXPECT_EQ(list.size(), 2u) << "an account named twice is one account";
        // What the program saves by itself leaves the person's lines; a sound file is made whole.
        started.AddOrReplaceUser(Account("anonymous", "x", m_sTemp + "/anonymous"));
        // Saving on its own leaves the person's bytes exactly when the file is left as it is, and
        // rewrites it otherwise.
        EXPECT_EQ(ReadFileBytes(path) == c.bytes, c.leftAsItIs);

        // A reading while the sound accounts are in force takes the file.
        ASSERT_TRUE(m_users.SetUserList(accounts));
        WriteFileBytes(path, c.bytes);
        EXPECT_TRUE(m_users.LoadSave(false));
        ExpectLogins(c, logsIn(m_users));
        EXPECT_EQ(ReadFileBytes(path) == c.bytes, c.leftAsItIs);

        // Accounts changed on purpose are saved; the person's bytes are kept beside them.
        m_users.GetUserList(list);
        // The purposeful save clears the left-as-is state and keeps the person's bytes in
        // ".edited" when they were left.
        ASSERT_TRUE(m_users.SetUserList(list));
        EXPECT_FALSE(m_users.IsUsersIniLeftAsItIs());
        EXPECT_EQ(ReadFileBytes(path + ".edited") == c.bytes, c.leftAsItIs);
        CUserManager reread;
        reread.SetUsersIniPath(path);
        EXPECT_TRUE(reread.LoadAtStart());
        EXPECT_TRUE(reread.GetLoadNotes().empty());
        // A fresh manager reads the saved file without notes and alice logs in with the password
        // the case gives.
        EXPECT_TRUE(reread.CheckLogin("alice", c.alicePassword));
        ::unlink((path + ".edited").c_str());
    }
}
