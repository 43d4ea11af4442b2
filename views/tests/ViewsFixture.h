#pragma once
// Common set-up of the view tests: the kit's driver on with a manual clock, the default resource
// manager empty, the view callbacks known by name, and two repositories: the DXP73x family's
// repository built from its profile and filled with the values of its default command file, and a
// small one built by hand.
// check-source: allow raw-owner in this file (the control views go straight into the dialog's own list, which
// owns them)

#include "core/EwDataSet.h"
#include "core/EwRepository.h"
#include "core/EwScalarTypes.h"
#include "core/ScanRepoBuilder.h"
#include "kit/GwCore.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTest.h"
#include "platform/testing/TestPaths.h"
#include "views/EwComboBox.h"
#include "views/EwSpinButton.h"
#include "views/EwTextLen.h"
#include "views/EwToggle.h"
#include "views/GwView.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

inline const GwFuncDesc g_ViewTestFuncDesc[] = {
    {"GwView::Key_CB", &GwView::Key_CB},
    {"GwView::Show_CB", &GwView::Show_CB},
    {"GwView::Save_CB", &GwView::Save_CB},
    {"GwView::Quit_CB", &GwView::Quit_CB},
    {"GwView::ScrollSlider_CB", &GwView::ScrollSlider_CB},
    {"GwView::CheckToggleArray_CB", &GwView::CheckToggleArray_CB},
    {"GwView::CharEdit_CB", &GwView::CharEdit_CB},
    {"GwView::StringEdit_CB", &GwView::StringEdit_CB},
    {"GwView::FormatMaskEdit_CB", &GwView::FormatMaskEdit_CB},
    {"GwView::ListEdit_CB", &GwView::ListEdit_CB},
    {"GwView::ListKey_CB", &GwView::ListKey_CB},
    {"GwView::AddTableItem_CB", &GwView::AddTableItem_CB},
    {"GwView::RemoveTableItem_CB", &GwView::RemoveTableItem_CB},
    {"GwView::ShowDialog_CB", &GwView::ShowDialog_CB},
    {"GwView::EnableDisable_CB", &GwView::EnableDisable_CB},
    {"GwView::DetectLocalIP_CB", &GwView::DetectLocalIP_CB},
    {"ListDlgMgr::Quit_CB", &GwView::Quit_CB},
    {nullptr, nullptr},
};

inline GwString viewsTestData(const char* name)
{
    return GwString(testpaths::Join(DXP_SOURCE_DIR, "/views/tests/data/")) + name;
}

inline GwString familyFile(const char* name, const char* family = "DXP73x")
{
    return GwString(testpaths::Join(DXP_SOURCE_DIR, "/data/DevDescr/")) + family + "/" + name;
}

// Device-form values of the DXP73x default command file, for the parameters the sample dialogs bind.
inline const std::pair<const char*, const char*> kDxp73xValues[] = {
    {"LKS", "5"},      {"LKX", "0100"},        {"LKY", "0800"},     {"LKL", "01020304"}, {"LKV", "3"},
    {"LTI", "1"},      {"LTM", "0"},           {"LTW", "2000"},     {"HSB", "6"},        {"HSH", "00"},
    {"SPB", "02"},     {"SPN", "DXP73X"},      {"SPX", "0"},        {"TFA", "0D"},       {"TFT", "0D0A00"},
    {"TFS", "00"},     {"TFQ", "05HELLO"},     {"DIU", "48454C4C4F00"}, {"AFA", "+005"}, {"ENA", "192.168.0.20"},
    {"DIN", "DXP73X DEMO UNIT 001"}, {"DPbz", "0"}, {"DPcz", "0"}, {"DPdz", "0"}, {"DPbp", "1"}, {"DPcp", "1"},
    {"DPdp", "1"},     {"DPbL", "10"},         {"DPcL", "10"},      {"DPdL", "10"},
};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GwTest::enable();
        gw_def_mgr()->reset();
        GwView::ResetCallBackMutex();
    }

    void TearDown() override
    {
        GwView::ResetCallBackMutex();
        gw_def_mgr()->reset();
        GwTest::disable();
    }

    // The family repository with the default values; null (and a failure) when it cannot be built.
    std::unique_ptr<EwRepository> familyRepository()
    {
        ScanRepoBuilder builder;
        builder.SetCommandTextFile(GwString(testpaths::Join(DXP_SOURCE_DIR, "/data/cmdtxt.ngw")));
        std::unique_ptr<EwRepository> repo(builder.build_repo(familyFile("DXP73x.prf")));
        if (!repo) {
            ADD_FAILURE() << "the DXP73x profile gave no repository";
            return repo;
        }
        for (const auto& [name, value] : kDxp73xValues) {
            EXPECT_TRUE(repo->set_value(name, value, true)) << name;
            EXPECT_TRUE(repo->set_prf_value(name, value, true)) << name;
        }
        return repo;
    }

    // The family's dialogs with the view callbacks, under the family's parent frame.
    GwCore* useFamilyDialogs()
    {
        EXPECT_TRUE(gw_def_mgr()->use(familyFile("DXP73x.cgw"))) << gw_def_mgr()->last_error();
        EXPECT_TRUE(gw_def_mgr()->use_func_desc(g_ViewTestFuncDesc));
        GwCore* frame = gw_def_mgr()->load("ParentDialog");
        return frame ? frame->child("AllDialogs") : nullptr;
    }

    GwCore* useTestDialogs()
    {
        EXPECT_TRUE(gw_def_mgr()->use(viewsTestData("views.cgw"))) << gw_def_mgr()->last_error();
        EXPECT_TRUE(gw_def_mgr()->use_func_desc(g_ViewTestFuncDesc));
        GwCore* frame = gw_def_mgr()->load("TestParent");
        return frame ? frame->child("Pages") : nullptr;
    }

    // Group "AB": a range 0..100 ("ABX"), an enumeration shown as Off/On/Auto ("ABE"), free text
    // ("ABS", "ABU"), a boolean ("ABT").
    static std::unique_ptr<EwRepository> smallRepository()
    {
        auto repo = std::make_unique<EwRepository>();
        auto* group = new EwDataSet("AB");
        auto* range = new EwRangeInt("ABX", "INT");
        range->set_length("3");
        range->set_bounds("0", "100");
        group->add_item(range);
        auto* choice = new EwEnumInt("ABE", "ENUMERATEDINT");
        choice->set_length("1");
        choice->SetEnumeration("0,1,2");
        auto mapping = std::make_unique<DynGwStringPtrArray>();
        for (const char* text : {"Off", "On", "Auto"})
            mapping->appendString(text);
        choice->SetMapping(std::move(mapping));
        group->add_item(choice);
        group->add_item(new EwString("ABS", "STRING"));
        group->add_item(new EwString("ABU", "STRING"));
        group->add_item(new EwBoolean("ABT", "BOOLEAN"));
        repo->add_item(group);
        repo->set_value("ABX", "7", true);
        repo->set_prf_value("ABX", "50", true);
        repo->set_default("ABX", "20", true);
        repo->set_value("ABE", "1", true);
        repo->set_prf_value("ABE", "0", true);
        repo->set_default("ABE", "2", true);
        repo->set_value("ABS", "first", true);
        repo->set_value("ABU", "second", true);
        repo->set_value("ABT", "1", true);
        return repo;
    }
};

// The control-view class each widget of the sample dialogs takes.
inline EwCtrlVw* ctrlVwFor(GwCore* widget)
{
    if (widget->is_exactly(GwKind::Toggle))
        return new EwToggle(widget);
    if (widget->is_exactly(GwKind::ComboBox))
        return new EwComboBox(widget);
    if (widget->is_exactly(GwKind::SpinButton))
        return new EwSpinButton(widget);
    if (widget->id() == "TFQ")
        return new EwTextLen(widget);
    return new EwCtrlVw(widget);
}

// A page as the page classes build it: every named field of the dialog gets its control view,
// then the items are filled once.
class FamilyPage : public GwView {
public:
    FamilyPage(const char* name, GwCore* parent, EwRepository* repo) : GwView(name, parent, repo, nullptr)
    {
        if (!dialog())
            return;
        dialog()->walk_through_children([this](GwCore* w) {
            if (isField(w))
                AddCtrlVw(ctrlVwFor(w));
        });
        AddItems(repo);
    }

private:
    static bool isField(const GwCore* w)
    {
        return w->is_exactly(GwKind::Toggle) || w->is_exactly(GwKind::ComboBox) ||
               w->is_exactly(GwKind::SpinButton) || w->is_exactly(GwKind::Edit);
    }
};
