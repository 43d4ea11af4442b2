#pragma once
// The FTP server of PictureDrop: one listening socket, one thread per client connection, the server
// settings and the traffic counters. Records go to the consumer through the notifier's queue.

#include "imagetransfer/base/ServerNotifier.h"
#include "imagetransfer/base/UserManager.h"
#include "imagetransfer/server/FtpConstants.h"
#include "imagetransfer/server/FtpSession.h"
#include "imagetransfer/server/SocketHandle.h"

#include <atomic>
#include <chrono>
#include <functional>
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
    // Asks the connection with that id to end (its thread closes it); false when there is none.
    bool KickConnection(int connectionId);
    // Ends every connection logged on as that account (no case): for accounts deleted or renamed
    // while they are connected. Returns how many were asked to end.
    int KickUser(const std::string& userName);
    CServerCounters GetCounters() const;
    // Counter updates from the connections; kind 10 stops the server and restarts it later.
    void UpdateCounter(int kind, std::uint64_t value);

    // The settings a connection gets when it is accepted; the listener takes its own at Start.
    CFtpSettings GetSettings() const;
    void SetSettings(const CFtpSettings& settings);
    void ChangeSettings(const std::function<void(CFtpSettings&)>& change);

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
    // The last report of a run: the counts as they end, and no rates while nothing runs.
    void StoppedStatisticsTick();
    void StopConnections();
    void ReapEnded();
    void Wake();
    void HandleDiskFull();

    mutable std::mutex m_settingsLock;
    CFtpSettings m_settings;
    CFtpSettings m_running;  // the server thread's own copy, taken at Start
    CListenSocket m_listenSocket;
    CUserManager m_userManager;
    CFtpCounters m_counters;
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
};
