/*
 * Runs one FTP client connection on its own thread. The constructor takes the accepted socket and
 * creates an eventfd, and Start launches Run, which greets or refuses the client in InitInstance,
 * drives RunLoop, and always ends with ExitInstance. Other threads reach it through
 * PostThreadMessage, which queues a message under m_msgLock and writes the eventfd so the loop's
 * poll wakes. The end is reported to the server and signalled through m_endedCond, which WaitEnded
 * waits on.
 */
#include "imagetransfer/server/ConnectThread.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/server/ControlSocket.h"
#include "imagetransfer/server/FtpServer.h"
#include "imagetransfer/server/MiniDump.h"

#include <poll.h>
#include <sys/eventfd.h>

namespace {
std::int64_t NowMs()
{
    // Uses the steady clock, so a change of the wall clock never makes a connection look idle or
    // fresh.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

CConnectThread::CConnectThread(CFTPServer* server, CFtpSession session, int socketFd, int connectionId)
    : m_pServer(server), m_session(std::move(session)), m_nId(connectionId), m_handedSocket(socketFd),
      m_wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    m_sPeerAddress = sockets::PeerAddress(socketFd, &m_nPeerPort);
    m_lastActivityMs = NowMs();
    m_connectedAt = std::chrono::steady_clock::now();
}

CConnectThread::~CConnectThread()
{
    // Joins the thread, so destroying the object blocks until Run has returned.
    Join();
}

void CConnectThread::Start()
{
    m_thread = std::thread([this] { Run(); });
}

void CConnectThread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CConnectThread::PostThreadMessage(int message)
{
    {
        std::lock_guard lock(m_msgLock);
        m_messages.push_back(message);
    }
    // The eventfd counter adds up the writes, so one read in HandleMessages clears it for any
    // number of queued messages.
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(m_wake.Get(), &one, sizeof one);
}

bool CConnectThread::RequestEnd()
{
    // exchange returns the old flag, so the second and later requests return false and post
    // nothing.
    if (m_bEndRequested.exchange(true))
        return false;
    PostThreadMessage(kMsgEndThread);
    return true;
}

bool CConnectThread::WaitEnded(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_endedLock);
    // True as soon as ExitInstance has set m_bEnded; false when the time-out passes first.
    return m_endedCond.wait_for(lock, timeout, [this] { return m_bEnded.load(); });
}

void CConnectThread::RecordActivity()
{
    m_lastActivityMs = NowMs();
}

void CConnectThread::WaitInterruptible(int milliseconds)
{
    pollfd wake {m_wake.Get(), POLLIN, 0};
    ::poll(&wake, 1, milliseconds);  // a thread message ends the wait; the loop reads it later
}

void CConnectThread::Run()
{
    SetThreadName("ConnectThread");
    CMiniDump::SetName("CConnectThread");
    if (InitInstance())
        RunLoop();
    ExitInstance();
}

bool CConnectThread::InitInstance()
{
    // The control socket takes the descriptor, and Release makes the handle stop owning it.
    m_pControl = std::make_unique<CControlSocket>(this, m_session, m_handedSocket.Get());
    (void)m_handedSocket.Release();
    const unsigned current = m_pServer->OnClientConnected(this);
    // current is the count OnClientConnected returns. A client above m_nMaxUsers is answered and
    // turned away, yet ExitInstance still runs and reports its end.
    if (current > m_session.settings.m_nMaxUsers) {
        m_pControl->SendResponse(ftp::kReplyTooManyUsers);
        m_session.notifier.PostTrace(m_nId, "", ftp::kLevelError, ftp::kLevelError,
                             "Max. number of users reached, client couldn't log in.");
        return false;
    }
    m_pControl->SendResponse(ftp::kReplyGreetingPrefix + m_session.settings.m_sWelcomeMessage);
    return true;
}

void CConnectThread::RunLoop()
{
    auto nextCheck = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_session.settings.m_nIdleCheckMs);
    // Keeps running after the control connection has closed while an upload must still be answered
    // before QUIT.
    while (!m_bQuit && (!m_pControl->IsClosed() || m_pControl->IsQuittingAfterUpload())) {
        pollfd fds[3];
        nfds_t count = 0;
        fds[count++] = {m_wake.Get(), POLLIN, 0};
        fds[count++] = {m_pControl->GetFd(), POLLIN, 0};
        CDataSocket* data = m_pControl->GetDataSocket();
        // A data connection that waits for its command is not polled: a hang-up would only spin here.
        const short dataEvents = data ? data->GetPollEvents() : 0;
        const int dataFd = dataEvents ? data->GetPollFd() : -1;
        if (dataFd >= 0)
            fds[count++] = {dataFd, dataEvents, 0};
        // The poll waits at most until the next idle check, and returns at once when that moment
        // has already passed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(nextCheck -
                                                                               std::chrono::steady_clock::now());
        ::poll(fds, count, left.count() > 0 ? static_cast<int>(left.count()) : 0);

        if (fds[0].revents & POLLIN)
            HandleMessages();
        // Data first: a finished upload is answered before the next command is read.
        if (dataFd >= 0 && fds[2].revents && m_pControl->GetDataSocket() == data && !m_bQuit)
            data->OnPollEvent(fds[2].revents);
        // Released data sockets are destroyed here, after their own event handlers have returned.
        m_pControl->DestroyReleasedDataSockets();
        if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) && !m_bQuit && !m_pControl->IsClosed())
            m_pControl->OnReceive();
        m_pControl->DestroyReleasedDataSockets();
        // Runs a QUIT that was waiting for an upload, once that upload is no longer being
        // received.
        m_pControl->CompletePendingQuit();
        if (std::chrono::steady_clock::now() >= nextCheck) {
            IdleCheck();
            nextCheck = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_session.settings.m_nIdleCheckMs);
        }
    }
}

void CConnectThread::HandleMessages()
{
    // Reading resets the eventfd counter, so the next poll blocks until a new message is written.
    std::uint64_t value = 0;
    [[maybe_unused]] auto n = ::read(m_wake.Get(), &value, sizeof value);
    std::deque<int> messages;
    {
        std::lock_guard lock(m_msgLock);
        // Swapping takes every queued message at once and keeps the lock short.
        messages.swap(m_messages);
    }
    for (int message : messages) {
        if (message == kMsgEndThread)
            m_bQuit = true;
        else if (message == kMsgGoingOffline && !m_pControl->IsClosed())
            m_pControl->SendResponse(ftp::kReplyGoingOffline);
    }
}

void CConnectThread::IdleCheck()
{
    const std::int64_t idleMs = NowMs() - m_lastActivityMs;
    // For example, a timeout of 5 with a 60-second unit gives 300000 ms.
    const std::int64_t limitMs = static_cast<std::int64_t>(m_session.settings.m_nTimeout) * m_session.settings.m_nTimeoutUnitSec * 1000;
    const auto sinceConnect = std::chrono::steady_clock::now() - m_connectedAt;
    // Unauthenticated sockets get a short time of their own so that they cannot hold every slot.
    const bool loginExpired = !m_pControl->IsLoggedOn() &&
                              sinceConnect >= std::chrono::seconds(m_session.settings.m_nLoginTimeoutSec);
    // A connection ends when it was idle past the limit, or when it is still not logged on once
    // the login time has passed since it connected.
    if (idleMs <= limitMs && !loginExpired)
        return;
    m_session.notifier.PostTrace(m_nId, m_pControl->GetUserName(), ftp::kLevelInfo, ftp::kLevelInfo, "Connection timed out.");
    m_pControl->SendResponse(ftp::kReplyTimedOut);
    m_bQuit = true;
}

void CConnectThread::ExitInstance()
{
    // Both values are read before the control socket is destroyed, since they come from it.
    const bool loggedOn = m_pControl && m_pControl->IsLoggedOn();
    const std::string userName = m_pControl ? m_pControl->GetUserName() : std::string();
    m_pControl.reset();  // closes the sockets and removes an unfinished upload
    m_pServer->OnConnectionEnded(this, loggedOn, userName);
    m_pServer->OnClientDisconnected(this, userName);
    {
        // m_bEnded is set under the same lock WaitEnded waits with, so a waiter cannot miss the
        // notification.
        std::lock_guard lock(m_endedLock);
        m_bEnded = true;
    }
    m_endedCond.notify_all();
    m_pServer->OnThreadFinished();
}

void CConnectThread::SetLoggedOnAccount(const std::string& name)
{
    std::lock_guard lock(m_accountLock);
    m_sLoggedOnAccount = name;
}

std::string CConnectThread::GetLoggedOnAccount() const
{
    std::lock_guard lock(m_accountLock);
    return m_sLoggedOnAccount;
}
