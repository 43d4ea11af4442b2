#include "platform/ProcessLauncher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <new>

namespace platform {

namespace {

QString toQt(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList toQt(const std::vector<std::string>& texts)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        list.append(toQt(text));
    return list;
}

bool openWith(const char* helper, const std::string& target)
{
    const std::string program = findDesktopCommand(helper);
    if (program.empty() || target.empty())
        return false;
    // "--" would be passed on as a file name by xdg-open; a target that starts with "-" is made
    // a relative path instead so that it cannot be taken for an option.
    const std::string argument = target.front() == '-' ? "./" + target : target;
    return startDetached(program, {argument});
}

}  // namespace

std::string findDesktopCommand(const std::string& program)
{
    const QByteArray path = QStandardPaths::findExecutable(toQt(program)).toUtf8();
    return std::string(path.constData(), static_cast<size_t>(path.size()));
}

bool startDetached(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& workingDirectory)
{
    if (program.empty())
        return false;
    return QProcess::startDetached(toQt(program), toQt(arguments), toQt(workingDirectory));
}

int runAndWait(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs)
{
    if (program.empty())
        return -1;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(toQt(program), toQt(arguments));
    if (!process.waitForStarted(timeoutMs))
        return -1;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(timeoutMs);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool shellOpen(const std::string& target)
{
    return openWith("xdg-open", target);
}

StartError startDetachedChecked(const std::string& program, const std::vector<std::string>& arguments)
{
    const QFileInfo file(toQt(program));
    if (program.empty() || !file.exists())
        return StartError::NotFound;
    try {
        if (!file.isFile() || !file.isExecutable() || !startDetached(program, arguments))
            return StartError::Failed;
    } catch (const std::bad_alloc&) {
        return StartError::OutOfMemory;
    }
    return StartError::None;
}

StartError shellOpenChecked(const std::string& target)
{
    if (findDesktopCommand("xdg-open").empty())
        return StartError::NotFound;
    return shellOpen(target) ? StartError::None : StartError::Failed;
}

bool composeMail(const std::string& address)
{
    return openWith("xdg-email", address);
}

}  // namespace platform
