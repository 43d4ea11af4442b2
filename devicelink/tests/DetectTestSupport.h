#pragma once
// What the detection tests and benchmark share: the demo device on a pty with a line of its own,
// and a serial connection that tells the simulator the whole line it opened each time (a pty
// carries only the baud rate and the stop bits), so that the simulated device answers only when
// every part of the setting matches its own.

#include "devicelink/CDevRepoIf.h"
#include "devicelink/CRS232Connection.h"
#include "platform/testing/TestPaths.h"
#include "sim/SimDevice.h"
#include "sim/SimLineSettings.h"
#include "sim/SimServer.h"

#include <QDBusConnection>

#include <memory>
#include <mutex>
#include <string>

// The DXP73x demo device on a new pty, not yet started; null with the reason when it cannot be.
inline std::unique_ptr<sim::SimServer> StartPtyDevice(const std::string& line, sim::SimServerOptions options,
                                                      int terminalBaud, std::string& error)
{
    sim::SimDeviceConfig config;
    if (!sim::SimDeviceConfig::forFamily("DXP73x", std::string(DXP_SOURCE_DIR) + "/data", config, error))
        return nullptr;
    if (!sim::SimLineSettings::parse(line, config.host)) {
        error = "bad line " + line;
        return nullptr;
    }
    config.hostFixed = true;
    config.terminalBaud = terminalBaud;
    auto device = sim::SimDevice::create(config, error);
    if (!device)
        return nullptr;
    auto server = std::make_unique<sim::SimServer>(std::move(device), options);
    if (!server->openPty(error))
        return nullptr;
    return server;
}

class TrackedSerial : public CRS232Connection {
public:
    TrackedSerial(GwCore* frame, const QDBusConnection& bus)
        : CRS232Connection(frame, &CDevRepoIf::ReceivedError_CB, &CDevRepoIf::ReceivedData_CB, &CDevRepoIf::SendData_CB,
                           bus)
    {
    }
    bool Initialise(const GwString& parameters) override
    {
        const bool ok = CRS232Connection::Initialise(parameters);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sLine = PortParameters().str();
        return ok;
    }
    // Asked on the simulator's thread.
    std::string Line()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sLine;
    }

private:
    std::mutex m_mutex;
    std::string m_sLine;
};
