#pragma once
// The Find Images worker ("SearchThread", below normal priority): it walks one tunnel's folders per
// request and hands the hits and its progress back to its owner as queued calls on the owner's
// thread. Nothing is shared with the owner but the stop flag and the link to the owner itself.
// A walk that doesn't end within the wait on Finish is left to end on its own: the link is cut
// first, so its results are dropped, and the thread frees what it holds when it is done.

#include "imagetransfer/viewer/ImageSearch.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CHandBack;
class QObject;

class CSearchThread {
public:
    using ResultsHandler = std::function<void(std::vector<imagesearch::CSearchHit>)>;
    using ProgressHandler = std::function<void(const std::string&)>;

    // The handlers run on owner's thread, and only while the link to the owner stands. The hand-back
    // lives as long as this object; the shared state may outlive both.
    CSearchThread(QObject* owner, ResultsHandler results, ProgressHandler progress);
    ~CSearchThread();
    CSearchThread(const CSearchThread&) = delete;
    CSearchThread& operator=(const CSearchThread&) = delete;

    bool Start();
    bool IsRunning() const;
    // Queues one tunnel's walk; false when the thread doesn't run.
    bool Search(imagesearch::CSearchRequest request);
    // Stops the walk and ends the thread, waiting at most this long; false when the thread was late
    // and has been left to end on its own.
    bool Finish(std::chrono::milliseconds wait);

    // Tests: called before each folder's walk on the search thread, to hold a walk up.
    std::function<void()> m_beforeFolder;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<CHandBack> m_pHandBack;
    ResultsHandler m_results;
    ProgressHandler m_progress;
};
