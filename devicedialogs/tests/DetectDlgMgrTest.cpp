// The detection dialog "Auto Detect" of the library's dialog file, driven as a user would on the
// real clock: it starts by itself, reports every result in words, stops on the button, goes back
// to the start when another port is chosen, and closes with 15 (nothing stored) or 6 (stored).
#include "devicedialogs/DetectDlgMgr.h"
#include "platform/testing/TestPaths.h"

#include "core/StaticRepo.h"
#include "devicelink/CAutoDetect.h"
#include "devicelink/tests/ProtocolTestSupport.h"
#include "kit/GwClock.h"
#include "kit/GwRcMgr.h"

#include <QTimer>

#include <functional>

using namespace prototest;

namespace {

// A detector that answers as told; it may wait for the stop flag, as a long run would.
class FakeDetector : public CAutoDetect {
public:
    // Device and connection are null; only the fields that Detect sets are used.
    FakeDetector() : CAutoDetect(nullptr, nullptr) {}
    // BeginRun is not called, so the stop flag is cleared here; otherwise a stop from an earlier
    // case would end this run at once.
    int Detect() override
    {
        ++runs;
        m_bStop = false;
        if (duringRun)
            QTimer::singleShot(50, duringRun);
        if (waitForStop)
            GwWaitFor([this] { return m_bStop; }, 10000);
        // Positive results and kInitFailed leave the found parameters for GetSucPars, matching
        // what Report shows; any other result leaves them empty.
        if (result > 0)
            m_sSucPars = found;
        else
            m_sSucPars = result == autodetect::kInitFailed ? found : GwString();
        // A zero delay runs afterRun only after Detect has returned and the dialog has reported,
        // so it reads the final texts.
        if (afterRun)
            QTimer::singleShot(0, afterRun);
        // A raised stop flag overrides the result it was told to give.
        return m_bStop ? autodetect::kStopped : result;
    }

    int result = autodetect::kNotFound;
    GwString found = "19200,E,7,1";
    bool waitForStop = false;
    std::function<void()> duringRun;
    std::function<void()> afterRun;
    int runs = 0;
};

class DetectDialog : public ProtocolTest {
protected:
    void SetUp() override
    {
        ProtocolTest::SetUp();
        GwTest::enable(false);
        // The callback names are registered before any dialog of the file is built, so its
        // bindings resolve.
        ASSERT_TRUE(gw_def_mgr()->use(testpaths::Join(DXP_SOURCE_DIR, "/data/dxpdll.cgw")));
        gw_def_mgr()->use_func_desc(DetectDlgMgr::FuncDesc());
        InitStaticRepo();
        // A pty path that is no system port, so FillPortList has to insert it.
        gb_StaticRepo->set_value("COMID", "/dev/pts/77", true);
        // Distinct framing bytes let the Found case tell the three parameter lines apart.
        for (const auto& [name, value] : {std::pair{"FRAMEStartRx", "02"}, {"FRAMEStopRx", "03"}, {"FRAMEStartTx", "05"},
                                          {"FRAMEStopTx", "0D"}})
            gb_StaticRepo->set_value(name, value, true);
    }
    void TearDown() override
    {
        // The dialog is deleted first, while the static repository it points to still exists.
        m_dialog.reset();
        DeleteStaticRepo();
        gw_def_mgr()->reset();
        ProtocolTest::TearDown();
    }
    DetectDlgMgr& Open()
    {
        m_dialog = std::make_unique<DetectDlgMgr>(gb_StaticRepo, "Auto Detect", &m_frame, &m_detector);
        return *m_dialog;
    }
    GwCore* Child(const char* name) { return m_dialog->child(name); }
    GwString Text(const char* name) { return Child(name)->text(); }
    static GwString Warning(unsigned n, const GwString& a = {}, const GwString& b = {})
    {
        return ErrorHandler::GetStr(n, "Warnings", a, b);
    }
    // The four stored line values, each followed by a space, e.g. "19200 E 7 1 ".
    static std::string Stored()
    {
        std::string s;
        for (const char* name : {"COMPARBAUDRATE", "COMPARPARITY", "COMPARDATABITS", "COMPARSTOPBITS"})
            s += gb_StaticRepo->value(name, true).str() + " ";
        return s;
    }

    FakeDetector m_detector;
    std::unique_ptr<DetectDlgMgr> m_dialog;
};

TEST_F(DetectDialog, StartsByItselfAndReportsEveryResult)
{
    struct {
        int result;
        GwString state;
        GwString button;
        int phase;
    } const cases[] = {
        {autodetect::kFound, Warning(49), Warning(80), DetectDlgMgr::Found},
        {autodetect::kFoundOnBus, Warning(49), Warning(80), DetectDlgMgr::Found},
        {autodetect::kStopped, Warning(79), Warning(77), DetectDlgMgr::Ready},
        {autodetect::kOpenFailed, Warning(81), Warning(77), DetectDlgMgr::Ready},
        {autodetect::kRemoveFailed, Warning(82), Warning(77), DetectDlgMgr::Ready},
        {-5, Warning(83), Warning(77), DetectDlgMgr::Ready},
        {autodetect::kInitFailed, Warning(85, "19200,E,7,1"), Warning(77), DetectDlgMgr::Ready},
        {autodetect::kNotFound, Warning(50), Warning(77), DetectDlgMgr::Ready},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        m_detector.runs = 0;
        m_detector.result = c.result;
        // Each case opens a new dialog over the same detector, and make_unique replaces the
        // previous one.
        DetectDlgMgr& dialog = Open();
        GwString state, button, para;
        int phase = -1;
        // Reads the texts after the automatic run has been reported, then cancels, which ends go()
        // with 15.
        m_detector.afterRun = [&] {
            state = Text("ID_STATE");
            button = Text("ID_BUTTON");
            para = Text("ID_PARA");
            phase = dialog.GetPhase();
            GwTest::click(Child("ID_CANCEL"));
        };
        EXPECT_EQ(dialog.dialog()->go(), 15);
        EXPECT_EQ(m_detector.runs, 1);  // no button was pressed
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(button, c.button);
        EXPECT_EQ(phase, c.phase);
        if (c.phase == DetectDlgMgr::Found) {
            // Three lines: the settings, the framing the device sends, the framing the PC sends.
            const int settings = para.find(Warning(84, "19200,E,7,1"));
            const int rx = para.find(Warning(61, "02", "03"));
            const int tx = para.find(Warning(53, "05", "0D"));
            // Positions from find: the settings line must come first, then the receive and send
            // framing lines in that order.
            EXPECT_TRUE(settings == 0 && rx > settings && tx > rx) << para.str();
        }
    }
    // The port in use is listed, so reading it into the combo box complains about nothing.
    EXPECT_EQ(Text("COMID"), "/dev/pts/77");
    EXPECT_TRUE(GwTest::boxes().empty());
}

TEST_F(DetectDialog, TheButtonDuringARunStopsIt)
{
    m_detector.waitForStop = true;
    DetectDlgMgr& dialog = Open();
    GwString state, button;
    // Runs inside the blocked Detect. The texts show a running detection and the port is locked,
    // and the click must show Ready at once, before Detect returns.
    m_detector.duringRun = [&] {
        EXPECT_EQ(Text("ID_BUTTON"), Warning(78));
        EXPECT_EQ(Text("ID_STATE"), Warning(48));
        EXPECT_FALSE(Child("COMID")->is_enabled());
        GwTest::click(Child("ID_BUTTON"));
        state = Text("ID_STATE");
        button = Text("ID_BUTTON");
    };
    // Cancels after the run so that go() returns; by then the port box is enabled again.
    m_detector.afterRun = [&] { GwTest::click(Child("ID_CANCEL")); };
    EXPECT_EQ(dialog.dialog()->go(), 15);
    EXPECT_EQ(state, Warning(79));
    EXPECT_EQ(button, Warning(77));
    EXPECT_TRUE(m_detector.Stopped());
    EXPECT_TRUE(Child("COMID")->is_enabled());
}

TEST_F(DetectDialog, AnotherPortAfterAFindStartsAgainAndAcceptStores)
{
    m_detector.result = autodetect::kFound;
    DetectDlgMgr& dialog = Open();
    int phaseAfterChoice = -1;
    m_detector.afterRun = [&] {
        // First run: choosing another port resets the phase, so this click starts a second
        // detection, and the new port ends up in the repository.
        if (m_detector.runs == 1) {
            Child("COMID")->add_item("/dev/ttyOTHER");
            GwTest::choose(Child("COMID"), "/dev/ttyOTHER");
            phaseAfterChoice = dialog.GetPhase();
            GwTest::click(Child("ID_BUTTON"));  // a new detection, not the accept
        } else {
            // Second run: the phase is Found again, so the click accepts, stores "19200,E,7,1" and
            // closes with 6.
            GwTest::click(Child("ID_BUTTON"));  // accept
        }
    };
    EXPECT_EQ(dialog.dialog()->go(), 6);
    EXPECT_EQ(phaseAfterChoice, DetectDlgMgr::Ready);
    EXPECT_EQ(m_detector.runs, 2);
    // The detector here stores nothing, so these values come only from the dialog's Store2Repo on
    // accept.
    EXPECT_EQ(Stored(), "19200 E 7 1 ");
    EXPECT_EQ(gb_StaticRepo->value("COMID", true), "/dev/ttyOTHER");
}

TEST_F(DetectDialog, CancelDuringARunStoresNothing)
{
    m_detector.waitForStop = true;
    DetectDlgMgr& dialog = Open();
    const std::string before = Stored();
    // Cancel inside the run hides the dialog and stops the detector; the kStopped that follows is
    // not reported, and nothing is stored.
    m_detector.duringRun = [&] { GwTest::click(Child("ID_CANCEL")); };
    EXPECT_EQ(dialog.dialog()->go(), 15);
    EXPECT_TRUE(m_detector.Stopped());
    EXPECT_EQ(Stored(), before);
}

} // namespace
