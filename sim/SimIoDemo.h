#pragma once
// The demo device's I/O records: while its output setting "BT" is 0 (the I/O monitoring asked
// for them), the device sends one record line every 200 ms on every link - its triggers toggling,
// a sensor bit walking, the relay pulsing, the outputs stepping, and every 10th line a telegram it
// received or sent. The device clock is its own (the local time of day of this machine).

#include "sim/SimServer.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace sim {

class SimIoDemo {
public:
    static constexpr int kPeriodMs = 200;

    // Sets the device's "BT" to 1, working and permanent, as the demo device starts.
    static void prepareDevice(SimDevice& device);

    explicit SimIoDemo(SimServer& server);
    ~SimIoDemo();
    SimIoDemo(const SimIoDemo&) = delete;
    SimIoDemo& operator=(const SimIoDemo&) = delete;

    void start();
    void stop();

    // Record line `step` at the device time (milliseconds of the day), CR LF included.
    static std::string record(unsigned step, long long msOfDay);

private:
    void run();
    bool recordsWanted();

    SimServer& m_server;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bStop = false;
};

}  // namespace sim
