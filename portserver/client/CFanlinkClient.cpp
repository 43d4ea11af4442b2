/*
 * Carries a client's calls to the port server's connection object as bus method calls, and some of
 * them over a direct socket the server hands out. create() gets the object path that every later
 * call is addressed to, and release() closes the channel and gives the object back. readStr,
 * purgeWriteStr and readFramed try the channel first under m_channelUse, sending a numbered
 * request packet and waiting in exchange(). They fall back to the bus when the channel is busy or
 * missing, or when the request was never taken; purgeWriteReadFramed returns nothing instead. Bus
 * errors and channel result codes both end as CFanlinkStatus values.
 */
#include "portserver/client/CFanlinkClient.h"

#include "portserver/core/ChannelCodec.h"
#include "portserver/core/FanlinkConstants.h"
#include "portserver/core/PortErrors.h"

#include <QAbstractEventDispatcher>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QSocketNotifier>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>

namespace fanlink {

namespace {

// A read may take its whole time-out on the server before the answer starts back.
constexpr int kReplyMargin = 25000;

// Turns a bus reply into a status. A non-error reply is success. An error named kErrorPrefix
// followed by a number in the port-error range, such as 2003, gives that error's result value with
// the server's text. The standard invalid-arguments and access-denied names map to their results.
// Any other error is a general failure whose text leads with the error name.
CFanlinkStatus statusOf(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ErrorMessage)
        return {};
    const QString name = reply.errorName();
    const QString prefix = QLatin1String(kErrorPrefix);
    if (name.startsWith(prefix)) {
        bool ok = false;
        const int number = name.mid(prefix.size()).toInt(&ok);
        if (ok && isPortError(number))
            return {resultValue(number), reply.errorMessage()};
    }
    if (name == QLatin1String(kErrorInvalidArgs))
        return {kResultInvalidArg, reply.errorMessage()};
    if (name == QLatin1String(kErrorAccessDenied))
        return {kResultAccessDenied, reply.errorMessage()};
    return {kResultFail, name + QLatin1String(": ") + reply.errorMessage()};
}

// The status a result code of the server stands for, as its bus error would give it.
CFanlinkStatus statusOfCode(int code)
{
    if (isSuccess(code))
        return {};
    if (isPortError(code))
        return {resultValue(code), QString::fromLatin1(portErrorText(code))};
    // A code that is neither success nor a port error counts as a bad argument.
    return {kResultInvalidArg, QString::fromLatin1(kInvalidArgsText)};
}

// What a blocking call over the bus would wait for its answer by default.
constexpr int kDefaultReplyTimeout = 25000;

// Stretches the bus wait past the read's own time-out. 1000 ms gives 26000, and a negative
// time-out counts as 0, giving 25000. Near INT_MAX the sum would overflow, so it is capped at
// INT_MAX instead.
int readReplyTimeout(int timeoutMs)
{
    return timeoutMs > std::numeric_limits<int>::max() - kReplyMargin ? std::numeric_limits<int>::max()
                                                                       : std::max(timeoutMs, 0) + kReplyMargin;
}

// A framed read ends at the latest when every byte it may take came just before the silence ran out.
int framedReplyTimeout(const FrameRules& rules)
{
    // The sum is taken in long long and capped at INT_MAX. Example: firstWaitMs 500, maxChars 100
    // and silenceMs 20 give 500 + 2000 + 25000 = 27500 ms. A negative rule counts as 0.
    const long long longest = static_cast<long long>(std::max(rules.firstWaitMs, 0))
        + static_cast<long long>(std::max(rules.maxChars, 0)) * std::max(rules.silenceMs, 0) + kReplyMargin;
    return static_cast<int>(std::min<long long>(longest, std::numeric_limits<int>::max()));
}

}  // namespace

int CFanlinkStatus::portError() const
{
    // The subtraction wraps when result lies below the base, but the range test comes first, so a
    // result such as 1 for a short read gives 0.
    const unsigned number = result - kFacilityItfBase;
    return result >= kFacilityItfBase && isPortError(static_cast<int>(number)) ? static_cast<int>(number) : 0;
}

CFanlinkClient::CFanlinkClient(const QDBusConnection& bus) : m_bus(bus) {}

CFanlinkClient::~CFanlinkClient()
{
    release();
}

CFanlinkStatus CFanlinkClient::create()
{
    // Any earlier object is given back first, so a client holds at most one object and one
    // channel.
    release();
    QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(kServiceName), QLatin1String(kFactoryPath),
                                                          QLatin1String(kFactoryInterface),
                                                          QStringLiteral("CreateConnection"));
    const QDBusMessage reply = m_bus.call(message);
    CFanlinkStatus status = statusOf(reply);
    if (status.failed())
        return status;
    if (reply.arguments().isEmpty())
        return {kResultFail, QStringLiteral("The port server gave no connection object.")};
    // The first reply argument is the object path. Every later method call goes to it, and an
    // empty path means "not created".
    m_path = qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
    return status;
}

void CFanlinkClient::release()
{
    // The ask flag is cleared with the channel so that a later create() may get a channel for its
    // new object. The Release call's outcome is ignored: the path is cleared either way.
    closeChannel();
    m_channelAsked = false;
    if (m_path.isEmpty())
        return;
    call(QStringLiteral("Release"), {});
    m_path.clear();
}

QDBusMessage CFanlinkClient::methodCall(const QString& method, const QVariantList& arguments) const
{
    QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(kServiceName), m_path,
                                                          QLatin1String(kConnectionInterface), method);
    message.setArguments(arguments);
    return message;
}

CFanlinkStatus CFanlinkClient::call(const QString& method, const QVariantList& arguments, QVariant* answer,
                                    int timeoutMs)
{
    if (m_path.isEmpty())
        return {kResultFail, QStringLiteral("No connection object of the port server.")};
    // A time-out of -1 leaves the bus's default wait in force.
    const QDBusMessage reply = m_bus.call(methodCall(method, arguments), QDBus::Block, timeoutMs);
    const CFanlinkStatus status = statusOf(reply);
    // When the caller wants an answer, a successful reply without arguments still counts as a
    // failure.
    if (!status.failed() && answer) {
        if (reply.arguments().isEmpty())
            return {kResultFail, QStringLiteral("The port server's answer is empty.")};
        *answer = reply.arguments().constFirst();
    }
    return status;
}

template <class T>
CFanlinkStatus CFanlinkClient::get(const QString& method, T& value)
{
    QVariant answer;
    const CFanlinkStatus status = call(method, {}, &answer);
    // On failure the caller's value is left as it was.
    if (!status.failed())
        value = answer.value<T>();
    return status;
}

CFanlinkStatus CFanlinkClient::open(int clientType, const QString& portName, int baudRate, int parity, int byteSize,
                                    int stopBits)
{
    // The bus carries the byte size as a 16-bit number: a wider value must not wrap into a valid one
    // (65544 would arrive as 8), so it is refused here as the server refuses any other bad size.
    if (byteSize < std::numeric_limits<short>::min() || byteSize > std::numeric_limits<short>::max())
        return CFanlinkStatus{kResultInvalidArg, QString::fromLatin1(kInvalidArgsText)};
    return call(QStringLiteral("Open"), {clientType, portName, baudRate, parity,
                                         QVariant::fromValue(static_cast<short>(byteSize)), stopBits});
}

CFanlinkStatus CFanlinkClient::openStr(int clientType, const QString& portName, const QString& portParams)
{
    return call(QStringLiteral("OpenStr"), {clientType, portName, portParams});
}

CFanlinkStatus CFanlinkClient::close()
{
    return call(QStringLiteral("Close"), {});
}

CFanlinkStatus CFanlinkClient::purge()
{
    return call(QStringLiteral("Purge"), {});
}

CFanlinkStatus CFanlinkClient::readNamed(const QString& method, int timeoutMs, int byteCount, QByteArray& received)
{
    received.clear();
    QVariant answer;
    // The bus wait gets the margin on top of timeoutMs, so the server's own wait runs out first.
    CFanlinkStatus status = call(method, {timeoutMs, byteCount}, &answer, readReplyTimeout(timeoutMs));
    if (status.failed())
        return status;
    received = answer.toByteArray();
    // A successful read that brought fewer bytes than asked becomes kShort; the bytes that came
    // are still handed back.
    if (received.size() < byteCount)
        status.result = kShort;
    return status;
}

CFanlinkStatus CFanlinkClient::read(int timeoutMs, int byteCount, QByteArray& received)
{
    return readNamed(QStringLiteral("Read"), timeoutMs, byteCount, received);
}

// A link's receive poll reads this way several times a second; once the direct channel is open
// (the first request opens it), those reads leave the bus as well.
CFanlinkStatus CFanlinkClient::readStr(int timeoutMs, int byteCount, QByteArray& received)
{
    // try_to_lock: when another thread or a nested call holds the channel, this read takes the bus
    // instead of waiting. readStr never asks for the channel itself; it uses it only once another
    // call has opened it.
    std::unique_lock use(m_channelUse, std::try_to_lock);
    if (!use || m_channel < 0)
        return readNamed(QStringLiteral("ReadStr"), timeoutMs, byteCount, received);
    received.clear();
    channel::Request request{channel::Op::ReadStr, 0, {}, {}};
    request.timeoutMs = timeoutMs;
    request.count = byteCount;
    channel::Reply reply;
    const std::optional<CFanlinkStatus> status = exchange(request, reply, nullptr, readReplyTimeout(timeoutMs));
    // No status means the server never took the request, so asking again over the bus cannot read
    // twice.
    if (!status)
        return readNamed(QStringLiteral("ReadStr"), timeoutMs, byteCount, received);
    CFanlinkStatus result = *status;
    if (result.failed())
        return result;
    received = QByteArray(reinterpret_cast<const char*>(reply.arrived.data()), static_cast<qsizetype>(reply.arrived.size()));
    if (received.size() < byteCount)
        result.result = kShort;
    return result;
}

CFanlinkStatus CFanlinkClient::write(int byteCount, const QByteArray& buffer)
{
    return call(QStringLiteral("Write"), {byteCount, buffer});
}

CFanlinkStatus CFanlinkClient::writeStr(const QByteArray& text)
{
    return call(QStringLiteral("WriteStr"), {text});
}

CFanlinkStatus CFanlinkClient::purgeWriteStrOnBus(const QByteArray& text, QByteArray& arrived)
{
    arrived.clear();
    QVariant answer;
    const CFanlinkStatus status = call(QStringLiteral("PurgeWriteStr"), {text}, &answer);
    if (!status.failed())
        arrived = answer.toByteArray();
    return status;
}

CFanlinkStatus CFanlinkClient::readFramedOnBus(const FrameRules& rules, FrameResult& frame,
                                               const std::function<bool()>& waiting)
{
    frame = FrameResult{};
    // Same check as call(), needed here because the message is sent asynchronously rather than
    // through call().
    if (m_path.isEmpty())
        return {kResultFail, QStringLiteral("No connection object of the port server.")};
    const QDBusMessage message = methodCall(
        QStringLiteral("ReadFramed"),
        {rules.firstWaitMs, rules.silenceMs, QVariant::fromValue(static_cast<uchar>(rules.startByte)),
         QVariant::fromValue(static_cast<uchar>(rules.stopByte)), rules.maxChars, rules.started});
    // The watcher's signal is an event of this thread, so a waiting() that sleeps until the next
    // event wakes up when the answer comes.
    QDBusPendingCallWatcher watcher(m_bus.asyncCall(message, framedReplyTimeout(rules)));
    while (!watcher.isFinished())
        if (!waiting())
            return CFanlinkStatus{kResultFail, QStringLiteral("The framed read was given up.")};
    const QDBusMessage reply = watcher.reply();
    const CFanlinkStatus status = statusOf(reply);
    if (status.failed())
        return status;
    const QVariantList answer = reply.arguments();
    // The answer carries the frame end, the started and restarted flags, and the telegram, in that
    // order.
    if (answer.size() != 4)
        return {kResultFail, QStringLiteral("The port server's answer is incomplete.")};
    const int end = answer[0].toInt();
    // The number is range-checked before the cast, so no unknown value becomes a FrameEnd.
    if (end < kFrameComplete || end > kFrameOverflow)
        return {kResultFail, QStringLiteral("The port server's answer is not understood.")};
    frame.end = static_cast<FrameEnd>(end);
    frame.started = answer[1].toBool();
    frame.restarted = answer[2].toBool();
    const QByteArray telegram = answer[3].toByteArray();
    frame.telegram.assign(telegram.begin(), telegram.end());
    return status;
}

CFanlinkStatus CFanlinkClient::purgeWriteStr(const QByteArray& text, QByteArray& arrived)
{
    std::unique_lock use(m_channelUse, std::try_to_lock);
    // A text that would not fit in one packet together with the request header goes over the bus.
    // The channel is asked for only once the lock is held.
    if (!use || static_cast<std::size_t>(text.size()) + channel::kRequestHeader > channel::kMaxPacket
        || !channelReady())
        return purgeWriteStrOnBus(text, arrived);
    arrived.clear();
    channel::Request request{channel::Op::PurgeWriteStr, 0, Bytes(text.begin(), text.end()), {}};
    channel::Reply reply;
    const std::optional<CFanlinkStatus> status = exchange(request, reply, nullptr, kDefaultReplyTimeout);
    if (!status)
        return purgeWriteStrOnBus(text, arrived);
    if (!status->failed())
        arrived = QByteArray(reinterpret_cast<const char*>(reply.arrived.data()),
                             static_cast<qsizetype>(reply.arrived.size()));
    return *status;
}

CFanlinkStatus CFanlinkClient::readFramed(const FrameRules& rules, FrameResult& frame,
                                          const std::function<bool()>& waiting)
{
    std::unique_lock use(m_channelUse, std::try_to_lock);
    if (!use || !channelReady())
        return readFramedOnBus(rules, frame, waiting);
    frame = FrameResult{};
    channel::Request request{channel::Op::ReadFramed, 0, {}, rules};
    channel::Reply reply;
    const std::optional<CFanlinkStatus> status = exchange(request, reply, &waiting, framedReplyTimeout(rules));
    // The channel could not carry the request and nothing was asked, so the bus asks once.
    if (!status)
        return readFramedOnBus(rules, frame, waiting);
    if (!status->failed())
        frame = std::move(reply.frame);
    return *status;
}

std::optional<CFanlinkStatus> CFanlinkClient::purgeWriteReadFramed(const QByteArray& text, const FrameRules& rules,
                                                                   const WrittenHandler& written, FrameResult& frame,
                                                                   const std::function<bool()>& waiting)
{
    std::unique_lock use(m_channelUse, std::try_to_lock);
    // Here the packet also carries the frame rules. Returning nothing tells the caller to use
    // purgeWriteStr and readFramed instead.
    if (!use || static_cast<std::size_t>(text.size()) + channel::kRequestHeader + channel::kFrameRulesSize > channel::kMaxPacket
        || !channelReady())
        return std::nullopt;
    frame = FrameResult{};
    channel::Request request{channel::Op::PurgeWriteReadFramed, 0, Bytes(text.begin(), text.end()), rules};
    channel::Reply reply;
    // Turns the write's interim reply into the same status and bytes that purgeWriteStr would hand
    // back.
    const std::function<void(const channel::Reply&)> interim = [&written](const channel::Reply& answer) {
        written(statusOfCode(answer.result),
                QByteArray(reinterpret_cast<const char*>(answer.arrived.data()), static_cast<qsizetype>(answer.arrived.size())));
    };
    // The write goes out before the read's wait starts.
    const int timeoutMs = static_cast<int>(std::min<long long>(
        static_cast<long long>(framedReplyTimeout(rules)) + kDefaultReplyTimeout, std::numeric_limits<int>::max()));
    std::optional<CFanlinkStatus> status = exchange(request, reply, &waiting, timeoutMs, &interim);
    // After a failed write, exchange() hands back the PurgeWriteStr reply, so the frame stays
    // empty.
    if (status && !status->failed() && reply.op == channel::Op::ReadFramed)
        frame = std::move(reply.frame);
    return status;
}

bool CFanlinkClient::openDirectChannel()
{
    // Unlike the request paths this waits for the lock, so it may block behind a running exchange.
    std::lock_guard use(m_channelUse);
    return channelReady();
}

bool CFanlinkClient::channelReady()
{
    if (m_channel >= 0)
        return true;
    // The OpenChannel request is sent at most once per object, since release() clears the flag. It
    // also needs an object path and a connection that can pass file descriptors.
    if (m_channelAsked || m_path.isEmpty()
        || !(m_bus.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing))
        return false;
    m_channelAsked = true;
    const QDBusMessage reply = m_bus.call(methodCall(QStringLiteral("OpenChannel"), {}));
    // An error reply or an empty one leaves the channel closed; the flag stops the request from
    // being repeated.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;  // a server without the channel: the bus serves
    const auto handed = qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst());
    if (!handed.isValid())
        return false;
    // handed keeps its own descriptor, so a duplicate is kept. F_DUPFD_CLOEXEC keeps it out of
    // child processes. A failed duplicate leaves m_channel at -1.
    m_channel = ::fcntl(handed.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
    return m_channel >= 0;
}

void CFanlinkClient::closeChannel()
{
    if (m_channel >= 0)
        ::close(m_channel);
    // -1 marks "no channel" for every test elsewhere, including hasDirectChannel().
    m_channel = -1;
}

// One packet if one is there; a packet that cannot be read closes the channel.
std::optional<channel::Reply> CFanlinkClient::takeReply()
{
    // One packet-sized buffer per thread, reused by every receive on that thread.
    thread_local Bytes buffer(channel::kMaxPacket);
    // Non-blocking, so a missing packet returns at once. With MSG_TRUNC the length can exceed the
    // buffer when a packet was cut short, and such a packet is refused below.
    const ssize_t length = ::recv(m_channel, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
    if (length < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return std::nullopt;
    // A reset means the server closed its end before reading the request. The channel is still
    // closed below, and exchange() then lets the bus ask again.
    if (length < 0 && errno == ECONNRESET)
        m_requestUnread = true;
    std::optional<channel::Reply> reply;
    // A length of 0, an error, a cut packet or one that does not decode all leave reply empty,
    // which closes the channel.
    if (length > 0 && static_cast<std::size_t>(length) <= buffer.size())
        reply = channel::decodeReply(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(length)));
    if (!reply)
        closeChannel();  // the server went away, or sent what it never sends
    return reply;
}

std::optional<CFanlinkStatus> CFanlinkClient::exchange(channel::Request& request, channel::Reply& reply,
                                                       const std::function<bool()>* waiting, int timeoutMs,
                                                       const std::function<void(const channel::Reply&)>* interim)
{
    // This request gets two replies under one sequence number: a PurgeWriteStr reply when the text
    // has gone out, then the ReadFramed reply.
    const bool twoReplies = request.op == channel::Op::PurgeWriteReadFramed;
    bool heard = false;  // an interim reply came: the request was taken
    const CFanlinkStatus lost{kResultFail, QStringLiteral("The port server's direct channel broke off.")};
    // Each request gets a new number, and only a reply carrying it counts.
    request.sequence = ++m_sequence;
    // Cleared so that a reset left over from an earlier request cannot make this one look unread.
    m_requestUnread = false;
    const Bytes packet = channel::encodeRequest(request);
    // A packet goes whole or not at all: when it did not go, nothing was asked and the bus may.
    if (packet.empty() || ::send(m_channel, packet.data(), packet.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(packet.size())) {
        closeChannel();
        return std::nullopt;
    }
    // Waiting by events: the notifier wakes the caller's event loop when the answer comes.
    std::unique_ptr<QSocketNotifier> wake;
    // The notifier exists only when waiting() is given and this thread has an event dispatcher;
    // otherwise the loop polls.
    if (waiting && QAbstractEventDispatcher::instance())
        wake = std::make_unique<QSocketNotifier>(m_channel, QSocketNotifier::Read);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Runs until an answer counts, the deadline passes, waiting() gives up, or the channel closes;
    // takeReply() closes it on a bad or missing peer.
    while (m_channel >= 0) {
        if (std::optional<channel::Reply> answer = takeReply()) {
            // Answers to requests given up earlier arrive first and are dropped.
            if (answer->sequence != request.sequence)
                continue;
            if (twoReplies && !heard && answer->op == channel::Op::PurgeWriteStr) {
                heard = true;
                if (interim)
                    (*interim)(*answer);
                if (!isSuccess(answer->result)) {
                    reply = std::move(*answer);
                    return statusOfCode(reply.result);  // nothing was read after a failed write
                }
                continue;
            }
            // A reply with our number but the wrong operation means the stream is out of step. The
            // channel is closed, and the request counts as lost unless it went unread.
            if (answer->op != (twoReplies ? channel::Op::ReadFramed : request.op)) {
                closeChannel();
                break;
            }
            reply = std::move(*answer);
            return statusOfCode(reply.result);
        }
        // takeReply() closed the channel.
        if (m_channel < 0)
            break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            closeChannel();  // an answer that never came: the channel is out of step from here on
            return CFanlinkStatus{kResultFail, QStringLiteral("The port server did not answer.")};
        }
        // With a notifier, waiting() alone paces the loop, and the deadline is checked on each
        // round.
        if (waiting && wake) {
            if (!(*waiting)())
                return CFanlinkStatus{kResultFail, QStringLiteral("The framed read was given up.")};
            continue;
        }
        pollfd readable{m_channel, POLLIN, 0};
        const int pollMs = static_cast<int>(std::min<long long>(left.count(), std::numeric_limits<int>::max()));
        // Without a notifier, poll() sleeps until a packet or the deadline. When waiting() is
        // given, the sleep is cut to 10 ms so that waiting() still runs often.
        if (waiting && !(*waiting)())
            return CFanlinkStatus{kResultFail, QStringLiteral("The framed read was given up.")};
        ::poll(&readable, 1, waiting ? std::min(pollMs, 10) : pollMs);
    }
    // A server that replaced this channel may close it just after the request went in; unread, it
    // was never carried out, so the bus may ask again.
    if (m_requestUnread && !heard)
        return std::nullopt;
    // The request was taken, or its write was answered, so it may have run; asking again over the
    // bus could repeat it.
    return lost;
}

CFanlinkStatus CFanlinkClient::portName(QString& name)
{
    return get(QStringLiteral("PortName"), name);
}

CFanlinkStatus CFanlinkClient::clientType(int& type)
{
    return get(QStringLiteral("ClientType"), type);
}

CFanlinkStatus CFanlinkClient::baudRate(int& baud)
{
    return get(QStringLiteral("BaudRate"), baud);
}

CFanlinkStatus CFanlinkClient::parity(int& parity)
{
    return get(QStringLiteral("Parity"), parity);
}

CFanlinkStatus CFanlinkClient::byteSize(int& byteSize)
{
    // The bus carries the byte size as a 16-bit number. value starts at 0, so a failed call sets
    // byteSize to 0.
    short value = 0;
    const CFanlinkStatus status = get(QStringLiteral("ByteSize"), value);
    byteSize = value;
    return status;
}

CFanlinkStatus CFanlinkClient::stopBits(int& stopBits)
{
    return get(QStringLiteral("StopBits"), stopBits);
}

CFanlinkStatus CFanlinkClient::isOpen(bool& open)
{
    return get(QStringLiteral("IsOpen"), open);
}

CFanlinkStatus CFanlinkClient::isPortOwner(bool& owner)
{
    return get(QStringLiteral("IsPortOwner"), owner);
}

}  // namespace fanlink
