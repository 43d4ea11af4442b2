#pragma once
// Runs one serial port on its own thread. Transfers queue up and run one after the other,
// driven by the port's signals rather than by blocking waits, so that configuring, purging
// or closing the port from the table's thread never waits behind a long read.

#include "portserver/core/PortTypes.h"
#include "portserver/core/SerialBackend.h"

#include <QObject>
#include <QSerialPort>

#include <deque>
#include <memory>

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
    void cancel(Requester requester, int result);

private:
    struct Transfer {
        Requester requester = nullptr;
        bool isRead = true;
        int timeoutMs = 0;
        int count = 0;  // bytes wanted (read) or to send (write)
        Bytes data;      // bytes received (read) or to send (write)
        qint64 written = 0;
        ReadDone readDone;
        WriteDone writeDone;
    };

    void startNext();
    void startRead(Transfer& transfer);
    void startWrite(Transfer& transfer);
    void takeAvailable();
    void onBytesWritten(qint64 bytes);
    void onTimeout();
    void onError(QSerialPort::SerialPortError error);
    void finish(int result);
    static void complete(Transfer& transfer, int result);
    int writeTimeoutMs(qint64 bytes) const;

    std::unique_ptr<QSerialPort> m_port;
    QTimer* m_timer = nullptr;
    std::deque<Transfer> m_queue;
    bool m_active = false;  // the front of the queue is running
    bool m_pseudoTerminal = false;
    // The device has gone (unplugged, hung up); it cannot come back under this descriptor.
    bool m_deviceLost = false;
};

}  // namespace fanlink
