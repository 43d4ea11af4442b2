// Toggles, combo boxes, spin buttons and length-prefixed texts.

#include "ViewsFixture.h"

#include "views/EwComboBox.h"
#include "views/EwSpinButton.h"
#include "views/EwTextLen.h"
#include "views/EwToggle.h"

namespace {

// The view Simple is built under the test dialogs' Pages frame, with no repository.
class SimpleCtrlVwTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        GwCore* parent = useTestDialogs();
        ASSERT_NE(parent, nullptr);
        m_view = std::make_unique<GwView>("Simple", parent, nullptr, nullptr);
        ASSERT_TRUE(m_view->is_valid());
        // The log is cleared here, so each test sees only the scripts that its own calls run.
        GwClearInterpreterLog();
    }
    void TearDown() override
    {
        m_view.reset();
        ViewTest::TearDown();
    }

    template <class T>
    T* bind(const char* name)
    {
        // AddCtrlVw keeps the new control view in the view's own list, which owns it, and the cast
        // gives that same object back typed. m_view is reset before the base TearDown.
        return static_cast<T*>(m_view->AddCtrlVw(new T(m_view->child(name))));
    }

    std::unique_ptr<GwView> m_view;
};

TEST_F(SimpleCtrlVwTest, ToggleIsOffOnlyForEmptyAndZero)
{
    auto* toggle = bind<EwToggle>("T1");
    // Only "" and "0" read as off. Every other input, including "01", a blank and "2", reads back
    // as "1".
    const std::pair<const char*, const char*> cases[] = {
        {"", "0"}, {"0", "0"}, {"1", "1"}, {"01", "1"}, {" ", "1"}, {"2", "1"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_TRUE(toggle->set_value(in)) << in;
        EXPECT_EQ(toggle->value(), GwString(out)) << "[" << in << "]";
    }
}

TEST_F(SimpleCtrlVwTest, ToggleRunsEveryValueScriptThroughTheView)
{
    auto* toggle = bind<EwToggle>("T1");
    toggle->set_value("1");
    // Setting the toggle on runs two scripts, in this order.
    ASSERT_EQ(GwInterpreterLog().size(), 2u);
    EXPECT_EQ(GwInterpreterLog()[0].script, GwString("{ disable C_PLAIN }"));
    EXPECT_EQ(GwInterpreterLog()[1].script, GwString("{ enable S1 }"));

    // A disabled widget runs no rules.
    GwClearInterpreterLog();
    // Once its widget is disabled, the toggle runs no rule scripts on set_value.
    m_view->child("T1")->disable();
    toggle->set_value("0");
    EXPECT_TRUE(GwInterpreterLog().empty());
}

TEST_F(SimpleCtrlVwTest, ComboBoxWithBlankItem)
{
    auto* combo = bind<EwComboBox>("C_BLANK");
    GwCore* w = m_view->child("C_BLANK");

    // The blank item sits at index 0, and selecting it ran one select script.
    EXPECT_TRUE(combo->set_value(""));
    EXPECT_EQ(w->selected_item(), 0);
    EXPECT_EQ(combo->value(), GwString());
    EXPECT_EQ(GwInterpreterLog().size(), 1u);  // the select script ran

    EXPECT_TRUE(combo->set_value("On"));
    EXPECT_EQ(w->selected_item(), 2);
    EXPECT_EQ(combo->value(), GwString("On"));

    // An unknown value returns false and leaves no item selected. The value stays visible as the
    // widget's text, and one debug box names the combo box.
    EXPECT_FALSE(combo->set_value("Maybe"));
    EXPECT_EQ(w->selected_item(), -1);
    EXPECT_EQ(w->text(), GwString("Maybe"));
    ASSERT_EQ(GwTest::boxes().size(), 1u);
    EXPECT_EQ(GwTest::boxes()[0].text, GwString("DEBUG: ComboBox set_value error C_BLANK"));
}

TEST_F(SimpleCtrlVwTest, ComboBoxWithoutBlankItemRefusesEmptyQuietly)
{
    auto* combo = bind<EwComboBox>("C_PLAIN");
    // Without a blank item, an empty value is refused, nothing is selected and no box appears.
    EXPECT_FALSE(combo->set_value(""));
    EXPECT_EQ(combo->value(), GwString());
    EXPECT_EQ(m_view->child("C_PLAIN")->selected_item(), -1);
    EXPECT_TRUE(GwTest::boxes().empty());
}

TEST_F(SimpleCtrlVwTest, SpinButtonShowsNothingForAnUnknownValue)
{
    auto* spin = bind<EwSpinButton>("S1");
    EXPECT_TRUE(spin->set_value("B"));
    EXPECT_EQ(spin->value(), GwString("B"));
    // An unknown or empty value returns false and clears what the spin button shows, with no box
    // and no script.
    EXPECT_FALSE(spin->set_value("C"));
    EXPECT_EQ(spin->value(), GwString());
    EXPECT_FALSE(spin->set_value(""));
    EXPECT_EQ(spin->value(), GwString());
    EXPECT_TRUE(GwTest::boxes().empty());
    EXPECT_TRUE(GwInterpreterLog().empty());
}

TEST_F(SimpleCtrlVwTest, TextLenShowsTheTextAndPrefixesItsLength)
{
    auto* text = bind<EwTextLen>("TL");
    GwCore* w = m_view->child("TL");
    // The first two characters are the length and are not shown; value() puts them back.
    EXPECT_TRUE(text->set_value("05HELLO"));
    EXPECT_EQ(w->text(), GwString("HELLO"));
    EXPECT_EQ(text->value(), GwString("05HELLO"));
    // Inputs shorter than the two-character prefix are refused, and the shown text stays.
    for (const char* tooShort : {"", "5"}) {
        EXPECT_FALSE(text->set_value(tooShort)) << tooShort;
        EXPECT_EQ(w->text(), GwString("HELLO"));
    }
    // The length is written with at least two digits. The 100-character text below gets the
    // three-digit prefix 100.
    const std::pair<const char*, const char*> shown[] = {
        {"", "00"}, {"ABCDEFGHIJKL", "12ABCDEFGHIJKL"}, {"X", "01X"},
    };
    for (const auto& [in, out] : shown) {
        w->set_text(in);
        EXPECT_EQ(text->value(), GwString(out)) << in;
    }
    w->set_text(GwString(std::string(100, 'a')));
    EXPECT_EQ(text->value().left(4), GwString("100a"));
}

TEST_F(SimpleCtrlVwTest, TextLenReportsAFieldThatRefusesTheText)
{
    auto* text = bind<EwTextLen>("TLMAX");
    // When the widget refuses a six-character text, set_value returns false and the old value
    // remains.
    EXPECT_TRUE(text->set_value("04ABCD"));
    EXPECT_FALSE(text->set_value("06ABCDEF"));
    EXPECT_EQ(text->value(), GwString("04ABCD"));
}

TEST_F(SimpleCtrlVwTest, WithoutWidgetEveryControlViewIsInert)
{
    // Default-constructed control views have no widget: every set_value fails and every query
    // gives an empty result.
    std::vector<std::unique_ptr<EwCtrlVw>> inert;
    inert.emplace_back(new EwCtrlVw);
    inert.emplace_back(new EwToggle);
    inert.emplace_back(new EwComboBox);
    inert.emplace_back(new EwSpinButton);
    inert.emplace_back(new EwTextLen);
    for (auto& ctrlVw : inert) {
        EXPECT_FALSE(ctrlVw->set_value("05HELLO"));
        EXPECT_EQ(ctrlVw->value(), GwString());
        EXPECT_EQ(ctrlVw->id(), GwString());
        EXPECT_FALSE(ctrlVw->IsMultiple());
    }
}

}  // namespace
