/*
 * Runs one account's pull cycle on a worker thread, driven by an integer message queue and two
 * deadlines that share one mutex. Start launches Run and posts login, then list. Run sleeps until
 * a message arrives or a deadline passes: an expired cycle deadline becomes login and list, and an
 * expired file deadline becomes next-file. The listing fills the pending paths, each next-file
 * downloads one of them and posts the step after it, and an empty list logs out and arms the cycle
 * timer. Stop posts logout and quit, sets the stop flag and joins.
 */
#include "imagetransfer/server/ftpclient/FTPClientThread.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/server/ftpclient/FtpClientConstants.h"

#include <cstdio>

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ftpclient;

CFTPClientThread::CFTPClientThread()
    : m_clock([] { return std::time(nullptr); })
{
    // The session gets the address of the stop flag, so a request it is running can see Stop set
    // it.
    m_session.SetStopFlag(&m_bStopping);
}

CFTPClientThread::~CFTPClientThread()
{
    // The thread calls members through this, so it is joined here, before any member is destroyed.
    Stop();
}

std::unique_ptr<CFTPClientThread> CFTPClientThread::CreateForAccount(const CUser& account, CEventQueue* target)
{
    auto client = std::make_unique<CFTPClientThread>();
    // The home directory gets a trailing slash because the hour folder is appended to it directly.
    client->Configure(target, account.GetHomeDirectory() + "/", account.m_bDeleteFiles != 0, account.m_nLoopTime,
                      account.m_nFileTime);
    CFtpClientConfig config;
    config.host = account.m_sCameraAddress;
    config.user = account.m_sName;
    config.password = account.m_sPassword;
    config.port = account.m_nCameraPort;
    config.passive = account.m_bPassiveMode != 0;
    config.readBufferKb = account.m_nBufferSize;
    config.writeBufferKb = account.m_nBufferSize;
    client->Session().UpdateConfig(config);
    client->SetAccount(account.m_sName);
    return client;
}

void CFTPClientThread::Configure(CEventQueue* target, const std::string& localRoot, bool deleteFiles, int loopTimeMs,
                                 int fileTimeMs)
{
    SetTarget(target);
    m_sLocalRoot = localRoot;
    m_bDeleteFiles = deleteFiles;
    m_nLoopTime = loopTimeMs;
    m_nFileTime = fileTimeMs;
}

bool CFTPClientThread::Start()
{
    // A second Start while the thread runs returns false. Once Stop has joined, joinable is false
    // and Start works again.
    if (m_thread.joinable())
        return false;
    // Reset, or a flag left from an earlier Stop would make Dispatch drop every message but
    // logout.
    m_bStopping = false;
    // The settings are all handed over before the thread runs, so its start trace names the account.
    m_thread = std::thread([this] { Run(); });
    // Posting after launch is fine: the queue is locked, and Run waits on the condition until a
    // message is there.
    PostThreadMessage(kLogin);
    PostThreadMessage(kList);
    return true;
}

void CFTPClientThread::Stop()
{
    if (!m_thread.joinable())
        return;
    // Logout is queued before quit. Dispatch still lets logout through once stopping is set, so
    // the session is closed before Run leaves its loop.
    PostThreadMessage(kLogout);
    PostThreadMessage(kQuit);
    // Every network wait is bounded, and a running request gives up at once on this flag.
    m_bStopping = true;
    m_thread.join();
}

void CFTPClientThread::PostThreadMessage(int message)
{
    {
        std::lock_guard lock(m_queueLock);
        m_messages.push_back(message);
    }
    // The lock is released before notifying, so the woken thread does not block on it again at
    // once.
    m_queueCond.notify_one();
}

void CFTPClientThread::Run()
{
    pthread_setname_np(pthread_self(), "FTPClientThread");
    // Zero means SetConnectionId was not called, so the system thread id is used instead.
    if (m_nThreadId == 0)
        m_nThreadId = static_cast<int>(::gettid());
    InitInstance();
    for (;;) {
        int message = kQuit;
        {
            std::unique_lock lock(m_queueLock);
            for (;;) {
                const auto now = std::chrono::steady_clock::now();
                // The cycle deadline is checked first. If both deadlines are due, the file
                // deadline is handled on the next pass, after the messages queued now.
                if (m_cycleDue && *m_cycleDue <= now) {
                    m_cycleDue.reset();
                    m_messages.push_back(kLogin);
                    m_messages.push_back(kList);
                } else if (m_fileDue && *m_fileDue <= now) {
                    m_fileDue.reset();
                    m_messages.push_back(kNextFile);
                }
                if (!m_messages.empty())
                    break;
                // The wait ends at the earlier deadline. For example, with a file deadline 30 ms
                // ahead and a cycle deadline 100 ms ahead, it waits 30 ms. A spurious wake-up only
                // repeats the checks.
                if (m_cycleDue || m_fileDue) {
                    const auto next = !m_fileDue ? *m_cycleDue : !m_cycleDue ? *m_fileDue
                                                                             : std::min(*m_cycleDue, *m_fileDue);
                    m_queueCond.wait_until(lock, next);
                } else {
                    // With no deadline armed, only PostThreadMessage can wake the thread.
                    m_queueCond.wait(lock);
                }
            }
            message = m_messages.front();
            m_messages.pop_front();
        }
        // Quit leaves the loop without going through Dispatch. Cleanup then runs on this thread.
        if (message == kQuit)
            break;
        Dispatch(message);
    }
    ExitInstance();
}

void CFTPClientThread::Dispatch(int message)
{
    // Once stopping, every message except logout is discarded, so queued logins, lists and files
    // do no network work.
    if (m_bStopping && message != kLogout)
        return;
    switch (message) {
    case kLogin: OnLogin(); break;
    case kLogout: OnLogout(); break;
    case kList: OnList(); break;
    case kNextFile: OnNextFile(); break;
    default: break;
    }
}

void CFTPClientThread::InitInstance()
{
    if (!m_session.HasInternetSession())
        m_session.OpenInternetSession();
    Trace(kLevelInfo, kTraceThreadStarted);
}

void CFTPClientThread::ExitInstance()
{
    // Open failure runs are closed here, so their repeat counts appear before the stopped trace.
    if (m_bLoggedIn) {
        m_session.Disconnect();
        m_bLoggedIn = false;
        Trace(kLevelInfo, kTraceLoggedOut);
    }
    m_session.CloseInternetSession();
    EndFailureRun(m_loginFailures);
    EndFailureRuns(m_fileFailures, {});
    EndFailureRuns(m_skippedNames, {});
    Trace(kLevelInfo, kTraceThreadStopped);
}

void CFTPClientThread::OnLogin()
{
    m_session.Stopwatch().Start();
    m_bLoggedIn = m_session.Connect();
    m_nLoginTime = m_session.Stopwatch().Stop();
    if (m_bLoggedIn) {
        EndFailureRun(m_loginFailures);
        Trace(kLevelInfo, kTraceLoggedIn);
    } else {
        // A failure with the same text as the current run only adds to its count and is not traced
        // again.
        TraceFailure(m_loginFailures, kLevelError, LoginFailureText());
    }
}

// A camera that is off or has no FTP server must not read as a wrong password, nor the other way round.
std::string CFTPClientThread::LoginFailureText() const
{
    using Failure = CFtpClientSession::ConnectFailure;
    const CFtpClientConfig& config = m_session.Config();
    const std::string host = Printable(config.host);
    const int port = config.port;
    switch (m_session.LastConnectFailure()) {
    case Failure::UnusableAddress: return FormatTraceText(kTraceUnusableAddressFormat, host.c_str());
    case Failure::NoPingAnswer: return FormatTraceText(kTraceNoPingAnswerFormat, host.c_str());
    case Failure::Refused: return FormatTraceText(kTraceConnectRefusedFormat, host.c_str(), port);
    case Failure::Unreachable: return FormatTraceText(kTraceUnreachableFormat, host.c_str(), port);
    case Failure::TimedOut: return FormatTraceText(kTraceConnectTimedOutFormat, host.c_str(), port);
    case Failure::LoginRefused:
    // A refused login and a missing reason both give the plain text. Other uses the session's
    // error text when it has one.
    case Failure::None: return kTraceLoginFailed;
    case Failure::Other: break;
    }
    const std::string reason = m_session.LastErrorText();
    return reason.empty() ? std::string(kTraceLoginFailed)
                          : FormatTraceText(kTraceLoginFailedReasonFormat, reason.c_str());
}

// The cycle tries again after every loop time, ten times a second by default: a camera that stays
// away, or a file that can never be fetched, would fill the log with the same line. A failure is
// said when it first comes; how often it came in a row is said when another takes its place, the
// retry succeeds or the client stops.
void CFTPClientThread::TraceFailure(CFtpFailureRun& run, int level, const std::string& text)
{
    // A different text first closes the old run, which traces its count line, then traces the new
    // failure and begins a new run.
    if (run.Repeats(text))
        return;
    EndFailureRun(run);
    Trace(level, text);
    run.Begin(text);
}

void CFTPClientThread::EndFailureRun(CFtpFailureRun& run)
{
    const std::string line = run.End();
    // Only a non-empty summary from End is traced, as a warning.
    if (!line.empty())
        Trace(kLevelWarning, line);
}

void CFTPClientThread::EndFailureRuns(std::map<std::string, CFtpFailureRun>& runs, const std::set<std::string>& keep)
{
    for (auto it = runs.begin(); it != runs.end();) {
        if (keep.count(it->first)) {
            ++it;
            continue;
        }
        EndFailureRun(it->second);
        // erase returns the next iterator, so the loop keeps going over the rest of the map.
        it = runs.erase(it);
    }
}

void CFTPClientThread::OnLogout()
{
    if (!m_bLoggedIn)
        return;
    m_session.Disconnect();
    m_bLoggedIn = false;
    Trace(kLevelInfo, kTraceLoggedOut);
}

void CFTPClientThread::OnList()
{
    bool listed = false;
    // Listing needs both a working directory query and a login. Otherwise listed stays false and
    // the cycle ends with logout and the timer.
    if (m_session.QueryCurrentDirectory() && m_bLoggedIn) {
        std::vector<std::string> paths, rejected;
        m_session.ChangeRemoteDirectory("/");
        listed = m_session.ListFiles(paths, &rejected);
        // Each rejected name has its own run, so a name listed on every cycle is traced only once.
        for (const auto& name : rejected)
            TraceFailure(m_skippedNames[name], kLevelWarning,
                         FormatTraceText(kTraceUnsafeNameFormat, Printable(name).c_str()));
        // Runs are pruned only after a successful listing, so a failed one does not reset the
        // repeat counts.
        if (listed) {
            // A file gone from the camera ends its run: one of the same name later is a new file.
            EndFailureRuns(m_skippedNames, {rejected.begin(), rejected.end()});
            EndFailureRuns(m_fileFailures, {paths.begin(), paths.end()});
        }
        // The pending list is replaced, not extended, so paths left from an earlier cycle are
        // dropped.
        m_pending.assign(paths.begin(), paths.end());
        PostTraceFormat(m_nThreadId, m_sAccount, kLevelTransfer, kLevelTransfer, kTraceListFormat,
                        static_cast<int>(paths.size()));
    }
    if (listed) {
        PostThreadMessage(kNextFile);
        return;
    }
    PostThreadMessage(kLogout);
    StartCycleTimer();
}

void CFTPClientThread::OnNextFile()
{
    // An empty list ends the cycle, and the next one starts after the loop time.
    if (m_pending.empty()) {
        PostThreadMessage(kLogout);
        StartCycleTimer();
        return;
    }
    const std::string path = m_pending.front();
    m_pending.pop_front();
    const std::string folder = GetFolderPath(path);
    const std::string name = GetFileNameWithExt(path);
    if (DownloadFile(folder, name)) {
        // Discarded data must never cost the camera its only copy.
        if (m_bDeleteFiles && m_bDiscard && !m_bDiscardNoted) {
            m_bDiscardNoted = true;
            PostTrace(m_nThreadId, m_sAccount, kLevelWarning, kLevelWarning,
                      "Received data is discarded: files are not deleted on the camera.");
        } else if (m_bDeleteFiles && !m_bDiscard) {
            DeleteRemoteFile(folder, name);
        }
        // A file time above the 30 ms threshold spaces downloads out through the file timer.
        // Otherwise the next file is posted at once.
        if (m_nFileTime > kFileTimeImmediateMs)
            StartFileTimer();
        else
            PostThreadMessage(kNextFile);
        return;
    }
    // A failed directory query after a failed download means the connection is gone. The client
    // logs in again, and clearing the last folder makes the next download create the local folders
    // again. The failed path was already popped, so it is not tried again in this cycle.
    if (!m_session.QueryCurrentDirectory()) {
        m_sLastLocalFolder.clear();
        Relogin();
    }
    PostThreadMessage(kNextFile);
}

void CFTPClientThread::Relogin()
{
    // Unlike OnLogin, this traces nothing and leaves the login failure run untouched.
    m_session.Disconnect();
    m_session.Stopwatch().Start();
    m_bLoggedIn = m_session.Connect();
    m_nLoginTime = m_session.Stopwatch().Stop();
}

std::string CFTPClientThread::HourFolder() const
{
    const std::time_t now = m_clock();
    std::tm local {};
    localtime_r(&now, &local);
    char text[32];
    // Zero-padded year/month/day/hour with a trailing slash, so a 9 o'clock file ends in "09/".
    std::snprintf(text, sizeof text, "%04d/%02d/%02d/%02d/", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour);
    return text;
}

bool CFTPClientThread::DownloadFile(const std::string& folder, const std::string& fileName)
{
    m_session.ChangeRemoteDirectory(folder);
    const std::string localFolder = m_sLocalRoot + HourFolder();
    if (localFolder != m_sLastLocalFolder) {
        m_sLastLocalFolder = localFolder;
        // The search starts at index 1, so a leading slash is not created on its own. For "/h/a/",
        // mkdir gets "/h/" and then "/h/a/". This runs only when the hour folder changes.
        for (std::size_t pos = localFolder.find('/', 1); pos != std::string::npos;
             pos = localFolder.find('/', pos + 1))
            ::mkdir(localFolder.substr(0, pos + 1).c_str(), 0755);  // existing levels are fine
    }
    CFtpTransferItem item;
    item.localName = fileName;
    item.remoteName = fileName;
    item.remoteFolder = folder;
    item.localFolder = localFolder;
    const std::string path = folder + fileName;
    if (!m_session.Download(item, m_bDiscard)) {
        TraceFailure(m_fileFailures[path], kLevelError,
                     FormatTraceText(kTraceDownloadFailedFormat, Printable(fileName).c_str()));
        return false;
    }
    // A successful download closes the failure run of this path and removes its entry.
    if (const auto run = m_fileFailures.find(path); run != m_fileFailures.end()) {
        EndFailureRun(run->second);
        m_fileFailures.erase(run);
    }
    const std::uint64_t bytes = m_session.LastByteCount();
    PostFileReceived(m_nThreadId, localFolder, fileName, m_sAccount, bytes, static_cast<std::int64_t>(m_clock()));
    const std::uint32_t open = m_session.OpenTimeMs();
    // The transfer time is at least 1 ms, so the total seconds are never zero. For example,
    // 1,000,000 bytes with 10, 90 and 0 ms gives 8 Mbit over 0.1 s, which is 80 Mbit/s.
    const std::uint32_t transfer = std::max<std::uint32_t>(1, m_session.TransferTimeMs());
    const std::uint32_t close = m_session.CloseTimeMs();
    const double seconds = (open + transfer + close) / 1000.0;
    const double rate = (static_cast<double>(bytes) * 8 / 1000000) / seconds;
    PostTraceFormat(m_nThreadId, m_sAccount, kLevelTransfer, kLevelTransfer, kTraceRetrFormat,
                    Printable(fileName).c_str(), FormatByteSize(bytes).c_str(), open, transfer, close, rate);
    return true;
}

void CFTPClientThread::DeleteRemoteFile(const std::string& folder, const std::string& fileName)
{
    m_session.ChangeRemoteDirectory(folder);
    // Without a connection, the failure is traced and the delete is not sent.
    if (!m_session.IsConnected() || !m_session.IsReachable()) {
        PostTraceFormat(m_nThreadId, m_sAccount, kLevelWarning, kLevelWarning, kTraceRemoveFailedFormat,
                        Printable(fileName).c_str());
        return;
    }
    m_session.DeleteRemoteFile(folder, fileName);
    PostTraceFormat(m_nThreadId, m_sAccount, kLevelTransfer, kLevelTransfer, kTraceDeleFormat,
                    Printable(fileName).c_str());
}

void CFTPClientThread::StartCycleTimer()
{
    // Run reads the deadlines under the same lock. Run calls this itself through Dispatch, so it
    // sees the new deadline before it next waits and no notify is needed.
    std::lock_guard lock(m_queueLock);
    m_cycleDue = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nLoopTime);
}

void CFTPClientThread::StartFileTimer()
{
    std::lock_guard lock(m_queueLock);
    m_fileDue = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nFileTime);
}

void CFTPClientThread::Trace(int level, const std::string& text)
{
    // The same level is passed as both the log level and the trace level.
    PostTrace(m_nThreadId, m_sAccount, level, level, text);
}
