/*
 * A fake serial back end for tests that keeps one FakeDeviceLog per device name and writes into it
 * what the port table asks of that device. The backend owns the logs in a std::map, and each
 * FakeDevice it opens holds a reference to its log, so the backend must outlive the devices it
 * hands out. Reads, framed reads and purge-writes take bytes from the log's pendingInput and
 * answer at once, inside the call. When holdReads is set, plain reads are parked until cancel or
 * the device's destruction completes them.
 */
#pragma once
// A back end without devices: it records what the port table asks of its devices and answers
// transfers at once from scripted input.

#include "portserver/core/MonotonicClock.h"
#include "portserver/core/PortErrors.h"
#include "portserver/core/SerialBackend.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fanlink::test {

// Time moves only when advance is called, so a test sets every interval a waiting component sees.
class ManualClock final : public MonotonicClock {
public:
    std::chrono::milliseconds now() const override { return m_now; }
    void advance(std::chrono::milliseconds step) { m_now += step; }

private:
    std::chrono::milliseconds m_now{1000000};
};

// What one device has been asked to do, plus the knobs a test sets. It outlives every FakeDevice
// opened on it, so a test can still inspect it after the port closes.
struct FakeDeviceLog {
    std::vector<LineSettings> configured;
    std::vector<Bytes> written;
    Bytes pendingInput;
    int purges = 0;
    int configureResult = kOk;
    // True while a FakeDevice on this log exists: the constructor sets it and the destructor
    // clears it.
    bool alive = false;
    // When set, reads wait here (in the order they came) until the test or a cancel ends them.
    bool holdReads = false;
    std::vector<std::pair<Requester, ReadDone>> heldReads;
};

class FakeDevice final : public SerialDevice {
public:
    explicit FakeDevice(FakeDeviceLog& log) : m_log(log) { m_log.alive = true; }
    // Sets alive to false first, then fails every parked read with kErrRead. std::exchange empties
    // heldReads before any callback runs, so a callback never sees the old entries.
    ~FakeDevice() override
    {
        m_log.alive = false;
        for (auto& [requester, done] : std::exchange(m_log.heldReads, {}))
            done(kErrRead, {});
    }

    int configure(const LineSettings& settings) override
    {
        m_log.configured.push_back(settings);
        return m_log.configureResult;
    }
    int purge() override
    {
        ++m_log.purges;
        m_log.pendingInput.clear();
        return kOk;
    }
    // The timeout argument is ignored. For example, asking for 4 bytes with 2 pending hands over
    // those 2, leaves pendingInput empty and reports kShort; only an exact fill reports kOk.
    void read(Requester requester, int, int count, ReadDone done) override
    {
        if (m_log.holdReads) {
            m_log.heldReads.emplace_back(requester, std::move(done));
            return;
        }
        const size_t n = std::min(static_cast<size_t>(count), m_log.pendingInput.size());
        Bytes taken(m_log.pendingInput.begin(), m_log.pendingInput.begin() + static_cast<long>(n));
        m_log.pendingInput.erase(m_log.pendingInput.begin(), m_log.pendingInput.begin() + static_cast<long>(n));
        done(n == static_cast<size_t>(count) ? kOk : kShort, std::move(taken));
    }
    void write(Requester, Bytes data, WriteDone done) override
    {
        m_log.written.push_back(std::move(data));
        done(kOk);
    }
    // Takes what is pending by the frame rules at once; no byte coming means the wait ran out.
    void readFramed(Requester, const FrameRules& rules, FrameDone done) override
    {
        // Walks pendingInput one byte at a time. With start S and stop E, not yet started, and
        // input "x S a b E y": x is dropped, S starts the frame, a and b are kept, and E ends it
        // as complete. Five bytes are used, so y stays pending. A second S clears the telegram and
        // sets restarted. If the input runs out, the end stays silence.
        FrameResult frame;
        frame.started = rules.started;
        Bytes& input = m_log.pendingInput;
        size_t used = 0;
        frame.end = kFrameSilence;
        while (used < input.size()) {
            const std::uint8_t byte = input[used++];
            if (byte == rules.stopByte && frame.started) {
                frame.end = kFrameComplete;
                break;
            }
            if (byte == rules.startByte) {
                frame.started = frame.restarted = true;
                frame.telegram.clear();
            } else if (frame.started) {
                frame.telegram.push_back(byte);
                // Overflow ends the frame once the telegram holds maxChars bytes; later bytes stay
                // pending for the next read.
                if (static_cast<std::int32_t>(frame.telegram.size()) >= rules.maxChars) {
                    frame.end = kFrameOverflow;
                    break;
                }
            }
        }
        // Only consumed bytes are removed, so the stop byte goes but anything after it remains.
        input.erase(input.begin(), input.begin() + static_cast<long>(used));
        done(kOk, std::move(frame));
    }
    // Counts as a purge. It answers with every byte that was pending before the purge and records
    // the data only when it is not empty.
    void purgeWrite(Requester, Bytes data, PurgeWriteDone done) override
    {
        ++m_log.purges;
        Bytes arrived = std::exchange(m_log.pendingInput, {});
        if (!data.empty())
            m_log.written.push_back(std::move(data));
        done(kOk, std::move(arrived));
    }
    // Completes each parked read of this requester with the given result and leaves other
    // requesters' reads parked. Each entry is erased before its callback runs.
    void cancel(Requester requester, int result) override
    {
        auto& held = m_log.heldReads;
        for (auto it = held.begin(); it != held.end();) {
            if (it->first != requester) {
                ++it;
                continue;
            }
            ReadDone done = std::move(it->second);
            it = held.erase(it);
            done(result, {});
        }
    }

private:
    FakeDeviceLog& m_log;
};

// Devices are known by canonical name; aliases map other spellings onto them.
class FakeSerialBackend final : public SerialBackend {
public:
    // operator[] default-constructs the log, so adding a name twice keeps its existing log.
    void addDevice(const std::string& name) { m_devices[name]; }
    void addAlias(const std::string& alias, const std::string& name) { m_aliases[alias] = name; }
    // at() throws std::out_of_range for a name never added.
    FakeDeviceLog& log(const std::string& name) { return m_devices.at(name); }
    int opens = 0;
    int openResult = kOk;

    // Aliases are looked up first, then canonical names; a name in neither gives an empty string.
    std::string canonicalName(const std::string& portName) const override
    {
        if (auto alias = m_aliases.find(portName); alias != m_aliases.end())
            return alias->second;
        return m_devices.count(portName) ? portName : std::string();
    }
    // A failing openResult is reported through error, returns null and does not count as an open.
    // On success, the name must be a canonical one, or at() throws.
    std::unique_ptr<SerialDevice> open(const std::string& name, int& error) override
    {
        error = openResult;
        if (openResult != kOk)
            return nullptr;
        ++opens;
        return std::make_unique<FakeDevice>(m_devices.at(name));
    }

private:
    std::map<std::string, FakeDeviceLog> m_devices;
    std::map<std::string, std::string> m_aliases;
};

}  // namespace fanlink::test
