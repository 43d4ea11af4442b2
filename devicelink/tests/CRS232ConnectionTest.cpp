// The serial link through the port server: a private session bus starts the freshly built
// server, and the simulated device sits on the other side of a pseudo-terminal.
#include "devicelink/CRS232Connection.h"

#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "devicelink/LinkConstants.h"
#include "devicelink/tests/LinkPrivateBus.h"
#include "devicelink/tests/LinkTestSupport.h"
#include "kit/GwClock.h"
#include "portserver/client/CFanlinkClient.h"

#include <functional>

using namespace linktest;

namespace {

// The line settings are appended to the pty path to form the port parameters: 9600 baud, no
// parity, 8 data bits, 1 stop bit.
constexpr const char* kLine = ":9600,N,8,1";

class SerialLinkTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        // Every test in this fixture needs the port server reached through this bus, so without
        // the bus nothing can run.
        ASSERT_TRUE(m_bus.started()) << "no private bus";
    }

    void startSim(sim::SimServerOptions options = {})
    {
        // The simulator does not check line settings. This lets the settle test reinitialise at
        // 19200 baud and still exchange telegrams.
        options.enforceLine = false;
        m_sim = makeSim(options);
        ASSERT_TRUE(m_sim);
        std::string error;
        // openPty supplies the path the connection later opens through the port server.
        ASSERT_TRUE(m_sim->openPty(error)) << error;
        ASSERT_TRUE(m_sim->start());
    }

    GwString portParameters() const { return GwString(m_sim->ptyPath()) + kLine; }

    void connect(sim::SimServerOptions options = {})
    {
        startSim(options);
        // The constructor already talks to the server and may report errors (see the no-server
        // test), hence the check right after it.
        m_conn.reset(new CRS232Connection(&m_frame, &recordError, &DXPApplication::DispatchReceive_CB,
                                          &DXPApplication::DispatchSend_CB, m_bus.connection()));
        // The streamed message reads errors[0] only when the assertion fails, and the list is then
        // non-empty.
        ASSERT_TRUE(rec().errors.empty()) << rec().errors[0];
        // The link is enabled before Initialise. A disabled link reports no timeout errors, as a
        // later test shows.
        m_conn->Enable(true);
        ASSERT_TRUE(m_conn->Initialise(portParameters())) << (rec().errors.empty() ? GwString() : rec().errors[0]);
        m_conn->SetMode(devlink::kModeSynchron);
        // SetTimeout is called on the class, so the timeout is shared by all connections; tests
        // that need a different wait set it again after connect.
        CDevConnection::SetTimeout(1000);
    }

    // The cast holds because m_conn is only ever filled with a CRS232Connection in this fixture.
    CRS232Connection& serial() { return static_cast<CRS232Connection&>(*m_conn); }

    // A second client of the port server, as the assistant program would be one.
    std::unique_ptr<fanlink::CFanlinkClient> otherClient(int clientType)
    {
        auto client = std::make_unique<fanlink::CFanlinkClient>(m_bus.connection());
        EXPECT_FALSE(client->create().failed());
        // The client type decides the outcome: an assistant client takes the port over from this
        // connection, while a second main client does not.
        EXPECT_FALSE(client->openStr(clientType, QString::fromStdString(m_sim->ptyPath()), QStringLiteral("9600,N,8,1"))
                         .failed());
        return client;
    }

    static GwString notOwnerText(const GwString& port)
    {
        // This is the not-owner warning with the port path filled in, the exact text the
        // connection must report.
        return ErrorHandler::GetStr(devlink::kWarningNotOwner, core::kSectionWarnings, port);
    }

    // m_bus is declared first, so it is destroyed last, after the connection and simulator that
    // use it.
    PrivateBus m_bus;
    std::unique_ptr<sim::SimServer> m_sim;
    CDevConnectionPtr m_conn;
};

}  // namespace

TEST_F(SerialLinkTest, FramedRequestGetsItsReplyAndBothAreDispatched)
{
    connect();
    EXPECT_TRUE(serial().WatchdogRunning());
    EXPECT_EQ(m_conn->ConnectionType(), devlink::kConnectionSerial);
    // The reply comes back without its frame, while the recorder's sent list holds the framed
    // bytes actually written.
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "11");
    EXPECT_EQ(rec().sent, std::vector<GwString>{framed("11")});
    EXPECT_EQ(rec().telegrams(), std::vector<GwString>{framed("11")});
    EXPECT_TRUE(rec().errors.empty());
    EXPECT_EQ(m_sim->receivedTelegrams(), std::vector<std::string>{"11"});
}

// A port opened just now pauses once before its first request, on the kit's clock (here the manual
// one, so the pause costs no time); an Initialise that finds the port open as asked does not.
TEST_F(SerialLinkTest, PortOpenedJustNowSettlesOnceBeforeTheFirstRequest)
{
    connect();
    // Manual clock mode lets SettleAfterOpen advance the clock instead of sleeping. The lambda
    // returns how far the clock moved, which is kSerialSettleMs for a pause and 0 otherwise.
    const auto settled = [&] {
        GwClock::set_manual(true);
        const long long before = GwClock::now_ms();
        m_conn->SettleAfterOpen();
        const long long passed = GwClock::now_ms() - before;
        GwClock::set_manual(false);
        return passed;
    };
    EXPECT_EQ(settled(), devlink::kSerialSettleMs);
    EXPECT_EQ(settled(), 0);
    // The same parameters leave the port open, so no new pause is armed. Changing the baud to
    // 19200 reopens the port and arms the pause again.
    ASSERT_TRUE(m_conn->Initialise(portParameters()));
    EXPECT_EQ(settled(), 0);
    ASSERT_TRUE(m_conn->Initialise(GwString(m_sim->ptyPath()) + ":19200,N,8,1"));
    EXPECT_EQ(settled(), devlink::kSerialSettleMs);
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "11");
}

TEST_F(SerialLinkTest, ReplySplitOverTwoWritesIsOneTelegram)
{
    connect();
    // The simulator's own pause; the second half arriving while the first is taken; a pause
    // longer than one wait of the read.
    for (const int pauseMs : {0, 1, 30}) {
        rec().clear();
        // The fault applies only to the next reply, so each loop pass arms it again.
        m_sim->failNext(sim::SimFault::Split, pauseMs);
        EXPECT_EQ(m_conn->WriteReadFramed("11"), "11") << pauseMs;
        EXPECT_EQ(rec().telegrams(), std::vector<GwString>{framed("11")}) << pauseMs;
        EXPECT_TRUE(rec().errors.empty()) << pauseMs;
    }
}

TEST_F(SerialLinkTest, TelegramsThatCameTogetherAreReadOneByOneAndNoneIsLost)
{
    connect();
    // One write: the three arrive at once and are fetched together.
    m_sim->injectRaw(framed("0042SYS-INFO one").str() + framed("0042SYS-INFO two").str()
                     + framed("0042SYS-INFO three").str());
    EXPECT_EQ(m_conn->ReadFramed(), "0042SYS-INFO one");
    EXPECT_EQ(m_conn->ReadFramed(), "0042SYS-INFO two");
    // What is left is handed on before the next request, not purged.
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "11");
    EXPECT_EQ(rec().telegrams(), (std::vector<GwString>{framed("0042SYS-INFO one"), framed("0042SYS-INFO two"),
                                                         framed("0042SYS-INFO three"), framed("11")}));
    EXPECT_TRUE(rec().errors.empty());
}

TEST_F(SerialLinkTest, LateReplyCaughtByTheProbeKeepsItsFirstCharacter)
{
    // Without a start byte every character counts, so a dropped first character would show.
    sim::SimServerOptions options;
    // With txStart 0 the simulator sends no start byte, and SetStartRx(0x00) makes the connection
    // expect none.
    options.txStart = 0x00;
    connect(options);
    m_conn->SetStartRx(0x00);
    CDevConnection::SetTimeout(300);
    // The reply comes 340 ms after the request, 40 past the 300 timeout; it must still read as
    // "11", not "1".
    m_sim->failNext(sim::SimFault::Delay, 340);
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "11");
    EXPECT_TRUE(rec().errors.empty());
}

TEST_F(SerialLinkTest, ReplyPastTheTimeoutIsErrorTwentyAndBlocksTheLinkUntilInitialise)
{
    connect();
    CDevConnection::SetTimeout(300);
    // 1500 is far past the 300 timeout, so no probe catches the reply. The read returns empty, one
    // read-timeout error is recorded, and the error is latched.
    m_sim->failNext(sim::SimFault::Delay, 1500);
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "");
    ASSERT_EQ(rec().errors.size(), 1u);
    EXPECT_EQ(rec().errors[0], ErrorHandler::error_msg(devlink::kErrorReadTimeout));
    EXPECT_TRUE(m_conn->HasError());

    rec().clear();
    // While the error is latched, writes are not sent and reads return empty.
    m_conn->WriteFramed("11");
    EXPECT_TRUE(rec().sent.empty());
    EXPECT_EQ(m_conn->ReadFramed(), "");

    // The same port and line again: nothing is reopened, and the link works again.
    EXPECT_TRUE(m_conn->Initialise(portParameters()));
    // Initialise with unchanged parameters clears the latch; the timeout is then raised so the
    // retry cannot time out.
    EXPECT_FALSE(m_conn->HasError());
    CDevConnection::SetTimeout(3000);
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "11");
}

TEST_F(SerialLinkTest, DisabledLinkKeepsWhatCameAtTheTimeoutWithoutAnError)
{
    connect();
    m_conn->Enable(false);
    CDevConnection::SetTimeout(300);
    // Silent means no reply at all. A disabled link returns empty at the timeout without recording
    // or latching an error.
    m_sim->failNext(sim::SimFault::Silent);
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "");
    EXPECT_TRUE(rec().errors.empty());
    EXPECT_FALSE(m_conn->HasError());
}

TEST_F(SerialLinkTest, TelegramsThatArrivedBeforeARequestAreHandedOnNotPurged)
{
    connect();
    // One write, so that reading the first proves the second has arrived as well: a pseudo-terminal
    // hands bytes on a little later than the device wrote them.
    m_sim->injectRaw(framed("0042SYS-INFO first").str() + framed("0042SYS-INFO ready").str());
    // Both telegrams came in one write, so reading the first proves the second is buffered before
    // the request.
    EXPECT_EQ(m_conn->ReadFramed(), "0042SYS-INFO first");
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "11");
    EXPECT_EQ(rec().telegrams(),
              (std::vector<GwString>{framed("0042SYS-INFO first"), framed("0042SYS-INFO ready"), framed("11")}));
}

TEST_F(SerialLinkTest, PollingHandsOnUnsolicitedTelegrams)
{
    connect();
    // In the async modes the connection polls the port by itself, and waitUntil waits for the
    // dispatch because no read call is made. Framed mode hands on whole telegrams.
    m_conn->SetMode(devlink::kModeAsyncFramed);
    m_sim->inject("0042SYS-ERROR lamp");
    ASSERT_TRUE(waitUntil([&] { return !rec().telegrams().empty(); }));
    EXPECT_EQ(rec().telegrams(), std::vector<GwString>{framed("0042SYS-ERROR lamp")});

    rec().clear();
    // All-characters mode also delivers unframed text, wrapping it in a start and an end byte.
    m_conn->SetMode(devlink::kModeAsyncAll);
    m_sim->inject("AB");
    ASSERT_TRUE(waitUntil([&] { return !rec().telegrams().empty(); }));
    EXPECT_EQ(rec().telegrams(), std::vector<GwString>{framed("AB")});
}

TEST_F(SerialLinkTest, PollingOfAllCharactersCutsLongLinesAt80)
{
    connect();
    m_conn->SetMode(devlink::kModeAsyncAll);
    m_sim->inject(std::string(90, 'x'));
    ASSERT_TRUE(waitUntil([&] { return rec().telegrams().size() >= 2; }));
    // The 90 characters are cut at 80 characters per piece: the start byte plus 79 characters fill
    // the first piece, and the remaining 11 characters plus the end byte form the second.
    EXPECT_EQ(rec().telegrams(), (std::vector<GwString>{GwString("\x02" + std::string(79, 'x')),
                                                         GwString(std::string(11, 'x') + "\x03")}));
}

TEST_F(SerialLinkTest, OverlongFramedTelegramIsReportedAndNotHandedOn)
{
    connect();
    // 1200 characters with no end byte overflow the receive buffer. This is reported as
    // kDumpOverflow and dropped, without latching the link.
    m_sim->inject(std::string(1200, 'x'));
    EXPECT_EQ(m_conn->ReadFramed(), "");
    EXPECT_EQ(rec().errors, std::vector<GwString>{devlink::kDumpOverflow});
    EXPECT_TRUE(rec().telegrams().empty());
    EXPECT_FALSE(m_conn->HasError());
}

TEST_F(SerialLinkTest, BusExchangeWithAnAddressedDevice)
{
    sim::SimServerOptions options;
    // The simulated device answers only to bus address 07; WriteNetwork selects the address before
    // sending.
    options.busAddress = "07";
    connect(options);
    CDevConnection::SetTimeout(300);
    EXPECT_TRUE(serial().WriteNetwork("07", "11"));
    EXPECT_EQ(serial().ReadNetwork("07"), "11");
    EXPECT_TRUE(rec().errors.empty());
}

TEST_F(SerialLinkTest, BusSelectOfASilentAddressGivesUpAndSaysSo)
{
    sim::SimServerOptions options;
    options.busAddress = "07";
    connect(options);
    CDevConnection::SetTimeout(100);
    // Address 12 never answers the select, so the write gives up with an error starting with
    // kNetworkNoAnswer, and the read for that address returns empty.
    EXPECT_FALSE(serial().WriteNetwork("12", "11"));
    ASSERT_EQ(rec().errors.size(), 1u);
    EXPECT_TRUE(rec().errors[0].startsWith(devlink::kNetworkNoAnswer));
    EXPECT_EQ(serial().ReadNetwork("12"), "");
}

TEST_F(SerialLinkTest, HigherClientTakesThePortOverAndGivesItBack)
{
    connect();
    auto assistant = otherClient(devlink::kClientAssistant);
    // Once the assistant has the port, the request reports not-owner and nothing reaches the
    // device.
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "");
    ASSERT_EQ(rec().errors.size(), 1u);
    EXPECT_EQ(rec().errors[0], notOwnerText(GwString(m_sim->ptyPath())));
    EXPECT_TRUE(m_sim->receivedTelegrams().empty());

    EXPECT_FALSE(assistant->close().failed());
    // After the assistant closes, Initialise gets the port back and exchanges work again.
    EXPECT_TRUE(m_conn->Initialise(portParameters()));
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "11");
}

TEST_F(SerialLinkTest, EveryAccessOfATakenPortSaysSoOnceAndBlocksTheLink)
{
    connect();
    auto assistant = otherClient(devlink::kClientAssistant);
    const struct {
        const char* name;
        std::function<void(CDevConnection&)> access;
    } cases[] = {
        {"framed read", [](CDevConnection& c) { EXPECT_EQ(c.ReadFramed(), ""); }},
        {"framed write", [](CDevConnection& c) { c.WriteFramed("11"); }},
        {"poll", [](CDevConnection& c) { EXPECT_EQ(c.AsyncReceive(), 0); }},
        {"unframed read", [](CDevConnection& c) { EXPECT_EQ(c.Read(), ""); }},
    };
    for (const auto& c : cases) {
        // The same port and line: the link is unblocked without reopening, and still not the owner.
        EXPECT_TRUE(m_conn->Initialise(portParameters())) << c.name;
        rec().clear();
        // Read, write, poll and unframed read must each report not-owner exactly once, latch the
        // error and send nothing.
        c.access(*m_conn);
        EXPECT_EQ(rec().errors, std::vector<GwString>{notOwnerText(GwString(m_sim->ptyPath()))}) << c.name;
        EXPECT_TRUE(m_conn->HasError()) << c.name;
        EXPECT_TRUE(rec().sent.empty()) << c.name;
    }
    EXPECT_TRUE(m_sim->receivedTelegrams().empty());
}

TEST_F(SerialLinkTest, WatchdogKeepsAnIdleConnectionOwnerOfItsPort)
{
    connect();
    auto second = otherClient(devlink::kClientMain);
    bool owner = true;
    EXPECT_FALSE(second->isPortOwner(owner).failed());
    // A second main client does not take the port from a connection that already owns it.
    EXPECT_FALSE(owner);
    // Idle past the server's take-over time; only the watchdog calls the server meanwhile.
    GwWaitFor(nullptr, 16500);
    EXPECT_FALSE(second->isPortOwner(owner).failed());
    EXPECT_FALSE(owner);
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "11");
    EXPECT_TRUE(rec().errors.empty());
}

TEST_F(SerialLinkTest, PortNoneClosesThePort)
{
    connect();
    // NONE closes the port: Initialise returns false without an error, and later reads and writes
    // do nothing.
    EXPECT_FALSE(m_conn->Initialise("NONE:9600,N,8,1"));
    EXPECT_TRUE(rec().errors.empty());
    m_conn->WriteFramed("11");
    EXPECT_TRUE(rec().sent.empty());
    EXPECT_EQ(m_conn->ReadFramed(), "");
    EXPECT_TRUE(rec().errors.empty());
    // Another client of the same type now gets the port at once.
    auto second = otherClient(devlink::kClientMain);
    bool owner = false;
    EXPECT_FALSE(second->isPortOwner(owner).failed());
    EXPECT_TRUE(owner);
}

TEST_F(SerialLinkTest, ServerErrorsAreShownWithTheServersOwnText)
{
    startSim();
    // No exchange happens in this test, so the dispatch callbacks may be null.
    m_conn.reset(new CRS232Connection(&m_frame, &recordError, nullptr, nullptr, m_bus.connection()));
    const struct {
        GwString parameters;
        const char* text;
    } cases[] = {
        {"/dev/dxplink-no-such-port:9600,N,8,1", "COM Error: Cannot open device."},
        {GwString(m_sim->ptyPath()) + ":9600,X,8,1", "COM Error: "},
    };
    for (const auto& c : cases) {
        rec().clear();
        EXPECT_FALSE(m_conn->Initialise(c.parameters)) << c.parameters;
        ASSERT_EQ(rec().errors.size(), 1u) << c.parameters;
        EXPECT_TRUE(rec().errors[0].startsWith(c.text)) << rec().errors[0];
        // A server error is shown, not latched: the link is not marked broken.
        EXPECT_FALSE(m_conn->HasError());
    }
}

// Without the port server the link says why, in the message's own words and the bus's.
TEST_F(SerialLinkTest, WithoutThePortServerTheLinkSaysWhy)
{
    // This bus runs without the port server, so calls to the server fail with ServiceUnknown.
    PrivateBus withoutServer(PrivateBus::Services::None);
    ASSERT_TRUE(withoutServer.started());
    const struct {
        const char* what;
        QDBusConnection bus;
        const char* reason;
    } cases[] = {
        {"no session bus", QDBusConnection(QStringLiteral("dxplink-not-connected")), "Not connected to D-Bus server"},
        {"no port server on the bus", withoutServer.connection(), "ServiceUnknown"},
    };
    // The message file, for the message's own words; put back when the test ends.
    const struct MessageFile {
        // The message file is loaded for the test and reset when the object leaves scope; copying
        // is deleted so that only one reset happens.
        explicit MessageFile(GwCore* frame) { ErrorHandler::init(frame, "txts.ngw"); }
        ~MessageFile() { ErrorHandler::reset(); }
        MessageFile(const MessageFile&) = delete;
        MessageFile& operator=(const MessageFile&) = delete;
    } messages(&m_frame);
    const GwString message = ErrorHandler::GetStr(devlink::kWarningNoServer, core::kSectionWarnings);
    // The part of the message before the %1 placeholder is the fixed wording. It must be
    // non-empty, or the startsWith check below would pass trivially.
    const GwString head = message.left(message.find("%1"));
    ASSERT_FALSE(head.isEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rec().clear();
        // Without a reachable server the constructor itself reports exactly one warning, naming
        // the bus's reason.
        CDevConnectionPtr conn(new CRS232Connection(&m_frame, &recordError, nullptr, nullptr, c.bus));
        ASSERT_EQ(rec().errors.size(), 1u);
        const GwString shown = rec().errors[0];
        EXPECT_TRUE(shown.startsWith(head)) << shown;
        EXPECT_TRUE(shown.contains(c.reason)) << shown;
        EXPECT_FALSE(shown.contains("%1")) << shown;
        rec().clear();
        // Without a server object Initialise fails, and the only error it records is
        // kComObjectMissing.
        EXPECT_FALSE(conn->Initialise("/dev/null:9600,N,8,1"));
        EXPECT_EQ(rec().errors, std::vector<GwString>{devlink::kComObjectMissing});
    }
}

TEST_F(SerialLinkTest, BinaryReadIsNotSupported)
{
    CDevConnectionPtr conn(new CRS232Connection(&m_frame, &recordError, nullptr, nullptr,
                                                QDBusConnection(QStringLiteral("dxplink-not-connected"))));
    std::uint8_t buffer[4];
    // The serial link has no binary read: it returns 0 bytes, even on a connection that never
    // reached a bus.
    EXPECT_EQ(conn->ReadBinary(buffer, 4), 0);
}
