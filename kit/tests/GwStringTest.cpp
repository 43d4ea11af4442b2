/*
 * Unit tests for the kit's byte string GwString: inclusive index ranges, field and token splitting
 * that consume the string, unsigned handling of bytes above ASCII and NUL, number reading and
 * printing as the C library does, and Latin-1 conversion to QString. Every test builds its own
 * values, with no shared state.
 */
#include "kit/GwString.h"

#include <QString>
#include <gtest/gtest.h>

#include <cmath>

TEST(GwString, SubStringRangesOutsideTheTextAreEmpty)
{
    const GwString text("ABCDEF");
    struct Case { int first, last; const char* expected; };
    // Both bounds are inclusive, so (0, 0) gives "A"; a bound outside 0..5, or first after last,
    // gives an empty result, as (2, 6) does.
    for (const Case& c : {Case{0, 0, "A"}, Case{1, 3, "BCD"}, Case{0, 5, "ABCDEF"}, Case{-1, 2, ""},
                          Case{3, 2, ""}, Case{2, 6, ""}})
        EXPECT_EQ(text.subString(c.first, c.last), c.expected) << c.first << ".." << c.last;
}

TEST(GwString, FieldsSkipEmptyOnes)
{
    const GwString text(",,a,,b,c,");
    // Empty fields between adjacent commas and at the ends are not counted, so only a, b, c
    // remain; index 3 is past them and gives an empty string.
    EXPECT_EQ(text.fieldCount(","), 3);
    EXPECT_EQ(text.field(0, ","), "a");
    EXPECT_EQ(text.field(2, ","), "c");
    EXPECT_EQ(text.field(3, ","), "");
    EXPECT_EQ(GwString().fieldCount(","), 0);
}

TEST(GwString, NextTokenLeavesSeparatorAndRest)
{
    GwString text("  ab cd");
    // Leading separators are skipped; the token is cut off, but the separator after it stays in
    // the rest.
    EXPECT_EQ(text.nextToken(" "), "ab");
    EXPECT_EQ(text, " cd");
    GwString blanks("   ");
    // A text of separators only yields an empty token and is consumed whole.
    EXPECT_EQ(blanks.nextToken(" "), "");
    EXPECT_TRUE(blanks.isEmpty());
}

TEST(GwString, BytesAboveAsciiAndNulPass)
{
    const GwString text(std::string("\x00\xff" "a", 3));
    // The length counts the embedded NUL; upper changes only the ASCII 'a'.
    EXPECT_EQ(text.length(), 3);
    EXPECT_EQ(text.upper().str(), std::string("\x00\xff" "A", 3));
    EXPECT_LT(GwString("a"), GwString("\xff"));  // unsigned, as strcmp
}

TEST(GwString, ToIntReadsAsAtoiAndSaturates)
{
    struct Case { const char* text; int expected; };
    // 99999999999 is beyond int and clamps to 2147483647; the large negative clamps to the least
    // int, written as -2147483647 - 1 because 2147483648 does not fit an int literal.
    for (const Case& c : {Case{"42", 42}, Case{"  -7x", -7}, Case{"abc", 0}, Case{"", 0},
                          Case{"99999999999", 2147483647}, Case{"-99999999999999999999999", -2147483647 - 1}})
        EXPECT_EQ(GwString(c.text).toInt(), c.expected) << c.text;
}

TEST(GwString, TokenIsTheKitNameOfNextToken)
{
    GwString text("$$a$b");
    EXPECT_EQ(text.token("$"), "a");
    EXPECT_EQ(text, "$b");
    EXPECT_EQ(text.token("$"), "b");
    EXPECT_TRUE(text.isEmpty());
    GwString multi("a;b c");
    // The separator argument is a set of characters: either ';' or ' ' ends a token.
    EXPECT_EQ(multi.token("; "), "a");
    EXPECT_EQ(multi.token("; "), "b");
    EXPECT_EQ(multi.token("; "), "c");
}

TEST(GwString, RemoveRangeIsInclusiveAndIgnoresRangesOutside)
{
    struct Case { int first, last; const char* expected; };
    // (5, 5) removes only the last character; reversed ranges or ranges reaching outside 0..5, as
    // (4, 6), leave the text unchanged.
    for (const Case& c : {Case{1, 2, "ADEF"}, Case{0, 5, ""}, Case{5, 5, "ABCDE"}, Case{-1, 2, "ABCDEF"},
                          Case{3, 2, "ABCDEF"}, Case{4, 6, "ABCDEF"}}) {
        GwString text("ABCDEF");
        text.removeRange(c.first, c.last);
        EXPECT_EQ(text, c.expected) << c.first << ".." << c.last;
    }
}

TEST(GwString, ToDoubleReadsAsAtof)
{
    struct Case { const char* text; double expected; };
    // Reading stops at the first character that does not fit a number: "--1" gives 0, and "7,5"
    // gives 7, since only '.' is a decimal point.
    for (const Case& c : {Case{"2.5", 2.5}, Case{"  -0.125xyz", -0.125}, Case{"+3", 3.0}, Case{"1e3", 1000.0},
                          Case{".5", 0.5}, Case{"abc", 0.0}, Case{"", 0.0}, Case{"--1", 0.0}, Case{"7,5", 7.0}})
        EXPECT_DOUBLE_EQ(GwString(c.text).toDouble(), c.expected) << c.text;
    // Overflow gives infinity and underflow gives 0.
    EXPECT_TRUE(std::isinf(GwString("1e999").toDouble()));
    EXPECT_DOUBLE_EQ(GwString("1e-999").toDouble(), 0.0);
}

TEST(GwString, FromDoublePrintsAsPercent15lg)
{
    struct Case { double value; const char* expected; };
    // Fifteen significant digits: 1/3 shows fifteen 3s, 123456789012345678 rounds to
    // 1.23456789012346e+17, and exponents have at least two digits, as in 1e-05.
    for (const Case& c : {Case{0.0, "0"}, Case{2.5, "2.5"}, Case{-3.0, "-3"}, Case{0.1, "0.1"}, Case{1e20, "1e+20"},
                          Case{123456789012345678.0, "1.23456789012346e+17"}, Case{1.0 / 3.0, "0.333333333333333"},
                          Case{1e-5, "1e-05"}, Case{100000.0, "100000"}})
        EXPECT_EQ(GwString::fromDouble(c.value), c.expected) << c.expected;
}

TEST(GwString, FormatAndNumber)
{
    EXPECT_EQ(GwString::format("%02X-%s-%d", 10, "ab", -4), "0A-ab--4");
    EXPECT_EQ(GwString::format("%s", ""), "");
    EXPECT_EQ(GwString::number(-12), "-12");
}

TEST(GwString, QtConversionIsLatin1)
{
    // Each byte becomes the code point of the same value, 0xAB to U+00AB, and back unchanged.
    const GwString text(std::string("\xab" "A\xdf" "\xbb", 4));
    const QString q = text.toQString();
    EXPECT_EQ(q.size(), 4);
    EXPECT_EQ(q.at(0).unicode(), 0xAB);
    EXPECT_EQ(q.at(2).unicode(), 0xDF);
    EXPECT_EQ(GwString::fromQString(q), text);
    // A character outside Latin-1 turns into '?'.
    EXPECT_EQ(GwString::fromQString(QString::fromUtf8("\xe2\x82\xac")), "?");  // euro sign: not Latin-1
}

TEST(GwString, HashesByContent)
{
    // The hash depends only on the content, not on how the string was built.
    EXPECT_EQ(std::hash<GwString>()(GwString("abc")), std::hash<GwString>()(GwString(std::string("abc"))));
}
