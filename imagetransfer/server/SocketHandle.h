#pragma once
// Owns one socket or file descriptor and closes it once.

#include <string>
#include <unistd.h>
#include <utility>

class CSocketHandle {
public:
    CSocketHandle() = default;
    explicit CSocketHandle(int fd) : m_fd(fd) {}
    ~CSocketHandle() { Reset(); }
    CSocketHandle(CSocketHandle&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    CSocketHandle& operator=(CSocketHandle&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    CSocketHandle(const CSocketHandle&) = delete;
    CSocketHandle& operator=(const CSocketHandle&) = delete;

    int Get() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }
    bool IsValid() const { return m_fd >= 0; }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

namespace sockets {
// Dotted address and port of the local or the remote end; empty / 0 when unknown.
std::string LocalAddress(int fd, unsigned* port = nullptr);
std::string PeerAddress(int fd, unsigned* port = nullptr);
// Sends all bytes, waiting for room at most timeoutMs; false on error or time-out.
bool SendAll(int fd, const char* data, std::size_t size, int timeoutMs);
void SetNonBlocking(int fd);
}  // namespace sockets
