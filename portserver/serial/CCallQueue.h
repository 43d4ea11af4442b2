#pragma once
// Calls handed to the thread of one object. The calls and their values wait in a queue under a
// standard mutex, and Qt only carries the wake-up, so the hand-off from one thread to the other is
// one that ThreadSanitizer can follow (Qt's own queue is not built with it).

#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

namespace fanlink {

class CCallQueue : public QObject {
    Q_OBJECT
public:
    explicit CCallQueue(QObject* parent = nullptr) : QObject(parent) {}

    // Runs the call later on this object's thread, after the calls posted before it.
    void post(std::function<void()> call);
    // The same, and returns once the call has run; never from this object's own thread.
    void postAndWait(std::function<void()> call);

    // The queue on the thread of the application object, for completions; it lives as long as the
    // application. Its first use must come from that thread.
    static CCallQueue* application();

private:
    Q_INVOKABLE void runPending();

    std::mutex m_lock;
    std::deque<std::function<void()>> m_calls;
};

}  // namespace fanlink
