// The command set with its exact reply texts, session limits, time-outs and the event records.

#include "FtpTestSupport.h"

#include <filesystem>
#include <thread>
#include <cstdio>

using namespace ftptest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Adds nothing to ServerFixture, so each test uses its AddAccount, StartServer, m_server, m_queue
// and WaitForEvent helpers unchanged.
class FtpCommandsTest : public ServerFixture {};

TEST_F(FtpCommandsTest, CommandRepliesInOrder)
{
    const std::string home = AddAccount("cam", "pw");
    WriteFileBytes(home + "/a.jpg", "12345");
    // The nested file keeps "full" non-empty, so the later RMD full must fail, and gives RNTO a
    // target that already exists.
    fs::create_directories(home + "/full");
    WriteFileBytes(home + "/full/x", "x");
    StartServer();
    RawClient c(Port());
    // The greeting has to be read before the first command, or every reply in the table would be
    // off by one.
    ASSERT_EQ(c.Reply(), "220 PictureDrop - Norv AG");
    struct Step {
        const char* command;
        const char* reply;
    };
    // Each step depends on the state left by the steps before it. For example, "RNTO c.jpg" gets
    // 450 because the rename source stays a.jpg, which the previous RNTO already moved to b.jpg.
    // "CWD sub/.." is accepted although MKD refuses "..", and "CWD .." at the root stays at "/".
    const Step steps[] = {
        {"PWD", "530 Please log in with USER and PASS first."},
        {"FOO", "500 Syntax error, command unrecognized."},
        {"user cam", "331 Password required for 127.0.0.1"},
        {"PASS", "501 Syntax error"},
        {"PASS pw", "230 Logged on"},
        {"PASS pw", "503 Bad sequence of commands."},
        {"PWD", "257 \"/\" is current directory."},
        {"CWD ", "501 Syntax error"},
        {"CWD ..", "250 CWD successful. \"/\" is current directory."},
        {"MKD sub", "250 Directory created successfully"},
        {"MKD sub", "550 Directory already exists"},
        {"CWD sub/..", "250 CWD successful. \"/\" is current directory."},
        {"CWD sub", "250 CWD successful. \"/sub\" is current directory."},
        {"CDUP", "250 CWD successful. \"/\" is current directory."},
        {"CWD nowhere", "550 CWD failed. \"/nowhere\": directory not found."},
        {"TYPE I", "200 Type set to I"},
        {"SYST", "215 UNIX emulated by FTP Server"},
        {"NOOP", "200 OK"},
        {"REST 0", "502 Command not implemented."},
        {"FEAT", "500 Syntax error, command unrecognized."},
        {"EPSV", "500 Syntax error, command unrecognized."},
        {"EPRT |1|127.0.0.1|5000|", "500 Syntax error, command unrecognized."},
        {"NLST", "500 Syntax error, command unrecognized."},
        {"SIZE a.jpg", "213 5"},
        {"SIZE none.jpg", "550 File not found"},
        {"RETR a.jpg", "503 Bad sequence of commands."},
        {"STOR b.jpg", "503 Bad sequence of commands."},
        {"RNTO x", "503 Bad sequence of commands!"},
        {"RNFR none", "550 file/directory not found"},
        {"RNFR a.jpg", "350 File exists, ready for destination name."},
        {"RNTO full", "550 file exists"},
        {"RNTO b.jpg", "250 file renamed successfully"},
        {"RNTO c.jpg", "450 Internal error renaming the file"},
        {"RNFR sub", "350 Directory exists, ready for destination name."},
        {"RNTO full", "550 directory exists"},
        {"RNTO sub2", "250 file renamed successfully"},
        {"RMD full", "550 Directory not empty."},
        {"RMD sub2", "250 Directory deleted successfully"},
        {"RMD sub2", "550 Directory not found"},
        {"DELE b.jpg", "250 File deleted successfully"},
        {"DELE b.jpg", "550 File not found"},
        {"LIST -la", "550 Directory not found"},
        {"\xff\xf4\xff\xf2" "ABOR", "226 ABOR command successful"},
        {"QUIT", "221 Bye"},
    };
    // The command text is streamed with each failure so a mismatch names the step that broke.
    for (const auto& step : steps)
        EXPECT_EQ(c.Command(step.command), step.reply) << step.command;
    // QUIT must close the control connection from the server side.
    EXPECT_TRUE(c.WaitClosed());
    // ListTree reports files only, as relative paths. The survivors are just full/x: a.jpg became
    // b.jpg and was deleted, and sub became sub2 and was removed.
    EXPECT_EQ(ListTree(home), std::vector<std::string> {"full/x"});
    CServerEvent renamed;
    // The rename event carries absolute paths under the account's home, not the FTP view's
    // "/a.jpg".
    ASSERT_TRUE(WaitForEvent(kEventFileRenamed, 2s, &renamed));
    EXPECT_EQ(renamed.oldPath, home + "/a.jpg");
    EXPECT_EQ(renamed.newPath, home + "/b.jpg");
    EXPECT_TRUE(WaitForEvent(kEventClientDisconnected, 2s, &renamed));
    EXPECT_EQ(renamed.address, "0.0.0.0");
}

// Replies that must carry their reason, read by a real client: each row is one command, in order.
TEST_F(FtpCommandsTest, RefusalsNameTheirReasonToFtplib)
{
    const std::string home = AddAccount("cam", "pw");
    WriteFileBytes(home + "/a.jpg", "a");
    WriteFileBytes(home + "/c.jpg", "c");
    StartServer();
    // At 300 bytes the name is over the 255-byte limit quoted in the expected replies, both as a
    // whole path and as one segment inside "new/…/x".
    const std::string longName(300, 'n');
    struct Row {
        std::string command;
        std::string reply;
    };
    const std::vector<Row> rows = {
        // A failed RNFR leaves no source behind, whatever an earlier RNFR found.
        {"RNFR a.jpg", "350 File exists, ready for destination name."},
        {"RNFR missing.jpg", "550 file/directory not found"},
        {"RNTO b.jpg", "503 Bad sequence of commands!"},
        {"RNFR c.jpg", "350 File exists, ready for destination name."},
        {"RNFR ../etc", "550 file/directory not found"},
        {"RNTO b.jpg", "503 Bad sequence of commands!"},
        {"RNFR c.jpg", "350 File exists, ready for destination name."},
        {"RNFR", "501 Syntax error"},
        {"RNTO b.jpg", "503 Bad sequence of commands!"},
        // The source stays after a rename, so a second RNTO tries the old source again.
        {"RNFR c.jpg", "350 File exists, ready for destination name."},
        {"RNTO d.jpg", "250 file renamed successfully"},
        {"RNTO e.jpg", "450 Internal error renaming the file"},
        {"MKD " + longName, "550 Filename invalid: name too long (300 bytes, at most 255)."},
        {"MKD new/" + longName + "/x", "550 Filename invalid: name too long (300 bytes, at most 255)."},
        {"MKD ..", "550 Filename invalid: \".\" and \"..\" are not allowed in a folder path."},
        {"MKD .", "550 Filename invalid: \".\" and \"..\" are not allowed in a folder path."},
        {"MKD ../up", "550 Filename invalid: \".\" and \"..\" are not allowed in a folder path."},
        {"MKD a/../b", "550 Filename invalid: \".\" and \"..\" are not allowed in a folder path."},
        {"MKD bad\x01name", "550 Filename invalid: the name holds the control character 0x01."},
        {"MKD bad<NUL>name", "550 Filename invalid: the name holds the control character 0x00."},
        {"MKD a.jpg/sub", "450 Internal error creating the directory: no such folder."},
        {"MKD deep/er", "250 Directory created successfully"},
        {"TYPE A", "200 Type set to A"},
        {"TYPE i", "200 Type set to i"},
        {"TYPE L 8", "200 Type set to L 8"},
        {"TYPE Z", "504 Command not implemented for that parameter."},
        {"TYPE E", "504 Command not implemented for that parameter."},
        {"TYPE A T", "504 Command not implemented for that parameter."},
    };
    // argv[1] is the port and argv[2:] are the commands in table order, so reply i belongs to
    // rows[i].
    std::vector<std::string> args = {std::to_string(Port())};
    for (const auto& row : rows)
        args.push_back(row.command);
    // sendcmd raises ftplib.Error for 4xx and 5xx replies, and the exception text is the reply
    // line. Either way one line is printed per command. "<NUL>" is swapped for a real zero byte
    // inside Python because a process argument cannot carry one.
    const auto r = RunPython(CamFtplibClient(R"PY(
for command in sys.argv[2:]:
    try:
        print(f.sendcmd(command.replace('<NUL>', '\0')))
    except ftplib.Error as e:
        print(e)
f.quit()
)PY"),
                             args);
    std::vector<std::string> replies;
    std::size_t start = 0;
    // Splits the output on '\n'. Text after the last newline is dropped, so a crashed script shows
    // up as a count mismatch below.
    for (std::size_t end; (end = r.output.find('\n', start)) != std::string::npos; start = end + 1)
        replies.push_back(r.output.substr(start, end - start));
    ASSERT_EQ(replies.size(), rows.size()) << r.output;
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(replies[i], rows[i].reply) << rows[i].command.substr(0, 40);
    // Only a.jpg and d.jpg remain because c.jpg was renamed to d.jpg. The deep/er folder holds no
    // file, so ListTree does not list it and it is checked separately.
    EXPECT_EQ(ListTree(home), (std::vector<std::string>{"a.jpg", "d.jpg"}));
    EXPECT_TRUE(fs::is_directory(home + "/deep/er"));
}

TEST_F(FtpCommandsTest, RightsAreEnforced)
{
    // With all five rights fields zero, every file and directory command below must be refused.
    const std::string home = AddAccount("cam", "pw", Rights {0, 0, 0, 0, 0});
    WriteFileBytes(home + "/a.jpg", "1");
    fs::create_directories(home + "/d");
    StartServer();
    RawClient c(Port());
    ASSERT_TRUE(c.Login("cam", "pw"));
    // PASV has an empty expected reply because its port varies. It is sent only so the STOR that
    // follows has a data connection to refuse.
    const std::pair<const char*, const char*> steps[] = {
        {"CWD d", "550 CWD failed. \"/d\": Permission denied."},
        {"SIZE a.jpg", "550 Permission denied"},
        {"DELE a.jpg", "550 Permission denied"},
        {"RMD d", "550 Permission denied"},
        {"MKD n", "550 Can't create directory. Permission denied"},
        {"RNFR a.jpg", "550 Permission denied"},
        {"PASV", ""},
        {"STOR z.jpg", "550 Permission denied"},
    };
    for (const auto& [command, reply] : steps) {
        const std::string got = c.Command(command);
        // An empty expected text means the reply is read but not compared.
        if (*reply) {
            EXPECT_EQ(got, reply) << command;
        }
    }
    // Nothing may be deleted, created or renamed, so a.jpg is the only file, as before.
    EXPECT_EQ(ListTree(home), std::vector<std::string> {"a.jpg"});
}

TEST_F(FtpCommandsTest, AborDuringUploadRemovesPartialFile)
{
    const std::string home = AddAccount("cam", "pw");
    StartServer();
    // The script polls up to 200 times at 20 ms, about 4 s, until a ".part" file appears in the
    // home folder. It then checks that the final name is still invisible and sends ABOR, which
    // must answer 426 and then 226.
    const std::string script = CamFtplibClient(R"PY(
import time, os
conn = f.transfercmd('STOR slow.jpg')
conn.sendall(b'x' * 50000)
home = sys.argv[2]
for _ in range(200):
    if any(n.endswith('.part') for n in os.listdir(home)): break
    time.sleep(0.02)
print('partial seen', any(n.endswith('.part') for n in os.listdir(home)))
print('visible', os.path.exists(os.path.join(home, 'slow.jpg')))
print(f.abort())
print(f.getresp())
conn.close()
print(f.sendcmd('NOOP'))
)PY");
    const auto r = RunPython(script, {std::to_string(Port()), home});
    EXPECT_EQ(r.output, "partial seen True\nvisible False\n426 Connection closed; transfer aborted.\n"
                        "226 ABOR command successful\n200 OK\n")
        << r.output;
    // After the abort, neither the partial file nor the final name may remain.
    EXPECT_TRUE(ListTree(home).empty());
    // At least one transfer failure is counted; other failures in the session could raise it
    // further.
    EXPECT_GE(m_server->GetCounters().transferFailures, 1u);
}

TEST_F(FtpCommandsTest, DroppedUploadLeavesNothing)
{
    const std::string home = AddAccount("cam", "pw");
    StartServer();
    // The client dies in the middle of the upload: the connection resets.
    const std::string script = CamFtplibClient(R"PY(
import socket, struct
conn = f.transfercmd('STOR broken.jpg')
conn.sendall(b'y' * 70000)
conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack('ii', 1, 0))
conn.close()
try:
    print(f.getresp())
except ftplib.error_temp as reply:  # a 4xx reply is raised, not returned
    print(reply)
)PY");
    const auto r = RunPython(script, {std::to_string(Port()), home});
    EXPECT_EQ(r.output, std::string(ftp::kReplyTransferAborted) + "\n");
    EXPECT_TRUE(ListTree(home).empty());
    EXPECT_GE(m_server->GetCounters().transferFailures, 1u);

    // The control connection goes first, without QUIT, and the data connection ends only afterwards:
    // nothing tells a client that died from one that finished, so nothing is kept.
    const std::string hangUp = CamFtplibClient(R"PY(
import time
conn = f.transfercmd('STOR half.jpg')
conn.sendall(b'h' * 70000)
f.close()
time.sleep(0.3)
conn.close()
)PY");
    // The output of this run is not checked; only the empty folder and the missing FileReceived
    // event below judge it.
    RunPython(hangUp, {std::to_string(Port())});
    // The client process dies: the system closes both of its connections in an orderly way. The session
    // is held up by a failed login meanwhile, so that both ends are waiting when it looks again.
    m_server->ChangeSettings([](CFtpSettings& s) { s.m_nLoginFailDelayMs = 3000; });
    const std::string dies = CamFtplibClient(R"PY(
import os, time
conn = f.transfercmd('STOR dead.jpg')
conn.sendall(b'd' * 70000)
f.sendcmd('USER cam')
f.sock.sendall(b'PASS wrong\r\n')
time.sleep(1)
os._exit(0)
)PY");
    RunPython(dies, {std::to_string(Port())});
    // Three "Client disconnected: " traces are needed: one for the reset upload and one each for
    // the hang-up and the killed process.
    int disconnected = 0;  // the first upload's session, then the two here
    EXPECT_TRUE(WaitForEvent(kEventTrace, 5s, nullptr, [&](const CServerEvent& e) {
        // rfind with position 0 is a prefix test. The counter only increments on a match, so the
        // predicate succeeds on the third matching trace.
        return e.text.rfind("Client disconnected: ", 0) == 0 && ++disconnected == 3;
    }));
    EXPECT_TRUE(ListTree(home).empty());
    CServerEvent received;
    // A zero wait only inspects events already queued. No upload of the three may be reported as
    // received.
    EXPECT_FALSE(m_queue.WaitFor([](const CServerEvent& e) { return e.code == kEventFileReceived; }, 0s, &received))
        << received.fileName;
}

TEST_F(FtpCommandsTest, UserLimitRefusesOneTooMany)
{
    AddAccount("cam", "pw");
    // Two users are allowed, so the third connection must be refused at greeting time.
    m_server->ChangeSettings([](CFtpSettings& s) { s.m_nMaxUsers = 2; });
    StartServer();
    RawClient a(Port()), b(Port());
    EXPECT_EQ(a.Reply(), "220 PictureDrop - Norv AG");
    EXPECT_EQ(b.Reply(), "220 PictureDrop - Norv AG");
    RawClient c(Port());
    // The refusal replaces the greeting, and the server then closes the connection.
    EXPECT_EQ(c.Reply(), "421 Too many users are connected, please try again later.");
    EXPECT_TRUE(c.WaitClosed());
    // The refused connection still counts, so the total is 3 while only 2 sessions are served.
    EXPECT_EQ(m_server->GetCounters().totalConnections, 3u);
    // Connection a was never logged in, so it gets 530, which shows it is still served.
    EXPECT_EQ(a.Command("NOOP"), "530 Please log in with USER and PASS first.");
}

TEST_F(FtpCommandsTest, SettingsChangedAfterStartReachOnlyNewConnections)
{
    AddAccount("cam", "pw");
    StartServer();
    RawClient before(Port());
    ASSERT_TRUE(before.Login("cam", "pw"));
    // These settings change after `before` has connected. `before` must keep the old goodbye,
    // while later connections see every new value.
    m_server->ChangeSettings([](CFtpSettings& s) {
        s.m_sWelcomeMessage = "Changed";
        s.m_sGoodbyeMessage = "Later";
        s.m_nMaxUsers = 2;
    });
    RawClient after(Port());
    EXPECT_EQ(after.Reply(), "220 Changed");
    EXPECT_EQ(after.Command("USER cam"), "331 Password required for 127.0.0.1");
    EXPECT_EQ(after.Command("PASS pw"), "230 Logged on");
    RawClient tooMany(Port());
    // With the new limit of 2, `before` and `after` fill both slots, so the third connection gets
    // 421.
    EXPECT_EQ(tooMany.Reply(), "421 Too many users are connected, please try again later.");
    EXPECT_EQ(before.Command("QUIT"), "221 Bye");
    EXPECT_EQ(after.Command("QUIT"), "221 Later");
}

TEST_F(FtpCommandsTest, IdleAndUnauthenticatedConnectionsTimeOut)
{
    AddAccount("cam", "pw");
    m_server->ChangeSettings([](CFtpSettings& s) {
        // A timeout of 1 unit at 1 second per unit is a 1 s idle limit. Idle sessions are checked
        // every 100 ms, and a login must finish within 1 s.
        s.m_nTimeout = 1;
        s.m_nTimeoutUnitSec = 1;  // one second stands for the minute
        s.m_nIdleCheckMs = 100;
        s.m_nLoginTimeoutSec = 1;
    });
    StartServer();
    RawClient loggedIn(Port());
    ASSERT_TRUE(loggedIn.Login("cam", "pw"));
    RawClient silent(Port());
    EXPECT_EQ(silent.Reply(), "220 PictureDrop - Norv AG");
    // The silent connection never logs in, so the login timeout ends it with the same 426 text as
    // the idle timeout.
    EXPECT_EQ(silent.Reply(), "426 Connection timed out, aborting transfer.");
    EXPECT_TRUE(silent.WaitClosed());
    EXPECT_EQ(loggedIn.Reply(), "426 Connection timed out, aborting transfer.");
    EXPECT_TRUE(loggedIn.WaitClosed());
}

TEST_F(FtpCommandsTest, StopTellsEveryClient)
{
    AddAccount("cam", "pw");
    StartServer();
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(std::make_unique<RawClient>(Port()));
        ASSERT_TRUE(clients.back()->Login("cam", "pw"));
    }
    // Stop must reach all three logged-in sessions with 421 and close each one.
    m_server->Stop();
    for (auto& client : clients) {
        EXPECT_EQ(client->Reply(), "421 Server is going offline.");
        EXPECT_TRUE(client->WaitClosed());
    }
    EXPECT_FALSE(m_server->IsRunning());
    // No connection may remain counted after Stop.
    EXPECT_EQ(m_server->GetCounters().currentConnections, 0u);
}

TEST_F(FtpCommandsTest, PasswordsNeverReachTheTrace)
{
    AddAccount("cam", "secret");
    StartServer();
    RawClient c(Port());
    c.Reply();
    c.Command("USER cam");
    c.Command("PASS wrong1");
    // The leading space makes the line unrecognised, so it gets no reply but is still traced.
    // "pass\tsecret" then checks a lower-case PASS with a tab separator.
    c.Send(" PASS secret");  // ignored without a reply, but traced
    c.Command("pass\tsecret");
    c.Command("USER cam");
    EXPECT_EQ(c.Command("PASS secret"), "230 Logged on");
    c.Command("QUIT");
    ASSERT_TRUE(WaitForEvent(kEventClientDisconnected, 5s));
    bool sawMasked = false;
    for (const auto& trace : Traces()) {
        // Neither the correct password nor the wrong one may appear in any trace line, in whatever
        // form the PASS was sent.
        EXPECT_EQ(trace.text.find("secret"), std::string::npos) << trace.text;
        EXPECT_EQ(trace.text.find("wrong1"), std::string::npos) << trace.text;
        // At least one trace must show the masked command, with both log level and trace level 5.
        sawMasked |= trace.text == "PASS ******" && trace.logLevel == 5 && trace.traceLevel == 5;
    }
    EXPECT_TRUE(sawMasked);
    CServerEvent reply;
    // The reply trace is checked separately because it is logged with a different trace level, 6,
    // from the command's 5.
    EXPECT_TRUE(WaitForEvent(kEventTrace, 1s, &reply, [](const CServerEvent& e) { return e.text == "230 Logged on"; }));
    EXPECT_EQ(reply.logLevel, 5);
    EXPECT_EQ(reply.traceLevel, 6);
    CServerEvent connected;
    // The connect event is raised only after login, since it already carries the user name.
    EXPECT_TRUE(WaitForEvent(kEventClientConnected, 1s, &connected));
    EXPECT_EQ(connected.address, "127.0.0.1");
    EXPECT_EQ(connected.userName, "cam");
}

TEST_F(FtpCommandsTest, StatisticsTickPostsCounters)
{
    AddAccount("cam", "pw");
    // The statistics period is 1000; the test then waits up to 5 s for a counter event of kind 9.
    m_server->ChangeSettings([](CFtpSettings& s) { s.m_nStatisticsPeriod = 1000; });
    StartServer();
    RawClient c(Port());
    ASSERT_TRUE(c.Login("cam", "pw"));
    CServerEvent perSecond;
    ASSERT_TRUE(WaitForEvent(kEventCounter, 5s, &perSecond, [](const CServerEvent& e) { return e.kind == 9; }));
    CServerEvent total;
    ASSERT_TRUE(WaitForEvent(kEventCounter, 1s, &total, [](const CServerEvent& e) { return e.kind == 2; }));
    // With one connection made, the kind 2 counter must report 1.
    EXPECT_EQ(total.value, 1u);
}

TEST_F(FtpCommandsTest, DiskFullStopsAndRestartsOnTheSamePort)
{
    AddAccount("cam", "pw");
    m_server->ChangeSettings([](CFtpSettings& s) { s.m_nDiskFullRestartMs = 300; });
    StartServer();
    const int port = Port();
    RawClient before(port);
    ASSERT_TRUE(before.Login("cam", "pw"));
    // Setting the disk-full counter stops the server, and every session gets 421. The 300 ms
    // restart delay set above then starts the server again.
    m_server->UpdateCounter(ftp::kCounterDiskFull, 0);
    EXPECT_EQ(before.Reply(), "421 Server is going offline.");
    EXPECT_TRUE(before.WaitClosed());
    // The first start and the restart both announce themselves.
    int starts = 0;
    ASSERT_TRUE(WaitForEvent(kEventTrace, 5s, nullptr, [&](const CServerEvent& e) {
        // The bool is added as 0 or 1, so the predicate succeeds at the second start message for
        // this port.
        starts += e.text == "Started PictureDrop server on port " + std::to_string(port) + ".";
        return starts == 2;
    }));
    // The restart must reuse the port read before the stop.
    RawClient after(port);
    EXPECT_TRUE(after.Login("cam", "pw"));
}

TEST_F(FtpCommandsTest, PassivePortsComeFromTheConfiguredRange)
{
    AddAccount("cam", "pw");
    m_server->ChangeSettings([](CFtpSettings& s) {
        s.m_nPasvPortMin = 47000;
        s.m_nPasvPortMax = 47999;
    });
    StartServer();
    RawClient c(Port());
    ASSERT_TRUE(c.Login("cam", "pw"));
    const std::string reply = c.Command("PASV");
    int h1, h2, h3, h4, p1, p2;
    // PASV encodes the port as p1 * 256 + p2. For example, (183,200) gives 183 * 256 + 200 =
    // 47048, inside 47000 to 47999.
    ASSERT_EQ(std::sscanf(reply.c_str(), "227 Entering Passive Mode (%d,%d,%d,%d,%d,%d)", &h1, &h2, &h3, &h4, &p1, &p2), 6)
        << reply;
    EXPECT_EQ(std::vector<int>({h1, h2, h3, h4}), std::vector<int>({127, 0, 0, 1}));
    EXPECT_GE(p1 * 256 + p2, 47000);
    EXPECT_LE(p1 * 256 + p2, 47999);
}

TEST_F(FtpCommandsTest, PassiveListAndRetrAnnounceTheDataFirst)
{
    const std::string home = AddAccount("cam", "pw");
    WriteFileBytes(home + "/a.jpg", "abc");
    StartServer();
    RawClient c(Port());
    ASSERT_TRUE(c.Login("cam", "pw"));
    for (const std::string command : {"LIST", "RETR a.jpg"}) {
        const std::string reply = c.Command("PASV");
        int h1, h2, h3, h4, p1, p2;
        ASSERT_EQ(std::sscanf(reply.c_str(), "227 Entering Passive Mode (%d,%d,%d,%d,%d,%d)", &h1, &h2, &h3, &h4, &p1,
                              &p2),
                  6);
        // The data connection is opened before LIST or RETR is sent, so the server already has a
        // peer when it answers 150.
        RawClient data(p1 * 256 + p2);
        ASSERT_TRUE(data.IsConnected());
        c.Send(command);
        EXPECT_EQ(c.Reply(), command == "LIST" ? "150 Opening data channel for directory list."
                                               : "150 Opening data channel for file transfer...");
        // In this loop, the data connection closes before 226 is read. For the empty listing
        // below, 226 is read first, so both orders must work.
        EXPECT_TRUE(data.WaitClosed());
        EXPECT_EQ(c.Reply(), "226 Transfer complete");
    }
    // An empty folder gives an empty listing and the same two replies.
    std::filesystem::create_directory(home + "/empty");
    ASSERT_EQ(c.Command("CWD empty"), "250 CWD successful. \"/empty\" is current directory.");
    const std::string reply = c.Command("PASV");
    int h1, h2, h3, h4, p1, p2;
    ASSERT_EQ(std::sscanf(reply.c_str(), "227 Entering Passive Mode (%d,%d,%d,%d,%d,%d)", &h1, &h2, &h3, &h4, &p1, &p2), 6);
    RawClient data(p1 * 256 + p2);
    c.Send("LIST");
    EXPECT_EQ(c.Reply(), "150 Opening data channel for directory list.");
    EXPECT_EQ(c.Reply(), "226 Transfer complete");
    EXPECT_TRUE(data.WaitClosed());
}

TEST_F(FtpCommandsTest, SlowUploadIsNotTimedOut)
{
    const std::string home = AddAccount("cam", "pw");
    m_server->ChangeSettings([](CFtpSettings& s) {
        s.m_nTimeout = 1;
        s.m_nTimeoutUnitSec = 1;
        s.m_nIdleCheckMs = 100;
    });
    StartServer();
    const std::string script = CamFtplibClient(R"PY(
import time
conn = f.transfercmd('STOR slow.jpg')
for _ in range(10):
    conn.sendall(b'z' * 100)
    time.sleep(0.3)
conn.close()
print(f.voidresp())
)PY");
    const auto r = RunPython(script, {std::to_string(Port())});
    EXPECT_EQ(r.output, "226 Transfer complete\n") << r.output;
    EXPECT_EQ(ReadFileBytes(home + "/slow.jpg"), std::string(1000, 'z'));
}

TEST_F(FtpCommandsTest, WriteFailureLeavesNoPartialFile)
{
    const std::string home = AddAccount("cam", "pw");
    StartServer();
    // Files larger than 64 KiB cannot be written while the limit is set. The 300 KiB upload below
    // therefore fails partway through.
    FileSizeLimit limit(64 * 1024);  // for the time of the upload
    ASSERT_TRUE(limit.IsSet());
    RawClient c(Port());
    ASSERT_TRUE(c.Login("cam", "pw"));
    const std::string reply = c.Command("PASV");
    int h1, h2, h3, h4, p1, p2;
    ASSERT_EQ(std::sscanf(reply.c_str(), "227 Entering Passive Mode (%d,%d,%d,%d,%d,%d)", &h1, &h2, &h3, &h4, &p1, &p2), 6);
    RawClient data(p1 * 256 + p2);
    EXPECT_EQ(c.Command("STOR big.jpg"), "150 Connection accepted");
    data.SendRaw(std::string(300 * 1024, 'b'));
    // The write failure must be reported as a 450 reply with this exact text.
    EXPECT_EQ(c.Reply(), "450 can't access file: file too large.");
    // The limit is lifted before ListTree and the rest of the checks run.
    limit.Restore();
    EXPECT_TRUE(ListTree(home).empty());
    // The write failure is traced as "Unknown error!".
    EXPECT_TRUE(WaitForEvent(kEventTrace, 2s, nullptr, [](const CServerEvent& e) { return e.text == "Unknown error!"; }));
    EXPECT_GE(m_server->GetCounters().transferFailures, 1u);
    // The control session must still serve commands after the failed upload.
    EXPECT_EQ(c.Command("NOOP"), "200 OK");
}

TEST_F(FtpCommandsTest, UploadFollowsItsFolderWhenAnotherSessionRenamesIt)
{
    const std::string home = AddAccount("cam", "pw");
    fs::create_directory(home + "/a");
    StartServer();
    // Two sessions are used. `up` starts writing a/z.jpg and waits up to about 4 s for its ".part"
    // file. `other` then renames folder a to b, and the second half of the data must still land in
    // the renamed folder.
    const char* script = R"PY(
import ftplib, sys, time, os
port, home = int(sys.argv[1]), sys.argv[2]
up = ftplib.FTP()
up.connect('127.0.0.1', port, timeout=10)
up.login('cam', 'pw')
conn = up.transfercmd('STOR a/z.jpg')
conn.sendall(b'1' * 50000)
for _ in range(200):
    if any(n.endswith('.part') for n in os.listdir(home + '/a')): break
    time.sleep(0.02)
other = ftplib.FTP()
other.connect('127.0.0.1', port, timeout=10)
other.login('cam', 'pw')
print(other.rename('a', 'b'))
conn.sendall(b'2' * 50000)
conn.close()
print(up.voidresp())
)PY";
    const auto r = RunPython(script, {std::to_string(Port()), home});
    EXPECT_EQ(r.output, "250 file renamed successfully\n226 Transfer complete\n") << r.output;
    EXPECT_EQ(ListTree(home), std::vector<std::string> {"b/z.jpg"});
    // Both 50000-byte halves must be present in order, in the file under b.
    EXPECT_EQ(ReadFileBytes(home + "/b/z.jpg"), std::string(50000, '1') + std::string(50000, '2'));
}

// A raw FTP client for the tests of a client's timing: logged in as cam/pw, an upload of
// argv[3] bytes to the file argv[2] begun on a passive data connection d (the reply to STOR
// printed), the server on port argv[1]; a test's own script goes on from there with s, reply()
// and cmd().
constexpr const char* kRawUploadStarted = R"PY(
import socket, sys
port, name, size = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
s = socket.create_connection(('127.0.0.1', port), timeout=10)
f = s.makefile('rb')
def reply(): return f.readline().decode().rstrip('\r\n')
def cmd(line):
    s.sendall(line.encode() + b'\r\n')
    return reply()
reply(); cmd('USER cam'); cmd('PASS pw')
pasv = cmd('PASV')
h = pasv[pasv.index('(') + 1:pasv.index(')')].split(',')
d = socket.create_connection(('127.0.0.1', int(h[4]) * 256 + int(h[5])), timeout=10)
print(cmd('STOR ' + name))
)PY";

TEST_F(FtpCommandsTest, QuitRightAfterTheDataKeepsTheUpload)
{
    const std::string home = AddAccount("cam", "pw");
    StartServer();
    // The client closes the data connection and says QUIT at once, without waiting for the transfer's
    // reply; with "close" it also hangs up the control connection without reading anything.
    const std::string script = std::string(kRawUploadStarted) + R"PY(
hangUp = sys.argv[4] == 'close'
d.sendall(bytes(i % 251 for i in range(size)))
d.close()
s.sendall(b'QUIT\r\n')
if hangUp:
    s.close()
else:
    print(reply()); print(reply())
)PY";
    // The upload is 8 MiB of bytes i % 251. Because 251 divides no power of two, a chunk shifted
    // or repeated at a power-of-two offset changes the content.
    const std::size_t size = 8 * 1024 * 1024;
    std::string expected(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        expected[i] = static_cast<char>(i % 251);
    struct Case {
        const char* name;
        const char* ending;
        const char* replies;
    };
    const Case cases[] = {
        {"quit.bin", "quit", "150 Connection accepted\n226 Transfer complete\n221 Bye\n"},
        {"hangup.bin", "close", "150 Connection accepted\n"},
    };
    for (const auto& c : cases) {
        const auto r = RunPython(script, {std::to_string(Port()), c.name, std::to_string(size), c.ending});
        EXPECT_EQ(r.output, c.replies) << c.name;
        // The hang-up case sees no 226, so waiting for the FileReceived event by name shows when
        // the file is complete. The content is compared only after that.
        EXPECT_TRUE(WaitForEvent(kEventFileReceived, 10s, nullptr,
                                 [&](const CServerEvent& e) { return e.fileName == c.name; }))
            << c.name;
        // The contents are compared with == inside EXPECT_TRUE, so a mismatch does not print 8 MiB
        // of data.
        EXPECT_TRUE(ReadFileBytes(home + "/" + c.name) == expected) << c.name;
    }
    EXPECT_EQ(ListTree(home), (std::vector<std::string> {"hangup.bin", "quit.bin"}));
}

TEST_F(FtpCommandsTest, NextDataConnectionRightAfterTheDataKeepsTheUpload)
{
    const std::string home = AddAccount("cam", "pw");
    StartServer();
    // The client asks for its next data connection before it read the reply to the upload it just sent.
    const std::string script = std::string(kRawUploadStarted) + R"PY(
following = sys.argv[4]
d.sendall(bytes(i % 251 for i in range(size)))
d.close()
listener = socket.socket()
listener.bind(('127.0.0.1', 0))
listener.listen(1)
p = listener.getsockname()[1]
s.sendall((following if following == 'PASV' else 'PORT 127,0,0,1,%d,%d' % (p // 256, p % 256)).encode() + b'\r\n')
print(reply()); print(reply()[:4])
)PY";
    const std::size_t size = 8 * 1024 * 1024;
    std::string expected(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        expected[i] = static_cast<char>(i % 251);
    // Only the first four characters of the third reply are printed, such as "227 " or "200 ".
    // This makes the expected text independent of the address and port in the reply.
    const std::pair<const char*, const char*> cases[] = {
        {"PASV", "150 Connection accepted\n226 Transfer complete\n227 \n"},
        {"PORT", "150 Connection accepted\n226 Transfer complete\n200 \n"},
    };
    for (const auto& [following, replies] : cases) {
        const std::string name = std::string(following) + ".bin";
        const auto r = RunPython(script, {std::to_string(Port()), name, std::to_string(size), following});
        EXPECT_EQ(r.output, replies) << following;
        // The file must be complete and byte-exact, even though the next data-connection command
        // arrived before the server reported the transfer.
        EXPECT_TRUE(ReadFileBytes(home + "/" + name) == expected) << following;
    }
    EXPECT_EQ(ListTree(home), (std::vector<std::string> {"PASV.bin", "PORT.bin"}));
}

TEST_F(FtpCommandsTest, KickEndsOneConnectionAndKickUserEndsAnAccountsConnections)
{
    AddAccount("cam1", "pw");
    AddAccount("cam2", "pw");
    StartServer();
    // Two sessions use the same account under different spellings, and the third uses a second
    // account. This lets the two kicks be told apart.
    RawClient a(Port()), b(Port()), c(Port());
    ASSERT_TRUE(a.Login("cam1", "pw"));
    CServerEvent first;
    // The first connect event belongs to a's login, since no other session has logged in yet. Its
    // connectionId is the one kicked below.
    ASSERT_TRUE(WaitForEvent(kEventClientConnected, std::chrono::seconds(5), &first));
    // "CAM1" logs in as cam1, so account names are matched case-insensitively.
    ASSERT_TRUE(b.Login("CAM1", "pw"));
    ASSERT_TRUE(c.Login("cam2", "pw"));

    // An id that matches no connection must return false.
    EXPECT_FALSE(m_server->KickConnection(999999));
    EXPECT_TRUE(m_server->KickConnection(first.connectionId));
    EXPECT_TRUE(a.WaitClosed());
    // Kicking a by its id must leave b, which uses the same account, working.
    EXPECT_EQ(b.Command("NOOP").substr(0, 3), "200");

    // KickUser matches "Cam1" case-insensitively. It returns 1 because only b is left on that
    // account after a was kicked.
    EXPECT_EQ(m_server->KickUser("Cam1"), 1);
    EXPECT_TRUE(b.WaitClosed());
    // c belongs to cam2 and must be unaffected by the kick.
    EXPECT_EQ(c.Command("NOOP").substr(0, 3), "200");
}
