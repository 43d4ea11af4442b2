// What an account may hold: the rules every entry point asks, and their limits proved against the
// reader of Users.ini and the password hash (a value at the limit reads back, one byte more does not).

#include "imagetransfer/base/AccountRules.h"
#include "FileTestSupport.h"
#include "imagetransfer/base/PasswordHash.h"
#include "imagetransfer/base/UserManager.h"

#include <functional>

using namespace basetest;

namespace {

// An account with only a name and a single directory flagged as its home; every other member stays
// at CUser's defaults.
CUser PlainAccount(const std::string& name, const std::string& home)
{
    CUser user;
    user.m_sName = name;
    CUserDirectory dir;
    dir.m_sPath = home;
    dir.m_bIsHome = 1;
    user.m_directories.push_back(dir);
    return user;
}

// The accounts as a program started afresh reads them from path.
struct ReadBack {
    // True only when LoadAtStart succeeded and the reading reported no errors; a damaged file
    // fails both, so either check alone would already say it.
    bool sound = false;
    std::vector<CUser> accounts;
};
// A fresh CUserManager, so nothing held in memory by the writer carries over. GetUserList runs
// even when reading failed, so accounts then holds whatever whole accounts LoadAtStart still took
// from the file.
ReadBack ReadAtStart(const std::string& path)
{
    CUserManager users;
    users.SetUsersIniPath(path);
    ReadBack result;
    result.sound = users.LoadAtStart() && users.GetLoadErrors().empty();
    users.GetUserList(result.accounts);
    return result;
}

}  // namespace

// Each rule returns an empty string for a value it takes and the exact text of its refusal
// otherwise, so the cases compare whole messages.
TEST(AccountRulesTest, RefusesWhatTheFileCannotHoldOrNoCameraCanSend)
{
    // The one refusal shared by brackets, '=', control characters and a leading or trailing blank
    // in a name.
    const std::string kName = "An account name cannot hold the characters [ ] = or control characters, nor begin or "
                              "end with a blank.";
    struct Case {
        std::function<std::string(const std::string&)> rule;
        std::string value;
        std::string refusal;
    };
    const Case cases[] = {
        {accountrules::NameRefusal, "cam1", ""},
        {accountrules::NameRefusal,
         "Kamera S\xc3\xbc"
         "d 2",
         ""},
        {accountrules::NameRefusal, "comment", ""},
        {accountrules::NameRefusal, "", "You must enter an account name."},
        {accountrules::NameRefusal, "cam1]", kName},
        {accountrules::NameRefusal, "[cam1", kName},
        {accountrules::NameRefusal, "ca[m]1", kName},
        {accountrules::NameRefusal, "a=b", kName},
        {accountrules::NameRefusal, " cam1", kName},
        {accountrules::NameRefusal, "cam1 ", kName},
        {accountrules::NameRefusal, "cam\t1", kName},
        {accountrules::NameRefusal, "cam\x7f", kName},
        {accountrules::NameRefusal, "Comment",
         "The name \"Comment\" is kept for the comments of Users.ini: please choose another name."},
        {accountrules::NameRefusal, std::string(2045, 'n'), "The account name is too long (2045 bytes, at most 2044)."},
        {accountrules::PasswordRefusal, "", ""},
        {accountrules::PasswordRefusal, " with blanks\tand tabs ", ""},
        {accountrules::PasswordRefusal, std::string(512, 'p'), "The password is too long (512 bytes, at most 511)."},
        {accountrules::PasswordRefusal, "two\nlines",
         "A password cannot hold line ends: a camera could never send it."},
        {accountrules::PasswordRefusal, "cr\r", "A password cannot hold line ends: a camera could never send it."},
        {accountrules::HomeRefusal, "/srv/ftp/cam\t1", ""},
        {accountrules::HomeRefusal, "/srv/ftp/cam\n1", "A home directory cannot hold control characters."},
        {accountrules::HomeRefusal, "/" + std::string(2036, 'h'),
         "The home directory is too long (2037 bytes, at most 2036)."},
        {accountrules::CameraAddressRefusal, "192.168.100.100", ""},
        {accountrules::CameraAddressRefusal, "1.2.3.4 " + std::string(2030, '0'),
         "The camera address is too long (2038 bytes, at most 2035)."},
    };
    // Only the first 40 bytes of a value go into a failure message, since some values are
    // thousands of bytes long.
    for (const auto& c : cases)
        EXPECT_EQ(c.rule(c.value), c.refusal) << c.value.substr(0, 40);

    // An account taken whole: each of its values, the password as the file keeps it.
    CUser account = PlainAccount("cam1", "/srv/ftp/cam1");
    EXPECT_EQ(accountrules::AccountRefusal(account), "");
    // AccountRefusal measures m_sPassword as the file keeps it, whose limit (1018) lies above the
    // 511 bytes a new password may have.
    account.m_sPassword.assign(1019, 'p');
    EXPECT_EQ(accountrules::AccountRefusal(account), "The password is too long (1019 bytes, at most 1018).");
    account = PlainAccount("cam1]", "/srv/ftp/cam1");
    EXPECT_EQ(accountrules::AccountRefusal(account), kName);
    account = PlainAccount("cam1", "/srv/ftp/\rcam1");
    EXPECT_EQ(accountrules::AccountRefusal(account), "A home directory cannot hold control characters.");
    account = PlainAccount("cam1", "/srv/ftp/cam1");
    // A single trailing line end is enough for the camera address to be refused.
    account.m_sCameraAddress = "10.0.0.1\n";
    EXPECT_EQ(accountrules::AccountRefusal(account), "A camera address cannot hold control characters.");
}

// Each limit is what Users.ini's reader takes: an account at every limit logs in after a restart with
// each value whole, and one byte more in any of them makes the file damaged.
TEST(AccountRulesTest, LimitsAreTheReadersAndTheHashs)
{
    const std::string temp = MakeTempDir();
    const std::string path = temp + "/Users.ini";
    // Every value sits exactly at its limit; the home is "/" plus one byte fewer than
    // kMaxHomeBytes, so its full length equals the limit.
    const std::string password(accountrules::kMaxPasswordBytes, 'p');
    CUser full = PlainAccount(std::string(accountrules::kMaxNameBytes, 'n'),
                              "/" + std::string(accountrules::kMaxHomeBytes - 1, 'h'));
    full.SetPassword(password);
    full.m_sCameraAddress.assign(accountrules::kMaxCameraAddressBytes, '0');
    EXPECT_EQ(accountrules::PasswordRefusal(password), "");
    EXPECT_EQ(accountrules::AccountRefusal(full), "");
    {
        CUserManager users;
        users.SetUsersIniPath(path);
        // The writing manager ends with its scope, so the next one learns the accounts only from
        // the file.
        ASSERT_TRUE(users.SetUserList({full}));
    }
    {
        CUserManager users;
        users.SetUsersIniPath(path);
        // On failure the first 200 bytes of the file are shown.
        ASSERT_TRUE(users.LoadAtStart()) << ReadFileBytes(path).substr(0, 200);
        EXPECT_TRUE(users.GetLoadErrors().empty());
        CUser read;
        ASSERT_TRUE(users.GetUser(full.m_sName, read));
        EXPECT_EQ(read.m_sPassword, password);
        EXPECT_EQ(read.m_directories.at(0).m_sPath, full.m_directories[0].m_sPath);
        EXPECT_EQ(read.m_sCameraAddress, full.m_sCameraAddress);
        EXPECT_TRUE(users.CheckLogin(full.m_sName, password));
        // A password one byte short must not log in, so the check compares the whole password, not
        // a prefix.
        EXPECT_FALSE(users.CheckLogin(full.m_sName, password.substr(1)));
    }
    // The camera-side password at the file's own limit, beyond what a new password may be.
    CUser stored = PlainAccount("stored", "/srv/ftp/stored");
    // Assigned directly rather than through SetPassword: kMaxStoredPasswordBytes lies beyond what
    // a new password may be.
    stored.m_sPassword.assign(accountrules::kMaxStoredPasswordBytes, 's');
    {
        CUserManager users;
        users.SetUsersIniPath(path);
        // Writes over the same path, leaving only this account in the file.
        ASSERT_TRUE(users.SetUserList({stored}));
    }
    ReadBack back = ReadAtStart(path);
    EXPECT_TRUE(back.sound);
    ASSERT_EQ(back.accounts.size(), 1u);
    EXPECT_EQ(back.accounts[0].m_sPassword, stored.m_sPassword);

    // Each entry grows one value of the full account one byte past its limit; the camera password
    // is set to the stored limit plus one.
    const std::vector<std::pair<const char*, std::function<void(CUser&)>>> oneMore = {
        {"name", [](CUser& u) { u.m_sName += 'n'; }},
        {"camera password", [](CUser& u) { u.m_sPassword.assign(accountrules::kMaxStoredPasswordBytes + 1, 's'); }},
        {"home", [](CUser& u) { u.m_directories[0].m_sPath += 'h'; }},
        {"camera address", [](CUser& u) { u.m_sCameraAddress += '0'; }},
    };
    for (const auto& [field, grow] : oneMore) {
        SCOPED_TRACE(field);
        CUser over = full;
        grow(over);
        // The rules refuse the grown account, yet SetUserList still writes it, and a fresh reading
        // must then find the file damaged.
        EXPECT_NE(accountrules::AccountRefusal(over), "");
        // A file of its own per field, so one damaged file cannot affect the next reading.
        const std::string overPath = temp + "/" + field + ".ini";
        CUserManager users;
        users.SetUsersIniPath(overPath);
        ASSERT_TRUE(users.SetUserList({over}));
        EXPECT_FALSE(ReadAtStart(overPath).sound);
    }
    // One byte more than the hash takes can never log in.
    EXPECT_FALSE(passwordhash::Hash(password).empty());
    // Hash gives an empty result for one byte past kMaxPasswordBytes, which the test treats as a
    // password that can never log in.
    EXPECT_TRUE(passwordhash::Hash(password + "p").empty());
    RemoveTree(temp);
}
