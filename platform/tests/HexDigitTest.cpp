#include "platform/HexDigit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The edges of each digit range and their neighbours, both cases, and bytes that a signed char
// makes negative.
TEST(HexDigit, ValueOfEachCharacter)
{
    struct Case {
        char c;
        int expected;
    };
    const Case cases[] = {
        {'0', 0},  {'9', 9},   {'a', 10},   {'f', 15},   {'A', 10},   {'F', 15},   {'c', 12},    {'C', 12},
        {'/', -1}, {':', -1},  {'`', -1},   {'g', -1},   {'@', -1},   {'G', -1},   {' ', -1},    {'x', -1},
        {'\0', -1}, {'\x80', -1}, {'\xe6', -1}, {'\xff', -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::HexDigitValue(c.c), c.expected) << "character " << static_cast<int>(c.c);
}

// Every byte against strtol, an independent reader of the same digits.
TEST(HexDigit, AgreesWithStrtolOnEveryByte)
{
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const std::string text(1, c);
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 16);
        const bool oneDigit = byte != 0 && end == text.c_str() + 1;
        EXPECT_EQ(platform::HexDigitValue(c), oneDigit ? static_cast<int>(value) : -1) << "byte " << byte;
    }
}

static_assert(platform::HexDigitValue('b') == 11, "usable where a constant is needed");
