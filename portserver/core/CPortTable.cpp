/*
 * Keeps one CPort per canonical device name, opening the device through the backend on the first
 * acquire and destroying the port once its last connection has left.
 */
#include "portserver/core/CPortTable.h"

#include "portserver/core/PortErrors.h"

namespace fanlink {

CPortTable::CPortTable(SerialBackend& backend, const MonotonicClock& clock)
    : m_backend(backend), m_clock(clock)
{
}

std::string CPortTable::canonicalName(const std::string& portName) const
{
    return m_backend.canonicalName(portName);
}

CPort* CPortTable::acquire(const std::string& canonicalName, int& error)
{
    error = kOk;
    if (auto it = m_ports.find(canonicalName); it != m_ports.end())
        return it->second.get();
    auto device = m_backend.open(canonicalName, error);
    if (!device) {
        // A backend that fails without naming an error still yields kErrOpenDevice, so null never
        // comes back together with kOk.
        if (error == kOk)
            error = kErrOpenDevice;
        return nullptr;
    }
    auto& port = m_ports[canonicalName];
    port = std::make_unique<CPort>(canonicalName, std::move(device));
    return port.get();
}

void CPortTable::dropIfUnused(CPort& port)
{
    // Erasing destroys the port and the device it owns, so the caller's reference dangles
    // afterwards.
    if (port.empty())
        m_ports.erase(port.name());
}

const CPort* CPortTable::find(const std::string& canonicalName) const
{
    auto it = m_ports.find(canonicalName);
    return it == m_ports.end() ? nullptr : it->second.get();
}

}  // namespace fanlink
