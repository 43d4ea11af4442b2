#pragma once
// A private session bus for one test: its own dbus-daemon whose only service is the freshly built
// port server, started by the bus on the first request as a user's session would start it.

#include "portserver/core/FanlinkConstants.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <csignal>
#include <sys/types.h>

namespace linktest {

class PrivateBus {
public:
    PrivateBus()
    {
        static std::atomic<int> counter{0};
        m_name = QStringLiteral("dxplink-bus-%1").arg(++counter);
        const QString services = m_dir.filePath(QStringLiteral("services"));
        if (!m_dir.isValid() || !QDir().mkpath(services))
            return;
        if (!writeFile(services + QStringLiteral("/com.norv.Fanlink.service"),
                       QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n")
                           .arg(QLatin1String(fanlink::kServiceName), QStringLiteral(DXPLINK_FANLINK))))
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
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config,
                                                       QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QDeadlineTimer timer(10000);
        while (!m_daemon.canReadLine() && !timer.hasExpired() && m_daemon.state() != QProcess::NotRunning)
            m_daemon.waitForReadyRead(100);
        if (!m_daemon.canReadLine())
            return;
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        m_connection = QDBusConnection::connectToBus(m_address, m_name);
        if (!m_connection.isConnected())
            m_address.clear();
    }

    ~PrivateBus()
    {
        const qint64 server = serverPid();
        QDBusConnection::disconnectFromBus(m_name);
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(10000))
                m_daemon.kill();
            m_daemon.waitForFinished();
        }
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
    QDBusConnection& connection() { return m_connection; }

    qint64 serverPid()
    {
        if (!m_connection.isConnected())
            return 0;
        const QDBusReply<uint> pid = m_connection.interface()->servicePid(QLatin1String(fanlink::kServiceName));
        return pid.isValid() ? pid.value() : 0;
    }

private:
    static bool writeFile(const QString& path, const QString& text)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
    }

    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_name;
    QDBusConnection m_connection{QString()};
};

}  // namespace linktest
