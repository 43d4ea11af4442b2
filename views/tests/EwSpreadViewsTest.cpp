// Values spread over several fields on the compound test dialog, and every compound view read from
// and stored into the repository through the view.

#include "CompoundFixture.h"

#include "views/EwCodeViews.h"
#include "views/EwNumberViews.h"
#include "views/EwSpreadViews.h"

namespace {

// Exercises compound views on the compound test dialog. Each view spreads one packed value over
// several child fields and joins them back into one value. The views are a list of two-digit
// numbers, read-key filter and header fields, dotted lists, a combo-box array and a number split
// into multiples and a remainder. Each test calls set_value, edits the child fields directly and
// compares value(). Where it matters, it also checks CheckRange and whether the repository accepts
// the packed form the view produced.
TEST_F(CompoundTest, FieldListNumbers)
{
    auto* view = bind<EwTFLCont>("TFL");
    EXPECT_TRUE(view->set_value("010203"));
    EXPECT_EQ(text("TFL", "TFL3"), "03");
    EXPECT_EQ(text("TFL", "TFL4"), "");
    // Only three numbers were given, and the empty fourth field packs as 00.
    EXPECT_EQ(view->value(), "01020300");

    struct Case {
        const char* second;  // typed into the second field
        const char* value;
        bool inRange;
    } const cases[] = {
        {"7", "01070300", true},   {"0", "010300", true},      {"", "010300", true},
        {"60", "01600300", false}, {"ab", "01ab0300", false}, {"-1", "01-10300", false},
    };
    // Typed text is padded to two digits, so 7 gives 07. A 0 or an empty field drops that number
    // and the rest close up to 010300. Anything else is kept as typed and fails the range check.
    for (const Case& c : cases) {
        view->set_value("010203");
        child("TFL", "TFL2")->set_text(c.second);
        const GwString value = view->value();
        EXPECT_EQ(value, c.value) << c.second;
        EXPECT_EQ(view->CheckRange(m_pRepository.get()), c.inRange) << c.second;
        // What is out of range reaches the repository as typed (the list's packed form), which
        // refuses it.
        EXPECT_EQ(m_pRepository->set_value("TFL", value, true), c.inRange) << c.second;
    }
    // With an odd length, the last lone digit fills no field.
    view->set_value("01020");
    EXPECT_EQ(text("TFL", "TFL2"), "02");
    EXPECT_EQ(text("TFL", "TFL3"), "");
}

TEST_F(CompoundTest, ReadKeyContainers)
{
    auto* filter = bind<EwRKFCont>("RKF");
    EXPECT_TRUE(filter->set_value("1AB"));
    EXPECT_EQ(text("RKF", "RKFz"), "AB");
    EXPECT_EQ(filter->value(), "1AB");
    child("RKF", "RKFz")->set_text("c");
    // The typed byte is upper-cased and padded to two digits, so c becomes 0C.
    EXPECT_EQ(filter->value(), "10C");
    child("RKF", "RKFz")->set_text("XZ");
    EXPECT_EQ(filter->value(), "1XZ") << "an invalid byte stays as typed";
    // A leading 0 selects the RKFp button for 0 and leaves the byte field empty.
    EXPECT_TRUE(filter->set_value("0A"));
    EXPECT_EQ(state("RKFp", "0"), 1);
    EXPECT_EQ(text("RKF", "RKFz"), "");

    auto* header = bind<EwRKHCont>("RKH");
    EXPECT_TRUE(header->set_value("1AABBCCDD"));
    EXPECT_EQ(header->value(), "1AABBCCDD");
    // After the leading digit, each two-character pair has its own field, and RKHa2 holds the
    // second pair.
    child("RKH", "RKHa2")->set_text("QQ");
    EXPECT_EQ(header->value(), "1AAQQCCDD");
}

TEST_F(CompoundTest, DotListsAndComboBoxes)
{
    auto* address = bind<EwDotListCont>("GWI");
    EXPECT_EQ(address->count(), 4);
    EXPECT_TRUE(address->set_value("192.168.0"));
    EXPECT_EQ(text("GWI", "2"), "168");
    EXPECT_EQ(text("GWI", "4"), "");
    // Each part drops its leading zeros, an empty part packs as 0, and a part that is not a number
    // goes through as typed.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"010", "1", "2", "3"}, "10.1.2.3"},
        {{"1a", "1", "2", "3"}, "1a.1.2.3"},
        {{"255", "", "0", "007"}, "255.0.0.7"},
    };
    for (const auto& [fields, value] : cases) {
        for (int i = 0; i < 4; ++i)
            child("GWI", GwString::number(i + 1).c_str())->set_text(fields[static_cast<size_t>(i)]);
        EXPECT_EQ(address->value(), value);
    }

    auto* wheels = bind<EwComboBoxArray>("ADW");
    EXPECT_TRUE(wheels->set_value("231"));
    // Each digit goes to its own combo box, so the first box holds 2.
    EXPECT_EQ(child("ADW", "1")->text(), "2");
    EXPECT_EQ(wheels->value(), "231");

    auto* range = bind<EwComboDotList>("TDwG", " : ");
    EXPECT_TRUE(range->set_value("1.99"));
    EXPECT_EQ(child("TDwG")->text(), "1 : 99");
    EXPECT_EQ(range->value(), "1.99");
    EXPECT_TRUE(range->set_value("0.0"));
    // A value of 0.0 and an empty value both show the dash placeholder instead of numbers.
    EXPECT_EQ(child("TDwG")->text(), "----------");
    EXPECT_EQ(range->value(), "0.0");
    EXPECT_TRUE(range->set_value(""));
    EXPECT_EQ(child("TDwG")->text(), "----------");
}

TEST_F(CompoundTest, SplitNumber)
{
    auto* delay = bind<EwSplittedCtrlVw>("LTD", 60, 1);
    // 125 splits against 60 into 2 multiples, shown in LTD_60, and a remainder of 5, shown in LTD.
    EXPECT_TRUE(delay->set_value("125"));
    EXPECT_EQ(child("LTD_60")->text(), "2");
    EXPECT_EQ(child("LTD")->text(), "5");
    EXPECT_EQ(delay->value(), "125");
    EXPECT_TRUE(delay->CheckRange(m_pRepository.get()));
    child("LTD")->set_text("5x");
    // A non-numeric part leaves the two texts joined by ':', which the range check rejects.
    EXPECT_EQ(delay->value(), "2:5x");
    EXPECT_FALSE(delay->CheckRange(m_pRepository.get()));

    // Halves that give no whole multiple are no value.
    EwSplittedCtrlVw halves(child("LTD"), 60, 2);
    // With divisor 2, the total 0 * 60 + 5 = 5 does not halve evenly and stays as 0:5, while 6
    // gives 3.
    child("LTD_60")->set_text("0");
    child("LTD")->set_text("5");
    EXPECT_EQ(halves.value(), "0:5");
    child("LTD")->set_text("6");
    EXPECT_EQ(halves.value(), "3");
}

}  // namespace
