/*
 * Base of the device links: it keeps framing bytes, mode, enable state and error, receive and send
 * callbacks, and drives them from the frame's timer. One static pointer names the current
 * connection, and a static time-out is shared by all connections; the static timer callbacks
 * LookForData (polling in the async modes) and TimeoutWhileRequest (ending a synchronous request)
 * act only on that pointer. RequestScope counts running requests so that Destroy defers deletion
 * to the event loop until the outermost request ends. SynchronScope switches a request into
 * synchronous mode and restores the mode on exit, ErrorHold collects error reports and passes them
 * on when it ends, and an optional dump file logs the traffic.
 */
#include "devicelink/CDevConnection.h"

#include "core/DXPApplication.h"
#include "core/InitMgr.h"
#include "devicelink/LinkConstants.h"
#include "kit/GwClock.h"
#include "kit/GwCore.h"

#include <QDir>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

// The connection the static timer callbacks act on; each new connection takes it over, and Detach
// clears it only while it still names that connection.
CDevConnection* CDevConnection::mg_pcoDevConnection = nullptr;
// One request time-out for all connections; SetTimeout returns the old value so a caller can put
// it back.
std::uint32_t CDevConnection::mg_dwTimeout = 0;
// What remains of a long time-out after the running timer period; waits are split into periods of
// at most kMaxTimerPeriodMs.
std::uint32_t CDevConnection::mg_dwTimeoutLeft = 0;

namespace {

// The folder of the user's own files of the suite (not the current directory, which may be
// anybody's).
QString userDataFolder()
{
    // The folder is GenericDataLocation plus a fixed subfolder; OpenDump creates it with mkpath
    // before opening the dump file there.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Norv AG/DXPSetup");
}

}  // namespace

CDevConnection::CDevConnection(GwCore* frame, CDevCallback error, CDevCallback receive, CDevCallback send)
    : m_pcoFrame(frame),
      m_byStartTx(devlink::kStx),
      m_byStopTx(devlink::kEtx),
      m_byStartRx(devlink::kStx),
      m_byStopRx(devlink::kEtx),
      m_byMode(devlink::kModeAsyncAll),
      m_byState(devlink::kStateDisabled),
      m_nLookup(devlink::kLookupMs),
      m_pfnError(error),
      m_pfnReceive(receive),
      m_pfnSend(send)
{
    mg_pcoDevConnection = this;
    DXPApplication::TellConnection(this);
    // The application deletes through Destroy, so a connection in the middle of a request is not
    // freed under it.
    DXPApplication::SetConnectionDeleter(&CDevConnection::Destroy);
    if (m_pcoFrame)
        InstallTimer(true);
    if (gb_InitMgr && gb_InitMgr->SerialDump())
        OpenDump();
    // Without an init manager the shared time-out is 2000 ms; either way this resets it for every
    // connection.
    SetTimeout(gb_InitMgr ? gb_InitMgr->TimeoutStandard() : 2000u);
}

CDevConnection::~CDevConnection()
{
    Detach();
}

// ---- deletion

class CDevConnection::Reaper {
public:
    static void Collect(CDevConnection* connection)
    {
        // The flag is cleared before the depth check, so that when a later request ends,
        // ScheduleDeletion does not return early.
        connection->m_bDeletionScheduled = false;
        // A request that started in the meantime schedules again when it ends.
        if (connection->m_nRequestDepth == 0)
            delete connection;
    }
};

// With no request running, the connection is deleted at once unless a deletion is already queued.
// During a request it is only marked and detached, and the outermost RequestScope destructor then
// queues the deletion. A repeated call does no further work, because the pending flag or the
// scheduled flag stops it.
void CDevConnection::Destroy(CDevConnection* connection)
{
    if (!connection)
        return;
    if (connection->m_nRequestDepth == 0) {
        if (!connection->m_bDeletionScheduled) {
            delete connection;
            return;
        }
        // Already handed to the event loop; that deletion stands.
        return;
    }
    if (!connection->m_bDeletePending) {
        connection->m_bDeletePending = true;
        // Detaching now silences callbacks and the timer while the running request unwinds.
        connection->Detach();
    }
}

void CDevConnection::Detach()
{
    // Only the connection the pointer names may clear it, and the frame's timer is left alone
    // when it serves a newer connection on the same frame.
    const bool timerServesOther = mg_pcoDevConnection && mg_pcoDevConnection != this
        && mg_pcoDevConnection->m_pcoFrame == m_pcoFrame;
    if (mg_pcoDevConnection == this)
        mg_pcoDevConnection = nullptr;
    DXPApplication::ForgetConnection(this);
    if (!timerServesOther)
        UnhookTimer();
    m_pcoFrame = nullptr;
    // A connection on its way out reports nothing more, also nothing it held back.
    for (ErrorHold* hold = m_pHold; hold; hold = hold->m_pOuter)
        hold->m_pConnection = nullptr;
    m_pHold = nullptr;
    m_pfnError = nullptr;
    m_pfnReceive = nullptr;
    m_pfnSend = nullptr;
    m_byState = devlink::kStateDisabled;
    HandleTimeout();  // a read loop under way ends at its next check
}

// Deletion goes through a zero-delay single-shot timer, so it runs only after the current call
// stack has gone back to the event loop.
void CDevConnection::ScheduleDeletion()
{
    if (m_bDeletionScheduled)
        return;
    m_bDeletionScheduled = true;
    CDevConnection* self = this;
    QTimer::singleShot(0, [self] { Reaper::Collect(self); });
}

CDevConnection::RequestScope::RequestScope(CDevConnection& connection) : m_rConnection(connection)
{
    ++m_rConnection.m_nRequestDepth;
}

CDevConnection::RequestScope::~RequestScope()
{
    // Only the scope that brings the depth to zero turns a pending Destroy into a queued deletion.
    if (--m_rConnection.m_nRequestDepth == 0 && m_rConnection.m_bDeletePending)
        m_rConnection.ScheduleDeletion();
}

CDevConnection::SynchronScope::SynchronScope(CDevConnection& connection)
    : m_rConnection(connection), m_byOldMode(connection.GetMode())
{
    // Only the outermost scope saves the mode to return to; each nested scope keeps its own entry
    // mode in m_byOldMode.
    if (m_rConnection.m_nSynchronDepth++ == 0)
        m_rConnection.m_byModeAfterRequest = m_byOldMode;
    m_rConnection.ApplyMode(devlink::kModeSynchron);
}

CDevConnection::SynchronScope::~SynchronScope()
{
    const bool outermost = --m_rConnection.m_nSynchronDepth == 0;
    // Example: mode A, an outer scope, then an inner scope, then SetMode(B). SetMode only records
    // B; the inner exit reapplies synchron, and the outer exit applies B.
    m_rConnection.ApplyMode(outermost ? m_rConnection.m_byModeAfterRequest : m_byOldMode);
}

bool CDevConnection::SynchronScope::active() const
{
    return m_rConnection.m_pcoFrame && m_rConnection.IsSynchronMode();
}

// ---- callbacks

bool CDevConnection::CallError_CB(const GwString& text)
{
    // An error marks the connection and empties the receive buffer before the report goes on.
    m_bError = true;
    Reset();
    DumpLine(devlink::kDumpError, text);
    return PassOnError(text);
}

bool CDevConnection::CallReceive_CB(const GwString& text)
{
    // An idle TCP poll hands on an empty text four times a second; that is no traffic.
    if (!text.isEmpty())
        DumpLine(devlink::kDumpReceived, text);
    if (!m_pfnReceive)
        return false;
    // A nonzero callback result counts as handled.
    return m_pfnReceive(text) != 0;
}

bool CDevConnection::CallSend_CB(const GwString& text)
{
    // Every send is counted, even one with no send callback.
    ++m_nSentWrites;
    DumpLine(devlink::kDumpSent, text);
    if (!m_pfnSend)
        return false;
    return m_pfnSend(text) != 0;
}

void CDevConnection::ReportOverflow()
{
    DumpLine(devlink::kDumpError, devlink::kDumpOverflow);
    // Unlike CallError_CB, this neither sets m_bError nor clears the buffer.
    CallErrorCallbackOnly(devlink::kDumpOverflow);
}

bool CDevConnection::CallErrorCallbackOnly(const GwString& text)
{
    return PassOnError(text);
}

// With no error callback the report is dropped even under a hold. Otherwise the innermost hold
// keeps it and the call returns true as if the report were handled.
bool CDevConnection::PassOnError(const GwString& text)
{
    if (!m_pfnError)
        return false;
    if (m_pHold) {
        m_pHold->m_aHeld.push_back(text);
        return true;
    }
    return m_pfnError(text) != 0;
}

void CDevConnection::NotePeerClosed()
{
    // Without a hold, a closed peer is not recorded at all.
    if (m_pHold)
        m_pHold->m_bPeerClosed = true;
}

// ---- held error reports

CDevConnection::ErrorHold::ErrorHold(CDevConnection* connection) : m_pConnection(connection)
{
    // A hold on a null connection does nothing: it is never linked, and its destructor returns at
    // once.
    if (!m_pConnection)
        return;
    // Holds nest as a stack through m_pOuter; the newest hold receives the reports.
    m_pOuter = m_pConnection->m_pHold;
    m_pConnection->m_pHold = this;
}

CDevConnection::ErrorHold::~ErrorHold()
{
    CDevConnection* connection = m_pConnection;
    if (!connection)
        return;
    // The hold is unlinked first, so its replayed reports go to the next outer hold if there is
    // one, else to the callback.
    connection->m_pHold = m_pOuter;
    if (m_pOuter)
        m_pOuter->m_bPeerClosed = m_pOuter->m_bPeerClosed || m_bPeerClosed;
    // A callback may delete the connection: each report goes through the connection as it is then.
    RequestScope scope(*connection);
    for (const GwString& text : m_aHeld) {
        if (!scope)
            break;
        connection->PassOnError(text);
    }
}

void CDevConnection::ErrorHold::Drop()
{
    // The held reports are discarded, but the destructor still passes the peer-closed flag
    // outward.
    m_aHeld.clear();
}

int CDevConnection::HandleTimeout()
{
    m_bTimeoutReached = true;
    return 1;
}

int CDevConnection::ConnectionType() const
{
    return devlink::kConnectionNone;
}

bool CDevConnection::Reset()
{
    m_sBuffer.clear();
    return true;
}

// Example: with the default framing bytes, "AB" becomes kStx, 'A', 'B', kEtx; the argument is
// overwritten with the framed text, which is also returned.
GwString CDevConnection::PackData(GwString& data)
{
    GwString framed(static_cast<char>(m_byStartTx));
    framed += data;
    framed += static_cast<char>(m_byStopTx);
    data = framed;
    return framed;
}

// ---- settings

bool CDevConnection::SetWindow(GwCore* frame, CDevCallback error, CDevCallback receive, CDevCallback send)
{
    // The old frame's timer is unhooked before the new frame is taken.
    UnhookTimer();
    m_pcoFrame = frame;
    m_pfnError = error;
    m_pfnReceive = receive;
    m_pfnSend = send;
    if (m_pcoFrame)
        InstallTimer(!IsSynchronMode());
    return true;
}

bool CDevConnection::SetReceiveCallback(CDevCallback receive)
{
    m_pfnReceive = receive;
    return true;
}

bool CDevConnection::SetSendCallback(CDevCallback send)
{
    m_pfnSend = send;
    return true;
}

std::uint8_t CDevConnection::SetMode(std::uint8_t mode)
{
    // Switched now, the frame's timer would stop serving the request's time-out, and the poll
    // would take the reply away from it. The caller sees the mode the link returns to, so that
    // giving back what it was told restores it.
    if (m_pcoFrame && m_nSynchronDepth > 0) {
        const std::uint8_t old = m_byModeAfterRequest;
        m_byModeAfterRequest = mode;
        return old;
    }
    return ApplyMode(mode);
}

std::uint8_t CDevConnection::ApplyMode(std::uint8_t mode)
{
    const std::uint8_t old = m_byMode;
    // Without a frame the mode never changes, and the call only reports the current one.
    if (!m_pcoFrame || mode == old)
        return old;
    m_byMode = mode;
    // Both async modes poll with LookForData; any other mode hooks TimeoutWhileRequest and leaves
    // the timer stopped.
    InstallTimer(mode == devlink::kModeAsyncFramed || mode == devlink::kModeAsyncAll);
    return old;
}

bool CDevConnection::IsSynchronMode() const
{
    return m_byMode == devlink::kModeSynchron;
}

bool CDevConnection::IsAsyncAllMode() const
{
    return m_byMode == devlink::kModeAsyncAll;
}

bool CDevConnection::SetState(std::uint8_t state)
{
    m_byState = state;
    return true;
}

bool CDevConnection::IsEnabled() const
{
    return m_byState == devlink::kStateEnabled;
}

bool CDevConnection::Enable(bool enable)
{
    if (enable) {
        m_byState = devlink::kStateEnabled;
        return true;
    }
    m_byState = devlink::kStateDisabled;
    // Disabling also ends any wait in progress, because the timer stops and the time-out flag is
    // set.
    if (m_pcoFrame)
        m_pcoFrame->stop_timer();
    HandleTimeout();
    return true;
}

bool CDevConnection::ClearBuffer()
{
    // Returns whether anything was discarded.
    const bool held = !m_sBuffer.isEmpty();
    m_sBuffer.clear();
    return held;
}

std::uint32_t CDevConnection::SetTimeout(std::uint32_t ms)
{
    const std::uint32_t old = mg_dwTimeout;
    mg_dwTimeout = ms;
    mg_dwTimeoutLeft = 0;
    return old;
}

std::uint32_t CDevConnection::Timeout()
{
    return mg_dwTimeout;
}

bool CDevConnection::SetLookup(int ms)
{
    m_nLookup = ms;
    return true;
}

bool CDevConnection::RegisterAssistant()
{
    m_nClientType = devlink::kClientAssistant;
    return true;
}

// ---- timers

void CDevConnection::InstallTimer(bool poll)
{
    // This dereferences m_pcoFrame unchecked; each caller in this file checks the frame first.
    m_pcoFrame->stop_timer();
    m_pcoFrame->remove_callbacks(GwCB_TIMER);
    m_pcoFrame->add_callback(GwCB_TIMER, poll ? &CDevConnection::LookForData : &CDevConnection::TimeoutWhileRequest);
    if (poll)
        m_pcoFrame->start_timer(m_nLookup);
}

void CDevConnection::UnhookTimer()
{
    if (!m_pcoFrame)
        return;
    m_pcoFrame->stop_timer();
    m_pcoFrame->remove_callbacks(GwCB_TIMER);
}

bool CDevConnection::StartRequestTimer()
{
    return StartRequestTimer(mg_dwTimeout);
}

bool CDevConnection::StartRequestTimer(std::uint32_t ms)
{
    // The flag is cleared even when there is no frame, so on a false return no time-out will ever
    // be signalled.
    m_bTimeoutReached = false;
    if (!m_pcoFrame)
        return false;
    // Example: a time-out of 2.5 periods starts one full period and leaves 1.5 periods, which
    // TimeoutWhileRequest spends as one full period and then a half one.
    const std::uint32_t first = std::min<std::uint32_t>(ms, devlink::kMaxTimerPeriodMs);
    mg_dwTimeoutLeft = ms - first;
    m_pcoFrame->start_timer(static_cast<int>(first));
    return true;
}

void CDevConnection::RestartRequestTimer(int ms)
{
    // The leftover is dropped, so this wait ends after ms even if a longer time-out was running.
    mg_dwTimeoutLeft = 0;
    if (m_pcoFrame)
        m_pcoFrame->start_timer(ms);
}

void CDevConnection::StopRequestTimer()
{
    // The timer is the outer request's only way out: stopped here, a device that never answers it
    // would hold that request forever.
    if (m_nSynchronDepth > 1)
        return;
    mg_dwTimeoutLeft = 0;
    if (m_pcoFrame)
        m_pcoFrame->stop_timer();
}

int CDevConnection::LookForData(GwCore* w, GwEvent*, const GwUD&)
{
    if (!w)
        return 0;
    // The timer restarts only after AsyncReceive returns, so polls do not overlap.
    w->stop_timer();
    CDevConnection* connection = mg_pcoDevConnection;
    if (!connection)
        return 1;
    RequestScope scope(*connection);
    if (!scope)
        return 1;
    connection->AsyncReceive();
    // Polling resumes only if the scope still holds, the mode is not synchronous and a frame
    // remains.
    if (scope && !connection->IsSynchronMode() && connection->m_pcoFrame)
        connection->m_pcoFrame->start_timer(connection->m_nLookup);
    return 1;
}

int CDevConnection::TimeoutWhileRequest(GwCore* w, GwEvent*, const GwUD&)
{
    // The callback fired before the whole time-out had passed: the next period is started, and
    // nothing is checked.
    if (mg_dwTimeoutLeft > 0) {
        const std::uint32_t next = std::min<std::uint32_t>(mg_dwTimeoutLeft, devlink::kMaxTimerPeriodMs);
        mg_dwTimeoutLeft -= next;
        if (w)
            w->start_timer(static_cast<int>(next));
        return 0;
    }
    CDevConnection* connection = mg_pcoDevConnection;
    if (!connection)
        return 1;
    // With no timer owner the time-out is not marked.
    if (!w)
        return 0;
    RequestScope scope(*connection);
    if (!scope)
        return 1;
    // When TryReRead returns false the wait is extended by kInterCharacterMs and checked again;
    // only a true result ends the request.
    if (!connection->TryReRead()) {
        if (scope && connection->m_pcoFrame)
            connection->m_pcoFrame->start_timer(devlink::kInterCharacterMs);
        return 0;
    }
    if (connection->m_pcoFrame)
        connection->m_pcoFrame->stop_timer();
    connection->HandleTimeout();
    return 1;
}

void CDevConnection::EmulateMultitask()
{
    GwProcessEvents();
}

// ---- dump

GwString CDevConnection::DumpFilePath()
{
    return GwString::fromQString(userDataFolder() + QLatin1Char('/') + QLatin1String(devlink::kDumpFile));
}

void CDevConnection::OpenDump()
{
    // If the folder cannot be made, the run goes without a dump and reports nothing.
    if (!QDir().mkpath(userDataFolder()))
        return;
    // Never through a link someone planted in place of the file.
    const int fd = ::open(DumpFilePath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    m_pDump.reset(::fdopen(fd, "w"));
    // On success the FILE owns the descriptor; on failure it is closed here.
    if (!m_pDump) {
        ::close(fd);
        return;
    }
    std::fputs(devlink::kDumpHeader, m_pDump.get());
    std::fputc('\n', m_pDump.get());
    std::fflush(m_pDump.get());
}

void CDevConnection::DumpLine(const char* prefix, const GwString& text)
{
    // The setting is checked on each line, so switching it off stops the dump even while the file
    // is open.
    if (!m_pDump || !gb_InitMgr || !gb_InitMgr->SerialDump())
        return;
    std::fputs(prefix, m_pDump.get());
    // fwrite with the text's length writes the whole text, including any embedded NUL bytes.
    std::fwrite(text.c_str(), 1, static_cast<size_t>(text.length()), m_pDump.get());
    std::fputc('\n', m_pDump.get());
    std::fflush(m_pDump.get());
}
