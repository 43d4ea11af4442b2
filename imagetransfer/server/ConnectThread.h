#pragma once
// The thread of one FTP client: greets it, enforces the user limit, runs its control connection and
// data connections in one poll loop, and ends idle or unauthenticated connections.

#include "imagetransfer/server/FtpSession.h"
#include "imagetransfer/server/SocketHandle.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CControlSocket;
class CFTPServer;

class CConnectThread {
public:
    // Thread messages.
    static constexpr int kMsgEndThread = 109;
    static constexpr int kMsgGoingOffline = 111;

    CConnectThread(CFTPServer* server, CFtpSession session, int socketFd, int connectionId);
    ~CConnectThread();
    CConnectThread(const CConnectThread&) = delete;
    CConnectThread& operator=(const CConnectThread&) = delete;

    void Start();
    void PostThreadMessage(int message);
    // Asks the thread to end; true only for the first request, so that a connection already on its
    // way out is not counted again by a later kick.
    bool RequestEnd();
    bool WaitEnded(std::chrono::milliseconds timeout);
    bool HasEnded() const { return m_bEnded; }
    void Join();

    int GetId() const { return m_nId; }
    CFTPServer* GetServer() const { return m_pServer; }
    std::string m_sPeerAddress;
    unsigned m_nPeerPort = 0;

    void RecordActivity();
    // The account the connection logged on as; read by the server's thread when accounts change.
    void SetLoggedOnAccount(const std::string& name);
    std::string GetLoggedOnAccount() const;
    // Readable while thread messages wait; a wait inside a command watches it to stay stoppable.
    int GetWakeFd() const { return m_wake.Get(); }
    void RequestQuit() { m_bQuit = true; }
    // Waits the given time unless the thread is asked to end meanwhile.
    void WaitInterruptible(int milliseconds);

private:
    void Run();
    bool InitInstance();
    void RunLoop();
    void ExitInstance();
    void HandleMessages();
    void IdleCheck();

    CFTPServer* m_pServer;
    const CFtpSession m_session;
    int m_nId;
    CSocketHandle m_handedSocket;
    CSocketHandle m_wake;  // eventfd that breaks the poll for thread messages
    std::unique_ptr<CControlSocket> m_pControl;
    std::thread m_thread;
    std::mutex m_msgLock;
    std::deque<int> m_messages;
    std::condition_variable m_endedCond;
    std::mutex m_endedLock;
    std::atomic<bool> m_bEnded {false};
    std::atomic<bool> m_bEndRequested {false};
    mutable std::mutex m_accountLock;
    std::string m_sLoggedOnAccount;
    bool m_bQuit = false;
    std::atomic<std::int64_t> m_lastActivityMs {0};
    std::chrono::steady_clock::time_point m_connectedAt;
};
