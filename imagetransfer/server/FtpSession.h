#pragma once
// What one connection needs of its server, fixed when the connection is accepted: the settings as they
// stood then, and the parts every connection shares (counters, accounts, records). A connection never
// reads the server's own settings, so a change reaches the connections accepted after it and none sees
// a setting half-written.

#include "imagetransfer/base/ServerNotifier.h"
#include "imagetransfer/base/UserManager.h"
#include "imagetransfer/server/FtpConstants.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

struct CFtpSettings {
    std::string m_sWelcomeMessage = ftp::kDefaultWelcome;
    std::string m_sGoodbyeMessage = ftp::kDefaultGoodbye;
    unsigned m_nStatisticsPeriod = 0;  // ms; 0 posts no statistics
    int m_nPort = ftp::kDefaultPort;
    int m_nTimeout = ftp::kDefaultTimeoutMinutes;
    int m_nReceiveBuffer = ftp::kDefaultReceiveBufferKb;
    unsigned m_nMaxUsers = ftp::kDefaultMaxUsers;
    bool m_bPathSetByServer = false;
    bool m_bDiscardReceivedData = false;  // read by the pull client; the server always writes uploads
    int m_nWriteTimeWarning = 0;
    int m_nForcedWriteDelay = 0;
    std::string m_sBindAddress;           // empty: every local address
    int m_nPasvPortMin = 0;               // 0, 0: any free port for passive data connections
    int m_nPasvPortMax = 0;
    int m_nLoginTimeoutSec = ftp::kDefaultLoginTimeoutSec;
    int m_nLoginFailDelayMs = ftp::kDefaultLoginFailDelayMs;
    int m_nIdleCheckMs = ftp::kDefaultIdleCheckMs;
    int m_nTimeoutUnitSec = 60;           // the time-out counts in minutes
    int m_nDiskFullRestartMs = ftp::kDiskFullRestartMs;
};

struct CServerCounters {
    std::uint64_t bytesSent = 0, bytesReceived = 0, totalConnections = 0, currentConnections = 0, filesSent = 0,
                  filesReceived = 0, sendFailures = 0, transferFailures = 0;
};

// The server's traffic counters, updated by every connection at once.
class CFtpCounters {
public:
    // onDiskFull runs on the connection's thread that found the disk full.
    explicit CFtpCounters(std::function<void()> onDiskFull) : m_onDiskFull(std::move(onDiskFull)) {}
    CFtpCounters(const CFtpCounters&) = delete;
    CFtpCounters& operator=(const CFtpCounters&) = delete;

    void Update(int kind, std::uint64_t value);
    CServerCounters Get() const;

    std::atomic<std::uint64_t> m_nBytesReceived {0}, m_nBytesSent {0}, m_nCurrentConnections {0},
        m_nTotalConnections {0}, m_nFilesSent {0}, m_nFilesReceived {0}, m_nSendFailures {0},
        m_nTransferFailures {0}, m_nFilesReceivedInPeriod {0}, m_nBytesReceivedInPeriod {0};

private:
    std::function<void()> m_onDiskFull;
};

struct CFtpSession {
    CFtpSettings settings;
    CFtpCounters& counters;
    CUserManager& users;
    CServerNotifier& notifier;
};
