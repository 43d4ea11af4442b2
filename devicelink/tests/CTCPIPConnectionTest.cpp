// The TCP/IP link against the simulated device on loopback, framed and unframed.
#include "devicelink/CTCPIPConnection.h"

#include "core/EwPtrArrays.h"
#include "devicelink/LinkConstants.h"
#include "devicelink/tests/LinkTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

using namespace linktest;

namespace {

// Fixture that starts the simulated device on a loopback port and connects a CTCPIPConnection to
// it. Tests that need a hand-written peer build their own connection instead and use only the
// fixture's frame and recorder.
class TcpLinkTest : public LinkTest {
protected:
    // framed sets whether the simulated device frames its TCP telegrams; deviceStart is the start
    // byte it puts in front of each one. The ASSERTs here leave only this helper on failure, so
    // callers run on with m_sim possibly null.
    void startSim(bool framed, unsigned char deviceStart = 0x02)
    {
        sim::SimServerOptions options;
        options.tcpFramed = framed;
        options.txStart = deviceStart;
        m_sim = makeSim(options);
        ASSERT_TRUE(m_sim);
        std::string error;
        // Port 0 lets the system choose a free port; tcpPort() reads back the one it chose when
        // connect() builds the address.
        ASSERT_TRUE(m_sim->listenTcp("127.0.0.1", 0, error)) << error;
        ASSERT_TRUE(m_sim->start());
    }

    void connect(bool framed = true, unsigned char deviceStart = 0x02)
    {
        startSim(framed, deviceStart);
        // Errors go to recordError; received and sent telegrams go through the DXPApplication
        // dispatch callbacks, which is what rec() later shows.
        m_conn.reset(new CTCPIPConnection(&m_frame, &recordError, &DXPApplication::DispatchReceive_CB,
                                          &DXPApplication::DispatchSend_CB));
        // The connection's framing is set to match the simulator's, so both sides agree on whether
        // start and stop bytes are on the wire.
        m_conn->SetFramed(framed);
        m_conn->Enable(true);
        ASSERT_TRUE(m_conn->Initialise(GwString("127.0.0.1:") + GwString::number(m_sim->tcpPort())));
        // Polling is stopped so that each test decides who reads.
        m_conn->SetMode(devlink::kModeSynchron);
        // Telegrams injected before the device has taken the link would go nowhere.
        ASSERT_TRUE(waitUntil([&] { return m_sim->openTcpLinks() == 1; }));
    }

    // m_conn holds the base type, so TCP-only members such as IsConnected need this cast.
    CTCPIPConnection& conn() { return static_cast<CTCPIPConnection&>(*m_conn); }

    // Declared first so that the connection goes before the device.
    std::unique_ptr<sim::SimServer> m_sim;
    // Owning pointer; tests reset it to delete the connection early, e.g. inside an ErrorHold
    // scope or before reading the dump file.
    CDevConnectionPtr m_conn;
};

// A listening socket on a free loopback port.
int listenOnLoopback(int& port)
{
    // The zeroed sin_port asks bind for a free port, which getsockname then reports. On failure -1
    // is returned and port is left as it was.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0) {
        ::close(fd);
        return -1;
    }
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// Whether the other end has taken every byte sent on the socket.
bool allTaken(int fd)
{
    // SIOCOUTQ gives the bytes still in the send queue that the peer has not acknowledged. A
    // failing ioctl counts as not taken.
    int unacknowledged = 0;
    return ::ioctl(fd, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged == 0;
}

// A port on loopback on which nobody listens.
int closedPort()
{
    // Binds to a free port and closes it without listening, so a connect to the returned port is
    // refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace

// WriteReadFramed returns the reply without framing bytes, while the dispatched sent and received
// telegrams carry them. The simulator records only the payload.
TEST_F(TcpLinkTest, FramedRequestGetsItsReplyAndBothAreDispatched)
{
    connect();
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "11");
    ASSERT_EQ(rec().sent.size(), 1u);
    EXPECT_EQ(rec().sent[0], framed("11"));
    EXPECT_EQ(rec().telegrams(), std::vector<GwString>{framed("11")});
    EXPECT_TRUE(rec().errors.empty());
    EXPECT_EQ(m_sim->receivedTelegrams(), std::vector<std::string>{"11"});
}

// The Split fault makes the device write its reply in two pieces; the read has to gather both
// before it has the whole telegram.
TEST_F(TcpLinkTest, ReplySplitOverTwoWritesIsOneTelegram)
{
    connect();
    m_sim->failNext(sim::SimFault::Split);
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "11");
}

// With a 200 ms time-out and a 600 ms delay, the reply comes about 400 ms after the read has given
// up. It then arrives through polling once the mode is asynchronous again.
TEST_F(TcpLinkTest, ReplyPastTheTimeoutEndsTheReadEmptyAndComesWithTheNextPoll)
{
    connect();
    // The time-out is set on the class, not on this connection.
    CDevConnection::SetTimeout(200);
    m_sim->failNext(sim::SimFault::Delay, 600);
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "");
    EXPECT_TRUE(m_conn->TimeoutReached());
    // TCP reports no error for a time-out; the late reply is not lost.
    EXPECT_TRUE(rec().errors.empty());
    // Asynchronous mode restarts polling, which is what picks the late reply up.
    m_conn->SetMode(devlink::kModeAsyncAll);
    EXPECT_TRUE(waitUntil([&] { return !rec().telegrams().empty(); }));
    EXPECT_EQ(rec().telegrams(), std::vector<GwString>{framed("11")});
}

namespace {

// A request a dialog's timer sends while another request of the same link waits for its reply.
struct NestedRequest {
    // The link both the outer request and the timer handlers act on.
    CDevConnection* connection = nullptr;
    GwString reply;
    // Set only by endStuckRequest, so a true value means the request had to be ended from outside.
    bool guardFired = false;
};

int sendNestedRequest(GwCore* w, GwEvent*, const GwUD& ud)
{
    // Stopping the timer first makes the handler run once, even though its request waits for a
    // while.
    w->stop_timer();
    auto* nested = ud.pointer_as<NestedRequest>();
    // Runs while the outer request is still waiting; the reply is kept for the test to check.
    nested->reply = nested->connection->WriteReadFramed("TST_IVLD");
    return 1;
}

// The monitor window shown during a request: the link is to poll framed telegrams from now on.
int showMonitor(GwCore* w, GwEvent*, const GwUD& ud)
{
    w->stop_timer();
    ud.pointer_as<NestedRequest>()->connection->SetMode(devlink::kModeAsyncFramed);
    return 1;
}

// A handler that takes the link synchronous for a moment and then gives the mode back.
int borrowSynchronMode(GwCore* w, GwEvent*, const GwUD& ud)
{
    w->stop_timer();
    CDevConnection* connection = ud.pointer_as<NestedRequest>()->connection;
    // The inner SetMode returns the mode it replaced and the outer call puts it back, e.g.
    // AsyncAll to Synchron and back to AsyncAll.
    connection->SetMode(connection->SetMode(devlink::kModeSynchron));
    return 1;
}

// Ends a request that nothing else would end, so that a test cannot hang.
int endStuckRequest(GwCore* w, GwEvent*, const GwUD& ud)
{
    w->stop_timer();
    auto* nested = ud.pointer_as<NestedRequest>();
    nested->guardFired = true;
    // Disabling the link is what ends a wait that its own time-out did not end.
    nested->connection->Enable(false);
    return 1;
}

}  // namespace

// The dialog timer fires 50 ms into the outer request's 300 ms wait and sends a second request on
// the same link. The outer request must still end by its own time-out, well before the 5 s guard.
TEST_F(TcpLinkTest, RequestInsideAnotherRequestsWaitLeavesItsTimeoutRunning)
{
    connect();
    CDevConnection::SetTimeout(300);
    // The fault is bound to the "11" telegram, so only the outer request goes unanswered and the
    // nested one gets its "ERR" reply.
    m_sim->failNext(sim::SimFault::Silent, 0, "11");
    NestedRequest nested;
    nested.connection = m_conn.get();
    GwCore dialog(GwKind::Frame, "DLG");
    dialog.add_callback(GwCB_TIMER, &sendNestedRequest, GwUD(static_cast<void*>(&nested)));
    dialog.start_timer(50);
    GwCore guard(GwKind::Frame, "GUARD");
    guard.add_callback(GwCB_TIMER, &endStuckRequest, GwUD(static_cast<void*>(&nested)));
    guard.start_timer(5000);

    EXPECT_EQ(m_conn->WriteReadFramed("11"), "");
    EXPECT_EQ(nested.reply, "ERR");
    EXPECT_TRUE(m_conn->TimeoutReached());
    EXPECT_FALSE(nested.guardFired) << "the outer request waited on after the inner one had ended";
}

TEST_F(TcpLinkTest, ModeChangedDuringARequestTakesEffectWhenTheRequestEnds)
{
    connect();
    m_conn->SetMode(devlink::kModeAsyncAll);
    CDevConnection::SetTimeout(300);
    // Each handler, paired with the mode expected once the request is over.
    const struct {
        GwCallbackFunc handler;
        std::uint8_t modeAfter;
    } cases[] = {
        {&showMonitor, devlink::kModeAsyncFramed},
        {&borrowSynchronMode, devlink::kModeAsyncAll},
    };
    // Each case starts from AsyncAll and an unanswered request, so the handler's change lands
    // while the request waits.
    for (const auto& c : cases) {
        m_conn->SetMode(devlink::kModeAsyncAll);
        m_sim->failNext(sim::SimFault::Silent);
        NestedRequest nested;
        nested.connection = m_conn.get();
        GwCore handler(GwKind::Frame, "HANDLER");
        handler.add_callback(GwCB_TIMER, c.handler, GwUD(static_cast<void*>(&nested)));
        handler.start_timer(50);
        GwCore guard(GwKind::Frame, "GUARD");
        guard.add_callback(GwCB_TIMER, &endStuckRequest, GwUD(static_cast<void*>(&nested)));
        guard.start_timer(5000);

        // The request keeps its time-out, and the mode the handler left is the one after the request.
        EXPECT_EQ(m_conn->WriteReadFramed("11"), "");
        EXPECT_FALSE(nested.guardFired) << "the request lost its time-out";
        EXPECT_EQ(m_conn->GetMode(), c.modeAfter);
        // After the request, the frame's timer is expected to be running again in both cases.
        EXPECT_TRUE(m_frame.timer_running());
        // Re-enables the link in case the guard disabled it, so the next case starts from a usable
        // link.
        m_conn->Enable(true);
    }
}

TEST_F(TcpLinkTest, UnsolicitedTelegramsReachEveryReceiveCallbackInSlotOrder)
{
    connect();
    m_conn->SetMode(devlink::kModeAsyncAll);
    // The telegram comes from the device unasked; no request is pending.
    m_sim->inject("0042SYS-WARNING hot");
    // One telegram reaches two callbacks, so two entries are awaited.
    ASSERT_TRUE(waitUntil([&] { return rec().order.size() >= 2; }));
    const std::string text = framed("0042SYS-WARNING hot").str();
    // Slot A is expected before slot B, and each gets the telegram with its framing bytes.
    EXPECT_EQ(rec().order, (std::vector<std::string>{"A:" + text, "B:" + text}));
}

TEST_F(TcpLinkTest, ZeroBytesInsideAReceiveAreKept)
{
    connect();
    m_conn->SetMode(devlink::kModeAsyncAll);
    // The length is given, since the literal alone would end at the zero byte.
    m_sim->inject(std::string("A\0B", 3));
    ASSERT_TRUE(waitUntil([&] { return !rec().telegrams().empty(); }));
    // The literal is split after "\x02" because the A that follows is a hex digit and would
    // otherwise become part of the escape.
    EXPECT_EQ(rec().telegrams()[0], GwString(std::string("\x02" "A\0B\x03", 5)));
}

TEST_F(TcpLinkTest, OverlongFramedTelegramIsReportedAndNotHandedOn)
{
    connect();
    // 1200 bytes exceed what the link takes as one framed telegram.
    m_sim->inject(std::string(1200, 'x'));
    EXPECT_EQ(m_conn->ReadFramed(), "");
    ASSERT_EQ(rec().errors.size(), 1u);
    EXPECT_EQ(rec().errors[0], devlink::kDumpOverflow);
    EXPECT_TRUE(rec().telegrams().empty());
    // The link stays usable.
    EXPECT_TRUE(conn().IsConnected());
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "11");
}

TEST_F(TcpLinkTest, StopByteBeforeAnyStartHandsOnWhatCameBefore)
{
    // With start byte 0x00, the device's telegram ends in a stop byte with no start byte before
    // it.
    connect(true, 0x00);  // the device sends no start byte
    m_sim->inject("AB");
    EXPECT_EQ(m_conn->ReadFramed(), "AB");
    // The dispatched telegram still has the same form as framed("AB").
    EXPECT_EQ(rec().telegrams(), std::vector<GwString>{framed("AB")});
}

TEST_F(TcpLinkTest, DeviceClosingTheLinkIsAReceiveErrorAndClosesTheSocket)
{
    connect();
    // The device closes the link after one telegram, so the request's reply never comes.
    m_sim->dropLinkAfter(1);
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "");
    ASSERT_FALSE(rec().errors.empty());
    EXPECT_EQ(rec().errors.back(), GwString("Receive error : Connection closed by server"));
    EXPECT_FALSE(conn().IsConnected());
    // Later requests do nothing until the next Initialise.
    rec().clear();
    m_conn->WriteFramed("11");
    EXPECT_TRUE(rec().sent.empty());
    // Initialise on the same address brings the link back, and requests work again.
    ASSERT_TRUE(m_conn->Initialise(GwString("127.0.0.1:") + GwString::number(m_sim->tcpPort())));
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "11");
}

// A caller that may connect again holds the link's reports back: they come when its scope ends,
// unless it dropped them, and the scope says whether the device closed the link.
TEST_F(TcpLinkTest, HeldReportsComeAtTheEndOfTheScopeAndSayWhetherTheDeviceClosed)
{
    connect();
    const GwString address = GwString("127.0.0.1:") + GwString::number(m_sim->tcpPort());
    const GwString closed("Receive error : Connection closed by server");
    {
        // The hold keeps the link's error reports back until the scope ends, and records whether
        // the device closed the link.
        CDevConnection::ErrorHold held(m_conn.get());
        m_sim->dropLinkAfter(1);
        EXPECT_EQ(m_conn->WriteReadFramed("11"), "");
        EXPECT_TRUE(held.PeerClosed());
        EXPECT_EQ(rec().errors, std::vector<GwString>{});
    }
    EXPECT_EQ(rec().errors, std::vector<GwString>{closed});
    // A write on the closed link does not go out, and the count of writes says so.
    const unsigned long long sent = m_conn->SentWrites();
    m_conn->WriteFramed("11");
    EXPECT_EQ(m_conn->SentWrites(), sent);
    ASSERT_TRUE(m_conn->Initialise(address));
    m_conn->WriteFramed("11");
    EXPECT_EQ(m_conn->SentWrites(), sent + 1);

    rec().clear();
    {
        CDevConnection::ErrorHold held(m_conn.get());
        m_sim->dropLinkAfter(1);
        m_conn->WriteReadFramed("11");
        // Dropping discards the held reports, so nothing comes out at the end of the scope.
        held.Drop();
    }
    EXPECT_EQ(rec().errors, std::vector<GwString>{});

    // A failure of the link's own is no close by the device.
    {
        CDevConnection::ErrorHold held(m_conn.get());
        // Port 0 is not accepted as an address, which is a failure of the link's own and not a
        // close by the device.
        EXPECT_FALSE(m_conn->Initialise("127.0.0.1:0"));
        EXPECT_FALSE(held.PeerClosed());
        EXPECT_FALSE(held.IsEmpty());
    }
    ASSERT_EQ(rec().errors.size(), 1u);
    EXPECT_TRUE(rec().errors[0].startsWith("Invalid IP address")) << rec().errors[0];

    // A connection deleted under the scope says nothing more.
    rec().clear();
    ASSERT_TRUE(m_conn->Initialise(address));
    {
        CDevConnection::ErrorHold held(m_conn.get());
        m_sim->dropLinkAfter(1);
        m_conn->WriteReadFramed("11");
        // The hold was given the raw pointer, so its scope ends after the connection is gone; no
        // report must come from it.
        m_conn.reset();
    }
    EXPECT_EQ(rec().errors, std::vector<GwString>{});
}

// A hand-written peer on a raw socket controls exactly which bytes wait in the link before the
// request.
TEST_F(TcpLinkTest, RequestHandsOnEverythingThatArrivedBeforeItAndReadsOnlyItsReply)
{
    int port = 0;
    const int listener = listenOnLoopback(port);
    ASSERT_GE(listener, 0);
    CDevConnectionPtr tcp(new CTCPIPConnection(&m_frame, &recordError, &DXPApplication::DispatchReceive_CB,
                                               &DXPApplication::DispatchSend_CB));
    tcp->SetFramed(true);
    ASSERT_TRUE(tcp->Initialise(GwString("127.0.0.1:") + GwString::number(port)));
    tcp->SetMode(devlink::kModeSynchron);
    const int device = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(device, 0);
    // Bounds the answering thread's recv to 5 s, so join cannot hang if no request arrives.
    const timeval bound{5, 0};
    ::setsockopt(device, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);

    // Unsolicited telegrams, more than one receive takes, wait in the link when the request starts.
    const std::string waiting = "\x02" + std::string(10000, 'x') + "\x03\x02" "OLD\x03";
    ASSERT_EQ(::send(device, waiting.data(), waiting.size(), 0), static_cast<ssize_t>(waiting.size()));
    // Waiting until the link's side has acknowledged everything makes sure all these bytes are
    // queued in the link before the request is sent.
    ASSERT_TRUE(waitUntil([&] { return allTaken(device); }));
    std::thread answer([device] {
        char request[16];
        // MSG_NOSIGNAL keeps the process from getting SIGPIPE if the link has already gone.
        if (::recv(device, request, sizeof request, 0) > 0)
            ::send(device, "\x02" "11\x03", 4, MSG_NOSIGNAL);
    });

    const GwString reply = tcp->WriteReadFramed("11");
    answer.join();
    EXPECT_EQ(reply, "11");
    std::string handedOn;
    // The received texts are concatenated in order; they must equal every byte the device sent,
    // 10007 + 4 = 10011, with nothing dropped or repeated.
    for (const GwString& text : rec().received)
        handedOn += text.str();
    const std::string expected = waiting + "\x02" "11\x03";
    // The sizes are compared on their own, so a failure shows two lengths instead of printing 10
    // kB strings.
    EXPECT_EQ(handedOn.size(), expected.size());
    EXPECT_TRUE(handedOn == expected) << "what was handed on differs from what the device sent";
    tcp.reset();
    ::close(device);
    ::close(listener);
}

TEST_F(TcpLinkTest, UnframedRequestSendsAndReadsWithoutFramingBytes)
{
    // Unframed mode on both sides: no start or stop bytes travel.
    connect(false);
    GwString data = "11";
    // PackData leaves the text unchanged when the link is unframed.
    EXPECT_EQ(m_conn->PackData(data), "11");
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "11");
    EXPECT_EQ(rec().sent, std::vector<GwString>{"11"});
    EXPECT_EQ(m_sim->receivedTelegrams(), std::vector<std::string>{"11"});
}

TEST_F(TcpLinkTest, BinaryReadOfNothingReturnsAtOnce)
{
    connect();
    std::uint8_t buffer[4] = {};
    // A count of zero returns 0 without waiting for data.
    EXPECT_EQ(m_conn->ReadBinary(buffer, 0), 0);
    m_sim->inject("AB");
    EXPECT_EQ(m_conn->ReadBinary(buffer, 4), 4);
    // The binary read gets the raw bytes, framing included, so the framed "AB" fills all 4 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "\x02" "AB\x03");
}

TEST_F(TcpLinkTest, ConnectFailsForRefusalAndForUnreadableAddresses)
{
    startSim(true);
    // Null dispatch callbacks: only errors are recorded.
    CDevConnectionPtr tcp(new CTCPIPConnection(&m_frame, &recordError, nullptr, nullptr));
    // A refused connect fails without an error report, unlike the bad addresses below, which each
    // give exactly one.
    EXPECT_FALSE(tcp->Initialise(GwString("127.0.0.1:") + GwString::number(closedPort())));
    EXPECT_TRUE(rec().errors.empty());
    // Octet above 255, a host name, port 0, port above 65535, a port with letters, and an empty
    // string.
    for (const char* bad : {"999.1.1.1:2111", "localhost:2111", "127.0.0.1:0", "127.0.0.1:99999", "127.0.0.1:12ab", ""}) {
        rec().clear();
        EXPECT_FALSE(tcp->Initialise(bad)) << bad;
        EXPECT_EQ(rec().errors.size(), 1u) << bad;
        EXPECT_FALSE(static_cast<CTCPIPConnection&>(*tcp).IsConnected());
    }
}

TEST_F(TcpLinkTest, SendToAPeerThatStopsReadingEndsAndIsReported)
{
    // A peer on loopback that accepts and then never reads.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    // recordSend as the send callback means a write that went out would show in rec().sent.
    CDevConnectionPtr tcp(new CTCPIPConnection(&m_frame, &recordError, nullptr, &recordSend));
    ASSERT_TRUE(tcp->Initialise(GwString("127.0.0.1:") + GwString::number(ntohs(address.sin_port))));
    // 64 MiB, i.e. 67108864 bytes, is more than the socket buffers take while the peer reads
    // nothing, so the send cannot finish.
    const std::string huge(64 * 1024 * 1024, 'x');
    tcp->Write(GwString(huge));
    ASSERT_FALSE(rec().errors.empty());
    EXPECT_TRUE(rec().errors.back().startsWith(devlink::kTcpTooLittle)) << rec().errors.back();
    EXPECT_TRUE(rec().sent.empty());
    EXPECT_FALSE(static_cast<CTCPIPConnection&>(*tcp).IsConnected());
    ::close(listener);
}

TEST_F(TcpLinkTest, SocketErrorTexts)
{
    // EMSGSIZE (90 here) and 10050 have no text of their own and fall back to the number.
    const std::pair<int, const char*> cases[] = {
        {EADDRNOTAVAIL, "Server address is not available"},
        {ECONNABORTED, "Connection aborted"},
        {ECONNRESET, "Connection closed by server"},
        {ETIMEDOUT, "Connection timeout. Server did not respond"},
        {ECONNREFUSED, "Server refused connection"},
        {EMSGSIZE, "Unknown winsock error: 90"},
        {10050, "Unknown winsock error: 10050"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(CTCPIPConnection::TranslateWSAError(code), text) << code;
}

TEST_F(TcpLinkTest, LocalAddressesIncludeLoopback)
{
    DynGwStringPtrArray addresses;
    DynGwStringPtrArray* list = &addresses;
    // The count of addresses found is returned, and the list gets them; loopback must be among
    // them.
    EXPECT_GE(CTCPIPConnection::DetectLocalIP(list), 1);
    EXPECT_GE(addresses.find("127.0.0.1"), 0);
    DynGwStringPtrArray* none = nullptr;
    // With no list, the count is 0.
    EXPECT_EQ(CTCPIPConnection::DetectLocalIP(none), 0);
}

TEST_F(TcpLinkTest, DumpFileHoldsTheTrafficInTheUserDataFolder)
{
    QTemporaryDir data;
    // Pointing XDG_DATA_HOME at the temporary folder puts DumpFilePath inside it;
    // applySettings(true) turns the dump on.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    applySettings(true);
    connect();
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "11");
    m_sim->dropLinkAfter(1);
    m_conn->WriteReadFramed("11");
    // The connection is deleted and the setting switched off before the file is read.
    m_conn.reset();
    applySettings(false);

    const GwString path = CDevConnection::DumpFilePath();
    EXPECT_TRUE(path.startsWith(GwString::fromQString(data.path())));
    QFile file(path.toQString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // ">>" marks bytes sent and "<<" bytes received. The second request's reply never comes, so it
    // has only a ">>" line, followed by the error line.
    const QByteArray expected = QByteArray("Communication PC<->Device\n") + ">>\x02" "11\x03\n" + "<<\x02" "11\x03\n"
        + ">>\x02" "11\x03\n" + "Error: Receive error : Connection closed by server\n";
    EXPECT_EQ(file.readAll(), expected);
    qunsetenv("XDG_DATA_HOME");
}

TEST_F(TcpLinkTest, DumpFileIsNeverWrittenThroughALink)
{
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const QString folder = data.path() + QStringLiteral("/Norv AG/DXPSetup");
    // The dump folder is made first so that QFile::link can place a symbolic link at DumpFilePath.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString victim = data.filePath(QStringLiteral("victim.txt"));
    QFile target(victim);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("keep");
    target.close();
    ASSERT_TRUE(QFile::link(victim, CDevConnection::DumpFilePath().toQString()));

    applySettings(true);
    connect();
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "11");
    m_conn.reset();
    applySettings(false);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    // The file the link points to keeps its content after traffic with the dump turned on.
    EXPECT_EQ(target.readAll(), "keep");
    qunsetenv("XDG_DATA_HOME");
}

TEST_F(TcpLinkTest, DumpFileIsNotWrittenWhenTheSettingIsOff)
{
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    // applySettings is not called here, so dumping stays off.
    connect();
    EXPECT_EQ(m_conn->WriteReadFramed("11"), "11");
    EXPECT_FALSE(QFile::exists(CDevConnection::DumpFilePath().toQString()));
    qunsetenv("XDG_DATA_HOME");
}
