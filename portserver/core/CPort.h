#pragma once
// One open serial port and the connections joined to it. Exactly one of them, the owner, may
// transfer; the port always runs with the owner's line settings.

#include "portserver/core/PortTypes.h"
#include "portserver/core/SerialBackend.h"

#include <array>
#include <list>
#include <memory>
#include <string>

namespace fanlink {

class CPortConnection;

class CPort {
public:
    CPort(std::string name, std::unique_ptr<SerialDevice> device);
    CPort(const CPort&) = delete;
    CPort& operator=(const CPort&) = delete;

    const std::string& name() const { return m_name; }
    SerialDevice& device() { return *m_device; }
    CPortConnection* owner() const { return m_owner; }
    bool empty() const;

    // Adds the connection and lets it take the port by the priority rule: when the port has no
    // owner, when its type is higher, or on a re-open by the owner's own type. Returns the
    // set-up result when ownership changed, kOk otherwise.
    int join(CPortConnection& connection, bool reopen);
    // Removes the connection; when it owned the port the next in line inherits.
    void leave(CPortConnection& connection);

private:
    int setUp();
    void electOwner();
    std::list<CPortConnection*>& listOf(const CPortConnection& connection);

    std::string m_name;
    std::unique_ptr<SerialDevice> m_device;
    // One list per client type, index = type; the highest non-empty list has priority.
    std::array<std::list<CPortConnection*>, dxpClientTypeMax + 1> m_joined;
    CPortConnection* m_owner = nullptr;
};

}  // namespace fanlink
