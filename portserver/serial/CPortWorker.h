#pragma once
// Runs one serial port on its own thread. Transfers queue up and run one after the other,
// driven by the port's signals rather than by blocking waits, so that configuring, purging
// or closing the port from the table's thread never waits behind a long read.

#include "portserver/core/PortTypes.h"
#include "portserver/core/SerialBackend.h"

#include <QObject>
#include <QSerialPort>

#include <deque>
#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace fanlink {

class CPortWorker : public QObject {
    Q_OBJECT
public:
    CPortWorker();
    ~CPortWorker() override;

    // These run on the worker's thread.
    int openPort(const QString& path);
    int configure(const LineSettings& settings);
    int purge();
    // Completes every queued transfer with its error and closes the device.
    void closePort();
    void enqueueRead(Requester requester, int timeoutMs, int count, ReadDone done);
    void enqueueWrite(Requester requester, Bytes data, WriteDone done);
    void enqueueFramedRead(Requester requester, const FrameRules& rules, FrameDone done);
    void enqueuePurgeWrite(Requester requester, Bytes data, PurgeWriteDone done);
    // A purge-write followed at once by a framed read, as one transfer (SerialDevice).
    void enqueueExchange(Requester requester, Bytes data, const FrameRules& rules, PurgeWriteDone written,
                         FrameDone read);
    void cancel(Requester requester, int result);
    // The owner's lane (SerialDevice::watch): the owner as this thread knows it, and descriptors
    // watched here.
    void setOwner(Requester owner) { m_owner = owner; }
    bool ownedBy(Requester requester) const { return requester != nullptr && requester == m_owner; }
    void watch(int descriptor, std::function<bool()> readable);
    void unwatch(int descriptor);

private:
    // An exchange runs as a purge-write until its data has gone out, then as a framed read.
    enum class Kind { Read, Write, FramedRead, PurgeWrite, Exchange };

    struct Transfer {
        Requester requester = nullptr;
        Kind kind = Kind::Read;
        int timeoutMs = 0;
        int count = 0;  // bytes wanted (read) or to send (write)
        Bytes data;      // bytes received (read) or to send (write)
        qint64 written = 0;
        FrameRules rules;
        FrameResult frame;
        Bytes arrived;  // what a purge took from the input
        ReadDone readDone;
        WriteDone writeDone;
        FrameDone frameDone;
        PurgeWriteDone purgeDone;
        bool replying = false;  // an exchange whose write is done

        bool framed() const { return kind == Kind::FramedRead || (kind == Kind::Exchange && replying); }
        bool reads() const { return kind == Kind::Read || framed(); }
    };

    void startNext();
    void startRead(Transfer& transfer);
    void startWrite(Transfer& transfer);
    void startFramedRead(Transfer& transfer);
    void startPurgeWrite(Transfer& transfer);
    void takeFramed(Transfer& transfer);
    void startReply(Transfer& transfer);
    void enqueue(Transfer transfer);
    void takeAvailable();
    void onBytesWritten(qint64 bytes);
    void onTimeout();
    void onError(QSerialPort::SerialPortError error);
    bool hungUp() const;
    void finish(int result);
    static void complete(Transfer& transfer, int result);
    static int failureOf(const Transfer& transfer);
    static int sendCount(const Bytes& data);
    int writeTimeoutMs(qint64 bytes) const;

    std::unique_ptr<QSerialPort> m_port;
    QTimer* m_timer = nullptr;
    std::deque<Transfer> m_queue;
    bool m_active = false;  // the front of the queue is running
    bool m_pseudoTerminal = false;
    // The device has gone (unplugged, hung up); it cannot come back under this descriptor.
    bool m_deviceLost = false;
    Requester m_owner = nullptr;
    std::map<int, std::unique_ptr<QSocketNotifier>> m_watched;
};

}  // namespace fanlink
