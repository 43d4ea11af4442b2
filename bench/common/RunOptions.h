#pragma once
// The command line of a benchmark that compares runs against a peer: "--quick" for one run of each
// step without judging it (the smoke check of the test run), "--runs N" for N runs per step.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

struct RunOptions {
    bool quick = false;
    int runs = 1;
};

// Reads the switches into options (its runs preset to the benchmark's default); prints the usage
// and returns false on anything else.
inline bool ParseRunOptions(int argc, char** argv, RunOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            options.quick = true;
            options.runs = 1;
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--quick] [--runs N]\n", argv[0]);
            return false;
        }
    }
    return true;
}
