#pragma once
// The scaling thread ("ScalingThread"): makes the half-size copy "<title>_2<ext>" of each TIFF file
// it is asked for, one request at a time in arrival order, and reports through trace events. Timed
// requests are skipped when they waited too long or the processor is busy, so a burst of uploads
// can't pile up work; manual requests (time 0) are always made.

#include "imagetransfer/base/ServerNotifier.h"
#include "imagetransfer/viewer/HalfSizeTiff.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CScalingThread : public CServerNotifier {
public:
    static constexpr std::int64_t kMaxRequestAgeSeconds = 10;
    static constexpr int kMaxCpuLoadPercent = 80;
    static constexpr int kThreadNiceness = 5;
    static constexpr int kLogWarning = 2;
    static constexpr int kLogInfo = 3;

    CScalingThread();
    ~CScalingThread() override;

    // Builds the table, takes a first load reading and starts the thread; false when already running.
    bool Start();
    // time: seconds since 1970 when the request was made, or 0 for a manual request.
    void RequestHalfTiff(const std::string& path, std::int64_t time);
    // Stops the running request at its next row, drops the queued ones and joins.
    void Quit();
    // True once every request so far has been handled; false when the time passes first.
    bool WaitIdle(std::chrono::milliseconds timeout);
    std::size_t QueuedCount();

    // Injectable for tests: the wall clock in seconds and the processor load in percent (-1 unknown).
    std::function<std::int64_t()> m_now;
    std::function<int()> m_cpuLoad;

private:
    struct CRequest {
        std::string path;
        std::int64_t time = 0;
    };

    void Run();
    void Handle(const CRequest& request);

    std::unique_ptr<HalvingTable> m_table;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<CRequest> m_queue;
    bool m_bBusy = false;
    bool m_bQuit = false;
    std::atomic<bool> m_stop{false};
};
