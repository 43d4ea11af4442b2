#pragma once
// The editor tests' set-up: the library's dialogs and the DXP73x family's, the family repository
// with the values of the sample dialog "Controls", and that dialog as a page whose every widget has
// its control view.

#include "ControlsPage.h"
#include "ViewsFixture.h"
#include "platform/testing/TestPaths.h"

#include "views/EditorCallbacks.h"

// Device-form values of the parameters "Controls" shows beyond the fixture's common ones.
inline const std::pair<const char*, const char*> kControlsValues[] = {
    {"SZE", "1"},      {"COaL", "F"},  {"MJC", "003ABC"}, {"MOC", "000"}, {"TFM", "01020300"},
    {"TFP", "41420D0A00"}, {"TFE", "01234"}, {"TFI", "010300"}, {"CR1A", "1"}, {"CR1B", "2"},
    {"CR2A", "0"},     {"CR2B", "0"},  {"CR3A", "2"},     {"CR3B", "3"},  {"CR8A", "0"}, {"CR8B", "1"},
};

class EditorTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        GwCore* pages = useFamilyDialogs();
        ASSERT_NE(pages, nullptr);
        ASSERT_TRUE(gw_def_mgr()->use(GwString(testpaths::Join(DXP_SOURCE_DIR, "/data/dxpdll.cgw"))))
            << gw_def_mgr()->last_error();
        ASSERT_TRUE(gw_def_mgr()->use_func_desc(g_EditorFuncDesc));
        m_repo = familyRepository();
        ASSERT_NE(m_repo, nullptr);
        for (const auto& [name, value] : kControlsValues)
            ASSERT_TRUE(m_repo->set_value(name, value, true)) << name;
        m_page = std::make_unique<ControlsPage>(pages, m_repo.get());
        ASSERT_TRUE(m_page->is_valid());
        m_page->dialog()->show();
        m_page->lesen();
    }
    void TearDown() override
    {
        m_page.reset();
        m_repo.reset();
        ViewTest::TearDown();
    }

    GwCore* field(const char* name) const { return m_page->child(name); }

    // Opens the editor of the page's field with a key, running the script inside its modal run;
    // false when no dialog of that name ran.
    bool edit(const char* fieldName, const char* dialogName, GwTest::Script script)
    {
        GwTest::script_dialog(dialogName, std::move(script));
        GwTest::key(field(fieldName), GwKEY_F2);
        return GwTest::pending_scripts(dialogName) == 0;
    }

    std::unique_ptr<EwRepository> m_repo;
    std::unique_ptr<ControlsPage> m_page;
};
