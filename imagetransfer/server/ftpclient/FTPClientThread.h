#pragma once
// The pull client of one account: a thread with its own message queue and two timers that logs in
// to the camera, lists its root folder, fetches up to 20 files a cycle into dated hour folders below
// the account's home, optionally deletes them on the camera, reports each file like an upload to
// the server, logs out and starts again after the loop time.

#include "imagetransfer/base/ServerNotifier.h"
#include "imagetransfer/base/User.h"
#include "imagetransfer/server/ftpclient/FtpClientSession.h"
#include "imagetransfer/server/ftpclient/FtpFailureRun.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

class CFTPClientThread : public CServerNotifier {
public:
    enum Message : int { kLogin = 0, kLogout = 1, kList = 2, kNextFile = 3, kQuit = 99 };
    using Clock = std::function<std::time_t()>;

    CFTPClientThread();
    ~CFTPClientThread() override;

    // Builds a client for an account the way the main dialog starts one: the camera's address, port
    // and transfer settings from the account, logging in with its name and camera password.
    static std::unique_ptr<CFTPClientThread> CreateForAccount(const CUser& account, CEventQueue* target);

    void Configure(CEventQueue* target, const std::string& localRoot, bool deleteFiles, int loopTimeMs,
                   int fileTimeMs);
    void SetAccount(const std::string& name) { m_sAccount = name; }
    void SetDiscardReceivedData(bool discard) { m_bDiscard = discard; }
    // The id its records carry, set before Start; the window gives pull clients ids of their own range
    // so that they never meet a server connection's. Unset, the thread's system id.
    void SetConnectionId(int id) { m_nThreadId = id; }
    int GetConnectionId() const { return m_nThreadId; }
    // The wall clock that picks the hour folder (tests move it across an hour).
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    CFtpClientSession& Session() { return m_session; }

    // Starts the thread and the first cycle (login, then list).
    bool Start();
    // Logs out and ends the thread; waits for it.
    void Stop();
    void PostThreadMessage(int message);

private:
    void Run();
    void InitInstance();
    void ExitInstance();
    void Dispatch(int message);
    void OnLogin();
    std::string LoginFailureText() const;
    void TraceFailure(CFtpFailureRun& run, int level, const std::string& text);
    void EndFailureRun(CFtpFailureRun& run);
    // Closes the runs of the names not in keep, each with its count.
    void EndFailureRuns(std::map<std::string, CFtpFailureRun>& runs, const std::set<std::string>& keep);
    void OnLogout();
    void OnList();
    void OnNextFile();
    void Relogin();
    bool DownloadFile(const std::string& folder, const std::string& fileName);
    void DeleteRemoteFile(const std::string& folder, const std::string& fileName);
    std::string HourFolder() const;
    void StartCycleTimer();
    void StartFileTimer();
    void Trace(int level, const std::string& text);

    CFtpClientSession m_session;
    std::string m_sLocalRoot;
    bool m_bDeleteFiles = false;
    int m_nLoopTime = 100;
    int m_nFileTime = 100;
    bool m_bDiscard = false;
    bool m_bDiscardNoted = false;
    std::string m_sAccount;
    std::deque<std::string> m_pending;
    std::string m_sLastLocalFolder;
    bool m_bLoggedIn = false;
    std::uint32_t m_nLoginTime = 0;
    Clock m_clock;
    int m_nThreadId = 0;
    CFtpFailureRun m_loginFailures;
    // By remote path: the files whose download failed the last time they were tried.
    std::map<std::string, CFtpFailureRun> m_fileFailures;
    // By remote name: the files the listing passed over for a name that cannot become a local file.
    std::map<std::string, CFtpFailureRun> m_skippedNames;

    // The message queue and the two timers; guarded by m_queueLock.
    std::mutex m_queueLock;
    std::condition_variable m_queueCond;
    std::deque<int> m_messages;
    std::optional<std::chrono::steady_clock::time_point> m_cycleDue;
    std::optional<std::chrono::steady_clock::time_point> m_fileDue;

    std::atomic<bool> m_bStopping {false};
    std::thread m_thread;
};
