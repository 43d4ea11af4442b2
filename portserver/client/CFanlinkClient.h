#pragma once
// The client's side of one connection to the port server: creates the server's connection object
// (starting the server if needed), calls its methods and gives it back on destruction.
//
// Every call returns a CFanlinkStatus with a COM-style result value: 0 success, 1 a short read,
// 0x800407D0 + n for the server's port error n (2000..2011) with its text, 0x80070057 for a bad
// argument, 0x80070005 when the object belongs to another client, 0x80004005 when the bus or the
// server could not be reached. Device bytes pass unchanged in both directions.
//
// After create(), the calls may come from any thread (a watchdog thread polling isOpen() as well).

#include "portserver/core/PortTypes.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace fanlink {

namespace channel {
struct Request;
struct Reply;
}  // namespace channel

struct CFanlinkStatus {
    unsigned result = 0;
    QString text;  // why a call failed, as the server or the bus put it

    bool failed() const { return (result & 0x80000000u) != 0; }
    bool isShort() const { return result == 1; }
    // The port error number (2000..2011) carried by a failure, or 0.
    int portError() const;
};

class CFanlinkClient {
public:
    explicit CFanlinkClient(const QDBusConnection& bus = QDBusConnection::sessionBus());
    ~CFanlinkClient();
    CFanlinkClient(const CFanlinkClient&) = delete;
    CFanlinkClient& operator=(const CFanlinkClient&) = delete;

    // Asks the server for a new connection object; the bus starts the server when none runs.
    CFanlinkStatus create();
    bool isCreated() const { return !m_path.isEmpty(); }
    const QString& objectPath() const { return m_path; }
    // Gives the object back; its port is left. Also done by the destructor.
    void release();

    CFanlinkStatus open(int clientType, const QString& portName, int baudRate, int parity, int byteSize, int stopBits);
    CFanlinkStatus openStr(int clientType, const QString& portName, const QString& portParams);
    CFanlinkStatus close();
    CFanlinkStatus purge();
    // Waits at most timeoutMs for byteCount bytes; a status of 1 (isShort) when fewer came.
    CFanlinkStatus read(int timeoutMs, int byteCount, QByteArray& received);
    // The same, over the direct channel once it is open, else over the bus.
    CFanlinkStatus readStr(int timeoutMs, int byteCount, QByteArray& received);
    CFanlinkStatus write(int byteCount, const QByteArray& buffer);
    CFanlinkStatus writeStr(const QByteArray& text);

    // Two calls beyond the published methods, each in place of many round trips. Both go over the
    // object's direct channel when the server gives one (no bus daemon in between), else over the bus.
    // Purges the port and writes the text; arrived gets the bytes that had come before the purge.
    CFanlinkStatus purgeWriteStr(const QByteArray& text, QByteArray& arrived);
    // Reads one telegram in the server (FrameRules). The call does not block: until the answer
    // is there, waiting() runs again and again (it lets the caller's events run, and may sleep
    // until the next one); when it returns false the answer is given up and the call fails.
    CFanlinkStatus readFramed(const FrameRules& rules, FrameResult& frame, const std::function<bool()>& waiting);
    // A request and its reply in one call: purge, write the text, then read one telegram, all in
    // the server with no call between them. written() hears how the purge and write went, with the
    // bytes that had arrived before the purge, as soon as the text has gone out, while the read
    // goes on; it is not called when the call is given up first. The status is the read's, or the
    // write's failure, after which nothing was read. Only over the direct channel: nothing when it
    // cannot go there, and then nothing was done (the two calls above serve instead).
    using WrittenHandler = std::function<void(const CFanlinkStatus& status, const QByteArray& arrived)>;
    std::optional<CFanlinkStatus> purgeWriteReadFramed(const QByteArray& text, const FrameRules& rules,
                                                       const WrittenHandler& written, FrameResult& frame,
                                                       const std::function<bool()>& waiting);
    // Asks for the direct channel now, so that the first request does not wait for it; whether
    // there is one.
    bool openDirectChannel();
    // Whether the calls above travel over the direct channel.
    bool hasDirectChannel() const { return m_channel >= 0; }

    CFanlinkStatus portName(QString& name);
    CFanlinkStatus clientType(int& type);
    CFanlinkStatus baudRate(int& baud);
    CFanlinkStatus parity(int& parity);
    CFanlinkStatus byteSize(int& byteSize);
    CFanlinkStatus stopBits(int& stopBits);
    CFanlinkStatus isOpen(bool& open);
    CFanlinkStatus isPortOwner(bool& owner);

private:
    CFanlinkStatus call(const QString& method, const QVariantList& arguments, QVariant* answer = nullptr,
                        int timeoutMs = -1);
    QDBusMessage methodCall(const QString& method, const QVariantList& arguments) const;
    template <class T>
    CFanlinkStatus get(const QString& method, T& value);
    CFanlinkStatus readNamed(const QString& method, int timeoutMs, int byteCount, QByteArray& received);
    CFanlinkStatus purgeWriteStrOnBus(const QByteArray& text, QByteArray& arrived);
    CFanlinkStatus readFramedOnBus(const FrameRules& rules, FrameResult& frame, const std::function<bool()>& waiting);

    // The direct channel: asked for once per object; closed for good when it fails.
    bool channelReady();
    void closeChannel();
    // Sends the request and waits for its answer, by waiting() when given, else blocking up to
    // timeoutMs. A failed status when the answer cannot come (the channel is closed then) or was
    // given up; nothing when the request was not taken (it could not be sent, or the server closed
    // its end with the request unread): the channel is closed and the bus serves.
    // A purge-write-read request hears of its write through interim before its reply comes.
    std::optional<CFanlinkStatus> exchange(channel::Request& request, channel::Reply& reply, const std::function<bool()>* waiting,
                            int timeoutMs, const std::function<void(const channel::Reply&)>* interim = nullptr);
    std::optional<channel::Reply> takeReply();

    QDBusConnection m_bus;
    QString m_path;
    int m_channel = -1;
    bool m_channelAsked = false;
    // Set when the server closed its end with our request still unread (the kernel reports a reset).
    bool m_requestUnread = false;
    std::uint32_t m_sequence = 0;
    // One request at a time on the channel; a call that finds it busy (another thread, or a call
    // from an event handled while a framed read waits) takes the bus instead.
    std::mutex m_channelUse;
};

}  // namespace fanlink
