// ftp_load: cameras uploading images and their XML to PictureDrop's FTP server, to vsftpd and to
// pyftpdlib, all on loopback in one run with the same storage, client harness and files; prints
// throughput, latency, connect and login times, the servers' CPU and memory, and the ratio of ours
// to vsftpd per configuration. Every stored file is checked after each run.

#include "bench/common/Writeback.h"
#include "bench/ftp_load/LoadRun.h"
#include "platform/testing/TestPaths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Cameras per run and the servers' client limit; the refusal run uses one camera more.
constexpr int kMaxUsers = 25;
constexpr int kDefaultSeconds = 60;
constexpr int kQuickMilliseconds = 500;
// The smoke check runs every kind of configuration once, not every size: one camera (closed and open
// loop), the refusal of the camera over the limit, and this many in active mode and per reading.
constexpr int kQuickVariantCameras = 3;
constexpr int kVariantCameras = 10;
constexpr const char* kUser = "camera";
constexpr const char* kPassword = "camera";
constexpr auto kSettleTimeout = std::chrono::seconds(10);
constexpr int kDefaultRounds = 3;
// Open-loop readings per camera and second.
constexpr double kDefaultRate = 2.0;
// By default the storage goes to a tmpfs with this much room, so that the servers set the pace and
// not the disk's writeback (with the default folder on disk, the sampled file checks held the uploads
// back); else to the temporary folder, and the run says so at the top.
constexpr const char* kTmpfsFolder = "/dev/shm";
// 8 GiB.
constexpr std::uint64_t kMinTmpfsFreeBytes = 8ull << 30;

// Defaults; --quick overwrites several of them as it is parsed.
struct Options {
    std::chrono::milliseconds duration {kDefaultSeconds * 1000};
    // Open loop: a p99 needs its samples, 2 readings a camera and second give few in a short window.
    std::chrono::milliseconds openDuration {kDefaultSeconds * 1000};
    bool quick = false;
    int soakMinutes = 0;
    int rounds = kDefaultRounds;
    double rate = kDefaultRate;
    std::vector<int> cameras = {1, 5, 10, 25};
    int variantCameras = kVariantCameras;
    // Handed to our server as pathSetBy; 1 also makes its target look for files in hour folders.
    int oursPathSetBy = 1;
    bool oursAccountPerCamera = true;
    std::string dir;
    std::string serverBinary = PICTUREDROP_SERVER_BIN;
    std::vector<FtpPeerKind> servers = {FtpPeerKind::Vsftpd, FtpPeerKind::Pyftpdlib, FtpPeerKind::PictureDrop};
};

void Usage()
{
    std::printf(
        "ftp_load: PictureDrop's FTP server against vsftpd and pyftpdlib on 127.0.0.1.\n"
        "  --duration=<s>        seconds per configuration and server (default %d)\n"
        "  --open-duration=<s>   seconds of each open-loop run (default %d, whatever --duration says)\n"
        "  --quick               a smoke check, the numbers mean nothing: half a second of each kind of\n"
        "                        configuration (1 camera, the refusal, %d cameras active and per reading)\n"
        "  --cameras=<n,n,...>   simultaneous cameras (default 1,5,10,25; %d+1 is always tried for the refusal)\n"
        "  --variant-cameras=<n> cameras of the session-per-reading and active-mode runs (default %d)\n"
        "  --rounds=<n>          rounds per configuration, the servers' order turned each round (default %d)\n"
        "  --rate=<r>            open-loop readings per camera and second (default %.1f; 0: no open-loop runs)\n"
        "  --soak=<minutes>      only PictureDrop, %d cameras: threads and descriptors before and after\n"
        "  --servers=<list>      any of vsftpd,pyftpdlib,picturedrop (default all)\n"
        "  --ours-pathsetby=<0|1> 1 (the default configuration): PictureDrop files into hour folders\n"
        "  --ours-accounts=<camera|shared> camera (default): an account per camera, its folder its home, as\n"
        "                        vsftpd's cameras store into folders of their own; shared: one account for all,\n"
        "                        every camera's hour folders the same\n"
        "  --dir=<folder>        where the storage folders go (default: a new folder in /dev/shm when it is a\n"
        "                        tmpfs with 8 GB free, else in $TMPDIR or /tmp)\n"
        "  --server-bin=<path>   the picturedrop-server program\n",
        kDefaultSeconds, kDefaultSeconds, kQuickVariantCameras, kMaxUsers, kVariantCameras, kDefaultRounds, kDefaultRate, kMaxUsers);
}

// Splits on commas and converts each piece with atoi, so "5,x,10" gives 5, 0, 10, and the 0 is
// then rejected by the range check in ParseOptions; empty text gives an empty list.
std::vector<int> ParseList(const std::string& text)
{
    std::vector<int> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto comma = text.find(',', pos);
        out.push_back(std::atoi(text.substr(pos, comma - pos).c_str()));
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    return out;
}

// Arguments are a key or key=value, applied in order, so --duration after --quick overrides the
// short window and --quick after --duration overrides it back. A known key whose value fails its
// test falls through to the usage text like an unknown key: "--duration=0" returns false.
bool ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        const std::string key = arg.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : arg.substr(eq + 1);
        if (key == "--quick") {
            o.quick = true;
            o.rounds = 1;
            o.duration = std::chrono::milliseconds(kQuickMilliseconds);
            o.openDuration = o.duration;
            o.cameras = {1};
            o.variantCameras = kQuickVariantCameras;
        } else if (key == "--duration" && std::atof(value.c_str()) > 0) {
            o.duration = std::chrono::milliseconds(static_cast<long>(std::atof(value.c_str()) * 1000));
        } else if (key == "--open-duration" && std::atof(value.c_str()) > 0) {
            o.openDuration = std::chrono::milliseconds(static_cast<long>(std::atof(value.c_str()) * 1000));
        } else if (key == "--cameras") {
            o.cameras = ParseList(value);
        } else if (key == "--variant-cameras") {
            o.variantCameras = std::atoi(value.c_str());
        } else if (key == "--rounds" && std::atoi(value.c_str()) > 0) {
            o.rounds = std::atoi(value.c_str());
        } else if (key == "--rate" && std::atof(value.c_str()) >= 0) {
            o.rate = std::atof(value.c_str());
        } else if (key == "--soak") {
            o.soakMinutes = std::atoi(value.c_str());
        } else if (key == "--ours-pathsetby") {
            o.oursPathSetBy = std::atoi(value.c_str()) ? 1 : 0;
        } else if (key == "--ours-accounts" && (value == "camera" || value == "shared")) {
            o.oursAccountPerCamera = value == "camera";
        } else if (key == "--dir") {
            o.dir = value;
        } else if (key == "--server-bin") {
            o.serverBinary = value;
        } else if (key == "--servers") {
            o.servers.clear();
            // Matches names as substrings, so "picturedrop,vsftpd" selects both but always in the
            // order vsftpd, pyftpdlib, picturedrop; a value matching none leaves the list empty,
            // and ParseOptions returns false.
            for (const char* name : {"vsftpd", "pyftpdlib", "picturedrop"})
                if (value.find(name) != std::string::npos)
                    o.servers.push_back(name[0] == 'v'   ? FtpPeerKind::Vsftpd
                                        : name[0] == 'p' && name[1] == 'y' ? FtpPeerKind::Pyftpdlib
                                                                           : FtpPeerKind::PictureDrop);
        } else {
            Usage();
            return false;
        }
    }
    // Every camera count must lie between 1 and 25.
    for (int n : o.cameras)
        if (n < 1 || n > kMaxUsers) {
            std::fprintf(stderr, "ftp_load: cameras must be 1 to %d\n", kMaxUsers);
            return false;
        }
    return !o.servers.empty();
}

// unavailable holds the start error; such a server is kept in the list but left out of every
// round.
struct Server {
    FtpPeerKind kind;
    std::unique_ptr<CFtpPeerServer> process;
    CServerTarget target;
    std::string unavailable;
};

// Each server gets its own store and work folders below work; a server that fails to start is
// printed and kept with its error, and the rest still start.
std::vector<Server> StartServers(const Options& o, const std::string& work)
{
    std::vector<Server> servers;
    for (const FtpPeerKind kind : o.servers) {
        Server s {kind, std::make_unique<CFtpPeerServer>(), {}, {}};
        const std::string base = work + "/" + CFtpPeerServer::Name(kind);
        CFtpPeerOptions options;
        options.root = base + "/store";
        options.workDir = base + "/server";
        options.user = kUser;
        options.password = kPassword;
        options.maxClients = kMaxUsers;
        options.pathSetBy = o.oursPathSetBy;
        options.serverBinary = o.serverBinary;
        // Every camera stores into a folder of its own; vsftpd needs them before it starts.
        for (int i = 0; i <= kMaxUsers; ++i) {
            fs::create_directories(options.root + "/" + CameraFolderName(i));
            if (kind == FtpPeerKind::PictureDrop && o.oursAccountPerCamera)
                options.accountFolders.push_back(CameraFolderName(i));
        }
        std::string error;
        if (!s.process->Start(kind, options, error)) {
            s.unavailable = error;
            std::printf("%-12s not measured: %s\n", CFtpPeerServer::Name(kind), error.c_str());
        } else {
            // Hour folders apply only to our server with pathSetBy 1; vsftpd is logged in to
            // anonymously; accountPerCamera is true only when account folders were listed.
            s.target = {kind,
                        s.process->Port(),
                        s.process->Pid(),
                        options.root,
                        kind == FtpPeerKind::PictureDrop && o.oursPathSetBy == 1,
                        kind == FtpPeerKind::Vsftpd ? "anonymous" : kUser,
                        kPassword,
                        !options.accountFolders.empty()};
            std::printf("%-12s listening on 127.0.0.1:%d (pid %d)\n", CFtpPeerServer::Name(kind), s.target.port,
                        static_cast<int>(s.target.pid));
        }
        servers.push_back(std::move(s));
    }
    std::fflush(stdout);
    return servers;
}

// Rows in order: the closed loop per camera count, the open loop per count when rate is positive,
// the refusal at 26 cameras, then active mode and a session per reading with the variant camera
// count. The fields follow CLoadConfig: name, cameras, mode, passive, probe, duration, rate.
std::vector<CLoadConfig> Configurations(const Options& o)
{
    std::vector<CLoadConfig> out;
    for (int n : o.cameras)
        out.push_back({"N=" + std::to_string(n), n, SessionMode::Persistent, true, false, o.duration});
    if (o.rate > 0) {
        char rate[32];
        // %.3g prints the default rate 2.0 as " open 2/s".
        std::snprintf(rate, sizeof rate, " open %.3g/s", o.rate);
        for (int n : o.cameras)
            out.push_back({"N=" + std::to_string(n) + rate, n, SessionMode::Persistent, true, false, o.openDuration,
                           o.rate});
    }
    out.push_back({"N=" + std::to_string(kMaxUsers + 1) + " (refusal)", kMaxUsers + 1, SessionMode::Persistent, true,
                   true, o.duration});
    const std::string v = std::to_string(o.variantCameras);
    // Last, as it leaves the most connections in TIME_WAIT behind.
    out.push_back({"N=" + v + " active", o.variantCameras, SessionMode::Persistent, false, false, o.duration});
    out.push_back({"N=" + v + " session/reading", o.variantCameras, SessionMode::PerReading, true, false, o.duration});
    return out;
}

void PrintHeader()
{
    std::printf("\n%-24s %-11s %8s %8s %8s %8s %8s %13s %13s %6s %7s %7s %7s  %s\n", "configuration", "server",
                "files/s", "MB/s", "p50 ms", "p95 ms", "p99 ms", "220 p50/max", "230 p50/max", "errors", "cpu s",
                "rss MB", "pss MB", "check");
}

void PrintResult(const std::string& config, const Server& s, const CLoadResult& r)
{
    // Either "ok" with the number of verified files or the three failure counts.
    char check[160];
    if (r.CheckPassed())
        std::snprintf(check, sizeof check, "ok (%ld files)", r.verified);
    else
        std::snprintf(check, sizeof check, "FAILED: %ld missing, %ld differ, %ld left over", r.missing, r.corrupt,
                      r.leftover);
    char greeting[32], login[32];
    // Connect reply times as median and maximum.
    std::snprintf(greeting, sizeof greeting, "%.2f/%.1f", r.greeting.p50, r.greeting.max);
    std::snprintf(login, sizeof login, "%.2f/%.1f", r.login.p50, r.login.max);
    std::printf("%-24s %-11s %8.1f %8.1f %8.2f %8.2f %8.2f %13s %13s %6ld %7.2f %7.1f %7.1f  %s\n", config.c_str(),
                CFtpPeerServer::Name(s.kind), r.FilesPerSecond(), r.MegabytesPerSecond(), r.storLatency.p50,
                r.storLatency.p95, r.storLatency.p99, greeting, login, r.errors, r.cpuSeconds, r.peakRssKb / 1024.0,
                r.peakPssKb / 1024.0, check);
    if (!r.refusalReply.empty())
        std::printf("%-24s %-11s camera %d was told: %s\n", "", "", kMaxUsers + 1, r.refusalReply.c_str());
    if (!r.firstError.empty())
        std::printf("%-24s %-11s first error: %s\n", "", "", r.firstError.c_str());
    if (r.checkedEarly > 0)
        std::printf("%-24s %-11s the (sampled) file checks had to start inside the window after %ld files\n", "", "",
                    r.checkedEarly);
    if (r.throttled > 0)
        std::printf("%-24s %-11s %ld uploads waited for the file checks: the numbers above are held back\n", "",
                    "", r.throttled);
    if (r.lateReadings > 0)
        std::printf("%-24s %-11s %ld readings began more than one period late: the offered rate was not met\n",
                    "", "", r.lateReadings);
    if (!r.firstProblem.empty())
        std::printf("%-24s %-11s first problem: %s\n", "", "", r.firstProblem.c_str());
    std::fflush(stdout);
}

// A row stays not valid, printed as n/a, unless both our server and vsftpd ran the configuration.
struct Ratio {
    std::string config;
    double files = 0, megabytes = 0, p99 = 0, cpu = 0;
    bool valid = false;
    std::string limit;  // who set the pace of the row, as far as the run can tell
};

// Zero instead of a division when the denominator is not positive, as when vsftpd stored no files.
double Divide(double a, double b)
{
    return b > 0 ? a / b : 0;
}

// An even count averages the middle two: {1, 3, 4, 9} gives 3.5.
double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// One server's results over the rounds of a configuration.
struct Rounds {
    std::vector<double> files, megabytes, p99, cpu, pss;
    // The client held the servers back: uploads waited for the file checks, or the open-loop schedule
    // was not kept. Checks that merely started inside the window (a few sampled pages and an unlink
    // per file, to keep the disk from filling) are printed with the row but don't count here.
    bool clientLimited = false;

    void Add(const CLoadResult& r)
    {
        // A single throttled or late round marks the whole configuration as limited by the client.
        clientLimited |= r.throttled > 0 || r.lateReadings > 0;
        files.push_back(r.FilesPerSecond());
        megabytes.push_back(r.MegabytesPerSecond());
        p99.push_back(r.storLatency.p99);
        cpu.push_back(r.cpuSeconds);
        pss.push_back(r.peakPssKb / 1024.0);
    }
};

std::string Spread(const std::vector<double>& v, const char* format)
{
    if (v.empty())
        return "-";
    char text[96];
    const auto [low, high] = std::minmax_element(v.begin(), v.end());
    const std::string f = std::string(format) + " [" + format + "-" + format + "]";
    std::snprintf(text, sizeof text, f.c_str(), Median(v), *low, *high);
    return text;
}

// Each round starts with another server, so that none always runs after the same one.
std::vector<const Server*> OrderForRound(const std::vector<Server>& servers, int round)
{
    std::vector<const Server*> order;
    for (const auto& s : servers)
        if (s.unavailable.empty())
            order.push_back(&s);
    if (!order.empty())
        std::rotate(order.begin(), order.begin() + round % static_cast<int>(order.size()), order.end());
    return order;
}

void PrintRoundSummary(const std::string& config, const std::map<FtpPeerKind, Rounds>& rounds)
{
    // Rows follow the map's order of FtpPeerKind values, not the order the servers ran in.
    for (const auto& [kind, r] : rounds)
        std::printf("%-24s %-11s median [min-max] of %zu rounds: files/s %s, p99 ms %s, pss MB %s\n", config.c_str(),
                    CFtpPeerServer::Name(kind), r.files.size(), Spread(r.files, "%.1f").c_str(),
                    Spread(r.p99, "%.2f").c_str(), Spread(r.pss, "%.1f").c_str());
}

// For each configuration and round, runs every available server in rotated order, prints its row
// and adds it to that server's Rounds; after the rounds it prints the spread and, when both ran,
// the ratio of our server to vsftpd. Returns 1 when our server failed a check, stored nothing, or
// admitted the camera over the limit.
int RunBenchmark(const Options& o, std::vector<Server>& servers)
{
    const CFilePool pool;
    std::vector<Ratio> ratios;
    bool failed = false;
    if (o.quick)
        std::printf("\nQuick mode: a smoke check of the harness and the servers; the numbers mean nothing.\n");
    std::printf("\nThe hashed-login comparison was skipped: it needs a vsftpd user with a yescrypt hash and a PAM "
                "set-up of its own, which this run does not write; vsftpd runs anonymous, with no password check, "
                "while PictureDrop checks a yescrypt hash.\n");
    PrintHeader();
    for (const auto& config : Configurations(o)) {
        std::map<FtpPeerKind, Rounds> rounds;
        for (int round = 0; round < o.rounds; ++round) {
            const std::string label = o.rounds > 1 ? config.name + " #" + std::to_string(round + 1) : config.name;
            for (const Server* s : OrderForRound(servers, round)) {
                // The quick check skips the wait for the disk's writeback before each run.
                if (!o.quick)
                    WaitForWriteback();
                const CLoadResult r = RunLoad(config, s->target, pool);
                PrintResult(label, *s, r);
                rounds[s->kind].Add(r);
                // The exit status speaks for our server only; the peers' results are printed. Error
                // replies and time-outs are shown, not judged, so that a slow machine fails nothing.
                if (s->kind == FtpPeerKind::PictureDrop) {
                    failed |= !r.CheckPassed() || r.files == 0;
                    // rfind with position 0 tests for the "admitted" prefix that ProbeRefusal
                    // adds.
                    failed |= config.refusalProbe && r.refusalReply.rfind("admitted", 0) == 0;
                }
            }
        }
        if (o.rounds > 1)
            PrintRoundSummary(config.name, rounds);
        Ratio ratio;
        ratio.config = config.name;
        if (rounds.count(FtpPeerKind::PictureDrop) && rounds.count(FtpPeerKind::Vsftpd)) {
            const auto& ours = rounds[FtpPeerKind::PictureDrop];
            const auto& anchor = rounds[FtpPeerKind::Vsftpd];
            // Each ratio divides medians over the rounds, and the row is marked as limited by the
            // client when either server's rounds were.
            ratio = {config.name, Divide(Median(ours.files), Median(anchor.files)),
                     Divide(Median(ours.megabytes), Median(anchor.megabytes)),
                     Divide(Median(ours.p99), Median(anchor.p99)), Divide(Median(ours.cpu), Median(anchor.cpu)), true,
                     ours.clientLimited || anchor.clientLimited ? "the client" : "the servers"};
            std::printf("%-24s ours/vsftpd (medians): files/s %.2fx, MB/s %.2fx, p99 latency %.2fx, cpu %.2fx\n", "",
                        ratio.files, ratio.megabytes, ratio.p99, ratio.cpu);
        }
        ratios.push_back(ratio);
    }
    std::printf("\nRatio PictureDrop / vsftpd, medians of %d round(s) (files/s and MB/s: higher is better; p99 "
                "latency and cpu: lower). Open-loop rows compare p99 at equal offered load.\n",
                o.rounds);
    std::printf("%-24s %8s %8s %8s %8s  %s\n", "configuration", "files/s", "MB/s", "p99", "cpu", "limited by");
    for (const auto& r : ratios) {
        if (r.valid)
            std::printf("%-24s %7.2fx %7.2fx %7.2fx %7.2fx  %s\n", r.config.c_str(), r.files, r.megabytes, r.p99, r.cpu,
                        r.limit.c_str());
        else
            std::printf("%-24s %8s\n", r.config.c_str(), "n/a");
    }
    std::printf("\n%s\n", failed ? "RESULT: FAILED (PictureDrop: see the check column and the refusal above)"
                                 : "RESULT: PictureDrop stored every file intact and refused the camera over the limit");
    return failed ? 1 : 0;
}

// Runs our server alone with 25 cameras for the given minutes, sampling its threads and
// descriptors before and after; a count still above the idle one after 10 s of polling counts as
// left behind. Returns 1 for that, a failed check or any error.
int RunSoak(const Options& o, std::vector<Server>& servers)
{
    const Server* ours = nullptr;
    for (const auto& s : servers)
        if (s.kind == FtpPeerKind::PictureDrop && s.unavailable.empty())
            ours = &s;
    if (!ours) {
        std::fprintf(stderr, "ftp_load: the soak needs PictureDrop's server\n");
        return 1;
    }
    const CFilePool pool;
    const CProcessSample before = SampleProcessTree(ours->target.pid);
    CLoadConfig config {"soak N=25", kMaxUsers, SessionMode::Persistent, true, false,
                        std::chrono::minutes(o.soakMinutes)};
    std::printf("\nSoak: %d cameras for %d minutes. Idle before: %d threads, %d open descriptors, %.1f MB.\n",
                kMaxUsers, o.soakMinutes, before.threads, before.openFiles, before.rssKb / 1024.0);
    std::fflush(stdout);
    PrintHeader();
    const CLoadResult r = RunLoad(config, ours->target, pool);
    PrintResult(config.name, *ours, r);
    // The server ends its sessions a moment after the cameras quit.
    CProcessSample after = SampleProcessTree(ours->target.pid);
    const auto deadline = std::chrono::steady_clock::now() + kSettleTimeout;
    // Polls every 100 ms until both counts are back to the idle ones or the settle time runs out.
    while ((after.threads > before.threads || after.openFiles > before.openFiles) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        after = SampleProcessTree(ours->target.pid);
    }
    std::printf("Idle after: %d threads, %d open descriptors, %.1f MB.\n", after.threads, after.openFiles,
                after.rssKb / 1024.0);
    const bool leaked = after.threads > before.threads || after.openFiles > before.openFiles;
    std::printf("%s\n", leaked ? "RESULT: threads or descriptors left behind" : "RESULT: nothing left behind");
    return leaked || !r.CheckPassed() || r.errors > 0 ? 1 : 0;
}

// TMPFS_MAGIC is the tmpfs file-system type from linux/magic.h.
bool OnTmpfs(const std::string& folder)
{
    struct statfs info {};
    return ::statfs(folder.c_str(), &info) == 0 && info.f_type == TMPFS_MAGIC;
}

// Bytes available to unprivileged users; 0 when statvfs fails.
std::uint64_t FreeBytes(const std::string& folder)
{
    struct statvfs info {};
    return ::statvfs(folder.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize : 0;
}

// --dir wins; then /dev/shm when it is a tmpfs with at least 8 GiB free; then TMPDIR if set and
// not empty; else /tmp.
std::string StorageParent(const Options& options)
{
    if (!options.dir.empty())
        return options.dir;
    if (OnTmpfs(kTmpfsFolder) && FreeBytes(kTmpfsFolder) >= kMinTmpfsFreeBytes)
        return kTmpfsFolder;
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// Which limit holds for the closed-loop rows, as far as the storage decides it.
std::string StorageNote(const std::string& folder)
{
    if (OnTmpfs(folder))
        return "on a tmpfs: the servers, not the disk, set the pace";
    return "on disk: its writeback may set the pace (and the file checks hold uploads back); a tmpfs with 8 GB "
           "free was not found, --dir=<tmpfs folder> puts the servers in front";
}

}  // namespace

// Exits with 2 on bad options, 1 when the work folder can't be made, else with the benchmark's or
// the soak's result. A soak runs our server alone.
int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
        return 2;
    if (options.soakMinutes > 0)
        options.servers = {FtpPeerKind::PictureDrop};
    // mkdtemp replaces the six X characters in place, which writing through work.data() allows.
    std::string work = StorageParent(options) + "/ftp_load.XXXXXX";
    // The parent is created first, since a folder given by --dir need not exist.
    fs::create_directories(fs::path(work).parent_path());
    if (!::mkdtemp(work.data())) {
        std::fprintf(stderr, "ftp_load: cannot make a folder in %s\n", work.c_str());
        return 1;
    }
    ::chmod(work.c_str(), 0755);  // vsftpd's sessions run as the ftp user below it
    if (options.soakMinutes > 0)
        std::printf("ftp_load: storage in %s (%s), soak of %d minutes\n", work.c_str(), StorageNote(work).c_str(),
                    options.soakMinutes);
    else
        std::printf("ftp_load: storage in %s (%s), %.1f s per configuration and server\n", work.c_str(),
                    StorageNote(work).c_str(), std::chrono::duration<double>(options.duration).count());
    std::vector<Server> servers = StartServers(options, work);
    const int code = options.soakMinutes > 0 ? RunSoak(options, servers) : RunBenchmark(options, servers);
    // Every server's process is stopped, those that failed to start included, before the whole
    // work folder is removed.
    for (auto& s : servers)
        s.process->Stop();
    std::error_code ec;
    fs::remove_all(work, ec);
    return code;
}
