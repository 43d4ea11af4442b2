#include "kit/GwString.h"

#include <gtest/gtest.h>

TEST(GwString, SubStringRangesOutsideTheTextAreEmpty)
{
    const GwString text("ABCDEF");
    struct Case { int first, last; const char* expected; };
    for (const Case& c : {Case{0, 0, "A"}, Case{1, 3, "BCD"}, Case{0, 5, "ABCDEF"}, Case{-1, 2, ""},
                          Case{3, 2, ""}, Case{2, 6, ""}})
        EXPECT_EQ(text.subString(c.first, c.last), c.expected) << c.first << ".." << c.last;
}

TEST(GwString, FieldsSkipEmptyOnes)
{
    const GwString text(",,a,,b,c,");
    EXPECT_EQ(text.fieldCount(","), 3);
    EXPECT_EQ(text.field(0, ","), "a");
    EXPECT_EQ(text.field(2, ","), "c");
    EXPECT_EQ(text.field(3, ","), "");
    EXPECT_EQ(GwString().fieldCount(","), 0);
}

TEST(GwString, NextTokenLeavesSeparatorAndRest)
{
    GwString text("  ab cd");
    EXPECT_EQ(text.nextToken(" "), "ab");
    EXPECT_EQ(text, " cd");
    GwString blanks("   ");
    EXPECT_EQ(blanks.nextToken(" "), "");
    EXPECT_TRUE(blanks.isEmpty());
}

TEST(GwString, BytesAboveAsciiAndNulPass)
{
    const GwString text(std::string("\x00\xff" "a", 3));
    EXPECT_EQ(text.length(), 3);
    EXPECT_EQ(text.upper().str(), std::string("\x00\xff" "A", 3));
    EXPECT_LT(GwString("a"), GwString("\xff"));  // unsigned, as strcmp
}

TEST(GwString, ToIntReadsAsAtoiAndSaturates)
{
    struct Case { const char* text; int expected; };
    for (const Case& c : {Case{"42", 42}, Case{"  -7x", -7}, Case{"abc", 0}, Case{"", 0},
                          Case{"99999999999", 2147483647}, Case{"-99999999999999999999999", -2147483647 - 1}})
        EXPECT_EQ(GwString(c.text).toInt(), c.expected) << c.text;
}
