// The pull client against real, independent FTP servers on loopback: vsftpd and pyftpdlib.

#include "imagetransfer/server/IcmpPing.h"
#include "imagetransfer/server/ftpclient/FTPClientThread.h"
#include "imagetransfer/server/ftpclient/FtpClientConstants.h"
#include "imagetransfer/server/ftpclient/peers/FtpPeerServer.h"
#include "platform/testing/LoopbackPort.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A peer the system forbids is skipped, saying so. A missing one is skipped on a developer's machine
// but fails under CI (CI=true), where the install lists must have brought it.
#define SKIP_UNLESS_PEER_READY(kind)                                                       \
    do {                                                                                   \
        if (const std::string why = CFtpPeerServer::Unavailable(kind); !why.empty()) {     \
            if (CFtpPeerServer::Forbidden(kind) || !RunningUnderCi())                      \
                GTEST_SKIP() << why;                                                       \
            GTEST_FAIL() << why << " (CI=true: every peer of the tests must be installed)"; \
        }                                                                                  \
    } while (0)

bool RunningUnderCi()
{
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

// Whether an ICMP socket may be opened is the kernel's rule (net.ipv4.ping_group_range), not a package.
constexpr const char* kNoIcmp =
    "the kernel allows this user no ICMP socket (net.ipv4.ping_group_range), and the client pings the camera "
    "before it logs in";

constexpr auto kEventWait = 30s;
constexpr const char* kPassword = "Cam-Secret-9";

std::string Bytes(std::size_t size, unsigned seed)
{
    std::string out(size, '\0');
    unsigned x = seed * 2654435761u + 7;
    for (auto& c : out) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return out;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string HourFolder(std::time_t when)
{
    std::tm local {};
    localtime_r(&when, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d/%02d/", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour);
    return text;
}

bool IsTrace(const CServerEvent& e, const std::string& text)
{
    return e.code == kEventTrace && e.text == text;
}

// The error and warning traces, with their levels, in the order they came.
std::vector<std::pair<int, std::string>> Faults(const std::vector<CServerEvent>& history)
{
    std::vector<std::pair<int, std::string>> out;
    for (const auto& e : history)
        if (e.code == kEventTrace && e.traceLevel <= ftpclient::kLevelWarning)
            out.emplace_back(e.traceLevel, e.text);
    return out;
}

// Stands in for the ping of the camera, one answer per try of the client (the last answer for every
// later try), and tells when a try of the given number has begun: every try before it is done.
class ScriptedPings {
public:
    ScriptedPings(std::vector<bool> answers, int signalAt) : m_answers(std::move(answers)), m_nSignalAt(signalAt) {}

    CFtpClientSession::Pinger Pinger()
    {
        return [this](const std::string&) {
            const int n = ++m_nCalls;
            if (n == m_nSignalAt)
                m_reached.set_value();
            return m_answers[std::min<std::size_t>(static_cast<std::size_t>(n), m_answers.size()) - 1];
        };
    }
    bool WaitReached() { return m_reached.get_future().wait_for(kEventWait) == std::future_status::ready; }
    int Calls() const { return m_nCalls; }

private:
    std::vector<bool> m_answers;
    int m_nSignalAt;
    std::atomic<int> m_nCalls{0};
    std::promise<void> m_reached;
};

std::string RunOf(const std::string& failure, int count)
{
    return failure + " (failed " + std::to_string(count) + " times in a row)";
}

struct PeerCase {
    FtpPeerKind kind;
    bool passive;
};

std::string PeerCaseName(const PeerCase& c)
{
    return std::string(CFtpPeerServer::Name(c.kind)) + (c.passive ? "Passive" : "Active");
}

std::string CaseName(const ::testing::TestParamInfo<PeerCase>& info)
{
    return PeerCaseName(info.param);
}

void PrintTo(const PeerCase& c, std::ostream* os) { *os << PeerCaseName(c); }

// The account cam1 whose pull client fetches from the camera at host:port into home.
CUser CameraAccount(const std::string& homePath, const std::string& host, int port, int loopTime)
{
    CUser account;
    account.m_sName = "cam1";
    account.SetPassword(kPassword);
    CUserDirectory home;
    home.m_sPath = homePath;
    home.m_bIsHome = 1;
    account.m_directories.push_back(home);
    account.m_sCameraAddress = host;
    account.m_nCameraPort = port;
    account.m_nLoopTime = loopTime;
    return account;
}

}  // namespace

class FtpClientTest : public ::testing::TestWithParam<PeerCase> {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "pdclient.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_sTemp = pattern;
        m_kind = GetParam().kind;
        // vsftpd keeps its anonymous root read-only, so its camera folder lies one level down.
        m_sPeerRoot = m_sTemp + "/camera";
        m_sRemoteRoot = m_kind == FtpPeerKind::Vsftpd ? "/images" : "";
        m_sCamera = m_sPeerRoot + m_sRemoteRoot;
        m_sHome = m_sTemp + "/home";
        fs::create_directories(m_sCamera);
        fs::create_directories(m_sHome);
        SKIP_UNLESS_PEER_READY(m_kind);
        if (!CIcmpPing().IsReady())
            GTEST_SKIP() << kNoIcmp;
    }

    void TearDown() override
    {
        m_client.reset();
        if (HasFailure())
            for (const auto& e : m_queue.History())
                if (e.code == kEventTrace)
                    std::printf("trace %d: %s\n", e.traceLevel, e.text.c_str());
        m_peer.Stop();
        std::error_code ec;
        fs::remove_all(m_sTemp, ec);
    }

    void StartPeer(const std::string& stallName = {}, int port = 0)
    {
        CFtpPeerOptions options;
        options.root = m_sPeerRoot;
        options.workDir = m_sTemp + "/peer";
        options.user = "cam1";
        options.password = kPassword;
        options.stallRetrName = stallName;
        options.port = port;
        std::string error;
        ASSERT_TRUE(m_peer.Start(m_kind, options, error)) << error;
    }

    // vsftpd serves its anonymous login only; pyftpdlib checks name and camera password.
    CUser Account(bool deleteFiles, int fileTime = 0)
    {
        CUser account;
        account.m_sName = m_kind == FtpPeerKind::Vsftpd ? "anonymous" : "cam1";
        account.SetPassword(kPassword);
        CUserDirectory home;
        home.m_sPath = m_sHome;
        home.m_bIsHome = 1;
        account.m_directories.push_back(home);
        account.m_sCameraAddress = "127.0.0.1";
        account.m_nCameraPort = m_peer.Port();
        account.m_bPassiveMode = GetParam().passive;
        account.m_bDeleteFiles = deleteFiles;
        account.m_nLoopTime = 100;
        account.m_nFileTime = fileTime;
        return account;
    }

    void StartClient(const CUser& account, bool discard = false)
    {
        m_client = CFTPClientThread::CreateForAccount(account, &m_queue);
        m_client->SetDiscardReceivedData(discard);
        CFtpClientConfig config = m_client->Session().Config();
        config.remoteRoot = m_sRemoteRoot;
        m_client->Session().UpdateConfig(config);
        ASSERT_TRUE(m_client->Start());
    }

    // Waits until `times` records match in all; records seen before count too.
    bool WaitCount(const std::function<bool(const CServerEvent&)>& match, int times,
                   std::chrono::milliseconds timeout = kEventWait)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            int count = 0;
            for (const auto& e : m_queue.History())
                count += match(e);
            if (count >= times)
                return true;
            const auto left = deadline - std::chrono::steady_clock::now();
            if (left <= 0s)
                return false;
            m_queue.WaitForPending(std::chrono::duration_cast<std::chrono::milliseconds>(left));
            m_queue.Drain();
        }
    }

    bool WaitTrace(const std::string& text, int times = 1)
    {
        return WaitCount([&](const CServerEvent& e) { return IsTrace(e, text); }, times);
    }

    // Waits until every name was received at least `times` times.
    bool WaitReceived(const std::vector<std::string>& names, int times, std::chrono::milliseconds timeout = kEventWait)
    {
        for (const auto& name : names)
            if (!WaitCount([&](const CServerEvent& e) { return e.code == kEventFileReceived && e.fileName == name; },
                           times, timeout))
                return false;
        return true;
    }

    std::vector<CServerEvent> Received() const
    {
        std::vector<CServerEvent> out;
        for (const auto& e : m_queue.History())
            if (e.code == kEventFileReceived)
                out.push_back(e);
        return out;
    }

    int CountTraces(const std::string& text) const
    {
        int n = 0;
        for (const auto& e : m_queue.History())
            n += IsTrace(e, text);
        return n;
    }

    std::map<std::string, std::string> PutFiles(int count, const std::string& prefix = "img")
    {
        std::map<std::string, std::string> files;
        for (int i = 0; i < count; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "%s_%02d.%s", prefix.c_str(), i, i % 2 ? "xml" : "jpg");
            files[name] = Bytes(1000 + static_cast<std::size_t>(i) * 7919, static_cast<unsigned>(i) + 1);
            WriteAll(m_sCamera + "/" + name, files[name]);
        }
        return files;
    }

    void ExpectLocalCopies(const std::map<std::string, std::string>& files)
    {
        for (const auto& e : Received()) {
            ASSERT_TRUE(files.count(e.fileName)) << e.fileName;
            EXPECT_EQ(e.folder, m_sHome + "/" + HourFolder(e.calendarTime)) << e.fileName;
            EXPECT_EQ(e.userName, Account(false).m_sName);
            EXPECT_EQ(e.size, files.at(e.fileName).size());
        }
        for (const auto& [name, bytes] : files) {
            bool found = false;
            for (const auto& e : Received())
                if (e.fileName == name) {
                    found = true;
                    EXPECT_EQ(ReadAll(e.folder + name), bytes) << name;
                }
            EXPECT_TRUE(found) << name;
        }
    }

    void ExpectNoPasswordInTraces() const
    {
        for (const auto& e : m_queue.History())
            EXPECT_EQ(e.text.find(kPassword), std::string::npos) << e.text;
    }

    std::string m_sTemp, m_sPeerRoot, m_sRemoteRoot, m_sCamera, m_sHome;
    FtpPeerKind m_kind = FtpPeerKind::Pyftpdlib;
    CFtpPeerServer m_peer;
    CEventQueue m_queue;
    std::unique_ptr<CFTPClientThread> m_client;
};

TEST_P(FtpClientTest, FetchesTwentyThenFiveAndDeletesThem)
{
    const auto files = PutFiles(25);
    fs::create_directories(m_sCamera + "/subfolder");
    WriteAll(m_sCamera + "/subfolder/inside.jpg", "not fetched");
    StartPeer();
    StartClient(Account(true));
    ASSERT_TRUE(WaitTrace("LIST 20"));
    ASSERT_TRUE(WaitTrace("LIST 5"));
    std::vector<std::string> names;
    for (const auto& f : files)
        names.push_back(f.first);
    ASSERT_TRUE(WaitReceived(names, 1));
    ASSERT_TRUE(WaitTrace("LIST 0"));
    m_client->Stop();

    ExpectLocalCopies(files);
    EXPECT_EQ(Received().size(), 25u);
    EXPECT_EQ(CountTraces(ftpclient::kTraceLoggedIn), CountTraces(ftpclient::kTraceLoggedOut));
    // Only the folder is left on the camera, with what is inside it.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(m_sCamera))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string> {"subfolder"});
    EXPECT_TRUE(fs::exists(m_sCamera + "/subfolder/inside.jpg"));
    ExpectNoPasswordInTraces();
}

TEST_P(FtpClientTest, WithoutDeleteFetchesTheSameFilesEveryCycle)
{
    const auto files = PutFiles(3);
    StartPeer();
    StartClient(Account(false));
    ASSERT_TRUE(WaitReceived({"img_00.jpg", "img_01.xml", "img_02.jpg"}, 2));
    m_client->Stop();
    ExpectLocalCopies(files);
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(ReadAll(m_sCamera + "/" + name), bytes);
    EXPECT_EQ(CountTraces("DELE img_00.jpg"), 0);
    // No temporary download file is left beside the copies.
    for (const auto& entry : fs::recursive_directory_iterator(m_sHome))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

TEST_P(FtpClientTest, DiscardingNeverDeletesOnTheCamera)
{
    const auto files = PutFiles(3);
    StartPeer();
    StartClient(Account(true), true);
    ASSERT_TRUE(WaitReceived({"img_00.jpg", "img_01.xml", "img_02.jpg"}, 2));
    m_client->Stop();
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(ReadAll(m_sCamera + "/" + name), bytes);
    EXPECT_EQ(CountTraces("DELE img_00.jpg"), 0);
    EXPECT_EQ(CountTraces("Received data is discarded: files are not deleted on the camera."), 1);
}

// A 0-byte file fails at every cycle and stays on the camera; it is said once, and how often it
// failed in a row when the client stops.
TEST_P(FtpClientTest, EmptyFileIsTriedEveryCycleAndSaidOnce)
{
    WriteAll(m_sCamera + "/empty.jpg", "");
    WriteAll(m_sCamera + "/full.jpg", Bytes(5000, 3));
    StartPeer();
    StartClient(Account(true));
    ASSERT_TRUE(WaitTrace("LIST 1", 3));
    ASSERT_TRUE(WaitReceived({"full.jpg"}, 1));
    m_client->Stop();
    m_queue.Drain();
    EXPECT_TRUE(fs::exists(m_sCamera + "/empty.jpg"));
    EXPECT_FALSE(fs::exists(m_sCamera + "/full.jpg"));
    for (const auto& e : Received())
        EXPECT_NE(e.fileName, "empty.jpg");
    EXPECT_FALSE(fs::exists(Received().at(0).folder + "empty.jpg"));

    const std::string failed = "Failed to download empty.jpg.";
    const int listings = CountTraces("LIST 2") + CountTraces("LIST 1");
    const auto faults = Faults(m_queue.History());
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], std::make_pair(ftpclient::kLevelError, failed));
    // The stop may fall between the last listing and its download.
    EXPECT_EQ(faults[1].first, ftpclient::kLevelWarning);
    EXPECT_TRUE(faults[1].second == RunOf(failed, listings) || faults[1].second == RunOf(failed, listings - 1))
        << faults[1].second << " after " << listings << " listings";
}

// A file that failed in a row and then comes through says how often it failed before its RETR.
TEST_P(FtpClientTest, FileThatComesThroughSaysHowOftenItFailedBefore)
{
    WriteAll(m_sCamera + "/late.jpg", "");
    StartPeer();
    StartClient(Account(true));
    ASSERT_TRUE(WaitTrace("LIST 1", 3));
    // Filled in one step, so that no download sees half of it.
    const std::string bytes = Bytes(7000, 5);
    WriteAll(m_sTemp + "/late.jpg", bytes);
    fs::rename(m_sTemp + "/late.jpg", m_sCamera + "/late.jpg");
    ASSERT_TRUE(WaitReceived({"late.jpg"}, 1));
    m_client->Stop();
    m_queue.Drain();
    EXPECT_EQ(ReadAll(Received().at(0).folder + "late.jpg"), bytes);

    // Every listing before the one that fetched the file was followed by a failed try.
    int listings = 0;
    std::vector<std::string> seen;
    for (const auto& e : m_queue.History()) {
        if (e.code != kEventTrace)
            continue;
        if (e.text.rfind("RETR late.jpg ", 0) == 0)
            seen.push_back("RETR late.jpg");
        else if (e.traceLevel <= ftpclient::kLevelWarning)
            seen.push_back(e.text);
        else if (seen.size() < 3 && e.text == "LIST 1")
            ++listings;
    }
    const std::string failed = "Failed to download late.jpg.";
    ASSERT_GE(listings, 3);
    EXPECT_EQ(seen, (std::vector<std::string>{failed, RunOf(failed, listings - 1), "RETR late.jpg"}));
}

// A name that cannot become a local file is passed over at every cycle but said once; once the file
// is gone from the camera, how often it was passed over.
TEST_P(FtpClientTest, UnusableNameIsSaidOnceUntilItIsGone)
{
    fs::create_directories(m_sCamera + "/keep");  // the listing still finds an entry once the file is gone
    const std::string bad = "bad\\name.jpg";
    WriteAll(m_sCamera + "/" + bad, "x");
    StartPeer();
    StartClient(Account(true));
    ASSERT_TRUE(WaitTrace("LIST 0", 3));
    fs::remove(m_sCamera + "/" + bad);
    const std::string skipped = "Skipped a file with an unusable name: " + bad;
    ASSERT_TRUE(WaitCount(
        [&](const CServerEvent& e) { return e.code == kEventTrace && e.text.rfind(skipped + " (", 0) == 0; }, 1));
    m_client->Stop();
    m_queue.Drain();

    int listings = 0;
    std::vector<std::pair<int, std::string>> faults;
    for (const auto& e : m_queue.History()) {
        if (e.code == kEventTrace && e.traceLevel <= ftpclient::kLevelWarning)
            faults.emplace_back(e.traceLevel, e.text);
        else if (faults.size() < 2 && IsTrace(e, "LIST 0"))
            ++listings;
    }
    EXPECT_EQ(faults,
              (std::vector<std::pair<int, std::string>>{{ftpclient::kLevelWarning, skipped},
                                                        {ftpclient::kLevelWarning, RunOf(skipped, listings)}}));
    EXPECT_TRUE(Received().empty());
}

// vsftpd's anonymous login takes any password, so only pyftpdlib can refuse one.
class FtpClientLoginTest : public FtpClientTest {};

// The refused login is tried again every cycle, and said once with how often it came: two refusals
// (the camera makes each wait), then the camera stops answering the ping.
TEST_P(FtpClientLoginTest, WrongPasswordIsSaidOnceWithHowOftenItWasRefused)
{
    PutFiles(1);
    StartPeer();
    CUser account = Account(true);
    account.m_sPassword = "wrong";
    ScriptedPings pings({true, true, false}, 3);
    m_client = CFTPClientThread::CreateForAccount(account, &m_queue);
    m_client->Session().SetPinger(pings.Pinger());
    ASSERT_TRUE(m_client->Start());
    ASSERT_TRUE(pings.WaitReached());
    m_client->Stop();
    m_queue.Drain();
    const auto faults = Faults(m_queue.History());
    ASSERT_GE(faults.size(), 3u);
    const std::vector<std::pair<int, std::string>> first(faults.begin(), faults.begin() + 3);
    EXPECT_EQ(first,
              (std::vector<std::pair<int, std::string>>{
                  {ftpclient::kLevelError, ftpclient::kTraceLoginFailed},
                  {ftpclient::kLevelWarning, RunOf(ftpclient::kTraceLoginFailed, 2)},
                  {ftpclient::kLevelError, "Cannot reach server 127.0.0.1: it does not answer the ping."}}));
    EXPECT_TRUE(Received().empty());
    EXPECT_TRUE(fs::exists(m_sCamera + "/img_00.jpg"));
}

// A camera that comes back after missed tries: the login says how often it was missed, then fetches.
TEST_P(FtpClientLoginTest, CameraBackAfterMissedTriesSaysHowOftenBeforeItsLogin)
{
    PutFiles(1);
    StartPeer();
    ScriptedPings pings({false, false, false, true}, 0);
    m_client = CFTPClientThread::CreateForAccount(Account(false), &m_queue);
    m_client->Session().SetPinger(pings.Pinger());
    ASSERT_TRUE(m_client->Start());
    ASSERT_TRUE(WaitReceived({"img_00.jpg"}, 1));
    m_client->Stop();
    const std::string missed = "Cannot reach server 127.0.0.1: it does not answer the ping.";
    std::vector<std::string> seen;
    for (const auto& e : m_queue.History())
        if (e.code == kEventTrace && (e.text.rfind("Cannot", 0) == 0 || e.text == ftpclient::kTraceLoggedIn))
            seen.push_back(e.text);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 3),
              (std::vector<std::string>{missed, RunOf(missed, 3), ftpclient::kTraceLoggedIn}));
    EXPECT_EQ(CountTraces(missed), 1);
}

INSTANTIATE_TEST_SUITE_P(Pyftpdlib, FtpClientLoginTest,
                         ::testing::Values(PeerCase {FtpPeerKind::Pyftpdlib, true}), CaseName);

TEST_P(FtpClientTest, DownloadAcrossTheFullHourGoesToTheNextHourFolder)
{
    const auto files = PutFiles(2);
    StartPeer();
    const std::time_t start = std::time(nullptr);
    std::atomic<std::time_t> now {start};
    CUser account = Account(true, 1000);
    m_client = CFTPClientThread::CreateForAccount(account, &m_queue);
    CFtpClientConfig config = m_client->Session().Config();
    config.remoteRoot = m_sRemoteRoot;
    m_client->Session().UpdateConfig(config);
    m_client->SetClock([&now] { return now.load(); });
    ASSERT_TRUE(m_client->Start());
    ASSERT_TRUE(WaitReceived({"img_00.jpg"}, 1));
    now = start + 3600;  // the next file waits a whole second: it falls after this
    ASSERT_TRUE(WaitReceived({"img_01.xml"}, 1));
    m_client->Stop();
    const auto received = Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].folder, m_sHome + "/" + HourFolder(start));
    EXPECT_EQ(received[1].folder, m_sHome + "/" + HourFolder(start + 3600));
    EXPECT_EQ(ReadAll(received[1].folder + "img_01.xml"), files.at("img_01.xml"));
}

TEST_P(FtpClientTest, ServerStoppedMidCycleLogsInAgainAndResumes)
{
    const auto files = PutFiles(25);
    StartPeer();
    const int port = m_peer.Port();
    StartClient(Account(true, 100));
    ASSERT_TRUE(WaitReceived({"img_00.jpg"}, 1));
    m_peer.Stop();
    // Either a download or the next login finds the camera gone, depending on where the cycle was.
    ASSERT_TRUE(WaitCount(
        [](const CServerEvent& e) {
            return e.code == kEventTrace &&
                (e.text.rfind("Failed to download", 0) == 0 ||
                 e.text.rfind(ftpclient::kTraceConnectFailedStart, 0) == 0);
        },
        1));
    StartPeer({}, port);
    std::vector<std::string> names;
    for (const auto& f : files)
        names.push_back(f.first);
    ASSERT_TRUE(WaitReceived(names, 1, 60s));
    m_client->Stop();
    ExpectLocalCopies(files);
}

INSTANTIATE_TEST_SUITE_P(Peers, FtpClientTest,
                         ::testing::Values(PeerCase {FtpPeerKind::Pyftpdlib, true},
                                           PeerCase {FtpPeerKind::Pyftpdlib, false},
                                           PeerCase {FtpPeerKind::Vsftpd, true}, PeerCase {FtpPeerKind::Vsftpd, false}),
                         CaseName);

// A camera that accepts RETR and then never answers: the download gives up on its own.
TEST(FtpClientSessionTest, StalledRetrFailsWithTimeOut)
{
    SKIP_UNLESS_PEER_READY(FtpPeerKind::Pyftpdlib);
    if (!CIcmpPing().IsReady())
        GTEST_SKIP() << kNoIcmp;
    // Root and work folder in one scratch folder, removed however the test ends.
    const testpaths::ScratchFolder scratch("pdstall.");
    ASSERT_FALSE(scratch.Path().empty());
    const std::string temp = scratch.Path() + "/root";
    fs::create_directories(temp);
    WriteAll(temp + "/stall.jpg", Bytes(4000, 1));
    WriteAll(temp + "/ok.jpg", Bytes(4000, 2));
    CFtpPeerServer peer;
    CFtpPeerOptions options;
    options.root = temp;
    options.workDir = scratch.Path() + "/work";  // beside the root, not in it
    options.user = "cam1";
    options.password = kPassword;
    options.stallRetrName = "stall.jpg";
    std::string error;
    ASSERT_TRUE(peer.Start(FtpPeerKind::Pyftpdlib, options, error)) << error;

    CFtpClientSession session;
    session.OpenInternetSession();
    CFtpClientConfig config;
    config.host = "127.0.0.1";
    config.port = peer.Port();
    config.user = "cam1";
    config.password = kPassword;
    config.passive = true;
    session.UpdateConfig(config);
    ASSERT_TRUE(session.Connect());
    fs::create_directories(temp + "/local");
    CFtpTransferItem item;
    item.localFolder = temp + "/local/";
    item.localName = item.remoteName = "stall.jpg";
    EXPECT_FALSE(session.Download(item, false));
    EXPECT_EQ(session.LastError(), ftpclient::kErrorTimeout);
    EXPECT_FALSE(fs::exists(temp + "/local/stall.jpg"));
    // The next file is fetched (over a new connection if the stalled one had to go).
    if (!session.QueryCurrentDirectory()) {
        session.Disconnect();
        ASSERT_TRUE(session.Connect());
    }
    item.localName = item.remoteName = "ok.jpg";
    EXPECT_TRUE(session.Download(item, false));
    EXPECT_EQ(ReadAll(temp + "/local/ok.jpg"), Bytes(4000, 2));
    session.CloseInternetSession();
    peer.Stop();
}

TEST(FtpClientSessionTest, HostThatIsAUrlOrUnreachableFailsTheCheck)
{
    CFtpClientSession session;
    session.OpenInternetSession();
    session.SetPinger([](const std::string&) { return true; });
    for (const char* host : {"ftp://127.0.0.1", "http://127.0.0.1:80/x"}) {
        CFtpClientConfig config;
        config.host = host;
        session.UpdateConfig(config);
        EXPECT_FALSE(session.Connect()) << host;
        EXPECT_FALSE(session.IsConnected()) << host;
    }
    session.SetPinger([](const std::string&) { return false; });
    CFtpClientConfig config;
    config.host = "127.0.0.1";
    session.UpdateConfig(config);
    EXPECT_FALSE(session.CheckServer());
}

// A camera that was never reached reads differently from one that refused the login: the operator
// looks for a cable or a wrong address in the one case and for a password in the other.
TEST(FtpClientThreadTest, UnreachableCameraIsNotReportedAsAFailedLogin)
{
    const int closedPort = testpaths::FreeLoopbackPort();
    struct Case {
        const char* host;
        bool pingAnswers;
        std::string trace;
    };
    const Case cases[] = {
        {"127.0.0.1", true,
         "Cannot connect to server 127.0.0.1:" + std::to_string(closedPort) + ": connection refused."},
        {"127.0.0.1", false, "Cannot reach server 127.0.0.1: it does not answer the ping."},
        {"ftp://127.0.0.1", true, "Cannot connect to server: the address ftp://127.0.0.1 is not usable."},
    };
    const testpaths::ScratchFolder scratch("pdrefused.");
    for (const Case& c : cases) {
        const CUser account = CameraAccount(scratch.Path(), c.host, closedPort, 100000);  // one cycle is enough
        CEventQueue queue;
        auto client = CFTPClientThread::CreateForAccount(account, &queue);
        client->Session().SetPinger([&c](const std::string&) { return c.pingAnswers; });
        ASSERT_TRUE(client->Start());
        bool failed = false;
        for (const auto deadline = std::chrono::steady_clock::now() + kEventWait;
             !failed && std::chrono::steady_clock::now() < deadline;) {
            queue.WaitForPending(1s);
            queue.Drain();
            for (const auto& e : queue.History())
                failed = failed || (e.code == kEventTrace && e.traceLevel == ftpclient::kLevelError);
        }
        client->Stop();
        std::vector<std::string> errors;
        for (const auto& e : queue.History())
            if (e.code == kEventTrace && e.traceLevel == ftpclient::kLevelError)
                errors.push_back(e.text);
        EXPECT_EQ(errors, std::vector<std::string>{c.trace}) << c.host << " ping " << c.pingAnswers;
    }
}

// A camera that stays away is tried again at every loop time; its failure is said when its reason
// changes and when the client stops, each time with how often the one before came in a row.
TEST(FtpClientThreadTest, RepeatedFailureIsSaidWhenItsReasonChangesWithItsCount)
{
    const int closedPort = testpaths::FreeLoopbackPort();
    const testpaths::ScratchFolder scratch("pdrepeat.");
    const CUser account = CameraAccount(scratch.Path(), "127.0.0.1", closedPort, 0);
    // Five refused connections, three tries without a ping answer, three refused again, then no
    // answer until the stop.
    ScriptedPings pings({true, true, true, true, true, false, false, false, true, true, true, false}, 14);
    CEventQueue queue;
    auto client = CFTPClientThread::CreateForAccount(account, &queue);
    client->Session().SetPinger(pings.Pinger());
    ASSERT_TRUE(client->Start());
    ASSERT_TRUE(pings.WaitReached());
    client->Stop();
    queue.Drain();
    const std::string refused =
        "Cannot connect to server 127.0.0.1:" + std::to_string(closedPort) + ": connection refused.";
    const std::string noPing = "Cannot reach server 127.0.0.1: it does not answer the ping.";
    constexpr int kError = ftpclient::kLevelError, kWarning = ftpclient::kLevelWarning;
    EXPECT_EQ(Faults(queue.History()),
              (std::vector<std::pair<int, std::string>>{
                  {kError, refused},
                  {kWarning, RunOf(refused, 5)},
                  {kError, noPing},
                  {kWarning, RunOf(noPing, 3)},
                  {kError, refused},
                  {kWarning, RunOf(refused, 3)},
                  {kError, noPing},
                  {kWarning, RunOf(noPing, pings.Calls() - 11)},
              }));
}
