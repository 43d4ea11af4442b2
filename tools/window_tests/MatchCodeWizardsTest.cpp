// The match-code teach-ins in the program's device-function window against the simulator: the
// verification type switched for the search and always put back, the code kept or dropped, and
// a device without the type left alone.

#include "WizardFixture.h"

using namespace toolstest;

namespace {

// Infos 18 and 19 on two lines: the question each teach-in asks, answered here with Yes or No.
GwString question() { return info(18) + "\n" + info(19); }

}  // namespace

TEST_F(WizardTest, EachMatchCodeTeachInSetsItsTypeForTheSearchAndPutsThePreviousOneBack)
{
    connectTo("DXP73x");
    struct Case {
        const char* entry;
        const char* type;
        const char* answer;
        const char* store;
    };
    // type is the value the entry sets for its search. answer is the reply to the question, and
    // store is the telegram that reply must send: Yes gives "3CVA1", No gives "3CVA0".
    const Case cases[] = {
        {"F_MC_DYNAMIC", "0", "ID_YES", "3CVA1"},
        {"F_MC_STATIC", "1", "ID_NO", "3CVA0"},
        {"F_MC_PHARMA", "2", "ID_YES", "3CVA1"},
    };
    // The device starts at type "1", so each case's switch and return show up in the telegrams.
    m_server->withDevice([](sim::SimDevice& d) { d.setValue("CVT", "1"); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        auto window = makeWindow();
        EXPECT_EQ(runEntry(*window, c.entry, {{question(), c.answer}}), 1u);
        // Every scripted user step was used.
        EXPECT_EQ(m_bLeftSteps, 0u);
        const Sent all = sent();
        // The entry's own type is set for the search, then the earlier "1" is put back.
        EXPECT_EQ(startingWith(all, "3CVT"), (Sent{std::string("3CVT") + c.type, "3CVT1"}));
        EXPECT_EQ(startingWith(all, "3CVA"), Sent{c.store});
        // The search is framed by "2TE" and "2TS", and the session ends with "11".
        EXPECT_EQ(startingWith(all, "2T"), (Sent{"2TE", "2TS"}));
        EXPECT_EQ(all.back(), "11");
        // The program's own record of the type also holds "1" afterwards.
        EXPECT_NE(dump().find("W CVT=1\n"), std::string::npos);
    }
    EXPECT_EQ(boxes(), std::vector<GwString>{});
}

// The program's own copy of the type is older than the device's: only what the device answers
// may be put back.
TEST_F(WizardTest, ATelegramAheadOfTheTypesReplyDoesNotMakeTheTeachInPutBackAnotherType)
{
    connectTo("DXP73x");
    m_server->withDevice([](sim::SimDevice& d) { d.setValue("CVT", "1"); });
    // One system message arrives ahead of the reply to the type query. The type put back must
    // still be the "1" the device answered.
    m_server->failNext(sim::SimFault::SystemMessages, 1, "3?CV");
    auto window = makeWindow();
    EXPECT_EQ(runEntry(*window, "F_MC_DYNAMIC", {{question(), "ID_YES"}}), 1u);
    EXPECT_EQ(startingWith(sent(), "3CVT"), (Sent{"3CVT0", "3CVT1"}));
    EXPECT_NE(dump().find("W CVT=1\n"), std::string::npos);
}

TEST_F(WizardTest, ATypeThatCouldNotBeReadIsNotChanged)
{
    connectTo("DXP73x");
    m_server->withDevice([](sim::SimDevice& d) { d.setValue("CVT", "1"); });
    // Refused again after the switch into parametrisation.
    m_server->failNext(sim::SimFault::Err, 0, "3?CV");
    // One refusal for each of the two type queries.
    m_server->failNext(sim::SimFault::Err, 0, "3?CV");
    auto window = makeWindow();
    EXPECT_EQ(runEntry(*window, "F_MC_DYNAMIC", {{"Searching for Barcode", "ID_CANCEL"}}), 0u);
    EXPECT_EQ(m_bLeftSteps, 1u);  // no search
    const Sent all = sent();
    EXPECT_EQ(startingWith(all, "3CVT"), Sent{});
    EXPECT_FALSE(sentAny(all, "2TE"));
    EXPECT_EQ(all.back(), "11");
    EXPECT_NE(dump().find("W CVT=1\n"), std::string::npos);
    // Message 54 of "SetupInfos", naming the type that could not be read.
    EXPECT_EQ(boxes(), std::vector<GwString>{ErrorHandler::GetStr(54, "SetupInfos", "CVT")});
}

TEST_F(WizardTest, ACancelledSearchPutsTheTypeBackAlsoWhenTheWindowWent)
{
    connectTo("DXP73x");
    // The search is ended both by Cancel and by the window going away.
    for (const char* how : {"ID_CANCEL", kHide}) {
        SCOPED_TRACE(how);
        // "2TE" gets no answer, so the search waits. The step is answered only once "2TE" has been
        // received.
        m_server->failNext(sim::SimFault::Silent, 0, "2TE");
        auto window = makeWindow();
        EXPECT_EQ(runEntry(*window, "F_MC_STATIC", {{"Searching for Barcode", how, received("2TE")}}), 0u);
        EXPECT_EQ(m_bLeftSteps, 0u);
        const Sent all = sent();
        // The static entry switched the type to "1" and put the device's earlier "0" back. With no
        // question answered, nothing is stored.
        EXPECT_EQ(startingWith(all, "3CVT"), (Sent{"3CVT1", "3CVT0"}));
        EXPECT_EQ(startingWith(all, "3CVA"), Sent{});
        EXPECT_EQ(all.back(), "11");
        EXPECT_NE(dump().find("W CVT=0\n"), std::string::npos);
    }
}

TEST_F(WizardTest, ADeviceWithoutAVerificationTypeIsLeftAlone)
{
    // This device model has no verification type. No telegram is sent, and message 483 of "Errors"
    // names "CVT".
    connectTo("KWR755");
    auto window = makeWindow();
    EXPECT_EQ(runEntry(*window, "F_MC_DYNAMIC", {}), 0u);
    EXPECT_EQ(sent(), Sent{});
    EXPECT_EQ(boxes(), std::vector<GwString>{ErrorHandler::GetStr(483, "Errors", "CVT")});
}
