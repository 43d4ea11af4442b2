#pragma once
// The text control channel of the simulator program: one command a line, on standard input or
// a local socket, each answered by lines ending with "OK" or "ERROR <reason>". The commands are
// listed in sim/README.md.

#include "sim/SimServer.h"

#include <string>

namespace sim {

class SimControlChannel {
public:
    explicit SimControlChannel(SimServer& server) : m_server(server) {}

    // The answer to one command line; `quit` is set by "quit".
    std::string execute(const std::string& line, bool& quit);

    // "\x02" style escapes, so control bytes can be injected from a terminal.
    static std::string unescape(const std::string& text);

private:
    static bool parseFault(const std::string& kind, int ms, SimFault& fault);

    SimServer& m_server;
};

} // namespace sim
