#pragma once
// A private session bus for one test: its own dbus-daemon whose only service is the freshly built
// port server, started by the bus on the first request as a user's session would start it. The daemon
// is started with a plain fork and exec (not QProcess, whose clone-based start confuses the thread
// sanitizer's view of this thread).

#include "platform/testing/TestPaths.h"
#include "portserver/core/FanlinkConstants.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <csignal>
#include <poll.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace linktest {

class PrivateBus {
public:
    // Services::None: a bus without the port server, where asking for it fails as on a machine
    // where it is not installed.
    enum class Services { PortServer, None };

    explicit PrivateBus(Services withServices = Services::PortServer)
    {
        static std::atomic<int> counter{0};
        m_name = QStringLiteral("dxplink-bus-%1").arg(++counter);
        const QString services = m_dir.filePath(QStringLiteral("services"));
        if (!m_dir.isValid() || !QDir().mkpath(services))
            return;
        if (withServices == Services::PortServer &&
            !writeFile(services + QStringLiteral("/com.norv.Fanlink.service"),
                       QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n")
                           .arg(QLatin1String(fanlink::kServiceName), QString(DXPLINK_FANLINK))))
            return;
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        const QString text = QStringLiteral(
                                 "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                                 "<servicedir>%2</servicedir><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                 "<allow eavesdrop=\"true\"/>"
                                 "<allow own=\"*\"/></policy></busconfig>\n")
                                 .arg(m_dir.path(), services);
        if (!writeFile(config, text))
            return;
        m_address = startDaemon(config);
        if (m_address.isEmpty())
            return;
        m_connection = QDBusConnection::connectToBus(m_address, m_name);
        if (!m_connection.isConnected())
            m_address.clear();
    }

    ~PrivateBus()
    {
        const qint64 server = serverPid();
        QDBusConnection::disconnectFromBus(m_name);
        if (m_daemonPid > 0) {
            ::kill(m_daemonPid, SIGTERM);
            ::waitpid(m_daemonPid, nullptr, 0);
        }
        if (m_daemonOut >= 0)
            ::close(m_daemonOut);
        // The server ends with its bus; one that lingers is not left behind.
        if (server > 0) {
            QDeadlineTimer timer(10000);
            while (::kill(static_cast<pid_t>(server), 0) == 0 && !timer.hasExpired())
                QThread::msleep(20);
            if (::kill(static_cast<pid_t>(server), 0) == 0)
                ::kill(static_cast<pid_t>(server), SIGKILL);
        }
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool started() const { return !m_address.isEmpty(); }
    // Where the bus listens, for a process that takes it as its session bus.
    const QString& address() const { return m_address; }
    QDBusConnection& connection() { return m_connection; }

    qint64 serverPid()
    {
        if (!m_connection.isConnected())
            return 0;
        const QDBusReply<uint> pid = m_connection.interface()->servicePid(QLatin1String(fanlink::kServiceName));
        return pid.isValid() ? pid.value() : 0;
    }

private:
    // Starts the daemon and returns the address it prints; empty when it does not start in time.
    QString startDaemon(const QString& config)
    {
        int out[2];
        if (::pipe(out) != 0)
            return {};
        const std::string configArg = "--config-file=" + config.toStdString();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execlp("dbus-daemon", "dbus-daemon", configArg.c_str(), "--nofork", "--print-address=1",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        if (pid < 0) {
            ::close(out[0]);
            return {};
        }
        m_daemonPid = pid;
        std::string line;
        QDeadlineTimer timer(10000);
        char c = 0;
        while (line.find('\n') == std::string::npos && !timer.hasExpired()) {
            pollfd p{out[0], POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(timer.remainingTime())) <= 0)
                break;
            if (::read(out[0], &c, 1) != 1)
                break;
            line.push_back(c);
        }
        m_daemonOut = out[0];  // kept open: a daemon that writes again must not die of it
        if (line.find('\n') == std::string::npos)
            return {};
        return QString::fromStdString(line).trimmed();
    }

    static bool writeFile(const QString& path, const QString& text)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
    }

    QTemporaryDir m_dir;
    pid_t m_daemonPid = -1;
    int m_daemonOut = -1;
    QString m_address;
    QString m_name;
    QDBusConnection m_connection{QString()};
};

// The private bus taken as this process's session bus, for the code that asks Qt for the session
// bus (the program's serial link). Qt connects to the session bus once per process and keeps that
// connection, so a test process has one such bus for all its tests: a bus of each test's own would
// leave every later test on the first one's dead connection.
inline PrivateBus& SessionBus()
{
    static PrivateBus bus;
    static const bool taken = [] {
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
        return true;
    }();
    (void)taken;
    return bus;
}

}  // namespace linktest
