// PictureDrop's FTP server without a window: reads the configuration and accounts of the current
// user, serves cameras until SIGINT or SIGTERM, and writes the daily log. It keeps each account's
// history of received files, guards the free disk space once a minute, reports its status every ten
// minutes, and on SIGHUP reads Configuration.ini and Users.ini again (restarting the listener only
// when a listening value changed; running sessions stay).

#include "imagetransfer/base/AccountRules.h"
#include "imagetransfer/base/AppPaths.h"
#include "imagetransfer/base/CPULoad.h"
#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/IniDamage.h"
#include "imagetransfer/base/ProgramSettings.h"
#include "imagetransfer/base/UserHistory.h"
#include "imagetransfer/server/AccountsChanged.h"
#include "imagetransfer/server/Configuration.h"
#include "imagetransfer/server/DiskSpaceGuard.h"
#include "imagetransfer/server/FileThread.h"
#include "imagetransfer/server/FtpServer.h"
#include "imagetransfer/server/LockedFolders.h"
#include "imagetransfer/server/MiniDump.h"
#include "imagetransfer/server/ReceivedFiles.h"
#include "imagetransfer/server/StdLogFile.h"
#include "imagetransfer/viewer/DnlJpegFile.h"
#include "imagetransfer/viewer/ScalingThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Passed to the server as its statistics period.
constexpr unsigned kStatisticsPeriodMs = 5000;
constexpr long kRetryLockedFoldersMs = 3600143;  // the window's hourly timer, slightly off the hour
// The disk space check runs once a minute.
constexpr long kDiskSpaceMs = 60000;
// The status report runs every ten minutes.
constexpr long kStatusReportMs = 600000;
// The records are taken in batches: after each batch a short pause lets the sessions post the next
// records without waking this thread (and contending for the queue) once per record.
constexpr auto kRecordBatchPause = std::chrono::milliseconds(2);

// A value of -1 means the option was not given; bindGiven tells an empty -bind: apart from no
// -bind: at all.
struct Options {
    int port = -1;
    std::string bindAddress;
    bool bindGiven = false;
    // Both folder options end with '/' once parsed, so file names can be appended directly.
    std::string appData;
    std::string logFolder;
    int pathSetBy = -1;
    int maxUsers = -1;
    bool verbose = false;
    bool writeUsers = false;
    bool setAccessPassword = false;
    std::vector<std::string> users;  // name:password:home[:rights]
};
// A periodic job of the main thread's wait loop.
struct PeriodicJob {
    long periodMs;
    std::chrono::steady_clock::time_point due;
};

// Command-line values win over the files: max users only when positive, path set by only when 0 or
// 1 was given, the bind address whenever -bind: was given, even empty; the port comes from config,
// which main has already overridden by -port.
CFtpSettings ServerSettingsFrom(const CConfiguration& config, const CProgramSettings& settings, const Options& options)
{
    CFtpSettings s;
    s.m_nPort = config.m_nPort;
    s.m_nMaxUsers = options.maxUsers > 0 ? static_cast<unsigned>(options.maxUsers) : config.m_nMaxUsers;
    s.m_nTimeout = config.m_nConnectionTimeout;
    s.m_nReceiveBuffer = config.m_nRcvBufferSize;
    // For example, -pathsetby:0 over a file holding 1 gives a client-chosen path.
    s.m_bPathSetByServer = (options.pathSetBy >= 0 ? options.pathSetBy : config.m_nPathSetBy) == 1;
    s.m_sBindAddress = options.bindGiven ? options.bindAddress : settings.m_sBindAddress;
    s.m_nPasvPortMin = settings.m_nPasvPortMin;
    s.m_nPasvPortMax = settings.m_nPasvPortMax;
    s.m_nStatisticsPeriod = kStatisticsPeriodMs;
    return s;
}


// With an invalid argument the help goes to stderr after naming it; otherwise to stdout.
void PrintHelp(const char* invalid)
{
    if (invalid)
        std::fprintf(stderr, "Invalid parameter: %s\n\n", invalid);
    std::fprintf(invalid ? stderr : stdout,
                 "picturedrop-server: PictureDrop's FTP server for camera uploads, without a window.\n"
                 "  -port:<n>          listen on this port (default: Configuration.ini, else 21; 0 picks a free one)\n"
                 "  -bind:<address>    listen on this IPv4 address only (default: the settings, else all)\n"
                 "  -appdata:<folder>  folder of Configuration.ini and Users.ini (default: the user's config folder)\n"
                 "  -logfolder:<dir>   folder of the daily log (default: Configuration.ini, else the state folder)\n"
                 "  -pathsetby:<0|1>   0: the client picks the folder, 1: hour folders (default: Configuration.ini)\n"
                 "  -maxusers:<n>      most simultaneous connections\n"
                 "  -user:<name>:<password>:<home>[:<rights>]\n"
                 "                     add or replace an account; rights are letters d(ownload) u(pload) r(ename)\n"
                 "                     x (delete) c(reate folders), default uc\n"
                 "  -verbose           print every trace line on standard output\n"
                 "  -writeusers        save the -user: accounts into Users.ini and exit\n"
                 "  -accesspassword    read a new access password (Hidden Parameters, password protection)\n"
                 "                     from the first line of standard input, store its hash and exit\n"
                 "  -min               accepted for compatibility (there is no window)\n"
                 "  -?                 this text\n"
                 "Ports below 1024 need privilege: use a port of 1024 or more, or grant the program\n"
                 "cap_net_bind_service (setcap 'cap_net_bind_service=+ep' picturedrop-server).\n");
}

// std::string::compare clamps the length, so a text shorter than the prefix simply fails;
// "-port:21" with "-port:" leaves "21" in rest.
bool StartsWith(const std::string& text, const char* prefix, std::string& rest)
{
    const std::string p = prefix;
    if (text.compare(0, p.size(), p) != 0)
        return false;
    rest = text.substr(p.size());
    return true;
}

// Digits only and at most six of them, so atoi cannot overflow and signs are refused; ranges such
// as the port's 65535 are checked by the caller.
bool ParseNumber(const std::string& text, int& out)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 6)
        return false;
    out = std::atoi(text.c_str());
    return true;
}

// 0 to go on, otherwise the exit code.
int ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        if (arg == "-?" || arg == "--help") {
            PrintHelp(nullptr);
            return 1;
        }
        if (arg == "-min")
            continue;
        if (arg == "-verbose") {
            o.verbose = true;
        } else if (arg == "-writeusers") {
            o.writeUsers = true;
        } else if (arg == "-accesspassword") {
            o.setAccessPassword = true;
        } else if (StartsWith(arg, "-port:", value)) {
            if (!ParseNumber(value, o.port) || o.port > 65535) {
                PrintHelp(argv[i]);
                return 2;
            }
        } else if (StartsWith(arg, "-bind:", value)) {
            o.bindAddress = value;
            o.bindGiven = true;
        } else if (StartsWith(arg, "-appdata:", value)) {
            // "/x" becomes "/x/"; an empty value stays empty, which main treats as the default
            // folder.
            o.appData = value.empty() || value.back() == '/' ? value : value + "/";
        } else if (StartsWith(arg, "-logfolder:", value)) {
            o.logFolder = value.empty() || value.back() == '/' ? value : value + "/";
        } else if (StartsWith(arg, "-pathsetby:", value)) {
            if (!ParseNumber(value, o.pathSetBy) || o.pathSetBy > 1) {
                PrintHelp(argv[i]);
                return 2;
            }
        } else if (StartsWith(arg, "-maxusers:", value)) {
            if (!ParseNumber(value, o.maxUsers) || o.maxUsers < 1) {
                PrintHelp(argv[i]);
                return 2;
            }
        } else if (StartsWith(arg, "-user:", value)) {
            // Kept as text here and parsed by ParseUserOptions once every option has been read.
            o.users.push_back(value);
        } else {
            PrintHelp(argv[i]);
            return 2;
        }
    }
    return 0;
}

// One -user: option as an account: false when the text is no account. An account that Users.ini
// could not keep, or that could never log in, gets the reason in refusal and is not built further.
bool ParseUserOption(const std::string& accountText, CUser& user, std::string& refusal)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (int field = 0; field < 2; ++field) {
        const auto colon = accountText.find(':', start);
        if (colon == std::string::npos)
            return false;
        parts.push_back(accountText.substr(start, colon - start));
        start = colon + 1;
    }
    // The home may not hold a colon after the rights; the last field is rights only when it is letters.
    std::string home = accountText.substr(start);
    std::string rights = "uc";
    // A trailing colon leaves an empty rights field, which gives the account none of the rights.
    if (const auto colon = home.rfind(':'); colon != std::string::npos &&
                                            home.find_first_not_of("durxc", colon + 1) == std::string::npos) {
        rights = home.substr(colon + 1);
        home.resize(colon);
    }
    // A missing name or a home that is not absolute makes the text no account at all.
    if (parts[0].empty() || home.empty() || home[0] != '/')
        return false;
    user.m_sName = parts[0];
    CUserDirectory dir;
    // One trailing slash is removed except from "/" itself: "/srv/cam/" becomes "/srv/cam".
    dir.m_sPath = home.size() > 1 && home.back() == '/' ? home.substr(0, home.size() - 1) : home;
    // The name, the password and the home are checked in that order; the first refusal wins.
    refusal = accountrules::NameRefusal(user.m_sName);
    if (refusal.empty())
        refusal = accountrules::PasswordRefusal(parts[1]);
    if (refusal.empty())
        refusal = accountrules::HomeRefusal(dir.m_sPath);
    // A refused account keeps only its name, which is enough for the caller's message.
    if (!refusal.empty())
        return true;
    user.SetPassword(parts[1]);
    dir.m_bIsHome = 1;
    dir.m_bAllowDownload = rights.find('d') != std::string::npos;
    dir.m_bAllowUpload = rights.find('u') != std::string::npos;
    dir.m_bAllowRename = rights.find('r') != std::string::npos;
    dir.m_bAllowDelete = rights.find('x') != std::string::npos;
    dir.m_bAllowCreateDir = rights.find('c') != std::string::npos;
    user.m_directories.push_back(dir);
    return true;
}

// Every -user: option as an account, before anything is written: 0, or the exit code of the first
// option that is refused.
int ParseUserOptions(const Options& options, std::vector<CUser>& accounts)
{
    for (const auto& accountText : options.users) {
        CUser user;
        std::string refusal;
        if (!ParseUserOption(accountText, user, refusal)) {
            PrintHelp(("-user:" + accountText).c_str());
            return 2;
        }
        if (!refusal.empty()) {
            std::fprintf(stderr, "picturedrop-server: the account %s is refused: %s\n", Printable(user.m_sName).c_str(),
                         refusal.c_str());
            return 2;
        }
        accounts.push_back(std::move(user));
    }
    return 0;
}

// The new password comes on standard input, never on the command line, where every user of the
// machine could read it. Only its salted hash is stored; the entry is compared in lower case.
int ChangeAccessPassword(CProgramSettings& settings)
{
    std::string line;
    if (!std::getline(std::cin, line))
        line.clear();
    // A CR is stripped from input that came with a CRLF line end.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.empty()) {
        std::fprintf(stderr, "picturedrop-server: no password on standard input; nothing changed\n");
        return 2;
    }
    settings.SetAccessPassword(line);
    // An empty hash means hashing failed; the settings are not written then.
    if (settings.m_sAccessPasswordHash.empty()) {
        std::fprintf(stderr, "picturedrop-server: the password could not be hashed; nothing changed\n");
        return 1;
    }
    settings.Write();
    std::printf("Access password changed.\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    // Help returns 1 and ends with 0; an invalid argument ends with 2.
    if (const int code = ParseOptions(argc, argv, options))
        return code == 1 ? 0 : code;
    std::vector<CUser> optionAccounts;
    if (const int code = ParseUserOptions(options, optionAccounts))
        return code;

    // Every thread inherits this mask, so the signals reach only the wait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    // Blocking happens before any thread starts, so the signals stay pending until sigtimedwait in
    // the loop below takes them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    const std::string stateFolder = apppaths::GetStateFolder();
    if (!stateFolder.empty())
        CMiniDump::Install(stateFolder, "CFTPServerApp");

    const std::string appData = options.appData.empty() ? apppaths::GetAppDataFolder() : options.appData;
    // appData ends with '/', so the folder is created under its name without that slash.
    if (appData.empty() || !apppaths::MakePrivateFolder(appData.substr(0, appData.size() - 1))) {
        std::fprintf(stderr, "picturedrop-server: no application-data folder (%s)\n", appData.c_str());
        return 1;
    }
    CProgramSettings settings;
    settings.Read();
    // This mode exits before the settings are written back and before the server is built.
    if (options.setAccessPassword)
        return ChangeAccessPassword(settings);
    settings.Write();

    CConfiguration config;
    // The port given is placed and flagged before the file is read.
    config.m_bPortFromCommandLine = options.port >= 0;
    if (options.port >= 0)
        config.m_nPort = options.port;
    // A missing file leaves the defaults in force; it is written when the configuration is changed.
    config.ReadWriteConfiguration(false, appData + "Configuration.ini");

    CEventQueue queue;
    queue.SetKeepHistory(false);
    CFTPServer server;
    CFtpSettings serverSettings = ServerSettingsFrom(config, settings, options);
    server.SetSettings(serverSettings);
    CUserManager& users = server.GetUserManager();
    users.SetUsersIniPath(appData + "Users.ini");
    users.SetServiceCredentials(settings.GetServiceCredentials());
    // From here the server posts its events into the queue, which the consumer thread below
    // drains.
    server.Create(&queue);
    const std::string dataFolder = apppaths::GetDataFolder();
    CAccountsChange accountsChange;
    accountsChange.anonymousPasswordHash = settings.m_sAnonymousPasswordHash;
    // The anonymous account is set up only when a data folder is known.
    if (!dataFolder.empty()) {
        accountsChange.anonymousHome = dataFolder + "anonymous";
        EnsureAnonymousAccount(users, settings.m_sAnonymousPasswordHash, accountsChange.anonymousHome);
    }
    // Option accounts come after the file's accounts and replace any of the same name; each home
    // folder is created first.
    for (const auto& account : optionAccounts) {
        apppaths::MakePrivateFolder(account.GetHomeDirectory());
        users.AddOrReplaceUser(account);
    }
    // This mode saves and exits before any thread starts or any port is opened.
    if (options.writeUsers) {
        // A damaged file is the operator's to look at before anything is written over it.
        if (users.IsUsersIniDamaged()) {
            for (const auto& text : UsersIniDamageTraces(users, false))
                std::fprintf(stderr, "picturedrop-server: %s\n", text.c_str());
            return 1;
        }
        // Writing them is the operator's own save: a file with lines of a person's own is kept beside it.
        std::vector<CUser> accounts;
        users.GetUserList(accounts);
        // The outcome of the save is the exit code.
        return users.SetUserList(accounts) ? 0 : 1;
    }

    CLockedFolders lockedFolders;
    CFileThread fileThread(&server);
    // Folders the file thread finds locked are collected for the hourly retry in the wait loop.
    fileThread.m_onLockedFolder = [&lockedFolders](const std::string& folder) { lockedFolders.AddLockedFolder(folder); };
    fileThread.Start();
    CStdLogFile log;
    log.m_deleteFile = [&fileThread](const std::string& path) { fileThread.QueueDeleteFile(path); };
    // The log folder is taken from the option, then the configuration, then the default; with
    // none, the log gets no settings.
    const std::string logFolder = !options.logFolder.empty() ? options.logFolder
                                  : !config.m_sLogFolder.empty() ? config.m_sLogFolder
                                                                 : apppaths::GetDefaultLogFolder();
    if (!logFolder.empty())
        log.SetLogSettings(config.m_nLogLevel, logFolder);

    // Received files: the history and the hand-offs to the scaling thread and the JPEG patch.
    std::mutex historyLock;
    CUserHistoryArray history;
    history.m_deleteFile = [&fileThread](const std::string& path) { fileThread.QueueDeleteFile(path); };
    CReceivedFiles received(history);
    CScalingThread scaling;
    scaling.SetTarget(&queue);
    // The scaling thread starts only with TIFF scaling on; otherwise half-TIFF requests return
    // false.
    const bool scalingRuns = settings.m_bTiffScaling && scaling.Start();
    received.m_bTiffScaling = settings.m_bTiffScaling != 0;
    received.m_bJpegStreaming = config.m_bJpegStreaming != 0;
    received.m_requestHalfTiff = [&](const std::string& path, std::int64_t now) {
        if (!scalingRuns)
            return false;
        scaling.RequestHalfTiff(path, now);
        return true;
    };
    received.m_patchJpegHeight = [](const std::string& path) { CDnlJpegFile().PatchHeight(path); };

    CDiskSpaceGuard guard(users, lockedFolders);
    guard.m_removeFolder = [&fileThread](const std::string& path) { fileThread.QueueRemoveFolder(path); };
    guard.m_removeEmptyFolder = [&fileThread](const std::string& path) { fileThread.QueueRemoveEmptyFolder(path); };
    // Program traces go through the server into the queue, so the consumer logs them in the same
    // order as the server's own; the level serves as both trace and log level.
    const auto trace = [&server](int level, const std::string& text) {
        server.PostTrace(-1, ftp::kProgramName, level, level, text);
    };
    guard.m_postTrace = trace;
    guard.m_directTrace = trace;
    // Each damaged line is traced at level 1, then the outcome.
    const auto traceConfigDamage = [&](const CConfiguration& read, const char* outcome) {
        for (const auto& text : inidamage::Describe(appData + "Configuration.ini", read.m_loadErrors))
            trace(1, text);
        trace(1, outcome);
    };
    // Lines of the operator's own cost only themselves; this program never writes the file.
    const auto traceConfigNotes = [&](const CConfiguration& read) {
        for (const auto& text : inidamage::DescribeNotes(appData + "Configuration.ini", read.m_loadNotes))
            trace(2, text);
    };
    if (!config.m_loadErrors.empty())
        traceConfigDamage(config, "The values it holds whole are used; the file is left as it is.");
    traceConfigNotes(config);
    // Applies the account differences under the history lock, then records the current names as
    // the base for the next comparison; the first call sets that base.
    const auto accountsChanged = [&] {
        std::lock_guard lock(historyLock);
        for (const auto& text : OnAccountsChanged(server, accountsChange, history, &guard))
            trace(3, text);
        accountsChange.namesBefore = AccountNames(server);
    };
    // Run once before listening, so the option accounts and the anonymous account are taken in.
    accountsChanged();

    std::mutex logLock;
    std::atomic<bool> stopping {false};
    // Wakes at least every 200 ms to see the stop flag; file events update the history, traces go
    // to the log and, with -verbose, to stdout; every other event is skipped.
    std::thread consumer([&] {
        while (!stopping) {
            queue.WaitForPending(std::chrono::milliseconds(200));
            const std::vector<CServerEvent> records = queue.Drain();
            for (const auto& e : records) {
                if (e.code == kEventFileReceived || e.code == kEventFileRenamed) {
                    std::lock_guard lock(historyLock);
                    if (e.code == kEventFileReceived)
                        received.OnFileReceived(e);
                    else
                        received.OnFileRenamed(e);
                    continue;
                }
                if (e.code != kEventTrace)
                    continue;
                {
                    std::lock_guard lock(logLock);
                    log.Write(e.userName, e.text, e.logLevel, &e.time);
                }
                if (options.verbose) {
                    std::printf("[%d] %s: %s\n", e.traceLevel, e.userName.empty() ? "PictureDrop" : e.userName.c_str(),
                                e.text.c_str());
                    std::fflush(stdout);
                }
            }
            // The pause follows only a batch that held records, so an idle queue is waited on
            // without delay.
            if (!records.empty())
                std::this_thread::sleep_for(kRecordBatchPause);
        }
    });

    // SIGHUP: read both files again and apply what changed.
    const auto reload = [&] {
        CConfiguration edited = config;
        if (!edited.ReadWriteConfiguration(false, appData + "Configuration.ini")) {
            trace(2, "Cannot read " + appData + "Configuration.ini: the configuration in force stays.");
        } else if (!edited.m_loadErrors.empty()) {
            traceConfigDamage(edited, "The configuration in force stays; the file is left as it is.");
        } else {
            traceConfigNotes(edited);
            const CConfigurationDiff diff = DiffConfiguration(config, edited);
            for (const auto& text : diff.traces)
                trace(3, text);
            // The accepted copy replaces the configuration before its parts are passed on.
            config = edited;
            {
                std::lock_guard lock(historyLock);
                received.m_bJpegStreaming = config.m_bJpegStreaming != 0;
            }
            if (!logFolder.empty()) {
                // The log is the consumer's: change it between two of its lines.
                std::lock_guard lock(logLock);
                log.SetLogSettings(config.m_nLogLevel, logFolder);
            }
            // The listener is stopped and started again only when the diff asks for it; sessions
            // already running are not touched here.
            if (diff.restartNeeded) {
                server.Stop();
                serverSettings = ServerSettingsFrom(config, settings, options);
                server.SetSettings(serverSettings);
                if (server.Start())
                    trace(3, "Server Configuration changed.");
                else
                    trace(1, "Cannot start the FTP server on port " + std::to_string(config.m_nPort) + ": " +
                                 server.GetStartError());
            }
        }
        // A good load traces its notes and applies the account changes; a failed load with no
        // errors means the file could not be read; otherwise the damage is traced.
        if (users.LoadSave(false)) {
            for (const auto& text : UsersIniNoteTraces(users))
                trace(2, text);
            accountsChanged();
        } else if (users.GetLoadErrors().empty()) {
            trace(2, "Cannot read " + appData + "Users.ini: the accounts in force stay.");
        } else {
            for (const auto& text : UsersIniDamageTraces(users, false))
                trace(1, text);
        }
    };

    // A failed start sets exit code 1 and still runs the shutdown below.
    int exitCode = 0;
    if (!server.Start()) {
        std::fprintf(stderr, "picturedrop-server: cannot listen on port %d: %s\n", config.m_nPort,
                     server.GetStartError().c_str());
        exitCode = 1;
    } else {
        std::printf("PictureDrop server listening on %s:%d\n",
                    serverSettings.m_sBindAddress.empty() ? "0.0.0.0" : serverSettings.m_sBindAddress.c_str(),
                    server.GetListeningPort());
        std::fflush(stdout);
        using Clock = std::chrono::steady_clock;
        // The order fixes the indexes used below: 0 locked folders, 1 disk space, 2 status report.
        PeriodicJob jobs[] = {{kRetryLockedFoldersMs, {}}, {kDiskSpaceMs, {}}, {kStatusReportMs, {}}};
        for (auto& job : jobs)
            job.due = Clock::now() + std::chrono::milliseconds(job.periodMs);
        CCPULoad cpuLoad;
        cpuLoad.GetCPULoad();
        for (;;) {
            // Waits until the earliest due job: at start the disk check is due first, after 60000
            // ms, which gives a timespec of 60 seconds and 0 nanoseconds; 1500 ms would give 1
            // second and 500000000 nanoseconds.
            const auto next = std::min_element(std::begin(jobs), std::end(jobs),
                                               [](const PeriodicJob& a, const PeriodicJob& b) { return a.due < b.due; });
            const auto waitMs = std::max<long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(next->due - Clock::now()).count());
            const timespec wait {waitMs / 1000, waitMs % 1000 * 1000000};
            // Returns the signal taken, or -1 on time-out or interruption; SIGHUP reloads, SIGINT
            // or SIGTERM end the loop, and -1 falls through to the due jobs.
            const int signal = ::sigtimedwait(&stopSignals, nullptr, &wait);
            if (signal == SIGHUP) {
                reload();
                continue;
            }
            if (signal >= 0)
                break;
            const auto now = Clock::now();
            if (jobs[0].due <= now)
                lockedFolders.RetryLockedFolders(&server, fileThread, ftp::kProgramName);
            if (jobs[1].due <= now)
                guard.Run(static_cast<unsigned>(std::max(0, config.m_nMinDiskSpace)));
            if (jobs[2].due <= now) {
                const CServerCounters counters = server.GetCounters();
                guard.StatusReport(cpuLoad.GetCPULoad(), static_cast<unsigned>(counters.currentConnections),
                                   static_cast<unsigned>(counters.filesReceived), counters.bytesReceived);
            }
            // Each job that ran is rescheduled from now rather than from its old due time, so a
            // late wake-up does not make it run several times in a row.
            for (auto& job : jobs)
                if (job.due <= now)
                    job.due = now + std::chrono::milliseconds(job.periodMs);
        }
        server.Stop();
    }
    // The consumer is stopped first, so the queue, the log and the history have no other user
    // during the steps below.
    stopping = true;
    consumer.join();
    scaling.Quit();
    scaling.SetTarget(nullptr);
    // Traces posted after the consumer's last pass are still logged; any other records left are
    // dropped.
    for (const auto& e : queue.Drain())
        if (e.code == kEventTrace)
            log.Write(e.userName, e.text, e.logLevel, &e.time);
    server.SetTarget(nullptr);
    log.Close();
    // The file thread quits last, since the log and the history hand their deletions to it.
    fileThread.Quit();
    return exitCode;
}
