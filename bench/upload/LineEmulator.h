#pragma once
// A serial cable of a given speed between two pseudo-terminals: the host side is a fresh pty
// that the port server opens, the device side is the simulator's pty. A pty carries bytes at
// once; the cable holds every byte back until a real line would have delivered it (ten bit
// times a character, each direction on its own wire), and notes when each byte went on the
// line and when it came out at the other end.

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace uploadbench {

using Clock = std::chrono::steady_clock;

// One byte on the cable.
struct LineByte {
    Clock::time_point sent;       // taken from the sending side
    Clock::time_point delivered;  // handed to the receiving side
    std::uint8_t value = 0;
    bool toDevice = false;
};

class LineEmulator {
public:
    // A baud rate of 0 passes bytes on as they come (a bare pty, no line timing).
    explicit LineEmulator(int baud);
    ~LineEmulator();
    LineEmulator(const LineEmulator&) = delete;
    LineEmulator& operator=(const LineEmulator&) = delete;

    bool open(const std::string& devicePath, std::string& error);
    bool start();
    void stop();

    const std::string& hostPath() const { return m_hostPath; }
    // The baud rate the host side has set on its end, 0 when unknown.
    int hostBaud() const;

    // Every byte carried since the last call, in the order delivered.
    std::vector<LineByte> takeLog();

private:
    struct Wire;

    void run();
    void carry(int from, Wire& wire, bool toDevice);
    void deliver(int to, Wire& wire);
    int nextWakeMicros(const Wire& a, const Wire& b) const;

    int m_nBaud;
    Clock::duration m_charTime{};
    int m_hostMaster = -1;
    int m_hostSlave = -1;  // kept open so the master reads no hang-up before the server opens
    int m_device = -1;
    int m_wake[2] = {-1, -1};
    std::string m_hostPath;
    std::thread m_thread;
    bool m_bRunning = false;

    std::mutex m_logMutex;
    std::vector<LineByte> m_log;
    std::unique_ptr<Wire> m_toDevice;
    std::unique_ptr<Wire> m_toHost;
};

}  // namespace uploadbench
