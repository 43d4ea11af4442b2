// The match code pages of the demo line scanner: the code-value toggle that switches the code rows,
// the limit of three outputs on, and the match-code options the sorting page binds.

#include "app/tests/AppFixture.h"
#include "platform/testing/TestPaths.h"

#include "core/ErrorHandler.h"
#include "kit/GwRcMgr.h"
#include "pages/MatchCodePages.h"
#include "views/EwTextLen.h"
#include "views/EwToggle.h"

#include <set>

using namespace apptest;

namespace {

// The twelve output toggles of the match code page; disabledOutputs checks each of them in this
// order.
constexpr const char* kOutputs[] = {"CVK", "CVL", "CaR", "CbR", "CcR", "CdR", "CeR",
                                    "CfR", "CgR", "ChR", "CiR", "CjR"};

// SetUp selects the DXP73x demo and fetches the "Edit Match Codes" page; the dynamic_cast yields
// null if that page is of another class, and a fatal failure in SetUp keeps the test body from
// running.
class MatchCodePagesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        startProgram();
        ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
        m_page = dynamic_cast<CMatchCodeDlgMgr*>(doc()->GetPageRoot()->FindPageByName("Edit Match Codes"));
        ASSERT_NE(m_page, nullptr);
        ASSERT_TRUE(m_page->is_valid());
    }
    GwCore* w(const char* name) const { return m_page->child(name); }
    // Names of the outputs whose widget is currently disabled, kept in a set so the comparison
    // ignores order.
    std::set<GwString> disabledOutputs() const
    {
        std::set<GwString> disabled;
        for (const char* name : kOutputs)
            if (!w(name)->is_enabled())
                disabled.insert(name);
        return disabled;
    }

    CMatchCodeDlgMgr* m_page = nullptr;
};

}  // namespace

TEST_F(MatchCodePagesTest, AtMostThreeOutputsAreOn)
{
    ASSERT_EQ(w("CVK")->value(), 1);  // the demo's defaults: two outputs on
    ASSERT_EQ(w("CaR")->value(), 1);
    ASSERT_TRUE(GwTest::toggle(w("CbR"), true));
    // With three outputs on (CVK, CaR, CbR), the other nine of the twelve are expected greyed.
    std::set<GwString> others(std::begin(kOutputs), std::end(kOutputs));
    for (const char* on : {"CVK", "CaR", "CbR"})
        others.erase(on);
    EXPECT_EQ(disabledOutputs(), others);

    // A fourth one on (as a file may bring it) is switched off again and greyed.
    w("CcR")->set_value(1);
    // The page's value handler is called by hand for CcR so its limit check runs on a fourth
    // output that was set without a click.
    m_page->OnYBF755Value(w("CcR"), nullptr, GwUD());
    EXPECT_EQ(w("CcR")->value(), 0);
    EXPECT_FALSE(w("CcR")->is_enabled());

    ASSERT_TRUE(GwTest::toggle(w("CaR"), false));
    // Two outputs on is below the limit, so no output stays greyed.
    EXPECT_TRUE(disabledOutputs().empty());

    // Outputs inside a disabled container stay grey when the others come back.
    ASSERT_TRUE(GwTest::toggle(w("CaR"), true));
    ASSERT_TRUE(GwTest::toggle(w("MCE"), false));
    ASSERT_TRUE(GwTest::toggle(w("CVK"), false));
    EXPECT_TRUE(w("CVL")->is_enabled());
    EXPECT_FALSE(w("CdR")->is_enabled());
}

TEST_F(MatchCodePagesTest, CodeValueToggleSwitchesTheCodeRows)
{
    // MC1 holds the code rows; switching MCE off must grey the container and each of its direct
    // children, while CVA outside it stays enabled.
    GwCore* rows = w("MC1");
    ASSERT_TRUE(GwTest::toggle(w("MCE"), false));
    EXPECT_FALSE(rows->is_enabled());
    for (int i = 0; i < rows->child_count(); ++i)
        EXPECT_FALSE(rows->nth_child(i)->is_enabled()) << rows->nth_child(i)->id().str();
    EXPECT_TRUE(w("CVA")->is_enabled());
    ASSERT_TRUE(GwTest::toggle(w("MCE"), true));
    EXPECT_TRUE(rows->is_enabled());
    EXPECT_TRUE(w("CjC")->is_enabled());
}

TEST_F(MatchCodePagesTest, SortingBindsTheOptionsAndOnlyThreeMatchCodeRows)
{
    // The fixture definition file supplies the "Sorting all rows" dialog, and the sorting page is
    // built directly on it rather than through the page root.
    ASSERT_TRUE(gw_def_mgr()->use(testpaths::Join(DXP_SOURCE_DIR, "/pages/tests/data/CodePages.cgw")));
    CEditMatchCodeSorting sorting(doc()->GetRepository(), "Sorting all rows", doc(), ErrorHandler::AppFrm());
    ASSERT_TRUE(sorting.is_valid());
    std::vector<GwString> bound;
    for (EwCtrlVw* ctrlVw : *sorting.GetCtrlArray())
        bound.push_back(ctrlVw->control()->id());
    // The eight CV widgets come first, then four widgets for each of the rows c, d and e only,
    // although the dialog has more rows.
    const std::vector<GwString> expected = {"CVA", "CVI", "CVC", "CVF", "CVB", "CVJ", "CVD", "CVG",
                                            "CcA", "CcI", "CcC", "CcF", "CdA", "CdI", "CdC", "CdF",
                                            "CeA", "CeI", "CeC", "CeF"};
    EXPECT_EQ(bound, expected);
    // The third bound view, for CVC, must be a text-length view, not a plain one.
    EXPECT_EQ(typeid(*sorting.GetCtrlArray()->at(2)), typeid(EwTextLen));
}
