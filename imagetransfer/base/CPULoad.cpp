/*
 * Computes processor load as the busy share of the counters between two readings of the aggregate
 * "cpu" line, so one object must be kept and called repeatedly.
 */
#include "imagetransfer/base/CPULoad.h"

#include <fstream>
#include <sstream>

int CCPULoad::GetCPULoad()
{
    std::ifstream in("/proc/stat");
    if (!in)
        return -1;
    std::string line;
    std::getline(in, line);
    return GetCPULoadFrom(line);
}

int CCPULoad::GetCPULoadFrom(const std::string& statText)
{
    std::istringstream in(statText);
    std::string label;
    in >> label;
    if (label != "cpu")
        return -1;
    std::uint64_t value = 0, total = 0, idle = 0;
    // Only the first eight counters are summed; a shorter line sums what it has.
    for (int field = 0; field < 8 && in >> value; ++field) {
        total += value;
        if (field == 3 || field == 4)  // idle and waiting for I/O
            idle += value;
    }
    if (total == 0)
        return -1;
    if (m_bFirst) {
        m_bFirst = false;
        m_nPrevIdle = idle;
        m_nPrevTotal = total;
        return 0;
    }
    // Example: 200 more in total, of which 50 idle, gives (1 - 50/200) * 100 + 0.5, cut to 75.
    const std::uint64_t dTotal = total - m_nPrevTotal;
    const std::uint64_t dIdle = idle - m_nPrevIdle;
    m_nPrevIdle = idle;
    m_nPrevTotal = total;
    if (dTotal == 0)
        return 0;
    const int load = static_cast<int>((1.0 - static_cast<double>(dIdle) / static_cast<double>(dTotal)) * 100.0 + 0.5);
    return load < 0 ? 0 : load;
}
