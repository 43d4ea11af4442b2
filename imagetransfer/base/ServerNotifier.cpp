/*
 * Carries server events from posting threads to one consumer: CServerNotifier builds a record per
 * event kind and hands it, under a shared lock, to the target CEventQueue. The queue keeps records
 * in a vector whose first m_nPending entries are live and the rest reusable slots, plus a bounded
 * history that WaitFor scans. A consumer drains or exchanges batches, waits on the condition
 * variable, or gets a wake callback when an empty queue receives a record.
 */
#include "imagetransfer/base/ServerNotifier.h"

#include <cstdarg>
#include <cstdio>

void CEventQueue::Push(CServerEvent event)
{
    std::function<void()> wake;
    bool notify = false;
    {
        std::lock_guard lock(m_mutex);
        // A consumer that waits for pending records needs a wake-up only when the first one arrives; one
        // that looks for a particular record needs each.
        notify = m_nPending == 0 || m_nMatchWaiters > 0;
        // The callback is copied under the lock and called after the lock is released, so it may
        // itself call into the queue.
        if (m_nPending == 0)
            wake = m_wake;
        if (m_bKeepHistory) {
            // At the limit of 20000 the oldest 10000 are dropped, leaving 10000 before the new
            // record is added.
            if (m_history.size() >= m_nHistoryLimit)
                m_history.erase(m_history.begin(), m_history.begin() + m_nHistoryLimit / 2);
            m_history.push_back(event);
        }
        if (m_nPending < m_pending.size())
            m_pending[m_nPending] = event;  // a copy into the spare slot's buffers
        else
            m_pending.push_back(std::move(event));
        ++m_nPending;
    }
    if (notify)
        m_cond.notify_all();
    if (wake)
        wake();
}

std::size_t CEventQueue::PendingCount() const
{
    std::lock_guard lock(m_mutex);
    return m_nPending;
}

void CEventQueue::SetWakeCallback(std::function<void()> wake)
{
    std::lock_guard lock(m_mutex);
    m_wake = std::move(wake);
}

std::vector<CServerEvent> CEventQueue::Drain()
{
    std::vector<CServerEvent> out;
    std::lock_guard lock(m_mutex);
    // The swap takes the spare slots too; resize drops them, and the queue keeps the empty vector
    // that out started with.
    out.swap(m_pending);
    out.resize(m_nPending);
    m_nPending = 0;
    return out;
}

std::size_t CEventQueue::ExchangePending(std::vector<CServerEvent>& batch)
{
    std::lock_guard lock(m_mutex);
    // The consumer's old batch becomes the queue's storage, all of it spare since the count is
    // reset, and the returned count says how many leading slots of batch are records.
    batch.swap(m_pending);
    const std::size_t taken = m_nPending;
    m_nPending = 0;
    return taken;
}

bool CEventQueue::WaitForPending(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    // The predicate covers spurious wake-ups and returns true at once when records are already
    // pending.
    return m_cond.wait_for(lock, timeout, [this] { return m_nPending > 0; });
}

bool CEventQueue::WaitFor(const std::function<bool(const CServerEvent&)>& match, std::chrono::milliseconds timeout,
                          CServerEvent* out)
{
    // An absolute deadline, so waking on records that do not match does not extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(m_mutex);
    ++m_nMatchWaiters;
    // Leave lowers the waiter count on every return, so Push goes back to notifying only for the
    // first pending record.
    struct Leave {
        std::size_t& waiters;
        ~Leave() { --waiters; }
    } leave {m_nMatchWaiters};
    // On each wake, only history entries added since the last scan are tested.
    std::size_t checked = 0;
    for (;;) {
        for (; checked < m_history.size(); ++checked) {
            if (match(m_history[checked])) {
                if (out)
                    *out = m_history[checked];
                return true;
            }
        }
        // A timeout ends the wait only when no new history came in; otherwise the new entries get
        // one more scan first.
        if (m_cond.wait_until(lock, deadline) == std::cv_status::timeout && checked == m_history.size())
            return false;
    }
}

void CEventQueue::SetKeepHistory(bool keep)
{
    std::lock_guard lock(m_mutex);
    m_bKeepHistory = keep;
    if (!keep)
        m_history.clear();
}

std::vector<CServerEvent> CEventQueue::History() const
{
    std::lock_guard lock(m_mutex);
    return m_history;
}

void CServerNotifier::SetTarget(CEventQueue* target)
{
    std::lock_guard lock(m_lock);
    m_pTarget = target;
}

void CServerNotifier::Post(CServerEvent event)
{
    // Shared, so posting threads do not block one another; SetTarget's exclusive lock waits until
    // the posts under way have returned.
    std::shared_lock lock(m_lock);
    if (m_pTarget)
        m_pTarget->Push(std::move(event));
}

void CServerNotifier::PostClientConnected(int connectionId, const std::string& userName, const std::string& address)
{
    CServerEvent e;
    e.code = kEventClientConnected;
    e.connectionId = connectionId;
    e.userName = userName;
    e.address = address;
    e.logLevel = e.traceLevel = 3;
    Post(std::move(e));
}

void CServerNotifier::PostClientDisconnected(int connectionId, const std::string& userName)
{
    CServerEvent e;
    e.code = kEventClientDisconnected;
    e.connectionId = connectionId;
    e.userName = userName;
    e.address = "0.0.0.0";
    e.logLevel = e.traceLevel = 3;
    Post(std::move(e));
}

void CServerNotifier::PostTrace(int connectionId, const std::string& userName, int logLevel, int traceLevel,
                                const std::string& text)
{
    CServerEvent e;
    e.code = kEventTrace;
    e.connectionId = connectionId;
    e.userName = userName;
    e.logLevel = logLevel;
    e.traceLevel = traceLevel;
    e.text = text;
    // Only trace records are time-stamped.
    e.time = std::chrono::system_clock::now();
    Post(std::move(e));
}

void CServerNotifier::PostCounter(int kind, std::uint64_t value)
{
    CServerEvent e;
    e.code = kEventCounter;
    e.kind = kind;
    e.value = value;
    Post(std::move(e));
}

void CServerNotifier::PostFileReceived(int connectionId, const std::string& folder, const std::string& fileName,
                                       const std::string& userName, std::uint64_t size, std::int64_t time)
{
    CServerEvent e;
    e.code = kEventFileReceived;
    e.connectionId = connectionId;
    e.logLevel = e.traceLevel = 5;
    e.folder = folder;
    e.fileName = fileName;
    e.userName = userName;
    e.size = size;
    e.calendarTime = time;
    Post(std::move(e));
}

void CServerNotifier::PostFileRenamed(int connectionId, const std::string& userName, const std::string& oldPath,
                                      const std::string& newPath)
{
    CServerEvent e;
    e.code = kEventFileRenamed;
    e.connectionId = connectionId;
    e.logLevel = e.traceLevel = 5;
    e.userName = userName;
    e.oldPath = oldPath;
    e.newPath = newPath;
    Post(std::move(e));
}

void CServerNotifier::PostTraceFormat(int connectionId, const std::string& userName, int logLevel, int traceLevel,
                                      const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatTraceTextV(format, args);
    va_end(args);
    PostTrace(connectionId, userName, logLevel, traceLevel, text);
}

std::string FormatTraceText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatTraceTextV(format, args);
    va_end(args);
    return text;
}

std::string FormatTraceTextV(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    // Sizing is done on a copy because vsnprintf consumes the va_list. For example, "%d files"
    // with 12 measures 8, and the second call writes those 8 characters plus the NUL into the
    // string's terminator slot.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative length, from a formatting error, gives an empty string.
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}
