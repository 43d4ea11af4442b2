#pragma once
// Event records that the server's threads hand to whoever shows them (the main dialog, a log, a test).
// Producers post into a thread-safe queue; each producer's records keep their order.

#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

enum ServerEventCode : int {
    kEventTrace = 104,
    kEventClientConnected = 105,
    kEventClientDisconnected = 106,
    kEventCounter = 107,
    kEventFileReceived = 108,
    kEventFileRenamed = 136,
};

// One record; which fields are filled depends on the code.
struct CServerEvent {
    int code = 0;
    int connectionId = -1;
    std::string userName;
    int logLevel = 0;
    int traceLevel = 0;
    std::string text;                                   // trace text
    std::chrono::system_clock::time_point time;         // when a trace was posted
    std::string address;                                // connected / disconnected
    int kind = 0;                                       // counter kind
    std::uint64_t value = 0;                            // counter value
    std::string folder;                                 // file received: with a trailing separator
    std::string fileName;
    std::uint64_t size = 0;
    std::int64_t calendarTime = 0;                      // file received: seconds since the epoch
    std::string oldPath;                                // rename done
    std::string newPath;
};

// The consumer's end: a queue that any thread may fill and the consumer drains.
class CEventQueue {
public:
    CEventQueue() = default;
    CEventQueue(const CEventQueue&) = delete;
    CEventQueue& operator=(const CEventQueue&) = delete;

    void Push(CServerEvent event);
    std::vector<CServerEvent> Drain();
    // Takes every pending record at once, in exchange for the consumer's previous batch: the two
    // swap storage under the lock, so a consumer that falls behind by thousands neither moves them one
    // by one nor holds up the threads that post. The queue then copies new records into the old
    // batch's slots, reusing their text buffers: the consumer never frees what the posting threads
    // allocated (a free into another thread's arena waits for its lock, and under load for that
    // thread to get a CPU again). Returns how many records the batch now holds, at its front; the
    // slots after them are spare.
    std::size_t ExchangePending(std::vector<CServerEvent>& batch);
    // Waits until at least one record is pending; false when the time passes first.
    bool WaitForPending(std::chrono::milliseconds timeout);
    // Waits until a record that matches arrives (records before it stay queued for Drain); the match
    // is returned through out. False when the deadline passes first.
    bool WaitFor(const std::function<bool(const CServerEvent&)>& match, std::chrono::milliseconds timeout,
                 CServerEvent* out = nullptr);
    // Every record seen so far, drained or not, for tests that look back.
    std::vector<CServerEvent> History() const;
    // A long-running consumer that only drains keeps no history (WaitFor then sees new records only).
    void SetKeepHistory(bool keep);
    // Called (on the pushing thread, outside the lock) when a record arrives in an empty queue, so a
    // consumer with an event loop drains on a queued call instead of polling.
    void SetWakeCallback(std::function<void()> wake);
    std::size_t PendingCount() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    std::vector<CServerEvent> m_pending;  // the first m_nPending are records, the rest spare slots
    std::size_t m_nPending = 0;
    std::vector<CServerEvent> m_history;
    std::size_t m_nHistoryLimit = 20000;
    bool m_bKeepHistory = true;
    std::size_t m_nMatchWaiters = 0;  // callers inside WaitFor
    std::function<void()> m_wake;
};

class CServerNotifier {
public:
    CServerNotifier() = default;
    virtual ~CServerNotifier() = default;
    CServerNotifier(const CServerNotifier&) = delete;
    CServerNotifier& operator=(const CServerNotifier&) = delete;

    // The consumer sets its queue once it exists and clears it before it goes away.
    void SetTarget(CEventQueue* target);

    virtual void PostClientConnected(int connectionId, const std::string& userName, const std::string& address);
    virtual void PostClientDisconnected(int connectionId, const std::string& userName);
    virtual void PostTrace(int connectionId, const std::string& userName, int logLevel, int traceLevel,
                           const std::string& text);
    virtual void PostCounter(int kind, std::uint64_t value);
    virtual void PostFileReceived(int connectionId, const std::string& folder, const std::string& fileName,
                                  const std::string& userName, std::uint64_t size, std::int64_t time);
    virtual void PostFileRenamed(int connectionId, const std::string& userName, const std::string& oldPath,
                                 const std::string& newPath);
    void PostTraceFormat(int connectionId, const std::string& userName, int logLevel, int traceLevel,
                         const char* format, ...) __attribute__((format(printf, 6, 7)));

private:
    void Post(CServerEvent event);

    // Every session posts at once; only setting the target waits for the posts under way to end.
    std::shared_mutex m_lock;
    CEventQueue* m_pTarget = nullptr;
};

// The text of a trace line from a printf-style format, of any length.
std::string FormatTraceText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatTraceTextV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
