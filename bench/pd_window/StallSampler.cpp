/*
 * Finds where a watched thread spends time after it misses its heartbeat. The constructor installs
 * a real-time signal handler and starts a watchdog thread. The watched thread calls Beat() to
 * record its time. While a beat is overdue by more than the threshold, the watchdog signals the
 * thread every kSamplePeriod, and the handler appends that thread's stack to a global array.
 * Report() reads the array after Stop(), names the call sites with dladdr and addr2line, and
 * counts functions and whole stacks across the samples.
 */
#include "bench/pd_window/StallSampler.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

namespace {

constexpr int kMaxFrames = 48;
// At one sample per 2 ms, this holds 40 s of stalled time. Signals after that are still counted in
// gCount but not stored.
constexpr int kMaxSamples = 20000;
// The handler's own frame and the signal trampoline come first in each stored stack.
constexpr int kHandlerFrames = 2;
constexpr auto kSamplePeriod = std::chrono::milliseconds(2);

// stall is the number of the stall episode when the sample was taken, and frames is what backtrace
// filled, at most kMaxFrames.
struct Sample {
    int stall = 0;
    int frames = 0;
    void* pc[kMaxFrames] = {};
};

// The handler can reach only globals; one sampler at a time owns them.
std::unique_ptr<Sample[]> gSamples;
// Each handler call reserves its slot with fetch_add, so this can exceed kMaxSamples. Readers must
// clamp it.
std::atomic<int> gCount {0};
// The watchdog raises this once per stall episode, not once per sample.
std::atomic<int> gStall {0};

// SIGRTMIN need not be a compile-time constant, so the number is computed on each call.
int SampleSignal()
{
    return SIGRTMIN + 5;
}

void OnSampleSignal(int)
{
    // The interrupted thread may be about to read errno from a system call, and backtrace may
    // change it.
    const int saved = errno;
    const int i = gCount.fetch_add(1, std::memory_order_relaxed);
    if (i < kMaxSamples) {
        Sample& sample = gSamples[static_cast<std::size_t>(i)];
        sample.stall = gStall.load(std::memory_order_relaxed);
        sample.frames = backtrace(sample.pc, kMaxFrames);
    }
    errno = saved;
}

std::int64_t NowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string Demangled(const char* name)
{
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, freed below. On failure (status not 0), the raw
    // symbol is kept.
    char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && plain ? plain : name;
    std::free(plain);
    return result;
}

// Names every address: addr2line per module for what has line tables, the dynamic symbol otherwise.
std::map<void*, std::string> Symbolize(const std::set<void*>& addresses)
{
    std::map<std::string, std::vector<std::pair<void*, std::uintptr_t>>> byModule;
    std::map<void*, std::string> names;
    for (void* address : addresses) {
        Dl_info info {};
        if (!dladdr(address, &info) || !info.dli_fname) {
            names[address] = "??";
            continue;
        }
        names[address] = info.dli_sname ? Demangled(info.dli_sname) : "??";
        // addr2line expects addresses relative to the module's load base, not process addresses.
        const auto offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
        byModule[info.dli_fname].emplace_back(address, offset);
    }
    for (const auto& [module, entries] : byModule) {
        char input[] = "/tmp/stall_in_XXXXXX";
        const int fd = mkstemp(input);
        if (fd < 0)
            continue;
        close(fd);
        {
            std::ofstream out(input);
            for (const auto& entry : entries)
                out << std::hex << "0x" << entry.second << "\n";
        }
        // With -f, addr2line answers each input address with two lines, function then file:line,
        // in input order. The loop reads them as pairs in the same order as entries.
        const std::string command = "addr2line -f -C -e '" + module + "' < " + input + " 2>/dev/null";
        if (std::FILE* pipe = popen(command.c_str(), "r")) {
            char line[4096];
            for (const auto& entry : entries) {
                if (!std::fgets(line, sizeof line, pipe))
                    break;
                std::string function = line;
                function.erase(function.find_last_not_of("\r\n") + 1);
                if (!std::fgets(line, sizeof line, pipe))
                    break;
                std::string where = line;
                where.erase(where.find_last_not_of("\r\n") + 1);
                // Line tables give "function  [file:line]". Otherwise, if dladdr found no symbol
                // either, the name falls back to module basename plus offset, such as
                // "libx.so+0x1a2b".
                if (function != "??") {
                    const auto slash = where.find_last_of('/');
                    names[entry.first] =
                        function + "  [" + (slash == std::string::npos ? where : where.substr(slash + 1)) + "]";
                } else if (names[entry.first] == "??") {
                    const auto slash = module.find_last_of('/');
                    std::ostringstream text;
                    text << (slash == std::string::npos ? module : module.substr(slash + 1)) << "+0x" << std::hex
                         << entry.second;
                    names[entry.first] = text.str();
                }
            }
            pclose(pipe);
        }
        std::remove(input);
    }
    return names;
}

// The stored pc of every frame but the interrupted one is a return address: one byte back lies in the call.
void* CallSite(const Sample& sample, int frame)
{
    auto* pc = static_cast<char*>(sample.pc[frame]);
    // The first stored frame after the handler's was interrupted mid-instruction and is exact.
    // Later frames are return addresses, so one byte back lands inside the call instruction.
    return frame == kHandlerFrames ? pc : pc - 1;
}

}  // namespace

CStallSampler::CStallSampler(std::chrono::milliseconds threshold)
    : m_watched(pthread_self()), m_threshold(threshold), m_lastBeatUs(NowUs())
{
    // Any earlier sampler's samples and counts are discarded here.
    gSamples = std::make_unique<Sample[]>(kMaxSamples);
    gCount = 0;
    gStall = 0;
    void* warm[4];
    backtrace(warm, 4);  // the first call loads the unwinder, which a signal handler must not
    struct sigaction action {};
    action.sa_handler = OnSampleSignal;
    // With SA_RESTART, system calls interrupted on the watched thread resume instead of failing
    // with EINTR.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SampleSignal(), &action, nullptr);
    // The watchdog starts last, only after the handler is in place, so no signal arrives without
    // one.
    m_watchdog = std::thread([this] { Watch(); });
}

CStallSampler::~CStallSampler()
{
    Stop();
    // Stop() has joined the watchdog. Ignoring the signal drops any sample signal still pending.
    signal(SampleSignal(), SIG_IGN);
}

void CStallSampler::Stop()
{
    // Watch() sees this within one sleep of kSamplePeriod, so joining takes up to about 2 ms.
    m_stop = true;
    if (m_watchdog.joinable())
        m_watchdog.join();
}

void CStallSampler::Beat()
{
    m_lastBeatUs.store(NowUs(), std::memory_order_relaxed);
}

void CStallSampler::Watch()
{
    bool stalled = false;
    while (!m_stop) {
        const std::int64_t overdueUs = NowUs() - m_lastBeatUs.load(std::memory_order_relaxed);
        // For example, with a 30 ms threshold and a beat at 0: at 32 ms, 32000 > 30000 µs, so a
        // stall is counted and sampling starts. A sample follows every 2 ms until the next beat.
        if (overdueUs > std::chrono::microseconds(m_threshold).count()) {
            // The local flag makes gStall count episodes, while the samples keep coming each
            // period.
            if (!stalled)
                gStall.fetch_add(1, std::memory_order_relaxed);
            stalled = true;
            pthread_kill(m_watched, SampleSignal());
        } else {
            stalled = false;
        }
        std::this_thread::sleep_for(kSamplePeriod);
    }
}

std::string CStallSampler::Report(int topFunctions, int topStacks) const
{
    // gCount may have run past the array's size.
    const int count = std::min(gCount.load(), kMaxSamples);
    std::set<void*> addresses;
    for (int i = 0; i < count; ++i)
        for (int f = kHandlerFrames; f < gSamples[static_cast<std::size_t>(i)].frames; ++f)
            addresses.insert(CallSite(gSamples[static_cast<std::size_t>(i)], f));
    const auto names = Symbolize(addresses);

    std::map<std::string, int> inclusive;
    std::map<std::string, int> stacks;
    for (int i = 0; i < count; ++i) {
        const Sample& sample = gSamples[static_cast<std::size_t>(i)];
        // A function seen in several frames of one sample, such as through recursion, counts once.
        // That makes the shares inclusive: the share of samples a function appears in.
        std::set<std::string> seen;
        std::string stack;
        for (int f = kHandlerFrames; f < sample.frames; ++f) {
            const std::string& name = names.at(CallSite(sample, f));
            seen.insert(name);
            // Only the top 24 frames form the stack key, so stacks differing deeper group
            // together. Deeper frames still count toward inclusive.
            if (f < kHandlerFrames + 24)
                stack += "      " + name + "\n";
        }
        for (const auto& name : seen)
            ++inclusive[name];
        ++stacks[stack];
    }
    const auto sorted = [](const std::map<std::string, int>& counts) {
        std::vector<std::pair<int, std::string>> list;
        for (const auto& [name, n] : counts)
            list.emplace_back(n, name);
        // Reverse sorting orders by count, highest first. Ties fall to the name in descending
        // order.
        std::sort(list.rbegin(), list.rend());
        return list;
    };
    std::ostringstream out;
    out << "stall sampler: " << gStall.load() << " stalls over " << m_threshold.count() << " ms since a beat, "
        << count << " samples every " << kSamplePeriod.count() << " ms\n";
    if (count == 0)
        return out.str();
    out << "  functions in most samples (share of samples):\n";
    const auto functions = sorted(inclusive);
    // Integer percentage: 150 of 400 samples prints 37 %.
    for (int i = 0; i < topFunctions && i < static_cast<int>(functions.size()); ++i)
        out << "    " << (100 * functions[static_cast<std::size_t>(i)].first / count) << " %  "
            << functions[static_cast<std::size_t>(i)].second << "\n";
    const auto frequent = sorted(stacks);
    for (int i = 0; i < topStacks && i < static_cast<int>(frequent.size()); ++i)
        out << "  stack " << i + 1 << ", " << frequent[static_cast<std::size_t>(i)].first << " samples:\n"
            << frequent[static_cast<std::size_t>(i)].second;
    return out.str();
}
