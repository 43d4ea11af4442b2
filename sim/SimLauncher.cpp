/*
 * Builds a running simulated device from a SimLaunch. It loads the family configuration,
 * optionally fixes the host line, attaches each sub-device behind its channel, wraps the device in
 * a SimServer, opens the requested links and only then starts the server. Every failure returns
 * null, with the reason left in error.
 */
#include "sim/SimLauncher.h"

namespace sim {

std::unique_ptr<SimServer> SimLauncher::start(const SimLaunch& launch, std::string& error)
{
    SimDeviceConfig config;
    if (!SimDeviceConfig::forFamily(launch.family, launch.dataDir, config, error))
        return nullptr;
    // A given line string overrides the profile's host settings and marks them fixed, while an
    // empty one keeps the profile's settings.
    if (!launch.line.empty()) {
        if (!SimLineSettings::parse(launch.line, config.host)) {
            error = "bad line settings " + launch.line;
            return nullptr;
        }
        config.hostFixed = true;
    }
    auto device = SimDevice::create(config, error);
    if (!device)
        return nullptr;
    for (const auto& [channel, family] : launch.subDevices) {
        SimDeviceConfig behindConfig;
        if (!SimDeviceConfig::forFamily(family, launch.dataDir, behindConfig, error))
            return nullptr;
        auto behind = SimDevice::create(behindConfig, error);
        if (!behind)
            return nullptr;
        device->addSubDevice(channel, std::move(behind));
    }
    SimNetConfig net;
    // Keeps only the device type before its first blank. Without a blank, find returns npos and
    // the whole string is kept.
    net.deviceType = config.deviceType.substr(0, config.deviceType.find(' '));
    net.firmwareVersion = config.version;
    auto server = std::make_unique<SimServer>(std::move(device), launch.options);
    const char* const loopback = "127.0.0.1";
    // Port 0 lets the system choose a free port. Links open in the order TCP, pty, UDP, and the
    // first failure returns null, which destroys the server built so far.
    if ((launch.tcp && !server->listenTcp(loopback, 0, error)) || (launch.pty && !server->openPty(error))
        || (launch.udp && !server->listenUdp(loopback, 0, net, error)))
        return nullptr;
    server->start();
    return server;
}

} // namespace sim
