// The image and clock page commands against the simulator: the clock set to the local time of
// sending, and the image commands, which judge no reply.

#include "ToolsFixture.h"

#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "kit/GwClock.h"
#include "tools/ImageClockCommands.h"
#include "tools/Pause.h"

#include <QDateTime>
#include <QFile>

#include <limits>

using namespace toolstest;

namespace {

class ImageClockCommandsTest : public PauselessToolsTest {
protected:
    void TearDown() override
    {
        // The cases fix the wall time; -1 is handed to the clock after each test so that fixed
        // time is not left in place.
        GwClock::set_wall_ms(-1);
        PauselessToolsTest::TearDown();
    }
};

long long localMs(int year, int month, int day, int h, int m, int s)
{
    // A QDateTime built from a date and a time is local time, so the expected texts are what a
    // local clock reads at that moment.
    return QDateTime(QDate(year, month, day), QTime(h, m, s)).toMSecsSinceEpoch();
}

}  // namespace

TEST_F(ImageClockCommandsTest, TheClockIsSetToTheTimeOfSendingAndThenShown)
{
    connectTo("DXP73x");
    struct Case {
        long long wall;
        const char* text;
    };
    const Case cases[] = {
        {localMs(2012, 12, 1, 9, 5, 3), "09:05:03 1.12.2012"},  // a one-digit day has no leading zero
        {localMs(2012, 12, 25, 23, 59, 59), "23:59:59 25.12.2012"},
        {localMs(2011, 3, 5, 14, 7, 9), "14:07:09 5.03.2011"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The command takes its time from the clock at sending. For example, 9:05:03 on 1 December
        // 2012 becomes "09:05:03 1.12.2012": the time is zero-padded, the day is not, and the
        // month keeps two digits, as in "5.03.2011".
        GwClock::set_wall_ms(c.wall);
        mark();
        runText("Edit Reading Conf", "2SET_TIME");
        EXPECT_EQ(sent(), std::vector<std::string>{std::string("2SET_TIME ") + c.text});
        // The box shows message 137 of "SetupInfos", filled with the same text that was sent.
        EXPECT_EQ(boxes(), std::vector<GwString>{ErrorHandler::GetStr(137, "SetupInfos", c.text)});
    }
    // A value too large to be a date gives the epoch text, here with a two-digit day, unlike the
    // cases above.
    EXPECT_EQ(CDeviceCommand2SetTime::TimeText(std::numeric_limits<long long>::max()), "00:00:00 01.01.1970");
}

TEST_F(ImageClockCommandsTest, TheImageCommandsReportNothingAndStartNoTransferForAScanner)
{
    const GwString marker = path("started");
    // The transfer program is set to a script that creates the marker file when it starts.
    gb_InitMgr->WriteReg("PictureDropProgram", markerProgram("picturedrop.sh", marker));
    connectTo("DXP73x");

    tools::ClearRecordedPauses();
    // The delete command is refused, yet no box appears.
    m_server->failNext(sim::SimFault::Err, 0, "2DEL_IMG");
    runText("Edit Reading Conf", "2DEL_IMG");
    runText("Edit Reading Conf", "2GET_IMG");
    EXPECT_EQ(sent(), (std::vector<std::string>{"2DEL_IMG", "2GET_IMG"}));
    EXPECT_EQ(boxes(), std::vector<GwString>{});
    // Exactly one pause of 10000 is recorded across the two commands.
    EXPECT_EQ(tools::RecordedPauses(), std::vector<int>{10000});
    GwWaitFor(nullptr, 500);
    // After half a second of event processing there is still no marker file, so no transfer
    // program was started.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(marker.str())));
}
