// The page tree's pop-up menu: "Show" and "Hide" follow the selected page as the menu opens, and
// "Hide" takes the page's tab away.

#include "AppFixture.h"

#include "kit/GwTree.h"

using namespace apptest;

namespace {

class PageTreePopupTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        writeIni({});
        startProgram();
        ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
        popup = gw_def_mgr()->load("TREE_POPUP");
        ASSERT_NE(popup, nullptr);
        m_frame->Tree()->walk([this](GwTreeEntry* entry) {
            if (!first && !entry->user_data().text().isEmpty())
                first = entry;
        });
        ASSERT_NE(first, nullptr);
    }

    // The menu opened on the entry; the item chosen, if any, runs.
    void open(GwTreeEntry* entry, const char* choice = nullptr)
    {
        entry->select();
        if (choice)
            GwTest::queue_popup_choice(choice);
        popup->run_popup();
    }

    // The page's tab page in the tab container.
    GwCore* tab(GwTreeEntry* entry)
    {
        GwCore* tabs = child("ID_TAB");
        for (int i = 0; tabs && i < tabs->child_count(); ++i)
            if (tabs->nth_child(i)->id() == entry->user_data().text())
                return tabs->nth_child(i);
        return nullptr;
    }
    bool shown(GwTreeEntry* entry) { return tab(entry) && tab(entry)->is_considered(); }

    GwCore* popup = nullptr;
    GwTreeEntry* first = nullptr;
};

}  // namespace

TEST_F(PageTreePopupTest, HideIsOfferedForAShownPageAndTakesItsTabAway)
{
    ASSERT_TRUE(GwTest::activate_entry(first));
    ASSERT_NE(tab(first), nullptr);
    EXPECT_TRUE(tab(first)->is_considered());
    open(first);
    EXPECT_TRUE(popup->child("HIDE")->is_enabled());
    EXPECT_TRUE(popup->child("SHOW")->is_enabled());

    open(first, "HIDE");
    EXPECT_FALSE(tab(first)->is_considered());
    open(first);
    EXPECT_FALSE(popup->child("HIDE")->is_enabled());

    open(first, "SHOW");
    EXPECT_TRUE(tab(first)->is_considered());
}

TEST_F(PageTreePopupTest, AGreyPageOffersNoShow)
{
    open(first, "HIDE");
    ASSERT_FALSE(shown(first));
    first->set_text_colour("grey");
    open(first, "SHOW");
    EXPECT_FALSE(popup->child("SHOW")->is_enabled());
    EXPECT_FALSE(shown(first));
    // The next entry, not grey, gets "SHOW" back.
    GwTreeEntry* other = nullptr;
    m_frame->Tree()->walk([&](GwTreeEntry* entry) {
        if (!other && entry != first && !entry->user_data().text().isEmpty())
            other = entry;
    });
    ASSERT_NE(other, nullptr);
    open(other);
    EXPECT_TRUE(popup->child("SHOW")->is_enabled());
}
