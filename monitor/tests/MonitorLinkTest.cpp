// A monitor on a real link to the simulated device: typed tokens go out through the application's
// current connection (the monitor keeps none of its own), the answer comes back as a row, and
// hiding the monitor leaves the connection dispatching every telegram.
#include "MonitorFixture.h"

#include "devicelink/CTCPIPConnection.h"
#include "devicelink/LinkConstants.h"
#include "devicelink/tests/LinkTestSupport.h"

namespace {

class MonitorLinkTest : public MonitorTest {
protected:
    MonitorLinkTest() : MonitorTest(false) {}
};

TEST_F(MonitorLinkTest, TypedTokensReachTheDeviceThroughTheCurrentConnection)
{
    sim::SimServerOptions options;
    options.tcpFramed = true;
    std::unique_ptr<sim::SimServer> device = linktest::makeSim(options);
    ASSERT_TRUE(device);
    std::string error;
    ASSERT_TRUE(device->listenTcp("127.0.0.1", 0, error)) << error;
    ASSERT_TRUE(device->start());
    CDevConnectionPtr connection(new CTCPIPConnection(m_pFrame.get(), &linktest::recordError,
                                                      &DXPApplication::DispatchReceive_CB,
                                                      &DXPApplication::DispatchSend_CB));
    connection->Enable(true);
    ASSERT_TRUE(connection->Initialise(GwString("127.0.0.1:") + GwString::number(device->tcpPort())));
    connection->SetMode(devlink::kModeAsyncFramed);
    ASSERT_EQ(DXPApplication::Connection(), connection.get());

    PlainMonitor terminal(&m_app);
    terminal.OnShow(nullptr, nullptr, GwUD());
    bool ok = false;
    terminal.Write(CMonitor::TokenStr2HexStr("\xAB" "STX\xBB" "13\xAB" "ETX\xBB", &ok));
    ASSERT_TRUE(ok);
    ASSERT_TRUE(device->waitForTelegrams(1, std::chrono::seconds(10)));
    EXPECT_EQ(device->receivedTelegrams(), std::vector<std::string>{"13"});
    ASSERT_TRUE(linktest::waitUntil([&] { return terminal.List()->item_count() >= 2; }));
    // The device confirms the mode change by repeating it.
    EXPECT_EQ(rows(terminal.List()), (std::vector<GwString>{"To|\x02" "13\x03", "From|\x02" "13\x03"}));

    terminal.OnHide(nullptr, nullptr, GwUD());
    EXPECT_EQ(connection->GetMode(), devlink::kModeAsyncAll);
    connection.reset();
    terminal.Write("nowhere");  // no connection left: nothing to send to, nothing breaks
}

}  // namespace
