// Numbers, characters and combo indexes spread over the fields of a container.

#include "ControlsFixture.h"

#include "views/EwIntArrayCont.h"

#include <memory>
#include <utility>

namespace {

class EwIntArrayContTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // Every test here works on the dialog "Numbers".
        open("Numbers");
    }
    // Joins the texts of the container's direct children, each followed by "|". Three fields
    // holding 1, 22 and 333 give "1|22|333|".
    GwString texts(const char* container) const
    {
        GwString joined;
        const GwCore* c = child(container);
        for (int i = 0; i < c->child_count(); ++i)
            joined += c->nth_child(i)->text() + "|";
        return joined;
    }
};

struct ArrayCase {
    const char* value;
    const char* fields;
    const char* shown;
};

TEST_F(EwIntArrayContTest, NumbersOnePerField)
{
    // Cases run in order against one container. With width 2 each number reads back as two digits,
    // so "7" shows "07 00 00", and empty fields read as 00. A number too long for its field is
    // refused by that field, which keeps the 6 from the case before.
    const ArrayCase cases[] = {
        {"1 22 333", "1|22|333|", "01 22 333"},
        {"7", "7|||", "07 00 00"},
        {"", "|||", "00 00 00"},
        {"  4    5  6 ", "4|5|6|", "04 05 06"},
        // The third field takes three characters at most: it keeps what it had.
        {"8 9 1234", "8|9|6|", "08 09 06"},
    };
    auto* array = bind<EwIntArrayCont>("LKL", 2);
    for (const ArrayCase& c : cases) {
        EXPECT_TRUE(array->set_value(c.value)) << c.value;
        EXPECT_EQ(texts("LKL"), GwString(c.fields)) << c.value;
        EXPECT_EQ(array->value(), GwString(c.shown)) << c.value;
    }
    // Field 2 is missing: the array ends at field 1.
    auto* gap = bind<EwIntArrayCont>("GAP", 2);
    EXPECT_TRUE(gap->set_value("5 6"));
    EXPECT_EQ(texts("GAP"), GwString("5||"));
    EXPECT_EQ(gap->value(), GwString("05 "));
}

TEST_F(EwIntArrayContTest, OneCharacterPerField)
{
    // One character goes into each of four fields. Characters past the fourth are dropped, and
    // empty fields add nothing to the value.
    const ArrayCase cases[] = {{"1234", "1|2|3|4|", "1234"}, {"12", "1|2|||", "12"}, {"", "||||", ""},
                               {"98765", "9|8|7|6|", "9876"}};
    auto* digits = bind<EwDigitArrayCont>("LTW");
    for (const ArrayCase& c : cases) {
        EXPECT_TRUE(digits->set_value(c.value)) << c.value;
        EXPECT_EQ(texts("LTW"), GwString(c.fields)) << c.value;
        EXPECT_EQ(digits->value(), GwString(c.shown)) << c.value;
    }
    GwCore* field = child("LTW")->child("3");
    field->set_text("");
    // Typing into the emptied third field changes value() at once, so the view reads the widgets
    // rather than the last value it was given.
    ASSERT_TRUE(GwTest::type(field, "x"));
    EXPECT_EQ(digits->value(), GwString("98x6"));
}

TEST_F(EwIntArrayContTest, ComboIndexesOneDigitEach)
{
    auto repo = smallRepository();
    auto* combos = bind<EwCEeCCont>("CEE");
    EXPECT_FALSE(combos->AddItems(nullptr));
    // A second fill must not add the items again: CEeC3 still holds three.
    ASSERT_TRUE(combos->AddItems(repo.get()));
    ASSERT_TRUE(combos->AddItems(repo.get()));  // filled afresh, not doubled
    EXPECT_EQ(child("CEeC3")->item_count(), 3);

    // Each character is one combo's index, and missing positions become 0. A non-digit gives 0,
    // and an index with no item leaves that combo as it was, so 9 keeps the 2 from the case
    // before.
    const std::pair<const char*, const char*> cases[] = {
        {"21012", "21012"}, {"2", "20000"}, {"", "00000"}, {"x1", "01000"}, {"22222", "22222"},
        {"90000", "20000"},  // no item 9: the first combo keeps its choice
    };
    for (const auto& [value, shown] : cases) {
        EXPECT_TRUE(combos->set_value(value)) << value;
        EXPECT_EQ(combos->value(), GwString(shown)) << value;
    }
    ASSERT_TRUE(GwTest::choose(child("CEeC4"), "On"));
    EXPECT_EQ(combos->value(), GwString("20010"));
}

TEST_F(EwIntArrayContTest, AtMostTenItemsKeepTheIndexOneDigit)
{
    // The repository holds one enumerated parameter of length 1 with twelve mapping entries. The
    // combos take only the first ten, so every index still fits one digit.
    auto repo = std::make_unique<EwRepository>();
    auto* group = new EwDataSet("CE");
    auto* choice = new EwEnumInt("CEE", "ENUMERATEDINT");
    choice->set_length("1");
    auto mapping = std::make_unique<DynGwStringPtrArray>();
    for (int i = 0; i < 12; ++i)
        mapping->appendString(GwString::number(i));
    choice->SetMapping(std::move(mapping));
    group->add_item(choice);
    repo->add_item(group);
    child("CEE")->set_help_id("");
    auto* combos = bind<EwCEeCCont>("CEE");
    ASSERT_TRUE(combos->AddItems(repo.get()));
    EXPECT_EQ(child("CEeC1")->item_count(), 10);
}

}  // namespace
