// The connection base: framing, modes and the frame's timer, the request time-out on the kit's
// manual clock, the current connection, and deletion while a request is on the stack.
#include "devicelink/CDevConnection.h"

#include "devicelink/CTCPIPConnection.h"
#include "devicelink/LinkConstants.h"
#include "devicelink/tests/LinkTestSupport.h"
#include "kit/GwTest.h"

#include <QTimer>

#include <deque>

using namespace linktest;

namespace {

// A link without a line: it counts polls, answers probes from a script and can sit in a request.
class FakeConnection : public CDevConnection {
public:
    // `destroyed`, if given, is set when the object is finally freed. This lets tests see deferred
    // deletion.
    FakeConnection(GwCore* frame, bool* destroyed = nullptr)
        : CDevConnection(frame, &recordError, &recordReceiveA, &recordSend), m_pDestroyed(destroyed)
    {
    }

    bool Construct() override { return true; }
    // Each call counts one probe and takes the next scripted answer. Once the script is empty it
    // returns true. In the time-out test a false answer makes the request wait a further 250 ms.
    bool TryReRead() override
    {
        ++probes;
        if (probeAnswers.empty())
            return true;
        const bool answer = probeAnswers.front();
        probeAnswers.pop_front();
        return answer;
    }
    bool Initialise(const GwString&) override { return true; }
    // Counts each poll tick and reports one item received.
    int AsyncReceive() override
    {
        ++polls;
        return 1;
    }
    GwString Read() override { return GwString(); }
    GwString ReadFramed() override
    {
        RequestScope scope(*this);
        SynchronScope synchron(*this);
        // Returns empty when the scope is refused (for example after `Destroy`) or when
        // synchronous mode cannot be entered (for example without a frame).
        if (!scope || !synchron.active() || !StartRequestTimer())
            return GwString();
        // Spins the event loop until the time-out or a deletion ends the wait. Either way it
        // returns "done".
        while (!TimeoutReached())
            EmulateMultitask();
        return "done";
    }
    int ReadBinary(std::uint8_t*, int) override { return 0; }
    void Write(const GwString& text) override { CallSend_CB(text); }
    void WriteFramed(const GwString& text) override { Write(text); }
    GwString WriteReadFramed(const GwString& text) override
    {
        Write(text);
        return ReadFramed();
    }

    void ArmRequestTimer()
    {
        // Synchronous mode moves the frame timer to the request time-out handler before the timer
        // is started.
        SetMode(devlink::kModeSynchron);
        StartRequestTimer();
    }

    int polls = 0;
    int probes = 0;
    std::deque<bool> probeAnswers;

protected:
    // Protected, so the object can only be freed through `CDevConnection::Destroy`.
    ~FakeConnection() override
    {
        if (m_pDestroyed)
            *m_pDestroyed = true;
    }

private:
    bool* m_pDestroyed;
};

bool hasTimerCallback(GwCore& frame, GwCallbackFunc func)
{
    const GwCallback callback = frame.lookup_callback(GwCB_TIMER);
    // Compares only the function of the frame's timer callback, not its user data.
    return callback.func == func;
}

class ConnectionTest : public LinkTest {};

// The kit's manual clock: timers fire only when the test moves time on.
class ManualClockTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        GwTest::enable();
    }
    void TearDown() override
    {
        GwTest::disable();
        LinkTest::TearDown();
    }
};

}  // namespace

TEST_F(ConnectionTest, TimeoutKeepsAll32Bits)
{
    CDevConnectionPtr conn(new FakeConnection(nullptr));
    CDevConnection::SetTimeout(1000);
    // `SetTimeout` returns the previous value. The last step checks that the full 32-bit maximum
    // is stored and read back unchanged.
    EXPECT_EQ(CDevConnection::SetTimeout(200000), 1000u);
    EXPECT_EQ(CDevConnection::Timeout(), 200000u);
    EXPECT_EQ(CDevConnection::SetTimeout(200000), 200000u);
    EXPECT_EQ(CDevConnection::SetTimeout(0xFFFFFFFFu), 200000u);
    EXPECT_EQ(CDevConnection::Timeout(), 0xFFFFFFFFu);
}

TEST_F(ConnectionTest, NewConnectionTakesTheStandardTimeoutAndDefaults)
{
    // The standard time-out set here (1234) is what a new connection installs as the shared
    // time-out.
    applySettings(false, 1234);
    CDevConnectionPtr conn(new FakeConnection(nullptr));
    EXPECT_EQ(CDevConnection::Timeout(), 1234u);
    EXPECT_EQ(conn->GetMode(), devlink::kModeAsyncAll);
    EXPECT_EQ(conn->GetState(), devlink::kStateDisabled);
    EXPECT_EQ(conn->Lookup(), 250);
    EXPECT_EQ(conn->ClientType(), 0);
    EXPECT_EQ(DXPApplication::Connection(), conn.get());
    EXPECT_EQ(CDevConnection::Current(), conn.get());
}

TEST_F(ConnectionTest, PackDataFramesAndAssignsBack)
{
    CDevConnectionPtr conn(new FakeConnection(nullptr));
    const struct {
        const char* data;
        std::uint8_t start;
        std::uint8_t stop;
        GwString expected;
    } cases[] = {
        {"3?AQ", 0x02, 0x03, GwString("\x02" "3?AQ\x03")},
        {"", 0x02, 0x03, GwString("\x02\x03")},
        {"11", 0x1B, 0x0D, GwString("\x1B" "11\r")},
    };
    for (const auto& c : cases) {
        conn->SetStartTx(c.start);
        conn->SetStopTx(c.stop);
        GwString data = c.data;
        // `PackData` frames the text in place and returns it. Empty data becomes just the start
        // and stop bytes.
        EXPECT_EQ(conn->PackData(data), c.expected) << c.data;
        EXPECT_EQ(data, c.expected) << c.data;
    }
}

TEST_F(ConnectionTest, WithoutAFrameTheModeStays)
{
    CDevConnectionPtr conn(new FakeConnection(nullptr));
    // Without a frame, `SetMode` returns the current mode and changes nothing.
    EXPECT_EQ(conn->SetMode(devlink::kModeSynchron), devlink::kModeAsyncAll);
    EXPECT_EQ(conn->GetMode(), devlink::kModeAsyncAll);
    EXPECT_EQ(conn->ReadFramed(), "");
}

TEST_F(ManualClockTest, ModesMoveTheFrameTimerBetweenPollAndRequestTimeout)
{
    CDevConnectionPtr conn(new FakeConnection(&m_frame));
    EXPECT_TRUE(m_frame.timer_running());
    EXPECT_EQ(m_frame.timer_period(), 250);
    EXPECT_TRUE(hasTimerCallback(m_frame, &CDevConnection::LookForData));

    EXPECT_EQ(conn->SetMode(devlink::kModeAsyncFramed), devlink::kModeAsyncAll);
    // Asking for the same mode again returns it and adds no second timer callback.
    EXPECT_EQ(conn->SetMode(devlink::kModeAsyncFramed), devlink::kModeAsyncFramed);
    EXPECT_EQ(m_frame.callbacks(GwCB_TIMER).size(), 1u);

    EXPECT_EQ(conn->SetMode(devlink::kModeSynchron), devlink::kModeAsyncFramed);
    EXPECT_FALSE(m_frame.timer_running());
    EXPECT_TRUE(hasTimerCallback(m_frame, &CDevConnection::TimeoutWhileRequest));
}

TEST_F(ManualClockTest, EveryPollTickReadsAndRearms)
{
    CDevConnectionPtr conn(new FakeConnection(&m_frame));
    auto& fake = static_cast<FakeConnection&>(*conn);
    GwTest::advance(249);
    EXPECT_EQ(fake.polls, 0);
    GwTest::advance(1);
    EXPECT_EQ(fake.polls, 1);
    GwTest::advance(750);
    // Ticks at 250, 500, 750 and 1000 ms give 4 polls, and the timer is re-armed after each one.
    EXPECT_EQ(fake.polls, 4);
    EXPECT_TRUE(m_frame.timer_running());
}

TEST_F(ManualClockTest, RequestTimeoutEndsExactlyAndWaitsOnWhileDataArrives)
{
    CDevConnectionPtr conn(new FakeConnection(&m_frame));
    auto& fake = static_cast<FakeConnection&>(*conn);
    CDevConnection::SetTimeout(200000);
    fake.ArmRequestTimer();
    GwTest::advance(199999);
    EXPECT_EQ(fake.probes, 0);
    EXPECT_FALSE(conn->TimeoutReached());
    // The probe caught something twice: the request waits on in steps of 250 ms.
    fake.probeAnswers = {false, false};
    // At 200000 ms the first probe answers false, and the wait moves on 250 ms. At 200250 the
    // second false comes. At 200500 the empty script gives true, so 3 probes have run and the
    // time-out is reached.
    GwTest::advance(1);
    EXPECT_EQ(fake.probes, 1);
    GwTest::advance(500);
    EXPECT_EQ(fake.probes, 3);
    EXPECT_TRUE(conn->TimeoutReached());
    EXPECT_FALSE(m_frame.timer_running());
}

TEST_F(ManualClockTest, DisablingEndsARequestAndStopsTheTimer)
{
    CDevConnectionPtr conn(new FakeConnection(&m_frame));
    conn->Enable(true);
    EXPECT_TRUE(conn->IsEnabled());
    static_cast<FakeConnection&>(*conn).ArmRequestTimer();
    // Disabling marks the request as timed out and stops the frame timer.
    conn->Enable(false);
    EXPECT_FALSE(conn->IsEnabled());
    EXPECT_TRUE(conn->TimeoutReached());
    EXPECT_FALSE(m_frame.timer_running());
}

TEST_F(ManualClockTest, OnlyTheCurrentConnectionClearsTheCurrentPointer)
{
    CDevConnection* older = new FakeConnection(&m_frame);
    CDevConnection* newer = new FakeConnection(&m_frame);
    EXPECT_EQ(CDevConnection::Current(), newer);
    // Destroying a connection that is not current leaves the current pointer, the application's
    // connection and the polling alone.
    CDevConnection::Destroy(older);
    EXPECT_EQ(CDevConnection::Current(), newer);
    EXPECT_EQ(DXPApplication::Connection(), newer);
    EXPECT_TRUE(m_frame.timer_running());
    GwTest::advance(250);
    EXPECT_EQ(static_cast<FakeConnection*>(newer)->polls, 1);
    CDevConnection::Destroy(newer);
    EXPECT_EQ(CDevConnection::Current(), nullptr);
    EXPECT_EQ(DXPApplication::Connection(), nullptr);
    // A tick that finds no connection leaves polling stopped.
    m_frame.start_timer(250);
    m_frame.add_callback(GwCB_TIMER, &CDevConnection::LookForData);
    GwTest::advance(250);
    EXPECT_FALSE(m_frame.timer_running());
}

TEST_F(ConnectionTest, ErrorsSetTheFlagAndReachTheErrorCallback)
{
    CDevConnectionPtr conn(new FakeConnection(nullptr));
    EXPECT_FALSE(conn->HasError());
    EXPECT_TRUE(conn->CallError_CB("broken"));
    EXPECT_TRUE(conn->HasError());
    EXPECT_EQ(rec().errors, std::vector<GwString>{"broken"});
    // Cleared callbacks make every `Call..._CB` return false.
    conn->SetWindow(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(conn->CallError_CB("unheard"));
    EXPECT_FALSE(conn->CallReceive_CB("x"));
    EXPECT_FALSE(conn->CallSend_CB("x"));
}

TEST_F(ConnectionTest, DeletedDuringARequestItIsClosedAtOnceAndFreedAfterwards)
{
    bool destroyed = false;
    CDevConnection* conn = new FakeConnection(&m_frame, &destroyed);
    CDevConnection::SetTimeout(5000);
    GwString reply;
    // The timer fires inside `ReadFramed`'s event loop and destroys the connection mid-request.
    // The connection is closed at once, but freeing waits until the request has returned.
    QTimer::singleShot(20, [conn] { CDevConnection::Destroy(conn); });
    reply = conn->WriteReadFramed("11");
    // The request ended early and returned normally; the object is still there for its caller.
    EXPECT_EQ(reply, "done");
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(conn->TimeoutReached());
    EXPECT_EQ(CDevConnection::Current(), nullptr);
    EXPECT_EQ(DXPApplication::Connection(), nullptr);
    // Further requests of the caller do nothing.
    rec().clear();
    EXPECT_EQ(conn->ReadFramed(), "");
    conn->Write("x");
    EXPECT_TRUE(rec().sent.empty());
    // Freeing happens later from the event loop.
    EXPECT_TRUE(waitUntil([&] { return destroyed; }));
}

namespace {

class ObservedTcp : public CTCPIPConnection {
public:
    // Receive and send go through the application's dispatchers, so they reach whichever
    // connection is current.
    ObservedTcp(GwCore* frame, bool* destroyed)
        : CTCPIPConnection(frame, &recordError, &DXPApplication::DispatchReceive_CB, &DXPApplication::DispatchSend_CB),
          m_pDestroyed(destroyed)
    {
    }

protected:
    ~ObservedTcp() override { *m_pDestroyed = true; }

private:
    bool* m_pDestroyed;
};

}  // namespace

TEST_F(ConnectionTest, KitTimerDeletesATcpConnectionWhileItWaitsForAReply)
{
    sim::SimServerOptions options;
    auto device = makeSim(options);
    ASSERT_TRUE(device);
    std::string error;
    ASSERT_TRUE(device->listenTcp("127.0.0.1", 0, error)) << error;
    ASSERT_TRUE(device->start());

    bool destroyed = false;
    auto* conn = new ObservedTcp(&m_frame, &destroyed);
    conn->SetFramed(true);
    ASSERT_TRUE(conn->Initialise(GwString("127.0.0.1:") + GwString::number(device->tcpPort())))
        << (rec().errors.empty() ? GwString() : rec().errors[0]);
    CDevConnection::SetTimeout(5000);
    // The device stays silent, so the request waits until the deletion ends it.
    device->failNext(sim::SimFault::Silent);

    // Another window's timer, as a dialog would have one, deletes the connection mid-request.
    GwCore other(GwKind::Frame, "OTHER");
    // The timer stops itself first so that it fires only once. It then destroys the connection
    // passed in as user data.
    other.add_callback(GwCB_TIMER, [](GwCore* w, GwEvent*, const GwUD& ud) {
        w->stop_timer();
        CDevConnection::Destroy(ud.pointer_as<CDevConnection>());
        return 1;
    }, GwUD(static_cast<void*>(conn)));
    other.start_timer(50);

    // The TCP link returns an empty reply when deleted mid-request, and it is not freed until
    // afterwards.
    EXPECT_EQ(conn->WriteReadFramed("11"), "");
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(waitUntil([&] { return destroyed; }));
}
