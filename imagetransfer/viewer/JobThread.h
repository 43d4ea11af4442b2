#pragma once
// A worker thread with a queue of its own: jobs are handled one at a time in the order they were
// posted, on a thread named for debuggers and running below normal priority. Quit ends it after the
// job under way; jobs still queued are dropped (their owned objects go with them).

#include "imagetransfer/base/FileUtils.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

template <class Job>
class CJobThread {
public:
    // Below normal: the window and the uploads come first. The nice value is per thread on Linux.
    static constexpr int kThreadNiceness = 5;

    explicit CJobThread(std::string name) : m_sName(std::move(name)) {}
    virtual ~CJobThread() = default;
    CJobThread(const CJobThread&) = delete;
    CJobThread& operator=(const CJobThread&) = delete;

    bool Start()
    {
        std::lock_guard lock(m_mutex);
        if (m_thread.joinable())
            return false;
        m_bQuit = false;
        m_thread = std::thread([this] { Run(); });
        return true;
    }

    bool IsRunning() const { return m_thread.joinable(); }

    // False (and the job dropped) when the thread is not running.
    bool Post(Job job)
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_thread.joinable() || m_bQuit)
                return false;
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
        return true;
    }

    // Ends the thread after the job under way and waits for it. Every subclass calls it in its own
    // destructor, so that no job runs against a half-destroyed object.
    void Quit()
    {
        std::deque<Job> dropped;
        {
            std::lock_guard lock(m_mutex);
            if (!m_thread.joinable())
                return;
            m_bQuit = true;
            dropped.swap(m_jobs);
        }
        m_wake.notify_one();
        m_thread.join();
    }

protected:
    virtual void Handle(Job& job) = 0;

private:
    void Run()
    {
        SetThreadName(m_sName.c_str());
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kThreadNiceness);
        for (;;) {
            Job job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_bQuit || !m_jobs.empty(); });
                if (m_bQuit)
                    return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            Handle(job);
        }
    }

    std::string m_sName;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_bQuit = false;
};
