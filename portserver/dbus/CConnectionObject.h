#pragma once
// One client connection on the bus: the methods of the connection interface, each a D-Bus method
// of the same name. Device bytes travel as byte arrays, so every byte value passes unchanged.
// Only the client that created the object may call it. Transfers answer when the port's worker
// is done (delayed replies), so a slow read never blocks the server.

#include "portserver/core/CPortConnection.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QObject>

#include <functional>
#include <memory>

namespace fanlink {

class CDirectChannel;
class CPortTable;

class CConnectionObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.norv.Fanlink.Connection")
public:
    // onRelease: asks the owner of this object to drop it (after the reply has gone out).
    CConnectionObject(CPortTable& table, const QDBusConnection& bus, QString creator, std::function<void()> onRelease);
    ~CConnectionObject() override;

    const QString& creator() const { return m_creator; }
    // Leaves the port; the object itself is dropped by its owner.
    void detach() { m_connection.close(); }

public Q_SLOTS:
    void Open(int clientType, const QString& portName, int baudRate, int parity, short byteSize, int stopBits,
              const QDBusMessage& message);
    void OpenStr(int clientType, const QString& portName, const QString& portParams, const QDBusMessage& message);
    void Close(const QDBusMessage& message);
    void Purge(const QDBusMessage& message);
    QByteArray Read(int timeout, int byteCount, const QDBusMessage& message);
    QByteArray ReadStr(int timeout, int byteCount, const QDBusMessage& message);
    void Write(int byteCount, const QByteArray& buffer, const QDBusMessage& message);
    void WriteStr(const QByteArray& text, const QDBusMessage& message);
    QString PortName(const QDBusMessage& message);
    int ClientType(const QDBusMessage& message);
    int BaudRate(const QDBusMessage& message);
    int Parity(const QDBusMessage& message);
    short ByteSize(const QDBusMessage& message);
    int StopBits(const QDBusMessage& message);
    bool IsOpen(const QDBusMessage& message);
    bool IsPortOwner(const QDBusMessage& message);
    // Reads one telegram inside the server (see FrameRules): how it ended, whether it was started
    // and restarted by a start byte, and its bytes. One call per reply instead of one per character.
    int ReadFramed(int firstWaitMs, int silenceMs, uchar startByte, uchar stopByte, int maxChars, bool started,
                   const QDBusMessage& message, bool& startedOut, bool& restarted, QByteArray& telegram);
    // Purge, then write: answers with the bytes that had arrived before the purge, so that the
    // client can hand them on instead of asking for them first.
    QByteArray PurgeWriteStr(const QByteArray& text, const QDBusMessage& message);
    // Hands the creator one end of a direct channel that carries PurgeWriteStr and ReadFramed
    // without the bus daemon (ChannelCodec.h); a second call replaces the first channel.
    QDBusUnixFileDescriptor OpenChannel(const QDBusMessage& message);
    // Gives the object back, as a client's last reference going away; its port is left.
    void Release(const QDBusMessage& message);

private:
    bool admitted(const QDBusMessage& message);
    // Sends the error reply of a failed code; false when the code is a success.
    bool failed(const QDBusMessage& message, int code);
    void startRead(int timeout, int byteCount, const QDBusMessage& message);
    WriteDone replyWhenWritten(const QDBusMessage& message);

    CPortConnection m_connection;
    QDBusConnection m_bus;
    QString m_creator;
    std::function<void()> m_onRelease;
    std::unique_ptr<CDirectChannel> m_channel;
};

// The D-Bus error reply for a failed result code.
QDBusMessage errorReply(const QDBusMessage& call, int code);

}  // namespace fanlink
