/*
 * Starts other programs for the rest of the program, always handing over an argument list, never a
 * shell command line. QProcess handles detached starts and timed runs, and the desktop helpers
 * found on PATH open files, URLs and mail addresses. posix_spawnp starts programs whose end the
 * caller polls: the pid from startPolled goes to hasEnded or endsWithin, which reap the child
 * through waitpid. The checked variants turn failures into StartError, and splitCommandLine turns
 * a user's command line into the vector these calls take.
 */
#include "platform/ProcessLauncher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <chrono>
#include <new>
#include <thread>

#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

QString processText(const std::string& text)
{
    // The explicit length keeps embedded NUL bytes instead of ending the text there.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList processText(const std::vector<std::string>& texts)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        list.append(processText(text));
    return list;
}

bool openWith(const char* helper, const std::string& target)
{
    // The helper is looked up on PATH at each call; not finding it gives false, the same as an
    // empty target.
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
    // findExecutable gives an absolute path or an empty string, which comes back as an empty
    // std::string.
    const QByteArray path = QStandardPaths::findExecutable(processText(program)).toUtf8();
    return std::string(path.constData(), static_cast<size_t>(path.size()));
}

bool startDetached(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& workingDirectory)
{
    if (program.empty())
        return false;
    // An empty workingDirectory lets the child start in this process's current directory.
    return QProcess::startDetached(processText(program), processText(arguments), processText(workingDirectory));
}

int runAndWait(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs)
{
    if (program.empty())
        return -1;
    QProcess process;
    // The child writes straight to this process's stdout and stderr, so no pipe has to be drained
    // to keep it from blocking.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(processText(program), processText(arguments));
    // timeoutMs applies separately to the start, the finish and the wait after a kill, so the call
    // can block up to about three times timeoutMs.
    if (!process.waitForStarted(timeoutMs))
        return -1;
    if (!process.waitForFinished(timeoutMs)) {
        // The child is killed and then waited for, so it is reaped before -1 is returned.
        process.kill();
        process.waitForFinished(timeoutMs);
        return -1;
    }
    // A crash gives CrashExit, whose exit code means nothing, so it is reported as -1.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool shellOpen(const std::string& target)
{
    return openWith("xdg-open", target);
}

StartError startDetachedChecked(const std::string& program, const std::vector<std::string>& arguments)
{
    const QFileInfo file(processText(program));
    // Only a missing file is NotFound; a directory or a file without execute permission is Failed.
    if (program.empty() || !file.exists())
        return StartError::NotFound;
    // Allocation failures inside this block become OutOfMemory instead of leaving the function as
    // an exception.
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
    // The opener is checked first so that its absence reads as NotFound; shellOpen then looks it
    // up again.
    if (findDesktopCommand("xdg-open").empty())
        return StartError::NotFound;
    return shellOpen(target) ? StartError::None : StartError::Failed;
}

std::vector<std::string> splitCommandLine(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A blank ends a word only when one was started, so runs of blanks give no empty words; ''
        // or "" does start a word and so gives an empty argument.
        if (c == ' ' || c == '\t') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\'') {
            // An unclosed single quote takes the rest of the line; i then stops the loop.
            const size_t end = line.find('\'', i + 1);
            word += line.substr(i + 1, (end == std::string::npos ? line.size() : end) - i - 1);
            i = end == std::string::npos ? line.size() : end;
        } else if (c == '"') {
            // The loop leaves i on the closing quote, which the outer ++i steps past; an unclosed
            // double quote takes the rest of the line.
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                    ++i;
                word += line[i];
            }
        } else if (c == '\\' && i + 1 < line.size()) {
            // A backslash as the last character falls through to the plain case and is kept.
            word += line[++i];
        } else {
            word += c;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

PolledStart startPolled(const std::string& program, const std::vector<std::string>& arguments)
{
    PolledStart start;
    if (program.empty()) {
        start.error = ENOENT;
        return start;
    }
    std::vector<std::string> texts;
    // argv[0] is the program name as given, followed by the arguments and the null pointer
    // posix_spawnp requires.
    texts.reserve(arguments.size() + 1);
    texts.push_back(program);
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The local copies give the writable char* that argv needs; texts must not grow afterwards, or
    // these pointers would dangle.
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp reports a program that cannot be run (missing, not executable) by its result.
    const int result = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (result != 0) {
        start.error = result;
        return start;
    }
    start.pid = pid;
    return start;
}

bool hasEnded(int pid, int* exitStatus)
{
    // A pid from a failed start counts as ended, and exitStatus is left untouched.
    if (pid <= 0)
        return true;
    int status = 0;
    // A true result reaps the child, so a later call for the same pid gets an error and reports
    // -1.
    const pid_t result = waitpid(pid, &status, WNOHANG);
    if (result == 0)
        return false;
    // An interrupted wait is reported as still running, so the caller simply polls again.
    if (result < 0 && errno == EINTR)
        return false;
    if (result < 0) {
        // Not our child (any more): nothing to wait for.
        if (exitStatus)
            *exitStatus = -1;
        return true;
    }
    if (exitStatus)
        *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

bool endsWithin(int pid, int waitMs, int* exitStatus)
{
    if (hasEnded(pid, exitStatus))
        return true;
    if (waitMs <= 0)
        return false;
    // A process descriptor becomes readable when the process ends. Without one (a kernel before
    // 5.3, or no descriptor left) the wait is a plain sleep.
    const int handle = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    // Without a descriptor the whole waitMs is slept, even when the process ends early.
    if (handle < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    } else {
        pollfd ended{handle, POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        for (;;) {
            // The time left is worked out afresh each round, so restarts after EINTR do not
            // stretch the total wait. The loop ends on timeout, on a readable descriptor or on any
            // other error.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || ::poll(&ended, 1, static_cast<int>(left.count())) >= 0 || errno != EINTR)
                break;
        }
        ::close(handle);
    }
    // This final check reaps the child and fills exitStatus; it gives false when the process is
    // still running at the deadline.
    return hasEnded(pid, exitStatus);
}

bool composeMail(const std::string& address)
{
    // The address gets the same guard against a leading "-" as shellOpen's target.
    return openWith("xdg-email", address);
}

}  // namespace platform
