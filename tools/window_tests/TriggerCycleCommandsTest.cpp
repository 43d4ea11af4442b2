// The trigger cycle and the teach-in of the region of interest against the simulator: "LTI" set
// to 1 around the action and written back, the refusals of each step, the bounded write-back,
// and the teach-in's outcomes, its wait bounded too.

#include "ToolsFixture.h"

#include "core/InitMgr.h"
#include "devicelink/CDevRepoIf.h"
#include "pages/CDlgHandler.h"
#include "tools/Pause.h"

#include <QTimer>

using namespace toolstest;

namespace {

using Sent = std::vector<std::string>;

class TriggerCycleTest : public PauselessToolsTest {
protected:
    unsigned long timeout()
    {
        CDevRepoIf* device = doc()->GetInterface();
        const unsigned long now = device->SetTimeout(1000);
        device->SetTimeout(now);
        return now;
    }
    // A fresh command table for each run, as a newly shown page has.
    void run(const char* pageName, const char* command)
    {
        CDlgHandler::ResetCommandHandler();
        tools::ClearRecordedPauses();
        mark();
        runText(pageName, command);
        m_server->clearScriptedAnswers();
    }
    // A button of a page clicked as the user does: it lies inside its page; what it sent.
    Sent pressOnPage(const char* pageName, const char* name)
    {
        CDlgHandler* p = page(pageName);
        GwCore* button = p ? p->child(name) : nullptr;
        if (!button) {
            ADD_FAILURE() << pageName << " has no " << name;
            return {};
        }
        int width = 0;
        int height = 0;
        p->dialog()->dimension(&width, &height);
        const GwRectangle r = button->rectangle();
        EXPECT_GT(r.width, 0) << name;
        EXPECT_LE(r.x + r.width, width) << name;
        EXPECT_LE(r.y + r.height, height) << name;
        CDlgHandler::ResetCommandHandler();
        tools::ClearRecordedPauses();
        mark();
        EXPECT_TRUE(GwTest::click(button)) << name;
        m_server->clearScriptedAnswers();
        return sent();
    }
    std::string simValue(const char* name)
    {
        std::string value;
        m_server->withDevice([&](sim::SimDevice& d) { value = d.value(name); });
        return value;
    }
};

Sent withQueriesShort(Sent all)
{
    for (std::string& t : all)
        if (t.rfind("3?", 0) == 0)
            t = "3?";
    return all;
}

std::vector<int> repeated(std::vector<int> head, int value, int count)
{
    head.insert(head.end(), static_cast<std::size_t>(count), value);
    return head;
}

}  // namespace

TEST_F(TriggerCycleTest, TheCycleKeepsLtiAroundTheTriggersAndWritesItBack)
{
    connectTo("DXP73x");
    const unsigned long before = timeout();
    // The query of LTI's group is "3?" and the group's name.
    const Sent bracket = {"13", "3?", "3LTI1", "11"};
    struct Case {
        const char* what;
        const char* command;
        // Scripted answers to "13" in arrival order; "=" lets the device switch itself, so the
        // interface's own parametrisation retries find the device where it would be.
        std::vector<std::string> answers13;
        Sent telegrams;
        std::vector<GwString> boxes;
        std::vector<int> pauses;
    };
    Sent normal = bracket;
    for (const char* t : {"21", "22", "13", "3LTI0", "11"})
        normal.push_back(t);
    Sent refusedRetries = bracket;
    refusedRetries.insert(refusedRetries.end(), {"21", "22"});
    for (int i = 0; i < 9; ++i)
        refusedRetries.insert(refusedRetries.end(), {"13", "11"});
    refusedRetries.insert(refusedRetries.end(), {"13", "3LTI0", "11"});
    Sent neverBack = bracket;
    neverBack.insert(neverBack.end(), {"21", "22"});
    for (int i = 0; i < 10; ++i)
        neverBack.insert(neverBack.end(), {"13", "11"});
    const std::vector<Case> cases = {
        {"normal", "TRIGGER_ON_OFF", {}, normal, {}, {1500, 1500, 1500}},
        {"prepare refused", "TRIGGER_ON_OFF", {"ERR"}, {"13", "11", "11"}, {err(81)}, {1500}},
        {"teach-in prepare refused", "2TEACH_IN_ROI", {"ERR"}, {"13", "11", "11"}, {err(82)}, {1500}},
        {"nine refusals, then back", "TRIGGER_ON_OFF", {"=", "ERR", "ERR", "ERR", "ERR", "ERR", "ERR", "ERR", "ERR", "ERR", "="},
         refusedRetries, std::vector<GwString>(9, err(82)), repeated({1500, 1500, 1500}, 500, 9)},
        {"never back", "TRIGGER_ON_OFF", {"=", "DEVICE BUSY"}, neverBack, {err(81) + " <TRIGGER_ON_OFF>!"},
         repeated({1500, 1500, 1500}, 500, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_server->withDevice([](sim::SimDevice& d) { ASSERT_TRUE(d.setValue("LTI", "0")); });
        if (!c.answers13.empty())
            m_server->scriptAnswers("13", c.answers13);
        run("Edit Reading Conf", c.command);
        m_server->waitUntilSent(std::chrono::seconds(5));
        EXPECT_EQ(withQueriesShort(sent()), c.telegrams);
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_EQ(tools::RecordedPauses(), c.pauses);
        EXPECT_EQ(timeout(), before);
    }
}

TEST_F(TriggerCycleTest, TheTeachInShowsItsOutcome)
{
    connectTo("MPT17x");
    run("Edit Quickstart", "2TEACH_IN_ROI");
    EXPECT_EQ(boxes(), std::vector<GwString>{ErrorHandler::GetInfStr(122)});
    EXPECT_EQ(simValue("RI0X"), "0120");
    const Sent all = sent();
    EXPECT_NE(std::find(all.begin(), all.end(), "2TEACH_IN_ROI"), all.end());

    // Nothing read: an intermediate message without a code, then the answer without one.
    m_server->scriptAnswers("2TEACH_IN_ROI", {"_0 NOREAD|2TEACH_IN_ROI NOREAD"});
    run("Edit Quickstart", "2TEACH_IN_ROI");
    EXPECT_EQ(boxes(), std::vector<GwString>{ErrorHandler::GetInfStr(123)});
}

TEST_F(TriggerCycleTest, OnlyTheMPT175TeachesItsRegionIn)
{
    connectTo("DXP73x");
    run("Edit Reading Conf", "2TEACH_IN_ROI");
    EXPECT_EQ(boxes(), std::vector<GwString>{err(85)});
    const Sent all = sent();
    EXPECT_EQ(std::find(all.begin(), all.end(), "2TEACH_IN_ROI"), all.end());
    EXPECT_EQ(all.back(), "11");
}

TEST_F(TriggerCycleTest, ATeachInThatNeverAnswersEndsAtItsBound)
{
    connectTo("MPT17x");
    gb_InitMgr->SetTimeoutNetwork(1500);
    // The camera keeps reporting its search, but never the teach-in's answer.
    m_server->scriptAnswers("2TEACH_IN_ROI", {"ROI_1 SEARCH"});
    QTimer searching;
    QObject::connect(&searching, &QTimer::timeout, [&] {
        const Sent all = sent();
        const auto teachIn = std::find(all.begin(), all.end(), "2TEACH_IN_ROI");
        if (teachIn != all.end() && std::find(teachIn, all.end(), "13") != all.end())
            searching.stop();  // Finish has begun
        else
            m_server->inject("ROI_1 SEARCH");
    });
    searching.start(100);
    run("Edit Quickstart", "2TEACH_IN_ROI");
    const auto shown = boxes();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), err(81) + " <2TEACH_IN_ROI>!");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), ErrorHandler::GetInfStr(122)), 0);
}

// The reading pulse and region pages carry the trigger cycle's and the teach-in's buttons.
TEST_F(TriggerCycleTest, ThePagesButtonsRunTheCycleAndTheTeachIn)
{
    const auto has = [](const Sent& all, const char* telegram) {
        return std::find(all.begin(), all.end(), telegram) != all.end();
    };
    connectTo("MPT17x");
    const Sent cycle = pressOnPage("Edit ROI settings", "BT_TRIGGER_ON_OFF");
    EXPECT_TRUE(has(cycle, "21") && has(cycle, "22"));
    EXPECT_TRUE(has(pressOnPage("Edit ROI settings", "BT_TEACH_IN_ROI"), "2TEACH_IN_ROI"));
}

TEST_F(TriggerCycleTest, TheReadingPulsePageRunsATriggerCycle)
{
    connectTo("DXP73x");
    const Sent cycle = pressOnPage("Edit Reading Pulse", "BT_TRIGGER_ON_OFF");
    EXPECT_NE(std::find(cycle.begin(), cycle.end(), "21"), cycle.end());
    EXPECT_NE(std::find(cycle.begin(), cycle.end(), "22"), cycle.end());
}
