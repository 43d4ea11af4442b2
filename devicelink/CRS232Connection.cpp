#include "devicelink/CRS232Connection.h"

#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "devicelink/LinkConstants.h"
#include "kit/GwClock.h"
#include "portserver/client/CFanlinkClient.h"
#include "portserver/core/PortErrors.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>

namespace {

// Characters asked of the server by a read that does not wait; it returns what is there.
constexpr int kFetchChunk = 256;
// A read that waits asks for one character: the server answers only when it has every character
// asked for or the wait has run out, so a larger count would spend the whole wait on every reply.
constexpr int kWaitChunk = 1;
// A poll tick takes at most this much, so that a device that never stops sending cannot hold
// the GUI thread.
constexpr int kMaxCharsPerTick = 4096;
// Reset hands on what arrived before the purge in at most this many rounds.
constexpr int kMaxResetRounds = 64;

GwString fromBytes(const QByteArray& bytes)
{
    return GwString(bytes.constData(), static_cast<int>(bytes.size()));
}

QByteArray toBytes(const GwString& text)
{
    return QByteArray(text.c_str(), text.length());
}

GwString warningText(unsigned number, const GwString& argument = GwString())
{
    return ErrorHandler::GetStr(number, core::kSectionWarnings, argument);
}

class WaitCursor {
public:
    WaitCursor() { ErrorHandler::set_wait(); }
    ~WaitCursor() { ErrorHandler::destroy_wait(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

struct CRS232Connection::Watchdog {
    std::mutex mutex;
    std::condition_variable changed;
    bool stop = false;
    bool finished = false;
};

CRS232Connection::CRS232Connection(GwCore* frame, CDevCallback error, CDevCallback receive, CDevCallback send)
    : CRS232Connection(frame, error, receive, send, QDBusConnection::sessionBus())
{
}

CRS232Connection::CRS232Connection(GwCore* frame, CDevCallback error, CDevCallback receive, CDevCallback send,
                                   const QDBusConnection& bus)
    : CDevConnection(frame, error, receive, send), m_pBus(std::make_unique<QDBusConnection>(bus))
{
    CRS232Connection::Construct();
}

CRS232Connection::~CRS232Connection()
{
    StopWatchDogThread();
    // Giving the object back leaves its port; the port itself is the server's business.
    m_pServer.reset();
}

bool CRS232Connection::Construct()
{
    m_sPortName.clear();
    m_sPortParams.clear();
    StopWatchDogThread();
    m_pServer.reset();

    auto server = std::make_shared<fanlink::CFanlinkClient>(*m_pBus);
    const fanlink::CFanlinkStatus created = m_pBus->isConnected()
        ? server->create()
        : fanlink::CFanlinkStatus{fanlink::kResultFail, m_pBus->lastError().message()};
    if (created.failed()) {
        // The user has to know why: no session bus, no server on it, or one that refused.
        CallError_CB(warningText(devlink::kWarningNoServer,
                                 created.text.isEmpty() ? GwString(devlink::kNoSessionBus)
                                                        : GwString::fromQString(created.text)));
        return false;
    }
    m_pServer = std::move(server);
    if (!StartWatchDogThread()) {
        CallError_CB(devlink::kWatchdogFailed);
        return false;
    }
    return true;
}

// ---- watchdog

bool CRS232Connection::StartWatchDogThread()
{
    if (!m_pServer)
        return false;
    auto watchdog = std::make_shared<Watchdog>();
    try {
        m_thread = std::thread(&CRS232Connection::WatchDogThread, m_pServer, watchdog);
    } catch (const std::system_error&) {
        return false;
    }
    m_pWatchdog = std::move(watchdog);
    return true;
}

void CRS232Connection::WatchDogThread(std::shared_ptr<fanlink::CFanlinkClient> server, std::shared_ptr<Watchdog> watchdog)
{
    for (;;) {
        // Only the call matters: it keeps this client's last access fresh. A lost port shows at
        // the next read or write.
        bool open = false;
        server->isOpen(open);
        std::unique_lock<std::mutex> lock(watchdog->mutex);
        if (watchdog->changed.wait_for(lock, std::chrono::milliseconds(devlink::kWatchdogPeriodMs),
                                       [&watchdog] { return watchdog->stop; }))
            break;
    }
    {
        std::lock_guard<std::mutex> lock(watchdog->mutex);
        watchdog->finished = true;
    }
    watchdog->changed.notify_all();
}

void CRS232Connection::StopWatchDogThread()
{
    if (!m_pWatchdog)
        return;
    bool finished;
    {
        std::unique_lock<std::mutex> lock(m_pWatchdog->mutex);
        m_pWatchdog->stop = true;
        m_pWatchdog->changed.notify_all();
        finished = m_pWatchdog->changed.wait_for(lock, std::chrono::milliseconds(devlink::kWatchdogStopMs),
                                                 [this] { return m_pWatchdog->finished; });
    }
    // A thread stuck in a server call holds its own references and ends on its own.
    if (finished)
        m_thread.join();
    else
        m_thread.detach();
    m_pWatchdog.reset();
}

// ---- server calls

void CRS232Connection::Check(const fanlink::CFanlinkStatus& status) const
{
    if (status.failed())
        throw CComError{status.result, GwString::fromQString(status.text), status.portError()};
}

bool CRS232Connection::ServerIsOpen() const
{
    bool open = false;
    Check(m_pServer->isOpen(open));
    return open;
}

bool CRS232Connection::ServerIsPortOwner() const
{
    bool owner = false;
    Check(m_pServer->isPortOwner(owner));
    return owner;
}

GwString CRS232Connection::ServerRead(int timeoutMs, int count) const
{
    QByteArray received;
    Check(m_pServer->readStr(timeoutMs, count, received));
    return fromBytes(received);
}

CRS232Connection::Access CRS232Connection::CheckOwnerOnly(const fanlink::CFanlinkStatus& status) const
{
    // The server makes the owner check of IsPortOwner inside every owner-only call, so its refusal
    // answers the question without a call of its own.
    switch (status.portError()) {
    case fanlink::kErrNotAssigned:
        return Access::NoPort;
    case fanlink::kErrNoAccess:
        return Access::NotOwner;
    default:
        Check(status);
        return Access::Granted;
    }
}

CRS232Connection::Access CRS232Connection::FetchArrived()
{
    QByteArray received;
    const Access access = CheckOwnerOnly(m_pServer->readStr(devlink::kPollReadMs, kFetchChunk, received));
    m_sFetched += fromBytes(received);
    m_bNothingArrived = m_sFetched.isEmpty();
    return access;
}

void CRS232Connection::OutputCOMError(const CComError& error)
{
    GwString message = devlink::kComErrorPrefix;
    if (error.portError == fanlink::kErrNoAccess) {
        // The port really belongs to another client now: say which port.
        GwString port = m_sPortName;
        if (m_pServer) {
            QString name;
            if (!m_pServer->portName(name).failed() && !name.isEmpty())
                port = GwString::fromQString(name);
        }
        message += warningText(devlink::kWarningNotOwner, port);
    } else if (!error.text.isEmpty()) {
        GwString text = error.text;
        while (text.endsWith("\n") || text.endsWith("\r"))
            text.truncate(text.length() - 1);
        message += text;
    } else {
        message += GwString::format("Unknown error 0x%0X", error.result);
    }
    CallErrorCallbackOnly(message);
}

void CRS232Connection::ReportNotOwner()
{
    CallError_CB(warningText(devlink::kWarningNotOwner, m_sPortName));
}

bool CRS232Connection::MayAccess(bool silent)
{
    if (HasError() || !m_pServer)
        return false;
    if (ServerIsPortOwner())
        return true;
    if (!silent)
        ReportNotOwner();
    return false;
}

// ---- reading characters

int CRS232Connection::ReadChar(int timeoutMs)
{
    const bool waits = timeoutMs > devlink::kPollReadMs;
    // Right after a read that found nothing a waiting read goes straight to its wait, which ends at
    // once for a character that is there; after a character, what followed it is taken in one go.
    if (m_sFetched.isEmpty() && !(waits && m_bNothingArrived))
        m_sFetched = ServerRead(devlink::kPollReadMs, kFetchChunk);
    if (m_sFetched.isEmpty() && waits)
        m_sFetched = ServerRead(timeoutMs, kWaitChunk);
    m_bNothingArrived = m_sFetched.isEmpty();
    if (m_sFetched.isEmpty())
        return -1;
    const auto c = static_cast<std::uint8_t>(m_sFetched[0]);
    m_sFetched.remove(0, 1);
    return c;
}

bool CRS232Connection::TryReRead()
{
    if (!m_pServer)
        return true;
    try {
        if (m_sFetched.isEmpty())
            m_sFetched = ServerRead(devlink::kProbeMs, 1);
    } catch (const CComError& error) {
        OutputCOMError(error);
        return true;
    }
    if (m_sFetched.isEmpty())
        return true;
    // The caught character stays for the read under way, which now accepts it even without a start.
    m_bLateData = true;
    return false;
}

int CRS232Connection::ReceiveAvailable()
{
    if (HasError() || !m_pServer)
        return -1;
    // The first fetch is the open and owner check as well.
    switch (FetchArrived()) {
    case Access::NoPort:
        return -1;
    case Access::NotOwner:
        ReportNotOwner();
        return -1;
    case Access::Granted:
        break;
    }
    if (m_sFetched.isEmpty())
        return 0;
    int taken = 0;
    while (taken < kMaxCharsPerTick) {
        const int c = ReadChar(devlink::kPollReadMs);
        if (c < 0)
            return taken;
        ++taken;
        if (ReceiveChar(c))
            return taken;
    }
    return taken;
}

bool CRS232Connection::ReceiveChar(int c)
{
    if (IsAsyncAllMode()) {
        m_sBuffer += static_cast<char>(c);
        if (c == GetStopRx() || c == devlink::kLineFeed || m_sBuffer.length() >= devlink::kMaxAsyncLine) {
            const GwString text = m_sBuffer;
            m_sBuffer.clear();
            CallReceive_CB(text);
            return DeletePending();
        }
        return false;
    }
    if (c == GetStartRx()) {
        m_sBuffer.clear();
    } else if (c == GetStopRx()) {
        const GwString telegram = GwString(static_cast<char>(GetStartTx())) + m_sBuffer
            + GwString(static_cast<char>(GetStopTx()));
        m_sBuffer.clear();
        CallReceive_CB(telegram);
        return true;
    } else {
        m_sBuffer += static_cast<char>(c);
        if (m_sBuffer.length() >= devlink::kMaxFramedTelegram) {
            m_sBuffer.clear();
            ReportOverflow();
        }
    }
    return false;
}

// As many rounds of the poll as Reset gives the characters that arrived before its purge.
void CRS232Connection::ReceiveTaken(const GwString& taken)
{
    int round = 0;
    int inRound = 0;
    for (int i = 0; i < taken.length() && round < kMaxResetRounds && !DeletePending(); ++i) {
        ++inRound;
        if (ReceiveChar(static_cast<std::uint8_t>(taken[i])) || inRound >= kMaxCharsPerTick) {
            ++round;
            inRound = 0;
        }
    }
}

int CRS232Connection::AsyncReceive()
{
    RequestScope scope(*this);
    if (!scope)
        return 0;
    try {
        return ReceiveAvailable() < 0 ? 0 : 1;
    } catch (const CComError& error) {
        OutputCOMError(error);
        return 0;
    }
}

// ---- the link

int CRS232Connection::ConnectionType() const
{
    return devlink::kConnectionSerial;
}

bool CRS232Connection::Initialise(const GwString& parameters)
{
    RequestScope scope(*this);
    if (!scope)
        return false;
    ClearError();
    const int colon = parameters.find(':');
    const GwString port = colon < 0 ? parameters : parameters.left(colon);
    GwString rest = colon < 0 ? GwString() : parameters.mid(colon + 1);
    const int next = rest.find(':');
    if (next >= 0)
        rest.truncate(next);
    try {
        if (m_pServer && ServerIsOpen() && port == m_sPortName && rest == m_sPortParams)
            return true;
        m_bUnsettled = false;
        m_sPortName = port;
        m_sPortParams = rest;
        if (!m_pServer) {
            CallError_CB(devlink::kComObjectMissing);
            return false;
        }
        m_sFetched.clear();
        if (m_sPortName == devlink::kPortNone) {
            Check(m_pServer->close());
            return false;
        }
        Check(m_pServer->openStr(ClientType(), m_sPortName.toQString(), m_sPortParams.toQString()));
        if (!ServerIsOpen()) {
            CallError_CB(warningText(devlink::kWarningPortNotOpen, m_sPortName));
            return false;
        }
        if (!ServerIsPortOwner()) {
            ReportNotOwner();
            return false;
        }
        // Asked for here, with the port, so that the first request does not wait for it.
        m_pServer->openDirectChannel();
        m_bUnsettled = true;
        return true;
    } catch (const CComError& error) {
        OutputCOMError(error);
        return false;
    }
}

void CRS232Connection::SettleAfterOpen()
{
    if (!m_bUnsettled)
        return;
    m_bUnsettled = false;
    // On the kit's clock, with the events going on: the window stays alive, and a test's manual
    // clock passes it at once.
    GwWaitFor(nullptr, devlink::kSerialSettleMs);
}

CRS232Connection::FrameStep CRS232Connection::TakeFramedChar(int c, bool& started)
{
    const bool accepting = started || m_bLateData;
    if (c == GetStopRx() && accepting)
        return FrameStep::Complete;
    if (c == GetStartRx()) {
        started = true;
        m_sBuffer.clear();
    } else if (accepting) {
        m_sBuffer += static_cast<char>(c);
        if (m_sBuffer.length() >= devlink::kMaxFramedTelegram)
            return FrameStep::Overflow;
    }
    return FrameStep::More;
}

CRS232Connection::FrameStep CRS232Connection::TakeFetched(bool& started, bool& heard)
{
    while (!m_sFetched.isEmpty()) {
        const int c = static_cast<std::uint8_t>(m_sFetched[0]);
        m_sFetched.remove(0, 1);
        const bool counts = started || m_bLateData || c == GetStartRx();
        const FrameStep step = TakeFramedChar(c, started);
        heard = heard || counts;
        if (step != FrameStep::More)
            return step;
    }
    return FrameStep::More;
}

bool CRS232Connection::WaitForServer()
{
    // Sleeps until the next event of this thread, the server's answer among them: no busy wait.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !DeletePending() && !TimeoutReached();
}

struct CRS232Connection::FramedAnswer {
    fanlink::CFanlinkStatus status;
    fanlink::FrameResult frame;
    bool givenUp = false;
};

fanlink::FrameRules CRS232Connection::FrameRulesFor(int waitMs, bool started) const
{
    return fanlink::FrameRules{waitMs,
                               devlink::kInterCharacterMs,
                               GetStartRx(),
                               GetStopRx(),
                               std::max(1, devlink::kMaxFramedTelegram - m_sBuffer.length()),
                               started || m_bLateData};
}

CRS232Connection::FramedAnswer CRS232Connection::ReadFramedInServer(int waitMs, bool started)
{
    FramedAnswer answer;
    answer.status = m_pServer->readFramed(FrameRulesFor(waitMs, started), answer.frame, [this, &answer] {
        answer.givenUp = !WaitForServer();
        return !answer.givenUp;
    });
    return answer;
}

// The telegram is read inside the port server by the same rules as character by character here
// (start byte restarts, 250 ms of silence end it, the overflow limit), one call per reply. The
// time-out runs there too; when it runs out, the probe for a late character is made here.
GwString CRS232Connection::ReadFramed()
{
    RequestScope scope(*this);
    if (!scope || HasError())
        return GwString();
    const bool started = GetStartRx() == 0;
    m_bLateData = false;
    SynchronScope synchron(*this);
    if (!m_pServer || !synchron.active())
        return GwString();
    ClearTimeoutReached();
    m_sBuffer.clear();
    return CollectFramed(scope, started, nullptr);
}

GwString CRS232Connection::CollectFramed(const RequestScope& scope, bool started, FramedAnswer* first)
{
    try {
        int wait = static_cast<int>(std::min<std::uint32_t>(Timeout(), std::numeric_limits<int>::max()));
        FrameStep step = FrameStep::More;
        bool timedOut = false;
        while (step == FrameStep::More) {
            bool heard = false;
            step = TakeFetched(started, heard);
            if (step != FrameStep::More)
                break;
            if (heard)
                wait = devlink::kInterCharacterMs;
            const FramedAnswer answer = first ? std::move(*first) : ReadFramedInServer(wait, started);
            first = nullptr;
            if (answer.givenUp) {
                timedOut = true;
                break;
            }
            if (CheckOwnerOnly(answer.status) != Access::Granted) {
                if (m_sPortName != devlink::kPortNone)
                    ReportNotOwner();
                return GwString();
            }
            const fanlink::FrameResult& frame = answer.frame;
            if (frame.restarted)
                m_sBuffer.clear();
            started = frame.started;
            m_sBuffer += GwString(reinterpret_cast<const char*>(frame.telegram.data()),
                                  static_cast<int>(frame.telegram.size()));
            if (frame.end == fanlink::kFrameComplete) {
                step = FrameStep::Complete;
            } else if (frame.end == fanlink::kFrameOverflow || m_sBuffer.length() >= devlink::kMaxFramedTelegram) {
                step = FrameStep::Overflow;
            } else if (!scope || TimeoutReached() || TryReRead()) {
                timedOut = true;
                break;
            } else {
                wait = devlink::kInterCharacterMs;  // a late character: the reply goes on
            }
        }
        if (!scope)
            return GwString();
        if (step == FrameStep::Overflow) {
            // An overlong telegram is no reply: it is dropped, not handed to the parser, and reported
            // ("Telegram too long, discarded") rather than passed on cut to its first characters as a
            // success.
            m_sBuffer.clear();
            ReportOverflow();
            return GwString();
        }
        if (timedOut && IsEnabled()) {
            CallError_CB(ErrorHandler::error_msg(devlink::kErrorReadTimeout));
            m_sBuffer.clear();
        }
        const GwString telegram = m_sBuffer;
        m_sBuffer.clear();
        if (!telegram.isEmpty())
            CallReceive_CB(GwString(static_cast<char>(GetStartRx())) + telegram + GwString(static_cast<char>(GetStopRx())));
        return telegram;
    } catch (const CComError& error) {
        OutputCOMError(error);
        return GwString();
    }
}

GwString CRS232Connection::Read()
{
    RequestScope scope(*this);
    if (!scope)
        return GwString();
    SynchronScope synchron(*this);
    if (HasError())
        return GwString();
    try {
        if (!MayAccess(false) || !synchron.active())
            return GwString();
        // A read that collects for the whole time-out ends on time by its own deadline; the timer
        // stays behind it as the backstop, so that its probe for a late character (which a
        // collecting read has no use for) does not add to every unframed read. Under the manual
        // clock the timer alone ends it.
        const bool manual = GwClock::is_manual();
        const long long deadline = GwClock::now_ms() + Timeout();
        if (manual)
            StartRequestTimer();
        else
            StartRequestTimer(Timeout() + devlink::kProbeMs);
        GwString text;
        while (!TimeoutReached() && (manual || GwClock::now_ms() < deadline)) {
            if (!m_sFetched.isEmpty()) {
                text += m_sFetched;
                m_sFetched.clear();
            }
            const long long left = deadline - GwClock::now_ms();
            const int wait = static_cast<int>(std::clamp<long long>(left, 1, devlink::kFramedReadMs));
            text += ServerRead(wait, devlink::kMaxUnframedRead);
            // Pumped every round: the time-out is a timer, and a device that keeps sending must
            // not keep it from firing.
            EmulateMultitask();
        }
        StopRequestTimer();
        CallReceive_CB(text);
        return text;
    } catch (const CComError& error) {
        StopRequestTimer();
        OutputCOMError(error);
        return GwString();
    }
}

int CRS232Connection::ReadBinary(std::uint8_t*, int)
{
    return 0;
}

void CRS232Connection::Write(const GwString& text)
{
    RequestScope scope(*this);
    if (!scope)
        return;
    if (HasError() || !m_pServer || m_sPortName == devlink::kPortNone) {
        Reset();
        return;
    }
    try {
        PurgeAndWrite(text);
    } catch (const CComError& error) {
        OutputCOMError(error);
    }
}

// What Reset and the write would do in three calls or more, in one: the server hands back what it
// purged, and that is handed on here before the write is, as Reset hands it on before purging.
void CRS232Connection::PurgeAndWrite(const GwString& text)
{
    const GwString fetched = m_sFetched;
    m_sFetched.clear();
    QByteArray arrived;
    const fanlink::CFanlinkStatus status = m_pServer->purgeWriteStr(toBytes(text), arrived);
    HandOnWritten(text, fetched, status, arrived);
}

bool CRS232Connection::HandOnWritten(const GwString& text, const GwString& fetched,
                                     const fanlink::CFanlinkStatus& status, const QByteArray& arrived)
{
    const Access access = CheckOwnerOnly(status);
    m_sBuffer.clear();
    ReceiveTaken(fetched + fromBytes(arrived));
    m_sBuffer.clear();
    if (DeletePending())
        return false;
    if (access != Access::Granted) {
        ReportNotOwner();
        return false;
    }
    CallSend_CB(text);
    return true;
}

bool CRS232Connection::Reset()
{
    RequestScope scope(*this);
    try {
        // Every telegram that has arrived is handed on before the purge: unsolicited device
        // messages must not be lost to a request.
        for (int round = 0; scope && round < kMaxResetRounds; ++round)
            if (ReceiveAvailable() <= 0)
                break;
        m_sBuffer.clear();
        m_sFetched.clear();
        // Only the owner purges: a refusal leaves the port as it is and is no error.
        if (scope && m_pServer)
            CheckOwnerOnly(m_pServer->purge());
    } catch (const CComError& error) {
        OutputCOMError(error);
    }
    return true;
}

void CRS232Connection::WriteFramed(const GwString& text)
{
    RequestScope scope(*this);
    GwString framed = text;
    PackData(framed);
    SynchronScope synchron(*this);
    Write(framed);
}

GwString CRS232Connection::WriteReadFramed(const GwString& text)
{
    RequestScope scope(*this);
    GwString reply;
    switch (ExchangeFramed(text, reply)) {
    case Exchanged::Done:
        return reply;
    case Exchanged::ReadSeparately:
        return scope ? ReadFramed() : GwString();
    case Exchanged::NotCarried:
        break;
    }
    WriteFramed(text);
    return scope ? ReadFramed() : GwString();
}

// What WriteFramed and ReadFramed do, with one request to the server instead of two: the server
// reads the reply straight after the write, and the write is handed on (what the purge took, then
// the text sent) while the reply is on its way. Every check, report and hand-on is theirs.
CRS232Connection::Exchanged CRS232Connection::ExchangeFramed(const GwString& text, GwString& reply)
{
    RequestScope scope(*this);
    if (!scope || HasError() || !m_pServer || m_sPortName == devlink::kPortNone)
        return Exchanged::NotCarried;
    GwString framed = text;
    PackData(framed);
    SynchronScope synchron(*this);
    if (!synchron.active())
        return Exchanged::NotCarried;
    const bool started = GetStartRx() == 0;
    m_bLateData = false;
    ClearTimeoutReached();
    m_sBuffer.clear();
    const GwString fetched = m_sFetched;
    m_sFetched.clear();
    enum class Write { Pending, Sent, Refused, Failed } write = Write::Pending;
    const auto written = [&](const fanlink::CFanlinkStatus& status, const QByteArray& arrived) {
        try {
            write = HandOnWritten(framed, fetched, status, arrived) ? Write::Sent : Write::Refused;
        } catch (const CComError& error) {
            OutputCOMError(error);
            write = Write::Failed;
        }
    };
    FramedAnswer answer;
    const int wait = static_cast<int>(std::min<std::uint32_t>(Timeout(), std::numeric_limits<int>::max()));
    const std::optional<fanlink::CFanlinkStatus> status =
        m_pServer->purgeWriteReadFramed(toBytes(framed), FrameRulesFor(wait, started), written, answer.frame, [this, &answer] {
            answer.givenUp = !WaitForServer();
            return !answer.givenUp;
        });
    if (!status) {
        m_sFetched = fetched;
        return Exchanged::NotCarried;
    }
    answer.status = *status;
    switch (write) {
    case Write::Refused:
        return Exchanged::Done;  // reported; the reply stays empty as after a refused write
    case Write::Failed:
        return Exchanged::ReadSeparately;  // reported; nothing was read
    case Write::Pending:
        if (!answer.givenUp) {
            // The channel broke off before the write was heard of: reported as a failed write.
            OutputCOMError(CComError{status->result, GwString::fromQString(status->text), status->portError()});
            return Exchanged::ReadSeparately;
        }
        break;
    case Write::Sent:
        break;
    }
    if (scope && !HasError())
        reply = CollectFramed(scope, started, &answer);
    return Exchanged::Done;
}

// ---- bus exchange

bool CRS232Connection::WriteNetwork(const GwString& address, const GwString& data)
{
    RequestScope scope(*this);
    WaitCursor cursor;
    const GwString poll = address + GwString(static_cast<char>(devlink::kRs));
    const long long deadline = GwClock::now_ms() + devlink::kNetworkPollBudgetMs;
    bool ready = false;
    for (int attempt = 0; scope && attempt < devlink::kNetworkPollAttempts && !HasError(); ++attempt) {
        Write(poll);
        const GwString reply = Read();
        if (!reply.isEmpty() && static_cast<std::uint8_t>(reply[0]) == devlink::kEot) {
            ready = true;
            break;
        }
        if (GwClock::now_ms() >= deadline)
            break;
    }
    if (!ready) {
        if (scope)
            CallErrorCallbackOnly(GwString(devlink::kNetworkNoAnswer) + " (" + address + ")");
        return false;
    }
    Write(address + GwString(static_cast<char>(devlink::kStx)) + data + GwString(static_cast<char>(devlink::kEtx)));
    return true;
}

GwString CRS232Connection::ReadNetwork(const GwString& address)
{
    RequestScope scope(*this);
    WaitCursor cursor;
    const GwString poll = address + GwString(static_cast<char>(devlink::kRs));
    Write(poll);
    GwString reply = Read();
    if (scope && reply.find(static_cast<char>(devlink::kStx)) < 0) {
        Write(poll);
        reply = Read();
    }
    if (reply.length() <= devlink::kNetworkHeader + 1)
        return GwString();
    return reply.subString(devlink::kNetworkHeader, reply.length() - 2);
}
