/*
 * The bus face of one CPortConnection. Every slot first checks that the caller is the creator.
 * Calls whose result is a plain code reply through failed, or through Qt's normal reply when the
 * code is a success. Transfers mark the reply delayed and give the connection a callback that
 * holds copies of the bus and the message, and that callback sends the reply or errorReply
 * whenever the transfer completes. errorReply turns port error codes into named bus errors with
 * their text and everything else into an invalid-arguments error.
 */
#include "portserver/dbus/CConnectionObject.h"

#include "portserver/core/FanlinkConstants.h"
#include "portserver/core/PortErrors.h"
#include "portserver/dbus/CDirectChannel.h"

#include <unistd.h>

namespace fanlink {

namespace {

// Copies each char of the array into one byte of Bytes, in order.
Bytes toBytes(const QByteArray& data)
{
    return Bytes(data.begin(), data.end());
}

QByteArray toByteArray(const Bytes& data)
{
    return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

}  // namespace

// Port errors get the error prefix followed by the decimal code as their name; any other failing
// code is reported as invalid arguments.
QDBusMessage errorReply(const QDBusMessage& call, int code)
{
    if (isPortError(code))
        return call.createErrorReply(QLatin1String(kErrorPrefix) + QString::number(code),
                                     QString::fromLatin1(portErrorText(code)));
    return call.createErrorReply(QLatin1String(kErrorInvalidArgs), QLatin1String(kInvalidArgsText));
}

CConnectionObject::CConnectionObject(CPortTable& table, const QDBusConnection& bus, QString creator,
                                     std::function<void()> onRelease)
    : m_connection(table), m_bus(bus), m_creator(std::move(creator)), m_onRelease(std::move(onRelease))
{
}

// Any other process of the user could otherwise drive, or steal, this client's port.
bool CConnectionObject::admitted(const QDBusMessage& message)
{
    // Compares the caller's unique bus name with the creator's. On refusal, the reply is marked
    // delayed so Qt does not also send the slot's default return value after the error.
    if (message.service() == m_creator)
        return true;
    message.setDelayedReply(true);
    m_bus.send(message.createErrorReply(QLatin1String(kErrorAccessDenied),
                                        QStringLiteral("Only the creator of a connection may use it.")));
    return false;
}

bool CConnectionObject::failed(const QDBusMessage& message, int code)
{
    // Success sends nothing here; Qt then sends the slot's ordinary empty reply on return.
    if (isSuccess(code))
        return false;
    message.setDelayedReply(true);
    m_bus.send(errorReply(message, code));
    return true;
}

void CConnectionObject::Open(int clientType, const QString& portName, int baudRate, int parity, short byteSize,
                             int stopBits, const QDBusMessage& message)
{
    if (admitted(message))
        failed(message, m_connection.open(clientType, portName.toStdString(), baudRate, parity, byteSize, stopBits));
}

void CConnectionObject::OpenStr(int clientType, const QString& portName, const QString& portParams,
                                const QDBusMessage& message)
{
    if (admitted(message))
        failed(message, m_connection.openStr(clientType, portName.toStdString(), portParams.toStdString()));
}

// Close reports no code, so the creator always gets an empty reply.
void CConnectionObject::Close(const QDBusMessage& message)
{
    if (admitted(message))
        m_connection.close();
}

void CConnectionObject::Purge(const QDBusMessage& message)
{
    if (admitted(message))
        failed(message, m_connection.purge());
}

// The callback captures copies of the bus and the message, never this object, so the reply does
// not depend on this object still existing when the read completes.
void CConnectionObject::startRead(int timeout, int byteCount, const QDBusMessage& message)
{
    message.setDelayedReply(true);
    QDBusConnection bus = m_bus;
    m_connection.read(timeout, byteCount, [bus, message](int result, Bytes received) mutable {
        bus.send(isSuccess(result) ? message.createReply(QVariant(toByteArray(received))) : errorReply(message, result));
    });
}

// The returned array is never sent: either admitted sent an error or startRead marked the reply
// delayed.
QByteArray CConnectionObject::Read(int timeout, int byteCount, const QDBusMessage& message)
{
    if (admitted(message))
        startRead(timeout, byteCount, message);
    return {};
}

// Bytes travel unchanged, so the text form differs from Read only in name.
QByteArray CConnectionObject::ReadStr(int timeout, int byteCount, const QDBusMessage& message)
{
    return Read(timeout, byteCount, message);
}

// Marks the reply delayed at once, so it must be called only when the write is actually started.
WriteDone CConnectionObject::replyWhenWritten(const QDBusMessage& message)
{
    message.setDelayedReply(true);
    QDBusConnection bus = m_bus;
    return [bus, message](int result) mutable {
        bus.send(isSuccess(result) ? message.createReply() : errorReply(message, result));
    };
}

// The byte count and buffer go to the connection unchanged; the connection decides what a mismatch
// between them means.
void CConnectionObject::Write(int byteCount, const QByteArray& buffer, const QDBusMessage& message)
{
    if (admitted(message))
        m_connection.write(byteCount, toBytes(buffer), replyWhenWritten(message));
}

void CConnectionObject::WriteStr(const QByteArray& text, const QDBusMessage& message)
{
    if (admitted(message))
        m_connection.writeStr(toBytes(text), replyWhenWritten(message));
}

// The reference parameters and the returned 0 are not used. The delayed reply carries four values:
// the frame end as an int, started, restarted and the telegram bytes.
int CConnectionObject::ReadFramed(int firstWaitMs, int silenceMs, uchar startByte, uchar stopByte, int maxChars,
                                  bool started, const QDBusMessage& message, bool&, bool&, QByteArray&)
{
    if (!admitted(message))
        return 0;
    message.setDelayedReply(true);
    QDBusConnection bus = m_bus;
    const FrameRules rules{firstWaitMs, silenceMs, startByte, stopByte, maxChars, started};
    m_connection.readFramed(rules, [bus, message](int result, FrameResult frame) mutable {
        if (!isSuccess(result)) {
            bus.send(errorReply(message, result));
            return;
        }
        bus.send(message.createReply(QVariantList{static_cast<int>(frame.end), frame.started, frame.restarted,
                                                  toByteArray(frame.telegram)}));
    });
    return 0;
}

QByteArray CConnectionObject::PurgeWriteStr(const QByteArray& text, const QDBusMessage& message)
{
    if (!admitted(message))
        return {};
    message.setDelayedReply(true);
    QDBusConnection bus = m_bus;
    m_connection.purgeWriteStr(toBytes(text), [bus, message](int result, Bytes arrived) mutable {
        bus.send(isSuccess(result) ? message.createReply(QVariant(toByteArray(arrived))) : errorReply(message, result));
    });
    return {};
}

QDBusUnixFileDescriptor CConnectionObject::OpenChannel(const QDBusMessage& message)
{
    if (!admitted(message))
        return {};
    // The old channel is destroyed before the new one is built. Its destructor clears the
    // connection's port-changed hook, so destroying it later would wipe the hook the new channel
    // installs.
    m_channel.reset();
    auto channel = std::make_unique<CDirectChannel>(m_connection);
    // Both a socket pair that was made and a bus able to pass file descriptors are required.
    if (!channel->valid() || !(m_bus.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing)) {
        message.setDelayedReply(true);
        m_bus.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                            QStringLiteral("No direct channel on this bus.")));
        return {};
    }
    // takeClientEnd leaves the channel holding -1, so the channel's destructor will not close this
    // end a second time.
    const int clientEnd = channel->takeClientEnd();
    QDBusUnixFileDescriptor handed(clientEnd);  // holds its own copy of the descriptor
    ::close(clientEnd);
    m_channel = std::move(channel);
    return handed;
}

// A non-creator gets the error reply from admitted; the empty string returned here is then never
// sent.
QString CConnectionObject::PortName(const QDBusMessage& message)
{
    return admitted(message) ? QString::fromStdString(m_connection.portName()) : QString();
}

int CConnectionObject::ClientType(const QDBusMessage& message)
{
    return admitted(message) ? m_connection.clientType() : 0;
}

int CConnectionObject::BaudRate(const QDBusMessage& message)
{
    return admitted(message) ? m_connection.baudRate() : 0;
}

int CConnectionObject::Parity(const QDBusMessage& message)
{
    return admitted(message) ? m_connection.parity() : 0;
}

short CConnectionObject::ByteSize(const QDBusMessage& message)
{
    return admitted(message) ? m_connection.byteSize() : short(0);
}

int CConnectionObject::StopBits(const QDBusMessage& message)
{
    return admitted(message) ? m_connection.stopBits() : 0;
}

// Short-circuit: the connection is not consulted for a refused caller.
bool CConnectionObject::IsOpen(const QDBusMessage& message)
{
    return admitted(message) && m_connection.isOpen();
}

bool CConnectionObject::IsPortOwner(const QDBusMessage& message)
{
    return admitted(message) && m_connection.isPortOwner();
}

// Defined here, where CDirectChannel is a complete type, as std::unique_ptr needs for its deleter.
CConnectionObject::~CConnectionObject() = default;

// The port is left before the owner is asked to drop this object. The owner defers destruction, so
// this slot returns and its reply goes out first.
void CConnectionObject::Release(const QDBusMessage& message)
{
    if (!admitted(message))
        return;
    m_connection.close();
    m_onRelease();
}

}  // namespace fanlink
