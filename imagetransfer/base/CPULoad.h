#pragma once
// The machine's total processor load in percent, from the kernel's counters in /proc/stat.

#include <cstdint>
#include <string>

class CCPULoad {
public:
    // The load since the previous call; the first call only primes and gives 0; -1 when unreadable.
    int GetCPULoad();
    // The same from a given text of /proc/stat (for tests).
    int GetCPULoadFrom(const std::string& statText);

private:
    bool m_bFirst = true;
    std::uint64_t m_nPrevIdle = 0;
    std::uint64_t m_nPrevTotal = 0;
};
