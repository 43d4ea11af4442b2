// The monitor base: rows of the list and their colours, the row limit, the dispatch to the active
// monitor, and the log file (format, UTF-8, reopening, errors, the window title).
#include "MonitorFixture.h"
#include "platform/testing/TestPaths.h"

#include <QProcess>

namespace {

class CMonitorTest : public MonitorTest {};

TEST_F(CMonitorTest, LinesBecomeRowsAndBarsShowAsTokens)
{
    PlainMonitor monitor(&m_app);
    ASSERT_NE(monitor.List(), nullptr);
    monitor.ReceivingFramed("first\r\nsecond|x\r\n");
    monitor.WriteInMCSL("3?LK|", 1);
    monitor.ReceivingFramed("");
    monitor.WriteInMCSL("a\r\nb\r\n", 1);
    EXPECT_EQ(rows(monitor.List()), (std::vector<GwString>{"From|first", " |second\xAB" "7Ch\xBBx", "To|3?LK\xAB" "7Ch\xBB",
                                                           "To|a", " |b"}));
    EXPECT_EQ(monitor.List()->item_text(1, 1), GwString("second\xAB" "7Ch\xBBx"));
    EXPECT_EQ(monitor.informed, (std::vector<GwString>{"first\r\nsecond|x\r\n", ""}));

    GwPixel background = 0;
    GwPixel foreground = 0;
    ASSERT_TRUE(monitor.List()->row_foreground(0, &foreground));
    EXPECT_EQ(foreground, GwCore::rgb(0, 0, 255));
    ASSERT_TRUE(monitor.List()->row_foreground(2, &foreground));
    ASSERT_TRUE(monitor.List()->row_background(2, &background));
    EXPECT_EQ(foreground, GwCore::rgb(0, 0, 0));
    EXPECT_EQ(background, GwCore::rgb(255, 255, 255));
}

TEST_F(CMonitorTest, TheRowOverTwoHundredDropsTheThirtyOldest)
{
    PlainMonitor monitor(&m_app);
    for (int i = 0; i < 200; ++i)
        monitor.WriteInMCSL(GwString::number(i), i % 2);
    ASSERT_EQ(monitor.List()->item_count(), 200);
    monitor.WriteInMCSL("200", 1);
    EXPECT_EQ(monitor.List()->item_count(), 171);
    EXPECT_EQ(monitor.List()->item_text(0), GwString("From|30"));
    EXPECT_EQ(monitor.List()->item_text(170), GwString("To|200"));
    // The colours moved with their rows.
    GwPixel foreground = 0;
    ASSERT_TRUE(monitor.List()->row_foreground(0, &foreground));
    EXPECT_EQ(foreground, GwCore::rgb(0, 0, 255));
    ASSERT_TRUE(monitor.List()->row_foreground(1, &foreground));
    EXPECT_EQ(foreground, GwCore::rgb(0, 0, 0));
}

// Traffic goes to the monitor shown last among those still shown; hiding or deleting one hands it
// back, and nothing points at a deleted monitor (the address sanitizer watches).
TEST_F(CMonitorTest, TheLastShownMonitorReceivesTheTraffic)
{
    const char* file = testpaths::Join(DXP_SOURCE_DIR, "/monitor/tests/data/monitors.cgw");
    PlainMonitor first(&m_app, "MonitorA", file);
    auto second = std::make_unique<PlainMonitor>(&m_app, "MonitorB", file);
    EXPECT_EQ(CMonitor::ActiveMonitor(), nullptr);
    EXPECT_EQ(DXPApplication::DispatchReceive_CB("lost"), 0);

    first.OnShow(nullptr, nullptr, GwUD());
    EXPECT_TRUE(first.dialog()->timer_running());
    second->OnShow(nullptr, nullptr, GwUD());
    DXPApplication::DispatchReceive_CB("a");
    DXPApplication::DispatchSend_CB("b");
    EXPECT_EQ(rows(second->List()), (std::vector<GwString>{"From|a", "To|b"}));
    EXPECT_EQ(first.List()->item_count(), 0);

    second.reset();
    EXPECT_EQ(CMonitor::ActiveMonitor(), &first);
    DXPApplication::DispatchReceive_CB("c");
    EXPECT_EQ(rows(first.List()), (std::vector<GwString>{"From|c"}));

    first.OnHide(nullptr, nullptr, GwUD());
    EXPECT_EQ(CMonitor::ActiveMonitor(), nullptr);
    EXPECT_EQ(DXPApplication::DispatchReceive_CB("d"), 0);
}

TEST_F(CMonitorTest, TheLogHoldsDirectionsAndIsUtf8)
{
    PlainMonitor monitor(&m_app);
    const GwString log = path("traffic.log");
    GwTest::queue_file(log);
    monitor.dialog()->set_title("Terminal 2");
    ASSERT_EQ(monitor.OpenLogfile(), 1);
    EXPECT_EQ(monitor.dialog()->title(), "Terminal 2 [" + log + "]");
    ASSERT_EQ(GwTest::file_selectors().size(), 1u);
    EXPECT_EQ(GwTest::file_selectors()[0].title, ErrorHandler::warning(45));
    monitor.WriteInMCSL("3?LK|", 1);
    monitor.ReceivingFramed("\xAB" "STX\xBB" "ok\n");
    monitor.ReceivingFramed("two");
    monitor.CloseLogfile();
    EXPECT_EQ(monitor.dialog()->title(), GwString("Terminal 2"));
    EXPECT_EQ(gb_InitMgr->GetLogFilePath(), GwString(m_dir.path().toStdString()));

    const std::string text = readFile(log);
    const std::string body = text.substr(text.find('\n') + 1);
    EXPECT_EQ(body.substr(0, body.find("\n@LogOff")),
              " PC --> 3?LK|\n --> PC \xC2\xAB" "STX\xC2\xBB" "ok\n --> PC two\n");

    // Reopened, the same file gains a second opening line; only received texts when so set.
    gb_InitMgr->SetLogOnlyReceive(true);
    GwTest::queue_file(log);
    ASSERT_EQ(monitor.OpenLogfile(), 1);
    monitor.WriteInMCSL("sent", 1);
    monitor.ReceivingFramed("answer");
    monitor.CloseLogfile();
    const std::string again = readFile(log);
    EXPECT_EQ(again.substr(text.size()).find("@LogOn = "), 0u);
    EXPECT_NE(again.find("\nanswer\n"), std::string::npos);
    EXPECT_EQ(again.find("sent"), std::string::npos);

    // Python reads the times back with the formats of the opening and closing lines.
    QProcess python;
    python.start("/usr/bin/python3", {"-c", R"(
import sys, datetime
n = 0
for line in open(sys.argv[1], encoding='utf-8'):
    if line.startswith('@LogOn = '):
        datetime.datetime.strptime(line[len('@LogOn = '):].split(' \t')[0], '%d.%m.%Y  %H:%M:%S'); n += 1
        assert line.rstrip('\n').endswith(' \tDXPMain V 5.2'), line
    elif line.startswith('@LogOff = '):
        datetime.datetime.strptime(line[len('@LogOff = '):].rstrip('\n'), '%d.%m.%Y %H:%M:%S'); n += 1
print(n)
)", QString::fromStdString(log.str())});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.readAllStandardError(), QByteArray());
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("4"));
}

// The toggle opens and closes the log; a cancelled selector or a file that cannot be opened leaves
// the toggle off and nothing open, the latter with error 4 and the path.
TEST_F(CMonitorTest, TheToggleFollowsWhetherALogIsOpen)
{
    PlainMonitor monitor(&m_app);
    GwCore* toggle = monitor.child("LOGFILE");
    ASSERT_NE(toggle, nullptr);
    const GwString title = monitor.dialog()->title();

    GwTest::queue_file_cancel();
    GwTest::toggle(toggle, true);
    EXPECT_EQ(toggle->value(), 0);
    EXPECT_FALSE(monitor.IsLogOpen());

    const GwString unwritable = path("no/such/folder/x.log");
    GwTest::queue_file(unwritable);
    GwTest::toggle(toggle, true);
    EXPECT_EQ(toggle->value(), 0);
    EXPECT_FALSE(monitor.IsLogOpen());
    ASSERT_FALSE(GwTest::boxes().empty());
    EXPECT_EQ(GwTest::boxes().back().text, ErrorHandler::error_msg(4, 1) + unwritable);
    EXPECT_EQ(monitor.dialog()->title(), title);

    GwTest::queue_file(path("ok.log"));
    GwTest::toggle(toggle, true);
    EXPECT_EQ(toggle->value(), 1);
    EXPECT_TRUE(monitor.IsLogOpen());
    GwTest::toggle(toggle, false);
    EXPECT_FALSE(monitor.IsLogOpen());
    EXPECT_EQ(monitor.dialog()->title(), title);
}

}  // namespace
