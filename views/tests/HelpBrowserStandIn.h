#pragma once
// A stand-in for the user's web browser: a /usr/bin/python3 script that takes the address apart with
// urllib.parse.urlsplit as a browser would, writes what it got as JSON into a pipe the test reads,
// and then stays running like a browser window. Every stand-in started is ended by the test.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

class HelpBrowserStandIn {
public:
    // The script is written into the folder under the given name (a name with a blank is fine).
    HelpBrowserStandIn(const QString& folder, const QString& name = "browser")
        : m_sProgram(folder + "/" + name), m_sPipe(folder + "/" + name + ".report")
    {
        QDir().mkpath(folder);
        QFile script(m_sProgram);
        if (script.open(QIODevice::WriteOnly)) {
            script.write(kScript);
            script.close();
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        ::mkfifo(QFile::encodeName(m_sPipe).constData(), 0600);
    }
    ~HelpBrowserStandIn()
    {
        disarm();
        for (int pid : m_aStarted)
            ::kill(pid, SIGTERM);
    }
    HelpBrowserStandIn(const HelpBrowserStandIn&) = delete;
    HelpBrowserStandIn& operator=(const HelpBrowserStandIn&) = delete;

    const QString& program() const { return m_sProgram; }

    // Call before the help request: the next stand-in's report goes to this reader.
    void arm()
    {
        disarm();
        m_nFd = ::open(QFile::encodeName(m_sPipe).constData(), O_RDONLY | O_NONBLOCK);
    }

    // The report of the stand-in started since arm(): its "argv", "scheme", "path", whether the path
    // is an existing file ("exists"), the "query", the parameters in order ("names", "values") and
    // its "pid". Empty when none reported within 30 s.
    QJsonObject report()
    {
        QByteArray text;
        while (m_nFd >= 0) {
            pollfd watch{m_nFd, POLLIN, 0};
            if (::poll(&watch, 1, 30000) <= 0)
                break;
            char buffer[4096];
            const ssize_t got = ::read(m_nFd, buffer, sizeof buffer);
            if (got > 0)
                text.append(buffer, static_cast<int>(got));
            else if (got == 0 || errno != EAGAIN)
                break;  // the stand-in closed its end
        }
        disarm();
        const QJsonObject report = QJsonDocument::fromJson(text).object();
        if (report.contains("pid"))
            m_aStarted.push_back(report.value("pid").toInt());
        return report;
    }

    static bool running(int pid) { return pid > 0 && ::kill(pid, 0) == 0; }

private:
    void disarm()
    {
        if (m_nFd >= 0)
            ::close(m_nFd);
        m_nFd = -1;
    }

    static constexpr const char* kScript = R"(#!/usr/bin/python3
import json, os, sys, time, urllib.parse
address = sys.argv[1] if len(sys.argv) > 1 else ""
parts = urllib.parse.urlsplit(address)
path = urllib.parse.unquote(parts.path)
names, values = [], []
for part in parts.query.split("?") if parts.query else []:
    name, _, value = part.partition("=")
    names.append(name)
    values.append(urllib.parse.unquote(value))
report = {"argv": sys.argv[1:], "scheme": parts.scheme, "path": path, "exists": os.path.isfile(path),
          "query": parts.query, "names": names, "values": values, "pid": os.getpid()}
with open(sys.argv[0] + ".report", "w") as out:
    json.dump(report, out)
time.sleep(120)
)";

    QString m_sProgram;
    QString m_sPipe;
    int m_nFd = -1;
    std::vector<int> m_aStarted;
};
