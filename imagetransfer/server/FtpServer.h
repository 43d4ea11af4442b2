#pragma once
// The FTP server of PictureDrop: one listening socket, one thread per client connection, the server
// settings and the traffic counters. Records go to the consumer through the notifier's queue.

#include "imagetransfer/server/FtpConstants.h"
#include "imagetransfer/server/ServerNotifier.h"
#include "imagetransfer/server/SocketHandle.h"
#include "imagetransfer/server/UserManager.h"

#include <atomic>
#include <chrono>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CConnectThread;
class CFTPServer;

// The listening socket; accepting runs on the server's own thread.
class CListenSocket {
public:
    bool Create(const std::string& bindAddress, int port, std::string& error);
    void Close() { m_socket.Reset(); }
    int GetFd() const { return m_socket.Get(); }
    int GetPort() const;
    CFTPServer* m_pServer = nullptr;

private:
    CSocketHandle m_socket;
};

struct CServerCounters {
    std::uint64_t bytesSent = 0, bytesReceived = 0, totalConnections = 0, currentConnections = 0, filesSent = 0,
                  filesReceived = 0, sendFailures = 0, transferFailures = 0;
};

class CFTPServer : public CServerNotifier {
public:
    CFTPServer();
    ~CFTPServer() override;

    // Sets the consumer of the records and reads the accounts from Users.ini.
    bool Create(CEventQueue* target);
    bool Start();
    void Stop();
    bool IsRunning() const { return m_bRunning; }
    // The port actually listened on (the configured one, or the one chosen for port 0).
    int GetListeningPort() const { return m_nListeningPort; }
    // Why the last Start failed, for the operator.
    const std::string& GetStartError() const { return m_sStartError; }

    CUserManager& GetUserManager() { return m_userManager; }
    CServerCounters GetCounters() const;
    // Counter updates from the connections; kind 10 stops the server and restarts it later.
    void UpdateCounter(int kind, std::uint64_t value);

    // Settings; written before Start, read by the connections while they run.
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

    // Used by the connection threads.
    unsigned OnClientConnected(CConnectThread* thread);
    void OnClientDisconnected(CConnectThread* thread, const std::string& userName);
    void OnConnectionEnded(CConnectThread* thread, bool loggedOn, const std::string& userName);
    void OnThreadFinished();
    void TraceServer(int level, const std::string& text);

private:
    void ServerLoop();
    void AcceptClient();
    void StatisticsTick();
    void StopConnections();
    void ReapEnded();
    void Wake();
    void HandleDiskFull();

    CListenSocket m_listenSocket;
    CUserManager m_userManager;
    std::mutex m_listLock;
    std::list<std::unique_ptr<CConnectThread>> m_connections;
    std::list<std::unique_ptr<CConnectThread>> m_ended;
    std::thread m_thread;
    CSocketHandle m_wake;
    std::atomic<bool> m_bRunning {false};
    std::atomic<bool> m_bStopRequested {false};
    std::atomic<bool> m_bDiskFull {false};
    std::atomic<int> m_nListeningPort {0};
    std::string m_sStartError;
    int m_nNextConnectionId = 1;

    std::atomic<std::uint64_t> m_nBytesReceived {0}, m_nBytesSent {0}, m_nCurrentConnections {0},
        m_nTotalConnections {0}, m_nFilesSent {0}, m_nFilesReceived {0}, m_nSendFailures {0},
        m_nTransferFailures {0}, m_nFilesReceivedInPeriod {0}, m_nBytesReceivedInPeriod {0};
};
