#include "imagetransfer/gui/DesktopOpener.h"

#include "platform/ProcessLauncher.h"

#include <QDateTime>

#include <cerrno>

namespace {

// xdg-open's documented exit codes.
constexpr int kOpenerFileMissing = 2;
constexpr int kOpenerNoTool = 3;

}  // namespace

qint64 CDesktopOpener::Now() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

CDesktopOpener::CDesktopOpener(QObject* parent) : QObject(parent)
{
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
}

CDesktopOpener::~CDesktopOpener()
{
    // Whatever still runs belongs to the desktop now; reap what has ended.
    for (const Started& s : m_running)
        platform::hasEnded(s.pid, nullptr);
}

int CDesktopOpener::FailureOfExitStatus(int status)
{
    switch (status) {
    case 0:
        return -1;
    case -1:
        return -1;  // reaped elsewhere: nothing known, nothing to report
    case kOpenerFileMissing:
        return static_cast<int>(Failure::NoFile);
    case kOpenerNoTool:
        return static_cast<int>(Failure::NoOpener);
    default:
        return static_cast<int>(Failure::Failed);
    }
}

void CDesktopOpener::Open(const QString& file, FailureHandler onFailure)
{
    const std::string opener = platform::findDesktopCommand("xdg-open");
    if (opener.empty()) {
        onFailure(Failure::NoOpener);
        return;
    }
    // The file goes as one argument, never through a shell; a name starting with "-" cannot be
    // taken for an option.
    std::string argument = file.toStdString();
    if (!argument.empty() && argument.front() == '-')
        argument = "./" + argument;
    const platform::PolledStart start = platform::startPolled(opener, {argument});
    if (!start.started()) {
        onFailure(start.error == ENOMEM ? Failure::OutOfMemory : Failure::NoOpener);
        return;
    }
    m_running.push_back({start.pid, Now(), std::move(onFailure)});
    m_timer.start(kPollMs);
}

void CDesktopOpener::Poll()
{
    std::vector<std::pair<FailureHandler, Failure>> failed;
    const qint64 now = Now();
    bool young = false;
    for (auto it = m_running.begin(); it != m_running.end();) {
        int status = 0;
        if (!platform::hasEnded(it->pid, &status)) {
            young = young || now - it->startedAt < kFastPollForMs;
            ++it;
            continue;
        }
        const int failure = FailureOfExitStatus(status);
        if (failure >= 0 && it->onFailure)
            failed.emplace_back(std::move(it->onFailure), static_cast<Failure>(failure));
        it = m_running.erase(it);
    }
    if (m_running.empty())
        m_timer.stop();
    else if (m_timer.interval() != (young ? kPollMs : kSlowPollMs))
        m_timer.setInterval(young ? kPollMs : kSlowPollMs);
    // The handlers may show a box and run a loop of their own: the list is settled first.
    for (auto& [handler, failure] : failed)
        handler(failure);
}
