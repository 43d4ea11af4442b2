/*
 * Wraps the socket calls the FTP server needs: reading either end's IPv4 address, sending a whole
 * buffer through a non-blocking socket within one deadline, switching a descriptor to
 * non-blocking, and fixing the receive buffer size.
 */
#include "imagetransfer/server/SocketHandle.h"

#include "imagetransfer/server/FtpConstants.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace sockets {

namespace {
std::string Format(const sockaddr_in& addr, unsigned* port)
{
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
    if (port)
        *port = ntohs(addr.sin_port);
    return text;
}

// getsockname or getpeername.
using AddressQuery = int (*)(int, sockaddr*, socklen_t*);

// An end of the connection as text, with its port; empty (port 0) when it is not an IPv4 address.
std::string QueryAddress(AddressQuery query, int fd, unsigned* port)
{
    sockaddr_in addr {};
    socklen_t len = sizeof addr;
    // A failed query or any family other than IPv4 gives empty text and port 0.
    if (query(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || addr.sin_family != AF_INET) {
        if (port)
            *port = 0;
        return {};
    }
    return Format(addr, port);
}
}  // namespace

std::string LocalAddress(int fd, unsigned* port)
{
    return QueryAddress(::getsockname, fd, port);
}

std::string PeerAddress(int fd, unsigned* port)
{
    return QueryAddress(::getpeername, fd, port);
}

bool SendAll(int fd, const char* data, std::size_t size, int timeoutMs)
{
    // One deadline covers the whole buffer, not each send, so slow progress still ends after
    // timeoutMs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t sent = 0;
    while (sent < size) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE that would end
        // the process.
        const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p {fd, POLLOUT, 0};
            ::poll(&p, 1, static_cast<int>(left.count()));
            continue;
        }
        // A send of zero bytes or any other error ends the call with false.
        return false;
    }
    return true;
}

void SetNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

bool FixReceiveBuffer(int fd, int settingKb)
{
    constexpr int kMaxKb = 1 << 20;
    if (settingKb <= 0 || settingKb == ftp::kDefaultReceiveBufferKb)
        return true;
    // The cap keeps the byte count within int: 1<<20 KB times 1024 is 2^30 bytes; a setting of
    // 4096 asks for 4194304 bytes.
    const int bytes = std::min(settingKb, kMaxKb) * 1024;
    return ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes) == 0;
}

}  // namespace sockets
