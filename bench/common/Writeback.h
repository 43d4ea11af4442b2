#pragma once
// Between two measured runs the disk writes back what the first left dirty, so that it does not slow
// the next: sync, then wait until at most the limit stays dirty or under writeback, at most the time.

#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

inline long DirtyKb()
{
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f)
        return 0;
    char line[128];
    long total = 0, kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "Dirty: %ld kB", &kb) == 1 || std::sscanf(line, "Writeback: %ld kB", &kb) == 1)
            total += kb;
    std::fclose(f);
    return total;
}

inline void WaitForWriteback(long dirtyLimitKb = 32 * 1024, std::chrono::seconds timeout = std::chrono::seconds(60))
{
    ::sync();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (DirtyKb() > dirtyLimitKb && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
}
