#pragma once
// A millisecond stopwatch on the monotonic clock.

#include <chrono>
#include <cstdint>

class CQPCTimer {
public:
    void Start();
    // Ends the run and gives the elapsed milliseconds; 0 when it was not running.
    std::uint32_t Stop();
    bool IsRunning() const { return m_bRunning; }

private:
    std::chrono::steady_clock::time_point m_start;
    bool m_bRunning = false;
};
