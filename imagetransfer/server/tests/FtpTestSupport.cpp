/*
 * Shared helpers for the server tests: a plain loopback control client and a fixture that builds a
 * fresh temporary tree and server for each test. SetUp makes the temporary folder, points the user
 * file at it, sets hashed service credentials and a short delay after failed logins, and hands the
 * server the event queue. A test then adds accounts, calls StartServer, talks through RawClient
 * and reads events back from that queue. TearDown stops the server and detaches it from the queue
 * before destroying it and removing the tree. RawClient keeps unread bytes between calls, so a
 * reply that arrived early is not lost.
 */
#include "FtpTestSupport.h"

#include "imagetransfer/base/PasswordHash.h"

#include <arpa/inet.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ftptest {

std::string CamFtplibClient(const std::string& body)
{
    // The body is appended directly after this prelude, so its lines must be Python at top level.
    // The tests' raw strings begin with a newline, which does no harm there.
    return "import ftplib, sys\n"
           "f = ftplib.FTP()\n"
           "f.connect('127.0.0.1', int(sys.argv[1]), timeout=10)\n"
           "f.login('cam', 'pw')\n"
           + body;
}

// When connect fails the descriptor is closed and set to -1. IsConnected is then false, SendRaw
// does nothing and Reply returns "".
RawClient::RawClient(int port)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect is not fatal here: the test sees it through an empty greeting or a failed
    // Login.
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

RawClient::~RawClient()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// The result of getsockname is not checked. On an unconnected client the zeroed addr stays as it
// is, so the result is 0.
int RawClient::LocalPort() const
{
    sockaddr_in addr {};
    socklen_t len = sizeof addr;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

// send may take only part of the data, so the loop resumes from where it stopped. MSG_NOSIGNAL
// turns a write to a closed peer into an error instead of a SIGPIPE that would end the test
// process. On an error the rest is silently dropped, and the next Reply shows the outcome.
void RawClient::SendRaw(const std::string& bytes)
{
    std::size_t sent = 0;
    while (m_fd >= 0 && sent < bytes.size()) {
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

// Lines split only at CRLF, so a bare LF stays inside a line. Complete lines already buffered are
// returned before the socket is read again, so one recv that brought two replies serves two calls.
// The time left is recomputed on each pass, so the whole call never waits longer than the timeout.
std::string RawClient::Reply(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (const auto end = m_sBuffer.find("\r\n"); end != std::string::npos) {
            std::string line = m_sBuffer.substr(0, end);
            m_sBuffer.erase(0, end + 2);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (m_fd < 0 || m_bClosed || left <= 0)
            return {};
        pollfd p {m_fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            return {};
        char buffer[4096];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        // recv gives 0 on an orderly close and a negative value on an error. Either one marks the
        // client closed, so later calls return at once.
        if (n <= 0) {
            m_bClosed = true;
            return {};
        }
        m_sBuffer.append(buffer, static_cast<std::size_t>(n));
    }
}

// Data that still arrives before the close is kept in m_sBuffer, not thrown away, so a Reply
// afterwards can still return it. If Reply already saw the close, the result is true at once.
bool RawClient::WaitClosed(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!m_bClosed) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p {m_fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            m_bClosed = true;
        else
            m_sBuffer.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// Login reads the greeting first, so it only works on a fresh connection. Any reply beginning "331
// " is accepted for USER, but PASS must give exactly "230 Logged on".
bool RawClient::Login(const std::string& user, const std::string& password)
{
    if (Reply().rfind("220 ", 0) != 0)
        return false;
    if (Command("USER " + user).rfind("331 ", 0) != 0)
        return false;
    return Command("PASS " + password) == "230 Logged on";
}

void ServerFixture::SetUp()
{
    m_sTemp = MakeTempDir();
    // A failed ASSERT here ends SetUp early, and gtest then skips the test body.
    ASSERT_FALSE(m_sTemp.empty());
    m_sRoot = m_sTemp + "/ftproot";
    fs::create_directories(m_sRoot);
    m_server = std::make_unique<CFTPServer>();
    m_server->ChangeSettings([](CFtpSettings& s) {
        s.m_sBindAddress = "127.0.0.1";
        // Port 0 lets the system pick a free port; Port() reads back the one actually used.
        s.m_nPort = 0;
        // A short delay after each failed login keeps tests that try wrong passwords quick.
        s.m_nLoginFailDelayMs = 20;
    });
    // The users file lives in the temporary tree, so each test starts with no accounts from any
    // other test.
    m_server->GetUserManager().SetUsersIniPath(m_sTemp + "/Users.ini");
    CServiceCredentials service;
    service.userHash = passwordhash::Hash("service login");
    service.passwordHash = passwordhash::Hash("service secret");
    m_server->GetUserManager().SetServiceCredentials(service);
    // Create comes after every setting and credential is in place and gives the server the queue
    // that WaitForEvent and Traces read.
    m_server->Create(&m_queue);
}

void ServerFixture::TearDown()
{
    // The server is stopped and detached from m_queue before it is destroyed. m_queue is a member
    // of the fixture and must outlive the server's use of it.
    if (m_server) {
        m_server->Stop();
        m_server->SetTarget(nullptr);
        m_server.reset();
    }
    // The tree is removed last, after the server no longer serves files from it.
    RemoveTree(m_sTemp);
}

std::string ServerFixture::AddAccount(const std::string& name, const std::string& password, Rights rights)
{
    const std::string home = m_sRoot + "/" + name;
    // The home is created on disk before the account refers to it.
    fs::create_directories(home);
    CUser user;
    user.m_sName = name;
    user.SetPassword(password);
    CUserDirectory dir;
    dir.m_sPath = home;
    // The account gets one directory, marked as its home, with each right taken from the Rights
    // fields, all of which default to 1.
    dir.m_bIsHome = 1;
    dir.m_bAllowDownload = rights.download;
    dir.m_bAllowUpload = rights.upload;
    dir.m_bAllowRename = rights.rename;
    dir.m_bAllowDelete = rights.del;
    dir.m_bAllowCreateDir = rights.createDir;
    user.m_directories.push_back(dir);
    // An account with the same name is replaced instead of added twice.
    m_server->GetUserManager().AddOrReplaceUser(user);
    return home;
}

void ServerFixture::StartServer()
{
    // As with any gtest helper, a failed ASSERT here only returns from StartServer. A caller that
    // must not go on checks HasFatalFailure or relies on the later failures.
    ASSERT_TRUE(m_server->Start()) << m_server->GetStartError();
    ASSERT_GT(Port(), 0);
}

bool ServerFixture::WaitForEvent(int code, std::chrono::milliseconds timeout, CServerEvent* out,
                                 const std::function<bool(const CServerEvent&)>& extra)
{
    // An event matches when its code is equal and the optional extra predicate, if one is given,
    // accepts it. The match is written to out when out is given.
    return m_queue.WaitFor([&](const CServerEvent& e) { return e.code == code && (!extra || extra(e)); }, timeout,
                           out);
}

std::vector<CServerEvent> ServerFixture::Traces() const
{
    std::vector<CServerEvent> out;
    // The whole history is copied and filtered to trace events, so repeated calls see the same
    // events plus any newer ones.
    for (auto& e : m_queue.History())
        if (e.code == kEventTrace)
            out.push_back(e);
    return out;
}

}  // namespace ftptest
