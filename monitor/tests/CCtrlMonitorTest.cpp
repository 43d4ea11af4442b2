// The observer beside a terminal: both see the traffic, the observer in token form and in its own
// colours, without ever becoming the active monitor; deleted, it is forgotten.
#include "MonitorFixture.h"
#include "platform/testing/TestPaths.h"

namespace {

class CCtrlMonitorTest : public MonitorTest {};

TEST_F(CCtrlMonitorTest, ObserverAndTerminalBothSeeTheTraffic)
{
    auto observer =
        std::make_unique<CCtrlMonitor>("CommunicationMonitor", testpaths::Join(DXP_SOURCE_DIR, "/data/dxpdll.cgw"),
                                       g_MonitorTestFuncDesc, m_pFrame.get(), nullptr, &m_app);
    PlainMonitor terminal(&m_app, "MonitorA", testpaths::Join(DXP_SOURCE_DIR, "/monitor/tests/data/monitors.cgw"));
    EXPECT_EQ(CMonitor::Observer(), observer.get());
    EXPECT_EQ(observer->DisplayFlag(), 1);
    ASSERT_NE(observer->List(), nullptr);

    observer->dialog()->show();  // the show callback of its dialog
    terminal.OnShow(nullptr, nullptr, GwUD());
    EXPECT_EQ(CMonitor::ActiveMonitor(), &terminal);
    EXPECT_EQ(gb_InitMgr->ShowObserver(), 1);

    DXPApplication::DispatchSend_CB("\x02" "3?LK\x03");
    DXPApplication::DispatchReceive_CB("\x02" "3LK|1\x03\r\n");
    EXPECT_EQ(rows(observer->List()), (std::vector<GwString>{"To|\xAB" "STX\xBB" "3?LK\xAB" "ETX\xBB",
                                                            "From|\xAB" "STX\xBB" "3LK\xAB" "7Ch\xBB" "1\xAB" "ETX\xBB\xAB"
                                                            "CR\xBB\xAB" "LF\xBB"}));
    EXPECT_EQ(rows(terminal.List()), (std::vector<GwString>{"To|\x02" "3?LK\x03", "From|\x02" "3LK\xAB" "7Ch\xBB" "1\x03"}));
    GwPixel background = 0;
    GwPixel foreground = 0;
    ASSERT_TRUE(observer->List()->row_background(1, &background));
    ASSERT_TRUE(observer->List()->row_foreground(1, &foreground));
    EXPECT_EQ(background, GwCore::rgb(255, 255, 224));
    EXPECT_EQ(foreground, GwCore::rgb(0, 0, 255));

    // Hidden while the main window is hidden (the program ends): still noted as open.
    m_pFrame->hide();
    observer->dialog()->hide();
    EXPECT_EQ(gb_InitMgr->ShowObserver(), 1);
    DXPApplication::DispatchSend_CB("x");
    EXPECT_EQ(observer->List()->item_count(), 2);

    observer->dialog()->show();
    observer.reset();
    EXPECT_EQ(CMonitor::Observer(), nullptr);
    EXPECT_EQ(DXPApplication::DispatchSend_CB("y"), 1);  // the terminal's callback only
    EXPECT_EQ(terminal.List()->item_count(), 4);
}

// Shown at its stored place and size; a window the user resizes takes its list along.
TEST_F(CCtrlMonitorTest, TheListFillsTheWindowAtItsStoredSize)
{
    gb_InitMgr->SetObsMonRect({30, 40, 400, 250});
    CCtrlMonitor observer("CommunicationMonitor", testpaths::Join(DXP_SOURCE_DIR, "/data/dxpdll.cgw"),
                          g_MonitorTestFuncDesc, m_pFrame.get(), nullptr, &m_app);
    observer.dialog()->show();
    int x = 0;
    int y = 0;
    observer.dialog()->position(&x, &y);
    EXPECT_EQ(GwRectangle({x, y, 0, 0}), GwRectangle({30, 40, 0, 0}));
    EXPECT_EQ(observer.child("main_cont")->rectangle(), GwRectangle({0, 0, 400, 250}));
    EXPECT_EQ(observer.List()->rectangle(), GwRectangle({6, 6, 388, 206}));
    for (int i = 0; i < 12; ++i)
        observer.WriteInMCSL(CMonitor::HexStr2TokenStr(GwString("\x02" "3LK" + std::to_string(i) + "\x03\r\n")), i % 2);
    EXPECT_TRUE(GwTest::grab(observer.dialog(), GwString(testpaths::Join(DXP_BINARY_DIR, "/monitor/observer.png"))));

    observer.dialog()->resize(600, 400);
    observer.dialog()->fire(GwCB_RESIZE);  // as the window system reports the user's resize
    EXPECT_EQ(observer.List()->rectangle(), GwRectangle({6, 6, 588, 356}));
    EXPECT_EQ(observer.child("LOGFILE")->rectangle().y, 400 - 38 + 8);
}

}  // namespace
