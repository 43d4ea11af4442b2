/*
 * A stopwatch: Start stores a steady-clock time, and Stop returns the whole milliseconds since
 * then.
 */
#include "imagetransfer/base/QPCTimer.h"

void CQPCTimer::Start()
{
    // A second Start while running keeps the first start time.
    if (m_bRunning)
        return;
    m_start = std::chrono::steady_clock::now();
    m_bRunning = true;
}

std::uint32_t CQPCTimer::Stop()
{
    if (!m_bRunning)
        return 0;
    m_bRunning = false;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start);
    return elapsed.count() > 0 ? static_cast<std::uint32_t>(elapsed.count()) : 0;
}
