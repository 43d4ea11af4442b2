// The code pages of the camera reader against the simulator: every new value comes up in an
// upload, and a value changed on each of the two-dimensional code and parameter-set pages goes
// down to the device; a click on a character field opens one editor.

#include "app/tests/AppFixture.h"

#include "app/AppConstants.h"
#include "core/EwRepository.h"
#include "pages/CDlgHandler.h"
#include "views/ViewConstants.h"

using namespace apptest;

namespace {

class CodePagesDeviceTest : public DeviceAppTest {
protected:
    void SetUp() override
    {
        DeviceAppTest::SetUp();
        startDevice("MPT17x");
        writeIni({.immediateConnect = false});
        startProgram();
        ASSERT_TRUE(doc()->SetDeviceType("MPT175"));
        GwTest::reset();
    }
    CDlgHandler* page(const char* name) const { return doc()->GetPageRoot()->FindPageByName(name); }
};

}  // namespace

TEST_F(CodePagesDeviceTest, TwoDimensionalCodesAndSetsGoToTheDeviceAndBack)
{
    m_server->withDevice([](sim::SimDevice& d) {
        d.setValue("TDwm", "12");
        d.setValue("DPbX", "0444");
    });
    ASSERT_TRUE(doc()->Upload());
    EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});
    EXPECT_EQ(page("Edit Data Matrix")->value("TDwm"), "12");

    struct Change {
        const char* page;
        const char* toggle;
        const char* parameter;
    };
    const Change changes[] = {
        {"Edit Data Matrix", "TDwJ", "TDwJ"},
        {"Edit CodeQR", "TDsU", "TDsU"},
        {"Edit DPS", "DPbJ", "DPbJ"},
    };
    for (const Change& c : changes) {
        CDlgHandler* p = page(c.page);
        ASSERT_NE(p, nullptr) << c.page;
        // As showing and leaving each page does: "TDwJ" is on the parameter-set page too.
        ASSERT_TRUE(p->lesen()) << c.page;
        ASSERT_TRUE(GwTest::toggle(p->child(c.toggle), true)) << c.page;
        ASSERT_TRUE(p->speichern()) << c.page;
    }
    GwTest::script_dialog(app::kDownloadModeDialog, [](GwCore* dialog) { GwTest::click(dialog->child("Temporary")); });
    ASSERT_TRUE(doc()->Download());
    for (const Change& c : changes)
        EXPECT_EQ(simValue(c.parameter), "1") << c.parameter;
    EXPECT_EQ(simValue("DPbX"), "0444");
}

TEST_F(CodePagesDeviceTest, OneClickOnACharacterFieldOpensOneEditor)
{
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    int opened = 0;
    GwTest::script_dialog(views::kCharEditorDialog, [&](GwCore* dialog) {
        ++opened;
        GwTest::close(dialog);
    });
    doc()->GetPageRoot()->ShowDialog("Edit EAN128");
    GwCore* field = page("Edit EAN128")->child("COnC")->child("Cmm");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(GwTest::click(field));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(GwTest::pending_scripts(views::kCharEditorDialog), 0);
}
