#include "bench/pd_window/ScratchGroup.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

std::string ScratchTemplate(const std::string& name)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    return folder + "/" + name + "-XXXXXX";
}

// The child has ended (it is left unreaped, so that its group id cannot be taken by another).
bool Ended(pid_t child)
{
    siginfo_t info {};
    return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
}

// Waits up to the grace time for the child to end; SIGCHLD is blocked and taken here.
bool EndsWithin(pid_t child, std::chrono::seconds grace)
{
    sigset_t childSignal;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    const auto deadline = Clock::now() + grace;
    while (!Ended(child)) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        const timespec wait {static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
        ::sigtimedwait(&childSignal, nullptr, &wait);
    }
    return true;
}

// Ends what is left of the child's group and reaps the child: its exit status, 128 + its signal.
int Reap(pid_t child)
{
    ::kill(-child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int Supervise(pid_t child, const sigset_t& watched)
{
    for (;;) {
        const int signal = ::sigwaitinfo(&watched, nullptr);
        if (signal == SIGCHLD || signal < 0) {
            if (Ended(child))
                return Reap(child);
            continue;
        }
        std::fprintf(stderr, "stopped by signal %d: ending the bench and removing its folder\n", signal);
        ::kill(-child, signal);
        EndsWithin(child, kStopGrace);
        Reap(child);
        return 128 + signal;
    }
}

}  // namespace

int RunInScratchGroup(const std::string& name, const std::function<int(const std::string& folder)>& body)
{
    std::string pattern = ScratchTemplate(name);
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) {
        std::perror(pattern.c_str());
        return 1;
    }
    const std::string folder(buffer.data());

    sigset_t watched, before;
    sigemptyset(&watched);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGCHLD})
        sigaddset(&watched, signal);
    ::sigprocmask(SIG_BLOCK, &watched, &before);
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::setpgid(0, 0);
        // Killed with the parent (SIGKILL leaves it no say): no orphan goes on filling the disk.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            std::_Exit(1);
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        std::exit(body(folder));
    }
    int result = 1;
    if (child < 0) {
        std::perror("fork");
    } else {
        ::setpgid(child, child);  // as the child does: set before either goes on
        result = Supervise(child, watched);
    }
    // The stop signals stay blocked: a second TERM must not end this before the folder is gone.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}

}  // namespace bench
