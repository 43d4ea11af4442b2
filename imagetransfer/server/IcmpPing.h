#pragma once
// One ICMP echo to a camera before the pull client connects to it, over an unprivileged ICMP
// datagram socket (or a raw socket where the process may open one).

#include <string>

class CIcmpPing {
public:
    CIcmpPing();
    bool IsReady() const { return m_bReady; }
    // True when the dotted IPv4 address answered within the time-out.
    bool Ping(const std::string& address, int timeoutMs = 1000);

private:
    bool m_bReady = false;
};
