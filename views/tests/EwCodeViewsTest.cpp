// Character codes, decoder toggles, toggle arrays and bit bytes on the compound test dialog.

#include "CompoundFixture.h"

#include "views/EwCodeViews.h"

namespace {

TEST_F(CompoundTest, CharacterCodeLayouts)
{
    // One layout case: the container to bind, the layout the view should report, the value to set,
    // whether set_value accepts it and what value() gives back.
    struct Case {
        const char* container;
        EwCOxC_Ctrl::Layout layout;
        const char* value;
        bool accepted;
        const char* readBack;
    } const cases[] = {
        {"COaC", EwCOxC_Ctrl::Layout::FlagAndSixCodes, "1414243444546", true, "1414243444546"},
        {"COSIX", EwCOxC_Ctrl::Layout::SixCodes, "0D0A20414243", true, "0D0A20414243"},
        // A pair of which only the first digit is present shows nothing.
        {"COSIX", EwCOxC_Ctrl::Layout::SixCodes, "4142434", true, "414243"},
        {"COFOUR", EwCOxC_Ctrl::Layout::FourFlags, "1020", true, "1020"},
        {"COFOUR", EwCOxC_Ctrl::Layout::FourFlags, "1", true, "0001"},
        {"COTHREE", EwCOxC_Ctrl::Layout::ThreeFlags, "1", true, "001"},
        {"COTWO", EwCOxC_Ctrl::Layout::TwoFlags, "1", true, "01"},
        {"CONONE", EwCOxC_Ctrl::Layout::None, "41", false, ""},
    };
    // The same class is bound each time, so the layout follows from the container alone.
    for (const Case& c : cases) {
        auto* view = bind<EwCOxC_Ctrl>(c.container);
        EXPECT_EQ(view->layout(), c.layout) << c.container;
        EXPECT_EQ(view->set_value(c.value), c.accepted) << c.container << " " << c.value;
        // Short values are padded with leading zeros to the layout's flag count: "1" reads back
        // "0001", "001" and "01". With no layout the value is refused and nothing is read back.
        EXPECT_EQ(view->value(), c.readBack) << c.container << " " << c.value;
    }
    // The flag goes to "Cx" as it is; the codes show as characters.
    EXPECT_EQ(state("COaC", "Cx"), 1);
    EXPECT_EQ(text("COaC", "Cmm"), "A");
    EXPECT_EQ(text("COSIX", "Cmm"), "A");
    EXPECT_EQ(text("COSIX", "Cpp"), "");
    EXPECT_EQ(text("CONONE", "Cmm"), "") << "no layout: nothing shown";
    // With "01", the first flag Cx is off and the second, Cy, is on.
    EXPECT_EQ(state("COTWO", "Cx"), 0);
    EXPECT_EQ(state("COTWO", "Cy"), 1);
}

TEST_F(CompoundTest, CharacterArray)
{
    // Pair n goes to field Char n, so the third pair 0D shows as "CR", and value() joins the pairs
    // back unchanged.
    auto* view = bind<EwCharArrayCtrl>("TDwh");
    EXPECT_TRUE(view->set_value("41420D20"));
    EXPECT_EQ(text("TDwh", "Char1"), "A");
    EXPECT_EQ(text("TDwh", "Char3"), "CR");
    EXPECT_EQ(view->value(), "41420D20");
}

TEST_F(CompoundTest, DecoderToggles)
{
    // Values 0 to 3 each map to one pair of toggle states; "7" lies outside that range.
    auto* view = bind<EwDecoderToggle>("SZH");
    const struct {
        const char* value;
        int standard;
        int klaro;
    } table[] = {{"0", 1, 0}, {"1", 1, 1}, {"2", 0, 1}, {"3", 0, 0}};
    for (const auto& row : table) {
        EXPECT_TRUE(view->set_value(row.value));
        EXPECT_EQ(state("SZH", "ToggleStandard"), row.standard) << row.value;
        EXPECT_EQ(state("SZH", "ToggleKlaro"), row.klaro) << row.value;
        EXPECT_EQ(view->value(), row.value);
    }
    EXPECT_TRUE(view->set_value("7"));
    EXPECT_EQ(view->value(), "3") << "both toggles as they were";
}

TEST_F(CompoundTest, ToggleArrayNamesAndLimit)
{
    // D and B have toggles and X has none, so X is dropped; value lists the set toggles in the
    // array's own order, each followed by a blank.
    auto* view = bind<EwToggleButtonArray>("SaD");
    EXPECT_TRUE(view->set_value("D B X"));
    EXPECT_EQ(view->value(), "B D ");
    EXPECT_EQ(child("SaD", "L")->text(), "1") << "a label is no toggle of the array";
    EXPECT_TRUE(view->CheckRange(m_pRepository.get()));

    // The parameter's length is 2: a third toggle beeps and is switched off again.
    ASSERT_TRUE(GwTest::toggle(child("SaD", "A"), true));
    // The refused toggle beeps once and leaves the value unchanged.
    EXPECT_EQ(GwTest::beeps(), 1);
    EXPECT_EQ(state("SaD", "A"), 0);
    EXPECT_EQ(view->value(), "B D ");
    EXPECT_TRUE(view->set_value(""));
    EXPECT_EQ(view->value(), "");

    // HighLight changes the container's background, and ResetHighLight brings back exactly the
    // previous one.
    const GwPixel before = child("SaD")->background();
    view->HighLight();
    EXPECT_NE(child("SaD")->background(), before);
    view->ResetHighLight();
    EXPECT_EQ(child("SaD")->background(), before);
}

TEST_F(CompoundTest, HexByteToggles)
{
    // A5 is 128+32+4+1, so toggles 1, 4, 32 and 128 are on; value gives two hex digits, which is
    // why "5" reads back as "05".
    auto* view = bind<EwToggleHexByte>("CNR");
    EXPECT_TRUE(view->set_value("A5"));
    for (const auto& [name, on] : std::vector<std::pair<const char*, int>>{
             {"1", 1}, {"2", 0}, {"4", 1}, {"8", 0}, {"16", 0}, {"32", 1}, {"64", 0}, {"128", 1}})
        EXPECT_EQ(state("CNR", name), on) << name;
    EXPECT_EQ(view->value(), "A5");
    EXPECT_TRUE(view->set_value("5"));
    EXPECT_EQ(view->value(), "05");
    EXPECT_TRUE(view->set_value("1FE"));
    EXPECT_EQ(view->value(), "FE") << "the low eight bits";
}

}  // namespace

namespace {

TEST_F(CompoundTest, PrivateViewsSitInTypedUserData)
{
    auto* view = bind<EwCOxC_Ctrl>("COaC");
    GwCore* field = child("COaC", "Cmm");
    // The compound view's Cmm field carries its own control view in its user data, apart from the
    // compound view, and it shows its part of the value.
    GwCtrlVw* own = GwCtrlVw::GET_VIEW_FROM(field);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, view);
    ASSERT_TRUE(view->set_value("1414243444546"));
    EXPECT_EQ(static_cast<EwCtrlVw*>(own)->value(), "A");

    // Another object in the user data is no control view.
    int other = 0;
    // With a plain int in the field's user data, the control-view lookup gives null, while the
    // dialog's view is still found.
    field->set_ud_pointer(&other);
    EXPECT_EQ(GwCtrlVw::GET_VIEW_FROM(field), nullptr);
    EXPECT_EQ(GwView::GET_VIEW_FROM(field), m_view.get());
    GwUD typed;
    // Stores the pointer together with its static type, EwCOxC_Ctrl.
    typed.set_typed(view);
    EXPECT_EQ(typed.typed_pointer<EwCOxC_Ctrl>(), view);
    EXPECT_EQ(typed.typed_pointer<GwCtrlVw>(), nullptr) << "only as the type it was stored as";
}

}  // namespace
