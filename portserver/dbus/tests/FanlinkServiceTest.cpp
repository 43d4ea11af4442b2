/*
 * Integration tests that drive the server over a private bus against a pseudo-terminal, through
 * the in-process client, through helper processes and through outside tools. Each test gets its
 * own bus and terminal from the fixture, and SetUp stops a test before its body when either could
 * not be set up. The tests check the published interface, result codes and byte values across the
 * bus, sharing a port between two processes, release after a client is killed, calls from a second
 * thread, the direct channel's transfers and closing, and the registration command line.
 */
#include "platform/testing/TestPaths.h"
#include "portserver/client/CFanlinkClient.h"
#include "portserver/core/ChannelCodec.h"
#include "portserver/core/FanlinkConstants.h"
#include "portserver/core/PortErrors.h"

#include "InterfaceXml.h"
#include "PrivateBus.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QTemporaryDir>

#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace fanlink {
namespace {

using namespace std::chrono_literals;
using test::PrivateBus;
using test::ProbeClient;
using test::PseudoTerminal;
using test::waitUntil;

// Bound given to waitUntil for what the server should do at once, well short of any idle timeout.
constexpr auto kPrompt = 5s;  // what "at once" may take on a loaded test machine

// A ProbeClient answer starts with its result; success is "0", followed by a space and the value
// when there is one, so ok("1") is "0 1".
QString ok(const QString& value = {})
{
    return value.isEmpty() ? QStringLiteral("0") : QStringLiteral("0 ") + value;
}

// The refusal line a ProbeClient gives: the port error's result value in lowercase hex, a space,
// then the error's text.
QString failure(int portError)
{
    return QString::number(resultValue(portError), 16) + QLatin1Char(' ') + QString::fromLatin1(portErrorText(portError));
}

class FanlinkServiceTest : public ::testing::Test {
protected:
    // An ASSERT here ends the test before its body when the bus or the terminal could not be set
    // up.
    void SetUp() override
    {
        ASSERT_TRUE(bus.started());
        ASSERT_TRUE(pty.valid());
    }

    // Runs an outside program with the private bus's environment, so session-bus tools such as
    // gdbus reach the test's bus and not the user's; stdout and stderr come back joined, and
    // exitCode gets -1 unless the program exited normally.
    QString runOutside(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
    {
        QProcess process;
        process.setProcessEnvironment(bus.environment());
        process.start(program, arguments);
        if (!process.waitForFinished(30000))
            process.kill();
        if (exitCode)
            *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    }

    // The speed the server set on the terminal shows that an open or an ownership change reached
    // the device itself.
    speed_t lineSpeed() const
    {
        const termios t = pty.lineSettings();
        return cfgetospeed(&t);
    }

    PrivateBus bus;
    PseudoTerminal pty;
    // The terminal's slave side, the path the clients open as their port.
    const QString port = QString::fromStdString(pty.slavePath());
};

TEST_F(FanlinkServiceTest, FirstCreateStartsTheServerAndAnOutsideClientSeesTheInterface)
{
    // Nothing has started the server yet; the first create has the bus start it.
    EXPECT_FALSE(bus.serverRunning());
    CFanlinkClient client(bus.connection());
    const CFanlinkStatus created = client.create();
    ASSERT_FALSE(created.failed()) << created.text.toStdString();
    EXPECT_TRUE(client.objectPath().startsWith(QLatin1String(kConnectionPathPrefix)));
    // The pid is kept to show later that a new create reaches this same process.
    const qint64 server = bus.serverPid();
    EXPECT_GT(server, 0);

    // The committed interface XML is the reference for both the connection object and the factory
    // object.
    QFile committed(QString(testpaths::Join(DXP_SOURCE_DIR, "/portserver/com.norv.Fanlink.xml")));
    ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
    const QByteArray reference = committed.readAll();
    const QString live = runOutside(QStringLiteral("gdbus"),
                                    {QStringLiteral("introspect"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                     QLatin1String(kServiceName), QStringLiteral("--object-path"), client.objectPath(),
                                     QStringLiteral("--xml")});
    const auto liveMethods = test::methodsOf(live.toUtf8(), QLatin1String(kConnectionInterface));
    // The fixed count of 20 catches a method lost from the live interface and the reference file
    // alike, which the comparison alone would not.
    EXPECT_EQ(liveMethods.size(), 20);
    EXPECT_EQ(liveMethods, test::methodsOf(reference, QLatin1String(kConnectionInterface))) << live.toStdString();
    const QString factory = runOutside(QStringLiteral("gdbus"),
                                       {QStringLiteral("introspect"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                        QLatin1String(kServiceName), QStringLiteral("--object-path"),
                                        QLatin1String(kFactoryPath), QStringLiteral("--xml")});
    EXPECT_EQ(test::methodsOf(factory.toUtf8(), QLatin1String(kFactoryInterface)),
              test::methodsOf(reference, QLatin1String(kFactoryInterface)));

    // Another process may look, but not use this client's connection.
    int exitCode = 0;
    // gdbus is a separate bus peer, so its call on this client's object must fail with
    // AccessDenied and a nonzero exit.
    const QString refused = runOutside(QStringLiteral("gdbus"),
                                       {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                        QLatin1String(kServiceName), QStringLiteral("--object-path"), client.objectPath(),
                                        QStringLiteral("--method"), QLatin1String(kConnectionInterface) + QStringLiteral(".IsOpen")},
                                       &exitCode);
    EXPECT_NE(exitCode, 0);
    EXPECT_TRUE(refused.contains(QLatin1String("AccessDenied"))) << refused.toStdString();

    // A release followed by a new create well within the idle time reaches the same server.
    client.release();
    ASSERT_FALSE(client.create().failed());
    // The same pid shows the release did not end the server, since the idle timer starts only once
    // no objects are left.
    EXPECT_EQ(bus.serverPid(), server);
}

TEST_F(FanlinkServiceTest, ErrorsAndBytesCrossTheBusUnchanged)
{
    CFanlinkClient client(bus.connection());
    ASSERT_FALSE(client.create().failed());
    QByteArray received;

    // A read before any open is refused as not assigned; 0x800407D0 is that error's bus result,
    // and the text is the shared error text.
    CFanlinkStatus status = client.read(10, 1, received);
    EXPECT_EQ(status.result, 0x800407D0u);
    EXPECT_EQ(status.portError(), kErrNotAssigned);
    EXPECT_EQ(status.text, QLatin1String(portErrorText(kErrNotAssigned)));
    // Parity letter X, byte size 9, and 65536 + 8, whose low 16 bits alone would read as 8, must
    // all come back as invalid arguments.
    EXPECT_EQ(client.openStr(dxpSetup, port, QStringLiteral("9600,X,8,1")).result, kResultInvalidArg);
    EXPECT_EQ(client.open(dxpSetup, port, 9600, dxpParityNo, 9, dxpStopBits_1).result, kResultInvalidArg);
    EXPECT_EQ(client.open(dxpSetup, port, 9600, dxpParityNo, 65536 + 8, dxpStopBits_1).result, kResultInvalidArg);
    // An open of a device that does not exist reports the open-device error, not an invalid
    // argument.
    EXPECT_EQ(client.openStr(dxpSetup, QStringLiteral("/dev/no-such-port"), QStringLiteral("9600,N,8,1")).portError(),
              kErrOpenDevice);

    // Opened as the assistant at 19200,E,7,2; each getter below reports one of these fields back,
    // and lineSpeed shows the speed reached the line.
    ASSERT_FALSE(client.openStr(dxpAssistant, port, QStringLiteral("19200,E,7,2")).failed());
    bool open = false;
    bool owner = false;
    int value = -1;
    QString name;
    EXPECT_FALSE(client.isOpen(open).failed());
    EXPECT_FALSE(client.isPortOwner(owner).failed());
    EXPECT_TRUE(open && owner);
    client.portName(name);
    EXPECT_EQ(name, port);
    client.clientType(value);
    EXPECT_EQ(value, dxpAssistant);
    client.baudRate(value);
    EXPECT_EQ(value, 19200);
    client.parity(value);
    EXPECT_EQ(value, dxpParityEven);
    client.byteSize(value);
    EXPECT_EQ(value, 7);
    client.stopBits(value);
    EXPECT_EQ(value, dxpStopBits_2);
    EXPECT_EQ(lineSpeed(), speed_t(B19200));

    // The bytes 0x00, 0x80 and 0xFF check that data is neither treated as text nor cut at a zero.
    const QByteArray binary("\x00\x80\xff" "A\x02", 5);
    ASSERT_FALSE(client.writeStr(binary).failed());
    EXPECT_EQ(pty.receive(5), (std::vector<unsigned char>{0x00, 0x80, 0xFF, 'A', 0x02}));
    // A count of 2 sends only the first two bytes of xyz; a count beyond the data, 5 for ab, is
    // invalid.
    ASSERT_FALSE(client.write(2, QByteArrayLiteral("xyz")).failed());
    EXPECT_EQ(pty.receive(2), (std::vector<unsigned char>{'x', 'y'}));
    EXPECT_EQ(client.write(5, QByteArrayLiteral("ab")).result, kResultInvalidArg);

    ASSERT_TRUE(pty.send({0x00, 0xFE, 'q'}));
    // Waits up to 5000 ms for 3 bytes, which are already on the line.
    status = client.readStr(5000, 3, received);
    EXPECT_EQ(status.result, 0u);
    EXPECT_EQ(received, QByteArray("\x00\xfeq", 3));
    ASSERT_TRUE(pty.send({'z'}));
    // One byte sent and four asked within 200 ms: the result is 1, the short result, with the one
    // byte that came.
    status = client.read(200, 4, received);
    EXPECT_EQ(status.result, 1u) << "fewer bytes than asked is the short result";
    EXPECT_EQ(received, QByteArrayLiteral("z"));
    // A negative wait is an invalid argument rather than an endless one.
    EXPECT_EQ(client.read(-1, 1, received).result, kResultInvalidArg);
    EXPECT_FALSE(client.purge().failed());
    EXPECT_FALSE(client.close().failed());
    // After close the connection holds no port, so purge is refused as not assigned.
    EXPECT_EQ(client.purge().portError(), kErrNotAssigned);
}

TEST_F(FanlinkServiceTest, TwoClientProcessesShareAPortByPriority)
{
    // Each ProbeClient has its own connection; ask sends one command line and returns the answer
    // line.
    ProbeClient setup(bus);
    ProbeClient assistant(bus);
    ASSERT_TRUE(setup.ask(QStringLiteral("create")).startsWith(ok()));
    ASSERT_TRUE(assistant.ask(QStringLiteral("create")).startsWith(ok()));

    // openstr takes the client type first, 0 here and 1 for the second client; alone on the port,
    // this client owns it at 9600.
    ASSERT_EQ(setup.ask(QStringLiteral("openstr 0 %1 9600,N,8,1").arg(port)), ok());
    EXPECT_EQ(setup.ask(QStringLiteral("owner")), ok(QStringLiteral("1")));
    EXPECT_EQ(lineSpeed(), speed_t(B9600));

    // The second client's open takes ownership and sets its own speed; the first stays open but
    // loses access, so its read and write are refused.
    ASSERT_EQ(assistant.ask(QStringLiteral("openstr 1 %1 57600,N,8,1").arg(port)), ok());
    EXPECT_EQ(assistant.ask(QStringLiteral("owner")), ok(QStringLiteral("1")));
    EXPECT_EQ(setup.ask(QStringLiteral("owner")), ok(QStringLiteral("0")));
    EXPECT_EQ(setup.ask(QStringLiteral("isopen")), ok(QStringLiteral("1")));
    EXPECT_EQ(lineSpeed(), speed_t(B57600));
    EXPECT_EQ(setup.ask(QStringLiteral("read 10 1")), failure(kErrNoAccess));
    EXPECT_EQ(setup.ask(QStringLiteral("write 41")), failure(kErrNoAccess));

    // write takes hex, so 68690a is h, i, newline; the read answer gives the bytes back as hex,
    // 4f4b for O, K.
    ASSERT_EQ(assistant.ask(QStringLiteral("write 68690a")), ok());
    EXPECT_EQ(pty.receive(3), (std::vector<unsigned char>{'h', 'i', '\n'}));
    ASSERT_TRUE(pty.send({'O', 'K'}));
    EXPECT_EQ(assistant.ask(QStringLiteral("read 5000 2")), ok(QStringLiteral("4f4b")));

    // Releasing the owner hands the port back to the first client, and its 9600 setting returns to
    // the line.
    ASSERT_EQ(assistant.ask(QStringLiteral("release")), ok());
    EXPECT_EQ(setup.ask(QStringLiteral("owner")), ok(QStringLiteral("1")));
    EXPECT_EQ(lineSpeed(), speed_t(B9600));
}

TEST_F(FanlinkServiceTest, KilledClientReleasesItsPortPromptly)
{
    ProbeClient setup(bus);
    ASSERT_TRUE(setup.ask(QStringLiteral("create")).startsWith(ok()));
    ASSERT_EQ(setup.ask(QStringLiteral("openstr 0 %1 9600,N,8,1").arg(port)), ok());
    {
        ProbeClient assistant(bus);
        ASSERT_TRUE(assistant.ask(QStringLiteral("create")).startsWith(ok()));
        ASSERT_EQ(assistant.ask(QStringLiteral("openstr 1 %1 38400,N,8,1").arg(port)), ok());
        ASSERT_EQ(setup.ask(QStringLiteral("owner")), ok(QStringLiteral("0")));
        // kill ends the helper process without any release, so the server must notice the lost
        // peer by itself.
        assistant.kill();
    }
    // waitUntil polls the owner query until ownership returns, for at most kPrompt.
    EXPECT_TRUE(waitUntil([&] { return setup.ask(QStringLiteral("owner")) == ok(QStringLiteral("1")); }, kPrompt))
        << "well before the idle take-over could strike";
    EXPECT_EQ(lineSpeed(), speed_t(B9600));

    // Once the last client is gone as well, the device is free for a fresh open.
    setup.kill();
    CFanlinkClient client(bus.connection());
    ASSERT_FALSE(client.create().failed());
    // The open is retried, since the server learns of the killed clients only some time after the
    // kill.
    EXPECT_TRUE(waitUntil([&] { return !client.openStr(dxpSetup, port, QStringLiteral("9600,N,8,1")).failed(); }, kPrompt));
}

// The way a serial link keeps its port: a watchdog thread polls while the link's own thread works.
TEST_F(FanlinkServiceTest, ClientCallsMayComeFromASecondThread)
{
    CFanlinkClient client(bus.connection());
    ASSERT_FALSE(client.create().failed());
    ASSERT_FALSE(client.openStr(dxpSetup, port, QStringLiteral("9600,N,8,1")).failed());

    // Atomics, as the watchdog thread updates them while the main thread writes; allOpen stays
    // false once any poll fails or reports the port closed.
    std::atomic<int> polled{0};
    std::atomic<bool> allOpen{true};
    // 50 isOpen calls race 20 writes through the same client object, and each write must still
    // reach the line whole.
    std::thread watchdog([&] {
        for (int i = 0; i < 50; ++i) {
            bool open = false;
            allOpen = allOpen && !client.isOpen(open).failed() && open;
            ++polled;
        }
    });
    for (int i = 0; i < 20; ++i) {
        ASSERT_FALSE(client.writeStr(QByteArrayLiteral("ping")).failed());
        EXPECT_EQ(pty.receive(4), (std::vector<unsigned char>{'p', 'i', 'n', 'g'}));
    }
    // Joined before checking, so all 50 polls have run.
    watchdog.join();
    EXPECT_EQ(polled, 50);
    EXPECT_TRUE(allOpen);
}

TEST_F(FanlinkServiceTest, RequestTransfersTakeTheDirectChannel)
{
    CFanlinkClient client(bus.connection());
    ASSERT_FALSE(client.create().failed());
    ASSERT_FALSE(client.openStr(dxpSetup, port, QStringLiteral("115200,N,8,1")).failed());

    QByteArray arrived;
    // hasDirectChannel after this first transfer shows the client set the channel up on its own.
    ASSERT_FALSE(client.purgeWriteStr(QByteArray("\x02" "3?LK\x03", 6), arrived).failed());
    EXPECT_TRUE(client.hasDirectChannel());
    EXPECT_EQ(pty.receive(6), (std::vector<unsigned char>{0x02, '3', '?', 'L', 'K', 0x03}));

    // A telegram ends at its stop byte; what follows stays for the next read.
    ASSERT_TRUE(pty.send({'x', 0x02, 'A', 0xFF, 0x03, 0x02, 'C'}));
    // 0x02 and 0x03 mark a telegram's start and stop here; the x before the first start byte is
    // dropped, and A, 0xFF between them is the telegram.
    const FrameRules rules{5000, 250, 0x02, 0x03, 1000, false};
    // The pump runs the event loop in steps of at most 50 ms while a read waits; returning true
    // keeps it waiting.
    const auto pump = [] {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return true;
    };
    FrameResult frame;
    ASSERT_FALSE(client.readFramed(rules, frame, pump).failed());
    EXPECT_EQ(frame.end, kFrameComplete);
    EXPECT_TRUE(frame.started);
    EXPECT_EQ(frame.telegram, (Bytes{'A', 0xFF}));
    // The second read starts from the 0x02 C left over and ends at this 0x03, giving C, D.
    ASSERT_TRUE(pty.send({'D', 0x03}));
    ASSERT_FALSE(client.readFramed(rules, frame, pump).failed());
    EXPECT_EQ(frame.telegram, (Bytes{'C', 'D'}));

    // A given-up read's late answer is not taken for the next one.
    int turns = 0;
    // A pump that returns false on its second turn gives the read up; the E telegram sent next
    // goes to that given-up read, and the next read must return F, not E.
    EXPECT_TRUE(client.readFramed(rules, frame, [&] { return ++turns < 2; }).failed());
    ASSERT_TRUE(pty.send({0x02, 'E', 0x03, 0x02, 'F', 0x03}));
    ASSERT_FALSE(client.readFramed(rules, frame, pump).failed());
    EXPECT_EQ(frame.telegram, (Bytes{'F'}));

    // A receive poll's plain read takes the channel as well: what comes within the wait, all of
    // it or short, every byte value unchanged.
    ASSERT_TRUE(pty.send({0x00, 0xFF}));
    QByteArray got;
    CFanlinkStatus read = client.readStr(5000, 2, got);
    EXPECT_EQ(read.result, 0u);
    EXPECT_EQ(got, QByteArray("\x00\xff", 2));
    // A zero wait for 256 bytes with nothing pending gives the short result and no bytes, still on
    // the channel.
    read = client.readStr(0, 256, got);
    EXPECT_EQ(read.result, unsigned(kShort));
    EXPECT_TRUE(got.isEmpty());
    EXPECT_TRUE(client.hasDirectChannel());

    // Refusals carry the same results as on the bus.
    ASSERT_FALSE(client.close().failed());
    // After close each kind of direct request is refused as not assigned, and the channel itself
    // stays open.
    EXPECT_EQ(client.purgeWriteStr(QByteArrayLiteral("x"), arrived).portError(), kErrNotAssigned);
    EXPECT_EQ(client.readFramed(rules, frame, pump).portError(), kErrNotAssigned);
    EXPECT_EQ(client.readStr(0, 1, got).portError(), kErrNotAssigned);
    EXPECT_TRUE(client.hasDirectChannel());
}

// The device answers only once the request is on the line: the reply is read by the server right
// after the write, and the client hears of the write before the reply.
TEST_F(FanlinkServiceTest, RequestAndReplyTakeOneRequestOnTheDirectChannel)
{
    CFanlinkClient client(bus.connection());
    ASSERT_FALSE(client.create().failed());
    ASSERT_FALSE(client.openStr(dxpSetup, port, QStringLiteral("115200,N,8,1")).failed());
    // The channel is opened first, so the combined request takes it from the start.
    ASSERT_TRUE(client.openDirectChannel());

    const FrameRules rules{5000, 250, 0x02, 0x03, 1000, false};
    const QByteArray request("\x02" "3?LK\x03", 6);
    std::vector<std::string> events;
    // The callback logs the write's status, reads the six request bytes off the line and only then
    // sends the reply, so no reply can precede the written event.
    const auto written = [&](const CFanlinkStatus& status, const QByteArray& arrived) {
        events.push_back("written " + std::to_string(status.result) + " " + arrived.toStdString());
        const std::vector<unsigned char> line = pty.receive(6);
        events.push_back("line " + std::string(line.begin(), line.end()));
        // After the reply telegram come 0x02 and n, the start of a next telegram, left for the
        // following read.
        pty.send({0x02, 'L', 'K', '1', 0x03, 0x02, 'n'});
    };
    const auto pump = [] {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return true;
    };
    FrameResult frame;
    const auto status = client.purgeWriteReadFramed(request, rules, written, frame, pump);
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->failed());
    // The write reports result 0 with no bytes arrived, and the request was on the line before any
    // reply was sent.
    EXPECT_EQ(events, (std::vector<std::string>{"written 0 ", "line \x02" "3?LK\x03"}));
    EXPECT_EQ(frame.end, kFrameComplete);
    EXPECT_EQ(frame.telegram, (Bytes{'L', 'K', '1'}));

    // What followed the stop byte stays for the next read; a refused request writes and reads nothing.
    ASSERT_TRUE(pty.send({'x', 0x03}));
    ASSERT_FALSE(client.readFramed(rules, frame, pump).failed());
    EXPECT_EQ(frame.telegram, (Bytes{'n', 'x'}));
    // A second client on the same bus connection opens as the assistant and takes the port, so the
    // first client's combined request is refused.
    CFanlinkClient assistant(bus.connection());
    ASSERT_FALSE(assistant.create().failed());
    ASSERT_FALSE(assistant.openStr(dxpAssistant, port, QStringLiteral("115200,N,8,1")).failed());
    events.clear();
    const auto refused = client.purgeWriteReadFramed(request, rules, [&](const CFanlinkStatus& s, const QByteArray&) {
        events.push_back("written " + std::to_string(s.portError()));
    }, frame, pump);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->portError(), kErrNoAccess);
    // The callback still runs once, with the refusal's port error, and nothing reaches the line
    // within 300 ms.
    EXPECT_EQ(events, (std::vector<std::string>{"written 2001"}));
    EXPECT_TRUE(pty.receive(1, 300ms).empty());

    // Once the assistant has gone the port is the client's again, on the same channel; rules that
    // cannot frame a telegram are refused before anything is written.
    ASSERT_FALSE(assistant.close().failed());
    // Only the fifth field differs from rules, set to 0, which makes rules that cannot frame and
    // must be refused before any write.
    const FrameRules broken{5000, 250, 0x02, 0x03, 0, false};
    const auto invalid = client.purgeWriteReadFramed(request, broken, [](const CFanlinkStatus&, const QByteArray&) {},
                                                     frame, pump);
    ASSERT_TRUE(invalid);
    EXPECT_EQ(invalid->result, resultValue(kInvalidArgument));
    EXPECT_TRUE(pty.receive(1, 300ms).empty());
    events.clear();
    // The same channel serves the first client again once the assistant has closed.
    const auto again = client.purgeWriteReadFramed(request, rules, written, frame, pump);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->failed());
    EXPECT_EQ(frame.telegram, (Bytes{'L', 'K', '1'}));
    EXPECT_TRUE(client.hasDirectChannel());
}

TEST_F(FanlinkServiceTest, AnUnreadablePacketClosesOnlyTheDirectChannel)
{
    CFanlinkClient client(bus.connection());
    ASSERT_FALSE(client.create().failed());
    ASSERT_FALSE(client.openStr(dxpSetup, port, QStringLiteral("9600,N,8,1")).failed());
    QByteArray arrived;
    ASSERT_FALSE(client.purgeWriteStr(QByteArrayLiteral("a"), arrived).failed());
    ASSERT_TRUE(client.hasDirectChannel());

    // A second channel for the same creator replaces the client's one...
    QDBusMessage open = QDBusMessage::createMethodCall(QLatin1String(kServiceName), client.objectPath(),
                                                       QLatin1String(kConnectionInterface),
                                                       QStringLiteral("OpenChannel"));
    // Calling OpenChannel on the client's object gives a new socket end; dup keeps it past the
    // reply's descriptor object, which closes its own copy.
    const QDBusMessage reply = bus.connection().call(open);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const int raw = ::dup(qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst()).fileDescriptor());
    ASSERT_GE(raw, 0);

    // ...so the client's next request goes over the bus, once it finds its own channel closed.
    ASSERT_FALSE(client.purgeWriteStr(QByteArrayLiteral("b"), arrived).failed());
    EXPECT_FALSE(client.hasDirectChannel());
    EXPECT_EQ(pty.receive(2), (std::vector<unsigned char>{'a', 'b'}));

    // Garbage on the channel closes it; the server and the client's connection go on.
    const unsigned char garbage[] = {0x07, 1, 2};
    // MSG_NOSIGNAL keeps a send to a closed peer from raising SIGPIPE in the test process.
    ASSERT_EQ(::send(raw, garbage, sizeof garbage, MSG_NOSIGNAL), ssize_t(sizeof garbage));
    pollfd closed{raw, POLLIN, 0};
    // poll waits up to 5 s for the server's close to show as readable; a recv of 0 bytes then
    // means end of stream.
    ASSERT_EQ(::poll(&closed, 1, 5000), 1);
    unsigned char byte = 0;
    EXPECT_EQ(::recv(raw, &byte, 1, 0), 0) << "the server closes its end";
    ::close(raw);
    // The connection object is untouched: the port is still open and a write over the bus still
    // reaches the line.
    bool isOpen = false;
    EXPECT_FALSE(client.isOpen(isOpen).failed());
    EXPECT_TRUE(isOpen);
    ASSERT_FALSE(client.purgeWriteStr(QByteArrayLiteral("c"), arrived).failed());
    EXPECT_EQ(pty.receive(1), (std::vector<unsigned char>{'c'}));
}

TEST(FanlinkRegistrationTest, RegServerWritesTheServiceFileAndUnregServerRemovesIt)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A temporary XDG_DATA_HOME keeps the service file out of the user's real directory.
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    const auto run = [&](const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(env);
        // FANLINK_PROGRAM is the built server; run returns its exit code, or -1 when it hangs past
        // 30 seconds.
        process.start(QString(FANLINK_PROGRAM), arguments);
        if (!process.waitForFinished(30000)) {
            process.kill();
            return -1;
        }
        return process.exitCode();
    };
    const QString serviceFile = home.filePath(QStringLiteral("dbus-1/services/com.norv.Fanlink.service"));

    ASSERT_EQ(run({QStringLiteral("/RegServer")}), 0);
    QFile file(serviceFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    EXPECT_TRUE(text.startsWith(QLatin1String("[D-BUS Service]\n")));
    EXPECT_TRUE(text.contains(QLatin1String("\nName=com.norv.Fanlink\n")));
    // Exec must hold the canonical program path, as applicationFilePath gives it; the check
    // expects it unquoted, which holds only for a plain path.
    EXPECT_TRUE(text.contains(QLatin1String("\nExec=") + QFileInfo(QString(FANLINK_PROGRAM)).canonicalFilePath()))
        << text.toStdString();

    // -unregserver shows the dash and lower-case form is accepted besides the slash form.
    ASSERT_EQ(run({QStringLiteral("-unregserver")}), 0);
    EXPECT_FALSE(QFile::exists(serviceFile));
    EXPECT_EQ(run({QStringLiteral("/UnregServer")}), 0) << "nothing to remove is no failure";
}

}  // namespace
}  // namespace fanlink
