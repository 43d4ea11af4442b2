// Hostile clients: every attempt to leave the account's home, bounce data elsewhere, exhaust the
// connection slots or guess passwords is refused, and nothing outside the homes changes.

#include "FtpTestSupport.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

using namespace ftptest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Fixture for the hostile-client tests. It gives cam a home with a sub folder and a file, gives a
// second account a private file, and puts one file directly in the root and a folder with a secret
// outside the root. It records everything outside cam's home before each test, so a test can prove
// at the end that nothing there changed.
class FtpSecurityTest : public ServerFixture {
protected:
    void SetUp() override
    {
        // The base SetUp must run first, because it creates m_sTemp, m_sRoot and the server that
        // AddAccount uses.
        ServerFixture::SetUp();
        m_sHome = AddAccount("cam", "pw");
        AddAccount("other", "pw2");
        WriteFileBytes(m_sRoot + "/other/private.jpg", "other's image");
        WriteFileBytes(m_sRoot + "/outside.txt", "keep me");
        fs::create_directories(m_sTemp + "/elsewhere");
        WriteFileBytes(m_sTemp + "/elsewhere/secret.txt", "secret");
        fs::create_directories(m_sHome + "/sub");
        WriteFileBytes(m_sHome + "/sub/in.jpg", "inside");
        // Taken last, after every file outside cam's home exists, so the baseline holds them all
        // with their content.
        m_outsideBefore = Snapshot();
    }

    // Every file outside cam's home with its content.
    std::vector<std::string> Snapshot() const
    {
        std::vector<std::string> out;
        // ListTree paths are relative to m_sTemp, as the concatenation below shows. The prefix
        // test skips cam's home, where tests may change files, and Users.ini, which the server may
        // rewrite.
        for (const auto& path : ListTree(m_sTemp))
            if (path.rfind("ftproot/cam/", 0) != 0 && path != "Users.ini")
                out.push_back(path + "=" + ReadFileBytes(m_sTemp + "/" + path));
        return out;
    }

    // Absolute path of cam's home, as AddAccount returns it.
    std::string m_sHome;
    // Baseline from SetUp, compared with a fresh Snapshot at the end of a test.
    std::vector<std::string> m_outsideBefore;
};

TEST_F(FtpSecurityTest, TraversalAndSymlinksNeverLeaveTheHome)
{
    // Two links lead out of the home, a folder link and a file link, and one folder link stays
    // inside it. The test needs both kinds.
    fs::create_directory_symlink(m_sTemp + "/elsewhere", m_sHome + "/link");
    fs::create_symlink(m_sTemp + "/elsewhere/secret.txt", m_sHome + "/secretlink.txt");
    fs::create_directory_symlink(m_sHome + "/sub", m_sHome + "/inner");
    // The server starts only after the links exist, so it meets them as they are.
    StartServer();
    RawClient c(Port());
    ASSERT_TRUE(c.Login("cam", "pw"));
    // Each pair is a command and its exact expected reply; nullptr marks a reply that is not
    // checked, here PASV, whose reply carries a changing port. Some cases to note: CWD .. at the
    // root stays at "/"; the backslash form is answered as "/../other"; CWD inner succeeds because
    // its link stays in the home; "213 6" is the length of "inside". The four RNTO steps each get
    // 450, not 503, so the source from RNFR survives failed targets.
    const std::pair<const char*, const char*> steps[] = {
        {"CWD ..", "250 CWD successful. \"/\" is current directory."},
        {"CWD ../other", "550 CWD failed. \"/../other\": directory not found."},
        {"CWD /sub/../../other", "550 CWD failed. \"/sub/../../other\": directory not found."},
        {"CWD ..\\other", "550 CWD failed. \"/../other\": directory not found."},
        {"CWD link", "550 CWD failed. \"/link\": directory not found."},
        {"CWD inner", "250 CWD successful. \"/inner\" is current directory."},
        {"CWD /", "250 CWD successful. \"/\" is current directory."},
        {"SIZE ../outside.txt", "550 File not found"},
        {"SIZE /../../outside.txt", "550 File not found"},
        {"SIZE link/secret.txt", "550 File not found"},
        {"SIZE secretlink.txt", "550 File not found"},
        {"SIZE inner/in.jpg", "213 6"},
        {"DELE ../outside.txt", "550 File not found"},
        {"DELE secretlink.txt", "550 File not found"},
        {"DELE /sub/../../other/private.jpg", "550 File not found"},
        {"MKD /sub/../../escaped", "550 Filename invalid: \".\" and \"..\" are not allowed in a folder path."},
        {"MKD link/made", "550 Directory not found"},
        {"MKD ../made", "550 Filename invalid: \".\" and \"..\" are not allowed in a folder path."},
        {"RMD /sub/..", "550 Directory not found"},
        {"RMD ..", "550 Directory not found"},
        {"RMD /", "550 Directory not found"},
        {"RNFR /..", "550 file/directory not found"},
        {"RNFR ../outside.txt", "550 file/directory not found"},
        {"RNFR link", "550 file/directory not found"},
        {"RNFR sub/in.jpg", "350 File exists, ready for destination name."},
        {"RNTO ../stolen.jpg", "450 Internal error renaming the file"},
        {"RNTO /nonexistent/x.jpg", "450 Internal error renaming the file"},
        {"RNTO link/x.jpg", "450 Internal error renaming the file"},
        {"RNTO /sub/../../x.jpg", "450 Internal error renaming the file"},
        {"PASV", nullptr},
        {"STOR ../evil.jpg", "550 Filename invalid"},
        {"STOR link/evil.jpg", "550 Filename invalid"},
        {"STOR secretlink.txt", "550 Filename invalid"},
        {"RETR secretlink.txt", "550 File not found"},
        {"RETR ../outside.txt", "550 File not found"},
        {"LIST link", "550 Directory not found"},
        {"LIST ../other", "550 Directory not found"},
    };
    // The commands run in order on one connection. Later steps depend on earlier ones, such as the
    // current folder, the rename source and the PASV before STOR.
    for (const auto& [command, reply] : steps) {
        const std::string got = c.Command(command);
        if (reply) {
            EXPECT_EQ(got, reply) << command;
        }
    }
    // Every refused command above left all files outside cam's home as they were.
    EXPECT_EQ(Snapshot(), m_outsideBefore);
    // The RNFR source was never moved by any of the refused RNTO targets.
    EXPECT_TRUE(PathExists(m_sHome + "/sub/in.jpg"));
    EXPECT_FALSE(PathExists(m_sRoot + "/escaped"));
    // MKD through the outward link made nothing in the folder it points at.
    EXPECT_FALSE(PathExists(m_sTemp + "/elsewhere/made"));
}

TEST_F(FtpSecurityTest, ListingHidesLinksThatLeadOutAndKeepsThoseInside)
{
    // One link leads out of the home and one, a file alias, points inside it.
    fs::create_directory_symlink(m_sTemp + "/elsewhere", m_sHome + "/link");
    fs::create_symlink(m_sHome + "/sub/in.jpg", m_sHome + "/alias.jpg");
    StartServer();
    // The script prints the last field of each LIST line, which is the name, in sorted order. It
    // then downloads the alias and prints its content.
    const std::string script = CamFtplibClient(R"PY(
lines = []
f.retrlines('LIST', lines.append)
print('\n'.join(sorted(l.split()[-1] for l in lines)))
data = bytearray()
f.retrbinary('RETR alias.jpg', data.extend)
print(data.decode())
)PY");
    const auto r = RunPython(script, {std::to_string(Port())});
    // The listing shows alias.jpg and sub but not link, and the alias reads as the linked file's
    // content "inside".
    EXPECT_EQ(r.output, "alias.jpg\nsub\ninside\n") << r.output;
}

// A rename source found by one account is nothing to the account that logs in next on the connection.
TEST_F(FtpSecurityTest, RenameSourceEndsWithTheLogin)
{
    StartServer();
    // The RNFR is sent while cam is logged in; the second login on the same connection then tries
    // both a relative and an absolute target.
    const std::string script = CamFtplibClient(R"PY(
print(f.sendcmd('RNFR sub/in.jpg'))
f.login('other', 'pw2')
for target in ('stolen.jpg', '/stolen.jpg'):
    try:
        print(f.sendcmd('RNTO ' + target))
    except ftplib.Error as e:
        print(e)
)PY");
    const auto r = RunPython(script, {std::to_string(Port())});
    // After the new login, both RNTO attempts get 503, so the rename source found under cam is not
    // available to the other account.
    EXPECT_EQ(r.output,
              "350 File exists, ready for destination name.\n503 Bad sequence of commands!\n"
              "503 Bad sequence of commands!\n")
        << r.output;
    EXPECT_EQ(Snapshot(), m_outsideBefore);
    EXPECT_TRUE(PathExists(m_sHome + "/sub/in.jpg"));
}

TEST_F(FtpSecurityTest, PortOnlyBackToTheClientAboveOneThousand)
{
    StartServer();
    RawClient c(Port());
    ASSERT_TRUE(c.Login("cam", "pw"));
    const std::pair<const char*, const char*> steps[] = {
        {"PORT 10,0,0,1,19,137", "500 Illegal PORT command."},
        {"PORT 127,0,0,1,0,22", "500 Illegal PORT command."},
        {"PORT 127,0,0,1,3,255", "500 Illegal PORT command."},
        {"PORT 127,0,0,1", "500 Illegal PORT command."},
        {"PORT 127,0,0,1,19,137,9", "200 Port command successful"},
        {"PORT 127,0,0,1,x,1", "500 Illegal PORT command."},
        {"PORT 127,0,0,1,300,1", "500 Illegal PORT command."},
        {"PORT 127,0,0,1,19,137", "200 Port command successful"},
    };
    for (const auto& [command, reply] : steps)
        EXPECT_EQ(c.Command(command), reply) << command;
}

TEST_F(FtpSecurityTest, OverlongLineEndsTheConnection)
{
    StartServer();
    RawClient ok(Port());
    ASSERT_TRUE(ok.Login("cam", "pw"));
    // "NOOP " plus 4000 bytes is 4005 bytes, under the 4096-byte limit, so a long but allowed line
    // is still served.
    EXPECT_EQ(ok.Command("NOOP " + std::string(4000, 'a')), "200 OK");
    RawClient c(Port());
    EXPECT_EQ(c.Reply(), "220 PictureDrop - Norv AG");
    // 5000 bytes go out with no line end. The server answers before any CRLF arrives and then
    // closes the connection.
    c.SendRaw(std::string(5000, 'A'));
    EXPECT_EQ(c.Reply(), "500 Command line too long (more than 4096 bytes).");
    EXPECT_TRUE(c.WaitClosed());
}

TEST_F(FtpSecurityTest, PasswordGuessingIsCutOff)
{
    StartServer();
    RawClient c(Port());
    EXPECT_EQ(c.Reply(), "220 PictureDrop - Norv AG");
    // The 331 reply for USER comes before any password is checked.
    EXPECT_EQ(c.Command("USER cam"), "331 Password required for 127.0.0.1");
    for (const char* guess : {"a", "b", "c"})
        EXPECT_EQ(c.Command(std::string("PASS ") + guess), "530 Login or password incorrect!");
    EXPECT_TRUE(c.WaitClosed());
    // USER between guesses does not buy more guesses.
    RawClient d(Port());
    // The greeting is read and dropped, so the replies that follow line up with their commands.
    d.Reply();
    // A USER before each guess does not reset the count: after three guesses in total the
    // connection is still closed.
    for (const char* guess : {"a", "b", "c"}) {
        d.Command("USER cam");
        d.Command(std::string("PASS ") + guess);
    }
    EXPECT_TRUE(d.WaitClosed());
}

TEST_F(FtpSecurityTest, IdleSocketsCannotHoldEverySlot)
{
    // The settings change before StartServer, so the server starts with them.
    m_server->ChangeSettings([](CFtpSettings& s) {
        s.m_nMaxUsers = 25;
        // Long enough for all 25 to connect and the next to be refused before the first is
        // dropped, also on a loaded machine (a second was not); the drops still come on their own.
        s.m_nLoginTimeoutSec = 10;
        // A 100 ms check lets each idle connection be dropped soon after the 10 s login timeout
        // runs out.
        s.m_nIdleCheckMs = 100;
    });
    StartServer();
    std::vector<std::unique_ptr<RawClient>> idle;
    // Twenty-five connections that never log in take every slot. Each must get the greeting, which
    // proves it was accepted.
    for (int i = 0; i < 25; ++i) {
        idle.push_back(std::make_unique<RawClient>(Port()));
        ASSERT_EQ(idle.back()->Reply(), "220 PictureDrop - Norv AG") << i;
    }
    RawClient refused(Port());
    // The 26th connection is turned away with 421 while all slots are held.
    EXPECT_EQ(refused.Reply(), "421 Too many users are connected, please try again later.");
    // The default 20 s wait is longer than the 10 s timeout, so each idle connection must be
    // closed by the server on its own.
    for (auto& client : idle)
        EXPECT_TRUE(client->WaitClosed());
    RawClient camera(Port());
    // Once the idle connections are gone, a real client can log in again.
    EXPECT_TRUE(camera.Login("cam", "pw"));
}

TEST_F(FtpSecurityTest, ServiceLoginSeesAliasesOnlyAtItsRoot)
{
    StartServer();
    RawClient c(Port());
    // These are the service credentials that the fixture stored only as hashes.
    ASSERT_TRUE(c.Login("SERVICE Login", "Service SECRET"));
    // At its root the service login may not create, rename, remove or store anything. CWD /OTHER
    // succeeds in a different letter case than the account "other". "213 13" is the length of
    // "other's image", so the alias shows the other account's home.
    const std::pair<const char*, const char*> steps[] = {
        {"MKD /x", "550 Can't create directory. Permission denied"},
        {"SIZE /outside.txt", "550 File not found"},
        {"RNFR /cam", "550 Permission denied"},
        {"RMD /cam", "550 Permission denied"},
        {"DELE /x", "550 File not found"},
        {"CWD /nowhere", "550 CWD failed. \"/nowhere\": directory not found."},
        {"CWD /OTHER", "250 CWD successful. \"/OTHER\" is current directory."},
        {"SIZE private.jpg", "213 13"},
        {"CWD /", "250 CWD successful. \"/\" is current directory."},
        {"PASV", nullptr},
        {"STOR x.jpg", "550 Permission denied"},
    };
    for (const auto& [command, reply] : steps) {
        const std::string got = c.Command(command);
        if (reply) {
            EXPECT_EQ(got, reply) << command;
        }
    }
    EXPECT_EQ(Snapshot(), m_outsideBefore);
    // This script logs in with the service credentials in a different letter case and prints each
    // listed name with the fifth LIST field, the size.
    const char* script = R"PY(
import ftplib, sys
f = ftplib.FTP()
f.connect('127.0.0.1', int(sys.argv[1]), timeout=10)
f.login('service login', 'service secret')
lines = []
f.retrlines('LIST', lines.append)
print('\n'.join(sorted(l.split()[-1] + ' ' + l.split()[4] for l in lines)))
)PY";
    const auto r = RunPython(script, {std::to_string(Port())});
    // The root lists only the two account aliases, each shown with size 0.
    EXPECT_EQ(r.output, "cam 0\nother 0\n") << r.output;
    RawClient wrong(Port());
    wrong.Reply();
    EXPECT_EQ(wrong.Command("USER service login"), "331 Password required for 127.0.0.1");
    // A wrong password for the service name gets the ordinary refusal.
    EXPECT_EQ(wrong.Command("PASS service"), "530 Login or password incorrect!");
    // The service name never reaches a trace or a record, in any spelling.
    ASSERT_TRUE(WaitForEvent(kEventClientConnected, 2s));
    for (const auto& e : m_queue.History()) {
        std::string all = e.text + "|" + e.userName;
        // Everything is lowercased first, so the name and password are found in any mix of letter
        // case.
        std::transform(all.begin(), all.end(), all.begin(), [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_EQ(all.find("service login"), std::string::npos) << all;
        EXPECT_EQ(all.find("service secret"), std::string::npos) << all;
    }
}

TEST_F(FtpSecurityTest, NamesCannotBeTriedWithoutEnd)
{
    StartServer();
    RawClient c(Port());
    c.Reply();
    // Ten different names in a row on one connection are each answered with 331.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(c.Command("USER guess" + std::to_string(i)), "331 Password required for 127.0.0.1");
    // The eleventh name is refused outright and the connection closes.
    EXPECT_EQ(c.Command("USER guess10"), "530 Login or password incorrect!");
    EXPECT_TRUE(c.WaitClosed());
}

TEST_F(FtpSecurityTest, NamesAClientChoseReachTheRecordsPrintable)
{
    StartServer();
    RawClient c(Port());
    c.Reply();
    // A lone line feed does not end a command, so it stands inside the name.
    EXPECT_EQ(c.Command("USER x\n12/12/2026 19:00:00.000 [BASIC]     PictureDrop  forged"),
              "331 Password required for 127.0.0.1");
    // The password is wrong for this invented name, so the refusal follows.
    EXPECT_EQ(c.Command("PASS pw"), "530 Login or password incorrect!");
    // The trace of the 530 reply comes after the events of this login, so once it arrives the
    // history holds them all.
    ASSERT_TRUE(WaitForEvent(kEventTrace, 2s, nullptr,
                             [](const CServerEvent& e) { return e.text == "530 Login or password incorrect!"; }));
    int fromTheName = 0;
    for (const auto& e : m_queue.History()) {
        // This counts events whose user name begins with "x", to prove the chosen name did reach
        // the records.
        fromTheName += e.userName.rfind("x", 0) == 0;
        // No recorded name may hold a byte below 0x20 or 0x7f, so the line feed inside the name
        // cannot start a line of its own in a record.
        EXPECT_TRUE(std::none_of(e.userName.begin(), e.userName.end(),
                                 [](unsigned char ch) { return ch < 0x20 || ch == 0x7f; }))
            << e.userName;
    }
    EXPECT_GT(fromTheName, 0);
}
