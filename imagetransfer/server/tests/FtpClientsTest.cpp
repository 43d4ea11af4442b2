// Real FTP clients (Python's ftplib, curl, lftp) against the server on loopback.

#include "FtpTestSupport.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>

using namespace ftptest;
using namespace std::chrono_literals;

namespace {

// The same size and seed always give the same bytes, so an upload can be compared with its source.
// The seed is spread by one multiplier, then each byte is bits 16 to 23 of a linear congruential
// step with 1103515245 and 12345.
std::string Bytes(std::size_t size, unsigned seed)
{
    std::string out(size, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (auto& c : out) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return out;
}

// The hour folder expected for a time: the local year in four digits and the month, day and hour
// in two each, joined by slashes.
std::string HourFolder(std::time_t when)
{
    std::tm local {};
    localtime_r(&when, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour);
    return text;
}

// Argument 1 is the port; the rest are user and password pairs, tried in turn on one connection. A
// permanent error is printed instead of raised, so the later pairs still run.
constexpr const char* kLoginScript = R"PY(
import ftplib, sys
port = int(sys.argv[1])
f = ftplib.FTP()
print(f.connect('127.0.0.1', port, timeout=5))
for user, pw in zip(sys.argv[2::2], sys.argv[3::2]):
    try:
        print(f.sendcmd('USER ' + user))
        print(f.sendcmd('PASS ' + pw))
    except ftplib.error_perm as e:
        print(e)
)PY";

}  // namespace

class FtpClientsTest : public ServerFixture {};

// Traced from the pairs: user names match in any case (CAM1, cam1), but passwords match only
// exactly (secret7 fails). An account with an empty password takes any password, and an unknown
// user still gets 331 before the 530.
TEST_F(FtpClientsTest, LoginRulesWithFtplib)
{
    AddAccount("Cam1", "Secret7");
    AddAccount("open", "");
    StartServer();
    const auto r = RunPython(kLoginScript, {std::to_string(Port()), "CAM1", "Secret7", "cam1", "secret7", "cam1",
                                            "Secret7", "open", "anything", "nobody", "x"});
    EXPECT_EQ(r.output, "220 PictureDrop - Norv AG\n"
                        "331 Password required for 127.0.0.1\n230 Logged on\n"
                        "331 Password required for 127.0.0.1\n530 Login or password incorrect!\n"
                        "331 Password required for 127.0.0.1\n230 Logged on\n"
                        "331 Password required for 127.0.0.1\n230 Logged on\n"
                        "331 Password required for 127.0.0.1\n530 Login or password incorrect!\n")
        << r.output;
}

TEST_F(FtpClientsTest, FtplibUploadsPassiveAndActiveWithPathSetByClient)
{
    const std::string home = AddAccount("cam", "pw");
    // With paths set by the client, files land where the client's CWD points.
    m_server->ChangeSettings([](CFtpSettings& s) { s.m_bPathSetByServer = false; });
    StartServer();
    const std::string src = m_sTemp + "/src.bin";
    WriteFileBytes(src, Bytes(300000, 1));
    WriteFileBytes(m_sTemp + "/empty.bin", "");
    const char* script = R"PY(
import ftplib, sys
port, src, empty = int(sys.argv[1]), sys.argv[2], sys.argv[3]
f = ftplib.FTP()
f.connect('127.0.0.1', port, timeout=10)
f.login('cam', 'pw')
print(f.mkd('sub'))
print(f.cwd('sub'))
f.set_pasv(True)
print(f.storbinary('STOR passive.bin', open(src, 'rb')))
f.set_pasv(False)
print(f.storbinary('STOR active.bin', open(src, 'rb')))
f.set_pasv(True)
print(f.storbinary('STOR zero.bin', open(empty, 'rb')))
print(f.pwd())
print(f.quit())
)PY";
    const auto r = RunPython(script, {std::to_string(Port()), src, m_sTemp + "/empty.bin"});
    EXPECT_EQ(r.output, "\n"  // MKD answers 250, so ftplib finds no quoted name
                        "250 CWD successful. \"/sub\" is current directory.\n"
                        "226 Transfer complete\n226 Transfer complete\n226 Transfer complete\n/sub\n221 Bye\n")
        << r.output;
    EXPECT_EQ(ReadFileBytes(home + "/sub/passive.bin"), ReadFileBytes(src));
    EXPECT_EQ(ReadFileBytes(home + "/sub/active.bin"), ReadFileBytes(src));
    // A zero-byte upload still makes a file.
    EXPECT_TRUE(PathExists(home + "/sub/zero.bin"));
    EXPECT_EQ(ReadFileBytes(home + "/sub/zero.bin"), "");
    EXPECT_EQ(ListTree(home), (std::vector<std::string> {"sub/active.bin", "sub/passive.bin", "sub/zero.bin"}));

    CServerEvent received;
    // Each of the three uploads posts an event, so the filter picks the one for zero.bin; its
    // folder is the home plus the client's sub folder, with a trailing slash.
    ASSERT_TRUE(WaitForEvent(kEventFileReceived, 5s, &received,
                             [](const CServerEvent& e) { return e.fileName == "zero.bin"; }));
    EXPECT_EQ(received.size, 0u);
    EXPECT_EQ(received.folder, home + "/sub/");
    EXPECT_EQ(received.userName, "cam");
    EXPECT_EQ(m_server->GetCounters().filesReceived, 3u);
}

// With paths set by the server, CWD to any folder still answers "/", and the file is stored in the
// hour folder of the upload time, whatever the client asked.
TEST_F(FtpClientsTest, PathSetByServerStoresInHourFolder)
{
    const std::string home = AddAccount("cam", "pw", Rights {0, 1, 0, 0, 1});
    m_server->ChangeSettings([](CFtpSettings& s) { s.m_bPathSetByServer = true; });
    StartServer();
    const std::string src = m_sTemp + "/img.jpg";
    WriteFileBytes(src, Bytes(50000, 2));
    const std::string script = CamFtplibClient(R"PY(
print(f.cwd('/elsewhere'))
print(f.storbinary('STOR img001.jpg', open(sys.argv[2], 'rb')))
print(f.pwd())
)PY");
    // The times before and after the run bracket the upload, so either hour folder is accepted if
    // the hour turns during the test.
    const std::time_t before = std::time(nullptr);
    const auto r = RunPython(script, {std::to_string(Port()), src});
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(r.output.substr(0, r.output.find('\n')), "250 CWD successful. \"/\" is current directory.") << r.output;
    const std::string expected = HourFolder(before) + "/img001.jpg";
    const std::string alternative = HourFolder(after) + "/img001.jpg";
    const auto tree = ListTree(home);
    ASSERT_EQ(tree.size(), 1u) << r.output;
    EXPECT_TRUE(tree[0] == expected || tree[0] == alternative) << tree[0];
    EXPECT_EQ(ReadFileBytes(home + "/" + tree[0]), ReadFileBytes(src));
}

TEST_F(FtpClientsTest, DownloadAndListActiveAndPassive)
{
    const std::string home = AddAccount("cam", "pw");
    const std::string content = Bytes(100000, 3);
    WriteFileBytes(home + "/pic.jpg", content);
    std::filesystem::create_directory(home + "/dir");
    // An old file shows its year, a recent one its time.
    WriteFileBytes(home + "/old.txt", "x");
    // 400 days back is more than a year, so LIST shows the year instead of the time for old.txt.
    const std::time_t old = std::time(nullptr) - 400LL * 24 * 3600;
    const struct timespec times[2] = {{old, 0}, {old, 0}};
    ::utimensat(AT_FDCWD, (home + "/old.txt").c_str(), times, 0);
    StartServer();
    // The loop runs active, then passive, each time with one RETR and one LIST, so four 226
    // replies come back and each entry is listed twice.
    const std::string script = CamFtplibClient(R"PY(
for pasv in (False, True):
    f.set_pasv(pasv)
    data = bytearray()
    print(f.retrbinary('RETR pic.jpg', data.extend))
    open(sys.argv[2] + ('/p.bin' if pasv else '/a.bin'), 'wb').write(data)
    lines = []
    print(f.retrlines('LIST', lines.append))
    for l in sorted(lines): print(l)
print(f.size('pic.jpg'))
)PY");
    const auto r = RunPython(script, {std::to_string(Port()), m_sTemp});
    EXPECT_EQ(ReadFileBytes(m_sTemp + "/a.bin"), content);
    EXPECT_EQ(ReadFileBytes(m_sTemp + "/p.bin"), content);
    const std::regex recent(R"(-rwx------ 1 user group +100000 [A-Z][a-z]{2} \d\d \d\d:\d\d pic\.jpg)");
    const std::regex folder(R"(drwx------ 1 user group +\d+ [A-Z][a-z]{2} \d\d \d\d:\d\d dir)");
    // The size is right-aligned in a fixed field, so a one-byte file has exactly fourteen spaces
    // before it.
    const std::regex year(R"(-rwx------ 1 user group {14}1 [A-Z][a-z]{2} \d\d \d{4} old\.txt)");
    std::istringstream lines(r.output);
    std::string line;
    int recentCount = 0, folderCount = 0, yearCount = 0, completeCount = 0;
    while (std::getline(lines, line)) {
        recentCount += std::regex_match(line, recent);
        folderCount += std::regex_match(line, folder);
        yearCount += std::regex_match(line, year);
        completeCount += line == "226 Transfer complete";
        // No line holds " .", so the listing shows no entries whose names start with a dot, such
        // as . and ...
        EXPECT_EQ(line.find(" ."), std::string::npos);
    }
    EXPECT_EQ(recentCount, 2) << r.output;
    EXPECT_EQ(folderCount, 2) << r.output;
    EXPECT_EQ(yearCount, 2) << r.output;
    EXPECT_EQ(completeCount, 4) << r.output;
    // SIZE answers 100000, printed on a line of its own.
    EXPECT_NE(r.output.find("\n100000\n"), std::string::npos) << r.output;
}

// curl uses passive mode by default and active mode with -P -; -T uploads and -o downloads. A URL
// ending in a slash lists the folder, and -Q sends MKD before that.
TEST_F(FtpClientsTest, CurlUploadsDownloadsAndListsInBothModes)
{
    const std::string home = AddAccount("cam", "pw");
    const std::string content = Bytes(200000, 4);
    WriteFileBytes(home + "/pic.jpg", content);
    StartServer();
    const std::string src = m_sTemp + "/src.bin";
    WriteFileBytes(src, Bytes(150000, 5));
    const std::string url = "ftp://cam:pw@127.0.0.1:" + std::to_string(Port()) + "/";
    struct Case {
        std::string args;
        std::string check;  // file compared with its source afterwards
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"-T " + src + " " + url + "up_passive.bin", home + "/up_passive.bin", src},
        {"-P - -T " + src + " " + url + "up_active.bin", home + "/up_active.bin", src},
        {"-o " + m_sTemp + "/down_passive.bin " + url + "pic.jpg", m_sTemp + "/down_passive.bin", home + "/pic.jpg"},
        {"-P - -o " + m_sTemp + "/down_active.bin " + url + "pic.jpg", m_sTemp + "/down_active.bin",
         home + "/pic.jpg"},
    };
    for (const auto& c : cases) {
        // --max-time 20 bounds each run, so a stalled transfer fails the case instead of hanging.
        const auto r = RunCommand("curl -s -S --max-time 20 " + c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args << "\n" << r.output;
        EXPECT_EQ(ReadFileBytes(c.check), ReadFileBytes(c.expected)) << c.args;
    }
    const auto list = RunCommand("curl -s -S --max-time 20 " + url);
    EXPECT_EQ(list.exitCode, 0) << list.output;
    EXPECT_NE(list.output.find(" pic.jpg\n"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find(" up_active.bin\n"), std::string::npos) << list.output;
    const auto mkd = RunCommand("curl -s -S --max-time 20 -Q 'MKD made' " + url);
    EXPECT_EQ(mkd.exitCode, 0) << mkd.output;
    EXPECT_TRUE(std::filesystem::is_directory(home + "/made"));
}

TEST_F(FtpClientsTest, LftpPutListGetRename)
{
    const std::string home = AddAccount("cam", "pw");
    const std::string content = Bytes(120000, 6);
    WriteFileBytes(home + "/pic.jpg", content);
    StartServer();
    const std::string src = m_sTemp + "/src.bin";
    WriteFileBytes(src, Bytes(90000, 7));
    // Each mode gets its own file names, so the two runs do not overwrite each other's files.
    for (const std::string passive : {"on", "off"}) {
        const std::string name = "up_" + passive + ".bin";
        // TLS is turned off and retries are limited, so a failure shows at once; cls -l lists, get
        // downloads, and mv renames the upload on the server.
        const std::string commands = "set ftp:ssl-allow no; set net:max-retries 1; set net:timeout 5; "
                                     "set ftp:passive-mode " + passive + "; set ftp:list-options ''; "
                                     "put " + src + " -o " + name + "; cls -l; get pic.jpg -o " + m_sTemp + "/got_" +
                                     passive + ".jpg; mv " + name + " moved_" + passive + ".bin; bye";
        // The whole command list is quoted for the shell as one argument of -e.
        const auto r = RunCommand("lftp -u cam,pw -p " + std::to_string(Port()) + " -e " + ShellQuote(commands) +
                                  " 127.0.0.1");
        EXPECT_EQ(r.exitCode, 0) << passive << "\n" << r.output;
        EXPECT_NE(r.output.find("pic.jpg"), std::string::npos) << r.output;
        EXPECT_EQ(ReadFileBytes(home + "/moved_" + passive + ".bin"), ReadFileBytes(src)) << r.output;
        EXPECT_EQ(ReadFileBytes(m_sTemp + "/got_" + passive + ".jpg"), content);
    }
}

// Names of 240 to 255 characters, each ending in .jpg, must all be stored; each file holds its own
// name, so a mix-up between files would show.
TEST_F(FtpClientsTest, NamesUpToTheFileSystemLimitAreStored)
{
    const std::string home = AddAccount("cam", "pw");
    StartServer();
    const std::string script = CamFtplibClient(R"PY(
import io
for length in (240, 243, 250, 255):
    name = 'n' * (length - 4) + '.jpg'
    try:
        print(length, f.storbinary('STOR ' + name, io.BytesIO(name.encode())))
    except ftplib.Error as e:
        print(length, e)
)PY");
    const auto r = RunPython(script, {std::to_string(Port())});
    EXPECT_EQ(r.output, "240 226 Transfer complete\n243 226 Transfer complete\n250 226 Transfer complete\n"
                        "255 226 Transfer complete\n")
        << r.output;
    for (const std::size_t length : {240u, 243u, 250u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".jpg";
        EXPECT_EQ(ReadFileBytes(home + "/" + name), name) << length;
    }
    EXPECT_EQ(ListTree(home).size(), 4u);
}

// The home folder is removed before the server starts, and the upload makes it again together with
// the hour folder.
TEST_F(FtpClientsTest, PathSetByServerMakesAMissingHomeAgain)
{
    const std::string home = AddAccount("cam", "pw", Rights {0, 1, 0, 0, 1});
    std::filesystem::remove(home);
    m_server->ChangeSettings([](CFtpSettings& s) { s.m_bPathSetByServer = true; });
    StartServer();
    const std::string script = CamFtplibClient(R"PY(
import io
print(f.storbinary('STOR img001.jpg', io.BytesIO(b'image')))
)PY");
    const std::time_t before = std::time(nullptr);
    const auto r = RunPython(script, {std::to_string(Port())});
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(r.output, "226 Transfer complete\n") << r.output;
    const auto tree = ListTree(home);
    ASSERT_EQ(tree.size(), 1u) << r.output;
    EXPECT_TRUE(tree[0] == HourFolder(before) + "/img001.jpg" || tree[0] == HourFolder(after) + "/img001.jpg")
        << tree[0];
}

// A session's uploads within the hour go to the folder the first one entered, but a folder removed
// meanwhile (as the disk guard removes old ones, here with the home) is made again for the next.
TEST_F(FtpClientsTest, PathSetByServerMakesTheHourFolderAgainWithinASession)
{
    const std::string home = AddAccount("cam", "pw", Rights {0, 1, 0, 0, 1});
    m_server->ChangeSettings([](CFtpSettings& s) { s.m_bPathSetByServer = true; });
    StartServer();
    const std::string script = CamFtplibClient(R"PY(
import io, shutil
print(f.storbinary('STOR img001.jpg', io.BytesIO(b'one')))
shutil.rmtree(sys.argv[2])
print(f.storbinary('STOR img002.jpg', io.BytesIO(b'two')))
)PY");
    const std::time_t before = std::time(nullptr);
    const auto r = RunPython(script, {std::to_string(Port()), home});
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(r.output, "226 Transfer complete\n226 Transfer complete\n") << r.output;
    const auto tree = ListTree(home);
    // Only img002 remains, since rmtree took the first file along with the home.
    ASSERT_EQ(tree.size(), 1u) << r.output;
    EXPECT_TRUE(tree[0] == HourFolder(before) + "/img002.jpg" || tree[0] == HourFolder(after) + "/img002.jpg")
        << tree[0];
    EXPECT_EQ(ReadFileBytes(home + "/" + tree[0]), "two");
}

// One camera streams an upload as fast as it can while another stores its readings one by one: the
// second completes all of them while the first still sends, and both files arrive whole.
TEST_F(FtpClientsTest, FastUploadStarvesNoOtherSession)
{
    const std::string fastHome = AddAccount("fast", "pw");
    const std::string slowHome = AddAccount("slow", "pw");
    m_server->ChangeSettings([](CFtpSettings& s) { s.m_bPathSetByServer = false; });
    StartServer();
    // The fast session sends 256 KiB chunks of the bytes 0 to 255 repeated, paced to at most 256
    // MiB per second and capped at 1 GiB. The slow session stores five 64 KiB readings, after
    // which stop is set, so overtaken is True only if stop came before the cap.
    const char* script = R"PY(
import ftplib, io, sys, threading, time
port, readings = int(sys.argv[1]), int(sys.argv[2])
chunk = bytes(range(256)) * 1024
pace = 256 << 20   # bytes per second at most: the test stays light on the disk
cap = 1 << 30      # reached only when the other session makes no progress
sending, stop = threading.Event(), threading.Event()
result = {}
def fast():
    f = ftplib.FTP()
    f.connect('127.0.0.1', port, timeout=30)
    f.login('fast', 'pw')
    f.voidcmd('TYPE I')
    conn = f.transfercmd('STOR big.bin')
    sent, start = 0, time.monotonic()
    while not stop.is_set() and sent < cap:
        conn.sendall(chunk)
        sent += len(chunk)
        sending.set()
        ahead = sent / pace - (time.monotonic() - start)
        if ahead > 0:
            time.sleep(ahead)
    result['overtaken'] = stop.is_set()
    conn.close()
    result['fast'] = f.voidresp()
    result['sent'] = sent
    f.quit()
t = threading.Thread(target=fast)
t.start()
sending.wait(30)
g = ftplib.FTP()
g.connect('127.0.0.1', port, timeout=30)
g.login('slow', 'pw')
replies = [g.storbinary('STOR r%d.bin' % i, io.BytesIO(bytes([i]) * 65536)) for i in range(readings)]
stop.set()
t.join(60)
g.quit()
print(' '.join(r[:3] for r in replies))
print(result.get('overtaken'), result.get('fast', '')[:3], result.get('sent'))
)PY";
    constexpr int kReadings = 5;
    const auto r = RunPython(script, {std::to_string(Port()), std::to_string(kReadings)}, 120);
    std::istringstream out(r.output);
    std::string replies, overtaken, fastReply;
    std::getline(out, replies);
    // The second output line holds overtaken, the first three characters of the fast reply, and
    // the byte count, separated by blanks.
    out >> overtaken >> fastReply;
    std::uint64_t sent = 0;
    out >> sent;
    EXPECT_EQ(replies, "226 226 226 226 226") << r.output;
    EXPECT_EQ(overtaken, "True") << "the fast camera reached its cap before the other finished\n" << r.output;
    EXPECT_EQ(fastReply, "226") << r.output;
    for (int i = 0; i < kReadings; ++i)
        EXPECT_EQ(ReadFileBytes(slowHome + "/r" + std::to_string(i) + ".bin"), std::string(65536, static_cast<char>(i)));
    // The stream repeats bytes 0 to 255; every byte in its place and none missing.
    std::ifstream big(fastHome + "/big.bin", std::ios::binary);
    ASSERT_TRUE(big.good());
    std::vector<char> block(1 << 20);
    std::uint64_t offset = 0, misplaced = 0;
    // read fails on the last partial block, but gcount still holds its bytes, so the loop runs
    // once more for them; each byte must equal its offset modulo 256.
    while (big.read(block.data(), static_cast<std::streamsize>(block.size())) || big.gcount() > 0) {
        for (std::streamsize i = 0; i < big.gcount(); ++i, ++offset)
            misplaced += static_cast<unsigned char>(block[static_cast<std::size_t>(i)]) != (offset & 0xFF);
    }
    // The file length must equal what the client sent, so no byte was lost or added.
    EXPECT_EQ(offset, sent);
    EXPECT_EQ(misplaced, 0u);
    EXPECT_GT(sent, 0u);
}
