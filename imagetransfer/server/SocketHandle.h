#pragma once
// The FTP server's sockets are owned by the platform's descriptor owner; socket helpers below.

#include "platform/UniqueFd.h"

#include <cstddef>
#include <string>

using CSocketHandle = platform::UniqueFd;

namespace sockets {
// Dotted address and port of the local or the remote end; empty / 0 when unknown.
std::string LocalAddress(int fd, unsigned* port = nullptr);
std::string PeerAddress(int fd, unsigned* port = nullptr);
// Sends all bytes, waiting for room at most timeoutMs; false on error or time-out.
bool SendAll(int fd, const char* data, std::size_t size, int timeoutMs);
void SetNonBlocking(int fd);
// The kernel grows a TCP receive buffer as a transfer needs it, but only while no size was set
// explicitly. The default setting (ftp::kDefaultReceiveBufferKb) keeps that and leaves the socket alone;
// any other size is set here, before listen or connect so that it governs the window offered from the
// start, and then stays fixed. False when the kernel refused it.
bool FixReceiveBuffer(int fd, int settingKb);
}  // namespace sockets
