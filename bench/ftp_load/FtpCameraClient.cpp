#include "bench/ftp_load/FtpCameraClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// kChunk caps one send() call; kMaxReplyBytes caps buffered text that holds no complete line yet.
constexpr std::size_t kChunk = 256 * 1024;
constexpr std::size_t kMaxReplyBytes = 64 * 1024;

double MsSince(CFtpCameraClient::Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(CFtpCameraClient::Clock::now() - start).count();
}

// Clamped at 0: a negative timeout makes poll wait without limit, while 0 makes an expired
// deadline fail at once.
int LeftMs(CFtpCameraClient::Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - CFtpCameraClient::Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

sockaddr_in Loopback(int port)
{
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

// Blocking connect; -1 on failure with errno from the failing call. TCP_NODELAY sends short
// command lines at once instead of holding them under Nagle's algorithm; its result is not
// checked.
int ConnectLoopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const sockaddr_in addr = Loopback(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

}  // namespace

CFtpCameraClient::CFtpCameraClient(std::chrono::milliseconds stepTimeout) : m_timeout(stepTimeout) {}

CFtpCameraClient::~CFtpCameraClient()
{
    Close();
}

// Safe to call repeatedly. Clearing m_sBuffer keeps unread text of an old session out of the next
// session's replies.
void CFtpCameraClient::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_nListener >= 0)
        ::close(m_nListener);
    m_nListener = -1;
    m_sBuffer.clear();
}

// Always false, so callers can write "return Fail(...)".
bool CFtpCameraClient::Fail(const std::string& why)
{
    m_sLastReply = why;
    Close();
    return false;
}

// greetingMs includes the TCP connect and is set only when a full reply arrived. A non-220
// greeting returns false but leaves the socket open.
bool CFtpCameraClient::Connect(int port, double& greetingMs)
{
    Close();
    m_nPort = port;
    const auto start = Clock::now();
    m_fd = ConnectLoopback(port);
    if (m_fd < 0)
        return Fail(std::string("connect: ") + std::strerror(errno));
    if (!ReadReply())
        return false;
    greetingMs = MsSince(start);
    return m_sLastReply.compare(0, 3, "220") == 0;
}

// A 3xx after USER asks for PASS; a 230 straight after USER skips the password. Indexing [0] is in
// range because ReadReply accepts no line shorter than 3 characters.
bool CFtpCameraClient::Login(const std::string& user, const std::string& password, double& loginMs)
{
    const auto start = Clock::now();
    if (!SendLine("USER " + user) || !ReadReply())
        return false;
    if (m_sLastReply[0] == '3' && (!SendLine("PASS " + password) || !ReadReply()))
        return false;
    loginMs = MsSince(start);
    return m_sLastReply.compare(0, 3, "230") == 0;
}

bool CFtpCameraClient::Command(const std::string& line, char expectedClass)
{
    return SendLine(line) && ReadReply() && m_sLastReply[0] == expectedClass;
}

// In passive mode the data socket is connected before STOR. In active mode PORT is sent first and
// the server connects back after its 1xx reply.
bool CFtpCameraClient::Store(const std::string& name, const std::string& bytes, bool passive, double& latencyMs)
{
    int data = -1;
    int listener = -1;
    if (passive)
        data = OpenPassiveData();
    else
        listener = OpenActiveListener();
    if (data < 0 && listener < 0)
        return false;
    // Started after PASV or PORT, so latency covers only STOR, the data and the 226.
    const auto start = Clock::now();
    bool ok = SendLine("STOR " + name) && ReadReply() && m_sLastReply[0] == '1';
    if (ok && !passive) {
        pollfd p {listener, POLLIN, 0};
        // Waits at most one step timeout for the server to connect to the listener.
        if (::poll(&p, 1, static_cast<int>(m_timeout.count())) > 0)
            data = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        ok = data >= 0;
        if (!ok)
            m_sLastReply = "the server did not open the active data connection";
    }
    if (ok)
        ok = SendAll(data, bytes.data(), bytes.size());
    // Closing the accepted data socket marks the end of the file; the listener stays open for the
    // next transfer.
    if (data >= 0)
        ::close(data);
    if (!ok)
        return Fail("STOR " + name + ": " + m_sLastReply);
    if (!ReadReply())
        return false;
    latencyMs = MsSince(start);
    return m_sLastReply.compare(0, 3, "226") == 0;
}

void CFtpCameraClient::Quit()
{
    if (m_fd >= 0 && SendLine("QUIT"))
        ReadReply();
    Close();
}

// Parses the "(h1,h2,h3,h4,p1,p2)" of a 227 reply; the port is p1 × 256 + p2, so (…,195,80) gives
// 49920. Returns -1 after Fail.
int CFtpCameraClient::OpenPassiveData()
{
    if (!SendLine("PASV") || !ReadReply())
        return -1;
    const auto open = m_sLastReply.find('(');
    int h1, h2, h3, h4, p1, p2;
    if (m_sLastReply.compare(0, 3, "227") != 0 || open == std::string::npos ||
        std::sscanf(m_sLastReply.c_str() + open, "(%d,%d,%d,%d,%d,%d)", &h1, &h2, &h3, &h4, &p1, &p2) != 6) {
        Fail("PASV: " + m_sLastReply);
        return -1;
    }
    // Whatever address the reply names, the data goes to loopback.
    const int fd = ConnectLoopback(p1 * 256 + p2);
    if (fd < 0)
        Fail(std::string("data connect: ") + std::strerror(errno));
    return fd;
}

int CFtpCameraClient::OpenActiveListener()
{
    // One listening port for the whole session, as a camera keeps it: a fresh port per transfer
    // would run out of ports while thousands of finished data connections wait out TIME_WAIT.
    if (m_nListener < 0) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr = Loopback(0);
        socklen_t len = sizeof addr;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 1) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            const std::string why = std::strerror(errno);
            if (fd >= 0)
                ::close(fd);
            Fail("active listener: " + why);
            return -1;
        }
        m_nListener = fd;
        m_nListenerPort = ntohs(addr.sin_port);
    }
    // The port is split the same way, so 49920 is sent as ",195,80".
    const int port = m_nListenerPort;
    if (!Command("PORT 127,0,0,1," + std::to_string(port / 256) + "," + std::to_string(port % 256), '2')) {
        Fail("PORT: " + m_sLastReply);
        return -1;
    }
    return m_nListener;
}

// Appends CRLF. If SendAll fails, the || runs Fail, which closes the session and returns false.
bool CFtpCameraClient::SendLine(const std::string& line)
{
    if (m_fd < 0)
        return Fail("not connected");
    const std::string text = line + "\r\n";
    return SendAll(m_fd, text.data(), text.size()) || Fail("send: " + line);
}

// The deadline covers the whole buffer, not each chunk. MSG_NOSIGNAL turns a closed peer into an
// error return instead of SIGPIPE. This sets only m_sLastReply and leaves closing to the caller.
bool CFtpCameraClient::SendAll(int fd, const char* data, std::size_t size)
{
    const auto deadline = Clock::now() + m_timeout;
    std::size_t done = 0;
    while (done < size) {
        pollfd p {fd, POLLOUT, 0};
        if (::poll(&p, 1, LeftMs(deadline)) <= 0) {
            m_sLastReply = "send timed out";
            return false;
        }
        const ssize_t n = ::send(fd, data + done, std::min(kChunk, size - done), MSG_NOSIGNAL);
        if (n <= 0) {
            m_sLastReply = std::string("send: ") + std::strerror(errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A first line such as "230-Hello" opens a multi-line reply, which ends at a line starting "230 ";
// that last line becomes m_sLastReply. A line like "220 Ready", or exactly three characters, is
// complete by itself. The deadline covers the whole reply, not each recv.
bool CFtpCameraClient::ReadReply()
{
    const auto deadline = Clock::now() + m_timeout;
    std::string first;
    for (;;) {
        const auto end = m_sBuffer.find("\r\n");
        if (end != std::string::npos) {
            const std::string line = m_sBuffer.substr(0, end);
            m_sBuffer.erase(0, end + 2);
            if (first.empty()) {
                if (line.size() < 3)
                    return Fail("short reply: " + line);
                first = line;
                if (line.size() == 3 || line[3] != '-') {
                    m_sLastReply = line;
                    return true;
                }
            } else if (line.size() >= 4 && line.compare(0, 3, first, 0, 3) == 0 && line[3] == ' ') {
                m_sLastReply = line;
                return true;
            }
            continue;
        }
        // Checked only when no complete line is buffered, so a long reply made of many short lines
        // passes.
        if (m_sBuffer.size() > kMaxReplyBytes)
            return Fail("reply too long");
        pollfd p {m_fd, POLLIN, 0};
        if (::poll(&p, 1, LeftMs(deadline)) <= 0)
            return Fail("no reply in time");
        char buffer[4096];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        // n == 0 means the peer closed; the message says whether part of a reply was already
        // received.
        if (n <= 0)
            return Fail(first.empty() && m_sBuffer.empty() ? "connection closed" : "connection closed in a reply");
        m_sBuffer.append(buffer, static_cast<std::size_t>(n));
    }
}
