/*
 * Carries out each client call on one connection: it records the call time, checks the arguments
 * and port ownership, and hands each transfer to the serial device of the port it has joined. open
 * and close move the connection between ports through the table, which opens a port on its first
 * join and drops it on its last leave, and through CPort, which keeps the owner. The ownership
 * check on each transfer is also where an idle owner is pushed off its port. The port-changed
 * callback hears of every join and every leave.
 */
#include "portserver/core/CPortConnection.h"

#include "portserver/core/CPort.h"
#include "portserver/core/CPortTable.h"
#include "portserver/core/FanlinkConstants.h"
#include "portserver/core/PortErrors.h"
#include "portserver/core/PortParams.h"

namespace fanlink {

namespace {

// parsePortParams reads the byte size as one digit, so 0 to 9 can arrive here and only 4 to 8
// pass.
constexpr std::int32_t kMinByteSize = 4;
constexpr std::int32_t kMaxByteSize = 8;

bool validParity(std::int32_t parity)
{
    return parity == dxpParityNo || parity == dxpParityOdd || parity == dxpParityEven
        || parity == dxpParitySpace || parity == dxpParityMark;
}

bool validArguments(std::int32_t clientType, const std::string& portName, std::int32_t baudRate,
                    std::int32_t parity, std::int32_t byteSize, std::int32_t stopBits)
{
    return clientType >= dxpClientTypeMin && clientType <= dxpClientTypeMax && !portName.empty()
        && baudRate > 0 && validParity(parity) && byteSize >= kMinByteSize && byteSize <= kMaxByteSize
        && stopBits >= dxpStopBits_1 && stopBits <= dxpStopBits_2;
}

}  // namespace

// Starting the clock at creation keeps a new connection from counting as idle before its first
// call.
CPortConnection::CPortConnection(CPortTable& table) : m_table(table), m_lastCall(table.now()) {}

// A client that goes away without closing still leaves its port.
CPortConnection::~CPortConnection()
{
    leavePort();
}

void CPortConnection::touch()
{
    m_lastCall = m_table.now();
}

int CPortConnection::open(std::int32_t clientType, const std::string& portName, std::int32_t baudRate,
                          std::int32_t parity, std::int32_t byteSize, std::int32_t stopBits)
{
    touch();
    const std::string canonical = m_table.canonicalName(portName);
    // Re-opening its own port lets an owner keep it against connections of its own type.
    const bool reopen = m_port && m_port->owner() == this && !canonical.empty() && m_port->name() == canonical;
    // The old port is left before the arguments are checked, so an open that fails for any reason
    // leaves the connection with no port; reopen was worked out above because m_port is null from
    // here on.
    leavePort();

    if (!validArguments(clientType, portName, baudRate, parity, byteSize, stopBits))
        return kInvalidArgument;
    // The settings are stored before the device name is resolved, so the getters report them even
    // when the open then fails on the device.
    m_clientType = static_cast<DXPCLIENTTYPE>(clientType);
    m_portName = portName;
    m_settings = LineSettings{baudRate, static_cast<DXPPARITY>(parity), static_cast<std::int16_t>(byteSize),
                              static_cast<DXPSTOPBITS>(stopBits)};

    if (canonical.empty())
        return kErrOpenDevice;
    int error = kOk;
    // A port that others have already joined comes back without its device being opened again.
    CPort* port = m_table.acquire(canonical, error);
    if (!port)
        return error;
    error = port->join(*this, reopen);
    if (error != kOk) {
        // Undone at once: a connection that never learns of its port could not leave it later.
        port->leave(*this);
        m_table.dropIfUnused(*port);
        return error;
    }
    // m_port is set only after a successful join, so leavePort never runs against a port this
    // connection is not in.
    m_port = port;
    if (m_portChanged)
        m_portChanged(&port->device());
    return kOk;
}

void CPortConnection::setPortChanged(std::function<void(SerialDevice*)> portChanged)
{
    // A callback set while a port is held hears of its device at once, as it would have on the
    // join.
    m_portChanged = std::move(portChanged);
    if (m_portChanged && m_port)
        m_portChanged(&m_port->device());
}

int CPortConnection::openStr(std::int32_t clientType, const std::string& portName, const std::string& portParams)
{
    touch();
    const auto settings = parsePortParams(portParams);
    if (!settings)
        return kInvalidArgument;  // Open is not reached, so the connection keeps its port
    return open(clientType, portName, settings->baudRate, settings->parity, settings->byteSize, settings->stopBits);
}

int CPortConnection::close()
{
    touch();
    leavePort();
    return kOk;
}

void CPortConnection::leavePort()
{
    if (!m_port)
        return;
    // Told first, while the device is still there to be told.
    if (m_portChanged)
        m_portChanged(nullptr);
    // dropIfUnused may destroy the port, so m_port is cleared first and the reference is not
    // touched after that call.
    CPort& port = *m_port;
    m_port = nullptr;
    port.leave(*this);
    m_table.dropIfUnused(port);
}

bool CPortConnection::idle(const CPortConnection& other) const
{
    // Idle means strictly more than kIdleTakeOver since the other's last call: with 15000 ms and a
    // last call at 1000, the owner is idle at 16001 but not at 16000.
    return m_table.now() - other.lastCall() > kIdleTakeOver;
}

bool CPortConnection::hasAccess()
{
    if (!m_port)
        return false;
    // Only a caller that is not the owner can push an idle owner off; the port then elects its
    // next owner by priority, which need not be this connection, so ownership is read again.
    CPortConnection* owner = m_port->owner();
    if (owner && owner != this && idle(*owner))
        owner->leavePort();  // as if its client had closed; it lives on without a port
    return m_port->owner() == this;
}

int CPortConnection::ownerCheck()
{
    // No port at all (2000) is told apart from a port owned by someone else (2001).
    if (!m_port)
        return kErrNotAssigned;
    if (!hasAccess())
        return kErrNoAccess;
    return kOk;
}

int CPortConnection::purge()
{
    touch();
    if (const int check = ownerCheck(); check != kOk)
        return check;
    return m_port->device().purge();
}

void CPortConnection::read(std::int32_t timeoutMs, std::int32_t byteCount, ReadDone done)
{
    touch();
    // The owner check comes before the argument check, so a non-owner gets kErrNoAccess even for
    // bad arguments; a count of zero completes with no bytes and never reaches the device.
    if (const int check = ownerCheck(); check != kOk)
        return done(check, {});
    if (timeoutMs < 0 || byteCount < 0)
        return done(kInvalidArgument, {});
    if (byteCount == 0)
        return done(kOk, {});
    m_port->device().read(this, timeoutMs, byteCount, std::move(done));
}

void CPortConnection::write(std::int32_t byteCount, const Bytes& buffer, WriteDone done)
{
    touch();
    if (const int check = ownerCheck(); check != kOk)
        return done(check);
    // Only the first byteCount bytes are copied for the device: with a 10-byte buffer, 3 sends 3
    // bytes and 11 is refused.
    if (byteCount < 0 || static_cast<size_t>(byteCount) > buffer.size())
        return done(kInvalidArgument);
    if (byteCount == 0)
        return done(kOk);
    m_port->device().write(this, Bytes(buffer.begin(), buffer.begin() + byteCount), std::move(done));
}

void CPortConnection::writeStr(const Bytes& text, WriteDone done)
{
    // The whole text is the count, so an empty text completes with kOk at once.
    write(static_cast<std::int32_t>(text.size()), text, std::move(done));
}

void CPortConnection::readFramed(const FrameRules& rules, FrameDone done)
{
    touch();
    if (const int check = ownerCheck(); check != kOk)
        return done(check, {});
    if (!rules.valid())
        return done(kInvalidArgument, {});
    m_port->device().readFramed(this, rules, std::move(done));
}

void CPortConnection::purgeWriteStr(const Bytes& text, PurgeWriteDone done)
{
    touch();
    if (const int check = ownerCheck(); check != kOk)
        return done(check, {});
    m_port->device().purgeWrite(this, text, std::move(done));
}

void CPortConnection::purgeWriteReadFramed(const Bytes& text, const FrameRules& rules, PurgeWriteDone written,
                                           FrameDone read)
{
    touch();
    // Every refusal is reported through written alone; a refused request never calls read.
    if (const int check = ownerCheck(); check != kOk)
        return written(check, {});
    // Refused before anything is written, so that a refused request leaves the line as it was.
    if (!rules.valid())
        return written(kInvalidArgument, {});
    m_port->device().purgeWriteReadFramed(this, text, rules, std::move(written), std::move(read));
}

std::string CPortConnection::portName()
{
    // Each getter counts as a call, so a client that only polls its settings keeps its port from
    // going idle.
    touch();
    return m_portName;
}

std::int32_t CPortConnection::clientType()
{
    touch();
    return m_clientType;
}

std::int32_t CPortConnection::baudRate()
{
    touch();
    return m_settings.baudRate;
}

std::int32_t CPortConnection::parity()
{
    touch();
    return m_settings.parity;
}

std::int16_t CPortConnection::byteSize()
{
    touch();
    return m_settings.byteSize;
}

std::int32_t CPortConnection::stopBits()
{
    touch();
    return m_settings.stopBits;
}

bool CPortConnection::isOpen()
{
    touch();
    return m_port != nullptr;
}

bool CPortConnection::isPortOwner()
{
    touch();
    // Asking can itself move the port: an idle owner is pushed off here just as on a transfer.
    return hasAccess();
}

}  // namespace fanlink
