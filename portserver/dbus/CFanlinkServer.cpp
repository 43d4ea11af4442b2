#include "portserver/dbus/CFanlinkServer.h"

#include "portserver/core/FanlinkConstants.h"

#include <QDBusConnectionInterface>

namespace fanlink {

namespace {

constexpr const char* kLocalPath = "/org/freedesktop/DBus/Local";
constexpr const char* kLocalInterface = "org.freedesktop.DBus.Local";

}  // namespace

CFanlinkServer::CFanlinkServer(const QDBusConnection& bus)
    : m_bus(bus),
      m_table(m_backend, m_clock),
      m_factory(m_table, m_bus),
      m_lifetime(kLifetimeAfterLastRelease)
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(kShutdownPause);
    connect(&m_pause, &QTimer::timeout, this, &CFanlinkServer::onPauseOver);
    connect(&m_lifetime, &CLifetimeMonitor::idleExpired, this, &CFanlinkServer::onIdleExpired);
    connect(&m_factory, &CConnectionFactory::objectCountChanged, this, &CFanlinkServer::onObjectCountChanged);
    // Without its bus no client can reach the server again, and every client has lost its objects.
    m_bus.connect(QString(), QLatin1String(kLocalPath), QLatin1String(kLocalInterface),
                  QStringLiteral("Disconnected"), this, SLOT(onBusDisconnected()));
}

CFanlinkServer::~CFanlinkServer()
{
    m_bus.unregisterObject(QLatin1String(kFactoryPath));
}

bool CFanlinkServer::start()
{
    if (!m_bus.registerObject(QLatin1String(kFactoryPath), &m_factory, QDBusConnection::ExportAllSlots))
        return false;
    return takeName();
}

bool CFanlinkServer::takeName()
{
    const auto reply = m_bus.interface()->registerService(QLatin1String(kServiceName),
                                                         QDBusConnectionInterface::DontQueueService,
                                                         QDBusConnectionInterface::DontAllowReplacement);
    m_nameHeld = reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
    return m_nameHeld;
}

void CFanlinkServer::onIdleExpired()
{
    m_bus.interface()->unregisterService(QLatin1String(kServiceName));
    m_nameHeld = false;
    m_pause.start();
}

void CFanlinkServer::onObjectCountChanged(qulonglong count)
{
    m_lifetime.setObjectCount(count);
    if (count > 0 && m_pause.isActive()) {
        // A client reached us during the pause: serve on. Should a new server already hold the
        // name, this one still serves its own objects and ends once they are gone.
        m_pause.stop();
        takeName();
    }
}

void CFanlinkServer::onPauseOver()
{
    if (m_factory.objectCount() == 0)
        emit finished();
}

void CFanlinkServer::onBusDisconnected()
{
    emit finished();
}

}  // namespace fanlink
