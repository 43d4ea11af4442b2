// The pages that adapt their bindings to the dialog and the device: the background with and
// without a second scan head, the distance rows with their converted focus values on the models
// that have them, the dynamics columns of combo boxes or toggles, and a shorter assignment table.

#include "pages/tests/PageFixture.h"
#include "platform/testing/TestPaths.h"

#include "core/ErrorHandler.h"
#include "devicelink/CDXP7xxIf.h"
#include "kit/GwRcMgr.h"
#include "pages/CBckgrndDlgMgr.h"
#include "pages/CEditAssignmentTable.h"
#include "pages/CEditDistanceConfiguration.h"
#include "pages/CEditDynamicCharacteristics.h"
#include "views/CDocumentSeam.h"
#include "views/EwComboBox.h"
#include "views/EwGraph.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwSpinButton.h"
#include "views/EwSpreadViews.h"
#include "views/EwToggle.h"
#include "views/testing/SeamDouble.h"

#include <memory>

namespace {

class PageClassesTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        ASSERT_TRUE(gw_def_mgr()->use(testpaths::Join(DXP_SOURCE_DIR, "/pages/tests/data/PageClasses.cgw")));
    }

    template <class Page>
    std::unique_ptr<Page> make(const char* dialog, CDocumentSeam* document = nullptr)
    {
        auto page = std::make_unique<Page>(nullptr, dialog, document, frame());
        EXPECT_TRUE(page->is_valid()) << dialog;
        return page;
    }

    template <class V>
    static std::vector<EwCtrlVw*> viewsOf(GwView& page)
    {
        std::vector<EwCtrlVw*> found;
        for (EwCtrlVw* ctrlVw : *page.GetCtrlArray())
            if (typeid(*ctrlVw) == typeid(V))
                found.push_back(ctrlVw);
        return found;
    }

    static int boundTo(GwView& page, const char* id)
    {
        int count = 0;
        for (EwCtrlVw* ctrlVw : *page.GetCtrlArray())
            count += ctrlVw->control() && ctrlVw->control()->id() == id ? 1 : 0;
        return count;
    }
};

}  // namespace

TEST_F(PageClassesTest, BackgroundBindsTheSecondHeadOnlyWhereTheDialogHasIt)
{
    struct Case {
        const char* dialog;
        int graphs;
        int startFields;  // control views on "BGA"
        int controls;
    };
    const Case cases[] = {
        {"BG two heads", 3, 2, 10},
        {"BG one head", 2, 1, 4},
        {"BG without start", 1, 0, 2},
    };
    for (const Case& c : cases) {
        auto page = make<CBckgrndDlgMgr>(c.dialog);
        EXPECT_EQ(viewsOf<EwGraph>(*page).size(), static_cast<size_t>(c.graphs)) << c.dialog;
        EXPECT_EQ(boundTo(*page, "BGA"), c.startFields) << c.dialog;
        EXPECT_EQ(page->ctrlSize(), c.controls) << c.dialog;
    }
    // The second head's views sit on the children inside "SCAN_B", in table order.
    auto page = make<CBckgrndDlgMgr>("BG two heads");
    GwCore* second = page->child("SCAN_B");
    const DynEwCtrlVwPtrArray& views = *page->GetCtrlArray();
    EXPECT_EQ(views.at(3)->control(), second->child("BGA"));
    EXPECT_EQ(views.at(4)->control(), second->child("BGB"));
    EXPECT_EQ(views.at(5)->control(), second->child("BGW"));
    EXPECT_EQ(typeid(*views.at(9)), typeid(EwScaledEdtBtn));  // "AFZ" last
}

TEST_F(PageClassesTest, DistanceRowsShowTheFocusConvertedOnlyForTheModelsThatHaveIt)
{
    CDXQ705If dxq;
    CDXP73xIf other;
    for (CDevRepoIf* device : {static_cast<CDevRepoIf*>(&other), static_cast<CDevRepoIf*>(&dxq)}) {
        SeamDouble document(device);
        auto page = make<CEditDistanceConfiguration>("Distance rows", &document);
        EXPECT_EQ(page->ctrlSize(), 24) << device->GetDeviceName().str();  // rows 5 to 8 bind nothing
        page->child("A1F")->set_text("abc");  // not a number: converted as 0
        EwCtrlVw* secondFocus = page->GetCtrlArray()->at(7);
        ASSERT_EQ(secondFocus->control()->id(), "A2F");
        secondFocus->set_value("0300");  // a change of any row's focus refreshes every row
        if (device == &dxq) {
            // The focus the device works with for a shown value n: n * 1.1136 - 47.01 + 0.5, cut
            // toward zero: 0 -> -46.51 -> -46, 300 -> 287.57 -> 287.
            EXPECT_EQ(page->child("A1F_R")->text(), "-46");
            EXPECT_EQ(page->child("A1F_R_L")->text(), "mm");
            EXPECT_EQ(page->child("A2F_R")->text(), "287");
        } else {
            EXPECT_EQ(page->child("A1F_R")->text(), "resource");
            EXPECT_EQ(page->child("A2F_R")->text(), "resource");
            EXPECT_EQ(page->child("A1F_R_L")->text(), "unit");
        }
    }
}

TEST_F(PageClassesTest, TablesFollowTheWidgetsTheDialogProvides)
{
    auto dynamics = make<CEditDynamicCharacteristics>("Dynamics rows");
    struct Binding {
        const char* widget;
        const std::type_info& view;
    };
    const Binding expected[] = {
        {"LKM", typeid(EwSpinButton)}, {"LKV", typeid(EwComboBox)}, {"A1M", typeid(EwScaledEdtBtn)},
        {"A1S", typeid(EwComboBox)},   {"A1C", typeid(EwComboBox)}, {"A1D", typeid(EwToggle)},
        {"A2M", typeid(EwScaledEdtBtn)}, {"A2S", typeid(EwToggle)}, {"A2C", typeid(EwToggle)},
    };
    ASSERT_EQ(dynamics->ctrlSize(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < dynamics->ctrlSize(); ++i) {
        EwCtrlVw* ctrlVw = dynamics->GetCtrlArray()->at(i);
        EXPECT_EQ(ctrlVw->control()->id(), expected[i].widget);
        EXPECT_EQ(typeid(*ctrlVw), expected[i].view) << expected[i].widget;
    }

    auto assignment = make<CEditAssignmentTable>("Assignment three columns");
    EXPECT_EQ(viewsOf<EwComboBoxArray>(*assignment).size(), 3u);  // no "ADZ"
    EXPECT_EQ(assignment->ctrlSize(), 7);
    EwCtrlVw* column = viewsOf<EwComboBoxArray>(*assignment).front();
    column->set_value("21");
    EXPECT_EQ(column->value(), "21");
}
