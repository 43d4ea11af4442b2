// The control-view base: binding by name or by help-id list, the separator-only formatted field,
// range checks on the profile value, item filling, highlighting of fields and their labels, tool
// tips and the friend view.

#include "ViewsFixture.h"

namespace {

// Looks up a colour by name. The pixel starts at 0, so it has a defined value whatever
// colour_by_name leaves in it, and the result of the lookup is not checked.
GwPixel colour(const char* name)
{
    GwPixel c = 0;
    GwCore::colour_by_name(name, &c);
    return c;
}

class EwCtrlVwTest : public ViewTest {
protected:
    // Each test gets a fresh repository and a view on the dialog "Fields". The ASSERTs stop the
    // test before bind() could reach a null parent or an invalid view.
    void SetUp() override
    {
        ViewTest::SetUp();
        m_repo = smallRepository();
        GwCore* parent = useTestDialogs();
        ASSERT_NE(parent, nullptr);
        m_view = std::make_unique<GwView>("Fields", parent, m_repo.get(), nullptr);
        ASSERT_TRUE(m_view->is_valid());
    }
    // The view is reset before the repository because it was built with m_repo.get(). The reverse
    // order would leave the view holding a freed repository while it is destroyed.
    void TearDown() override
    {
        m_view.reset();
        m_repo.reset();
        ViewTest::TearDown();
    }

    // Wraps the named child widget in a new EwCtrlVw and hands it to AddCtrlVw, whose returned
    // pointer the tests use. The tests never delete these pointers; resetting m_view deletes them,
    // as the last test relies on.
    EwCtrlVw* bind(const char* name) { return m_view->AddCtrlVw(new EwCtrlVw(m_view->child(name))); }

    std::unique_ptr<EwRepository> m_repo;
    std::unique_ptr<GwView> m_view;
};

TEST_F(EwCtrlVwTest, HelpIdListBindsSeveralParametersReadFromTheFirstWrittenToAll)
{
    // ABM carries a help-id list of two names. MultipleID(1) is the second, ABU, and DataBaseID is
    // the first, ABS. lesen() fills the field from ABS, and speichern() writes the edited text to
    // both ABS and ABU.
    EwCtrlVw* multi = bind("ABM");
    EXPECT_TRUE(multi->IsMultiple());
    EXPECT_EQ(multi->NrOfMultiples(), 2);
    EXPECT_EQ(multi->MultipleID(1), GwString("ABU"));
    EXPECT_EQ(multi->DataBaseID(), GwString("ABS"));

    EXPECT_TRUE(m_view->lesen());
    EXPECT_EQ(m_view->child("ABM")->text(), GwString("first"));
    m_view->child("ABM")->set_text("both");
    EXPECT_TRUE(m_view->speichern());
    EXPECT_EQ(m_repo->value("ABS", false), GwString("both"));
    EXPECT_EQ(m_repo->value("ABU", false), GwString("both"));
}

TEST_F(EwCtrlVwTest, SingleNameInTheHelpIdReplacesTheWidgetName)
{
    // ABF's help id holds a single name. The binding still reports IsMultiple and reads from ABS,
    // while id() keeps the widget's own name. ABX has no such help id and is not multiple.
    EwCtrlVw* field = bind("ABF");
    EXPECT_TRUE(field->IsMultiple());
    EXPECT_EQ(field->DataBaseID(), GwString("ABS"));
    EXPECT_EQ(field->id(), GwString("ABF"));
    EXPECT_FALSE(bind("ABX")->IsMultiple());
}

TEST_F(EwCtrlVwTest, SeparatorAloneInAFormattedFieldReadsEmpty)
{
    // Each lone separator must read as an empty value. A number with a separator passes through
    // unchanged, and setting an empty value clears the field's text.
    EwCtrlVw* field = bind("ABF");
    for (const char* shown : {",", "."}) {
        ASSERT_TRUE(m_view->child("ABF")->set_text(shown));
        EXPECT_EQ(field->value(), GwString()) << shown;
    }
    ASSERT_TRUE(m_view->child("ABF")->set_text("1,5"));
    EXPECT_EQ(field->value(), GwString("1,5"));
    EXPECT_TRUE(field->set_value(GwString()));
    EXPECT_EQ(m_view->child("ABF")->text(), GwString());
}

TEST_F(EwCtrlVwTest, RangeCheckUsesTheProfileValueAsScratchOnly)
{
    // For each out-of-range text the check fails and paints the field red. Neither the stored
    // value 007 nor the profile value 050 of ABX changes, so the profile slot is only scratch
    // during the check. 100 passes and clears the colour, while 101, 200 and -1 fail.
    EwCtrlVw* field = bind("ABX");
    GwCore* w = m_view->child("ABX");
    for (const char* text : {"101", "200", "-1"}) {
        w->set_text(text);
        EXPECT_FALSE(field->CheckRange(m_repo.get())) << text;
        EXPECT_EQ(w->foreground(), colour("red")) << text;
        EXPECT_EQ(m_repo->value("ABX", true), GwString("007")) << text;
        EXPECT_EQ(m_repo->prf_value("ABX", true), GwString("050")) << text;
    }
    w->set_text("100");
    EXPECT_TRUE(field->CheckRange(m_repo.get()));
    EXPECT_FALSE(w->has_foreground());
    EXPECT_EQ(m_repo->prf_value("ABX", true), GwString("050"));

    // A parameter the repository does not know is an error as well.
    EwCtrlVw* unknown = bind("NEAR");
    // NEAR has no entry in the repository. A null repository also makes the check fail rather than
    // pass.
    EXPECT_FALSE(unknown->CheckRange(m_repo.get()));
    EXPECT_EQ(m_view->child("NEAR")->foreground(), colour("red"));
    EXPECT_FALSE(unknown->CheckRange(nullptr));
}

TEST_F(EwCtrlVwTest, HighlightPaintsFieldAndTheLabelsBesideItButNoOtherField)
{
    // HighLight paints the field and its L_ and U_ labels blue. HighLightError turns them red, and
    // a later HighLight brings blue back. ResetHighLight removes the foreground altogether instead
    // of setting another colour.
    EwCtrlVw* range = bind("ABX");
    range->HighLight();
    for (const char* name : {"ABX", "L_ABX", "U_ABX"})
        EXPECT_EQ(m_view->child(name)->foreground(), colour("blue")) << name;
    range->HighLightError();
    EXPECT_EQ(m_view->child("L_ABX")->foreground(), colour("red"));
    range->HighLight();  // the error colour was only borrowed
    EXPECT_EQ(m_view->child("L_ABX")->foreground(), colour("blue"));
    range->ResetHighLight();
    EXPECT_FALSE(m_view->child("L_ABX")->has_foreground());

    // "NEAR" is an edit field 20 units left of "ABS": not a label, so it keeps its colour.
    bind("ABS")->HighLight();
    EXPECT_EQ(m_view->child("ABS")->foreground(), colour("blue"));
    EXPECT_FALSE(m_view->child("NEAR")->has_foreground());

    // Children and their children are painted with a container.
    EwCtrlVw* box = bind("ABXBOX");
    // Highlighting the container ABXBOX reaches INNER, which lies below it in the widget tree.
    box->HighLight();
    EXPECT_EQ(m_view->child("INNER")->foreground(), colour("blue"));
}

TEST_F(EwCtrlVwTest, ItemsAreFilledOnlyIntoComboBoxesAndSpinButtons)
{
    // ABE is a combo box whose mapping gives three items, from Off at index 0 to Auto at index 2.
    // Without a second argument the view's own parameter supplies the items.
    EwCtrlVw* combo = bind("ABE");
    EXPECT_TRUE(combo->AddItems(m_repo.get()));
    GwCore* w = m_view->child("ABE");
    ASSERT_EQ(w->item_count(), 3);
    EXPECT_EQ(w->item_text(0), GwString("Off"));
    EXPECT_EQ(w->item_text(2), GwString("Auto"));

    EwCtrlVw* text = bind("ABX");
    // The text field ABX takes no items even with ABE's mapping. A combo given ABX's parameter
    // fails because that parameter has no mapping, and a null repository fails too. None of these
    // failed calls touch the three items already in ABE.
    EXPECT_FALSE(text->AddItems(m_repo.get(), "ABE"));
    EXPECT_EQ(m_view->child("ABX")->item_count(), 0);
    EXPECT_FALSE(combo->AddItems(m_repo.get(), "ABX"));  // no mapping
    EXPECT_FALSE(combo->AddItems(nullptr));
    EXPECT_EQ(w->item_count(), 3);
}

TEST_F(EwCtrlVwTest, ToolTipsFromTheContainerOnlyForFieldsWithoutOne)
{
    // Binding alone sets the tips. ABX has no tip of its own and takes "Range tip" from the
    // container, while ABS keeps "own tip".
    bind("ABX");
    bind("ABS");
    EXPECT_EQ(m_view->child("ABX")->tip(), GwString("Range tip"));
    EXPECT_EQ(m_view->child("ABS")->tip(), GwString("own tip"));
}

TEST_F(EwCtrlVwTest, ToolTipContainerIsLookedUpAgainAfterTheKitDeletedIt)
{
    // After the kit frees TipTexts and ABX's tip is emptied, a second control view on the same
    // widget must find the container again and set the tip once more.
    bind("ABX");
    gw_def_mgr()->free("TipTexts");
    m_view->child("ABX")->set_tip("");
    EwCtrlVw second(m_view->child("ABX"));
    EXPECT_EQ(m_view->child("ABX")->tip(), GwString("Range tip"));
}

TEST_F(EwCtrlVwTest, FriendViewHearsOfValuesAndChecks)
{
    // A lambda without captures can only reach a variable with static storage, so heard is static.
    // It is cleared first so that each run starts empty.
    static std::vector<GwString> heard;
    heard.clear();
    EwCtrlVw* field = bind("ABX");
    field->SetFriendViewFunc([](GwView*, GwCore* w) { heard.push_back(w ? w->id() : GwString("null")); },
                             m_view.get());
    // set_value and CheckRange each call the friend function with the widget, giving two entries
    // of ABX. A null function stops further calls, so the size stays 2 after the next set_value.
    field->set_value("5");
    field->CheckRange(m_repo.get());
    EXPECT_EQ(heard, (std::vector<GwString>{"ABX", "ABX"}));
    field->SetFriendViewFunc(nullptr, m_view.get());
    field->set_value("6");
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(EwCtrlVwTest, NewestControlViewOfAWidgetWinsAndTheOldOneGoesInert)
{
    // When the same widget is bound twice, the first view loses its control and answers as empty
    // or false, and GET_VIEW_FROM finds only the newest. Moving the second view to ABS detaches it
    // from ABX, which is then left without a view.
    EwCtrlVw* first = bind("ABX");
    EwCtrlVw* second = bind("ABX");
    EXPECT_EQ(first->control(), nullptr);
    EXPECT_FALSE(first->set_value("1"));
    EXPECT_EQ(first->value(), GwString());
    EXPECT_EQ(first->id(), GwString());
    EXPECT_EQ(GwCtrlVw::GET_VIEW_FROM(m_view->child("ABX")), second);
    EXPECT_TRUE(second->set_view_obj(m_view->child("ABS")));
    EXPECT_EQ(GwCtrlVw::GET_VIEW_FROM(m_view->child("ABX")), nullptr);
    EXPECT_EQ(second->id(), GwString("ABS"));
}

TEST_F(EwCtrlVwTest, ControlViewOutlivingItsWidgetStaysSafe)
{
    // field is kept only to show that it is not touched after m_view.reset() has deleted it. The
    // (void) cast keeps the unused variable quiet.
    EwCtrlVw* field = bind("ABX");
    m_view.reset();  // deletes the control view while the dialog lives
    auto repo = smallRepository();
    // A second view with its own repository is built on TestParent's Pages, so the "Fields" dialog
    // it loads can be freed by the kit while this view is still alive.
    GwView view("Fields", gw_def_mgr()->load("TestParent")->child("Pages"), repo.get(), nullptr);
    EwCtrlVw* again = view.AddCtrlVw(new EwCtrlVw(view.child("ABX")));
    (void)field;
    // Once the dialog is freed, the control view has no control and set_value fails. The view
    // reports itself invalid and lesen() returns false instead of using the deleted widget.
    gw_def_mgr()->free("Fields");  // the kit deletes the dialog before the view goes
    EXPECT_EQ(again->control(), nullptr);
    EXPECT_FALSE(again->set_value("1"));
    EXPECT_FALSE(view.is_valid());
    EXPECT_FALSE(view.lesen());  // the widget is gone, so the value cannot be shown
}

}  // namespace
