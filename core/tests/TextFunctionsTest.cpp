/*
 * Checks the text helpers case by case: whitespace and zero trimming, token counting, conversions
 * between characters, control-token names, hex and decimal numbers, the hex digit test and
 * appending file extensions. expectAll runs a one-argument conversion over pairs of input and
 * expected output, naming the function and the input in each failure.
 */
#include "core/TextFunctions.h"

#include <gtest/gtest.h>

namespace {

struct Conversion {
    const char* input;
    const char* expected;
};

void expectAll(GwString (*function)(const GwString&), std::initializer_list<Conversion> cases, const char* what)
{
    for (const Conversion& c : cases)
        EXPECT_EQ(function(GwString(c.input)), GwString(c.expected)) << what << "(\"" << c.input << "\")";
}

}  // namespace

TEST(TextFunctions, Trimming)
{
    // Only spaces and tabs count as whitespace, so a newline at either end stays.
    expectAll(EraseLeadingWhitespace, {{"  \tab c ", "ab c "}, {" \t ", ""}, {"", ""}, {"x", "x"}, {"\nx", "\nx"}},
              "EraseLeadingWhitespace");
    expectAll(EraseTrailingWhitespace, {{" ab c \t ", " ab c"}, {"\t\t", ""}, {"", ""}, {"x\n", "x\n"}},
              "EraseTrailingWhitespace");
    // A text of zeros only becomes empty; zeros after the first other character stay.
    expectAll(EraseLeadingZeroes, {{"0070", "70"}, {"000", ""}, {"", ""}, {"7", "7"}, {"0a0", "a0"}},
              "EraseLeadingZeroes");
}

TEST(TextFunctions, TokenCountWithBlank)
{
    struct Case { const char* text; const char* separators; int expected; };
    // An all-blank text counts as one token and a trailing separator adds one, while a run of
    // separators inside counts once: "a b " gives 3 and "a  b" gives 2.
    for (const Case& c : {Case{"", " ", 0}, Case{"   ", " ", 1}, Case{"a b", " ", 2}, Case{"a b ", " ", 3},
                          Case{"a  b", " ", 2}, Case{" a", " ", 1}, Case{"a,b;c", ",;", 3}, Case{"a b  ", " ", 3}})
        EXPECT_EQ(token_count(c.text, c.separators), c.expected) << '"' << c.text << '"';
}

TEST(TextFunctions, Ascii2HexAndHex2Ascii)
{
    // Only the first character is converted, with no leading zero, and an empty text gives "0".
    expectAll(Ascii2Hex, {{"A", "41"}, {"\t", "9"}, {"AB", "41"}, {"\xe4", "E4"}, {" ", "20"}, {"", "0"}},
              "Ascii2Hex");
    // "141" keeps only the low byte 41, "4G" stops at the first non-hex digit, and a text with no
    // hex digit gives an empty result.
    expectAll(Hex2Ascii, {{"41", "A"}, {"2a", "*"}, {"7e", "~"}, {"141", "A"}, {"4G", "\x04"}, {"G", ""}, {"", ""}},
              "Hex2Ascii");
    EXPECT_EQ(Hex2Ascii("00"), GwString(std::string(1, '\0')));
    EXPECT_EQ(Hex2Ascii("E4"), GwString("\xe4"));
}

TEST(TextFunctions, Token2HexEdgeCases)
{
    // Names are upper case only, only the first blank-separated token converts, and a single
    // character gives its code; any other text comes back unchanged.
    expectAll(Token2Hex,
              {{"CR", "0D"}, {"A", "41"}, {"3F", "3F"}, {"ABCDE", "ABCDE"}, {"CR LF", "0D"}, {"", ""}, {"  LF", "0A"},
               {"SPC", "20"}, {"DEL", "7F"}, {"NAC", "15"}, {"FSP", "1C"}, {"USP", "1F"}, {"NUL", "00"},
               {"cr", "cr"}, {"XYZ", "XYZ"}},
              "Token2Hex");
}

TEST(TextFunctions, Hex2TokenEdgeCases)
{
    // Only upper-case codes of named controls become names; lower-case control codes and codes
    // above 7F come back unchanged, while printable codes give their character in either case.
    expectAll(Hex2Token,
              {{"0D", "CR"}, {"41", "A"}, {"20", "SPC"}, {"7F", "DEL"}, {"80", "80"}, {"0d", "0d"}, {"2a", "*"},
               {"1a", "1a"}, {"7f", "7f"}, {"00", "NUL"}, {"15", "NAC"}, {"1F", "USP"}, {"7E", "~"}, {"21", "!"},
               {"0D 0A", "CR"}},
              "Hex2Token");
}

TEST(TextFunctions, ControlTokenTableRoundTrips)
{
    // Each of the 34 rows must convert in both directions; rows outside 0 to 33 give empty texts.
    ASSERT_EQ(ControlTokenCount(), 34);
    for (int row = 0; row < ControlTokenCount(); ++row) {
        EXPECT_EQ(Token2Hex(ControlTokenName(row)), ControlTokenCode(row)) << row;
        EXPECT_EQ(Hex2Token(ControlTokenCode(row)), ControlTokenName(row)) << row;
    }
    EXPECT_EQ(ControlTokenName(34), "");
    EXPECT_EQ(ControlTokenCode(-1), "");
}

TEST(TextFunctions, Hex2IntEdgeCases)
{
    // Results are 32-bit: 80000000 and above read as negative, and longer inputs keep their low 32
    // bits, so 123456789 gives 23456789, which is 591751049. Any non-hex character, a blank
    // included, gives "-1".
    expectAll(Hex2Int,
              {{"1a", "26"}, {"", "0"}, {"1G", "-1"}, {"7FFFFFFF", "2147483647"}, {"80000000", "-2147483648"},
               {"FFFFFFFF", "-1"}, {"FF", "255"}, {"100000000", "0"}, {"123456789", "591751049"}, {" 1", "-1"}},
              "Hex2Int");
}

TEST(TextFunctions, Hex2IntTellsAllOnesFromAnError)
{
    // Only the ok flag tells a real all-ones value from an error, since both return -1.
    bool ok = false;
    EXPECT_EQ(Hex2Int("FFFFFFFF", &ok), "-1");
    EXPECT_TRUE(ok);
    EXPECT_EQ(Hex2Int("XY", &ok), "-1");
    EXPECT_FALSE(ok);
    EXPECT_EQ(Hex2IntNumber("ff", &ok), 255);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Hex2IntNumber("f-", &ok), -1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Hex2IntNumber(""), 0);
}

TEST(TextFunctions, Int2HexEdgeCases)
{
    // Leading blanks are skipped and trailing text is ignored. A text without digits gives 0,
    // negatives show in 32-bit two's complement, and values that are too large stop at 7FFFFFFF.
    expectAll(Int2Hex,
              {{"255", "FF"}, {"-1", "FFFFFFFF"}, {"abc", "0"}, {"0", "0"}, {" 26x", "1A"}, {"2147483647", "7FFFFFFF"},
               {"-2147483648", "80000000"}, {"99999999999", "7FFFFFFF"}},
              "Int2Hex");
}

TEST(TextFunctions, HexDigitSetTest)
{
    // Only upper-case hex digits pass, and an empty text passes too.
    EXPECT_TRUE(IsInHexDigitSet("A"));
    EXPECT_TRUE(IsInHexDigitSet("9"));
    EXPECT_TRUE(IsInHexDigitSet(""));
    EXPECT_FALSE(IsInHexDigitSet("a"));
    EXPECT_FALSE(IsInHexDigitSet("G"));
}

TEST(TextFunctions, FileAppendExtension)
{
    struct Case { const char* path; const char* extension; const char* expected; };
    // An extension is added only when the last path element has none, with either separator style.
    for (const Case& c : {Case{"C:\\data\\report", ".txt", "C:\\data\\report.txt"},
                          Case{"C:\\data\\report.rtf", ".txt", "C:\\data\\report.rtf"},
                          Case{"/tmp/out/report", ".rtf", "/tmp/out/report.rtf"},
                          Case{"report", ".txt", "report.txt"},
                          Case{"C:\\report", ".txt", "C:\\report.txt"},
                          Case{"/report", ".txt", "/report.txt"}}) {
        GwString path(c.path);
        FileAppendExtension(path, c.extension);
        EXPECT_EQ(path, c.expected) << c.path;
    }
    // No 260-character limit.
    GwString longPath("/tmp/" + std::string(300, 'x'));
    FileAppendExtension(longPath, ".txt");
    EXPECT_EQ(longPath.length(), 5 + 300 + 4);
}
