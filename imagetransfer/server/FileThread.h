#pragma once
// A worker that does slow file work (copy, move, delete with one later retry, remove folder trees) in
// the order it was asked, so that no other thread waits for the disk.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CServerNotifier;

class CFileThread {
public:
    enum Request : int { kCopyFile = 0x400, kDeleteFile = 0x401, kRemoveFolderTree = 0x402, kRemoveEmptyFolder = 0x403,
                         kMoveFile = 0x404 };

    explicit CFileThread(CServerNotifier* notifier = nullptr);
    ~CFileThread();
    CFileThread(const CFileThread&) = delete;
    CFileThread& operator=(const CFileThread&) = delete;

    void Start();
    // Handles what was posted before, then ends.
    void Quit();

    // A failed copy keeps nothing half-written under the target's name and is traced as an error.
    void QueueCopyFile(const std::string& source, const std::string& target);
    // The source goes only once a whole copy stands under the target's name; a failure keeps it.
    void QueueMoveFile(const std::string& source, const std::string& target);
    void QueueDeleteFile(const std::string& path);
    void QueueRemoveFolder(const std::string& folder);
    void QueueRemoveEmptyFolder(const std::string& folder);

    // Folders that could not be removed go here (the application keeps the list).
    std::function<void(const std::string&)> m_onLockedFolder;
    std::chrono::milliseconds m_retryDelay {5000};

    // Waits until every request posted so far has been handled; for tests and orderly shutdown.
    bool WaitIdle(std::chrono::milliseconds timeout);

private:
    struct Job {
        int request;
        std::string first;
        std::string second;
    };
    void Post(Job job);
    void Run();
    void Handle(const Job& job);
    bool RemoveTree(const std::string& folder, unsigned& deleted);
    bool CopyFile(const std::string& source, const std::string& target);
    void MoveFile(const std::string& source, const std::string& target);
    void TraceCopyError(const std::string& source, const std::string& target);

    CServerNotifier* m_pNotifier;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_cond;
    std::deque<Job> m_jobs;
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> m_retries;
    bool m_bQuit = false;
    bool m_bBusy = false;
};
