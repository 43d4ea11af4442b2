// The communication observer in the main program against the simulated device: opened from the
// menu it shows every telegram of an upload in token form, in order; closed by the user it stores
// its place and "ShowObserver" 0; left open when the program ends it opens again at the next start,
// at its place.

#include "AppFixture.h"
#include "platform/testing/TestPaths.h"

#include "app/FrameToolWindows.h"
#include "monitor/CCtrlMonitor.h"
#include "sim/SimDevice.h"

#include <QCoreApplication>
#include <QTreeWidget>

using namespace apptest;

namespace {

class CommunicationMonitorTest : public DeviceAppTest {
protected:
    GwCore* observerList() const
    {
        CCtrlMonitor* observer = m_frame->ToolWindows()->CtrlMonitor();
        return observer ? observer->List() : nullptr;
    }
};

TEST_F(CommunicationMonitorTest, UploadTrafficShowsInTokenForm)
{
    startDevice();
    writeIni({});
    startProgram();
    EXPECT_EQ(m_frame->ToolWindows()->CtrlMonitor(), nullptr);
    ASSERT_TRUE(GwTest::click(child("CTRL_MONITOR")));
    ASSERT_NE(observerList(), nullptr);
    EXPECT_TRUE(m_frame->ToolWindows()->CtrlMonitor()->dialog()->is_visible());
    EXPECT_EQ(child("CTRL_MONITOR")->value(), 1);

    const size_t before = telegrams().size();
    ASSERT_TRUE(doc()->IdentifyConnectedDevice());
    ASSERT_TRUE(doc()->Upload());
    const std::vector<std::string> all = telegrams();
    const std::vector<std::string> requests(all.begin() + static_cast<long>(before), all.end());
    ASSERT_GT(requests.size(), 5u);

    // A second device of the family answers the same requests: the replies the observer must show.
    sim::SimDeviceConfig config;
    std::string error;
    ASSERT_TRUE(sim::SimDeviceConfig::forFamily("DXP73x", testpaths::Join(DXP_SOURCE_DIR, "/data"), config, error))
        << error;
    std::unique_ptr<sim::SimDevice> twin = sim::SimDevice::create(config, error);
    ASSERT_TRUE(twin) << error;
    // Printable characters stand as they are, blanks as «SPC», "|" as «7Ch» (the column separator).
    const auto row = [](const char* direction, const std::string& text) {
        std::string shown = std::string(direction) + "\xAB" "STX\xBB";
        for (const char c : text) {
            EXPECT_TRUE(c >= 0x20 && c < 0x7F) << text;
            shown += c == ' ' ? "\xAB" "SPC\xBB" : c == '|' ? "\xAB" "7Ch\xBB" : std::string(1, c);
        }
        return GwString(shown + "\xAB" "ETX\xBB");
    };
    std::vector<GwString> expected;
    for (const std::string& request : requests) {
        expected.push_back(row("To|", request));
        for (const std::string& reply : twin->handle(request).replies)
            expected.push_back(row("From|", reply));
    }
    GwCore* list = observerList();
    std::vector<GwString> shown;
    for (int i = 0; i < list->item_count(); ++i)
        shown.push_back(list->item_text(i));
    // The list keeps the latest rows only.
    ASSERT_LE(shown.size(), expected.size());
    EXPECT_EQ(shown, std::vector<GwString>(expected.end() - static_cast<long>(shown.size()), expected.end()));
    EXPECT_GT(shown.size(), 10u);
}

// Closed by the user, the observer notes its place and that it is closed; opened again it comes
// back there. The values are read back by Python's own ini reader (numbers as "dword:" and hex).
TEST_F(CommunicationMonitorTest, ClosingStoresThePlaceAndReopeningRestoresIt)
{
    writeIni({});
    startProgram();
    GwCore* menu = child("CTRL_MONITOR");
    ASSERT_TRUE(GwTest::click(menu));
    CCtrlMonitor* observer = m_frame->ToolWindows()->CtrlMonitor();
    ASSERT_NE(observer, nullptr);
    EXPECT_EQ(gb_InitMgr->ShowObserver(), 1);
    observer->dialog()->move(123, 77);
    observer->child("main_cont")->resize(410, 260);

    ASSERT_TRUE(GwTest::close(observer->dialog()));
    EXPECT_FALSE(observer->dialog()->is_visible());
    EXPECT_EQ(menu->value(), 0);
    EXPECT_EQ(readByConfigparser(gb_InitMgr->settings_file(), "Settings",
                                 "ShowObserver,ObsMonXPos,ObsMonYPos,ObsMonWidth,ObsMonHeight"),
              "ShowObserver=dword:00000000;ObsMonXPos=dword:0000007b;ObsMonYPos=dword:0000004d;"
              "ObsMonWidth=dword:0000019a;ObsMonHeight=dword:00000104");

    observer->dialog()->move(0, 0);
    ASSERT_TRUE(GwTest::click(menu));
    EXPECT_EQ(m_frame->ToolWindows()->CtrlMonitor(), observer);  // the same window again
    EXPECT_TRUE(observer->dialog()->is_visible());
    int x = 0;
    int y = 0;
    observer->dialog()->position(&x, &y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 77);
    EXPECT_EQ(menu->value(), 1);

    // The menu toggle closes it again.
    ASSERT_TRUE(GwTest::click(menu));
    EXPECT_FALSE(observer->dialog()->is_visible());
    EXPECT_EQ(gb_InitMgr->ShowObserver(), 0);
}

// Opened for the first time, the observer shows a telegram line of 80 characters whole and opens
// over the main window, not at the screen's corner.
TEST_F(CommunicationMonitorTest, FirstOpeningShowsATelegramLineOfEightyCharacters)
{
    writeIni({});
    startProgram();
    ASSERT_TRUE(GwTest::click(child("CTRL_MONITOR")));
    auto* list = qobject_cast<QTreeWidget*>(observerList()->widget());
    ASSERT_NE(list, nullptr);
    QCoreApplication::processEvents();
    const int telegramWidth = list->viewport()->width() - list->columnWidth(0);
    EXPECT_GE(telegramWidth, list->fontMetrics().horizontalAdvance(QString(80, QLatin1Char('0'))));
    int x = 0;
    int y = 0;
    m_frame->ToolWindows()->CtrlMonitor()->dialog()->position(&x, &y);
    EXPECT_GT(x, 0);
    EXPECT_GT(y, 0);
}

// Open when the program ends, the observer opens again at the next start, at its place.
TEST_F(CommunicationMonitorTest, AnObserverOpenAtTheEndOpensAtTheNextStart)
{
    writeIni({});
    startProgram();
    ASSERT_TRUE(GwTest::click(child("CTRL_MONITOR")));
    m_frame->ToolWindows()->CtrlMonitor()->dialog()->move(140, 90);
    m_frame->CloseWithoutQuestions();
    EXPECT_EQ(readByConfigparser(gb_InitMgr->settings_file(), "Settings", "ShowObserver,ObsMonXPos,ObsMonYPos"),
              "ShowObserver=dword:00000001;ObsMonXPos=dword:0000008c;ObsMonYPos=dword:0000005a");

    m_frame.reset();
    ErrorHandler::reset();
    gw_def_mgr()->reset();
    startProgram();
    CCtrlMonitor* observer = m_frame->ToolWindows()->CtrlMonitor();
    ASSERT_NE(observer, nullptr);
    EXPECT_TRUE(observer->dialog()->is_visible());
    EXPECT_EQ(child("CTRL_MONITOR")->value(), 1);
    int x = 0;
    int y = 0;
    observer->dialog()->position(&x, &y);
    EXPECT_EQ(x, 140);
    EXPECT_EQ(y, 90);
}

}  // namespace
