// Fanlink: the serial-port server. Started by the session bus on the first request for its name,
// or by hand with /RegServer or /UnregServer to add or remove that registration.

#include "portserver/core/ServerCommandLine.h"
#include "portserver/dbus/CFanlinkServer.h"
#include "portserver/dbus/ServiceRegistration.h"

#include <QCoreApplication>
#include <QDBusConnection>


namespace {

constexpr int kExitFailure = 1;

// A server the bus started talks to the bus that started it.
QDBusConnection serverBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_STARTER_ADDRESS"))
        return QDBusConnection::connectToBus(QDBusConnection::ActivationBus, QStringLiteral("fanlink"));
    return QDBusConnection::sessionBus();
}

int serve()
{
    QDBusConnection bus = serverBus();
    if (!bus.isConnected())
        return kExitFailure;
    int result = 0;
    {
        fanlink::CFanlinkServer server(bus);
        if (!server.start())
            return kExitFailure;
        QObject::connect(&server, &fanlink::CFanlinkServer::finished, qApp, [] { QCoreApplication::exit(0); });
        result = QCoreApplication::exec();
    }
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto action = fanlink::parseServerCommandLine(fanlink::joinArguments(argc, argv));
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Fanlink"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.1"));
    switch (action) {
    case fanlink::ServerAction::Register:
        return fanlink::registerServer(QCoreApplication::applicationFilePath()) ? 0 : kExitFailure;
    case fanlink::ServerAction::Unregister:
        return fanlink::unregisterServer() ? 0 : kExitFailure;
    case fanlink::ServerAction::Serve:
        break;
    }
    return serve();
}
