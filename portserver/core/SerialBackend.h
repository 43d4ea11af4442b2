#pragma once
// The seam between the port table and the operating system's serial ports.
// The table logic runs on one thread; a back end may run transfers elsewhere but reports
// their completion back through the callbacks.

#include "portserver/core/PortErrors.h"
#include "portserver/core/PortTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace fanlink {

// Who asked for a transfer, so that the transfers of a connection can end with its hold on the port.
using Requester = const void*;

// One open serial device. Destroying it purges and closes the device; transfers still
// pending then complete with their error code.
class SerialDevice {
public:
    virtual ~SerialDevice() = default;

    // Applies the owner's line settings and empties both buffers: kOk, kErrGetState or kErrSetState.
    virtual int configure(const LineSettings& settings) = 0;
    // Clears the error state and both buffers: kOk or kErrPurge.
    virtual int purge() = 0;
    // Waits at most timeoutMs for count bytes (count > 0): kOk with all of them, kShort with
    // fewer, kErrRead on a device failure.
    virtual void read(Requester requester, int timeoutMs, int count, ReadDone done) = 0;
    // Writes every byte (not empty): kOk, or kErrWrite when the device fails or takes fewer.
    virtual void write(Requester requester, Bytes data, WriteDone done) = 0;
    // Reads one telegram by the rules (maxChars > 0, both waits >= 0): kOk with how it ended,
    // kErrRead on a device failure. Unlike the transfers above, this and purgeWrite may complete
    // on the device's own thread, so their callbacks must be safe to run on any thread.
    virtual void readFramed(Requester requester, const FrameRules& rules, FrameDone done) = 0;
    // In the order of the transfers: takes what has arrived, clears the error state and the input
    // buffer, then writes data (possibly empty). kOk with the bytes taken, kErrPurge, kErrWrite.
    // The output is left alone: the requester's previous write may still be going out.
    virtual void purgeWrite(Requester requester, Bytes data, PurgeWriteDone done) = 0;
    // A request and its reply as one transfer: purgeWrite, and when that succeeded, readFramed
    // right after it, with no other transfer in between. written completes the first half (as
    // soon as the data has gone out), read the second; read is not called when written failed.
    // Both may run on the device's own thread. A back end that runs transfers on the calling
    // thread may keep this form; one with a thread of its own chains them there.
    virtual void purgeWriteReadFramed(Requester requester, Bytes data, const FrameRules& rules, PurgeWriteDone written,
                                      FrameDone read)
    {
        purgeWrite(requester, std::move(data),
                   [this, requester, rules, written = std::move(written), read = std::move(read)](int result,
                                                                                                Bytes arrived) mutable {
                       const bool sent = isSuccess(result);
                       written(result, std::move(arrived));
                       if (sent)
                           readFramed(requester, rules, std::move(read));
                   });
    }
    // Ends every transfer of that requester, queued or running, with result. A connection that
    // has left its port or lost it must neither hold up the new owner's transfers nor take the
    // bytes that arrive for it.
    virtual void cancel(Requester requester, int result) = 0;

    // The owner's lane, for a back end with a thread of its own; the others keep these defaults.
    // The table tells the device every change of owner, in order with the cancels above.
    virtual void ownerChanged(Requester /*owner*/) {}
    // The device's thread watches the descriptor and calls readable there each time it can be
    // read, so that requests reach the transfers without a hop through the table's thread. False
    // when the device has no thread to watch with: the caller keeps reading where it is. readable
    // answers false to stop the watch (the descriptor closed or failed).
    virtual bool watch(int /*descriptor*/, std::function<bool()> /*readable*/) { return false; }
    // Ends the watch and returns once readable can no longer run.
    virtual void unwatch(int /*descriptor*/) {}
    // From a watch's readable only: whether requester owns the port as the device's thread knows
    // it. Transfers asked for right after a true answer start before any later change of owner
    // reaches that thread, so a take-over ends them as it ends every other.
    virtual bool ownedByOnDeviceThread(Requester /*requester*/) const { return false; }
};

class SerialBackend {
public:
    virtual ~SerialBackend() = default;

    // One spelling per device, so that two names of one port share one table entry;
    // empty when the name denotes no device.
    virtual std::string canonicalName(const std::string& portName) const = 0;
    // Opens the device exclusively; on failure null with error set (kErrOpenDevice and the like).
    virtual std::unique_ptr<SerialDevice> open(const std::string& canonicalName, int& error) = 0;
};

}  // namespace fanlink
