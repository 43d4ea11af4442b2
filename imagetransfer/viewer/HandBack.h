#pragma once
// How a worker thread hands finished work back to the thread of its owner: the worker keeps the
// results in its own list under its own mutex and calls Post; Drain then runs on the owner's thread,
// through its event loop, and takes them. Nothing of the results travels inside Qt's event, so the
// hand-off is one a thread checker can follow.

#include <QObject>

#include <functional>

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
