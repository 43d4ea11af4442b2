// Auto-setup on the camera family against the simulator, started from the code-properties page:
// the progress dialog's polling and Cancel, the result dialog's three ways out, and the start's
// refusals.

#include "ToolsFixture.h"

#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "tools/Pause.h"

#include <algorithm>

using namespace toolstest;

namespace {

// What the result dialog showed.
struct Shown {
    // Set only once the result dialog's script has run, so a run that never reaches that dialog
    // leaves every field below at its default and the tests check this flag first.
    bool shown = false;
    GwString state;
    // The foreground of the state text; a run ending in state "1" is expected to show it as rgb(0,
    // 128, 0).
    GwPixel stateColour = 0;
    GwString nearDistance;
    GwString scans;
    // True only when both the permanent and the temporary save buttons are visible; a run ending
    // without a result (state "2") is expected to show neither.
    bool saveButtons = false;
    bool illumination = false;
    bool onTop = false;  // above the image-transfer program the run starts
};

// The cancel test reads the pauses back through tools::RecordedPauses(), so the fixture's pause
// handling is part of what is checked.
class AutoSetupTest : public PauselessToolsTest {
protected:
    void connectCamera()
    {
        // The simulator's auto-setup result is fixed here (LKX 1200, TDwS "01"), and the result
        // dialog is expected to show exactly these values; mark() comes last, so the checks of
        // sent() and boxes() see only the run's own traffic.
        connectTo("MPT17x");
        m_server->withDevice([](sim::SimDevice& d) {
            d.setAutoSetupResult({{"LKX", "1200"}, {"TDwS", "01"}});
        });
        mark();
    }

    // The device reports these percentages and states, the last one again and again.
    void script(std::vector<std::string> progress, std::vector<std::string> states)
    {
        // Each reply carries its command in front, as the device echoes it: "040" becomes
        // "2AS_PROGRESS040" and "3" becomes "2AS_STATE3".
        for (auto& p : progress)
            p = "2AS_PROGRESS" + p;
        for (auto& s : states)
            s = "2AS_STATE" + s;
        m_server->scriptAnswers("2AS_PROGRESS", progress);
        m_server->scriptAnswers("2AS_STATE", states);
    }

    // The progress dialog ticked by hand until it closes; the bar after each tick.
    void tickProgress()
    {
        // The handler runs when the progress dialog appears; the cap of 20 ticks ends a dialog
        // that never closes instead of hanging the test.
        GwTest::script_dialog("AutoSetupProgress", [this](GwCore* d) {
            m_bProgressOnTop = d->stays_on_top();
            for (int i = 0; i < 20 && d->is_visible(); ++i) {
                GwTest::tick(d);
                // A value is recorded after every tick while the dialog shows, and once more after
                // it closes unless a 0 is already last: with replies 040, 035, 060, 100 the bars
                // read 40, 40, 60, 100, 100 and then a single trailing 0.
                if (d->is_visible() || m_bars.empty() || m_bars.back() != 0)
                    m_bars.push_back(static_cast<int>(d->child("ASProgBar")->value_double()));
            }
        });
    }

    // The result dialog: what it shows, then the button.
    void answerResult(const char* button)
    {
        // Everything is read before the click, because the click closes the dialog that holds
        // these children.
        GwTest::script_dialog("AutoSetup_Finish", [this, button](GwCore* d) {
            m_shown.shown = true;
            m_shown.state = d->child("AS_STATE")->text();
            m_shown.stateColour = d->child("AS_STATE")->foreground();
            m_shown.nearDistance = d->child("LKX")->text();
            m_shown.scans = d->child("TDwS_Data")->text();
            m_shown.saveButtons = d->child("ID_SAVE_PERM")->is_visible() && d->child("ID_SAVE_TEMP")->is_visible();
            m_shown.illumination = d->child("IPP_TXT")->is_visible();
            m_shown.onTop = d->stays_on_top();
            EXPECT_TRUE(GwTest::click(d->child(button)));
        });
    }

    // Counts exact matches only, so "2AS_STATE" does not count the echoed "2AS_STATE3" replies,
    // which are not among the sent telegrams.
    long count(const std::string& telegram) const
    {
        const auto all = sent();
        return std::count(all.begin(), all.end(), telegram);
    }
    // The telegrams sent from the first one equal to `from` on.
    std::vector<std::string> sentFrom(const std::string& from) const
    {
        const auto all = sent();
        const auto it = std::find(all.begin(), all.end(), from);
        return std::vector<std::string>(it, all.end());
    }

    std::vector<int> m_bars;
    bool m_bProgressOnTop = false;
    Shown m_shown;
};

}  // namespace

TEST_F(AutoSetupTest, RunsToItsResultsAndSavesThemPermanently)
{
    connectCamera();
    script({"040", "035", "060", "100"}, {"3", "3", "1"});
    tickProgress();
    answerResult("ID_SAVE_PERM");
    ASSERT_TRUE(press("Edit Code Properties", "BT_AUTOSETUP"));

    // The 35 that follows 40 does not lower the bar, and the closing tick leaves 0.
    EXPECT_EQ(m_bars, (std::vector<int>{40, 40, 60, 100, 100, 0}));
    ASSERT_TRUE(m_shown.shown);
    EXPECT_EQ(m_shown.state, ErrorHandler::GetInfStr(127));
    EXPECT_EQ(m_shown.stateColour, GwCore::rgb(0, 128, 0));
    EXPECT_EQ(m_shown.nearDistance, "1200");
    EXPECT_EQ(m_shown.scans, ErrorHandler::GetInfStr(131));
    EXPECT_TRUE(m_shown.saveButtons);
    EXPECT_TRUE(m_bProgressOnTop);
    EXPECT_TRUE(m_shown.onTop);
    EXPECT_EQ(boxes(), std::vector<GwString>{});
    const auto start = sent();
    ASSERT_GE(start.size(), 5u);
    // The start order: "2END", then the start command, and then the first progress question.
    EXPECT_EQ(std::vector<std::string>(start.begin(), start.begin() + 5),
              (std::vector<std::string>{"11", "2END", "11", "2AS_START_BDO", "2AS_PROGRESS"}));
    // A permanent save follows the cancel with "13", the storage telegram "3EEW" and "11", in that
    // order.
    const auto saved = sentFrom("2AS_CANCEL");
    ASSERT_GE(saved.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(saved.begin(), saved.begin() + 4),
              (std::vector<std::string>{"2AS_CANCEL", "13", "3EEW", "11"}));
    // Only a value stored permanently survives the power cycle.
    m_server->powerCycle();
    EXPECT_EQ(simValue("LKX"), "1200");
    EXPECT_FALSE(GwView::_CBactive);
}

TEST_F(AutoSetupTest, SavedTemporarilyTheResultsGoWithThePowerAndDiscardedTheyGoAtOnce)
{
    connectCamera();
    // Kept to show that a temporary save is lost at the power cycle and that a discard restores it
    // at once.
    const std::string before = simValue("LKX");
    m_server->withDevice([](sim::SimDevice& d) { d.setAutoSetupResult({{"LKX", "1200"}, {"TDwS", "11"}}); });
    // In inches the near distance shows as 1200 / 2540 with four decimals; the unit goes back to
    // METRIC before the simulator values are compared.
    gb_InitMgr->WriteReg("Unit", "INCH");
    script({"100"}, {"1"});
    tickProgress();
    answerResult("ID_SAVE_TEMP");
    ASSERT_TRUE(press("Edit Code Properties", "BT_AUTOSETUP"));
    EXPECT_EQ(m_shown.nearDistance, "0.4724");  // 1200 / 2540
    EXPECT_EQ(m_shown.scans, "11");              // a value without a name shows as it is
    gb_InitMgr->WriteReg("Unit", "METRIC");
    EXPECT_EQ(simValue("LKX"), "1200");
    // A temporary save never writes to the device's permanent storage.
    EXPECT_EQ(count("3EEW"), 0);
    m_server->powerCycle();
    EXPECT_EQ(simValue("LKX"), before);

    // No result: only Discard is offered, and the device takes its old settings back.
    ASSERT_TRUE(doc()->ChangeCom());
    mark();
    script({"100"}, {"2"});
    tickProgress();
    // Changed only after the first run, so Discard must bring back `before` rather than 0900.
    m_server->withDevice([](sim::SimDevice& d) { d.setAutoSetupResult({{"LKX", "0900"}}); });
    answerResult("ID_DISCARD");
    ASSERT_TRUE(press("Edit Code Properties", "BT_AUTOSETUP"));
    EXPECT_EQ(m_shown.state, ErrorHandler::GetInfStr(128));
    EXPECT_FALSE(m_shown.saveButtons);
    // The telegram right after the cancel is expected to be the restore.
    EXPECT_EQ(sentFrom("2AS_CANCEL").size() >= 2 ? sentFrom("2AS_CANCEL")[1] : "", "2AS_RESTORE");
    EXPECT_EQ(simValue("LKX"), before);
    // The old value reaches the device as an actual write, not just as an untouched setting.
    EXPECT_NE(m_server->dumpState().find("W LKX=" + before), std::string::npos);
}

TEST_F(AutoSetupTest, CancelAsksTheStateSixTimesWithFivePausesAndShowsNoResult)
{
    connectCamera();
    // The state stays "3" for good, so the cancel loop never sees an end: six questions with a 500
    // ms pause between each pair, five pauses.
    script({"040"}, {"3"});
    GwTest::script_dialog("AutoSetupProgress", [](GwCore* d) { EXPECT_TRUE(GwTest::click(d->child("ID_CANCEL_AS"))); });
    ASSERT_TRUE(press("Edit Code Properties", "BT_AUTOSETUP"));
    EXPECT_EQ(count("2AS_CANCEL"), 1);
    EXPECT_EQ(count("2AS_STATE"), 6 + 1);  // the cancel loop, then the command's own question
    EXPECT_EQ(tools::RecordedPauses(), std::vector<int>(5, 500));
    EXPECT_EQ(GwTest::pending_scripts("AutoSetup_Finish"), 0);
    EXPECT_EQ(boxes(), std::vector<GwString>{});
}

TEST_F(AutoSetupTest, AStorageTheDeviceDoesNotConfirmIsReportedAndTheResultsStillReread)
{
    connectCamera();
    script({"100"}, {"1"});
    tickProgress();
    answerResult("ID_SAVE_PERM");
    // The storage telegram gets an error: message 141 is shown, and a "3?" query after it shows
    // the parameters were still read again.
    m_server->failNext(sim::SimFault::Err, 0, "3EEW");
    ASSERT_TRUE(press("Edit Code Properties", "BT_AUTOSETUP"));
    EXPECT_EQ(boxes(), std::vector<GwString>{ErrorHandler::GetInfStr(141)});
    const auto after = sentFrom("3EEW");
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [](const std::string& t) { return t.rfind("3?", 0) == 0; }))
        << "the parameters were not read again";
}

TEST_F(AutoSetupTest, AStorageAnsweredOtherwiseThanByItsEchoIsNoError)
{
    connectCamera();
    script({"100"}, {"1"});
    tickProgress();
    answerResult("ID_SAVE_PERM");
    // Any reply other than the error counts as confirmation, even one that is not the plain echo.
    m_server->scriptAnswers("3EEW", {"3EEW_OK"});
    ASSERT_TRUE(press("Edit Code Properties", "BT_AUTOSETUP"));
    EXPECT_EQ(boxes(), std::vector<GwString>{});
    const auto saved = sentFrom("2AS_CANCEL");
    ASSERT_GE(saved.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(saved.begin(), saved.begin() + 4),
              (std::vector<std::string>{"2AS_CANCEL", "13", "3EEW", "11"}));
}

TEST_F(AutoSetupTest, ADeviceOtherThanACameraIsRefusedUnsent)
{
    connectTo("DXP73x");
    // A non-camera device is refused before anything goes out; message 84 carries the telegram
    // framed as <STX>…<ETX>.
    runText("Edit Reading Conf", "2AS_START_BDO");
    EXPECT_EQ(sent(), std::vector<std::string>{});
    EXPECT_EQ(boxes(), std::vector<GwString>{err(84) + " <STX>2AS_START_BDO<ETX>"});
}

TEST_F(AutoSetupTest, StartIsRefusedWithoutAnEchoOrAConnection)
{
    connectCamera();
    // After "ERR" to the start, nothing more is sent, and the same message 84 appears.
    m_server->failNext(sim::SimFault::Err, 0, "2AS_START_BDO");
    ASSERT_TRUE(press("Edit Code Properties", "BT_AUTOSETUP"));
    EXPECT_EQ(sent().back(), "2AS_START_BDO");  // no further read after "ERR"
    EXPECT_EQ(boxes(), std::vector<GwString>{err(84) + " <STX>2AS_START_BDO<ETX>"});

    // Without a connection, both the configured start and the cancel send nothing and each show
    // message 83.
    doc()->GetInterface()->set_connection_status(false);
    mark();
    ASSERT_TRUE(press("Edit Code Properties", "BT_AUTOSETUP_CNF"));
    ASSERT_TRUE(press("Edit Code Properties", "BT_AUTOSETUP_CANCEL"));
    EXPECT_EQ(sent(), std::vector<std::string>{});
    EXPECT_EQ(boxes(), (std::vector<GwString>{err(83), err(83)}));
}

TEST_F(AutoSetupTest, TheConfiguredStartWritesTheCodePropertiesFirst)
{
    connectCamera();
    script({"100"}, {"1"});
    tickProgress();
    answerResult("ID_SAVE_TEMP");
    ASSERT_TRUE(press("Edit Code Properties", "BT_AUTOSETUP_CNF"));
    const auto all = sent();
    // If no "3ATS" write was sent, `written` is the end iterator and the EXPECT_LT below fails.
    const auto written = std::find_if(all.begin(), all.end(), [](const std::string& t) { return t.rfind("3ATS", 0) == 0; });
    const auto started = std::find(all.begin(), all.end(), "2AS_START_BDO_CNF");
    ASSERT_NE(started, all.end());
    EXPECT_LT(written, std::find(all.begin(), all.end(), "2END"));  // written before the start begins
    EXPECT_EQ(boxes(), std::vector<GwString>{});
}

TEST_F(AutoSetupTest, AResultDialogWithoutAnElementItNeedsIsRefusedByNameAndTheRunEnded)
{
    connectCamera();
    // The run's dialog is a copy of the page's: take an element away there.
    GwView* page = nullptr;
    // Entries in the page list may be null and are skipped.
    DynVwPtrArray* pages = doc()->GetPageRoot()->GetPageList();
    for (int i = 0; i < pages->size(); ++i)
        if (pages->at(i) && pages->at(i)->GetDialogName() == "AutoSetup_Finish")
            page = pages->at(i);
    ASSERT_NE(page, nullptr);
    // The run copies its result dialog from this page, so deleting the element here makes the copy
    // lack it too.
    delete page->dialog()->child("TDwS_Data");
    script({"100"}, {"1"});
    tickProgress();
    ASSERT_TRUE(press("Edit Code Properties", "BT_AUTOSETUP"));
    // Message 481 names both the dialog and the missing element, the run is cancelled as the last
    // telegram shows, and the page still owns its dialog.
    EXPECT_EQ(boxes(), std::vector<GwString>{ErrorHandler::GetStr(481, "Errors", "AutoSetup_Finish", "TDwS_Data")});
    EXPECT_EQ(sent().back(), "2AS_CANCEL");
    EXPECT_EQ(page->dialog()->user_data().typed_pointer<GwView>(), page);  // the page keeps its dialog
}
