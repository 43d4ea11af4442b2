/*
 * Runs the FTP server's accept loop on its own thread and keeps the list of connection threads.
 * Start copies the settings into m_running, opens the listening socket and an eventfd that other
 * threads write to wake the loop; ServerLoop polls both, accepts clients into CConnectThread
 * objects, handles a reported full disk, joins ended threads and posts counters each statistics
 * period. A connection thread reports its end through OnConnectionEnded, which moves it from
 * m_connections to m_ended, and ReapEnded joins it later outside the lock. m_listLock guards both
 * lists and m_settingsLock guards m_settings.
 */
#include "imagetransfer/server/FtpServer.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/server/AccountsChanged.h"
#include "imagetransfer/server/ConnectThread.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

bool CListenSocket::Create(const std::string& bindAddress, int port, std::string& error)
{
    // The socket is nonblocking so that AcceptClient can take connections until none is left
    // without blocking.
    CSocketHandle fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.IsValid()) {
        error = std::strerror(errno);
        return false;
    }
    const int one = 1;
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    // Without a bind address the socket listens on every interface; a given address must be an
    // IPv4 literal, the only form inet_pton takes with AF_INET.
    if (!bindAddress.empty() && ::inet_pton(AF_INET, bindAddress.c_str(), &addr.sin_addr) != 1) {
        error = "invalid bind address " + bindAddress;
        return false;
    }
    // The range check comes first, so an out-of-range port is refused without calling bind.
    if (port < 0 || port > 65535 || ::bind(fd.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd.Get(), ftp::kControlListenBacklog) != 0) {
        error = port < 0 || port > 65535 ? std::string("port out of range") : std::string(std::strerror(errno));
        if (errno == EACCES)
            error += " (ports below 1024 need privilege: start with -port:2121 or another port of 1024 or more, "
                     "or grant the program cap_net_bind_service with setcap)";
        return false;
    }
    m_socket = std::move(fd);
    return true;
}

int CListenSocket::GetPort() const
{
    unsigned port = 0;
    // Reads the bound port back, which differs from the configured one when port 0 lets the system
    // choose.
    sockets::LocalAddress(m_socket.Get(), &port);
    return static_cast<int>(port);
}

CFTPServer::CFTPServer()
    : m_counters([this] {
          m_bDiskFull = true;
          Wake();
      })
{
}

CFtpSettings CFTPServer::GetSettings() const
{
    std::lock_guard lock(m_settingsLock);
    return m_settings;
}

void CFTPServer::SetSettings(const CFtpSettings& settings)
{
    std::lock_guard lock(m_settingsLock);
    m_settings = settings;
}

void CFTPServer::ChangeSettings(const std::function<void(CFtpSettings&)>& change)
{
    std::lock_guard lock(m_settingsLock);
    change(m_settings);
}

CFTPServer::~CFTPServer()
{
    // Connections that did not end within Stop's wait are left in m_ended, and joining them here
    // can block until they end.
    Stop();
    std::lock_guard lock(m_listLock);
    for (auto& thread : m_ended)
        thread->Join();
    m_ended.clear();
}

bool CFTPServer::Create(CEventQueue* target)
{
    SetTarget(target);
    // A damaged Users.ini is said at once, where the operator looks: the log and the Server Trace; so
    // are the lines of a person's own that it passed over.
    m_userManager.LoadAtStart();
    if (m_userManager.IsUsersIniDamaged())
        for (const auto& text : UsersIniDamageTraces(m_userManager, true))
            TraceServer(ftp::kLevelError, text);
    for (const auto& text : UsersIniNoteTraces(m_userManager))
        TraceServer(ftp::kLevelWarning, text);
    return true;
}

void CFTPServer::TraceServer(int level, const std::string& text)
{
    PostTrace(-1, ftp::kProgramName, level, level, text);
}

bool CFTPServer::Start()
{
    // During a disk-full pause m_bRunning is false while the loop thread still runs, so the
    // joinable check keeps a second loop from starting then.
    if (m_bRunning || m_thread.joinable())
        return false;
    m_sStartError.clear();
    // The loop works from this copy, so its port, statistics period and restart delay change only
    // at the next Start; sessions read the live settings in AcceptClient.
    m_running = GetSettings();
    if (!m_listenSocket.Create(m_running.m_sBindAddress, m_running.m_nPort, m_sStartError)) {
        PostTraceFormat(-1, ftp::kProgramName, ftp::kLevelError, ftp::kLevelError,
                        "PictureDrop server failed to listen on port %d.", m_running.m_nPort);
        return false;
    }
    // The eventfd is made before the loop thread starts, since both Wake and the loop use it.
    m_wake.Reset(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    m_listenSocket.m_pServer = this;
    // The port actually bound is kept, and the disk-full restart binds this same port again.
    m_nListeningPort = m_listenSocket.GetPort();
    m_bStopRequested = false;
    m_bRunning = true;
    m_thread = std::thread([this] { ServerLoop(); });
    PostTraceFormat(-1, ftp::kProgramName, ftp::kLevelBasic, ftp::kLevelBasic, "Started PictureDrop server on port %d.",
                    m_nListeningPort.load());
    return true;
}

void CFTPServer::Wake()
{
    const std::uint64_t one = 1;
    // Writing 1 adds to the eventfd counter, so several wakes before the loop reads fold into one;
    // before Start the handle is invalid and nothing is written.
    if (m_wake.IsValid())
        [[maybe_unused]] auto n = ::write(m_wake.Get(), &one, sizeof one);
}

void CFTPServer::Stop()
{
    const bool wasRunning = m_thread.joinable();
    if (wasRunning) {
        m_bStopRequested = true;
        Wake();
        // The loop thread is joined before the listener closes and connections are stopped, so no
        // client can be accepted while StopConnections empties the list.
        m_thread.join();
    }
    m_bRunning = false;
    m_listenSocket.Close();
    StopConnections();
    ReapEnded();
    // Final counters are posted only if a loop was actually running.
    if (wasRunning)
        StoppedStatisticsTick();
}

void CFTPServer::ServerLoop()
{
    using clock = std::chrono::steady_clock;
    auto nextTick = clock::now() + std::chrono::milliseconds(m_running.m_nStatisticsPeriod);
    while (!m_bStopRequested) {
        // With a statistics period of 0 the poll waits without a time-out and no tick ever runs.
        int timeout = -1;
        if (m_running.m_nStatisticsPeriod > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(nextTick - clock::now()).count();
            timeout = left > 0 ? static_cast<int>(left) : 0;
        }
        pollfd fds[2] = {{m_wake.Get(), POLLIN, 0}, {m_listenSocket.GetFd(), POLLIN, 0}};
        // After a failed disk-full restart the listener stays closed with a negative fd, and only
        // the wake fd is polled.
        const int count = m_listenSocket.GetFd() >= 0 ? 2 : 1;
        ::poll(fds, static_cast<nfds_t>(count), timeout);
        if (fds[0].revents & POLLIN) {
            std::uint64_t value = 0;
            // Reading the eventfd resets its counter to zero, so the next poll blocks again.
            [[maybe_unused]] auto n = ::read(m_wake.Get(), &value, sizeof value);
        }
        if (m_bStopRequested)
            break;
        if (count == 2 && (fds[1].revents & POLLIN))
            AcceptClient();
        // exchange clears the flag in the same step that reads it, so a report arriving during
        // HandleDiskFull sets it again and is handled on the next pass.
        if (m_bDiskFull.exchange(false))
            HandleDiskFull();
        ReapEnded();
        if (m_running.m_nStatisticsPeriod > 0 && clock::now() >= nextTick) {
            StatisticsTick();
            // nextTick is taken from the time after the tick, so a late pass shifts later ticks
            // rather than firing several to catch up.
            nextTick = clock::now() + std::chrono::milliseconds(m_running.m_nStatisticsPeriod);
        }
    }
}

void CFTPServer::AcceptClient()
{
    for (;;) {
        // accept4 is called until it fails, which on the nonblocking listener happens once the
        // queue is empty, so a burst of clients is taken in one pass.
        const int fd = ::accept4(m_listenSocket.GetFd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // An abort sent as urgent data must arrive whole, with its line end.
        ::setsockopt(fd, SOL_SOCKET, SO_OOBINLINE, &one, sizeof one);
        // Each session gets a copy of the current settings, so a change applies to connections
        // accepted after it.
        CFtpSession session {GetSettings(), m_counters, m_userManager, *this};
        auto thread = std::make_unique<CConnectThread>(this, std::move(session), fd, m_nNextConnectionId++);
        CConnectThread* raw = thread.get();
        {
            std::lock_guard lock(m_listLock);
            // The thread is listed before it starts, so OnConnectionEnded finds it even if it ends
            // at once.
            m_connections.push_back(std::move(thread));
        }
        raw->Start();
    }
}

unsigned CFTPServer::OnClientConnected(CConnectThread* thread)
{
    // Returns the count including this connection, e.g. 3 when two were already open.
    const unsigned current = static_cast<unsigned>(++m_counters.m_nCurrentConnections);
    ++m_counters.m_nTotalConnections;
    PostTraceFormat(thread->GetId(), "", ftp::kLevelInfo, ftp::kLevelInfo, "Client connected: %s:%u",
                    thread->m_sPeerAddress.c_str(), thread->m_nPeerPort);
    return current;
}

void CFTPServer::OnConnectionEnded(CConnectThread* thread, bool loggedOn, const std::string& userName)
{
    // Called from the ending connection thread, which cannot join itself; it is only moved to
    // m_ended here and joined later by ReapEnded.
    std::lock_guard lock(m_listLock);
    if (loggedOn) {
        PostClientDisconnected(thread->GetId(), userName);
        PostTraceFormat(thread->GetId(), userName, ftp::kLevelInfo, ftp::kLevelInfo, "User \"%s\" (%s) logged off",
                        userName.c_str(), thread->m_sPeerAddress.c_str());
    }
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (it->get() == thread) {
            m_ended.push_back(std::move(*it));
            m_connections.erase(it);
            break;
        }
    }
}

void CFTPServer::OnClientDisconnected(CConnectThread* thread, const std::string& userName)
{
    --m_counters.m_nCurrentConnections;
    PostTraceFormat(thread->GetId(), userName, ftp::kLevelInfo, ftp::kLevelInfo, "Client disconnected: %s:%u",
                    thread->m_sPeerAddress.c_str(), thread->m_nPeerPort);
}

void CFTPServer::OnThreadFinished()
{
    Wake();
}

void CFTPServer::ReapEnded()
{
    // Finished threads are moved out under the lock and joined after it is released, so a slow
    // join never holds up the other users of m_listLock.
    std::list<std::unique_ptr<CConnectThread>> done;
    {
        std::lock_guard lock(m_listLock);
        for (auto it = m_ended.begin(); it != m_ended.end();) {
            if ((*it)->HasEnded()) {
                done.push_back(std::move(*it));
                it = m_ended.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& thread : done)
        thread->Join();
}

bool CFTPServer::KickConnection(int connectionId)
{
    std::lock_guard lock(m_listLock);
    for (auto& thread : m_connections) {
        if (thread->GetId() == connectionId && !thread->HasEnded()) {
            thread->RequestEnd();
            return true;
        }
    }
    return false;
}

int CFTPServer::KickUser(const std::string& userName)
{
    int kicked = 0;
    std::lock_guard lock(m_listLock);
    for (auto& thread : m_connections) {
        // Names compare without regard to case, and a match counts only when RequestEnd accepts
        // it.
        if (!thread->HasEnded() && EqualNoCase(thread->GetLoggedOnAccount(), userName) && thread->RequestEnd())
            ++kicked;
    }
    return kicked;
}

void CFTPServer::StopConnections()
{
    for (;;) {
        CConnectThread* thread = nullptr;
        {
            std::lock_guard lock(m_listLock);
            if (m_connections.empty())
                break;
            // Only a pointer is taken and the lock is released before waiting, since the
            // connection's own end path takes m_listLock to remove itself.
            thread = m_connections.front().get();
        }
        thread->PostThreadMessage(CConnectThread::kMsgGoingOffline);
        thread->PostThreadMessage(CConnectThread::kMsgEndThread);
        // A connection still running after kStopWaitMs (5000 ms) is moved to m_ended by hand;
        // without that the loop would take the same front entry forever.
        if (!thread->WaitEnded(std::chrono::milliseconds(ftp::kStopWaitMs))) {
            TraceServer(ftp::kLevelError, "Problem while killing connection.");
            std::lock_guard lock(m_listLock);
            for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
                if (it->get() == thread) {
                    m_ended.push_back(std::move(*it));
                    m_connections.erase(it);
                    break;
                }
            }
        }
    }
}

void CFTPServer::HandleDiskFull()
{
    // The pause runs on the loop thread itself, so no client is accepted until it returns.
    m_bRunning = false;
    m_listenSocket.Close();
    StopConnections();
    ReapEnded();
    StoppedStatisticsTick();
    // Wait for the restart, unless the server is stopped meanwhile.
    pollfd wake {m_wake.Get(), POLLIN, 0};
    // The pause lasts m_nDiskFullRestartMs of the running settings; Stop ends it early by setting
    // m_bStopRequested and waking the fd.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_running.m_nDiskFullRestartMs);
    while (!m_bStopRequested) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        ::poll(&wake, 1, static_cast<int>(left));
        std::uint64_t value = 0;
        // The wake is drained each time so that poll sleeps again for the time left, and ended
        // threads are joined meanwhile.
        [[maybe_unused]] auto n = ::read(m_wake.Get(), &value, sizeof value);
        ReapEnded();
    }
    if (m_bStopRequested)
        return;
    std::string error;
    // Binds the port that was in use before; on failure the listener stays closed until the next
    // Start.
    if (m_listenSocket.Create(m_running.m_sBindAddress, m_nListeningPort, error)) {
        m_bRunning = true;
        PostTraceFormat(-1, ftp::kProgramName, ftp::kLevelBasic, ftp::kLevelBasic,
                        "Started PictureDrop server on port %d.", m_nListeningPort.load());
    } else {
        PostTraceFormat(-1, ftp::kProgramName, ftp::kLevelError, ftp::kLevelError,
                        "PictureDrop server failed to listen on port %d.", m_nListeningPort.load());
    }
}

void CFTPServer::UpdateCounter(int kind, std::uint64_t value)
{
    m_counters.Update(kind, value);
}

CServerCounters CFTPServer::GetCounters() const
{
    return m_counters.Get();
}

void CFTPServer::StatisticsTick()
{
    // Whole seconds: a period below 1000 ms gives 0, and both rates are then posted as 0.
    const std::uint64_t seconds = m_running.m_nStatisticsPeriod / 1000;
    // The byte counts are swapped to 0 as they are read, so each tick posts its own period's
    // bytes; the other counters go out as running totals.
    PostCounter(ftp::kCounterBytesSent, m_counters.m_nBytesSent.exchange(0));
    PostCounter(ftp::kCounterBytesReceived, m_counters.m_nBytesReceived.exchange(0));
    PostCounter(ftp::kCounterTotalConnections, m_counters.m_nTotalConnections);
    PostCounter(ftp::kCounterCurrentConnections, m_counters.m_nCurrentConnections);
    PostCounter(ftp::kCounterFilesSent, m_counters.m_nFilesSent);
    PostCounter(ftp::kCounterFilesReceived, m_counters.m_nFilesReceived);
    PostCounter(ftp::kCounterSendFailures, m_counters.m_nSendFailures);
    PostCounter(ftp::kCounterTransferFailures, m_counters.m_nTransferFailures);
    const std::uint64_t files = m_counters.m_nFilesReceivedInPeriod.exchange(0);
    const std::uint64_t bytes = m_counters.m_nBytesReceivedInPeriod.exchange(0);
    // The file rate is posted ten times over: 30 files in a 60 s period give 30 × 10 / 60 = 5,
    // while 6,000,000 bytes give 100,000 bytes per second.
    PostCounter(ftp::kCounterFilesPerSecond, seconds ? static_cast<std::uint64_t>(files * 10.0 / seconds) : 0);
    PostCounter(ftp::kCounterBytesPerSecond, seconds ? bytes / seconds : 0);
}

void CFTPServer::StoppedStatisticsTick()
{
    // Without it the window would go on showing the last period's rates, and the connections that
    // the stop ended, until the server runs again.
    StatisticsTick();
    // The zeros posted after the tick replace the rates it computed, so the window shows no
    // traffic while stopped.
    PostCounter(ftp::kCounterFilesPerSecond, 0);
    PostCounter(ftp::kCounterBytesPerSecond, 0);
}
