// The reading-setup wizards in the program's device-function window against the simulator:
// auto-setup and its reading's quality, the CP limits and the percentage evaluation on a chosen
// configuration, the adjusting mode, and their forms behind gateways.

#include "WizardFixture.h"

#include "tools/ReadingSetupWizards.h"

using namespace toolstest;

TEST_F(WizardTest, AutosetupReportsTheReadingsQualityAndAGoodSetupOffersTheUpload)
{
    connectTo("DXP73x");
    // Each case pairs a scripted reply to "2TT" with the info message expected after it and
    // whether the upload is offered and taken.
    struct Case {
        const char* reading;
        unsigned message;
        bool upload;
    };
    const Case cases[] = {
        {"TT=10ms CS=_65 PO=1", 7, true},
        {"TT=10ms CS=1_2 PO=1", 6, false},
        {"TT=10ms CS=65", 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reading);
        // Only the reading with CS=_65 leads to message 7 and the upload; the other two lead to
        // message 6.
        m_server->scriptAnswers("2TT", {c.reading});
        if (c.upload)
            GwTest::queue_answer(10);  // Yes: upload
        // Next is chosen at the two opening messages and OK at the result; m_bLeftSteps at 0 means
        // every step was used.
        runFromTools("F_AUTOSETUP", {{info(2) + "\n" + info(3), "ID_NXT"}, {info(c.message), "ID_OK"}});
        EXPECT_EQ(m_bLeftSteps, 0u);
        const Sent all = sent();
        ASSERT_GE(all.size(), 4u);
        // Every run starts with "11", "16", "11", "2TT"; an upload shows up as a later telegram
        // beginning with "3?".
        EXPECT_EQ(Sent(all.begin(), all.begin() + 4), (Sent{"11", "16", "11", "2TT"}));
        const bool uploaded = sentAny(Sent(all.begin() + 4, all.end()), "3?");
        EXPECT_EQ(uploaded, c.upload);
        // The only box is the upload question. Each run records one pause of 2000, and clearing
        // the pauses keeps the cases apart.
        EXPECT_EQ(boxes().size(), c.upload ? 1u : 0u);
        EXPECT_EQ(tools::RecordedPauses(), std::vector<int>{2000});
        tools::ClearRecordedPauses();
    }
}

TEST_F(WizardTest, AutosetupCancelledAtItsFirstMessageSendsNothing)
{
    connectTo("DXP73x");
    auto window = makeWindow();
    // Cancelling at the first message makes runEntry return 0, and no telegram is sent.
    EXPECT_EQ(runEntry(*window, "F_AUTOSETUP", {{info(2) + "\n" + info(3), "ID_CANCEL"}}), 0u);
    EXPECT_EQ(sent(), Sent{});
}

TEST_F(WizardTest, CPLimitsAndPercentageHoldTheChosenConfigurationUntilCancel)
{
    connectTo("DXP73x");
    struct Case {
        const char* entry;
        int configuration;  // 0: the choice cancelled
        Sent telegrams;
    };
    // A chosen configuration n is sent as "2AAn" before the mode; a cancelled choice skips that
    // telegram and records no pause.
    const Case cases[] = {
        {"F_CP_LIMITS", 3, {"11", "2AA3", "1K", "11"}},
        {"F_CP_LIMITS", 0, {"11", "1K", "11"}},
        {"F_PERCENTAGE", 5, {"11", "2AA5", "12", "11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        if (c.configuration)
            GwTest::script_dialog("Choose Configuration", [&](GwCore* d) {
                GwTest::toggle(d->child(GwString::number(c.configuration).c_str()), true);
                GwTest::click(d->child("ID_OK"));
            });
        else
            GwTest::answer_dialog("Choose Configuration", 15);
        // CP limits stop at message 8 and the percentage evaluation at 76; cancelling there still
        // ends with "11".
        const unsigned message = std::string(c.entry) == "F_CP_LIMITS" ? 8 : 76;
        std::string modeSeen;
        auto window = makeWindow();
        runEntry(*window, c.entry, {{info(message), "ID_CANCEL"}});
        EXPECT_EQ(sent(), c.telegrams);
        EXPECT_EQ(tools::RecordedPauses(), c.configuration ? std::vector<int>{500} : std::vector<int>{});
        tools::ClearRecordedPauses();
    }
    EXPECT_EQ(boxes(), std::vector<GwString>{});
}

TEST_F(WizardTest, CPLimitsBehindGatewaysSkipAChannelThatDoesNotOpenAndCloseTheGateway)
{
    connectTo("KWR755");
    GwTest::answer_dialog("Choose Configuration", 15);
    // Only the first "OCHN01" gets no answer.
    m_server->failNext(sim::SimFault::Silent, 0, "OCHN01");
    auto window = makeWindow();
    runEntry(*window, "F_CP_LIMITS_GATEWAY", {{info(8), "ID_CANCEL"}});
    const Sent all = sent();
    // Channel 01 stays silent: skipped; 02 gets the mode; both get "11" on the way back.
    Sent wanted{"OCHN01", "OCHN02", "1K"};
    // "OCHN00" telegrams are dropped before comparing; the full list still ends with one, and
    // channel() is empty afterwards.
    const Sent got = without(all, "OCHN00");
    ASSERT_GE(got.size(), 7u);
    EXPECT_EQ(Sent(got.begin(), got.begin() + 3), wanted);
    EXPECT_EQ(Sent(got.end() - 4, got.end()), (Sent{"OCHN01", "11", "OCHN02", "11"}));
    EXPECT_EQ(all.back(), "OCHN00");
    EXPECT_EQ(channel(), "");
    EXPECT_EQ(boxes().size(), 1u);  // the channel that did not open, said once

    // The plain entry afterwards: the gateway list served that one run only.
    GwTest::answer_dialog("Choose Configuration", 15);
    auto plain = makeWindow();
    runEntry(*plain, "F_CP_LIMITS", {{info(8), "ID_CANCEL"}});
    // The plain run sends no OCHN telegram at all.
    EXPECT_EQ(sent(), (Sent{"11", "1K", "11"}));
}

TEST_F(WizardTest, TheAdjustingModeOnASingleDeviceNeverAsksForMembers)
{
    connectTo("DXP73x");
    // The member selection is scripted but must stay unused, so one script is still pending at the
    // end.
    GwTest::answer_dialog("SelectNetworkMembersQZT", 6);
    auto window = makeWindow();
    runEntry(*window, "F_ADJUSTING", {{info(9), "ID_CANCEL"}});
    EXPECT_EQ(sent(), (Sent{"11", "1J", "11"}));
    EXPECT_EQ(GwTest::pending_scripts("SelectNetworkMembersQZT"), 1);
}

TEST_F(WizardTest, TheAdjustingModeOverGatewaysPutsEveryMemberBackAlsoWhenTheWindowGoes)
{
    connectTo("KWR755");
    auto window = makeWindow();
    // The window is hidden at message 9; both channels still get "11" after their "1J".
    runEntry(*window, "F_ADJUSTING_GATEWAY", {{info(9), kHide}});
    Sent got;
    for (const std::string& t : sent())
        if (t != "OCHN00")
            got.push_back(t);
    EXPECT_EQ(got, (Sent{"OCHN01", "1J", "OCHN02", "1J", "OCHN01", "11", "OCHN02", "11"}));
    EXPECT_EQ(channel(), "");
}

TEST_F(WizardTest, CPLimitsBehindGatewaysEndWhereverTheWindowGoesWithEveryChannelBackInOperation)
{
    connectTo("KWR755");
    struct Case {
        const char* where;
        bool silentMode;  // the window goes while the first channel's "1K" is awaited
    };
    // The window is hidden either while the first channel's "1K" goes unanswered (the step is
    // keyed on received("1K") with no message text) or at message 8; in both cases the last four
    // telegrams return both channels.
    for (const Case c : {Case{"at the first 1K", true}, Case{"at the message", false}}) {
        SCOPED_TRACE(c.where);
        GwTest::answer_dialog("Choose Configuration", 15);
        if (c.silentMode)
            m_server->failNext(sim::SimFault::Silent, 0, "1K");
        auto window = makeWindow();
        const UserStep hide = c.silentMode ? UserStep{"", kHide, received("1K")} : UserStep{info(8), kHide};
        runEntry(*window, "F_CP_LIMITS_GATEWAY", {hide});
        EXPECT_EQ(m_bLeftSteps, 0u);
        Sent got;
        for (const std::string& t : sent())
            if (t != "OCHN00")
                got.push_back(t);
        ASSERT_GE(got.size(), 4u);
        EXPECT_EQ(Sent(got.end() - 4, got.end()), (Sent{"OCHN01", "11", "OCHN02", "11"}));
        EXPECT_EQ(channel(), "");
    }
}
