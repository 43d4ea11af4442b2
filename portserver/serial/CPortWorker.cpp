#include "portserver/serial/CPortWorker.h"

#include "portserver/core/FanlinkConstants.h"
#include "portserver/core/PortErrors.h"
#include "portserver/serial/CCallQueue.h"

#include <QSocketNotifier>
#include <QTimer>

#include <poll.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace fanlink {

namespace {

constexpr int kBitsPerByteOnWire = 11;  // start, eight data, parity, stop: the worst case
constexpr const char* kPseudoTerminalDir = "/dev/pts/";

std::optional<QSerialPort::Parity> qtParity(DXPPARITY parity)
{
    switch (parity) {
    case dxpParityNo: return QSerialPort::NoParity;
    case dxpParityOdd: return QSerialPort::OddParity;
    case dxpParityEven: return QSerialPort::EvenParity;
    case dxpParitySpace: return QSerialPort::SpaceParity;
    case dxpParityMark: return QSerialPort::MarkParity;
    }
    return std::nullopt;
}

std::optional<QSerialPort::DataBits> qtDataBits(int byteSize)
{
    switch (byteSize) {
    case 5: return QSerialPort::Data5;
    case 6: return QSerialPort::Data6;
    case 7: return QSerialPort::Data7;
    case 8: return QSerialPort::Data8;
    default: return std::nullopt;  // four data bits have no termios form
    }
}

// termios knows no one and a half stop bits; the set-up fails rather than send another frame.
std::optional<QSerialPort::StopBits> qtStopBits(DXPSTOPBITS stopBits)
{
    switch (stopBits) {
    case dxpStopBits_1: return QSerialPort::OneStop;
    case dxpStopBits_2: return QSerialPort::TwoStop;
    case dxpStopBits_1_5: break;
    }
    return std::nullopt;
}

// Hands a completion back to the thread of the table, which lives as long as the program.
void deliverRead(const ReadDone& done, int result, Bytes data)
{
    CCallQueue::application()->post([done, result, data = std::move(data)]() mutable { done(result, std::move(data)); });
}

void deliverWrite(const WriteDone& done, int result)
{
    CCallQueue::application()->post([done, result] { done(result); });
}


}  // namespace

CPortWorker::CPortWorker() : m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &CPortWorker::onTimeout);
}

CPortWorker::~CPortWorker()
{
    m_watched.clear();
    closePort();
}

void CPortWorker::watch(int descriptor, std::function<bool()> readable)
{
    auto notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    QSocketNotifier* raw = notifier.get();
    connect(raw, &QSocketNotifier::activated, this, [raw, readable = std::move(readable)] {
        // A descriptor that has closed stays readable: it is not watched again.
        if (!readable())
            raw->setEnabled(false);
    });
    m_watched[descriptor] = std::move(notifier);
}

void CPortWorker::unwatch(int descriptor)
{
    m_watched.erase(descriptor);
}

int CPortWorker::openPort(const QString& path)
{
    m_port = std::make_unique<QSerialPort>(path);
    m_pseudoTerminal = path.startsWith(QLatin1String(kPseudoTerminalDir));
    // Bounded like the driver buffers of the original ports; the tty holds the rest.
    m_port->setReadBufferSize(kPortBufferBytes);
    if (!m_port->open(QIODevice::ReadWrite)) {
        m_port.reset();
        return kErrOpenDevice;
    }
    connect(m_port.get(), &QSerialPort::readyRead, this, &CPortWorker::takeAvailable);
    connect(m_port.get(), &QSerialPort::bytesWritten, this, &CPortWorker::onBytesWritten);
    connect(m_port.get(), &QSerialPort::errorOccurred, this, &CPortWorker::onError);
    return kOk;
}

int CPortWorker::configure(const LineSettings& settings)
{
    if (!m_port || !m_port->isOpen())
        return kErrGetState;
    const auto parity = qtParity(settings.parity);
    const auto dataBits = qtDataBits(settings.byteSize);
    // A pseudo-terminal has no line: its driver keeps eight bits without parity whatever it is
    // told, yet carries every byte, so a simulated device is reachable with any frame format.
    const auto frameApplied = [&] {
        const bool applied = m_port->setParity(*parity) && m_port->setDataBits(*dataBits);
        return applied || m_pseudoTerminal;
    };
    const auto stopBits = qtStopBits(settings.stopBits);
    const bool applied = parity && dataBits && stopBits && m_port->setBaudRate(settings.baudRate) && frameApplied()
        && m_port->setStopBits(*stopBits)
        && m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!applied) {
        m_port->clearError();
        return kErrSetState;
    }
    // Modem lines do not exist on every tty (a pseudo-terminal has none); the data path works without.
    m_port->setDataTerminalReady(true);
    m_port->setRequestToSend(true);
    m_port->clearError();
    m_port->clear(QSerialPort::AllDirections);
    return kOk;
}

int CPortWorker::purge()
{
    if (!m_port)
        return kErrPurge;
    m_port->clearError();
    return m_port->clear(QSerialPort::AllDirections) ? kOk : kErrPurge;
}

void CPortWorker::closePort()
{
    m_timer->stop();
    while (!m_queue.empty()) {
        Transfer& t = m_queue.front();
        complete(t, failureOf(t));
        m_queue.pop_front();
    }
    m_active = false;
    if (m_port) {
        m_port->disconnect(this);
        m_port->clear(QSerialPort::AllDirections);
        m_port->close();
        m_port.reset();
    }
}

void CPortWorker::enqueue(Transfer transfer)
{
    m_queue.push_back(std::move(transfer));
    startNext();
}

void CPortWorker::enqueueRead(Requester requester, int timeoutMs, int count, ReadDone done)
{
    Transfer t;
    t.requester = requester;
    t.timeoutMs = timeoutMs;
    t.count = count;
    t.readDone = std::move(done);
    enqueue(std::move(t));
}

void CPortWorker::enqueueWrite(Requester requester, Bytes data, WriteDone done)
{
    Transfer t;
    t.requester = requester;
    t.kind = Kind::Write;
    t.count = sendCount(data);
    t.data = std::move(data);
    t.writeDone = std::move(done);
    enqueue(std::move(t));
}

void CPortWorker::enqueueFramedRead(Requester requester, const FrameRules& rules, FrameDone done)
{
    Transfer t;
    t.requester = requester;
    t.kind = Kind::FramedRead;
    t.rules = rules;
    t.frameDone = std::move(done);
    enqueue(std::move(t));
}

void CPortWorker::enqueuePurgeWrite(Requester requester, Bytes data, PurgeWriteDone done)
{
    Transfer t;
    t.requester = requester;
    t.kind = Kind::PurgeWrite;
    t.count = sendCount(data);
    t.data = std::move(data);
    t.purgeDone = std::move(done);
    enqueue(std::move(t));
}

void CPortWorker::enqueueExchange(Requester requester, Bytes data, const FrameRules& rules, PurgeWriteDone written,
                                  FrameDone read)
{
    Transfer t;
    t.requester = requester;
    t.kind = Kind::Exchange;
    t.count = sendCount(data);
    t.data = std::move(data);
    t.rules = rules;
    t.purgeDone = std::move(written);
    t.frameDone = std::move(read);
    enqueue(std::move(t));
}

void CPortWorker::cancel(Requester requester, int result)
{
    const auto waitingBegin = m_queue.begin() + (m_active ? 1 : 0);
    for (auto it = waitingBegin; it != m_queue.end();) {
        if (it->requester != requester) {
            ++it;
            continue;
        }
        complete(*it, result);
        it = m_queue.erase(it);
    }
    if (!m_active || m_queue.front().requester != requester)
        return;
    if (!m_queue.front().reads() && m_port)
        m_port->clear(QSerialPort::Output);  // unsent bytes of a former owner must not reach the device
    finish(result);
}

void CPortWorker::startNext()
{
    if (m_active || m_queue.empty())
        return;
    m_active = true;
    Transfer& t = m_queue.front();
    // Once gone, the tty stays silent rather than failing: every transfer must say so itself.
    if (!m_port || m_deviceLost)
        return finish(failureOf(t));
    switch (t.kind) {
    case Kind::Read: return startRead(t);
    case Kind::Write: return startWrite(t);
    case Kind::FramedRead: return startFramedRead(t);
    case Kind::PurgeWrite:
    case Kind::Exchange: return startPurgeWrite(t);
    }
}

void CPortWorker::startRead(Transfer& transfer)
{
    m_timer->start(transfer.timeoutMs);
    takeAvailable();
}

void CPortWorker::startWrite(Transfer& transfer)
{
    const qint64 queued = m_port->write(reinterpret_cast<const char*>(transfer.data.data()),
                                        static_cast<qint64>(transfer.data.size()));
    if (queued != static_cast<qint64>(transfer.data.size())) {
        m_port->clearError();
        m_port->clear(QSerialPort::Output);
        return finish(kErrWrite);
    }
    m_timer->start(writeTimeoutMs(queued));
    // Onto the line now rather than at the loop's next turn: the reply waits for the request.
    // Last, for it may already complete the transfer.
    m_port->flush();
}

void CPortWorker::startFramedRead(Transfer& transfer)
{
    transfer.frame.started = transfer.rules.started;
    m_timer->start(transfer.rules.firstWaitMs);
    takeAvailable();
}

// What had arrived goes back to the client, which hands it on as it would have before purging.
// Only the input is purged: the client's previous write may still be on its way out (on a
// pseudo-terminal, purging the output drops what the other side has not read yet), and a former
// owner's unsent bytes were dropped when it lost the port.
void CPortWorker::startPurgeWrite(Transfer& transfer)
{
    // What the driver holds but this thread has not been told of yet arrived before the purge too.
    m_port->waitForReadyRead(0);
    const QByteArray arrived = m_port->readAll();
    transfer.arrived.assign(arrived.begin(), arrived.end());
    m_port->clearError();
    if (!m_port->clear(QSerialPort::Input))
        return finish(kErrPurge);
    if (transfer.data.empty())
        return finish(kOk);
    startWrite(transfer);
}

// Byte by byte, so that whatever follows the stop byte stays in the port for the next read.
void CPortWorker::takeFramed(Transfer& transfer)
{
    const FrameRules& rules = transfer.rules;
    FrameResult& frame = transfer.frame;
    bool heard = false;
    char c = 0;
    while (m_port->bytesAvailable() > 0 && m_port->getChar(&c)) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte == rules.stopByte && frame.started) {
            frame.end = kFrameComplete;
            return finish(kOk);
        }
        if (byte == rules.startByte) {
            frame.started = true;
            frame.restarted = true;
            frame.telegram.clear();
            heard = true;
            continue;
        }
        if (!frame.started)
            continue;  // nothing counts before the start
        frame.telegram.push_back(byte);
        heard = true;
        if (static_cast<std::int32_t>(frame.telegram.size()) >= rules.maxChars) {
            frame.end = kFrameOverflow;
            return finish(kOk);
        }
    }
    if (heard)
        m_timer->start(rules.silenceMs);
}

void CPortWorker::takeAvailable()
{
    if (!m_active || !m_queue.front().reads())
        return;  // bytes wait in the port's buffer for the next read
    Transfer& t = m_queue.front();
    if (t.framed())
        return takeFramed(t);
    // Never ask for more than is there: QIODevice sizes its result by the request, and a client
    // may ask for any count.
    const qint64 wanted = std::min<qint64>(t.count - static_cast<qint64>(t.data.size()), m_port->bytesAvailable());
    if (wanted > 0) {
        const QByteArray chunk = m_port->read(wanted);
        t.data.insert(t.data.end(), chunk.begin(), chunk.end());
    }
    if (static_cast<int>(t.data.size()) == t.count)
        finish(kOk);
}

void CPortWorker::onBytesWritten(qint64 bytes)
{
    if (!m_active || m_queue.front().reads())
        return;
    Transfer& t = m_queue.front();
    t.written += bytes;
    if (t.written >= t.count)
        finish(kOk);
}

void CPortWorker::onTimeout()
{
    if (!m_active)
        return;
    if (m_queue.front().framed()) {
        m_queue.front().frame.end = kFrameSilence;
        return finish(kOk);
    }
    if (m_queue.front().reads())
        return finish(kShort);
    // The line did not take the bytes: drop them so they do not leak into the next write.
    m_port->clear(QSerialPort::Output);
    finish(kErrWrite);
}

void CPortWorker::onError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError || !m_port)
        return;
    // A read or resource error may only say that a read found nothing, or that the driver was
    // busy (EAGAIN). On a tty that has hung up that holds for ever; on a live one it happens when
    // input that arrived as a request came in was purged before this thread heard of it, which
    // leaves a read to its time-out and says nothing about a write.
    const bool mayBeGone = error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
    if (mayBeGone && hungUp())
        m_deviceLost = true;
    m_port->clearError();  // so that the next transfer can run
    if (!m_active)
        return;
    const bool writing = !m_queue.front().reads();
    if (m_deviceLost || (error == QSerialPort::WriteError && writing))
        finish(failureOf(m_queue.front()));
}

bool CPortWorker::hungUp() const
{
    pollfd state{static_cast<int>(m_port->handle()), POLLIN, 0};
    return ::poll(&state, 1, 0) > 0 && (state.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// The request has gone out: its sender hears so now, while the reply is read without a pause,
// so that no hand-over between threads or processes lies between the request and its reply.
void CPortWorker::startReply(Transfer& transfer)
{
    transfer.purgeDone(kOk, std::move(transfer.arrived));
    transfer.replying = true;
    startFramedRead(transfer);
}

void CPortWorker::finish(int result)
{
    m_timer->stop();
    if (Transfer& front = m_queue.front(); front.kind == Kind::Exchange && !front.replying && isSuccess(result))
        return startReply(front);
    Transfer t = std::move(m_queue.front());
    m_queue.pop_front();
    m_active = false;
    complete(t, result);
    // Later transfers start from the event loop, which keeps this call stack flat.
    QMetaObject::invokeMethod(this, &CPortWorker::startNext, Qt::QueuedConnection);
}

void CPortWorker::complete(Transfer& transfer, int result)
{
    const bool ok = isSuccess(result);
    switch (transfer.kind) {
    case Kind::Read: return deliverRead(transfer.readDone, result, ok ? std::move(transfer.data) : Bytes{});
    case Kind::Write: return deliverWrite(transfer.writeDone, result);
    // These two answer from here: a hop through the table's thread would sit on every request's path.
    case Kind::FramedRead: return transfer.frameDone(result, ok ? std::move(transfer.frame) : FrameResult{});
    case Kind::PurgeWrite: return transfer.purgeDone(result, ok ? std::move(transfer.arrived) : Bytes{});
    case Kind::Exchange:
        if (transfer.replying)
            return transfer.frameDone(result, ok ? std::move(transfer.frame) : FrameResult{});
        return transfer.purgeDone(result, Bytes{});  // failed before the write was done: no read follows
    }
}

int CPortWorker::failureOf(const Transfer& transfer)
{
    return transfer.reads() ? kErrRead : kErrWrite;
}

int CPortWorker::sendCount(const Bytes& data)
{
    return static_cast<int>(std::min<size_t>(data.size(), std::numeric_limits<int>::max()));
}

int CPortWorker::writeTimeoutMs(qint64 bytes) const
{
    const qint64 baud = std::max<qint64>(m_port->baudRate(), 1);
    const qint64 wireMs = bytes * kBitsPerByteOnWire * 1000 / baud;
    return static_cast<int>(std::min<qint64>(kWriteGrace.count() + wireMs, std::numeric_limits<int>::max()));
}

}  // namespace fanlink
