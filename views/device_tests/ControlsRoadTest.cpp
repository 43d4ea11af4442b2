// The sample page of every control view and the editors against the simulator: values edited
// through the dialogs reach the device in its own form, and come back to the same display.

#include "DeviceRoadSupport.h"
#include "platform/testing/TestPaths.h"

#include "views/EditorCallbacks.h"
#include "views/tests/ControlsPage.h"
#include "views/tests/ScopedSettingsFile.h"


using namespace roadtest;

namespace {

// Each test gets a settings file, a DXP73x simulator over TCP and the editor dialogs of
// dxpdll.cgw; m_pcoPages is the container that every ControlsPage is built in.
class ControlsRoad : public DeviceRoad {
protected:
    void SetUp() override
    {
        DeviceRoad::SetUp();
        m_settings = std::make_unique<ScopedSettingsFile>();
        ASSERT_TRUE(m_settings->valid());
        ASSERT_TRUE(start("DXP73x", Transport::Tcp));
        ASSERT_TRUE(gw_def_mgr()->use(GwString(testpaths::Join(DXP_SOURCE_DIR, "/data/dxpdll.cgw"))));
        ASSERT_TRUE(gw_def_mgr()->use_func_desc(g_EditorFuncDesc));
        m_pcoPages = gw_def_mgr()->load("ParentDialog")->child("AllDialogs");
    }
    void TearDown() override
    {
        // The page is released before the settings file and before the base class drops the device
        // and the server.
        m_page.reset();
        m_settings.reset();
        DeviceRoad::TearDown();
    }

    // A fresh repository filled from the device, and the page on it.
    EwRepository* uploadIntoPage()
    {
        // The old page is bound to the repository that the next line destroys, so it has to go
        // first.
        m_page.reset();
        m_repository = profile();
        EXPECT_TRUE(m_device->Upload(m_repository.get(), nullptr, nullptr));
        m_page = std::make_unique<ControlsPage>(m_pcoPages, m_repository.get());
        m_page->dialog()->show();
        EXPECT_TRUE(m_page->lesen());
        return m_repository.get();
    }

    // Looks up a field of the current page by name, so a page must exist first.
    GwCore* w(const char* name) const { return m_page->child(name); }

    // Opens the field's editor and plays the script in it.
    void edit(const char* field, const char* dialog, GwTest::Script script)
    {
        GwTest::script_dialog(dialog, std::move(script));
        // F2 opens the field's editor. The script that was queued just before runs inside it.
        GwTest::key(w(field), GwKEY_F2);
        // Zero pending scripts shows that the editor really opened and used up the script.
        EXPECT_EQ(GwTest::pending_scripts(dialog), 0) << dialog;
    }

    static void retype(GwCore* field, const char* text)
    {
        // Clearing the text and putting the cursor at 0 makes the typed text replace the old value
        // instead of being added to it.
        field->set_text("");
        field->set_cursor_position(0);
        GwTest::type(field, text);
    }

    std::unique_ptr<ScopedSettingsFile> m_settings;
    GwCore* m_pcoPages = nullptr;
    std::unique_ptr<EwRepository> m_repository;
    std::unique_ptr<ControlsPage> m_page;
};

TEST_F(ControlsRoad, ValuesEditedThroughTheDialogsReachTheDeviceAndComeBack)
{
    // This is preset before the upload, so the uploaded list starts with two entries.
    setSimValue("MJC", "006ABCLA_");
    uploadIntoPage();
    ASSERT_TRUE(m_device->DeviceIntoParametrization("13"));
    EXPECT_EQ(w("MJC")->item_count(), 2);
    EXPECT_EQ(w("LKX")->text(), GwString("100"));

    edit("TFP", "EditStr", [](GwCore* d) {
        GwTest::pick_row(d->child("List"), d->child("List")->item_position_column0("81"));
        GwTest::type(d->child("Edit"), "X");
        GwTest::click(d->child("ID_OK"));
    });
    edit("TFA", "EditChar", [](GwCore* d) {
        GwTest::pick_row(d->child("List"), d->child("List")->item_position_column0("STX"));
        GwTest::click(d->child("ID_OK"));
    });
    edit("TFM", "EditForMask", [](GwCore* d) {
        GwTest::type(d->child("Edit"), "0512");
        GwTest::click(d->child("ID_OK"));
    });
    GwTest::script_dialog("EditList", [](GwCore* d) {
        GwTest::choose(d->child("ACTUAL_ID"), "03");  // 01 and 02 are in use
        GwTest::choose(d->child("CR1A"), "Suppress");
        GwTest::choose(d->child("CR1B"), "Terminator");
        GwTest::click(d->child("ID_OK"));
    });
    // ADD_TFI opens EditList, which plays the script queued above.
    GwTest::click(w("ADD_TFI"));
    GwTest::toggle(w("COaL")->child("I"), true);
    retype(w("COLI1"), "4");
    retype(w("COLI2"), "20");
    retype(w("LKX"), "250");
    ASSERT_TRUE(m_page->speichern());
    // After the unit changes, reading again converts the stored 250 for display, giving 0.0984
    // inch.
    gb_InitMgr->set_unit("INCH");
    ASSERT_TRUE(m_page->lesen());
    EXPECT_EQ(w("LKX")->text(), GwString("0.0984"));
    EXPECT_EQ(w("LKX_L")->text(), GwString("inch"));
    // This value is typed in inches and reaches the device as 1270.
    retype(w("LKY"), "0.5");
    ASSERT_TRUE(m_page->speichern());
    expectNoBoxes();

    // Only the parameters of the page's control views are transferred, one ControlParam each.
    ASSERT_TRUE(m_device->DownloadView(m_repository.get(), controlParamsOf(*m_page)));
    const std::string dump = m_server->dumpState();
    for (const char* line : {"W TFP=8041420D0A815800", "W TFA=02", "W TFM=010203051200", "W TFI=01020300",
                             "W CR3A=2", "W CR3B=3", "W COaL=I04 20", "W LKX=0250", "W LKY=1270", "W MJC=006ABCLA_"})
        EXPECT_NE(dump.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << dump;

    // Back from the device into a fresh repository: the dialog shows the same.
    uploadIntoPage();
    EXPECT_EQ(w("TFP")->text(), GwString("80 A B CR LF 81 X "));
    EXPECT_EQ(w("TFA")->text(), GwString("STX"));
    EXPECT_EQ(w("TFM")->text(), GwString("010203051200"));
    EXPECT_EQ(w("TFI")->item_text(2), GwString("03|Suppress|CR3A|Terminator|CR3B"));
    EXPECT_EQ(w("COLI1")->text(), GwString("04"));
    // The unit is still INCH here, so the stored 1270 shows as 0.5.
    EXPECT_EQ(w("LKY")->text(), GwString("0.5"));
    gb_InitMgr->set_unit("METRIC");
    // When the page reads again in METRIC, the same device value shows as 1270.
    ASSERT_TRUE(m_page->lesen());
    EXPECT_EQ(w("LKY")->text(), GwString("1270"));
    EXPECT_EQ(w("MJC")->item_text(1), GwString("LA|Logistics association"));
    expectNoBoxes();
}

}  // namespace
