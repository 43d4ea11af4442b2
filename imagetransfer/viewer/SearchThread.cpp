#include "imagetransfer/viewer/SearchThread.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/viewer/HandBack.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace {
// Below normal: the window and the uploads come first. The nice value is per thread on Linux.
constexpr int kSearchNiceness = 5;
}  // namespace

// What the thread holds: it outlives the CSearchThread object when the thread is left to end alone.
struct CSearchThread::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<imagesearch::CSearchRequest> requests;
    // The owner's side of the hand-back, cut (null) before the owner may go; the calls for the owner
    // wait in the outbox, under the mutex, until the owner's thread drains it.
    CHandBack* handBack = nullptr;
    std::deque<std::function<void()>> outbox;
    bool quit = false;
    bool done = false;
    std::condition_variable finished;
    std::atomic<bool> stop {false};
    std::function<void()> beforeFolder;
    std::thread thread;

    // Runs fn on the owner's thread while the link stands.
    void PostToOwner(std::function<void()> fn)
    {
        std::lock_guard lock(mutex);
        if (!handBack)
            return;
        outbox.push_back(std::move(fn));
        handBack->Post();
    }
    // The owner's thread.
    void DrainOutbox()
    {
        std::deque<std::function<void()>> calls;
        {
            std::lock_guard lock(mutex);
            calls.swap(outbox);
        }
        for (auto& call : calls)
            call();
    }
};

CSearchThread::CSearchThread(QObject* owner, ResultsHandler results, ProgressHandler progress)
    : m_shared(std::make_shared<Shared>()), m_results(std::move(results)), m_progress(std::move(progress))
{
    if (!owner)
        return;
    // A drain still queued when the state is gone finds nothing to do.
    const std::weak_ptr<Shared> state = m_shared;
    m_pHandBack = std::make_unique<CHandBack>([state] {
        if (const std::shared_ptr<Shared> shared = state.lock())
            shared->DrainOutbox();
    });
    m_pHandBack->moveToThread(owner->thread());
    m_shared->handBack = m_pHandBack.get();
}

CSearchThread::~CSearchThread()
{
    Finish(std::chrono::milliseconds(0));
}

bool CSearchThread::IsRunning() const
{
    return m_shared && m_shared->thread.joinable();
}

bool CSearchThread::Start()
{
    if (!m_shared || m_shared->thread.joinable())
        return false;
    m_shared->beforeFolder = m_beforeFolder;
    // The handlers are copied into the queued calls; each call checks the link on arrival.
    const std::shared_ptr<Shared> shared = m_shared;
    const ResultsHandler results = m_results;
    const ProgressHandler progress = m_progress;
    const auto linked = [shared] {
        std::lock_guard lock(shared->mutex);
        return shared->handBack != nullptr;
    };
    shared->thread = std::thread([shared, results, progress, linked] {
        SetThreadName("SearchThread");
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kSearchNiceness);
        for (;;) {
            imagesearch::CSearchRequest request;
            {
                std::unique_lock lock(shared->mutex);
                shared->wake.wait(lock, [&] { return shared->quit || !shared->requests.empty(); });
                if (shared->quit)
                    break;
                request = std::move(shared->requests.front());
                shared->requests.pop_front();
            }
            const auto onFolder = [&](const std::string& folder) {
                if (shared->beforeFolder)
                    shared->beforeFolder();
                shared->PostToOwner([linked, progress, folder] {
                    if (linked() && progress)
                        progress(folder);
                });
            };
            std::vector<imagesearch::CSearchHit> hits = imagesearch::SearchFolderTree(request, onFolder, &shared->stop);
            if (shared->stop)
                continue;
            auto owned = std::make_shared<std::vector<imagesearch::CSearchHit>>(std::move(hits));
            shared->PostToOwner([linked, results, owned] {
                if (linked() && results)
                    results(std::move(*owned));
            });
        }
        std::lock_guard lock(shared->mutex);
        shared->done = true;
        shared->finished.notify_all();
    });
    return true;
}

bool CSearchThread::Search(imagesearch::CSearchRequest request)
{
    if (!IsRunning())
        return false;
    {
        std::lock_guard lock(m_shared->mutex);
        if (m_shared->quit)
            return false;
        m_shared->requests.push_back(std::move(request));
    }
    m_shared->wake.notify_one();
    return true;
}

bool CSearchThread::Finish(std::chrono::milliseconds wait)
{
    if (!m_shared)
        return true;
    std::shared_ptr<Shared> shared = std::move(m_shared);
    if (!shared->thread.joinable())
        return true;
    shared->stop = true;
    bool ended = false;
    {
        std::unique_lock lock(shared->mutex);
        shared->quit = true;
        shared->requests.clear();
        shared->wake.notify_all();
        ended = shared->finished.wait_for(lock, wait, [&] { return shared->done; });
        // From here on nothing reaches the owner, neither posted nor already queued.
        shared->handBack = nullptr;
        shared->outbox.clear();
    }
    if (ended) {
        shared->thread.join();
        return true;
    }
    // The thread keeps its own reference to the shared state and frees it when it ends.
    shared->thread.detach();
    return false;
}
