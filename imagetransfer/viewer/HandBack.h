#pragma once
// How a worker thread hands finished work back to the thread of its owner: the worker keeps the
// results in its own list under its own mutex and calls Post; Drain then runs on the owner's thread,
// through its event loop, and takes them. Nothing of the results travels inside Qt's event, so the
// hand-off is one a thread checker can follow.

#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

class CHandBack : public QObject {
    Q_OBJECT
public:
    // drain runs on the thread this object lives on; make it there.
    explicit CHandBack(std::function<void()> drain) : m_drain(std::move(drain)) {}

    // Any thread: Drain runs soon on the owner's thread. Posts that arrive after the object is gone
    // are dropped with it.
    void Post() { QMetaObject::invokeMethod(this, "Drain", Qt::QueuedConnection); }

    Q_INVOKABLE void Drain() { m_drain(); }

private:
    std::function<void()> m_drain;
};

// A worker's results on their way to the owner's thread: Push on the worker, take runs on the thread
// the queue was made on, once for each result, in order.
template <class Item>
class CHandBackQueue {
public:
    explicit CHandBackQueue(std::function<void(Item)> take) : m_take(std::move(take)), m_handBack([this] { Drain(); }) {}

    void Push(Item item)
    {
        {
            std::lock_guard lock(m_mutex);
            m_items.push_back(std::move(item));
        }
        m_handBack.Post();
    }

    // On the owner's thread: takes what is queued now, without waiting for the event loop (after the
    // worker was joined, say).
    void TakeAll() { Drain(); }

private:
    void Drain()
    {
        std::deque<Item> items;
        {
            std::lock_guard lock(m_mutex);
            items.swap(m_items);
        }
        for (Item& item : items)
            m_take(std::move(item));
    }

    std::function<void(Item)> m_take;
    std::mutex m_mutex;
    std::deque<Item> m_items;
    CHandBack m_handBack;
};
