// Cutting group telegrams into values by the program's reply rules, and never past the text.
#include "sim/SimFieldCutter.h"

#include <gtest/gtest.h>

#include <random>

using sim::SimDataSet;
using sim::SimFieldCutter;
using sim::SimParamDef;

namespace {

// A parameter definition of the given type and length, with fullName formed as the set name
// followed by the code.
SimParamDef def(const std::string& set, const std::string& code, const std::string& type, int length)
{
    SimParamDef d;
    d.code = code;
    d.fullName = set + code;
    d.type = type;
    d.length = length;
    return d;
}

// Renders a cut as "code=value " for each field in the order cut, then "|" and whatever was left
// uncut; a lone "|" at the end means the whole text was used.
std::string joined(const sim::SimCutResult& r)
{
    std::string text;
    for (const auto& [d, value] : r.fields)
        text += d->code + "=" + value + " ";
    return text + "|" + r.rest;
}

} // namespace

TEST(SimFieldCutter, CutsByTheReplyRules)
{
    const SimDataSet ab{"AB", {def("AB", "X", "INT", 2), def("AB", "Y", "INT", 3)}};
    const SimDataSet prefix{"AB", {def("AB", "X", "INT", 2), def("AB", "XY", "INT", 2)}};
    const SimDataSet list{"TF", {def("TF", "S", "HEXLIST", 4), def("TF", "T", "INT", 1)}};
    const SimDataSet dots{"EN", {def("EN", "A", "DOTLIST", 15), def("EN", "B", "INT", 1)}};
    const SimDataSet code{"COa", {def("COa", "L", "STRING", 4)}};
    const SimDataSet counted{"TF", {def("TF", "Q", "STRING", 20), def("TF", "Z", "INT", 1)}};
    const SimDataSet match{"MJ", {def("MJ", "C", "STRING", 64)}};
    const SimDataSet noname{"GN", {def("GN", "NONAME", "INT", 2)}};
    struct Case {
        const SimDataSet& set;
        const char* text;
        const char* expected;
    };
    // For "X12Y306Z9", X takes its 2 characters and Y its 3, and Z is no code of the set, so "Z9"
    // is left; in the counted and matched cases the leading digits are a count ("03" then "abc"),
    // and the value ends where the count says; a NONAME field given more than its length is not
    // cut at all.
    const Case cases[] = {
        {ab, "X12Y306", "X=12 Y=306 |"},
        {ab, "X12Y306Z9", "X=12 Y=306 |Z9"},
        {ab, "Y3", "Y=3 |"},                        // cut short: what is left
        {prefix, "XY12", "X=Y1 |2"},                // the first code in profile order wins
        {list, "S0A0B0000FFT1", "S=0A0B00 |FFT1"}, // "00" ends the list; further "00" are skipped
        {list, "S0A0B0C0DT1", "S=0A0B0C0D T=1 |"},
        {dots, "A192.168.0.10B1", "A=192.168.0.10 B=1 |"},
        {code, "LF", "L=F |"},
        {code, "LI12345", "L=I12345 |"},      // the letter and five characters
        {code, "LE0820", "L=E0820 |"},
        {code, "LX12", "|LX12"},                   // unknown format letter stops the cut
        {counted, "Q03abcZ1", "Q=03abc Z=1 |"},
        {match, "C003ABC", "C=003ABC |"},
        {noname, "05", "NONAME=05 |"},
        {noname, "123", "|123"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joined(SimFieldCutter::cut(c.set, c.text)), c.expected) << c.text;
}

TEST(SimFieldCutter, GarbageEndsWithinTheText)
{
    // Random texts made from the codes, digits, dots and framing bytes: the values and the rest
    // together must never be longer than the input; the fixed seed makes any failing text repeat,
    // and it is printed.
    const SimDataSet set{"TF",
                         {def("TF", "S", "HEXLIST", 3), def("TF", "Q", "STRING", 20), def("TF", "A", "DOTLIST", 15),
                          def("TF", "E", "NULSTRING", 5), def("TF", "X", "INT", 4)}};
    std::mt19937 random(12345);
    const std::string alphabet = "SQAEX0123456789.\x02\x03";
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 40, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        const sim::SimCutResult r = SimFieldCutter::cut(set, text);
        std::size_t total = r.rest.size();
        for (const auto& field : r.fields)
            total += field.second.size();
        ASSERT_LE(total, text.size()) << text;
    }
}
