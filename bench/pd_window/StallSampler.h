#pragma once
// Finds what holds up a window thread: the thread beats a heartbeat from its timer, and a watchdog
// thread, once a beat is more than a threshold overdue, interrupts it with a signal every few
// milliseconds until it beats again. The handler stores the thread's stack, whether it was running or
// waiting in a system call, so the samples show where the late time went and nothing else.
// Report() symbolizes the samples with addr2line and prints the functions seen in most of them.

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

class CStallSampler {
public:
    // Make it on the thread to watch; only one sampler at a time.
    explicit CStallSampler(std::chrono::milliseconds threshold);
    ~CStallSampler();
    CStallSampler(const CStallSampler&) = delete;
    CStallSampler& operator=(const CStallSampler&) = delete;

    // On the watched thread, from its timer.
    void Beat();
    // Ends the sampling (when the timer stops); the destructor does it too.
    void Stop();
    // After the watched run: the samples and the stalls they came from, the functions most samples
    // hold and the most frequent stacks.
    std::string Report(int topFunctions, int topStacks) const;

private:
    void Watch();

    pthread_t m_watched;
    std::chrono::milliseconds m_threshold;
    std::atomic<std::int64_t> m_lastBeatUs;
    std::atomic<bool> m_stop {false};
    std::thread m_watchdog;
};
