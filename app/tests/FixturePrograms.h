#pragma once
// Fixture programs for the tests that start other programs: small shell scripts that write the
// arguments they got, one a line, into "<script>.args" and end with a given exit code.

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <functional>
#include <string>
#include <vector>

namespace apptest {

// The script at path; "body" runs after the arguments are recorded, before the exit.
inline bool writeFixtureProgram(const std::string& path, int exitCode, const std::string& body = {})
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string text = "#!/bin/sh\n"
                             "out=\"$0.args\"\n"
                             ": > \"$out.part\"\n"
                             "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
                             "mv \"$out.part\" \"$out\"\n" +
                             body + "\nexit " + std::to_string(exitCode) + "\n";
    file.write(text.c_str());
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Polls the condition for up to 20 s of real time (detached programs run on the real clock).
inline bool waitInRealTime(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(20000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The arguments a fixture recorded (waiting up to 20 s in real time for a detached start); empty
// with "<none>" when it never ran.
inline std::vector<std::string> fixtureArguments(const std::string& path)
{
    QFile file(QString::fromStdString(path + ".args"));
    waitInRealTime([&] { return file.exists(); });
    if (!file.open(QIODevice::ReadOnly))
        return {"<none>"};
    std::vector<std::string> arguments;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty())
            arguments.push_back(line.toStdString());
    return arguments;
}

}  // namespace apptest
