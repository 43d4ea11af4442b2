// The sample dialogs of the demo families: every field names a parameter the family's profile
// knows, every list widget gets items, and every value type of the profile is bound somewhere.

#include "ViewsFixture.h"
#include "platform/testing/TestPaths.h"

#include "kit/GwResource.h"

#include <set>

namespace {

class SampleDialogsTest : public ViewTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SampleDialogsTest, FieldsBindParametersOfTheFamilyProfile)
{
    const char* family = GetParam();
    ScanRepoBuilder builder;
    builder.SetCommandTextFile(GwString(testpaths::Join(DXP_SOURCE_DIR, "/data/cmdtxt.ngw")));
    std::unique_ptr<EwRepository> repo(builder.build_repo(familyFile((GwString(family) + ".prf").c_str(), family)));
    ASSERT_TRUE(repo);

    const GwString file = familyFile((GwString(family) + ".cgw").c_str(), family);
    GwResourceFile resource;
    ASSERT_TRUE(resource.load(file)) << resource.error();
    ASSERT_TRUE(gw_def_mgr()->use(file));
    ASSERT_TRUE(gw_def_mgr()->use_func_desc(g_ViewTestFuncDesc));
    // The page framework's own callbacks are bound by the program's tables, not by this test's.
    for (const GwString& name : gw_def_mgr()->unknown_names())
        EXPECT_TRUE(name.startsWith("CDlgHandler::")) << name;
    GwCore* parent = gw_def_mgr()->load("ParentDialog")->child("AllDialogs");
    ASSERT_NE(parent, nullptr);

    std::set<GwString> types;
    int pages = 0;
    for (const auto& node : resource.objects()) {
        // "Controls" binds composite control views; its own test checks them. "ToolButtonDlg" only
        // carries the family's tool buttons for the main window, "AddListDlg" is the code
        // verification's pop-up, and "AlignmentCheck", "SignalChoice" and "Monitoring" are tool
        // windows that bind their own fields (tools/tests).
        if (node->element != "dialog" || node->name == "TipTexts" || node->name == "Controls" ||
            node->name == "ToolButtonDlg" || node->name == "AddListDlg" || node->name == "AlignmentCheck" ||
            node->name == "SignalChoice" || node->name == "Monitoring")
            continue;
        // The factory's pages ("Edit ...", "Specials") are tested with the page framework.
        if (node->name.startsWith("Edit ") || node->name == "Specials")
            continue;
        ++pages;
        FamilyPage page(node->name.c_str(), parent, repo.get());
        ASSERT_TRUE(page.is_valid()) << node->name;
        EXPECT_GT(page.ctrlSize(), 0) << node->name;
        for (EwCtrlVw* ctrlVw : *page.GetCtrlArray()) {
            const int count = ctrlVw->IsMultiple() ? ctrlVw->NrOfMultiples() : 1;
            for (int i = 0; i < count; ++i) {
                const GwString name = ctrlVw->IsMultiple() ? ctrlVw->MultipleID(i) : ctrlVw->id();
                EwType* parameter = repo->GetTypePtr(name);
                EXPECT_NE(parameter, nullptr) << family << " " << node->name << ": " << name;
                if (parameter)
                    types.insert(parameter->type());
            }
            GwCore* w = ctrlVw->control();
            if (w->is_exactly(GwKind::ComboBox) || w->is_exactly(GwKind::SpinButton)) {
                EXPECT_GT(w->item_count(), 0) << family << " " << ctrlVw->id();
            }
        }
    }
    EXPECT_GE(pages, 3);
    for (const char* type : {"INT", "SIGNEDINT", "BOOLEAN", "ENUMERATEDINT", "ENUMERATEDCHAR", "RANGEDIGIT", "HEX",
                             "HEXCHAR", "HEXASCIILIST", "STRING", "HEXSTRING", "DOTLIST"})
        if (GwString(family) == "DXP73x" || GwString(type) != "SIGNEDINT") {
            EXPECT_TRUE(types.count(type)) << family << " binds no " << type;
        }
}

INSTANTIATE_TEST_SUITE_P(Families, SampleDialogsTest, ::testing::Values("DXP73x", "MPT17x"));

}  // namespace
