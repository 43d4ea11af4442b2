// The network controller's wizards in the program's device-function window against the simulated
// WQE755 with its members: the geometry teach-ins with their result list, and the adjusting mode
// on the members the user picks.

#include "WizardFixture.h"

#include <QFile>

#include <algorithm>

using namespace toolstest;

namespace {

GwString text(unsigned number) { return ErrorHandler::GetStr(number, "SetupInfos"); }

// The member dialog answered with these members ticked.
void pickMembers(std::vector<const char*> members)
{
    GwTest::script_dialog("SelectNetworkMembersQZT", [members](GwCore* d) {
        for (const char* m : members)
            GwTest::toggle(d->child(m), true);
        GwTest::click(d->child("ID_OK"));
    });
}

struct ResultLine {
    GwString text;
    bool red;
    bool operator==(const ResultLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ResultLine& l) { return out << l.text.str() << (l.red ? " red" : " black"); }

class NetworkWizardTest : public WizardTest {
protected:
    // The controller with members 01 and 02; 03 is in its member list but has no device behind it.
    void connectNetwork()
    {
        connectTo("WQE755", {{"01", "DXP73x"}, {"02", "DXP73x"}});
        m_server->withDevice([](sim::SimDevice& d) { ASSERT_TRUE(d.setValue("OML", "01020300")); });
    }
};

}  // namespace

TEST_F(NetworkWizardTest, TheGeometryTeachInListsEachMembersResultAndOffersTheProjectStep)
{
    connectNetwork();
    pickMembers({"01", "02", "03"});
    // 01 done at once; 02 answers short once (asked again), then with its error 7.
    m_server->scriptAnswers("2?1T", {"21T0000", "21T007", "21T0007"});
    std::vector<ResultLine> lines;
    GwString title;
    bool grabbed = false;
    const GwString png = path("project-result.png");
    GwTest::script_dialog("Project Result", [&](GwCore* d) {
        title = d->title();
        GwCore* list = d->child("ID_RES_LIST");
        EXPECT_TRUE(list->is_visible());
        EXPECT_GT(list->widget()->width(), 0);
        for (int i = 0; i < list->item_count(); ++i) {
            GwPixel fg = 0, bg = 0;
            EXPECT_TRUE(list->row_foreground(i, &fg));
            EXPECT_TRUE(list->row_background(i, &bg));
            EXPECT_EQ(bg, GwCore::rgb(255, 255, 255));
            lines.push_back({list->item_text(i), fg == GwCore::rgb(255, 0, 0)});
        }
        grabbed = GwTest::grab(d, png);
        GwTest::click(d->child("ID_CLOSE"));
    });
    GwTest::queue_answer(6);   // the gateway box
    GwTest::queue_answer(17);  // no project detection
    runFromTools("F_GEO_FIRST", {{text(60), "ID_NXT"}});
    EXPECT_EQ(m_bLeftSteps, 0u);
    EXPECT_EQ(lines, (std::vector<ResultLine>{{"03|" + text(65), true}, {"01|" + text(62), false}, {"02|7", true}}));
    EXPECT_EQ(title, text(68));
    EXPECT_TRUE(grabbed);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(png.str())));
    const Sent all = without(sent(), "OCHN00");
    EXPECT_EQ(std::count(all.begin(), all.end(), "21T1111111000"), 2);
    EXPECT_EQ(std::count(all.begin(), all.end(), "2?1T"), 3);
    EXPECT_EQ(std::count(all.begin(), all.end(), "22T"), 0);  // every member delivered
    EXPECT_EQ(channel(), "");
    // The gateway to 03 did not open (said once), then the project question.
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 2u) << ::testing::PrintToString(shown);
    EXPECT_EQ(shown.back(), info(74));
}

namespace {

struct NoMembersCase {
    const char* family;
    bool controller;
};

class NoMembersTest : public NetworkWizardTest, public ::testing::WithParamInterface<NoMembersCase> {};

}  // namespace

// A controller without members, and a stand-alone scanner, whose "OML" is its own link to a
// controller: the teach-in says what is true of the device once and sends nothing to the network,
// with no member choice, no gateway and no result list on the way.
TEST_P(NoMembersTest, TheTeachInSaysWhyOnceAndEnds)
{
    const NoMembersCase& c = GetParam();
    connectTo(c.family);
    ASSERT_EQ(doc()->GetInterface()->GetDeviceName(), c.family);
    const GwString why = c.controller ? text(190) : ErrorHandler::GetStr(210, "SetupInfos", c.family);
    bool chosen = false;
    GwTest::script_dialog("SelectNetworkMembersQZT", [&](GwCore* d) {
        chosen = true;
        GwTest::click(d->child("ID_OK"));
    });
    bool shown = false;
    GwTest::script_dialog("Project Result", [&](GwCore* d) {
        shown = true;
        GwTest::click(d->child("ID_CLOSE"));
    });
    for (const char* entry : {"F_GEO_FIRST", "F_GEO_REPEATED"}) {
        SCOPED_TRACE(entry);
        auto window = makeWindow();
        EXPECT_EQ(runEntry(*window, entry, {}), 0u);
        EXPECT_EQ(boxes(), std::vector<GwString>{why});
        EXPECT_FALSE(sentAny(sent(), "OCHN"));
        EXPECT_FALSE(sentAny(sent(), "2"));
    }
    EXPECT_FALSE(chosen);
    EXPECT_FALSE(shown);
}

INSTANTIATE_TEST_SUITE_P(Devices, NoMembersTest,
                         ::testing::Values(NoMembersCase{"WQE755", true}, NoMembersCase{"DXP73x", false}),
                         [](const auto& info) { return std::string(info.param.family); });

TEST_F(NetworkWizardTest, CancellingTheTeachInEndsItOnEveryStartedMember)
{
    connectNetwork();
    for (const char* how : {"ID_CANCEL", kHide}) {
        SCOPED_TRACE(how);
        pickMembers({"01", "02"});
        auto window = makeWindow();
        EXPECT_EQ(runEntry(*window, "F_GEO_REPEATED", {{text(60), how}}), 0u);
        EXPECT_EQ(m_bLeftSteps, 0u);
        const Sent all = without(sent(), "OCHN00");
        const Sent tail(std::find(all.begin(), all.end(), "21U1111111000"), all.end());
        EXPECT_EQ(tail, (Sent{"21U1111111000", "OCHN02", "21U1111111000", "11", "OCHN01", "22U", "OCHN02", "22U"}));
        EXPECT_EQ(channel(), "");
    }
}

TEST_F(NetworkWizardTest, WithoutItsResultListTheTeachInSendsNothing)
{
    connectNetwork();
    const GwString file = path("result.cgw");
    {
        QFile out(QString::fromStdString(file.str()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<gwresource><dialog name=\"Project Result\" w=\"100\" h=\"100\"/></gwresource>");
    }
    auto window = makeWindow();
    ASSERT_TRUE(gw_def_mgr()->use(file));
    EXPECT_EQ(runEntry(*window, "F_GEO_FIRST", {}), 0u);
    EXPECT_EQ(sent(), Sent{});
    EXPECT_EQ(boxes(), std::vector<GwString>{ErrorHandler::GetStr(484, "Errors", "Project Result", "ID_RES_LIST")});
}

TEST_F(NetworkWizardTest, TheAdjustingModePutsThePickedMembersBackWhenCancelledOrClosed)
{
    connectNetwork();
    for (const char* how : {"ID_CANCEL", kHide}) {
        SCOPED_TRACE(how);
        pickMembers({"01", "02"});
        m_server->failNext(sim::SimFault::Silent, 0, "1J");
        auto window = makeWindow();
        EXPECT_EQ(runEntry(*window, "F_ADJUSTING", {{text(85), how, received("1J")}}), 0u);
        EXPECT_EQ(m_bLeftSteps, 0u);
        const Sent all = without(sent(), "OCHN00");
        const Sent tail(std::find(all.begin(), all.end(), "OCHN01"), all.end());
        EXPECT_EQ(tail, (Sent{"OCHN01", "1J", "OCHN01", "11", "OCHN02", "11"}));
        EXPECT_EQ(sent().back(), "OCHN00");
        EXPECT_EQ(channel(), "");
    }
}

// Cancel while a member's gateway is being opened: the start stops at its next step, the member
// whose gateway answers after the Cancel never goes into the mode, and the members are put back
// once (not under the running start, whose member list it would free).
TEST_F(NetworkWizardTest, CancelWhileAMembersGatewayOpensStopsTheStartAndPutsTheMembersBack)
{
    connectNetwork();
    const struct {
        const char* what;
        sim::SimFault fault;
        int delayMs;
    } cases[] = {{"the gateway answers late", sim::SimFault::Delay, 700},
                 {"the gateway never answers", sim::SimFault::Silent, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pickMembers({"01", "02"});
        m_server->failNext(c.fault, c.delayMs, "OCHN02");
        auto window = makeWindow();
        EXPECT_EQ(runEntry(*window, "F_ADJUSTING", {{text(85), "ID_CANCEL", received("OCHN02")}}), 0u);
        EXPECT_EQ(m_bLeftSteps, 0u);
        const Sent all = without(sent(), "OCHN00");
        EXPECT_EQ(std::count(all.begin(), all.end(), "1J"), 1) << ::testing::PrintToString(all);
        const auto adjusted = std::find(all.begin(), all.end(), "1J");
        ASSERT_NE(adjusted, all.end());
        // Member 01 went into the mode and comes back into operation after it.
        const Sent after(adjusted + 1, all.end());
        const Sent restore{"OCHN01", "11"};
        const auto back = std::search(after.begin(), after.end(), restore.begin(), restore.end());
        EXPECT_NE(back, after.end()) << ::testing::PrintToString(all);
        EXPECT_EQ(sent().back(), "OCHN00");
        EXPECT_EQ(channel(), "");
        m_server->withDevice([](sim::SimDevice& d) {
            for (const char* member : {"01", "02"}) {
                if (sim::SimDevice* sub = d.subDevice(member)) {
                    EXPECT_NE(sub->mode(), "1J") << member;
                }
            }
        });
    }
}

TEST_F(NetworkWizardTest, TheNetworkPageShowsTheMembersAndOpensTheDeviceFunctions)
{
    connectNetwork();
    ASSERT_NE(doc()->GetPageRoot(), nullptr);
    doc()->GetPageRoot()->ShowDialog("Edit Network");
    CDlgHandler* network = page("Edit Network");
    ASSERT_NE(network, nullptr);
    GwCore* members = network->child("OML");
    ASSERT_NE(members, nullptr);
    EXPECT_TRUE(members->is_visible());
    EXPECT_GT(members->widget()->width(), 0);
    EXPECT_EQ(members->text(), "01 02 ");  // as the device listed them when the program connected
    EXPECT_FALSE(members->is_editable());
    bool opened = false;
    GwTest::script_dialog("DeviceFunctions", [&](GwCore* d) {
        opened = d->is_visible() && d->child("ID_EXECUTE")->child_count() > 0;
        d->hide();
    });
    ASSERT_TRUE(GwTest::click(network->child("BT_DEVICE_FUNCTIONS")));
    EXPECT_TRUE(opened);
}
