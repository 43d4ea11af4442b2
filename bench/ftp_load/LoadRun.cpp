/*
 * Drives one timed load run against a running FTP server. RunLoad starts one CCamera thread per
 * uploading camera and waits at a barrier until each has tried to log in. It may then probe the
 * connection limit, opens the window by setting go, and samples the server's process tree until
 * the window ends. Each camera stores an image and then an XML file per reading, and pushes a
 * CVerifier job that points at the pooled bytes it sent; the verifier's threads compare sampled
 * pages of the stored file and unlink it. RunState holds the shared lock, condition variable,
 * window bounds and merged totals, into which each camera merges its own CameraTotals once, under
 * that lock, when it finishes.
 */
#include "bench/ftp_load/LoadRun.h"

#include "bench/ftp_load/FtpCameraClient.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Number of distinct images and XML files; cameras cycle through them by camera index and reading
// number.
constexpr int kPoolSize = 8;
// Image i of the pool has 200000 + 1800000 * i / 7 bytes, so image 0 has 200000 bytes and image 7
// has 2000000.
constexpr std::size_t kImageMin = 200 * 1000, kImageMax = 2000 * 1000;
constexpr std::size_t kXmlMin = 5 * 1000, kXmlMax = 20 * 1000;
// Handed to every FTP client as the time-out of a single protocol step.
constexpr auto kStepTimeout = std::chrono::milliseconds(20000);
// RunLoad waits at most this long for every camera to reach the login barrier; after that it opens
// the window with whoever is ready.
constexpr auto kLoginBarrierTimeout = std::chrono::seconds(60);
// Interval between two samples of the server's memory while the window is open.
constexpr auto kSamplePeriod = std::chrono::milliseconds(100);
// A camera stops after this many failed readings in a row; one stored reading resets the count to
// zero.
constexpr int kMaxConsecutiveErrors = 3;
// The stored files are checked after the timed window, so that no check competes with the server
// for the disk or the folders while it is measured; then several checkers share the work.
constexpr int kVerifierThreads = 4;
// Files awaiting their check may fill at most this share of the storage's free space, and never more
// than the cap. Reaching it starts the checks inside the window (the run says so); at twice as much an
// upload waits for them, which is counted and printed too.
constexpr std::uint64_t kPendingShareOfFreeSpace = 8;
// 4 GiB, the cap on the early-check threshold.
constexpr std::uint64_t kMaxPendingBytes = 4ull << 30;
// What a check reads of a stored file: this many pages of this size, from the head to the tail.
constexpr int kSamples = 5;
// One page; a file of at most this size is compared whole.
constexpr std::size_t kSampleBytes = 4096;

// Fills size bytes from a xorshift generator, so the same seed always yields the same bytes; each
// byte is the low 8 bits of the state after one step. The +1 keeps seed 0 from starting the state
// at zero, where a xorshift would stay.
std::string RandomBytes(std::size_t size, unsigned seed)
{
    std::string out(size, '\0');
    std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
    for (auto& c : out) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        c = static_cast<char>(x);
    }
    return out;
}

// Nearest-rank percentiles: sorts the copy and takes the value at 1-based rank ceil(q * n). With
// 10 samples, p50 is the 5th smallest, and p95 and p99 are both the 10th; an empty input returns
// zeros with samples 0.
CLatency Percentiles(std::vector<double> v)
{
    CLatency l;
    l.samples = v.size();
    if (v.empty())
        return l;
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size())));
        return v[std::min(v.size() - 1, rank == 0 ? 0 : rank - 1)];
    };
    l.p50 = at(0.50);
    l.p95 = at(0.95);
    l.p99 = at(0.99);
    l.max = v.back();
    return l;
}

// Formats the local time of when as a four-digit year, then a two-digit month, day and hour, each
// followed by a slash, so the result can be put between a home folder and a file name.
std::string HourFolder(std::time_t when)
{
    std::tm local {};
    localtime_r(&when, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d/%02d/", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour);
    return text;
}

// Checks stored files once Start is called (after the timed window). Should the pending checks reach
// their bound first, they start at once, and the cameras wait (and the run says so) rather than fill
// the disk.
class CVerifier {
public:
    // One file to check. expected points into the CFilePool that RunLoad received, which stays
    // alive until Finish has drained every job.
    struct Job {
        std::vector<std::string> candidates;  // where the file may lie, first the likeliest
        const std::string* expected = nullptr;
    };

    // The early-check threshold is the free space divided by 8, capped at 4 GiB and never under 64
    // MiB. With 16 GiB free it is 2 GiB; with 200 MiB free, 25 MiB is raised to 64 MiB; when
    // statvfs fails, free counts as 0 and the 64 MiB floor applies.
    explicit CVerifier(const std::string& root)
    {
        struct statvfs fs {};
        const std::uint64_t freeBytes =
            ::statvfs(root.c_str(), &fs) == 0 ? static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize : 0;
        m_nEarlyCheckBytes = std::max<std::uint64_t>(std::min(kMaxPendingBytes, freeBytes / kPendingShareOfFreeSpace),
                                                     64ull << 20);
    }
    ~CVerifier() { Finish(); }
    CVerifier(const CVerifier&) = delete;
    CVerifier& operator=(const CVerifier&) = delete;

    // Called by RunLoad once the camera threads are joined; does nothing if Push already started
    // the checkers.
    void Start()
    {
        std::lock_guard lock(m_lock);
        StartLocked();
    }
    // Called from camera threads. At the threshold, with no checkers yet, it starts them and
    // records how many jobs were queued. At twice the threshold it blocks, counted as throttled,
    // until finished checks bring the pending bytes back below.
    void Push(Job job)
    {
        {
            std::unique_lock lock(m_lock);
            // The empty-threads test makes this happen at most once per run, so checkedEarly keeps
            // the queue length of that first moment.
            if (m_nPendingBytes >= m_nEarlyCheckBytes && m_threads.empty()) {
                checkedEarly = static_cast<long>(m_jobs.size());
                StartLocked();
            }
            if (m_nPendingBytes >= 2 * m_nEarlyCheckBytes) {
                ++throttled;
                m_room.wait(lock, [this] { return m_nPendingBytes < 2 * m_nEarlyCheckBytes; });
            }
            // A job's bytes stay pending from here until its check ends in Loop.
            m_nPendingBytes += job.expected->size();
            m_jobs.push_back(std::move(job));
        }
        m_cond.notify_one();
    }
    // Starts the checkers if needed so that queued jobs still drain, marks the run done, and
    // joins. A second call, as from the destructor, finds the threads no longer joinable.
    void Finish()
    {
        {
            std::lock_guard lock(m_lock);
            StartLocked();
            m_bDone = true;
        }
        m_cond.notify_all();
        for (auto& t : m_threads)
            if (t.joinable())
                t.join();
    }
    // Read after Finish.
    long verified = 0, missing = 0, corrupt = 0, throttled = 0, checkedEarly = 0;
    // The text of whichever failed check took the lock first.
    std::string firstProblem;

private:
    // Caller holds m_lock. Does nothing once threads exist or once Finish has set done, so the
    // checkers are created at most once.
    void StartLocked()
    {
        if (!m_threads.empty() || m_bDone)
            return;
        for (int i = 0; i < kVerifierThreads; ++i)
            m_threads.emplace_back([this] { Loop(); });
    }
    // Each checker takes jobs in queue order and returns only when done is set and the queue is
    // empty, so every job pushed before Finish is checked. Check runs outside the lock so that the
    // four checkers read in parallel.
    void Loop()
    {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(m_lock);
                m_cond.wait(lock, [this] { return m_bDone || !m_jobs.empty(); });
                if (m_jobs.empty())
                    return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            const std::string problem = Check(job);
            std::lock_guard lock(m_lock);
            m_nPendingBytes -= job.expected->size();
            // Wakes any camera held in Push by the twice-threshold wait.
            m_room.notify_all();
            if (problem.empty()) {
                ++verified;
                continue;
            }
            // Check's messages begin with "missing" or "differs", so the first letter picks the
            // counter.
            ++(problem[0] == 'm' ? missing : corrupt);
            if (firstProblem.empty())
                firstProblem = problem;
        }
    }
    // Empty when the file is there with the size sent and the sampled bytes in their places; it is
    // removed in any case. A full read of every file made the checks, not the servers, set the pace
    // at a gigabyte a second; the samples (the head, the tail and pages spread by the file's size)
    // still catch a short, long, shifted or foreign file.
    static std::string Check(const Job& job)
    {
        // Candidates are tried in order, and the first that opens is compared and unlinked; the
        // others are left alone. O_NOFOLLOW makes a symbolic link at the path fail to open, so it
        // is treated as absent.
        for (const auto& path : job.candidates) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0)
                continue;
            const std::string problem = CompareSamples(fd, *job.expected, path);
            ::close(fd);
            ::unlink(path.c_str());
            return problem;
        }
        // front() needs at least one candidate; StoreOne pushes one on every path.
        return "missing: " + job.candidates.front();
    }
    // A failed fstat, a non-regular file or a size other than the one sent is reported as
    // differing. Otherwise five pages are read at evenly spread offsets, the last ending at the
    // file's end. For 2000000 bytes the offsets are (2000000 - 4096) * i / 4, so 0, 498976,
    // 997952, 1496928 and 1995904; a file of at most 4096 bytes is read whole five times from
    // offset 0.
    static std::string CompareSamples(int fd, const std::string& expected, const std::string& path)
    {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) != expected.size())
            return "differs: " + path + " (" + std::to_string(st.st_size) + " of " + std::to_string(expected.size()) +
                   " bytes)";
        const std::size_t size = expected.size();
        std::size_t offsets[kSamples];
        for (int i = 0; i < kSamples; ++i)
            offsets[i] = size <= kSampleBytes ? 0 : (size - kSampleBytes) * static_cast<std::size_t>(i) / (kSamples - 1);
        char buffer[kSampleBytes];
        for (std::size_t offset : offsets) {
            const std::size_t length = std::min(kSampleBytes, size - offset);
            // A short read fails the comparison just as differing bytes do.
            if (::pread(fd, buffer, length, static_cast<off_t>(offset)) != static_cast<ssize_t>(length) ||
                std::memcmp(buffer, expected.data() + offset, length) != 0)
                return "differs: " + path + " (bytes at " + std::to_string(offset) + ")";
        }
        return {};
    }

    std::mutex m_lock;
    std::condition_variable m_cond;
    std::condition_variable m_room;
    std::deque<Job> m_jobs;
    // Bytes of queued jobs and of those being checked.
    std::uint64_t m_nPendingBytes = 0;
    std::uint64_t m_nEarlyCheckBytes = 0;
    bool m_bDone = false;
    std::vector<std::thread> m_threads;
};

struct CameraTotals {
    std::vector<double> latencies, greetings, logins;
    long files = 0;
    double bytes = 0;
    long errors = 0;
    // Open-loop readings that began more than one period after they were due.
    long late = 0;
    std::string firstError;
};

// What the camera threads share with the conductor.
struct RunState {
    // Holds references only; RunLoad keeps every referenced object alive until the camera threads
    // are joined.
    RunState(const CLoadConfig& c, const CServerTarget& s, const CFilePool& p, CVerifier& v)
        : config(c), server(s), pool(p), verifier(v)
    {
    }
    const CLoadConfig& config;
    const CServerTarget& server;
    const CFilePool& pool;
    CVerifier& verifier;

    std::mutex lock;
    std::condition_variable cond;
    int ready = 0;
    int loggedIn = 0;
    bool go = false;
    // Atomic so that the camera loops can test it without the lock.
    std::atomic<bool> stop {false};
    Clock::time_point windowStart;
    // Stays at max until RunLoad sets the window just before go.
    Clock::time_point windowEnd = Clock::time_point::max();
    CameraTotals totals;
};

class CCamera {
public:
    CCamera(RunState& state, int index) : m_state(state), m_index(index), m_client(kStepTimeout) {}

    // In persistent mode the session opens before the barrier; in per-reading mode each reading
    // opens a session and quits afterwards. The loop ends when stop is set, after three failed
    // readings in a row, or when the open-loop schedule runs past the window. A camera whose first
    // login failed contributes only its error.
    void Run()
    {
        const bool persistent = m_state.config.mode == SessionMode::Persistent;
        const bool opened = persistent ? OpenSession() : true;
        if (!WaitForGo(opened))
            return Finish();
        int consecutive = 0;
        for (long reading = 0; !m_state.stop && consecutive < kMaxConsecutiveErrors; ++reading) {
            if (!WaitForSchedule(reading))
                break;
            // Per-reading mode always opens here; persistent mode reopens only when the client
            // reports no open session.
            if ((!persistent || !m_client.IsOpen()) && !OpenSession()) {
                ++consecutive;
                continue;
            }
            // The XML is sent only after its image was stored.
            const bool stored = StoreOne(reading, true) && StoreOne(reading, false);
            consecutive = stored ? 0 : consecutive + 1;
            if (!persistent)
                m_client.Quit();
        }
        m_client.Quit();
        Finish();
    }

private:
    // Connects, logs in, switches to binary type, and with a shared account changes into the
    // camera's folder; a per-camera account starts in that folder as its home. Only a complete
    // session adds its greeting and login times.
    bool OpenSession()
    {
        double greeting = 0, login = 0;
        const bool own = m_state.server.accountPerCamera;
        const bool ok = m_client.Connect(m_state.server.port, greeting) &&
                        m_client.Login(own ? CameraFolderName(m_index) : m_state.server.user, m_state.server.password,
                                       login) &&
                        m_client.Command("TYPE I", '2') &&
                        (own || m_client.Command("CWD " + CameraFolderName(m_index), '2'));
        if (!ok)
            return Error("session: " + m_client.LastReply());
        m_totals.greetings.push_back(greeting);
        m_totals.logins.push_back(login);
        return true;
    }

    // Open loop: reading k of camera i starts at (k + i / N) / rate after the window opened, so that the
    // cameras' readings interleave. A reading already behind its time starts at once and is counted.
    bool WaitForSchedule(long reading)
    {
        // A rate of 0 is the closed loop: no wait, no window-end test.
        const double rate = m_state.config.readingsPerSecond;
        if (rate <= 0)
            return true;
        // With rate 2 and 10 cameras, reading 4 of camera 3 is due (4 + 3/10) / 2 = 2.15 s after
        // the window opened.
        const double offset = (static_cast<double>(reading) +
                               static_cast<double>(m_index) / static_cast<double>(m_state.config.cameras)) / rate;
        const auto due = m_state.windowStart + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(offset));
        // No reading begins at or after the window's end, which ends an open-loop camera's loop.
        if (due >= m_state.windowEnd)
            return false;
        // Late means more than one period behind: at rate 2, over 0.5 s after the due time.
        if (Clock::now() > due + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / rate)))
            ++m_totals.late;
        std::unique_lock lock(m_state.lock);
        // Returns at the due time, or earlier when stop is set and announced.
        m_state.cond.wait_until(lock, due, [this] { return m_state.stop.load(); });
        return !m_state.stop;
    }

    // The login barrier: counts the camera as ready and, if its session opened, as logged in,
    // wakes RunLoad, then waits for go or stop. It returns false when the session failed or stop
    // came first.
    bool WaitForGo(bool opened)
    {
        std::unique_lock lock(m_state.lock);
        ++m_state.ready;
        m_state.loggedIn += opened;
        m_state.cond.notify_all();
        m_state.cond.wait(lock, [this] { return m_state.go || m_state.stop; });
        return opened && !m_state.stop;
    }

    bool StoreOne(long reading, bool image)
    {
        char name[64];
        // Camera index 0, reading 12 of the image gives "cam01_000012.jpg".
        std::snprintf(name, sizeof name, "cam%02d_%06ld.%s", m_index + 1, reading, image ? "jpg" : "xml");
        const std::string& bytes = image ? m_state.pool.Image(m_index, reading) : m_state.pool.Xml(m_index, reading);
        // Wall-clock seconds taken before and after the store, so that a store crossing an hour is
        // looked for in both hour folders, the start hour first.
        const std::time_t sent = std::time(nullptr);
        double latency = 0;
        if (!m_client.Store(name, bytes, m_state.config.passive, latency))
            return Error(m_client.LastReply());
        const std::time_t done = std::time(nullptr);
        CVerifier::Job job;
        job.expected = &bytes;
        // A per-camera account's hour folders lie below its own folder, a shared account's below
        // the root; without hour folders the file is looked for in the camera's folder either way.
        const std::string home = m_state.server.root + "/" +
                                 (m_state.server.accountPerCamera ? CameraFolderName(m_index) + "/" : std::string());
        if (m_state.server.hourFolders) {
            job.candidates.push_back(home + HourFolder(sent) + name);
            if (HourFolder(done) != HourFolder(sent))
                job.candidates.push_back(home + HourFolder(done) + name);
        } else {
            job.candidates.push_back(m_state.server.root + "/" + CameraFolderName(m_index) + "/" + name);
        }
        m_state.verifier.Push(std::move(job));
        // Stores that end after the window are still checked, but count toward neither throughput
        // nor latency.
        if (Clock::now() <= m_state.windowEnd) {
            m_totals.latencies.push_back(latency);
            ++m_totals.files;
            m_totals.bytes += static_cast<double>(bytes.size());
        }
        return true;
    }

    // Returns false so that callers can return its result directly.
    bool Error(const std::string& text)
    {
        ++m_totals.errors;
        if (m_totals.firstError.empty())
            m_totals.firstError = CameraFolderName(m_index) + ": " + text;
        return false;
    }

    // Called exactly once per camera, on either exit of Run; it only appends and adds, so the
    // order of cameras changes only which first error is kept.
    void Finish()
    {
        std::lock_guard lock(m_state.lock);
        auto& t = m_state.totals;
        t.latencies.insert(t.latencies.end(), m_totals.latencies.begin(), m_totals.latencies.end());
        t.greetings.insert(t.greetings.end(), m_totals.greetings.begin(), m_totals.greetings.end());
        t.logins.insert(t.logins.end(), m_totals.logins.begin(), m_totals.logins.end());
        t.files += m_totals.files;
        t.bytes += m_totals.bytes;
        t.errors += m_totals.errors;
        t.late += m_totals.late;
        if (t.firstError.empty())
            t.firstError = m_totals.firstError;
    }

    RunState& m_state;
    int m_index;
    CFtpCameraClient m_client;
    CameraTotals m_totals;
};

// Opens one connection over the limit while the others hold theirs and returns the server's reply;
// a connection that was admitted gets the "admitted: " prefix and is closed.
std::string ProbeRefusal(const CServerTarget& server)
{
    CFtpCameraClient probe(kStepTimeout);
    double greeting = 0;
    const bool admitted = probe.Connect(server.port, greeting);
    std::string reply = probe.LastReply();
    if (admitted) {
        reply = "admitted: " + reply;
        probe.Quit();
    }
    return reply;
}

// Runs after the checks have unlinked what they found, so every regular file still below root is
// counted, its path noted unless a problem was already recorded, and removed. The walk stops at
// its first error.
long CountLeftovers(const std::string& root, std::string& first)
{
    long count = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        ++count;
        if (first.empty())
            first = "left over: " + it->path().string();
        fs::remove(it->path(), ec);
    }
    return count;
}

}  // namespace

// Zero-based index to a one-based two-digit name: 0 gives "cam01", 24 gives "cam25".
std::string CameraFolderName(int camera)
{
    char name[16];
    std::snprintf(name, sizeof name, "cam%02d", camera + 1);
    return name;
}

// Builds the same pool on every run: image i comes from seed i + 1, with its first four and last
// two bytes overwritten by fixed values. XML sizes are permuted by (i * 3) % 8 so that they don't
// rise with the image sizes; i = 1 takes slot 3, so 5000 + 15000 * 3 / 7 = 11428 bytes.
CFilePool::CFilePool()
{
    for (int i = 0; i < kPoolSize; ++i) {
        const std::size_t imageSize = kImageMin + (kImageMax - kImageMin) * static_cast<std::size_t>(i) / (kPoolSize - 1);
        std::string image = RandomBytes(imageSize, static_cast<unsigned>(i) + 1);
        const char soi[] = "\xFF\xD8\xFF\xE0";
        image.replace(0, 4, soi, 4);
        image[image.size() - 2] = static_cast<char>(0xFF);
        image[image.size() - 1] = static_cast<char>(0xD9);
        m_images.push_back(std::move(image));

        const std::size_t xmlSize = kXmlMin + (kXmlMax - kXmlMin) * static_cast<std::size_t>((i * 3) % kPoolSize) /
                                                  (kPoolSize - 1);
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Reading>";
        const std::string digits = RandomBytes(xmlSize, static_cast<unsigned>(i) + 100);
        // Each element adds 8 to 10 characters, so the loop ends near, not exactly at, the target
        // size; the random string is longer than any element count it can need.
        for (std::size_t k = 0; xml.size() + 12 < xmlSize; ++k)
            xml += "<v>" + std::to_string(static_cast<unsigned char>(digits[k])) + "</v>";
        xml += "</Reading>\n";
        m_xmls.push_back(std::move(xml));
    }
}

const std::string& CFilePool::Image(int camera, long reading) const
{
    // Camera 2, reading 5 takes image (6 + 5) % 8 = 3; a camera's successive readings step through
    // all eight images.
    return m_images[static_cast<std::size_t>((camera * 3 + reading) % kPoolSize)];
}

const std::string& CFilePool::Xml(int camera, long reading) const
{
    // The factor 5 instead of 3 lets the image and XML choices of cameras pair up differently.
    return m_xmls[static_cast<std::size_t>((camera * 5 + reading) % kPoolSize)];
}

CLoadResult RunLoad(const CLoadConfig& config, const CServerTarget& server, const CFilePool& pool)
{
    CLoadResult result;
    CVerifier verifier(server.root);
    RunState state(config, server, pool, verifier);
    // With the probe, the last camera slot is the probe itself: 26 cameras give 25 uploaders.
    const int uploaders = config.refusalProbe ? config.cameras - 1 : config.cameras;

    std::vector<std::unique_ptr<CCamera>> cameras;
    std::vector<std::thread> threads;
    for (int i = 0; i < uploaders; ++i) {
        cameras.push_back(std::make_unique<CCamera>(state, i));
        // Each CCamera lives on the heap, so the pointer the thread captured stays valid while the
        // vector grows.
        threads.emplace_back([camera = cameras.back().get()] { camera->Run(); });
    }
    {
        std::unique_lock lock(state.lock);
        // A time-out doesn't end the run: the window opens for whichever cameras are ready.
        state.cond.wait_for(lock, kLoginBarrierTimeout, [&] { return state.ready == uploaders; });
    }
    if (config.refusalProbe) {
        int loggedIn = 0;
        {
            std::lock_guard lock(state.lock);
            loggedIn = state.loggedIn;
        }
        // The limit is only put to the test when every other camera holds its session.
        result.refusalReply = loggedIn == uploaders
                                  ? ProbeRefusal(server)
                                  : "not tried: only " + std::to_string(loggedIn) + " of " +
                                        std::to_string(uploaders) + " cameras logged in";
    }

    // The server's CPU and memory over the measured window.
    std::atomic<bool> sampling {true};
    long peakRss = 0, peakPss = 0;
    const double cpuBefore = SampleProcessTree(server.pid).cpuSeconds;
    // The peaks are written only by this thread and read after it is joined.
    std::thread sampler([&] {
        while (sampling) {
            const CProcessSample sample = SampleProcessTree(server.pid);
            peakRss = std::max(peakRss, sample.rssKb);
            peakPss = std::max(peakPss, sample.pssKb);
            std::this_thread::sleep_for(kSamplePeriod);
        }
    });

    const auto start = Clock::now();
    {
        std::lock_guard lock(state.lock);
        state.windowStart = start;
        state.windowEnd = start + config.duration;
        state.go = true;
    }
    state.cond.notify_all();
    {
        // Nothing to wait for but the end of the window.
        std::unique_lock lock(state.lock);
        // The predicate is never true, so wake-ups from cameras are ignored and the wait lasts
        // until the window's end.
        state.cond.wait_until(lock, state.windowEnd, [] { return false; });
    }
    // CPU time is read before stop, so that the sessions' teardown stays outside the measurement.
    const double cpuAtEnd = SampleProcessTree(server.pid).cpuSeconds;
    state.stop = true;
    state.cond.notify_all();
    for (auto& t : threads)
        t.join();
    sampling = false;
    sampler.join();
    // Checks start here unless Push started them inside the window; Finish waits until every
    // queued job is checked.
    verifier.Start();
    verifier.Finish();

    result.ran = true;
    // The configured duration, not the measured one, divides the throughput.
    result.seconds = std::chrono::duration<double>(config.duration).count();
    result.files = state.totals.files;
    result.bytes = state.totals.bytes;
    result.storLatency = Percentiles(state.totals.latencies);
    result.greeting = Percentiles(state.totals.greetings);
    result.login = Percentiles(state.totals.logins);
    result.errors = state.totals.errors;
    result.firstError = state.totals.firstError;
    result.cpuSeconds = cpuAtEnd - cpuBefore;
    result.peakRssKb = peakRss;
    result.peakPssKb = peakPss;
    result.lateReadings = state.totals.late;
    result.checkedEarly = verifier.checkedEarly;
    result.verified = verifier.verified;
    result.missing = verifier.missing;
    result.corrupt = verifier.corrupt;
    result.firstProblem = verifier.firstProblem;
    result.throttled = verifier.throttled;
    // Runs after the checks, so it counts only files that no check found and removed.
    result.leftover = CountLeftovers(server.root, result.firstProblem);
    return result;
}
