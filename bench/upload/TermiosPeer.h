#pragma once
// The plain peer of the serial upload: a termios client on the host side of the same cable that
// sends the requests an upload sent, each written whole, and reads each reply to its stop byte,
// with nothing in between (no port server, no event loop). What it takes is the least time the
// exchange can take on that line; the link's upload is measured against it.

#include "bench/upload/LineEmulator.h"

#include <string>
#include <vector>

namespace uploadbench {

struct PeerRun {
    bool ok = false;
    std::string failure;
    double wallMs = 0;
    long long chars = 0;  // both directions, framing bytes included
};

// requests and expected replies in pairs, as they went over the line (framing bytes included).
PeerRun replayWithTermios(const std::string& hostPath, int baud,
                          const std::vector<std::pair<std::string, std::string>>& exchanges);

}  // namespace uploadbench
