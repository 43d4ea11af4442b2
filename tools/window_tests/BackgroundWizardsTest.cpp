// The background, clearing and default wizards in the program's device-function window against
// the simulator: the teach-in's replies, its form behind gateways, the reset, the clearing of the
// CMC data and the loading of the factory defaults, after which the window closes.

#include "WizardFixture.h"

#include "devicelink/CDXP7xxIf.h"

using namespace toolstest;

namespace {

// A family whose factory defaults are loaded by a command of its own.
class OwnDefaultsIf : public CDXP73xIf {
public:
    GwString GetFactoryDefaultCmd() override { return "3DFUSER"; }
};

}  // namespace

TEST_F(WizardTest, TheBackgroundTeachInTellsTheDevicesAnswer)
{
    connectTo("DXP73x");
    struct Case {
        const char* reply;
        unsigned message;
        unsigned result;
    };
    const Case cases[] = {{"2BG_TEACH", 11, 1}, {"2BG_TEACH_ERR", 12, 0}, {"ERR", 13, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        m_server->scriptAnswers("2BG_TEACH", {c.reply});
        auto window = makeWindow();
        EXPECT_EQ(runEntry(*window, "F_BG_TEACHIN", {{info(c.message), "ID_OK"}}), c.result);
        EXPECT_EQ(m_bLeftSteps, 0u);
        EXPECT_EQ(sent(), (Sent{"11", "2BG_TEACH"}));
        EXPECT_EQ(tools::RecordedPauses(), std::vector<int>{300});
        tools::ClearRecordedPauses();
    }
}

TEST_F(WizardTest, TheBackgroundTeachInWaitsWithCancelAndEndsWhenTheWindowGoes)
{
    connectTo("DXP73x");
    m_server->failNext(sim::SimFault::Silent, 0, "2BG_TEACH");
    auto window = makeWindow();
    EXPECT_EQ(runEntry(*window, "F_BG_TEACHIN", {{info(10), kHide}}), 0u);
    EXPECT_EQ(m_bLeftSteps, 0u);
    EXPECT_EQ(m_user.shown.back(), info(10));
}

TEST_F(WizardTest, TheBackgroundTeachInBehindGatewaysStopsAtTheFirstRefusal)
{
    connectTo("WQE755", {{"01", "DXP73x"}, {"02", "DXP73x"}, {"03", "DXP73x"}});
    m_server->scriptAnswers("2BG_TEACH", {"2BG_TEACH", "2BG_TEACH_ERR"});
    auto window = makeWindow("01;02;03");
    EXPECT_EQ(runEntry(*window, "F_BG_TEACHIN", {{info(12), "ID_OK"}}), 0u);
    EXPECT_EQ(m_bLeftSteps, 0u);
    EXPECT_EQ(std::count(m_user.shown.begin(), m_user.shown.end(), info(12)), 1);
    EXPECT_EQ(without(sent(), "OCHN00"), (Sent{"OCHN01", "11", "2BG_TEACH", "OCHN02", "11", "2BG_TEACH"}));
    EXPECT_EQ(sent().back(), "OCHN00");
    EXPECT_EQ(channel(), "");

    // All confirmed: one message at the end, result 1.
    m_server->scriptAnswers("2BG_TEACH", {"2BG_TEACH"});
    auto again = makeWindow("01;02;03");
    EXPECT_EQ(runEntry(*again, "F_BG_TEACHIN", {{info(11), "ID_OK"}}), 1u);
    const Sent all = sent();
    EXPECT_EQ(std::count(all.begin(), all.end(), "2BG_TEACH"), 3);
}

TEST_F(WizardTest, TheBackgroundResetRunsOnTheDeviceOrOnEveryChannel)
{
    connectTo("KWR755");
    auto window = makeWindow();
    EXPECT_EQ(runEntry(*window, "F_BG_RESET", {}), 1u);
    EXPECT_EQ(sent(), (Sent{"13", "3DB", "11"}));

    auto gateways = makeWindow();
    EXPECT_EQ(runEntry(*gateways, "F_BG_RESET_GATEWAY", {}), 1u);
    EXPECT_EQ(without(sent(), "OCHN00"), (Sent{"OCHN01", "13", "3DB", "11", "OCHN02", "13", "3DB", "11"}));
    EXPECT_EQ(channel(), "");
}

TEST_F(WizardTest, ClearingTheCMCTellsTheOutcomePutsTheDeviceBackAndClosesTheWindow)
{
    connectTo("DXP73x");
    struct Case {
        bool refused;
        unsigned message;
    };
    for (const Case c : {Case{false, 94}, Case{true, 96}}) {
        SCOPED_TRACE(c.message);
        if (c.refused)
            m_server->failNext(sim::SimFault::Err, 0, "3CMC_CLEAR");
        auto window = makeWindow();
        bool visibleAfter = true;
        GwTest::script_dialog("DeviceFunctions", [&](GwCore* d) {
            mark();
            m_user.start(d, {{info(c.message), "ID_OK"}});
            GwTest::click(d->child("ID_EXECUTE")->child("F_CLEAR_CMC"));
            m_user.stop();
            visibleAfter = d->is_visible();
        });
        window->dialog()->go();
        settle();
        EXPECT_FALSE(visibleAfter);
        EXPECT_EQ(sent(), (Sent{"13", "3CMC_CLEAR", "11"}));
        EXPECT_EQ(window->ResultMask(), 0u);
    }
}

TEST_F(WizardTest, LoadingTheDefaultsNeedsTheirConfirmationAndOffersTheUpload)
{
    connectTo("DXP73x");
    // The family's own command, confirmed.
    OwnDefaultsIf own;
    m_server->scriptAnswers("3DFUSER", {"3DFUSER"});
    auto window = makeWindow(GwString(), &own);
    EXPECT_EQ(runEntry(*window, "F_DEFAULTS", {{info(100), "ID_OK"}}), 1u);
    EXPECT_EQ(sent(), (Sent{"13", "3DFUSER", "11"}));

    // A silent device: the user cancels the wait, and the defaults are not reported as loaded.
    m_server->failNext(sim::SimFault::Silent, 0, "3DF");
    auto silent = makeWindow();
    EXPECT_EQ(runEntry(*silent, "F_DEFAULTS", {{info(93), "ID_CANCEL", received("3DF")}, {info(99), "ID_OK"}}), 1u);
    EXPECT_EQ(m_bLeftSteps, 0u);

    // From the Tools entry: the upload is offered afterwards.
    GwTest::queue_answer(17);
    runFromTools("F_DEFAULTS", {{info(100), "ID_OK"}});
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], info(21) + "\n" + info(22));
    EXPECT_EQ(sent(), (Sent{"13", "3DF", "11"}));
}
