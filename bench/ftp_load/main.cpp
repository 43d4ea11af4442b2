// ftp_load: cameras uploading images and their XML to PictureDrop's FTP server, to vsftpd and to
// pyftpdlib, all on loopback in one run with the same storage, client harness and files; prints
// throughput, latency, connect and login times, the servers' CPU and memory, and the ratio of ours
// to vsftpd per configuration. Every stored file is checked after each run.

#include "bench/ftp_load/LoadRun.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kMaxUsers = 25;
constexpr int kDefaultSeconds = 60;
constexpr int kQuickMilliseconds = 500;
constexpr int kVariantCameras = 10;
constexpr const char* kUser = "camera";
constexpr const char* kPassword = "camera";
constexpr auto kSettleTimeout = std::chrono::seconds(10);

struct Options {
    std::chrono::milliseconds duration {kDefaultSeconds * 1000};
    bool quick = false;
    int soakMinutes = 0;
    std::vector<int> cameras = {1, 5, 10, 25};
    int variantCameras = kVariantCameras;
    int oursPathSetBy = 1;
    std::string dir;
    std::string serverBinary = PICTUREDROP_SERVER_BIN;
    std::vector<FtpPeerKind> servers = {FtpPeerKind::Vsftpd, FtpPeerKind::Pyftpdlib, FtpPeerKind::PictureDrop};
};

void Usage()
{
    std::printf(
        "ftp_load: PictureDrop's FTP server against vsftpd and pyftpdlib on 127.0.0.1.\n"
        "  --duration=<s>        seconds per configuration and server (default %d)\n"
        "  --quick               half a second each: a smoke check, the numbers mean nothing\n"
        "  --cameras=<n,n,...>   simultaneous cameras (default 1,5,10,25; %d+1 is always tried for the refusal)\n"
        "  --variant-cameras=<n> cameras of the session-per-reading and active-mode runs (default %d)\n"
        "  --soak=<minutes>      only PictureDrop, %d cameras: threads and descriptors before and after\n"
        "  --servers=<list>      any of vsftpd,pyftpdlib,picturedrop (default all)\n"
        "  --ours-pathsetby=<0|1> 1 (the default configuration): PictureDrop files into hour folders\n"
        "  --dir=<folder>        where the storage folders go (default: a new folder in $TMPDIR or /tmp)\n"
        "  --server-bin=<path>   the picturedrop-server program\n",
        kDefaultSeconds, kMaxUsers, kVariantCameras, kMaxUsers);
}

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

bool ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        const std::string key = arg.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : arg.substr(eq + 1);
        if (key == "--quick") {
            o.quick = true;
            o.duration = std::chrono::milliseconds(kQuickMilliseconds);
        } else if (key == "--duration" && std::atof(value.c_str()) > 0) {
            o.duration = std::chrono::milliseconds(static_cast<long>(std::atof(value.c_str()) * 1000));
        } else if (key == "--cameras") {
            o.cameras = ParseList(value);
        } else if (key == "--variant-cameras") {
            o.variantCameras = std::atoi(value.c_str());
        } else if (key == "--soak") {
            o.soakMinutes = std::atoi(value.c_str());
        } else if (key == "--ours-pathsetby") {
            o.oursPathSetBy = std::atoi(value.c_str()) ? 1 : 0;
        } else if (key == "--dir") {
            o.dir = value;
        } else if (key == "--server-bin") {
            o.serverBinary = value;
        } else if (key == "--servers") {
            o.servers.clear();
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
    for (int n : o.cameras)
        if (n < 1 || n > kMaxUsers) {
            std::fprintf(stderr, "ftp_load: cameras must be 1 to %d\n", kMaxUsers);
            return false;
        }
    return !o.servers.empty();
}

struct Server {
    FtpPeerKind kind;
    std::unique_ptr<CFtpPeerServer> process;
    CServerTarget target;
    std::string unavailable;
};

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
        for (int i = 0; i <= kMaxUsers; ++i)
            fs::create_directories(options.root + "/" + CameraFolderName(i));
        std::string error;
        if (!s.process->Start(kind, options, error)) {
            s.unavailable = error;
            std::printf("%-12s not measured: %s\n", CFtpPeerServer::Name(kind), error.c_str());
        } else {
            s.target = {kind,
                        s.process->Port(),
                        s.process->Pid(),
                        options.root,
                        kind == FtpPeerKind::PictureDrop && o.oursPathSetBy == 1,
                        kind == FtpPeerKind::Vsftpd ? "anonymous" : kUser,
                        kPassword};
            std::printf("%-12s listening on 127.0.0.1:%d (pid %d)\n", CFtpPeerServer::Name(kind), s.target.port,
                        static_cast<int>(s.target.pid));
        }
        servers.push_back(std::move(s));
    }
    std::fflush(stdout);
    return servers;
}

std::vector<CLoadConfig> Configurations(const Options& o)
{
    std::vector<CLoadConfig> out;
    for (int n : o.cameras)
        out.push_back({"N=" + std::to_string(n), n, SessionMode::Persistent, true, false, o.duration});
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
    std::printf("\n%-24s %-11s %8s %8s %8s %8s %8s %13s %13s %6s %7s %7s  %s\n", "configuration", "server", "files/s",
                "MB/s", "p50 ms", "p95 ms", "p99 ms", "220 p50/max", "230 p50/max", "errors", "cpu s", "rss MB",
                "check");
}

void PrintResult(const std::string& config, const Server& s, const CLoadResult& r)
{
    char check[160];
    if (r.CheckPassed())
        std::snprintf(check, sizeof check, "ok (%ld files)", r.verified);
    else
        std::snprintf(check, sizeof check, "FAILED: %ld missing, %ld differ, %ld left over", r.missing, r.corrupt,
                      r.leftover);
    char greeting[32], login[32];
    std::snprintf(greeting, sizeof greeting, "%.2f/%.1f", r.greeting.p50, r.greeting.max);
    std::snprintf(login, sizeof login, "%.2f/%.1f", r.login.p50, r.login.max);
    std::printf("%-24s %-11s %8.1f %8.1f %8.2f %8.2f %8.2f %13s %13s %6ld %7.2f %7.1f  %s\n", config.c_str(),
                CFtpPeerServer::Name(s.kind), r.FilesPerSecond(), r.MegabytesPerSecond(), r.storLatency.p50,
                r.storLatency.p95, r.storLatency.p99, greeting, login, r.errors, r.cpuSeconds, r.peakRssKb / 1024.0,
                check);
    if (!r.refusalReply.empty())
        std::printf("%-24s %-11s camera %d was told: %s\n", "", "", kMaxUsers + 1, r.refusalReply.c_str());
    if (!r.firstError.empty())
        std::printf("%-24s %-11s first error: %s\n", "", "", r.firstError.c_str());
    if (r.throttled > 0)
        std::printf("%-24s %-11s %ld uploads waited for the file checks: the numbers above are held back\n", "",
                    "", r.throttled);
    if (!r.firstProblem.empty())
        std::printf("%-24s %-11s first problem: %s\n", "", "", r.firstProblem.c_str());
    std::fflush(stdout);
}

struct Ratio {
    std::string config;
    double files = 0, megabytes = 0, p99 = 0, cpu = 0;
    bool valid = false;
};

double Divide(double a, double b)
{
    return b > 0 ? a / b : 0;
}

int RunBenchmark(const Options& o, std::vector<Server>& servers)
{
    const CFilePool pool;
    std::vector<Ratio> ratios;
    bool failed = false;
    if (o.quick)
        std::printf("\nQuick mode: a smoke check of the harness and the servers; the numbers mean nothing.\n");
    PrintHeader();
    for (const auto& config : Configurations(o)) {
        std::map<FtpPeerKind, CLoadResult> results;
        for (const auto& s : servers) {
            if (!s.unavailable.empty())
                continue;
            const CLoadResult r = RunLoad(config, s.target, pool);
            PrintResult(config.name, s, r);
            results[s.kind] = r;
            // The exit status speaks for our server only; the peers' results are printed. Error
            // replies and time-outs are shown, not judged, so that a slow machine fails nothing.
            if (s.kind == FtpPeerKind::PictureDrop) {
                failed |= !r.CheckPassed() || r.files == 0;
                failed |= config.refusalProbe && r.refusalReply.rfind("admitted", 0) == 0;
            }
        }
        Ratio ratio {config.name};
        if (results.count(FtpPeerKind::PictureDrop) && results.count(FtpPeerKind::Vsftpd)) {
            const auto& ours = results[FtpPeerKind::PictureDrop];
            const auto& anchor = results[FtpPeerKind::Vsftpd];
            ratio = {config.name, Divide(ours.FilesPerSecond(), anchor.FilesPerSecond()),
                     Divide(ours.MegabytesPerSecond(), anchor.MegabytesPerSecond()),
                     Divide(ours.storLatency.p99, anchor.storLatency.p99), Divide(ours.cpuSeconds, anchor.cpuSeconds),
                     true};
            std::printf("%-24s ours/vsftpd: files/s %.2fx, MB/s %.2fx, p99 latency %.2fx, cpu %.2fx\n", "",
                        ratio.files, ratio.megabytes, ratio.p99, ratio.cpu);
        }
        ratios.push_back(ratio);
    }
    std::printf("\nRatio PictureDrop / vsftpd (files/s and MB/s: higher is better; p99 latency and cpu: lower)\n");
    std::printf("%-24s %8s %8s %8s %8s\n", "configuration", "files/s", "MB/s", "p99", "cpu");
    for (const auto& r : ratios) {
        if (r.valid)
            std::printf("%-24s %7.2fx %7.2fx %7.2fx %7.2fx\n", r.config.c_str(), r.files, r.megabytes, r.p99, r.cpu);
        else
            std::printf("%-24s %8s\n", r.config.c_str(), "n/a");
    }
    std::printf("\n%s\n", failed ? "RESULT: FAILED (PictureDrop: see the check column and the refusal above)"
                                 : "RESULT: PictureDrop stored every file intact and refused the camera over the limit");
    return failed ? 1 : 0;
}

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

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
        return 2;
    if (options.soakMinutes > 0)
        options.servers = {FtpPeerKind::PictureDrop};
    const char* tmp = std::getenv("TMPDIR");
    std::string work = (options.dir.empty() ? std::string(tmp && *tmp ? tmp : "/tmp") : options.dir) +
                       "/ftp_load.XXXXXX";
    fs::create_directories(fs::path(work).parent_path());
    if (!::mkdtemp(work.data())) {
        std::fprintf(stderr, "ftp_load: cannot make a folder in %s\n", work.c_str());
        return 1;
    }
    ::chmod(work.c_str(), 0755);  // vsftpd's sessions run as the ftp user below it
    if (options.soakMinutes > 0)
        std::printf("ftp_load: storage in %s, soak of %d minutes\n", work.c_str(), options.soakMinutes);
    else
        std::printf("ftp_load: storage in %s, %.1f s per configuration and server\n", work.c_str(),
                    std::chrono::duration<double>(options.duration).count());
    std::vector<Server> servers = StartServers(options, work);
    const int code = options.soakMinutes > 0 ? RunSoak(options, servers) : RunBenchmark(options, servers);
    for (auto& s : servers)
        s.process->Stop();
    std::error_code ec;
    fs::remove_all(work, ec);
    return code;
}
