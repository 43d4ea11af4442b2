// The Data Matrix, its optimisation and the parameter-set pages in the shapes the dialogs and
// the models give them: choices as combo boxes or radio groups, names differing in letter case,
// a file with the first set only, and the containers each model shows.

#include "pages/tests/PageFixture.h"
#include "platform/testing/TestPaths.h"

#include "core/ErrorHandler.h"
#include "devicelink/CMPT12x_17xIf.h"
#include "kit/GwRcMgr.h"
#include "pages/ExtraCodeSettingsPages.h"
#include "pages/TwoDCodePages.h"
#include "views/EwComboBox.h"
#include "views/EwRadioCont.h"
#include "views/EwToggle.h"
#include "views/testing/SeamDouble.h"

#include <memory>
#include <typeinfo>

namespace {

// SetUp loads only the code pages' family file. Pages get no repository, so these tests check
// which views are bound and which widgets are visible, not values.
class TwoDCodePagesTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        ASSERT_TRUE(gw_def_mgr()->use(testpaths::Join(DXP_SOURCE_DIR, "/pages/tests/data/CodePages.cgw")));
    }

    template <class Page>
    std::unique_ptr<Page> make(const char* dialog, CDocumentSeam* document = nullptr)
    {
        auto page = std::make_unique<Page>(nullptr, dialog, document, frame());
        EXPECT_TRUE(page->is_valid()) << dialog;
        return page;
    }
    // Collects, in binding order, each bound control's id and the dynamic type of its view.
    // Pointers are stored because std::type_info cannot be copied.
    static std::vector<std::pair<GwString, const std::type_info*>> bindings(GwView& page)
    {
        std::vector<std::pair<GwString, const std::type_info*>> found;
        for (EwCtrlVw* ctrlVw : *page.GetCtrlArray())
            found.emplace_back(ctrlVw->control()->id(), &typeid(*ctrlVw));
        return found;
    }
};

}  // namespace

TEST_F(TwoDCodePagesTest, DataMatrixChoicesFollowTheKindOfWidget)
{
    struct Case {
        const char* dialog;
        const std::type_info& choice;
    };
    const Case cases[] = {{"DM combos", typeid(EwComboBox)}, {"DM radios", typeid(EwRadioCont)}};
    for (const Case& c : cases) {
        auto page = make<CPageDataMatrixConf>(c.dialog);
        const auto bound = bindings(*page);
        // In both dialogs the three bindings are TDwL as a choice, then a toggle, then a second
        // choice of the same kind as the first.
        ASSERT_EQ(bound.size(), 3u) << c.dialog;
        EXPECT_EQ(bound[0].first, "TDwL");
        EXPECT_EQ(*bound[0].second, c.choice) << c.dialog;
        EXPECT_EQ(*bound[1].second, typeid(EwToggle));
        EXPECT_EQ(*bound[2].second, c.choice) << c.dialog;
    }
}

TEST_F(TwoDCodePagesTest, OptimizationNamesMatchInTheirLetterCase)
{
    auto page = make<CDataMatrixSpecialsDlgMgr>("DM optimization");
    const auto bound = bindings(*page);
    ASSERT_EQ(bound.size(), 4u);
    for (const auto& [widget, view] : bound) {
        // Only the lower-case TDwp and TDwt become toggles. TDwP, which differs from TDwp only in
        // case, gets a separate plain view, as the next check confirms.
        const bool lower = widget == "TDwp" || widget == "TDwt";
        EXPECT_EQ(*view, lower ? typeid(EwToggle) : typeid(EwCtrlVw)) << widget.str();
    }
    EXPECT_NE(page->GetCtrlVwFromCtrl(page->child("TDwp")), page->GetCtrlVwFromCtrl(page->child("TDwP")));
}

TEST_F(TwoDCodePagesTest, ParameterSetsBindWhatTheFileHoldsAndFitTheModel)
{
    CMPT175If full;
    SeamDouble fullDocument(&full);
    // The file for "DPS first set" holds only the first set, so exactly these five controls are
    // bound, in this order.
    auto first = make<CEditDPSDlgMgr>("DPS first set", &fullDocument);
    std::vector<GwString> names;
    for (const auto& [widget, view] : bindings(*first))
        names.push_back(widget);
    EXPECT_EQ(names, (std::vector<GwString>{"LKE", "DPaH", "LKX", "TDwL", "TDwF"}));

    CMPT172If small;
    CMPT1743LIf threeLens;
    struct Case {
        CDevRepoIf* device;
        bool sets;
        bool choices;  // marking method and illumination
    };
    // The MPT175 shows the sets and the choices, the MPT172 only the choices, and the MPT1743L
    // neither.
    const Case cases[] = {{&full, true, true}, {&small, false, true}, {&threeLens, false, false}};
    for (const Case& c : cases) {
        SeamDouble document(c.device);
        auto page = make<CEditDPSDlgMgr>("DPS sets", &document);
        const GwString model = c.device->GetDeviceName();
        // The binding count is 4 for every model; only the visibility of the widgets depends on
        // the device.
        EXPECT_EQ(page->ctrlSize(), 4) << model.str();
        for (const char* set : {"DPS_MPT172_8", "DPS_MPT172_3", "DPS_MPT172_6", "DPS_MPT172_7"})
            EXPECT_EQ(page->child(set)->is_visible(), c.sets) << model.str() << " " << set;
        for (const char* choice : {"MarkMeth_CONT_1", "Illu_CONT_4"})
            EXPECT_EQ(page->child(choice)->is_visible(), c.choices) << model.str() << " " << choice;
    }
}
