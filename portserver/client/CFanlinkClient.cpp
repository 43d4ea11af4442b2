#include "portserver/client/CFanlinkClient.h"

#include "portserver/core/FanlinkConstants.h"
#include "portserver/core/PortErrors.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>

#include <algorithm>
#include <limits>

namespace fanlink {

namespace {

// A read may take its whole time-out on the server before the answer starts back.
constexpr int kReplyMargin = 25000;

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

int readReplyTimeout(int timeoutMs)
{
    return timeoutMs > std::numeric_limits<int>::max() - kReplyMargin ? std::numeric_limits<int>::max()
                                                                       : std::max(timeoutMs, 0) + kReplyMargin;
}

// A framed read ends at the latest when every byte it may take came just before the silence ran out.
int framedReplyTimeout(const FrameRules& rules)
{
    const long long longest = static_cast<long long>(std::max(rules.firstWaitMs, 0))
        + static_cast<long long>(std::max(rules.maxChars, 0)) * std::max(rules.silenceMs, 0) + kReplyMargin;
    return static_cast<int>(std::min<long long>(longest, std::numeric_limits<int>::max()));
}

}  // namespace

int CFanlinkStatus::portError() const
{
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
    m_path = qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
    return status;
}

void CFanlinkClient::release()
{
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
    const QDBusMessage reply = m_bus.call(methodCall(method, arguments), QDBus::Block, timeoutMs);
    const CFanlinkStatus status = statusOf(reply);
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
    CFanlinkStatus status = call(method, {timeoutMs, byteCount}, &answer, readReplyTimeout(timeoutMs));
    if (status.failed())
        return status;
    received = answer.toByteArray();
    if (received.size() < byteCount)
        status.result = kShort;
    return status;
}

CFanlinkStatus CFanlinkClient::read(int timeoutMs, int byteCount, QByteArray& received)
{
    return readNamed(QStringLiteral("Read"), timeoutMs, byteCount, received);
}

CFanlinkStatus CFanlinkClient::readStr(int timeoutMs, int byteCount, QByteArray& received)
{
    return readNamed(QStringLiteral("ReadStr"), timeoutMs, byteCount, received);
}

CFanlinkStatus CFanlinkClient::write(int byteCount, const QByteArray& buffer)
{
    return call(QStringLiteral("Write"), {byteCount, buffer});
}

CFanlinkStatus CFanlinkClient::writeStr(const QByteArray& text)
{
    return call(QStringLiteral("WriteStr"), {text});
}

CFanlinkStatus CFanlinkClient::purgeWriteStr(const QByteArray& text, QByteArray& arrived)
{
    arrived.clear();
    QVariant answer;
    const CFanlinkStatus status = call(QStringLiteral("PurgeWriteStr"), {text}, &answer);
    if (!status.failed())
        arrived = answer.toByteArray();
    return status;
}

CFanlinkStatus CFanlinkClient::readFramed(const FrameRules& rules, FrameResult& frame,
                                          const std::function<bool()>& waiting)
{
    frame = FrameResult{};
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
            return {kResultFail, QStringLiteral("The framed read was given up.")};
    const QDBusMessage reply = watcher.reply();
    const CFanlinkStatus status = statusOf(reply);
    if (status.failed())
        return status;
    const QVariantList answer = reply.arguments();
    if (answer.size() != 4)
        return {kResultFail, QStringLiteral("The port server's answer is incomplete.")};
    const int end = answer[0].toInt();
    if (end < kFrameComplete || end > kFrameOverflow)
        return {kResultFail, QStringLiteral("The port server's answer is not understood.")};
    frame.end = static_cast<FrameEnd>(end);
    frame.started = answer[1].toBool();
    frame.restarted = answer[2].toBool();
    const QByteArray telegram = answer[3].toByteArray();
    frame.telegram.assign(telegram.begin(), telegram.end());
    return status;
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
