#pragma once
// Runs one simulated device on its transports - a TCP server, a pseudo-terminal (plain or as a
// serial bus device) and the UDP scan port - on a thread of its own, and offers the control
// API through which tests inject telegrams and faults. Every public call may be made from any
// thread; calls that change the device run on the server's thread and return when done.

#include "sim/SimConstants.h"
#include "sim/SimDevice.h"
#include "sim/SimScanResponder.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

struct SimServerOptions {
    bool tcpFramed = true;
    unsigned char rxStart = 0x02;  // framing of what the device receives (the program's StartTx/StopTx)
    unsigned char rxStop = 0x03;
    unsigned char txStart = 0x02;  // framing of what the device sends (the program's StartRx/StopRx)
    unsigned char txStop = 0x03;
    bool ackPrefix = false;        // serial replies begin with ACK
    bool requireDc1 = false;       // the serial device listens only once it has seen DC1
    std::string busAddress;        // "01".."31", "99": the serial line runs the bus protocol
    bool enforceLine = true;       // pseudo-terminal: silent unless the client's line settings match
    Millis unframedPause = kUnframedPause; // between two unframed TCP replies
};

// Split takes its pause between the halves from the milliseconds given (kSplitPause when 0).
// SystemMessages sends that many system messages (at least one) before the reply, as a device that
// reports a warning in the middle of a transfer does.
enum class SimFault { Err, Busy, Silent, Split, Delay, SystemMessages };

class SimServer {
public:
    using Clock = std::chrono::steady_clock;

    explicit SimServer(std::unique_ptr<SimDevice> device, SimServerOptions options = {});
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Transports, opened before `start`. Port 0 takes a free port.
    bool listenTcp(const std::string& host, int port, std::string& error);
    bool openPty(std::string& error);
    bool listenUdp(const std::string& host, int port, SimNetConfig config, std::string& error);
    int tcpPort() const { return m_tcpPort; }
    int udpPort() const { return m_udpPort; }
    const std::string& ptyPath() const { return m_ptyPath; }

    bool start();
    void stop();

    // Control API.
    void inject(const std::string& telegram);            // unsolicited telegram on every link
    void injectRaw(const std::string& bytes);            // bytes as they stand (I/O records, broken frames)
    // The fault applies to the next request that begins with `prefix` (any request when empty);
    // queued faults are used in the order given.
    void failNext(SimFault fault, int delayMs = 0, const std::string& prefix = {});
    // The n-th arrival of exactly `request` from now on is answered with replies[n] (the last one
    // again for every later arrival) in place of the device's answer; "|" inside a reply joins
    // telegrams sent in one write; a reply "=" lets the device answer that arrival itself (and
    // change its state as it does). A reply "2AS_STATE1" to "2AS_STATE" finishes the auto-setup.
    void scriptAnswers(const std::string& request, std::vector<std::string> replies);
    void clearScriptedAnswers();
    void dropLinkAfter(int telegrams);                   // the link dies as the n-th next request arrives
    void dropLinkOn(const std::string& prefix);          // ... or as a request beginning with prefix arrives
    void dropEachLink(int requests);  // each of the next n requests kills its link
    void powerCycle();                                   // TCP links close; working = permanent
    std::string dumpState();
    void setClientFormat(const std::string& format);     // "O,7": what a pty client set (parity, data bits)
    // Asked at every input on the pty: the line the client last opened ("9600,O,7,1"), whose
    // parity, data bits and stop bits then must match too. Called on the server's thread.
    void setClientFormatSource(std::function<std::string()> source);
    void withDevice(const std::function<void(SimDevice&)>& action);
    std::vector<std::string> receivedTelegrams();        // the requests seen, in order (the latest ones)
    int openTcpLinks();
    // Waits, up to `within`, until this many TCP links are open / requests were seen in all.
    bool waitForTcpLinks(int count, std::chrono::milliseconds within);
    bool waitForTelegrams(std::size_t count, std::chrono::milliseconds within);
    // Waits, up to `within`, until every reply scheduled so far (delayed ones too) has been sent.
    bool waitUntilSent(std::chrono::milliseconds within);

private:
    struct Chunk {
        std::string bytes;
        Clock::time_point due;
    };
    struct Link;

    void run();
    void call(std::function<void()> task);
    void runTasks();
    void acceptClient();
    void readLink(Link& link);
    void readUdp();
    void handleInput(Link& link, const std::string& bytes);
    void handleBus(Link& link, const std::string& bytes);
    void onTelegram(Link& link, const std::string& telegram, bool viaBus);
    void schedule(Link& link, const std::string& bytes, Millis delay, bool pauseBefore);
    void flush(Link& link);
    void dropLink(Link& link);
    bool lineMatches() const;
    bool busActive() const;
    std::string frame(const Link& link, const std::string& text) const;
    std::string frame(const Link& link, const std::string& text, bool terminalDefaults) const;
    int pollTimeout() const;

    std::unique_ptr<SimDevice> m_device;
    SimServerOptions m_options;
    std::unique_ptr<SimScanResponder> m_scan;

    int m_listenFd = -1;
    int m_udpFd = -1;
    int m_ptySlaveFd = -1;  // kept open so the master survives clients that come and go
    int m_tcpPort = 0;
    int m_udpPort = 0;
    std::string m_ptyPath;
    std::vector<std::unique_ptr<Link>> m_links;
    bool m_ptyDead = false;

    struct PendingFault {
        SimFault kind;
        int delayMs;
        std::string prefix;
    };
    PendingFault takeFault(const std::string& telegram);
    void notifyWaiters();

    struct ScriptedAnswer {
        std::vector<std::string> replies;
        std::size_t arrivals = 0;
    };
    // The scripted reply to a request (and its count moved on), or false when none is scripted.
    bool takeScriptedAnswer(const std::string& telegram, std::string& reply);
    void sendScripted(Link& link, const std::string& telegram, const std::string& reply, bool viaBus);
    std::map<std::string, ScriptedAnswer> m_scripted;

    std::deque<PendingFault> m_faults;
    int m_dropAfter = 0;
    std::string m_dropOn;
    int m_dropEach = 0;
    std::size_t m_telegramCount = 0;
    std::string m_clientFormat;
    std::function<std::string()> m_clientFormatSource;
    std::vector<std::string> m_received;

    int m_wake[2] = {-1, -1};
    std::mutex m_taskMutex;
    std::vector<std::function<void()>> m_tasks;
    std::mutex m_waitMutex;               // guards the two counts below for the waiting tests
    std::condition_variable m_waitChanged;
    int m_tcpLinkCount = 0;
    std::size_t m_seenCount = 0;
    std::size_t m_unsentCount = 0;        // replies scheduled but not yet written
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    bool m_running = false;
};

} // namespace sim
