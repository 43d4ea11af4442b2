/*
 * Runs one worker thread that takes half-TIFF requests from a mutex-guarded queue in arrival order
 * and hands each to MakeHalfTiff with the halving table built in Start. The queue and m_bBusy
 * together tell WaitIdle when everything is handled. m_idle is signalled whenever the worker finds
 * the queue empty, and on Quit. Quit raises m_bQuit, which ends the wait loop, and the atomic
 * m_stop, which the source image polls so that a running conversion ends early and without a
 * failure report.
 */
#include "imagetransfer/viewer/ScalingThread.h"

#include "imagetransfer/base/AppPaths.h"
#include "imagetransfer/base/CPULoad.h"
#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/QPCTimer.h"

#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

CScalingThread::CScalingThread()
{
    m_now = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    // The meter lives inside the function object, so each call reads the load since the previous
    // call.
    m_cpuLoad = [meter = std::make_shared<CCPULoad>()] { return meter->GetCPULoad(); };
}

CScalingThread::~CScalingThread()
{
    Quit();
}

bool CScalingThread::Start()
{
    if (m_thread.joinable())
        return false;
    m_table = std::make_unique<HalvingTable>();
    BuildHalvingTable(*m_table);
    m_cpuLoad();  // so that the first request's reading measures an interval
    // Both flags are cleared so that a thread started again after Quit neither exits at once nor
    // stops its first conversion.
    m_bQuit = false;
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void CScalingThread::RequestHalfTiff(const std::string& path, std::int64_t time)
{
    {
        std::lock_guard lock(m_mutex);
        // Requests made after Quit are dropped.
        if (m_bQuit)
            return;
        m_queue.push_back({path, time});
    }
    m_wake.notify_one();
}

void CScalingThread::Quit()
{
    std::size_t dropped = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            return;
        m_bQuit = true;
        dropped = m_queue.size();
        m_queue.clear();
    }
    // Set outside the lock: the atomic flag reaches the conversion already running, which stops at
    // its next row.
    m_stop = true;
    m_wake.notify_one();
    m_thread.join();
    if (dropped > 0)
        PostTraceFormat(-1, apppaths::kProgramName, kLogInfo, kLogInfo, "Dropped %u TIFF scaling requests.",
                        static_cast<unsigned>(dropped));
    m_idle.notify_all();
}

bool CScalingThread::WaitIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, timeout, [this] { return m_queue.empty() && !m_bBusy; });
}

std::size_t CScalingThread::QueuedCount()
{
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

void CScalingThread::Run()
{
    SetThreadName("ScalingThread");
    // Below normal priority: uploads and the window come first. The nice value is per thread on Linux.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kThreadNiceness);
    for (;;) {
        CRequest request;
        {
            std::unique_lock lock(m_mutex);
            // m_bBusy is cleared before the empty check, so a WaitIdle woken here sees both of its
            // conditions true.
            m_bBusy = false;
            if (m_queue.empty())
                m_idle.notify_all();
            m_wake.wait(lock, [this] { return m_bQuit || !m_queue.empty(); });
            if (m_bQuit)
                return;
            request = std::move(m_queue.front());
            m_queue.pop_front();
            m_bBusy = true;
        }
        Handle(request);
    }
}

void CScalingThread::Handle(const CRequest& request)
{
    // Example: "/img/a.tif" gives "/img/a_2.tif", beside the source.
    const std::string target = GetFolderPath(request.path) + GetFileTitle(request.path) + "_2" +
                               GetFileExtension(request.path);
    const std::string targetName = Printable(GetFileNameWithExt(target));
    if (request.time != 0) {
        const std::int64_t age = m_now() - request.time;
        const int load = m_cpuLoad();
        // Example: a request stamped 100 and handled at 111 is 11 seconds old and is skipped. An
        // unknown load of -1 never exceeds the limit.
        if (load > kMaxCpuLoadPercent || age > kMaxRequestAgeSeconds) {
            PostTraceFormat(-1, apppaths::kProgramName, kLogWarning, kLogWarning, "Cannot create %s due to CPU overload!",
                            targetName.c_str());
            return;
        }
    }
    CQPCTimer stopwatch;
    stopwatch.Start();
    CTiffImage source;
    source.SetStopFlag(&m_stop);
    if (MakeHalfTiff(source, request.path, target, *m_table)) {
        const unsigned elapsed = stopwatch.Stop();
        PostTraceFormat(-1, apppaths::kProgramName, kLogInfo, kLogInfo, "Created %s in %u ms.", targetName.c_str(), elapsed);
    } else if (!m_stop) {
        PostTraceFormat(-1, apppaths::kProgramName, kLogWarning, kLogWarning,
                        "Cannot create %s, maybe original file was already deleted.", targetName.c_str());
    }
}
