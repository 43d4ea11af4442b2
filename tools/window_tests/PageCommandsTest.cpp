// The page commands through the buttons of the demo pages against the simulator: the handler's
// table and lookup, the connection rule, the trigger telegrams, the echo exchange with its
// failures, the parametrisation bracket and the camera check.

#include "ToolsFixture.h"

#include "core/InitMgr.h"
#include "kit/GwClock.h"
#include "pages/CCommandHandler.h"
#include "tools/CommandSet.h"
#include "tools/ToolsConstants.h"

#include <QFile>

#include <string>

using namespace toolstest;

namespace {

// Describes one button press and what it must cause: the telegrams sent since the mark and the
// boxes shown. fault and faultPrefix are applied only when withFault is set, so rows without a
// fault leave them unused.
struct ButtonCase {
    const char* what;
    const char* faultPrefix;  // the fault applies to the next request beginning with it
    sim::SimFault fault;
    bool withFault;
    const char* button;
    std::vector<std::string> telegrams;
    // Called only when the press is checked, after the press, not when the table is built.
    std::function<std::vector<GwString>()> boxes;
};

class PageCommandsTest : public ToolsTest {};

}  // namespace

TEST_F(PageCommandsTest, ButtonsSendTheirTelegramsAndReportEachFailureOnce)
{
    connectTo("DXP73x");
    // Trigger buttons send their telegram alone, while BT_BEGIN and BT_END first switch mode with
    // "11" and then send "2BEGIN" or "2END". A failed "11" stops there, so only "11" is sent. Each
    // failure gives exactly one box: silence gives err(81), busy gives err(80), a refused trigger
    // puts "<21> " before err(79), and a refused echo gives err(84) followed by the command.
    const std::vector<ButtonCase> cases = {
        {"echoed trigger", "", sim::SimFault::Err, false, "BT_TRIGGER_21", {"21"}, [] { return std::vector<GwString>{}; }},
        {"silent trigger", "22", sim::SimFault::Silent, true, "BT_TRIGGER_22", {"22"},
         [] { return std::vector<GwString>{err(81) + " <>!"}; }},
        {"refused trigger", "21", sim::SimFault::Err, true, "BT_TRIGGER_21", {"21"},
         [] { return std::vector<GwString>{"<21> " + err(79)}; }},
        {"busy trigger", "21", sim::SimFault::Busy, true, "BT_TRIGGER_21", {"21"},
         [] { return std::vector<GwString>{err(80)}; }},
        {"bracket opened", "", sim::SimFault::Err, false, "BT_BEGIN", {"11", "2BEGIN"},
         [] { return std::vector<GwString>{}; }},
        {"bracket closed", "", sim::SimFault::Err, false, "BT_END", {"11", "2END"},
         [] { return std::vector<GwString>{}; }},
        {"echo refused", "2END", sim::SimFault::Err, true, "BT_END", {"11", "2END"},
         [] { return std::vector<GwString>{err(84) + " <2END>!"}; }},
        {"echo busy", "2BEGIN", sim::SimFault::Busy, true, "BT_BEGIN", {"11", "2BEGIN"},
         [] { return std::vector<GwString>{err(80)}; }},
        {"mode refused", "11", sim::SimFault::Err, true, "BT_BEGIN", {"11"},
         [] { return std::vector<GwString>{err(84) + " <2BEGIN>"}; }},
        {"mode unanswered", "11", sim::SimFault::Silent, true, "BT_END", {"11"},
         [] { return std::vector<GwString>{err(81) + " <2END>!"}; }},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The fault hits only the next request that starts with the prefix; with "2END", for
        // example, the "11" before it passes and only the echo is refused.
        if (c.withFault)
            m_server->failNext(c.fault, 0, c.faultPrefix);
        // Each case starts from a fresh mark, so sent() and boxes() hold only that press's output.
        mark();
        ASSERT_TRUE(press("Edit Reading Conf", c.button));
        // Gives the simulator up to five seconds to receive what was sent before the telegrams are
        // compared.
        m_server->waitUntilSent(std::chrono::seconds(5));
        EXPECT_EQ(sent(), c.telegrams);
        EXPECT_EQ(boxes(), c.boxes());
    }
}

TEST_F(PageCommandsTest, NamesAreFoundExactlyAndNothingIsSentForAnUnknownOne)
{
    connectTo("DXP73x");
    // The box text is expected word for word, with the command's name placed between its two
    // parts.
    const GwString notFound = "> not found!\nTo use this Command, please open the Terminal and tipe it manually!";
    runText("Edit Reading Conf", "NOSUCH");
    // Lookup is case-sensitive: "2begin" does not find the "2BEGIN" that BT_BEGIN sends, and
    // nothing is sent for either name.
    runText("Edit Reading Conf", "2begin");
    EXPECT_EQ(sent(), std::vector<std::string>{});
    EXPECT_EQ(boxes(), (std::vector<GwString>{"Interface for Command <NOSUCH" + notFound,
                                              "Interface for Command <2begin" + notFound}));
    mark();
    // The telegram is the non-empty name between the colons: ":21" sends "21" and "22::ignored"
    // sends "22", and neither raises a box.
    runText("Edit Reading Conf", ":21");
    runText("Edit Reading Conf", "22::ignored");
    EXPECT_EQ(sent(), (std::vector<std::string>{"21", "22"}));
    EXPECT_EQ(boxes(), std::vector<GwString>{});
}

TEST_F(PageCommandsTest, WithoutAUsableConnectionOrWithTheControllerCommandsAreRefusedUnsent)
{
    connectTo("DXP73x");
    // With the connection marked down, both presses are refused with err(83) before anything is
    // sent.
    doc()->GetInterface()->set_connection_status(false);
    mark();
    ASSERT_TRUE(press("Edit Reading Conf", "BT_TRIGGER_21"));
    ASSERT_TRUE(press("Edit Reading Conf", "BT_BEGIN"));
    EXPECT_EQ(sent(), std::vector<std::string>{});
    EXPECT_EQ(boxes(), (std::vector<GwString>{err(83), err(83)}));
    EXPECT_EQ(gb_InitMgr->TimeoutLong(), 1000u);  // the bracket did not open

    // The network controller answers for the device: the same.
    doc()->GetInterface()->set_connection_status(true);
    // A scripted reply to "3?AQ" makes the connected ID "C4" with state 1, and both presses are
    // then refused unsent, just as with no connection.
    m_server->scriptAnswers("3?AQ", {"3AQC4V1.00 00"});
    ASSERT_EQ(doc()->GetInterface()->AskConnectedID(), "C4");
    ASSERT_EQ(doc()->GetInterface()->ConnectionState(), 1);
    mark();
    ASSERT_TRUE(press("Edit Reading Conf", "BT_TRIGGER_22"));
    ASSERT_TRUE(press("Edit Reading Conf", "BT_END"));
    EXPECT_EQ(sent(), std::vector<std::string>{});
    EXPECT_EQ(boxes(), (std::vector<GwString>{err(83), err(83)}));
}

TEST_F(PageCommandsTest, TheBracketRaisesEveryTimeoutAndKeepsTheSettingsFileAsItWas)
{
    connectTo("DXP73x");
    // The settings file's path and bytes are kept to show that the bracket neither rewrites the
    // file nor loses its path.
    const GwString ini = gb_InitMgr->inifn();
    ASSERT_FALSE(ini.isEmpty());
    QFile file(QString::fromStdString(ini.str()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // The per-request time-out before the bracket, compared again once the bracket closes.
    const std::uint32_t requestTimeout = CDevConnection::Timeout();

    ASSERT_TRUE(press("Edit Reading Conf", "BT_BEGIN"));
    EXPECT_EQ(boxes(), std::vector<GwString>{});
    // Opening the bracket sets the request time-out and all five of the manager's time-outs to
    // 10000.
    EXPECT_EQ(CDevConnection::Timeout(), 10000u);
    for (unsigned t : {gb_InitMgr->TimeoutStandard(), gb_InitMgr->TimeoutStandardPlus(), gb_InitMgr->TimeoutLong(),
                       gb_InitMgr->TimeoutLongPlus(), gb_InitMgr->TimeoutNetwork()})
        EXPECT_EQ(t, 10000u);
    // The settings path is empty while the bracket is open, and WriteInitFile below leaves the
    // file's bytes unchanged.
    EXPECT_EQ(gb_InitMgr->inifn(), "");
    gb_InitMgr->WriteInitFile();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();

    // A reply later than the usual time-out still counts inside the bracket...
    m_server->failNext(sim::SimFault::Delay, 3000, "21");
    mark();
    // The 3000 ms delay raises no box because the bracket's 10000 ms time-out applies.
    ASSERT_TRUE(press("Edit Reading Conf", "BT_TRIGGER_21"));
    EXPECT_EQ(boxes(), std::vector<GwString>{});

    // ... the echo after a reading closes it and brings every value back ...
    m_server->scriptAnswers("2END", {"TT=0042|2END"});
    // The reply "TT=0042|2END" carries a reading before the echo; the echo is still recognised and
    // the bracket closes.
    ASSERT_TRUE(press("Edit Reading Conf", "BT_END"));
    EXPECT_EQ(boxes(), std::vector<GwString>{});
    EXPECT_EQ(CDevConnection::Timeout(), requestTimeout);
    // The values from before the bracket come back: 1000 for the long time-out and 100000 for the
    // network one.
    EXPECT_EQ(gb_InitMgr->TimeoutLong(), 1000u);
    EXPECT_EQ(gb_InitMgr->TimeoutNetwork(), 100000u);
    EXPECT_EQ(gb_InitMgr->inifn(), ini);
    m_server->clearScriptedAnswers();

    // ... and a second "2END" has nothing left to restore.
    gb_InitMgr->SetTimeoutLong(1234);
    ASSERT_TRUE(press("Edit Reading Conf", "BT_END"));
    // The value 1234 survives the second close, so closing restores only once for each opening.
    EXPECT_EQ(gb_InitMgr->TimeoutLong(), 1234u);
}

TEST_F(PageCommandsTest, ABracketThatFailsToOpenOrIsLeftOpenRestoresEverything)
{
    connectTo("DXP73x");
    const GwString ini = gb_InitMgr->inifn();
    const std::uint32_t requestTimeout = CDevConnection::Timeout();
    // A refused "11" keeps the bracket from opening: one box names "2BEGIN", and the time-outs and
    // the settings path stay as they were.
    m_server->failNext(sim::SimFault::Err, 0, "11");
    ASSERT_TRUE(press("Edit Reading Conf", "BT_BEGIN"));
    EXPECT_EQ(boxes(), std::vector<GwString>{err(84) + " <2BEGIN>"});
    EXPECT_EQ(CDevConnection::Timeout(), requestTimeout);
    EXPECT_EQ(gb_InitMgr->TimeoutLong(), 1000u);
    EXPECT_EQ(gb_InitMgr->inifn(), ini);

    // Opened twice and never closed: the program's end puts the user's values back.
    ASSERT_TRUE(press("Edit Reading Conf", "BT_BEGIN"));
    // The second BEGIN must not store the raised values as the ones to restore, so
    // RestoreBeforeExit brings back 1000, not 10000.
    ASSERT_TRUE(press("Edit Reading Conf", "BT_BEGIN"));
    EXPECT_EQ(gb_InitMgr->TimeoutStandard(), 10000u);
    CDlgHandler::CommandHandler()->RestoreBeforeExit();
    EXPECT_EQ(gb_InitMgr->TimeoutStandard(), 1000u);
    EXPECT_EQ(gb_InitMgr->inifn(), ini);
}

TEST_F(PageCommandsTest, ACameraStartsTheImageTransferProgramBeforeTheModeChange)
{
    // A stand-in for the image-transfer program that leaves a marker.
    const GwString marker = path("started");
    const GwString program = path("picturedrop.sh");
    {
        QFile script(QString::fromStdString(program.str()));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Each run of the script appends one line to the marker file, so the file's line count is
        // the number of starts.
        script.write(("#!/bin/sh\necho started >> '" + marker.str() + "'\n").c_str());
        // The owner-execute permission lets the script be started as a program.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The program is named in the registry before the camera device is connected.
    gb_InitMgr->WriteReg("PictureDropProgram", program);
    connectTo("MPT17x");
    // Counts the marker's lines, giving 0 while the file does not yet exist.
    auto markerLines = [&] {
        QFile file(QString::fromStdString(marker.str()));
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    };
    ASSERT_TRUE(press("Edit Quickstart", "BT_TRIGGER_OFF"));
    ASSERT_TRUE(press("Edit Quickstart", "BT_BEGIN"));
    EXPECT_EQ(boxes(), std::vector<GwString>{});
    // The program runs detached: its marker comes when it comes; by then the one "2TRIGGER_OFF"
    // would have started long before would be there too.
    ASSERT_TRUE(GwWaitFor([&] { return markerLines() >= 1; }, 10000));
    EXPECT_EQ(markerLines(), 1);
    ASSERT_TRUE(press("Edit Quickstart", "BT_TRIGGER_ON"));
    // BT_TRIGGER_ON starts the program again, which adds a second line.
    EXPECT_TRUE(GwWaitFor([&] { return markerLines() == 2; }, 10000));

    // A program that cannot be started: one box naming it, the command goes on.
    gb_InitMgr->WriteReg("PictureDropProgram", path("missing"));
    mark();
    ASSERT_TRUE(press("Edit Quickstart", "BT_TRIGGER_ON"));
    EXPECT_EQ(boxes().size(), 1u);
    // The failed start does not stop the command: after the one box, "11" and "2TRIGGER_ON" are
    // still sent.
    EXPECT_EQ(sent(), (std::vector<std::string>{"11", "2TRIGGER_ON"}));
}
