#pragma once
// The serial connection of the detection tests and benchmark: it tells the simulator the whole
// line it opened each time (a pty carries only the baud rate and the stop bits), so that the
// simulated device answers only when every part of the setting matches its own.

#include "devicelink/CDevRepoIf.h"
#include "devicelink/CRS232Connection.h"

#include <QDBusConnection>

#include <mutex>
#include <string>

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
