/*
 * The bus factory that exports one CConnectionObject per CreateConnection call, at a new numbered
 * path, after checking that the caller runs as this process's user. Each client's bus name is
 * watched. When the name goes away, releaseAllOf releases every object that client created.
 * release unexports and detaches the object, then parks it in m_retired and frees it on a queued
 * dropRetired call. This matters because release can run from inside that object's own Release
 * slot through its onRelease callback.
 */
#include "portserver/dbus/CConnectionFactory.h"

#include "portserver/core/FanlinkConstants.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>

#include <unistd.h>

namespace fanlink {

// The watcher is a child of this factory, so Qt deletes it with the factory.
CConnectionFactory::CConnectionFactory(CPortTable& table, const QDBusConnection& bus)
    : m_table(table),
      m_bus(bus),
      m_watcher(new QDBusServiceWatcher(this))
{
    m_watcher->setConnection(m_bus);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &CConnectionFactory::releaseAllOf);
}

// Only unexports the paths; the objects themselves are destroyed with m_objects afterwards.
CConnectionFactory::~CConnectionFactory()
{
    for (const auto& [path, object] : m_objects)
        m_bus.unregisterObject(path);
}

// A bus that lets other users in must not hand them this user's ports.
bool CConnectionFactory::sameUser(const QString& client) const
{
    // An invalid reply, as when the name is already gone, counts as another user.
    const QDBusReply<uint> uid = m_bus.interface()->serviceUid(client);
    return uid.isValid() && uid.value() == ::getuid();
}

QDBusObjectPath CConnectionFactory::CreateConnection(const QDBusMessage& message)
{
    const QString client = message.service();
    // The error is sent by hand and the reply marked delayed, so the empty path returned below is
    // never sent.
    if (!sameUser(client)) {
        message.setDelayedReply(true);
        m_bus.send(message.createErrorReply(QLatin1String(kErrorAccessDenied),
                                            QStringLiteral("The port server serves its own user only.")));
        return {};
    }
    // m_nextId only grows, so a released path is never handed out again by this factory.
    const QString path = QLatin1String(kConnectionPathPrefix) + QString::number(m_nextId++);
    // The callback captures the path by value, so it still names this object when it runs later.
    auto object = std::make_unique<CConnectionObject>(m_table, m_bus, client, [this, path] { release(path); });
    m_bus.registerObject(path, object.get(), QDBusConnection::ExportAllSlots);
    m_objects.emplace(path, std::move(object));
    watch(client);
    emit objectCountChanged(m_objects.size());
    return QDBusObjectPath(path);
}

void CConnectionFactory::watch(const QString& client)
{
    // One watch per client name, however many objects it creates.
    if (m_watcher->watchedServices().contains(client))
        return;
    m_watcher->addWatchedService(client);
    // A client that vanished before the watch began would never be reported.
    if (!m_bus.interface()->isServiceRegistered(client).value())
        QMetaObject::invokeMethod(this, [this, client] { releaseAllOf(client); }, Qt::QueuedConnection);
}

// An unknown path is ignored, so a Release followed by the client leaving the bus releases the
// object only once.
void CConnectionFactory::release(const QString& path)
{
    auto it = m_objects.find(path);
    if (it == m_objects.end())
        return;
    m_bus.unregisterObject(path);
    it->second->detach();
    m_retired.push_back(std::move(it->second));
    m_objects.erase(it);
    // Queued, so the retired object is destroyed only after the current call, possibly its own
    // Release slot, has returned.
    QMetaObject::invokeMethod(this, &CConnectionFactory::dropRetired, Qt::QueuedConnection);
    emit objectCountChanged(m_objects.size());
}

// Dropping the watch lets a later CreateConnection from the same name start a new one. The paths
// are collected first because release erases from m_objects while the loop would still walk it.
void CConnectionFactory::releaseAllOf(const QString& client)
{
    m_watcher->removeWatchedService(client);
    std::vector<QString> paths;
    for (const auto& [path, object] : m_objects) {
        if (object->creator() == client)
            paths.push_back(path);
    }
    for (const QString& path : paths)
        release(path);
}

void CConnectionFactory::dropRetired()
{
    m_retired.clear();
}

}  // namespace fanlink
