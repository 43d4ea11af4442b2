#pragma once
// One call that starts a simulated demo device on loopback, for the tests of the device links:
//
//     sim::SimLaunch launch;
//     launch.dataDir = testpaths::Join(DXP_SOURCE_DIR, "/data");
//     std::string error;
//     auto sim = sim::SimLauncher::start(launch, error);
//     connect to 127.0.0.1:sim->tcpPort() (or open sim->ptyPath(), or scan 127.0.0.1:sim->udpPort())
//
// The returned server is running; destroying it stops the device and closes its links.

#include "sim/SimServer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sim {

struct SimLaunch {
    std::string family = "DXP73x";   // or "MPT17x", "KWR755", "WQE755"
    std::string dataDir;             // the folder holding DevDescr/<family>/
    bool tcp = true;                 // a free loopback port
    bool pty = false;
    bool udp = false;                // a free loopback port for the scan
    SimServerOptions options;
    std::string line;                // host line settings, e.g. "19200,N,8,1"; empty: from the profile
    // Devices behind gateway channels, as "--sub CH:FAMILY" gives them: {"01", "DXP73x"}.
    std::vector<std::pair<std::string, std::string>> subDevices;
};

class SimLauncher {
public:
    static std::unique_ptr<SimServer> start(const SimLaunch& launch, std::string& error);
};

} // namespace sim
