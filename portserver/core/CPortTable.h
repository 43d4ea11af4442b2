#pragma once
// The server's ports by device name. A port exists while a connection is joined to it.
// All table logic runs on one thread, so ports and connections need no locks of their own.

#include "portserver/core/CPort.h"
#include "portserver/core/MonotonicClock.h"
#include "portserver/core/SerialBackend.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace fanlink {

class CPortTable {
public:
    CPortTable(SerialBackend& backend, const MonotonicClock& clock);
    CPortTable(const CPortTable&) = delete;
    CPortTable& operator=(const CPortTable&) = delete;

    std::chrono::milliseconds now() const { return m_clock.now(); }
    std::string canonicalName(const std::string& portName) const;

    // The port of that canonical name, opened now when no connection uses it yet.
    // Null with error set when the device cannot be opened.
    CPort* acquire(const std::string& canonicalName, int& error);
    // Closes and drops the port once nobody is joined to it.
    void dropIfUnused(CPort& port);

    size_t size() const { return m_ports.size(); }
    const CPort* find(const std::string& canonicalName) const;

private:
    SerialBackend& m_backend;
    const MonotonicClock& m_clock;
    std::map<std::string, std::unique_ptr<CPort>> m_ports;
};

}  // namespace fanlink
