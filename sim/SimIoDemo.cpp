/*
 * Drives the demo device's I/O record stream. start launches a thread that wakes every kPeriodMs
 * milliseconds, asks the device through the server whether its output setting reads "0", and if so
 * injects one record line through the server. record is a pure function of a step counter and a
 * time of day, so its text can be checked without the thread. stop sets a flag under the mutex,
 * wakes the thread and joins it, and the destructor calls stop, so the thread ends before the
 * object goes.
 */
#include "sim/SimIoDemo.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace sim {

namespace {

constexpr const char* kOutputSetting = "BTNONAME";  // the one value of the group "BT"
constexpr unsigned kTelegramEvery = 10;
constexpr unsigned kIncrementModulo = 1024;

// Milliseconds since local midnight: the whole seconds come from the local clock fields, and the
// sub-second part comes from the epoch count. For 13:05:07.250 the result is
// ((13*60+5)*60+7)*1000+250 = 47107250.
long long localMsOfDay()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 1000 + ms;
}

// A field of `width` characters with "1" at the given places.
std::string bits(int width, std::initializer_list<int> ones)
{
    // Places outside 0..width-1 are ignored, so a caller can pass -1 for a bit that should stay
    // '0'.
    std::string field(static_cast<std::size_t>(width), '0');
    for (int i : ones)
        if (i >= 0 && i < width)
            field[static_cast<std::size_t>(i)] = '1';
    return field;
}

}  // namespace

void SimIoDemo::prepareDevice(SimDevice& device)
{
    // Feeds four fixed telegrams, in this order, to the device's own handler, so they change its
    // settings just as incoming telegrams would.
    for (const char* telegram : {"13", "3BT1", "3EEW", "11"})
        device.handle(telegram);
}

SimIoDemo::SimIoDemo(SimServer& server) : m_server(server)
{
}

SimIoDemo::~SimIoDemo()
{
    stop();
}

void SimIoDemo::start()
{
    // start must not be called again while the thread runs, because assigning to a joinable
    // std::thread terminates the program.
    m_thread = std::thread([this] { run(); });
}

void SimIoDemo::stop()
{
    {
        // The flag is set under the mutex so that the wait predicate cannot miss it between its
        // check and the wait.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    // The joinable check lets stop run twice, once explicitly and once from the destructor, or
    // before start.
    if (m_thread.joinable())
        m_thread.join();
}

std::string SimIoDemo::record(unsigned step, long long msOfDay)
{
    // Works in centiseconds. msOfDay 47107250 gives cs 4710725, printed as 13:05:07,25. The step
    // field wraps at kIncrementModulo, so step 1030 prints 0006.
    const long long cs = msOfDay / 10;
    char head[32];
    std::snprintf(head, sizeof head, "%02lld:%02lld:%02lld,%02lld %04u ", cs / 360000 % 24, cs / 6000 % 60,
                  cs / 100 % 60, cs % 100, step % kIncrementModulo);
    // Steps 9, 19, 29 and so on give telegram lines instead of I/O lines. Because step/10
    // alternates, step 9 is a sent reading ("O...") and step 19 a received "I21".
    if (step % kTelegramEvery == kTelegramEvery - 1) {
        // The host line: a reading sent every 20th line, a trigger command received in between.
        const bool sent = step / kTelegramEvery % 2 == 0;
        return head + std::string(sent ? "O" : "I") + (sent ? "CODE128 0123456789 READ OK" : "21") + "\r\n";
    }
    const int s = static_cast<int>(step);
    // The three trigger bits toggle with periods of 2, 8 and 16 steps. Step 5, for example, leaves
    // only bit 2 set and gives "001".
    const std::string trigger = bits(3, {s % 2 == 0 ? 0 : -1, s / 4 % 2 == 0 ? 1 : -1, s / 8 % 2 == 0 ? 2 : -1});
    const std::string sensors = bits(7, {s % 7}) + bits(4, {s / 2 % 4});
    const char relay = s % 5 == 0 ? '1' : '0';
    const std::string outputs = bits(4, {s / 3 % 4});
    return head + trigger + sensors + " " + relay + " " + outputs + "\r\n";
}

bool SimIoDemo::recordsWanted()
{
    bool wanted = false;
    m_server.withDevice([&wanted](SimDevice& d) { wanted = d.value(kOutputSetting) == "0"; });
    return wanted;
}

void SimIoDemo::run()
{
    unsigned step = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    // With its predicate, wait_for returns true only once m_bStop is set, which ends the loop. The
    // mutex is released around the server calls so that stop is never kept waiting on the server.
    // The step counter only advances when a record is sent, so the sequence resumes where it
    // paused.
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(kPeriodMs), [this] { return m_bStop; })) {
        lock.unlock();
        if (recordsWanted())
            m_server.injectRaw(record(step++, localMsOfDay()));
        lock.lock();
    }
}

}  // namespace sim
