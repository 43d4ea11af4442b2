// The network controller's wizards and the parameter copy wizards in the program's
// device-function window against the simulator: the member detection with its question and the
// list it stores, the node report in the traffic list, and the copies to and from the external
// parameter memory. The wizards that change the device's working set (the copy from the external
// memory, the defaults loaded into the device) offer the read that brings the pages its values.

#include "WizardFixture.h"

#include "app/AppConstants.h"

#include "tools/ToolsConstants.h"

using namespace toolstest;

namespace {

std::vector<GwString> rows(GwCore* list)
{
    std::vector<GwString> texts;
    for (int i = 0; list && i < list->item_count(); ++i)
        texts.push_back(list->item_text(i));
    return texts;
}

}  // namespace

TEST_F(WizardTest, DetectingTheMembersShowsThePairsAndStoresTheListAsReceived)
{
    connectTo("WQE755", {{"01", "DXP73x"}, {"02", "DXP73x"}});
    struct Case {
        const char* reply;
        const char* shown;
        const char* stored;
    };
    const Case cases[] = {
        {nullptr, "01 02 ", "010200"},  // the controller's own: "OAD010200", the closing "00" not shown
        {"OAD:0102", "01 02 ", "0102"},  // one more character after "OAD", no close
        {"OAD0500", "05 ", "0500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply ? c.reply : "the controller's own");
        if (c.reply)
            m_server->scriptAnswers("O?AD", {c.reply});
        const GwString found = info(tools::kInfNewMembers) + c.shown + "\n\n";
        auto window = makeWindow();
        bool asked = false;
        EXPECT_EQ(runEntry(*window, "F_SLAVES",
                           {{GwString(), "ID_YES", [&] { return asked = window->dialog()->child("ID_MSG")->text().contains(found); }}}),
                  1u);
        EXPECT_TRUE(asked);
        EXPECT_EQ(m_bLeftSteps, 0u);
        const Sent all = sent();
        ASSERT_GE(all.size(), 3u);
        EXPECT_EQ(Sent(all.end() - 3, all.end()), (Sent{"13", std::string("3OML") + c.stored, "11"}));
        EXPECT_EQ(Sent(all.begin(), all.begin() + 5), (Sent{"OCHN32", "11", "1S", "11", "13"}));
    }
    std::string stored;
    m_server->withDevice([&](sim::SimDevice& d) { stored = d.value("OML"); });
    EXPECT_EQ(stored, "0500");
}

TEST_F(WizardTest, DetectingTheMembersChangesNothingOnARefusalOrOnNo)
{
    connectTo("WQE755", {{"01", "DXP73x"}});
    m_server->withDevice([](sim::SimDevice& d) { ASSERT_TRUE(d.setValue("OML", "030400")); });
    struct Case {
        const char* reply;
        UserStep step;
    };
    const Case cases[] = {
        {"ERR", {info(tools::kInfDetectFailed), "ID_OK"}},
        {"OAD:01023", {info(tools::kInfDetectFailed), "ID_OK"}},  // cut: no whole list to store
        {"OAD:01x2", {info(tools::kInfDetectFailed), "ID_OK"}},  // garbled
        {"OAD0100", {GwString(), "ID_NO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        m_server->scriptAnswers("O?AD", {c.reply});
        auto window = makeWindow();
        EXPECT_EQ(runEntry(*window, "F_SLAVES", {c.step}), 0u);
        EXPECT_EQ(m_bLeftSteps, 0u);
        EXPECT_FALSE(sentAny(sent(), "3OML"));
        std::string stored;
        m_server->withDevice([&](sim::SimDevice& d) { stored = d.value("OML"); });
        EXPECT_EQ(stored, "030400");
    }
}

TEST_F(WizardTest, TheNetworkAnalysisShowsTheNodeReportAndCancelEndsItsWait)
{
    connectTo("WQE755", {{"01", "DXP73x"}, {"05", "DXP73x"}});
    auto window = makeWindow();
    EXPECT_EQ(runEntry(*window, "F_ANALYSE", {}), 0u);
    const auto traffic = rows(window->dialog()->child("MCSL"));
    for (const char* line : {"From|Node 01 present", "From|Node 04 absent", "From|Node 05 present", "From|Node 63 absent"})
        EXPECT_NE(std::find(traffic.begin(), traffic.end(), GwString(line)), traffic.end()) << line;
    EXPECT_EQ(sent(), (Sent{"11", "O?ND"}));

    // A controller that never reports its last node: the user ends the wait.
    m_server->failNext(sim::SimFault::Silent, 0, "O?ND");
    auto silent = makeWindow();
    EXPECT_EQ(runEntry(*silent, "F_ANALYSE", {{info(tools::kInfAnalysing), "ID_CANCEL", received("O?ND")}}), 0u);
    EXPECT_EQ(m_bLeftSteps, 0u);
}

TEST_F(WizardTest, TheCopyWizardsNeedTheExactEcho)
{
    connectTo("DXP73x");
    m_server->withDevice([](sim::SimDevice& d) {
        d.setExternalMemory(true);
        ASSERT_TRUE(d.setValue("LTI", "0"));
        ASSERT_NE(d.externalValue("LTI"), "0");
    });
    struct Case {
        const char* entry;
        const char* command;
        const char* answer;  // empty: the simulator's own
        UserStep step;
        unsigned result;
    };
    const Case cases[] = {
        {"F_INT_TO_EXT", "8EXT_W", "", {tools::kCopySucceeded, "ID_OK"}, 0},
        {"F_EXT_TO_INT", "8EXT_R", "", {tools::kCopySucceeded, "ID_OK"}, 1},
        {"F_INT_TO_EXT", "8EXT_W", "8EXT_Wx", {info(tools::kInfCopyFailed), "ID_OK"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.answer);
        if (*c.answer)
            m_server->scriptAnswers(c.command, {c.answer});
        auto window = makeWindow();
        EXPECT_EQ(runEntry(*window, c.entry, {c.step}), c.result);
        EXPECT_EQ(m_bLeftSteps, 0u);
        EXPECT_EQ(sent(), (Sent{"11", "18", c.command, "11"}));
    }
    std::string working;
    std::string external;
    m_server->withDevice([&](sim::SimDevice& d) {
        working = d.value("LTI");
        external = d.externalValue("LTI");
    });
    EXPECT_EQ(external, working);
}

// From the Tools entry, as the user runs them: the question to read comes, and only it; Yes brings
// the device's new values into the document, and a download afterwards changes nothing.
TEST_F(WizardTest, WizardsThatChangeTheWorkingSetOfferTheReadAndNothingElse)
{
    connectTo("DXP73x");
    m_server->withDevice([](sim::SimDevice& d) { d.setExternalMemory(true); });
    struct Case {
        const char* entry;
        UserStep step;
        const char* changed;  // a parameter the wizard changes in the device
        const char* before;  // its working value before, off both the external copy and the default
    };
    const Case cases[] = {
        {"F_EXT_TO_INT", {tools::kCopySucceeded, "ID_OK"}, "LTI", "0"},
        {"F_DEFAULTS", {info(100), "ID_OK"}, "LKX", "0321"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        m_server->withDevice([&](sim::SimDevice& d) { ASSERT_TRUE(d.setValue(c.changed, c.before)); });
        ASSERT_TRUE(doc()->Upload());
        ASSERT_EQ(doc()->GetRepository()->value(c.changed, true), c.before);
        GwTest::queue_answer(10);  // read now
        runFromTools(c.entry, {c.step});
        EXPECT_EQ(m_bLeftSteps, 0u);
        EXPECT_EQ(boxes(), std::vector<GwString>{info(21) + "\n" + info(22)});
        EXPECT_NE(simValue(c.changed), c.before);
        EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});

        GwTest::answer_dialog(app::kDownloadModeDialog, app::kAnswerTemporary);
        EXPECT_TRUE(doc()->Download());
        EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});
        EXPECT_EQ(simValue(c.changed), doc()->GetRepository()->value(c.changed, true).str());
    }
}
