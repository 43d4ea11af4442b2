#include "portserver/serial/CQtSerialDevice.h"

#include "portserver/core/PortErrors.h"
#include "portserver/serial/CPortWorker.h"

namespace fanlink {

CQtSerialDevice::CQtSerialDevice() : m_worker(new CPortWorker)
{
    m_thread.setObjectName(QStringLiteral("fanlink-port"));
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

std::unique_ptr<CQtSerialDevice> CQtSerialDevice::open(const std::string& path, int& error)
{
    std::unique_ptr<CQtSerialDevice> device(new CQtSerialDevice);
    const QString name = QString::fromStdString(path);
    CPortWorker* worker = device->m_worker;
    error = kErrOpenDevice;
    QMetaObject::invokeMethod(worker, [worker, name] { return worker->openPort(name); }, Qt::BlockingQueuedConnection,
                              &error);
    if (error != kOk)
        return nullptr;
    return device;
}

CQtSerialDevice::~CQtSerialDevice()
{
    CPortWorker* worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker] { worker->closePort(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

int CQtSerialDevice::configure(const LineSettings& settings)
{
    int result = kErrGetState;
    CPortWorker* worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker, settings] { return worker->configure(settings); },
                              Qt::BlockingQueuedConnection, &result);
    return result;
}

int CQtSerialDevice::purge()
{
    int result = kErrPurge;
    CPortWorker* worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker] { return worker->purge(); }, Qt::BlockingQueuedConnection, &result);
    return result;
}

void CQtSerialDevice::read(Requester requester, int timeoutMs, int count, ReadDone done)
{
    CPortWorker* worker = m_worker;
    QMetaObject::invokeMethod(
        worker,
        [worker, requester, timeoutMs, count, done = std::move(done)]() mutable {
            worker->enqueueRead(requester, timeoutMs, count, std::move(done));
        },
        Qt::QueuedConnection);
}

void CQtSerialDevice::write(Requester requester, Bytes data, WriteDone done)
{
    CPortWorker* worker = m_worker;
    QMetaObject::invokeMethod(
        worker,
        [worker, requester, data = std::move(data), done = std::move(done)]() mutable {
            worker->enqueueWrite(requester, std::move(data), std::move(done));
        },
        Qt::QueuedConnection);
}

void CQtSerialDevice::readFramed(Requester requester, const FrameRules& rules, FrameDone done)
{
    CPortWorker* worker = m_worker;
    QMetaObject::invokeMethod(
        worker,
        [worker, requester, rules, done = std::move(done)]() mutable {
            worker->enqueueFramedRead(requester, rules, std::move(done));
        },
        Qt::QueuedConnection);
}

void CQtSerialDevice::purgeWrite(Requester requester, Bytes data, PurgeWriteDone done)
{
    CPortWorker* worker = m_worker;
    QMetaObject::invokeMethod(
        worker,
        [worker, requester, data = std::move(data), done = std::move(done)]() mutable {
            worker->enqueuePurgeWrite(requester, std::move(data), std::move(done));
        },
        Qt::QueuedConnection);
}

// Queued behind the transfers already handed over, so it reaches every one of them.
void CQtSerialDevice::cancel(Requester requester, int result)
{
    CPortWorker* worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker, requester, result] { worker->cancel(requester, result); },
                              Qt::QueuedConnection);
}

}  // namespace fanlink
