/*
 * Runs a device link over an IPv4 TCP client socket. Initialise parses "address:port", Create
 * opens the socket with a large receive buffer, and Connect starts a non-blocking connect, waiting
 * either on the request timer while the GUI keeps running or on the steady clock. Write first
 * hands any stale input to the callbacks through Reset, then sends; the Read variants pull bytes
 * through Receive into the fixed receive array and pass them to the receive callback. Failures
 * leave an errno value in m_nLastError, and CallError_CB turns it into text, closes the socket and
 * reports it, so after a reported error m_nSocket is -1 until the next Initialise.
 */
#include "devicelink/CTCPIPConnection.h"

#include "core/EwPtrArrays.h"
#include "core/InitMgr.h"
#include "devicelink/LinkConstants.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kMaxPort = 65535;
constexpr int kConnectSliceMs = 10;

// The port as a plain decimal number 1..65535, else 0.
int parsePort(const GwString& text)
{
    // The length test comes before toInt, so six or more digits never reach the conversion.
    if (text.isEmpty() || text.length() > 5)
        return 0;
    for (int i = 0; i < text.length(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return 0;
    const int port = text.toInt();
    // For example, "502" gives 502, while "70000" passes the digit check and is refused here, as
    // is "0".
    return port >= 1 && port <= kMaxPort ? port : 0;
}

bool setBlocking(int fd, bool blocking)
{
    // Only O_NONBLOCK is changed; the other status flags are written back as read. False when
    // either fcntl call fails, with errno left from that call.
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0)
        return false;
    return ::fcntl(fd, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK)) == 0;
}

// Whether the socket becomes ready for the events within the wait; errno set on failure.
int waitFor(int fd, short events, int timeoutMs)
{
    // Returns poll's result: above 0 when ready, 0 on time-out, negative on error. poll also
    // reports POLLERR and POLLHUP unasked, so "ready" can mean a failed socket, which callers then
    // find through SO_ERROR or recv.
    pollfd p{fd, events, 0};
    int result;
    do {
        // After an EINTR the full timeout starts again, so a wait that signals interrupt can last
        // longer than timeoutMs.
        result = ::poll(&p, 1, timeoutMs);
    } while (result < 0 && errno == EINTR);
    return result;
}

}  // namespace

CTCPIPConnection::CTCPIPConnection(GwCore* frame, CDevCallback error, CDevCallback receive, CDevCallback send)
    : CDevConnection(frame, error, receive, send)
{
    // The qualified call binds to this class's Construct, which only marks the socket as closed.
    CTCPIPConnection::Construct();
}

CTCPIPConnection::~CTCPIPConnection()
{
    Close();
}

bool CTCPIPConnection::Construct()
{
    m_nSocket = -1;
    return true;
}

// ---- errors

GwString CTCPIPConnection::TranslateWSAError(int code)
{
    switch (code) {
    case EADDRNOTAVAIL:
        return "Server address is not available";
    case ECONNABORTED:
        return "Connection aborted";
    case ECONNRESET:
    case EPIPE:
        return "Connection closed by server";
    case ETIMEDOUT:
        return "Connection timeout. Server did not respond";
    case ECONNREFUSED:
        return "Server refused connection";
    default:
        // Codes not listed above get the fixed prefix plus the number.
        return devlink::kTcpUnknownError + GwString::number(code);
    }
}

bool CTCPIPConnection::CallError_CB(const GwString& text)
{
    // The peer closure is noted before m_nLastError is cleared below.
    if (m_nLastError == ECONNRESET || m_nLastError == EPIPE)
        NotePeerClosed();
    // The message is built before the code is cleared, because TranslateWSAError reads it.
    const GwString message = text + " : " + TranslateWSAError(m_nLastError);
    m_nLastError = 0;
    // Closing before the base callback means its handler already sees IsConnected() as false.
    Close();
    return CDevConnection::CallError_CB(message);
}

// ---- socket

bool CTCPIPConnection::Create(int type)
{
    // SOCK_CLOEXEC keeps the descriptor out of any child processes.
    m_nSocket = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (m_nSocket < 0) {
        m_nLastError = errno;
        CallError_CB(devlink::kTcpCreateFailed);
        return false;
    }
    const int size = devlink::kTcpSocketBuffer;
    // The receive buffer is requested at kTcpSocketBuffer bytes; a refusal is reported, which also
    // closes the new socket.
    if (::setsockopt(m_nSocket, SOL_SOCKET, SO_RCVBUF, &size, sizeof size) != 0) {
        m_nLastError = errno;
        CallError_CB(devlink::kTcpSockOptFailed);
        return false;
    }
    return true;
}

bool CTCPIPConnection::Connect(const sockaddr_in& address)
{
    if (m_nSocket < 0)
        return false;
    RequestScope scope(*this);
    // Non-blocking, so connect returns EINPROGRESS at once instead of holding the caller until the
    // device answers.
    if (!setBlocking(m_nSocket, false)) {
        m_nLastError = errno;
        return false;
    }
    bool connected = false;
    if (::connect(m_nSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        connected = true;
    else if (errno == EINPROGRESS || errno == EINTR)
        connected = WaitConnected();
    else
        m_nLastError = errno;
    if (!scope)
        return false;
    if (!connected) {
        // A refused or unreachable device is no connection (false, not a link that seems open);
        // requests would only run into time-outs.
        const int error = m_nLastError;
        // Close can fail and report, which clears m_nLastError, so the connect error is saved and
        // restored around it.
        Close();
        m_nLastError = error;
        return false;
    }
    // Back to blocking for later use; the result is not checked, and Send and Receive poll before
    // each call anyway.
    setBlocking(m_nSocket, true);
    return true;
}

bool CTCPIPConnection::WaitConnected()
{
    SynchronScope synchron(*this);
    // The connect waits up to the standard request time-out, or 2000 ms when no init manager
    // exists.
    const std::uint32_t limit = gb_InitMgr ? gb_InitMgr->TimeoutStandard() : 2000u;
    // Without a frame there is no kit timer: the wait then runs against the steady clock.
    const bool timed = synchron.active() && StartRequestTimer(limit);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit);
    for (;;) {
        // With the request timer running, each poll checks without waiting and EmulateMultitask
        // runs between checks. Otherwise each poll waits up to 10 ms until the deadline.
        const int ready = waitFor(m_nSocket, POLLOUT, timed ? 0 : kConnectSliceMs);
        if (ready < 0) {
            m_nLastError = errno;
            break;
        }
        // POLLOUT means the connect has finished, either way; SO_ERROR gives its outcome, for
        // example ECONNREFUSED when nothing listens on the port.
        if (ready > 0) {
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(m_nSocket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
            m_nLastError = error;
            StopRequestTimer();
            return error == 0;
        }
        if (timed) {
            EmulateMultitask();
            // A pending delete also ends the wait, so the loop stops when the object is about to
            // be destroyed.
            if (TimeoutReached() || DeletePending())
                break;
        } else if (std::chrono::steady_clock::now() >= deadline) {
            break;
        }
    }
    // A wait that simply ran out has no errno, so ETIMEDOUT is set and the report reads as a
    // connection time-out.
    if (m_nLastError == 0)
        m_nLastError = ETIMEDOUT;
    StopRequestTimer();
    return false;
}

int CTCPIPConnection::Send(const char* bytes, int count, int timeoutSeconds)
{
    if (m_nSocket < 0)
        return 0;
    int sent = 0;
    bool failed = false;
    while (sent < count) {
        // Each wait for write space gets the full timeout. Write passes 1 second, so a slow device
        // can take one second per chunk.
        const int ready = waitFor(m_nSocket, POLLOUT, timeoutSeconds * 1000);
        if (ready <= 0) {
            m_nLastError = ready < 0 ? errno : ETIMEDOUT;
            break;
        }
        // Never blocks beyond the wait above: a device that stops reading cannot hold the GUI.
        const ssize_t n = ::send(m_nSocket, bytes + sent, static_cast<size_t>(count - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            // EAGAIN means the buffer filled again after the poll; the loop waits once more and
            // retries.
            if (errno == EINTR || errno == EAGAIN)
                continue;
            m_nLastError = errno;
            failed = true;
            break;
        }
        sent += static_cast<int>(n);
    }
    if (failed)
        CallError_CB(devlink::kTcpSendError);
    // This is reported whenever the loop stopped short, including right after the send error
    // above.
    if (sent != count)
        CallError_CB(devlink::kTcpTooLittle);
    return sent;
}

int CTCPIPConnection::Receive(char* buffer, int size, int timeoutMs)
{
    if (m_nSocket < 0) {
        // A closed link has nothing to read; the GUI still runs, so a request's time-out can end it.
        EmulateMultitask();
        return 0;
    }
    // With timeoutMs 0 this only checks whether data is already there.
    const int ready = waitFor(m_nSocket, POLLIN, timeoutMs);
    if (ready < 0) {
        m_nLastError = errno;
        return -1;
    }
    if (ready == 0) {
        EmulateMultitask();
        return 0;
    }
    ssize_t n;
    do {
        n = ::recv(m_nSocket, buffer, static_cast<size_t>(size), 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        // EAGAIN after a ready poll counts as nothing received, not as an error.
        if (errno == EAGAIN)
            return 0;
        m_nLastError = errno;
        return -1;
    }
    // A zero-byte read into a non-empty buffer after a ready poll is an orderly shutdown.
    // ECONNRESET makes CallError_CB note the peer as closed.
    if (n == 0 && size > 0) {
        // Readable with nothing to read: the device closed the connection.
        m_nLastError = ECONNRESET;
        return -1;
    }
    return static_cast<int>(n);
}

void CTCPIPConnection::Close()
{
    if (m_nSocket < 0)
        return;
    const int fd = m_nSocket;
    // The socket is marked closed before close() runs, so a close failure that reports through
    // CallError_CB re-enters Close and returns at once.
    m_nSocket = -1;
    if (::close(fd) != 0) {
        m_nLastError = errno;
        CallError_CB(devlink::kTcpCloseFailed);
    }
}

GwString CTCPIPConnection::ReceivedText(int count) const
{
    // count comes from a Receive into m_aReceive, so it stays within the array; 0 gives an empty
    // text.
    return GwString(m_aReceive.data(), count);
}

// ---- the link

bool CTCPIPConnection::TryReRead()
{
    return true;
}

int CTCPIPConnection::ConnectionType() const
{
    return devlink::kConnectionTcpIp;
}

bool CTCPIPConnection::Initialise(const GwString& parameters)
{
    RequestScope scope(*this);
    if (!scope)
        return false;
    ClearError();
    const int colon = parameters.find(':');
    const GwString address = colon < 0 ? parameters : parameters.left(colon);
    GwString rest = colon < 0 ? GwString() : parameters.mid(colon + 1);
    const int next = rest.find(':');
    if (next >= 0)
        rest.truncate(next);

    sockaddr_in target{};
    target.sin_family = AF_INET;
    const int port = parsePort(rest);
    // inet_pton accepts only dotted IPv4, so host names are refused as invalid addresses.
    if (port == 0 || ::inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1) {
        Close();
        m_nLastError = EINVAL;
        CallError_CB(GwString(devlink::kTcpBadAddress) + " \"" + parameters + "\"");
        return false;
    }
    target.sin_port = htons(static_cast<std::uint16_t>(port));

    // Any earlier socket is closed first, so calling Initialise again replaces the connection.
    Close();
    if (!Create(SOCK_STREAM))
        return false;
    return Connect(target);
}

int CTCPIPConnection::AsyncReceive()
{
    RequestScope scope(*this);
    if (!scope)
        return 0;
    // Gives 1 even when nothing arrived; 0 means the scope failed or a receive error was reported.
    return ReceiveAndHandOn() < 0 ? 0 : 1;
}

int CTCPIPConnection::ReceiveAndHandOn()
{
    // Zero wait: only what has already arrived. An empty read still reaches the receive callback
    // as an empty text.
    const int n = Receive(m_aReceive.data(), static_cast<int>(m_aReceive.size()), 0);
    if (n < 0) {
        CallError_CB(devlink::kTcpReceiveError);
        return n;
    }
    CallReceive_CB(ReceivedText(n));
    return n;
}

int CTCPIPConnection::PendingBytes() const
{
    int pending = 0;
    // A closed socket or a failing ioctl counts as nothing pending.
    if (m_nSocket < 0 || ::ioctl(m_nSocket, FIONREAD, &pending) != 0)
        return 0;
    return pending;
}

GwString CTCPIPConnection::Read()
{
    RequestScope scope(*this);
    if (!scope)
        return GwString();
    SynchronScope synchron(*this);
    // Capping at kMaxTimerPeriodMs keeps the unsigned timeout positive as an int.
    const int wait = static_cast<int>(std::min<std::uint32_t>(Timeout(), devlink::kMaxTimerPeriodMs));
    // One receive of at most the array's size. A reply spread over several segments may take
    // several reads.
    const int n = Receive(m_aReceive.data(), static_cast<int>(m_aReceive.size()), wait);
    if (n < 0) {
        CallError_CB(devlink::kTcpReceiveError);
        return GwString();
    }
    const GwString text = ReceivedText(n);
    CallReceive_CB(text);
    return text;
}

GwString CTCPIPConnection::ReadFramed()
{
    if (!GetFramed())
        return Read();
    RequestScope scope(*this);
    if (!scope)
        return GwString();
    SynchronScope synchron(*this);
    // A framed read needs an active synchronous scope and a running request timer; otherwise it
    // returns empty.
    if (!synchron.active() || !StartRequestTimer())
        return GwString();
    m_sBuffer.clear();
    bool complete = false;
    bool overflow = false;
    while (!complete && !TimeoutReached()) {
        char byte = 0;
        // One byte per call with zero wait; while nothing arrives, Receive runs EmulateMultitask
        // until the timer ends the loop.
        const int n = Receive(&byte, 1, 0);
        if (n < 0) {
            StopRequestTimer();
            CallError_CB(devlink::kTcpReceiveError);
            return GwString();
        }
        if (n == 0)
            continue;
        const auto value = static_cast<std::uint8_t>(byte);
        if (value == GetStopRx()) {
            complete = true;
        } else if (value == GetStartRx()) {
            m_sBuffer.clear();
            overflow = false;
        } else if (!overflow) {
            m_sBuffer += byte;
            // At kMaxFramedTelegram characters the text is dropped and later bytes are ignored
            // until a start byte restarts the telegram or a stop byte ends the read.
            if (m_sBuffer.length() >= devlink::kMaxFramedTelegram) {
                m_sBuffer.clear();
                overflow = true;
            }
        }
    }
    StopRequestTimer();
    if (overflow) {
        ReportOverflow();
        return GwString();
    }
    // A time-out before the stop byte returns whatever was gathered so far.
    const GwString telegram = m_sBuffer;
    m_sBuffer.clear();
    if (!telegram.isEmpty())
        CallReceive_CB(GwString(static_cast<char>(GetStartRx())) + telegram + GwString(static_cast<char>(GetStopRx())));
    return telegram;
}

int CTCPIPConnection::ReadBinary(std::uint8_t* buffer, int count)
{
    if (!buffer || count <= 0)
        return 0;
    RequestScope scope(*this);
    if (!scope)
        return 0;
    SynchronScope synchron(*this);
    if (!synchron.active() || !StartRequestTimer())
        return 0;
    int received = 0;
    // Gathers until count bytes are in or the request timer runs out; a time-out returns fewer
    // bytes. Nothing goes to the receive callback.
    while (received < count && !TimeoutReached()) {
        const int n = Receive(reinterpret_cast<char*>(buffer) + received, count - received, 0);
        if (n < 0) {
            StopRequestTimer();
            CallError_CB(devlink::kTcpReceiveError);
            return -1;
        }
        received += n;
        if (n > 0)
            EmulateMultitask();
    }
    StopRequestTimer();
    return received;
}

void CTCPIPConnection::Write(const GwString& text)
{
    RequestScope scope(*this);
    if (!scope)
        return;
    // Input left in the socket goes to the callbacks first, so it is not taken as the reply to
    // this request.
    Reset();
    // Checked again because Reset's receive may have reported an error, and reporting closes the
    // socket.
    if (!scope || m_nSocket < 0)
        return;
    // kSendWaitMs / 1000 gives 1 second per wait. The send callback runs only when every byte went
    // out.
    if (Send(text.c_str(), text.length(), devlink::kSendWaitMs / 1000) == text.length())
        CallSend_CB(text);
}

GwString CTCPIPConnection::PackData(GwString& data)
{
    // Unframed data goes out exactly as given.
    return GetFramed() ? CDevConnection::PackData(data) : data;
}

void CTCPIPConnection::WriteFramed(const GwString& text)
{
    // A copy, because PackData takes its argument by reference and the caller's text must stay as
    // given.
    GwString copy = text;
    if (GetFramed())
        PackData(copy);
    Write(copy);
}

GwString CTCPIPConnection::WriteReadFramed(const GwString& text)
{
    RequestScope scope(*this);
    if (!GetFramed()) {
        Write(text);
        return scope ? Read() : GwString();
    }
    WriteFramed(text);
    return scope ? ReadFramed() : GwString();
}

bool CTCPIPConnection::Reset()
{
    RequestScope scope(*this);
    // All that has arrived goes to the callbacks, not one buffer full of it: a rest left in the
    // socket would be read as the reply to the request that follows. What arrives meanwhile stays.
    int pending = PendingBytes();
    // Each pass hands on up to one array full (8192 bytes). For 20000 pending bytes that is 8192,
    // 8192 and 3616. Reading more than was counted drives pending negative and stops the loop.
    while (scope) {
        const int n = ReceiveAndHandOn();
        pending -= n;
        if (n <= 0 || pending <= 0)
            break;
    }
    // Also drops any partial framed telegram.
    m_sBuffer.clear();
    return true;
}

// ---- local addresses

int CTCPIPConnection::DetectLocalIP(DynGwStringPtrArray*& list)
{
    if (!list)
        return 0;
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0)
        return 0;
    int added = 0;
    // Every IPv4 interface that is up is taken, loopback included. Entries already in the list
    // stay, and a getifaddrs failure adds nothing.
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) {
            list->appendString(text);
            ++added;
        }
    }
    ::freeifaddrs(interfaces);
    return added;
}
