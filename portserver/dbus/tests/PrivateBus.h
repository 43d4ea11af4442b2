#pragma once
// A private session bus for one test: its own dbus-daemon whose only service folder is the one
// the build writes for the server, so the first request starts the freshly built program.
// Ends the daemon, and a server it started, when the test ends.

#include "portserver/serial/tests/PseudoTerminal.h"

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace fanlink::test {

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool started() const { return !m_address.isEmpty(); }
    const QString& address() const { return m_address; }
    QDBusConnection& connection() { return m_connection; }
    // The environment in which a child process finds this bus as its session bus.
    QProcessEnvironment environment() const;
    // The process that holds the server's name, or 0.
    qint64 serverPid();
    bool serverRunning();

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_connectionName;
    QDBusConnection m_connection{QString()};
    qint64 m_lastServerPid = 0;
};

// One probe client process: a line in, a line out.
class ProbeClient {
public:
    explicit ProbeClient(const PrivateBus& bus);
    ~ProbeClient();
    ProbeClient(const ProbeClient&) = delete;
    ProbeClient& operator=(const ProbeClient&) = delete;

    // The answer line, or "timeout".
    QString ask(const QString& command, std::chrono::milliseconds deadline = std::chrono::seconds(30));
    qint64 pid() const { return m_process.processId(); }
    void kill();

private:
    QProcess m_process;
};

// Whether a process is gone, waiting at most until the deadline.
bool waitForProcessEnd(qint64 pid, std::chrono::milliseconds deadline);

}  // namespace fanlink::test

