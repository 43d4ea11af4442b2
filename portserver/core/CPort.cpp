/*
 * Keeps, for each connection type, the list of connections joined to a port, and picks one owner
 * whose settings configure the device. join() adds a connection, at the front when reopening, and
 * the newcomer takes the port when its type ranks above the owner's, or equals it on a reopen. The
 * displaced owner's transfers are cancelled. When the owner leaves, the front of the highest
 * non-empty type list takes over.
 */
#include "portserver/core/CPort.h"

#include "portserver/core/CPortConnection.h"
#include "portserver/core/PortErrors.h"

#include <algorithm>

namespace fanlink {

CPort::CPort(std::string name, std::unique_ptr<SerialDevice> device)
    : m_name(std::move(name)), m_device(std::move(device))
{
}

bool CPort::empty() const
{
    return std::all_of(m_joined.begin(), m_joined.end(), [](const auto& list) { return list.empty(); });
}

std::list<CPortConnection*>& CPort::listOf(const CPortConnection& connection)
{
    return m_joined[static_cast<size_t>(connection.type())];
}

int CPort::join(CPortConnection& connection, bool reopen)
{
    auto& list = listOf(connection);
    if (reopen)
        list.push_front(&connection);
    else
        list.push_back(&connection);

    // Example: an owner and a newcomer of the same type without reopen; the newcomer waits at the
    // back, and the owner keeps the port.
    const bool takes = m_owner == nullptr || connection.type() > m_owner->type()
        || (reopen && connection.type() == m_owner->type());
    if (!takes)
        return kOk;
    if (m_owner)
        m_device->cancel(m_owner, kErrNoAccess);
    m_owner = &connection;
    m_device->ownerChanged(m_owner);
    return setUp();
}

void CPort::leave(CPortConnection& connection)
{
    m_device->cancel(&connection, kErrNotAssigned);
    listOf(connection).remove(&connection);
    if (m_owner != &connection)
        return;
    electOwner();
    m_device->ownerChanged(m_owner);
    if (m_owner)
        setUp();  // the leaver cannot be told; the new owner learns of a failure at its next transfer
}

void CPort::electOwner()
{
    m_owner = nullptr;
    // Walks from the highest type down, so higher types are served first.
    for (auto list = m_joined.rbegin(); list != m_joined.rend(); ++list) {
        if (!list->empty()) {
            m_owner = list->front();
            return;
        }
    }
}

int CPort::setUp()
{
    if (!m_owner)
        return kErrNoAccess;
    return m_device->configure(m_owner->settings());
}

}  // namespace fanlink
