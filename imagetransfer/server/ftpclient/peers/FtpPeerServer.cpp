/*
 * Runs one of three FTP server programs on the loopback interface as a child process for tests,
 * and measures process trees. Start checks that the kind is available and prepares folders; a
 * kind-specific starter builds a command line or configuration and calls Spawn, which forks with
 * stdout on a pipe and the child in its own process group. Readiness comes from a port line read
 * off that pipe (ReadPortLine) or, for vsftpd, whose port is chosen here, from an FTP 220 greeting
 * (WaitForGreeting). Stop terminates the group and vsftpd's session processes, waits, then kills
 * what is left. The /proc readers at the end find descendants and sum CPU, memory, threads and
 * descriptors over a tree.
 */
#include "imagetransfer/server/ftpclient/peers/FtpPeerServer.h"
#include "platform/testing/LoopbackPort.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The process environment, copied into the child's with changes.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Base wait for a server to start listening.
constexpr auto kStartTimeout = std::chrono::milliseconds(10000);
// PictureDrop hashes the password of every account given on its command line before it listens: a
// slow hash each, slower still on a busy machine.
constexpr auto kStartTimePerAccount = std::chrono::milliseconds(2000);
// Number of free ports tried before vsftpd is given up.
constexpr int kPortAttempts = 8;
constexpr const char* kVsftpdRunUser = "ftp";
constexpr const char* kVsftpdChrootEmpty = "/var/run/vsftpd/empty";

// The pyftpdlib server: prints its port once it listens and serves until it is terminated.
constexpr const char* kPyftpdlibScript = R"PY(
import logging, os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
root, user, password, maxcons, writable, stall, port = sys.argv[1:8]
logging.basicConfig(level=logging.ERROR)
logging.getLogger('pyftpdlib').setLevel(logging.ERROR)
auth = DummyAuthorizer()
auth.add_user(user, password, root, perm='elradfmw' if writable == '1' else 'elr')
class Handler(FTPHandler):
    def ftp_RETR(self, file):
        if stall and os.path.basename(file) == stall:
            return  # never answers: the client must give up by itself
        return FTPHandler.ftp_RETR(self, file)
Handler.authorizer = auth
Handler.banner = 'pyftpdlib ready'
server = FTPServer(('127.0.0.1', int(port)), Handler)
# pyftpdlib counts data connections against its limit too: room for one per session.
server.max_cons = 2 * int(maxcons) + 1
server.max_cons_per_ip = 0
print('pyftpdlib listening on 127.0.0.1:%d' % server.address[1], flush=True)
server.serve_forever(handle_exit=True)
)PY";

// Creates the folder and its parents; an existing folder is fine and errors are ignored.
void MakeFolder(const std::string& path)
{
    std::error_code ec;
    fs::create_directories(path, ec);
}

// Everything below root; root itself stays the administrator's.
void ChownBelow(const std::string& root, uid_t uid, gid_t gid)
{
    std::error_code ec;
    // Iteration stops at the first error; lchown changes links themselves, not their targets.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        [[maybe_unused]] const int rc = ::lchown(it->path().c_str(), uid, gid);
}

std::string VsftpdConfig(const std::string& root, int port, const CFtpPeerOptions& o)
{
    const char* yesNo[] = {"NO", "YES"};
    std::string c;
    // background=NO keeps vsftpd as the spawned process, so Stop can end it through its pid.
    c += "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nbackground=NO\n";
    c += "listen_port=" + std::to_string(port) + "\n";
    c += "anonymous_enable=YES\nlocal_enable=NO\nno_anon_password=YES\n";
    c += "anon_root=" + root + "\nallow_writeable_chroot=YES\n";
    c += std::string("write_enable=") + yesNo[o.writable] + "\n";
    c += std::string("anon_upload_enable=") + yesNo[o.writable] + "\n";
    c += std::string("anon_other_write_enable=") + yesNo[o.writable] + "\n";
    c += "anon_mkdir_write_enable=NO\nanon_world_readable_only=NO\nanon_umask=022\n";
    // max_per_ip=0 removes the per-address limit, since every client comes from 127.0.0.1.
    c += "max_clients=" + std::to_string(o.maxClients) + "\nmax_per_ip=0\n";
    c += "pasv_enable=YES\nport_enable=YES\nconnect_from_port_20=NO\n";
    c += std::string("secure_chroot_dir=") + kVsftpdChrootEmpty + "\n";
    c += "xferlog_enable=NO\ndirmessage_enable=NO\nseccomp_sandbox=NO\nuse_localtime=YES\n";
    c += "ftpd_banner=vsftpd ready\n";
    return c;
}

}  // namespace

// Ends any running server with the object.
CFtpPeerServer::~CFtpPeerServer()
{
    Stop();
}

const char* CFtpPeerServer::Name(FtpPeerKind kind)
{
    switch (kind) {
    case FtpPeerKind::Vsftpd: return "vsftpd";
    case FtpPeerKind::Pyftpdlib: return "pyftpdlib";
    case FtpPeerKind::PictureDrop: return "PictureDrop";
    }
    return "?";
}

// True only when vsftpd is installed but this process is not root.
bool CFtpPeerServer::Forbidden(FtpPeerKind kind)
{
    return kind == FtpPeerKind::Vsftpd && ::access(kVsftpdPath, X_OK) == 0 && ::geteuid() != 0;
}

// An empty result means the kind can start; otherwise it is a reason to report.
std::string CFtpPeerServer::Unavailable(FtpPeerKind kind, const CFtpPeerOptions& options)
{
    switch (kind) {
    case FtpPeerKind::Vsftpd:
        if (::access(kVsftpdPath, X_OK) != 0)
            return "vsftpd is not installed (Debian package vsftpd)";
        if (::geteuid() != 0)
            return "vsftpd serves anonymous logins only when started as root";
        if (!::getpwnam(kVsftpdRunUser) || !fs::is_directory(kVsftpdChrootEmpty))
            return "vsftpd's user or empty folder is missing";
        return {};
    case FtpPeerKind::Pyftpdlib:
        if (!fs::exists("/usr/lib/python3/dist-packages/pyftpdlib"))
            return "pyftpdlib is not installed (Debian package python3-pyftpdlib)";
        return {};
    case FtpPeerKind::PictureDrop:
        if (options.serverBinary.empty() || ::access(options.serverBinary.c_str(), X_OK) != 0)
            return "picturedrop-server not found";
        return {};
    }
    return "unknown server";
}

// Stops any earlier server first, so one object runs at most one child. m_kind is set before the
// check because error texts from ReadPortLine name it.
bool CFtpPeerServer::Start(FtpPeerKind kind, const CFtpPeerOptions& options, std::string& error)
{
    Stop();
    m_kind = kind;
    if (const std::string why = Unavailable(kind, options); !why.empty()) {
        error = why;
        return false;
    }
    MakeFolder(options.root);
    MakeFolder(options.workDir);
    switch (kind) {
    case FtpPeerKind::Vsftpd: return StartVsftpd(options, error);
    case FtpPeerKind::Pyftpdlib: return StartPyftpdlib(options, error);
    case FtpPeerKind::PictureDrop: return StartPictureDrop(options, error);
    }
    return false;
}

bool CFtpPeerServer::StartVsftpd(const CFtpPeerOptions& options, std::string& error)
{
    // The anonymous login runs as the ftp user, chrooted to the root, which vsftpd insists must not be
    // writable for it: cameras store and delete in folders below the root.
    if (::chown(options.root.c_str(), 0, 0) != 0 || ::chmod(options.root.c_str(), 0755) != 0) {
        error = "cannot prepare vsftpd's root folder";
        return false;
    }
    // Only a writable server gives the ftp user ownership below the root, so it can store and
    // delete there.
    if (const passwd* pw = ::getpwnam(kVsftpdRunUser); pw && options.writable)
        ChownBelow(options.root, pw->pw_uid, pw->pw_gid);
    // vsftpd takes its port from the configuration, so a free one is picked here; another process
    // may take it first, and then the next attempt picks again.
    for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
        // A fixed port gets one attempt; port 0 picks a new free loopback port each time.
        const int port = options.port ? options.port : testpaths::FreeLoopbackPort();
        const std::string conf = options.workDir + "/vsftpd.conf";
        // The configuration is rewritten each attempt with that attempt's port.
        std::ofstream(conf, std::ios::trunc) << VsftpdConfig(options.root, port, options);
        if (!Spawn({kVsftpdPath, conf}, {}, error))
            return false;
        m_nPort = port;
        // vsftpd prints no port, so readiness is a 220 greeting on the chosen one.
        if (WaitForGreeting(kStartTimeout))
            return true;
        Stop();
        if (options.port)
            break;
    }
    error = "vsftpd did not start listening";
    return false;
}

// Runs the embedded script with the system Python; the port it prints after binding becomes
// m_nPort.
bool CFtpPeerServer::StartPyftpdlib(const CFtpPeerOptions& options, std::string& error)
{
    if (!Spawn({kSystemPython, "-c", kPyftpdlibScript, options.root, options.user, options.password,
                std::to_string(options.maxClients), options.writable ? "1" : "0", options.stallRetrName, std::to_string(options.port)},
               {}, error))
        return false;
    if (ReadPortLine("listening on", kStartTimeout, error))
        return true;
    Stop();
    return false;
}

bool CFtpPeerServer::StartPictureDrop(const CFtpPeerOptions& options, std::string& error)
{
    const std::string w = options.workDir;
    for (const char* sub : {"/config", "/data", "/state", "/cache", "/log", "/appdata"})
        MakeFolder(w + sub);
    const std::string rights = options.writable ? "uxcd" : "d";
    std::vector<std::string> argv = {options.serverBinary,
                                     "-port:" + std::to_string(options.port),
                                     "-bind:127.0.0.1",
                                     "-appdata:" + w + "/appdata/",
                                     "-logfolder:" + w + "/log/",
                                     "-pathsetby:" + std::to_string(options.pathSetBy),
                                     "-maxusers:" + std::to_string(options.maxClients),
                                     "-user:" + options.user + ":" + options.password + ":" + options.root + ":" +
                                         rights};
    // Each account folder becomes an extra user named after it, rooted at root/name, with the
    // shared password and rights.
    for (const std::string& name : options.accountFolders)
        argv.push_back("-user:" + name + ":" + options.password + ":" + options.root + "/" + name + ":" + rights);
    // Its settings, data and crash reports stay inside the work folder.
    if (!Spawn(argv,
               {"HOME=" + w, "XDG_CONFIG_HOME=" + w + "/config", "XDG_DATA_HOME=" + w + "/data",
                "XDG_STATE_HOME=" + w + "/state", "XDG_CACHE_HOME=" + w + "/cache"},
               error))
        return false;
    // Example: three account folders give 10000 + 3 × 2000 = 16000 ms.
    const auto startTimeout = kStartTimeout + kStartTimePerAccount * static_cast<int>(options.accountFolders.size());
    if (ReadPortLine("listening on", startTimeout, error))
        return true;
    Stop();
    return false;
}

// Builds argv and the environment before fork, because the child may only make async-signal-safe
// calls. The environment is the parent's without LD_PRELOAD and without any variable that extraEnv
// sets, followed by extraEnv.
bool CFtpPeerServer::Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                           std::string& error)
{
    int pipeFds[2];
    // Close-on-exec on both ends; dup2 onto stdout makes a copy without that flag, so only stdout
    // survives exec.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& extra : extraEnv)
            replaced |= entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
        // The sanitizers' settings of a test run are not meant for the servers.
        if (!replaced && entry.rfind("LD_PRELOAD=", 0) != 0)
            envStrings.push_back(entry);
    }
    envStrings.insert(envStrings.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> args, env;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : envStrings)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);

    // stdin from /dev/null, so the server never reads the test's input.
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls until exec. A group of its own, so that stopping also ends
        // what the server starts; and the server dies with this process, whatever ends it.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        if (devNull >= 0)
            ::dup2(devNull, STDIN_FILENO);
        // The child inherits the parent's signal mask; clearing it lets SIGTERM from Stop take
        // effect.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve(args[0], args.data(), env.data());
        ::_exit(127);
    }
    // Saved before the close calls can change errno.
    const int spawnError = errno;
    // The parent keeps only the read end; with its write end closed, reads report end-of-file once
    // every writer in the child closed stdout.
    if (devNull >= 0)
        ::close(devNull);
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        error = std::string("cannot start ") + argv[0] + ": " + std::strerror(spawnError);
        return false;
    }
    ::setpgid(pid, pid);  // also here, so that no stop can come before the child's own call
    m_pid = pid;
    m_nStdout = pipeFds[0];
    return true;
}

bool CFtpPeerServer::ReadPortLine(const char* marker, std::chrono::milliseconds timeout, std::string& error)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string text;
    char buffer[512];
    while (std::chrono::steady_clock::now() < deadline && text.size() < 65536) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p {m_nStdout, POLLIN, 0};
        // At least 1 ms, because a 0 timeout would make poll return at once.
        if (::poll(&p, 1, static_cast<int>(std::max<long long>(1, left.count()))) <= 0)
            continue;
        const ssize_t n = ::read(m_nStdout, buffer, sizeof buffer);
        // End of file or a read error ends the wait.
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        const auto at = text.find(marker);
        // Only a complete line is parsed, so a port split across two reads is not cut short.
        const auto end = at == std::string::npos ? std::string::npos : text.find('\n', at);
        if (end != std::string::npos) {
            const std::string line = text.substr(at, end - at);
            m_nPort = std::atoi(line.substr(line.rfind(':') + 1).c_str());
            if (m_nPort > 0)
                return true;
        }
    }
    error = std::string(Name(m_kind)) + " did not report its port: " + text;
    return false;
}

// Tries the port every 20 ms. A child that exited is reaped and ends the wait; a connection whose
// first reply starts with "220" counts as ready and gets QUIT to close that session.
bool CFtpPeerServer::WaitForGreeting(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // WNOHANG reaps an exited child without blocking; m_pid = -1 tells Stop nothing is left to
        // end.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(m_nPort));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool greeted = false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            pollfd p {fd, POLLIN, 0};
            char reply[256] = {};
            // A connected socket may still have no greeting, so each attempt waits up to 2000 ms
            // for it.
            greeted = ::poll(&p, 1, 2000) > 0 && ::read(fd, reply, sizeof reply - 1) > 0 &&
                      std::strncmp(reply, "220", 3) == 0;
            if (greeted)
                [[maybe_unused]] const ssize_t n = ::write(fd, "QUIT\r\n", 6);
        }
        ::close(fd);
        if (greeted)
            return true;
        // Nothing to wait on before the server binds: a short pause between attempts.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Closes the pipe, sends SIGTERM to the child's group and to descendants found first, waits up to
// timeout and then uses SIGKILL. True when nothing ran or the child ended in time.
bool CFtpPeerServer::Stop(std::chrono::milliseconds timeout)
{
    if (m_nStdout >= 0) {
        ::close(m_nStdout);
        m_nStdout = -1;
    }
    if (m_pid <= 0)
        return true;
    // vsftpd's sessions run in sessions of their own; they are found while the listener still
    // holds them as its children.
    const std::vector<pid_t> sessions = ProcessDescendants(m_pid);
    ::kill(-m_pid, SIGTERM);
    for (const pid_t pid : sessions)
        ::kill(pid, SIGTERM);
    // A pidfd becomes readable when the process exits, which gives a bounded wait; if pidfd_open
    // fails the child counts as not ended and is killed.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, m_pid, 0));
    bool ended = false;
    if (pidfd >= 0) {
        pollfd p {pidfd, POLLIN, 0};
        ended = ::poll(&p, 1, static_cast<int>(timeout.count())) > 0;
        ::close(pidfd);
    }
    if (!ended)
        ::kill(-m_pid, SIGKILL);
    // waitpid reaps the child so no zombie stays; the later SIGKILLs reach group members and
    // sessions that outlived it.
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    ::kill(-m_pid, SIGKILL);
    for (const pid_t pid : sessions)
        ::kill(pid, SIGKILL);
    m_pid = -1;
    return ended;
}

namespace {

struct StatFields {
    pid_t ppid = 0;
    double cpu = 0;       // user + system, seconds
    double childCpu = 0;  // of children already reaped
    int threads = 0;
    // Resident set in pages; multiplied by the page size later.
    long rssPages = 0;
};

// The command name in parentheses may hold spaces or ')', so parsing starts after the last ')'.
bool ReadStat(const std::string& dir, StatFields& out)
{
    std::ifstream in(dir + "/stat");
    std::string text;
    std::getline(in, text);
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return false;
    // Fields after the command name, counted from 3 (state).
    std::vector<std::string> f;
    // Skips the ')' and the space after it.
    std::size_t pos = close + 2;
    while (pos < text.size()) {
        const auto space = text.find(' ', pos);
        f.push_back(text.substr(pos, space - pos));
        if (space == std::string::npos)
            break;
        pos = space + 1;
    }
    if (f.size() < 22)
        return false;
    // Times are in clock ticks; dividing by _SC_CLK_TCK gives seconds.
    const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    // f[i] is field i+3: f[1] ppid (4), f[11] and f[12] utime and stime (14, 15), f[13] and f[14]
    // cutime and cstime (16, 17), f[17] threads (20), f[21] rss (24).
    out.ppid = static_cast<pid_t>(std::atol(f[1].c_str()));
    out.cpu = (std::atof(f[11].c_str()) + std::atof(f[12].c_str())) / tick;
    out.childCpu = (std::atof(f[13].c_str()) + std::atof(f[14].c_str())) / tick;
    out.threads = std::atoi(f[17].c_str());
    out.rssPages = std::atol(f[21].c_str());
    return true;
}

// Skips names starting with '.', which drops "." and ".."; on /proc/<pid>/fd this counts open
// descriptors.
int CountEntries(const std::string& dir)
{
    int count = 0;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            count += e->d_name[0] != '.';
        ::closedir(d);
    }
    return count;
}

// The "Pss:" line of the process's memory summary; 0 when it cannot be read.
long ReadPssKb(pid_t pid)
{
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/smaps_rollup").c_str(), "r");
    if (!f)
        return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "Pss: %ld kB", &kb) == 1)
            break;
    std::fclose(f);
    return kb;
}

// A snapshot of every numeric /proc entry; a process that vanishes before its stat is read fails
// ReadStat and is left out.
std::map<pid_t, StatFields> AllProcesses()
{
    std::map<pid_t, StatFields> all;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return all;
    while (const dirent* e = ::readdir(proc)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9')
            continue;
        StatFields fields;
        if (ReadStat(std::string("/proc/") + e->d_name, fields))
            all[static_cast<pid_t>(std::atol(e->d_name))] = fields;
    }
    ::closedir(proc);
    return all;
}

// Depth-first walk over the ppid links of one snapshot; the root itself is not included.
std::vector<pid_t> Descendants(const std::map<pid_t, StatFields>& all, pid_t root)
{
    std::vector<pid_t> out;
    std::vector<pid_t> parents = {root};
    while (!parents.empty()) {
        const pid_t parent = parents.back();
        parents.pop_back();
        for (const auto& [pid, fields] : all)
            if (fields.ppid == parent) {
                out.push_back(pid);
                parents.push_back(pid);
            }
    }
    return out;
}

}  // namespace

std::vector<pid_t> ProcessDescendants(pid_t root)
{
    return Descendants(AllProcesses(), root);
}

// Sums over the root and its descendants. Only the root adds the CPU of its reaped children,
// because those no longer appear as processes. Returns an empty sample when root is not positive
// or not in the snapshot.
CProcessSample SampleProcessTree(pid_t root)
{
    CProcessSample sample;
    if (root <= 0)
        return sample;
    const auto all = AllProcesses();
    const auto rootIt = all.find(root);
    if (rootIt == all.end())
        return sample;
    // Example: 4096-byte pages give 4 KiB per page.
    const long pageKb = ::sysconf(_SC_PAGESIZE) / 1024;
    std::vector<pid_t> tree = Descendants(all, root);
    tree.push_back(root);
    for (const pid_t pid : tree) {
        // Every pid in tree is a key of all, so at() finds it.
        const StatFields& f = all.at(pid);
        sample.cpuSeconds += f.cpu + (pid == root ? f.childCpu : 0);
        sample.rssKb += f.rssPages * pageKb;
        sample.pssKb += ReadPssKb(pid);
        sample.threads += f.threads;
        sample.openFiles += CountEntries("/proc/" + std::to_string(pid) + "/fd");
        ++sample.processes;
    }
    return sample;
}
