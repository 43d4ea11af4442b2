#pragma once
// Starting other programs in place of the shell's open operation and process creation. Programs
// always get an argument vector: no text ever passes through a shell, so a file name or URL that
// comes from outside cannot turn into a second command.

#include <string>
#include <vector>

namespace platform {

// The absolute path of a program found in the directories of PATH, or empty. Meant for the
// desktop's own helpers ("xdg-open", "xdg-email"), never for names that come from input.
std::string findDesktopCommand(const std::string& program);

// Starts the program detached from this process; false when it could not be started.
bool startDetached(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& workingDirectory = {});

// Runs the program and waits at most timeoutMs for it to end. The exit code, or -1 when it could
// not be started, crashed or did not end in time (it is then killed).
int runAndWait(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs);

// Opens a file or URL with the desktop's default application ("xdg-open").
bool shellOpen(const std::string& target);

// Why a program did not start, for the message that names it.
enum class StartError { None, OutOfMemory, NotFound, Failed };
// Starts the program by exactly this path, detached, with the arguments: NotFound when no such
// file exists, Failed when it exists but could not be started.
StartError startDetachedChecked(const std::string& program, const std::vector<std::string>& arguments);
// shellOpen with the same report; NotFound when the desktop has no opener.
StartError shellOpenChecked(const std::string& target);

// A command line of the user's own split into the program and its arguments as a shell would
// quote it, without running one: blanks separate, '...' keeps its text as it is, "..." groups (a
// backslash there takes the next " or \ as it is), and a backslash outside quotes takes the next
// character as it is. No variables, no globbing.
std::vector<std::string> splitCommandLine(const std::string& line);

// A start whose end the caller polls: the process id, or, when the program could not be started,
// the system's error number of the start (ENOENT, EACCES, ENOMEM...).
struct PolledStart {
    int pid = -1;
    int error = 0;
    bool started() const { return pid > 0; }
};
// Starts the program (looked for along PATH when the name holds no "/") with the arguments.
PolledStart startPolled(const std::string& program, const std::vector<std::string>& arguments);
// Whether the process of a polled start has ended, without waiting; then its exit status goes to
// exitStatus (0 to 255; 128 plus the signal number when a signal ended it).
bool hasEnded(int pid, int* exitStatus);
// The same after waiting up to waitMs for the end: the wait ends as soon as the process does, not
// at the next poll. It blocks the calling thread; no events are handled meanwhile.
bool endsWithin(int pid, int waitMs, int* exitStatus);

// Opens the desktop's mail client for the address ("xdg-email").
bool composeMail(const std::string& address);

}  // namespace platform
