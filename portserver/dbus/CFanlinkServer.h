#pragma once
// The serving side of the program: one port table for every client on the bus, the factory on
// its well-known name, and the idle shutdown. When the server has been idle long enough it gives
// up its name, so new requests start a fresh server, and ends after a short pause; an object
// created in that pause (a request already on its way) keeps it alive and takes the name back.

#include "portserver/core/CPortTable.h"
#include "portserver/core/MonotonicClock.h"
#include "portserver/dbus/CConnectionFactory.h"
#include "portserver/dbus/CLifetimeMonitor.h"
#include "portserver/serial/CQtSerialBackend.h"

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

namespace fanlink {

class CFanlinkServer : public QObject {
    Q_OBJECT
public:
    explicit CFanlinkServer(const QDBusConnection& bus);
    ~CFanlinkServer() override;

    // Publishes the factory and takes the service name; false when another server holds it.
    bool start();

Q_SIGNALS:
    // The server is done: idle, or its bus has gone.
    void finished();

private Q_SLOTS:
    void onIdleExpired();
    void onObjectCountChanged(qulonglong count);
    void onPauseOver();
    void onBusDisconnected();

private:
    bool takeName();

    QDBusConnection m_bus;
    SteadyClock m_clock;
    CQtSerialBackend m_backend;
    CPortTable m_table;
    CConnectionFactory m_factory;
    CLifetimeMonitor m_lifetime;
    QTimer m_pause;
    bool m_nameHeld = false;
};

}  // namespace fanlink
