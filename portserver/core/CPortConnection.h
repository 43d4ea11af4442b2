#pragma once
// The state of one client connection to the port server and its methods, in the order of the
// interface. Every method first records the time of the call: a client that calls anything more
// often than the idle limit keeps its port.
//
// Results are the codes of PortErrors.h. Transfers complete through their callback, which may
// run before the method returns (every refusal does).

#include "portserver/core/PortTypes.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace fanlink {

class CPort;
class CPortTable;
class SerialDevice;

class CPortConnection {
public:
    explicit CPortConnection(CPortTable& table);
    ~CPortConnection();
    CPortConnection(const CPortConnection&) = delete;
    CPortConnection& operator=(const CPortConnection&) = delete;

    int open(std::int32_t clientType, const std::string& portName, std::int32_t baudRate,
             std::int32_t parity, std::int32_t byteSize, std::int32_t stopBits);
    int openStr(std::int32_t clientType, const std::string& portName, const std::string& portParams);
    int close();
    int purge();
    void read(std::int32_t timeoutMs, std::int32_t byteCount, ReadDone done);
    // Writes the first byteCount bytes of buffer; the buffer must hold at least that many.
    void write(std::int32_t byteCount, const Bytes& buffer, WriteDone done);
    // Writes every byte of the text, zero bytes included; an empty text writes nothing.
    void writeStr(const Bytes& text, WriteDone done);
    // Beyond the published methods, for clients that want one call where the others take many:
    // a telegram read inside the server, and a purge that hands back what it drops, followed by
    // a write. Owner only, with the same checks and error numbers as read, purge and write.
    void readFramed(const FrameRules& rules, FrameDone done);
    void purgeWriteStr(const Bytes& text, PurgeWriteDone done);
    // Both of the above as one transfer: the purge and write, then the telegram read, with one
    // owner check and no transfer of anyone else in between (SerialDevice::purgeWriteReadFramed).
    void purgeWriteReadFramed(const Bytes& text, const FrameRules& rules, PurgeWriteDone written, FrameDone read);

    std::string portName();
    std::int32_t clientType();
    std::int32_t baudRate();
    std::int32_t parity();
    std::int16_t byteSize();
    std::int32_t stopBits();
    bool isOpen();
    bool isPortOwner();

    // Told of the device of each port the connection joins (at once when it has one), and of
    // leaving it (null), before the port is left. Empty to stop.
    void setPortChanged(std::function<void(SerialDevice*)> portChanged);
    // A call that reached the device without passing the methods above still counts as one.
    void touch();

    // For the port: read without counting as a call.
    DXPCLIENTTYPE type() const { return m_clientType; }
    const LineSettings& settings() const { return m_settings; }
    std::chrono::milliseconds lastCall() const { return m_lastCall; }

private:
    void leavePort();
    bool hasAccess();
    int ownerCheck();
    bool idle(const CPortConnection& other) const;

    CPortTable& m_table;
    CPort* m_port = nullptr;
    DXPCLIENTTYPE m_clientType = dxpSetup;
    std::string m_portName;
    LineSettings m_settings;
    std::chrono::milliseconds m_lastCall;
    std::function<void(SerialDevice*)> m_portChanged;
};

}  // namespace fanlink
