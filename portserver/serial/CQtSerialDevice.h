#pragma once
// A serial port opened through QSerialPort, with one worker thread of its own, so that a long
// read on one port never holds up the clients of another. Set-up and purge wait for the worker;
// transfers complete through their callbacks on the thread of the application object.

#include "portserver/core/SerialBackend.h"

#include <QThread>

#include <memory>
#include <string>

namespace fanlink {

class CCallQueue;
class CPortWorker;

class CQtSerialDevice final : public SerialDevice {
public:
    // Null with error set when the device cannot be opened.
    static std::unique_ptr<CQtSerialDevice> open(const std::string& path, int& error);
    ~CQtSerialDevice() override;
    CQtSerialDevice(const CQtSerialDevice&) = delete;
    CQtSerialDevice& operator=(const CQtSerialDevice&) = delete;

    int configure(const LineSettings& settings) override;
    int purge() override;
    void read(Requester requester, int timeoutMs, int count, ReadDone done) override;
    void write(Requester requester, Bytes data, WriteDone done) override;
    void readFramed(Requester requester, const FrameRules& rules, FrameDone done) override;
    void purgeWrite(Requester requester, Bytes data, PurgeWriteDone done) override;
    void purgeWriteReadFramed(Requester requester, Bytes data, const FrameRules& rules, PurgeWriteDone written,
                              FrameDone read) override;
    void cancel(Requester requester, int result) override;
    void ownerChanged(Requester owner) override;
    bool watch(int descriptor, std::function<bool()> readable) override;
    void unwatch(int descriptor) override;
    bool ownedByOnDeviceThread(Requester requester) const override;

private:
    bool onDeviceThread() const;
    CQtSerialDevice();
    void stop();

    QThread m_thread;
    CPortWorker* m_worker;  // lives on m_thread and is deleted there by the last call
    CCallQueue* m_calls;    // the calls to the worker; lives on m_thread, deleted once it has stopped
};

}  // namespace fanlink
