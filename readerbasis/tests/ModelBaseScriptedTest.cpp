// The model base against a device scripted telegram by telegram, for answers the simulator does
// not give: an identity whose version holds a 't', and the device "18" that can switch its
// terminal defaults off.
#include "devicelink/CIfCreator.h"
#include "devicelink/tests/ProtocolTestSupport.h"
#include "readerbasis/tests/ModelBaseFixture.h"
#include "readerbasis/tests/TestModel.h"

using namespace modeltest;

namespace {

class ModelBaseScripted : public ModelWorld {
protected:
    // A device of the ID whose identity group holds the version and type given.
    void Script(const std::string& id, const std::string& identity)
    {
        m_link = prototest::makeScripted(prototest::tableDevice(
            {{"3?AQ", {"3AQ" + id + "V1.2300"}}, {"3?AP", {"3AP00000LK,"}}, {"4?ID", {identity}}}));
    }
    prototest::ScriptedPtr m_link;
};

// The type is cut by the identity group's layout: the 't' inside the version field is no marker.
TEST_F(ModelBaseScripted, ATInTheVersionDoesNotShiftTheType)
{
    Script("73", "4IDvV1.2tt" "DXP732     " "n0000000" "f000000000" "d00000000" "q000" "a0000" "s00000");
    m_model.reset(DXPReaderBasis::TryToConnect(&m_frame, m_link.get()));
    ASSERT_NE(m_model, nullptr) << BoxTexts();
    EXPECT_EQ(m_model->GetId(), "DXP732");
}

TEST_F(ModelBaseScripted, AnUnknownModelIsNamed)
{
    Script("73", "4IDvV1.23t" "DXP799     " "n0000000" "f000000000" "d00000000" "q000" "a0000" "s00000");
    EXPECT_EQ(DXPReaderBasis::TryToConnect(&m_frame, m_link.get()), nullptr);
    EXPECT_TRUE(AnyBoxIs(Assist(2, "DXP799"))) << BoxTexts();
}

// The download dialog: permanent 2, anything else temporary 1, each 2 more with the terminal
// defaults switched off, which only the device "18" is offered.
TEST_F(ModelBaseScripted, TheDefaultsSwitchIsOfferedOnlyToTheDeviceThatHasIt)
{
    CopyOfDemoData("DXP73x", {});
    TestModel73x model;
    ASSERT_TRUE(model.Init("DXP731", &m_frame));
    struct {
        const char* id;
        int button;
        bool switchOff;
        bool offered;
        int mode;
    } const cases[] = {
        {"18", 10, false, true, 2}, {"18", 6, false, true, 1}, {"18", 10, true, true, 4},
        {"18", 6, true, true, 3},   {"73", 10, true, false, 2}, {"73", 6, true, false, 1},
        {"18", 15, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.button) + (c.switchOff ? " off" : ""));
        Script(c.id, "4ID");
        std::unique_ptr<CDevRepoIf> device(CIfCreator().NewInterface(nullptr, "DXP73x"));
        ASSERT_TRUE(device->Initialize(m_link.get(), "11"));
        bool offered = false;
        GwTest::script_dialog("Download Mode", [&](GwCore* dialog) {
            GwCore* toggle = dialog->child("ID_DFTMPOFF");
            offered = toggle->is_visible();
            toggle->set_value(c.switchOff ? 1 : 0);
            dialog->set_result(c.button);
            dialog->hide();
        });
        EXPECT_EQ(model.StorePermanentOrTemporary(), c.mode);
        EXPECT_EQ(offered, c.offered);
    }
    // Closing the window stores nothing.
    GwTest::script_dialog("Download Mode", [](GwCore* dialog) { GwTest::close(dialog); });
    EXPECT_EQ(model.StorePermanentOrTemporary(), 0);
}

}  // namespace
