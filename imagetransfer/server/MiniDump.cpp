#include "imagetransfer/server/MiniDump.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kPathMax = 1024;
constexpr int kMaxFrames = 64;

char g_folder[kPathMax];
char g_owner[128];
char g_program[256];
long g_utcOffsetSeconds = 0;
std::atomic<bool> g_reportAllowed {true};
thread_local char t_owner[64];

// Small formatting that is safe inside a signal handler.
struct Out {
    int fd;
    void Text(const char* s) const
    {
        if (s)
            [[maybe_unused]] auto n = ::write(fd, s, std::strlen(s));
    }
    void Number(unsigned long value, int width = 0, int base = 10) const
    {
        char digits[32];
        int n = 0;
        do {
            const unsigned long d = value % static_cast<unsigned long>(base);
            digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
            value /= static_cast<unsigned long>(base);
        } while (value && n < 31);
        while (n < width && n < 31)
            digits[n++] = '0';
        char text[32];
        for (int i = 0; i < n; ++i)
            text[i] = digits[n - 1 - i];
        [[maybe_unused]] auto w = ::write(fd, text, static_cast<std::size_t>(n));
    }
};

// Civil date from days since the epoch, without the C library's locks.
void CivilFromDays(long days, int& year, int& month, int& day)
{
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long doe = days - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

struct Stamp {
    int year, month, day, hour, minute, second;
};

Stamp LocalStamp()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long local = now.tv_sec + g_utcOffsetSeconds;
    long days = local / 86400;
    long rest = local % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    Stamp s {};
    CivilFromDays(days, s.year, s.month, s.day);
    s.hour = static_cast<int>(rest / 3600);
    s.minute = static_cast<int>(rest % 3600 / 60);
    s.second = static_cast<int>(rest % 60);
    return s;
}

// "%Y_%m_%d-%H_%M_%S_Errorlog.txt" into buffer.
void BuildReportPath(char* buffer, std::size_t size, const Stamp& s)
{
    std::size_t pos = 0;
    auto put = [&](const char* text) {
        for (; *text && pos + 1 < size; ++text)
            buffer[pos++] = *text;
    };
    auto num = [&](int value, int width) {
        char digits[8];
        for (int i = width - 1; i >= 0; --i) {
            digits[i] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        digits[width] = '\0';
        put(digits);
    };
    put(g_folder);
    num(s.year, 4), put("_"), num(s.month, 2), put("_"), num(s.day, 2), put("-");
    num(s.hour, 2), put("_"), num(s.minute, 2), put("_"), num(s.second, 2), put("_Errorlog.txt");
    buffer[pos] = '\0';
}

void Handler(int signalNumber)
{
    CMiniDump::WriteReport(signalNumber);
    // Let the system's own handling end the process (and write a core if it is configured to).
    std::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

}  // namespace

const char* CMiniDump::Describe(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV: return "an Access Violation";
    case SIGBUS: return "a Datatype Misalignment";
    case SIGILL: return "an Illegal Instruction";
    case SIGFPE: return "an Integer Divide by Zero";
    case SIGABRT: return "a Noncontinuable Exception";
    case SIGTRAP: return "a Breakpoint";
    default: return "an Unknown exception type";
    }
}

void CMiniDump::Install(const std::string& folder, const std::string& ownerName)
{
    std::strncpy(g_folder, folder.c_str(), sizeof g_folder - 1);
    std::strncpy(g_owner, ownerName.c_str(), sizeof g_owner - 1);
    char exe[kPathMax] = {};
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    const char* name = n > 0 ? std::strrchr(exe, '/') : nullptr;
    std::strncpy(g_program, name ? name + 1 : "PictureDrop", sizeof g_program - 1);
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    g_utcOffsetSeconds = local.tm_gmtoff;
    // The backtrace library loads lazily; load it now, not inside the handler.
    void* frames[2];
    ::backtrace(frames, 2);
    struct sigaction action {};
    action.sa_handler = Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        ::sigaction(sig, &action, nullptr);
}

void CMiniDump::SetName(const char* name)
{
    std::strncpy(t_owner, name ? name : "", sizeof t_owner - 1);
}

std::string CMiniDump::ReportPathForNow()
{
    char path[kPathMax + 64];
    BuildReportPath(path, sizeof path, LocalStamp());
    return path;
}

bool CMiniDump::WriteReport(int signalNumber)
{
    if (!g_reportAllowed.exchange(false))
        return false;
    const Stamp s = LocalStamp();
    char path[kPathMax + 64];
    BuildReportPath(path, sizeof path, s);
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        const char* message = "Error creating exception report\r\n";
        [[maybe_unused]] auto n = ::write(STDERR_FILENO, message, std::strlen(message));
        return false;
    }
    const Out out {fd};
    out.Text(g_program[0] ? g_program : "PictureDrop");
    out.Text(" caused ");
    out.Text(Describe(signalNumber));
    out.Text(" (0x");
    out.Number(static_cast<unsigned long>(signalNumber), 8, 16);
    out.Text(") \r\nin module ");
    out.Text(g_program[0] ? g_program : "Unknown");
    out.Text(".\r\n\r\nException handler called in ");
    out.Text(t_owner[0] ? t_owner : g_owner[0] ? g_owner : "PictureDrop");
    out.Text(".\r\nError occurred at ");
    out.Number(static_cast<unsigned long>(s.month)), out.Text("/"), out.Number(static_cast<unsigned long>(s.day));
    out.Text("/"), out.Number(static_cast<unsigned long>(s.year)), out.Text(" ");
    out.Number(static_cast<unsigned long>(s.hour), 2), out.Text(":"), out.Number(static_cast<unsigned long>(s.minute), 2);
    out.Text(":"), out.Number(static_cast<unsigned long>(s.second), 2), out.Text(".\r\n");
    out.Text("\r\n\r\nStack:\r\n");
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, count, fd);
    out.Text("\r\n===== [end of Errorlog.txt] =====\r\n");
    ::close(fd);
    return true;
}
