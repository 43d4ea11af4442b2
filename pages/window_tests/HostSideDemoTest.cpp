// The line scanner's host side in the program's window: the output functions light their groups,
// the host side travels to the simulator and back, the Ethernet page is among the first tabs, the
// CAN pictures follow the read settings and the camera models' device page follows the model.

#include "app/tests/AppFixture.h"

#include "app/AppConstants.h"
#include "kit/GwTest.h"
#include "pages/CDlgHandler.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

using namespace apptest;

namespace {

std::vector<bool> toggleStates(GwView& page, std::initializer_list<const char*> toggles)
{
    std::vector<bool> on;
    for (const char* name : toggles)
        on.push_back(page.child(name)->value() != 0);
    return on;
}

}  // namespace

namespace {

class HostSideDemoTest : public DeviceAppTest {
protected:
    CDlgHandler* page(const char* name) const { return doc()->GetPageRoot()->FindPageByName(name); }
};

}  // namespace

// The line scanner's output functions light up the groups that need them, whichever language the
// device's texts are in.
TEST_F(HostSideDemoTest, ChosenOutputFunctionsLightTheirGroups)
{
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    CDlgHandler* outputs = page("Edit Result Outputs");
    ASSERT_NE(outputs, nullptr);
    const char* groups[] = {"ID_LIMIT",   "ID_MULTIREAD_LIMIT", "ID_REFERENCE",   "ID_NO_READ",
                            "ID_DEBOUNCE", "ID_READ_TRIG",      "ID_DIAGNOSTICS", "ID_EXT_FLASH"};
    struct Case {
        const char* function;
        std::vector<std::string> enabled;
    };
    const Case cases[] = {
        {"Trend", {"ID_LIMIT", "ID_MULTIREAD_LIMIT", "ID_REFERENCE", "ID_NO_READ"}},
        {"Limit", {"ID_LIMIT", "ID_MULTIREAD_LIMIT", "ID_NO_READ"}},
        {"Reference", {"ID_REFERENCE", "ID_NO_READ"}},
        {"Bar code present", {"ID_DEBOUNCE"}},
        {"Trigger", {"ID_READ_TRIG"}},
        {"Lesetakt", {"ID_READ_TRIG"}},
        {"Diagnostics", {"ID_DIAGNOSTICS"}},
        {"Flash", {"ID_EXT_FLASH"}},
        {"Blitzlicht", {"ID_EXT_FLASH"}},
        {"Off", {}},
    };
    for (const char* other : {"ROB", "ROC", "ROD", "ROE", "EXA"})
        ASSERT_TRUE(GwTest::choose(outputs->child(other), "Off")) << other;
    for (const Case& c : cases) {
        ASSERT_TRUE(GwTest::choose(outputs->child("ROA"), c.function)) << c.function;
        std::vector<std::string> enabled;
        for (const char* group : groups)
            if (outputs->child(group)->is_enabled())
                enabled.push_back(group);
        EXPECT_EQ(enabled, c.enabled) << c.function;
    }
}

// Connect, read every group of the line scanner's host side, change the output bits, the CAN
// inputs and an address, and write them back.
TEST_F(HostSideDemoTest, HostSideTravelsToTheDeviceAndBack)
{
    startDevice("DXP73x");
    writeIni({});
    startProgram();
    ASSERT_TRUE(doc()->ConnectAndUpload());
    EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});

    CDlgHandler* outputs = page("Edit Result Outputs");
    outputs->lesen();
    EXPECT_EQ(toggleStates(*outputs, {"ROI0", "ROI1", "ROI2"}), (std::vector<bool>{true, false, true}));  // "05"
    GwTest::toggle(outputs->child("ROI1"), true);
    GwTest::toggle(outputs->child("EXI8"), false);
    outputs->speichern();

    CDlgHandler* can = page("Edit CAN Inputs");
    can->lesen();
    GwTest::toggle(can->child("CNQ")->child("4"), true);
    can->speichern();

    CDlgHandler* ethernet = page("Edit Ethernet Conf");
    ethernet->lesen();
    EXPECT_EQ(ethernet->GetCtrlVwFromCtrl(ethernet->child("ETI"))->value(), "192.168.0.20");
    ethernet->child("ETI")->child("4")->set_text("44");
    ethernet->speichern();

    GwTest::answer_dialog(app::kDownloadModeDialog, app::kAnswerPermanent);
    EXPECT_TRUE(doc()->Download());
    EXPECT_EQ(simValue("ROI"), "07");
    EXPECT_EQ(simValue("EXI"), "23");
    EXPECT_EQ(simValue("CNQ"), "04");
    EXPECT_EQ(simValue("ETI"), "192.168.0.44");
}

TEST_F(HostSideDemoTest, EthernetPageIsAmongTheFirstStartTabs)
{
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    GwCore* tabs = child("ID_TAB");
    std::vector<GwString> shown;
    for (int i = 0; i < tabs->child_count(); ++i)
        if (GwCore* c = tabs->nth_child(i); c->is_a(GwKind::TabPage) && c->is_considered())
            shown.push_back(c->id());
    EXPECT_NE(std::find(shown.begin(), shown.end(), GwString("Edit Ethernet Conf")), shown.end())
        << ::testing::PrintToString(shown);
}

// Each reading of the CAN page starts the pictures' timers; their next tick picks the pictures
// for the demo's settings (mode "02" behind host interface "1", no termination).
TEST_F(HostSideDemoTest, CanPicturesFollowTheReadSettings)
{
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    CDlgHandler* can = page("Edit CAN Conf");
    ASSERT_NE(can, nullptr);
    can->lesen();
    const std::pair<const char*, const char*> pictures[] = {{"CNM_BMP", "CANMS12"}, {"CNT_BMP", "CANMX10"}};
    for (const auto& [name, bitmap] : pictures) {
        GwCore* picture = can->child(name);
        ASSERT_TRUE(GwTest::tick(picture)) << name;
        EXPECT_EQ(picture->bitmap(), bitmap);
        EXPECT_TRUE(picture->is_enabled()) << name;
        EXPECT_FALSE(picture->timer_running()) << name;
    }
}

// On the camera models the device page shows the aiming laser where there is one, and output 1
// gives way to the external illumination that MPT174-3L's defaults switch on.
TEST_F(HostSideDemoTest, CameraDevicePageFollowsTheModel)
{
    startProgram();
    struct Case {
        const char* model;
        bool aimingLaser;
        bool outputTaken;
    };
    for (const Case& c : {Case{"MPT174-3L", true, true}, Case{"MPT174", false, false}, Case{"MPT175", false, false}}) {
        ASSERT_TRUE(doc()->SetDeviceType(c.model)) << c.model;
        CDlgHandler* device = page("Edit Device Conf");
        ASSERT_NE(device, nullptr) << c.model;
        device->lesen();
        // The rule's timer puts the note right; on a busy machine it may have run during the read.
        GwCore* note = device->child("BMP Output1Info");
        ASSERT_NE(note, nullptr) << c.model;
        GwTest::tick(note);
        EXPECT_FALSE(note->timer_running()) << c.model;
        EXPECT_EQ(device->child("AIMING_LASER")->is_visible(), c.aimingLaser) << c.model;
        EXPECT_EQ(device->child("ROA")->is_enabled(), !c.outputTaken) << c.model;
        EXPECT_EQ(device->child("ROW")->is_enabled(), !c.outputTaken) << c.model;
        EXPECT_EQ(device->child("BMP Output1Info")->is_visible(), c.outputTaken) << c.model;
    }
}
