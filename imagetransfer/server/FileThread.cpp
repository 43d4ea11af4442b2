/*
 * Runs queued file requests one at a time on a single thread at idle scheduling priority. Callers
 * post jobs under m_lock and signal m_cond; Run takes them in order and handles each with the lock
 * released, so posting never waits for the disk. A delete that fails for any reason other than a
 * missing file goes on a retry list with a due time, and the loop unlinks it once more when due.
 * Copies write a temporary file beside the target and rename it, and a move is such a copy
 * followed by unlinking the source.
 */
#include "imagetransfer/server/FileThread.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/QPCTimer.h"
#include "imagetransfer/base/ServerNotifier.h"
#include "imagetransfer/server/FtpConstants.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

CFileThread::CFileThread(CServerNotifier* notifier) : m_pNotifier(notifier) {}

CFileThread::~CFileThread()
{
    // Quit joins the thread, so destroying the object blocks until every job queued before it has
    // been handled.
    Quit();
}

void CFileThread::Start()
{
    // A second Start while the thread exists does nothing.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Run(); });
}

void CFileThread::Quit()
{
    {
        std::lock_guard lock(m_lock);
        // The flag is set under the lock, so Run, which reads it while holding the lock, cannot
        // miss it between its check and its wait.
        m_bQuit = true;
    }
    m_cond.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void CFileThread::Post(Job job)
{
    {
        std::lock_guard lock(m_lock);
        if (m_bQuit)
            return;  // after the quit request nothing new is taken
        m_jobs.push_back(std::move(job));
    }
    // notify_all rather than notify_one, because WaitIdle callers wait on the same condition
    // variable as the worker.
    m_cond.notify_all();
}

void CFileThread::QueueCopyFile(const std::string& source, const std::string& target)
{
    Post({kCopyFile, source, target});
}

void CFileThread::QueueMoveFile(const std::string& source, const std::string& target)
{
    Post({kMoveFile, source, target});
}

void CFileThread::QueueDeleteFile(const std::string& path)
{
    Post({kDeleteFile, path, {}});
}

void CFileThread::QueueRemoveFolder(const std::string& folder)
{
    Post({kRemoveFolderTree, folder, {}});
}

void CFileThread::QueueRemoveEmptyFolder(const std::string& folder)
{
    Post({kRemoveEmptyFolder, folder, {}});
}

bool CFileThread::WaitIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_lock);
    // Both conditions are needed: Run pops a job before handling it, so an empty queue alone would
    // return while the last job is still running. Returns false on timeout.
    return m_cond.wait_for(lock, timeout, [this] { return m_jobs.empty() && !m_bBusy; });
}

void CFileThread::Run()
{
    SetThreadName("FileThread");
    // Idle priority: file work never takes time from the connections or the window.
    sched_param idle {};
    ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &idle);
    std::unique_lock lock(m_lock);
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        // A failed delete gets exactly one more plain try when its timer is due.
        for (auto it = m_retries.begin(); it != m_retries.end();) {
            // Each due entry gets one unlink whose result is ignored, and is dropped from the list
            // either way.
            if (it->first <= now) {
                ::unlink(it->second.c_str());
                it = m_retries.erase(it);
            } else {
                ++it;
            }
        }
        if (!m_jobs.empty()) {
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_bBusy = true;
            // The lock is released for the file work so that Post, and the retry insertion in
            // Handle, can take it meanwhile.
            lock.unlock();
            Handle(job);
            lock.lock();
            m_bBusy = false;
            m_cond.notify_all();
            // Back to the top, so due retries are swept again and the next job is taken before any
            // wait.
            continue;
        }
        // Reached only with an empty queue, so Quit never drops a job posted before it.
        if (m_bQuit)
            return;
        if (m_retries.empty()) {
            m_cond.wait(lock);
        } else {
            // Sleeps until the earliest due retry, e.g. entries due in 3 s and 1 s wake it after 1
            // s; a Post or Quit wakes it sooner.
            auto next = m_retries.front().first;
            for (const auto& r : m_retries)
                next = std::min(next, r.first);
            m_cond.wait_until(lock, next);
        }
    }
}

void CFileThread::Handle(const Job& job)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    switch (job.request) {
    case kCopyFile:
        if (!CopyFile(job.first, job.second))
            TraceCopyError(job.first, job.second);
        break;
    case kMoveFile: MoveFile(job.first, job.second); break;
    case kDeleteFile:
        // An empty path is skipped and a file already gone (ENOENT) counts as deleted; any other
        // failure is retried after m_retryDelay, 5000 ms by default.
        if (!job.first.empty() && ::unlink(job.first.c_str()) != 0 && errno != ENOENT) {
            std::lock_guard lock(m_lock);
            m_retries.emplace_back(std::chrono::steady_clock::now() + m_retryDelay, job.first);
        }
        break;
    case kRemoveFolderTree: {
        CQPCTimer watch;
        watch.Start();
        unsigned deleted = 0;
        const bool removed = RemoveTree(job.first, deleted);
        const double seconds = watch.Stop() / 1000.0;
        // The file count is traced only when something was deleted, so an empty folder gives just
        // the folder line.
        if (m_pNotifier && deleted > 0)
            m_pNotifier->PostTraceFormat(-1, ftp::kProgramName, ftp::kLevelInfo, ftp::kLevelInfo,
                                         "Removed %u files in %.3f s.", deleted, seconds);
        if (removed) {
            if (m_pNotifier)
                m_pNotifier->PostTraceFormat(-1, ftp::kProgramName, ftp::kLevelInfo, ftp::kLevelInfo,
                                             "Removed folder %s.", job.first.c_str());
        } else {
            if (m_pNotifier)
                m_pNotifier->PostTraceFormat(-1, ftp::kProgramName, ftp::kLevelWarning, ftp::kLevelWarning,
                                             "Cannot remove folder %s.", job.first.c_str());
            // A file that could not be unlinked keeps its folder non-empty, so the rmdir fails and
            // the folder is handed to m_onLockedFolder.
            if (m_onLockedFolder)
                m_onLockedFolder(job.first);
        }
        break;
    }
    case kRemoveEmptyFolder:
        ::rmdir(job.first.c_str());
        break;
    default:
        break;
    }
}

bool CFileThread::RemoveTree(const std::string& folder, unsigned& deleted)
{
    // Links are removed as entries, never followed, so a tree never reaches outside itself.
    ForEachFolderEntry(folder, [&](const std::string& full, const std::string&, bool isDir, bool) {
        if (isDir)
            RemoveTree(full, deleted);
        else if (::unlink(full.c_str()) == 0)
            ++deleted;
    });
    // The result covers only this folder's rmdir, while deleted counts files unlinked at every
    // depth; a subfolder left behind makes this rmdir fail too.
    return ::rmdir(folder.c_str()) == 0;
}

void CFileThread::TraceCopyError(const std::string& source, const std::string& target)
{
    if (m_pNotifier)
        m_pNotifier->PostTraceFormat(-1, ftp::kProgramName, ftp::kLevelError, ftp::kLevelError, "Cannot copy %s to %s.",
                                     Printable(source).c_str(), Printable(target).c_str());
}

bool CFileThread::CopyFile(const std::string& source, const std::string& target)
{
    // A fresh file beside the target takes the bytes; only a whole copy of the source's size gets
    // the target's name, replacing a file of that name.
    std::string temp = target + ".XXXXXX";
    // mkostemp replaces the six X with a unique suffix and creates the file, so two copies to one
    // target never share a temp file; overwrite_existing below is needed because the file now
    // exists.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    namespace fs = std::filesystem;
    std::error_code ec;
    bool ok = fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec);
    struct stat in {}, out {};
    // A size mismatch, such as a source that grew during the copy, counts as a failed copy.
    ok = ok && ::stat(source.c_str(), &in) == 0 && ::stat(temp.c_str(), &out) == 0 && in.st_size == out.st_size;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

void CFileThread::MoveFile(const std::string& source, const std::string& target)
{
    std::error_code ec;
    // Moving a file onto itself leaves it where it is.
    if (std::filesystem::equivalent(source, target, ec))
        return;
    if (!CopyFile(source, target)) {
        TraceCopyError(source, target);
        return;
    }
    ::unlink(source.c_str());
}
