/*
 * Gives each open port a thread of its own and reaches the CPortWorker only through a CCallQueue
 * that lives on that thread. Open, configure, purge, unwatch and destruction block in postAndWait
 * and hand back the worker's result. Transfers, cancel, owner changes and watch are posted and
 * report later through their callbacks. One queue carries every call, so the worker sees calls
 * from any one thread in the order they were made.
 */
#include "portserver/serial/CQtSerialDevice.h"

#include "portserver/core/PortErrors.h"
#include "portserver/serial/CCallQueue.h"
#include "portserver/serial/CPortWorker.h"

namespace fanlink {

CQtSerialDevice::CQtSerialDevice() : m_worker(new CPortWorker), m_calls(new CCallQueue)
{
    CCallQueue::application();  // made on this thread before the worker can complete anything
    m_thread.setObjectName(QStringLiteral("fanlink-port"));
    // Worker and queue must belong to m_thread before it starts, or posted calls would run on the
    // constructing thread instead.
    m_worker->moveToThread(&m_thread);
    m_calls->moveToThread(&m_thread);
    m_thread.start();
}

std::unique_ptr<CQtSerialDevice> CQtSerialDevice::open(const std::string& path, int& error)
{
    std::unique_ptr<CQtSerialDevice> device(new CQtSerialDevice);
    const QString name = QString::fromStdString(path);
    CPortWorker* worker = device->m_worker;
    // Starts as a failure code so error holds one unless the worker's result replaces it;
    // capturing it by reference works because postAndWait blocks until the call has run.
    error = kErrOpenDevice;
    device->m_calls->postAndWait([worker, name, &error] { error = worker->openPort(name); });
    if (error != kOk)
        return nullptr;
    return device;
}

CQtSerialDevice::~CQtSerialDevice()
{
    // The worker closes its port and goes on its own thread; the queue, idle once the thread has
    // stopped, goes here.
    CPortWorker* worker = m_worker;
    m_calls->postAndWait([worker] { delete worker; });
    // Quit and wait before deleting m_calls, so the queue is gone only after its thread can run
    // nothing more.
    m_thread.quit();
    m_thread.wait();
    delete m_calls;
}

int CQtSerialDevice::configure(const LineSettings& settings)
{
    // Same pattern as open: a failure code that the worker's answer overwrites.
    int result = kErrGetState;
    CPortWorker* worker = m_worker;
    m_calls->postAndWait([worker, settings, &result] { result = worker->configure(settings); });
    return result;
}

int CQtSerialDevice::purge()
{
    int result = kErrPurge;
    CPortWorker* worker = m_worker;
    m_calls->postAndWait([worker, &result] { result = worker->purge(); });
    return result;
}

void CQtSerialDevice::read(Requester requester, int timeoutMs, int count, ReadDone done)
{
    CPortWorker* worker = m_worker;
    if (onDeviceThread())
        return worker->enqueueRead(requester, timeoutMs, count, std::move(done));
    // done is moved into the lambda, and the lambda is mutable so it can move done on into the
    // worker.
    m_calls->post([worker, requester, timeoutMs, count, done = std::move(done)]() mutable {
        worker->enqueueRead(requester, timeoutMs, count, std::move(done));
    });
}

void CQtSerialDevice::write(Requester requester, Bytes data, WriteDone done)
{
    CPortWorker* worker = m_worker;
    // Unlike the reads, write has no shortcut on the device thread: it always goes through the
    // queue.
    m_calls->post([worker, requester, data = std::move(data), done = std::move(done)]() mutable {
        worker->enqueueWrite(requester, std::move(data), std::move(done));
    });
}

// On the device's own thread (the owner's lane) the transfers join the queue at once: a post
// would let a change of owner queued meanwhile pass them.
bool CQtSerialDevice::onDeviceThread() const
{
    return QThread::currentThread() == &m_thread;
}

void CQtSerialDevice::readFramed(Requester requester, const FrameRules& rules, FrameDone done)
{
    CPortWorker* worker = m_worker;
    if (onDeviceThread())
        return worker->enqueueFramedRead(requester, rules, std::move(done));
    m_calls->post([worker, requester, rules, done = std::move(done)]() mutable {
        worker->enqueueFramedRead(requester, rules, std::move(done));
    });
}

void CQtSerialDevice::purgeWrite(Requester requester, Bytes data, PurgeWriteDone done)
{
    CPortWorker* worker = m_worker;
    if (onDeviceThread())
        return worker->enqueuePurgeWrite(requester, std::move(data), std::move(done));
    m_calls->post([worker, requester, data = std::move(data), done = std::move(done)]() mutable {
        worker->enqueuePurgeWrite(requester, std::move(data), std::move(done));
    });
}

void CQtSerialDevice::purgeWriteReadFramed(Requester requester, Bytes data, const FrameRules& rules,
                                           PurgeWriteDone written, FrameDone read)
{
    CPortWorker* worker = m_worker;
    if (onDeviceThread())
        return worker->enqueueExchange(requester, std::move(data), rules, std::move(written), std::move(read));
    m_calls->post([worker, requester, data = std::move(data), rules, written = std::move(written),
                   read = std::move(read)]() mutable {
        worker->enqueueExchange(requester, std::move(data), rules, std::move(written), std::move(read));
    });
}

// Queued behind the transfers already handed over, so it reaches every one of them.
void CQtSerialDevice::cancel(Requester requester, int result)
{
    CPortWorker* worker = m_worker;
    m_calls->post([worker, requester, result] { worker->cancel(requester, result); });
}

void CQtSerialDevice::ownerChanged(Requester owner)
{
    CPortWorker* worker = m_worker;
    // Posted on the same queue as transfers, so transfers handed over earlier reach the worker
    // before the owner changes.
    m_calls->post([worker, owner] { worker->setOwner(owner); });
}

bool CQtSerialDevice::watch(int descriptor, std::function<bool()> readable)
{
    CPortWorker* worker = m_worker;
    m_calls->post([worker, descriptor, readable = std::move(readable)]() mutable {
        worker->watch(descriptor, std::move(readable));
    });
    // Returns true at once; the worker starts watching only when the posted call runs.
    return true;
}

void CQtSerialDevice::unwatch(int descriptor)
{
    CPortWorker* worker = m_worker;
    // Waits, so when unwatch returns the worker has already dropped the descriptor.
    m_calls->postAndWait([worker, descriptor] { worker->unwatch(descriptor); });
}

bool CQtSerialDevice::ownedByOnDeviceThread(Requester requester) const
{
    // onDeviceThread is checked first and && short-circuits, so ownedBy reads the worker's owner
    // only on the thread where setOwner writes it.
    return onDeviceThread() && m_worker->ownedBy(requester);
}

}  // namespace fanlink
