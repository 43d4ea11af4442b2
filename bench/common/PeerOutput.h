#pragma once
// What a peer program run alongside a benchmark prints: its standard output, empty when it could
// not be started or did not end with status 0 (a peer's half answer must not count as a figure).

#include <cstdio>
#include <string>

inline std::string RunPeer(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        if (::pclose(pipe) != 0)
            out.clear();
    }
    return out;
}
