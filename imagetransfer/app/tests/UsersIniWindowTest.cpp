// Users.ini through the window's start-up. Damaged: the accounts it holds whole log in, the User
// Accounts page and the Server Trace say what is wrong, closing leaves the file as it is, and only a
// change applied on the page writes it, keeping the damaged bytes beside it. Edited by hand: every
// account logs in, the lines it passed over are named, and what the person wrote stays the same way.

#include "AppTestSupport.h"

#include "bench/ftp_load/FtpCameraClient.h"
#include "imagetransfer/app/gui/TracePage.h"
#include "imagetransfer/app/gui/UserAccountsPage.h"
#include "imagetransfer/base/UserManager.h"
#include "imagetransfer/base/tests/DamagedUsersIni.h"

#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

#include <fstream>

using namespace pdapptest;

namespace {

class UsersIniWindowTest : public WindowFixture {
protected:
    std::string UsersIni() const { return SettingsFile("Users.ini"); }

    // alice and bob as the program writes them; alice may not delete.
    std::string WriteSoundFile()
    {
        CUserManager writer;
        writer.SetUsersIniPath(UsersIni());
        std::vector<CUser> accounts;
        for (const char* name : {"alice", "bob"}) {
            CUser user;
            user.m_sName = name;
            user.SetPassword(std::string(name) == "alice" ? basetest::kAlicePassword : basetest::kBobPassword);
            CUserDirectory home;
            home.m_sPath = Folder(std::string("ftp/") + name);
            home.m_bIsHome = 1;
            home.m_bAllowDelete = std::string(name) == "bob";
            user.m_directories.push_back(home);
            accounts.push_back(user);
        }
        EXPECT_TRUE(writer.SetUserList(accounts));
        return ReadFile(UsersIni());
    }

    void WriteBytes(const std::string& bytes) const
    {
        std::ofstream(UsersIni(), std::ios::binary | std::ios::trunc) << bytes;
    }

    // A change applied on the User Accounts page over a file holding `bytes`: the page's notice goes,
    // the old bytes stay beside the new file as Users.ini<suffix>, and the new file reads back.
    void SaveOnThePageOver(const std::string& bytes, const char* suffix, CUserManager& reread)
    {
        WriteBytes(bytes);
        Start();
        CUserAccountsPage* page = dlg->UserAccountsPage();
        page->SaveUsers();
        EXPECT_TRUE(page->DamageNotice()->isHidden());
        EXPECT_EQ(ReadFile(UsersIni() + suffix), bytes);
        CloseWindow();
        reread.SetUsersIniPath(UsersIni());
        EXPECT_TRUE(reread.LoadAtStart());
    }

    bool LogsIn(const char* name, const char* password)
    {
        CFtpCameraClient client(std::chrono::milliseconds(10000));
        double ms = 0;
        return client.Connect(Port(), ms) && client.Login(name, password, ms);
    }
    void ExpectLogins(const basetest::DamagedUsersIni& c)
    {
        basetest::ExpectLogins(c, [this](const char* name, const char* password) { return LogsIn(name, password); });
    }

    // A damaged file at start: the page and the Server Trace say so, the accounts read whole log in and
    // are listed, and closing leaves the file's bytes.
    void ExpectDamageShownAndLeft(const basetest::DamagedUsersIni& c)
    {
        SCOPED_TRACE(c.name);
        WriteBytes(c.bytes);
        Start();
        ASSERT_NO_FATAL_FAILURE(ShowPage(pdcmd::kUserAccounts));
        CUserAccountsPage* page = dlg->UserAccountsPage();
        ExpectDamageNotice(page, page->DamageNotice(), UsersIni());
        EXPECT_TRUE(HasTrace(dlg->TracePage(), "the file is left as it is until the accounts are changed."));
        ExpectLogins(c);
        const bool aliceListed = !page->UserList()->findItems("alice", Qt::MatchExactly).isEmpty();
        EXPECT_EQ(aliceListed, c.alicePassword != nullptr);
        const bool bobListed = !page->UserList()->findItems("bob", Qt::MatchExactly).isEmpty();
        EXPECT_EQ(bobListed, c.bobPassword != nullptr);
        CloseWindow();
        EXPECT_EQ(ReadFile(UsersIni()), c.bytes) << "closing writes nothing over the damaged file";
    }
};

}  // namespace

TEST_F(UsersIniWindowTest, DamagedFileIsShownKeptApartAndLeftAsItIs)
{
    const std::string sound = WriteSoundFile();
    const auto cases = basetest::DamagedUsersIniCases(sound);
    for (const auto& c : cases)
        ExpectDamageShownAndLeft(c);

    // A change applied on the page is saved; the damaged bytes stay beside the new file.
    CUserManager reread;
    SaveOnThePageOver(cases.front().bytes, ".damaged", reread);
    EXPECT_TRUE(reread.CheckLogin("alice", basetest::kAlicePassword));
    EXPECT_FALSE(reread.CheckLogin("bob", basetest::kBobPassword));
}

// A line that may be an account's password or right, not taken as written: the account is neither
// listed nor logs in, and the file is shown as damaged and left as it is.
TEST_F(UsersIniWindowTest, LineMeantAsPasswordOrRightKeepsTheAccountOut)
{
    const std::string sound = WriteSoundFile();
    for (const auto& c : basetest::MeantLineUsersIniCases(sound))
        ExpectDamageShownAndLeft(c);
}

// An import takes the accounts Users.ini can keep; the others are named in the Server Trace with the
// reason, and the accounts it took log in after the program reads the file afresh.
TEST_F(UsersIniWindowTest, ImportSkipsAccountsUsersIniCannotKeep)
{
    WriteSoundFile();
    const std::string imported = Folder("import.ini");
    {
        CUserManager writer;
        writer.SetUsersIniPath(imported);
        std::vector<CUser> accounts;
        for (const char* name : {"carol", "a=b", " cam"}) {
            CUser user;
            user.m_sName = name;
            user.SetPassword("pw");
            CUserDirectory home;
            home.m_sPath = Folder("ftp/carol");
            home.m_bIsHome = 1;
            user.m_directories.push_back(home);
            accounts.push_back(user);
        }
        ASSERT_TRUE(writer.SetUserList(accounts));
    }
    Start();
    ASSERT_TRUE(dlg->ImportAccountsFrom(imported, true));
    ASSERT_TRUE(WaitIdle());
    for (const char* name : {"a=b", " cam"})
        EXPECT_TRUE(HasTrace(dlg->TracePage(),
                             QString("Skipped the imported account %1: An account name cannot hold "
                                     "the characters [ ] = or control characters, nor begin or end "
                                     "with a blank.")
                                 .arg(name)))
            << name;
    EXPECT_TRUE(LogsIn("carol", "pw"));
    CloseWindow();
    CUserManager reread;
    reread.SetUsersIniPath(UsersIni());
    ASSERT_TRUE(reread.LoadAtStart());
    EXPECT_TRUE(reread.GetLoadErrors().empty());
    std::vector<CUser> list;
    reread.GetUserList(list);
    std::vector<std::string> names;
    for (const auto& user : list)
        names.push_back(user.m_sName);
    EXPECT_EQ(names, (std::vector<std::string>{"alice", "bob", "anonymous", "carol"}));
    EXPECT_TRUE(reread.CheckLogin("carol", "pw"));
}

TEST_F(UsersIniWindowTest, HandEditedFileLogsEveryAccountInAndKeepsThePersonsLines)
{
    const std::string sound = WriteSoundFile();
    const auto cases = basetest::EditedUsersIniCases(sound);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(c.bytes);
        Start();
        ASSERT_NO_FATAL_FAILURE(ShowPage(pdcmd::kUserAccounts));
        CUserAccountsPage* page = dlg->UserAccountsPage();
        ExpectLogins(c);
        // alice, bob and the program's own anonymous account: an account named twice is listed once.
        EXPECT_EQ(page->UserList()->count(), 3);
        ExpectHandEditsNamed(page, page->DamageNotice(), UsersIni(), c.leftAsItIs);
        CloseWindow();
        EXPECT_EQ(ReadFile(UsersIni()) == c.bytes, c.leftAsItIs) << "closing leaves what the person wrote";
    }

    // A change applied on the page is saved; the person's bytes stay beside the new file.
    CUserManager reread;
    SaveOnThePageOver(cases.front().bytes, ".edited", reread);
    EXPECT_TRUE(reread.GetLoadNotes().empty());
    EXPECT_TRUE(reread.CheckLogin("bob", basetest::kBobPassword));

    // Importing a file edited by hand takes its accounts.
    const std::string imported = Folder("imported.ini");
    std::ofstream(imported, std::ios::binary) << cases.back().bytes;
    Start();
    EXPECT_TRUE(dlg->ImportAccountsFrom(imported, false));
    EXPECT_TRUE(LogsIn("alice", basetest::kBobPassword));
}
