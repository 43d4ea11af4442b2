/*
 * Table-driven checks of parsePortParams. Each row gives a text, whether it should parse, and the
 * baud rate, parity, byte size and stop bits expected. The rows fix the parser's rules:
 * case-insensitive parity letters, blanks allowed before numbers only, trailing text ignored, and
 * range checks left to the caller.
 */
#include "portserver/core/PortParams.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace fanlink {
namespace {

struct ParamCase {
    const char* text;
    bool readable;
    LineSettings expected;
};

// Makes gtest print a failing case as its quoted text instead of the raw bytes of the struct.
void PrintTo(const ParamCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// "Case3_19200E72": the case's place in the table and the letters and digits of its text.
std::string CaseName(const ::testing::TestParamInfo<ParamCase>& info)
{
    // Keeps only letters and digits after the index. The index keeps names unique: "9600,N,8,1"
    // and " 9600,N, 8, 1" both reduce to 9600N81, and "" at index 21 becomes Case21_.
    std::string name = "Case" + std::to_string(info.index) + "_";
    for (const char* c = info.param.text; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}

class PortParamsTest : public ::testing::TestWithParam<ParamCase> {};

TEST_P(PortParamsTest, ReadsTheFourFieldsOrRefuses)
{
    const ParamCase& c = GetParam();
    const auto settings = parsePortParams(c.text);
    // ASSERT rather than EXPECT, so a result that should exist but is empty never reaches the
    // dereferences below.
    ASSERT_EQ(settings.has_value(), c.readable) << c.text;
    if (c.readable) {
        EXPECT_EQ(settings->baudRate, c.expected.baudRate) << c.text;
        EXPECT_EQ(settings->parity, c.expected.parity) << c.text;
        EXPECT_EQ(settings->byteSize, c.expected.byteSize) << c.text;
        EXPECT_EQ(settings->stopBits, c.expected.stopBits) << c.text;
    }
}

// The last readable row expects "9600,N,8,15" to give one stop bit, so a second digit counts as
// ignored trailing text.
INSTANTIATE_TEST_SUITE_P(
    Forms, PortParamsTest,
    ::testing::Values(
        ParamCase{"9600,N,8,1", true, {9600, dxpParityNo, 8, dxpStopBits_1}},
        ParamCase{"9600,n,8,1", true, {9600, dxpParityNo, 8, dxpStopBits_1}},
        ParamCase{"19200,E,7,2", true, {19200, dxpParityEven, 7, dxpStopBits_2}},
        ParamCase{"38400,o,8,1", true, {38400, dxpParityOdd, 8, dxpStopBits_1}},
        ParamCase{"9600,S,8,1", true, {9600, dxpParitySpace, 8, dxpStopBits_1}},
        ParamCase{"9600,m,5,2", true, {9600, dxpParityMark, 5, dxpStopBits_2}},
        // Range checks belong to Open, so these still read.
        ParamCase{"9600,N,9,1", true, {9600, dxpParityNo, 9, dxpStopBits_1}},
        ParamCase{"-9600,N,8,1", true, {-9600, dxpParityNo, 8, dxpStopBits_1}},
        // Blanks are skipped before numbers, never before the parity letter.
        ParamCase{" 9600,N, 8, 1", true, {9600, dxpParityNo, 8, dxpStopBits_1}},
        ParamCase{"9600, N,8,1", false, {}},
        // Whatever follows the fourth field is ignored.
        ParamCase{"9600,N,8,1,trailing", true, {9600, dxpParityNo, 8, dxpStopBits_1}},
        ParamCase{"9600,N,8,15", true, {9600, dxpParityNo, 8, dxpStopBits_1}},
        ParamCase{"9600,X,8,1", false, {}},
        ParamCase{"9600,N,8,3", false, {}},
        ParamCase{"9600,N,8,0", false, {}},
        ParamCase{"9600,N,18,1", false, {}},
        ParamCase{"9600,N,8", false, {}},
        ParamCase{"9600,N,8,", false, {}},
        ParamCase{"9600;N;8;1", false, {}},
        ParamCase{"N,9600,8,1", false, {}},
        ParamCase{"99999999999,N,8,1", false, {}},
        ParamCase{"", false, {}}),
    CaseName);

}  // namespace
}  // namespace fanlink
