/*
 * Runs one dbus-daemon per test, with its socket in a temporary folder, reads the daemon's address
 * from its stdout, and connects under a connection name unique in the process. The destructor
 * first records the server's pid while the bus can still name it, then ends the daemon and waits
 * for that server, killing it if it stays. ProbeClient starts the probe with this bus as its
 * session bus and trades one line in for one line out.
 */
#include "PrivateBus.h"

#include "platform/testing/TestPaths.h"
#include "portserver/core/FanlinkConstants.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QTextStream>

#include <atomic>
#include <csignal>
#include <sys/types.h>

namespace fanlink::test {

namespace {

using namespace std::chrono_literals;

// Bounds the wait for the daemon's address line.
constexpr auto kDaemonStart = 10s;
// Bounds each wait for a daemon, server or probe to end once asked to.
constexpr auto kProcessEnd = 10s;

// %1 makes the daemon create its socket in the temporary folder; the service folder is the only
// place searched on activation, and the policy lets any connection own any name.
QString configText(const QString& socketDir)
{
    return QStringLiteral(
               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig>\n"
               "  <type>session</type>\n"
               "  <listen>unix:dir=%1</listen>\n"
               "  <auth>EXTERNAL</auth>\n"
               "  <servicedir>%2</servicedir>\n"
               "  <policy context=\"default\">\n"
               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
               "    <allow eavesdrop=\"true\"/>\n"
               "    <allow own=\"*\"/>\n"
               "  </policy>\n"
               "</busconfig>\n")
        .arg(socketDir, QString(FANLINK_TEST_SERVICE_DIR));
}

// A zombie has ended as well: nobody may be left to reap the server once its daemon is gone.
bool processGone(qint64 pid)
{
    // Signal 0 only tests whether the pid can be signalled, and any failure counts as gone.
    if (::kill(static_cast<pid_t>(pid), 0) != 0)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The command name in parentheses may hold ')' or spaces, so the state letter is taken two
    // places after the last ')': "42 (srv) Z 1" gives 'Z'.
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && close + 2 < text.size() && text.at(close + 2) == 'Z';
}

}  // namespace

bool waitForProcessEnd(qint64 pid, std::chrono::milliseconds deadline)
{
    return waitUntil([pid] { return processGone(pid); }, deadline);
}

PrivateBus::PrivateBus()
{
    // Connection names are shared across the process, so the counter keeps two buses from reusing
    // one connection.
    static std::atomic<int> counter{0};
    m_connectionName = QStringLiteral("private-bus-%1").arg(++counter);
    const QString configPath = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile config(configPath);
    // Each early return leaves m_address empty, which makes started() report false.
    if (!m_dir.isValid() || !config.open(QIODevice::WriteOnly))
        return;
    config.write(configText(m_dir.path()).toUtf8());
    config.close();

    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + configPath,
                                                   QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QDeadlineTimer timer(kDaemonStart);
    // Waits in slices of at most 200 ms, and stops early if the daemon has already exited.
    while (!m_daemon.canReadLine() && !timer.hasExpired() && m_daemon.state() != QProcess::NotRunning)
        m_daemon.waitForReadyRead(static_cast<int>(std::min<qint64>(timer.remainingTime(), 200)));
    if (!m_daemon.canReadLine())
        return;
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    m_connection = QDBusConnection::connectToBus(m_address, m_connectionName);
    // A bus that cannot be reached is reported as not started.
    if (!m_connection.isConnected())
        m_address.clear();
}

PrivateBus::~PrivateBus()
{
    // Called for its side effect, because the pid can only be looked up while this connection and
    // the daemon are alive.
    serverPid();
    QDBusConnection::disconnectFromBus(m_connectionName);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        // terminate() sends SIGTERM; after ten seconds the daemon gets SIGKILL, and the last wait
        // reaps it.
        if (!m_daemon.waitForFinished(static_cast<int>(std::chrono::milliseconds(kProcessEnd).count())))
            m_daemon.kill();
        m_daemon.waitForFinished();
    }
    // A server loses its bus with the daemon and ends; one that does not is stopped here.
    if (m_lastServerPid > 0 && !waitForProcessEnd(m_lastServerPid, kProcessEnd))
        ::kill(static_cast<pid_t>(m_lastServerPid), SIGKILL);
}

QProcessEnvironment PrivateBus::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Overrides any inherited session address, so children reach this daemon.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    return env;
}

qint64 PrivateBus::serverPid()
{
    if (!m_connection.isConnected())
        return 0;
    const QDBusReply<uint> pid = m_connection.interface()->servicePid(QLatin1String(kServiceName));
    if (!pid.isValid())
        return 0;
    // Stored only on success, so a later failed lookup leaves the last known pid for the
    // destructor.
    m_lastServerPid = pid.value();
    return m_lastServerPid;
}

bool PrivateBus::serverRunning()
{
    // An error reply reads as false through value().
    return m_connection.isConnected()
        && m_connection.interface()->isServiceRegistered(QLatin1String(kServiceName)).value();
}

ProbeClient::ProbeClient(const PrivateBus& bus)
{
    m_process.setProcessEnvironment(bus.environment());
    // Stderr goes to the test's output, while stdout is kept for answer lines.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QString(FANLINK_PROBE), {});
    m_process.waitForStarted();
}

ProbeClient::~ProbeClient()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Either the quit line or the end of input ends the probe's read loop.
    m_process.write("quit\n");
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(static_cast<int>(std::chrono::milliseconds(kProcessEnd).count())))
        kill();
}

QString ProbeClient::ask(const QString& command, std::chrono::milliseconds deadline)
{
    m_process.write((command + QLatin1Char('\n')).toUtf8());
    QDeadlineTimer timer(deadline);
    while (!m_process.canReadLine()) {
        // A probe that has already ended also reads as "timeout".
        if (timer.hasExpired() || m_process.state() == QProcess::NotRunning)
            return QStringLiteral("timeout");
        m_process.waitForReadyRead(static_cast<int>(std::min<qint64>(timer.remainingTime(), 200)));
    }
    return QString::fromUtf8(m_process.readLine()).trimmed();
}

void ProbeClient::kill()
{
    ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
    // Reaps the killed process.
    m_process.waitForFinished();
}

}  // namespace fanlink::test
