// The profile format as the simulator reads it, and the table it builds.
#include "sim/SimParamTable.h"
#include "sim/SimProfileFile.h"

#include <gtest/gtest.h>

TEST(SimProfileFile, SectionsEntriesAndTheirQuirks)
{
    sim::SimProfileFile file;
    // Entries before any section go to "default section"; lines starting with "#" or "!", even
    // after blanks, are comments; a line without a colon is skipped; a repeated key replaces its
    // value in place; and a reopened section gets its new entries added to the old ones.
    file.parse("top: level\n"
               "  # a comment\n! another\n"
               "[A]\nkey: a: b \nignored = line\nkey2:x\nkey: replaced\n"
               "[B]\none: 1\n[A]\nkey3: again\n");
    EXPECT_EQ(file.value("default section", "top"), "level");
    const auto* a = file.section("A");
    ASSERT_TRUE(a);
    ASSERT_EQ(a->entries.size(), 3u);
    EXPECT_EQ(a->entries[0], (sim::SimProfileFile::Entry{"key", "replaced"})); // keeps its place
    EXPECT_EQ(a->entries[1].first, "key2");
    EXPECT_EQ(a->entries[2].first, "key3");
    EXPECT_EQ(file.value("B", "one"), "1");
    EXPECT_EQ(file.section("missing"), nullptr);
}

TEST(SimProfileFile, TableFromGroupsSubGroupsAndJoinedFields)
{
    sim::SimProfileFile file;
    // ParameterGroups names the sections to read; a OneOf list such as "b,c," adds one set per
    // letter, placed before the plain group; in a field line such as "Dist;INT;4;NA;2500;0" the
    // parts give name, type, length, enumeration, high bound and low bound, and "\;" in an
    // enumeration gives a literal ";".
    file.parse("[ParameterGroups]\nG1: LK\nG2: DP\nG3: GN\n"
               "[G1]\nOneOf:\nS: Freq;ENUMERATEDCHAR;1;3,4,\\;,<;NA;NA;NA;NA;NA;NA\nX: Dist;INT;4;NA;2500;0;NA;NA;NA;NA\n"
               "[G2]\nOneOf: b,c,\nX: Col;INT;3;NA;999;0;NA;NA;NA;NA\n"
               "[G3]\nOneOf:\nNONAME: Addr;INT;2;NA;99;1;NA;NA;NA;NA\n");
    sim::SimParamTable table;
    std::string error;
    ASSERT_TRUE(table.build(file, error)) << error;
    std::vector<std::string> names;
    for (const auto& s : table.sets())
        names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"LK", "DPb", "DPc", "DP", "GN"}));
    const sim::SimParamDef* freq = table.param("LKS");
    ASSERT_TRUE(freq);
    EXPECT_EQ(freq->enumeration, (std::vector<std::string>{"3", "4", ";", "<"}));
    const sim::SimParamDef* dist = table.param("LKX");
    ASSERT_TRUE(dist);
    EXPECT_EQ(dist->high, "2500");
    EXPECT_EQ(dist->low, "0");
    EXPECT_TRUE(table.set("GN")->isNoName());
    // The sub-group's letter after the group name picks DPb; without it the plain DP is chosen.
    EXPECT_EQ(table.setForCommand("DPbX001")->name, "DPb");
    EXPECT_EQ(table.setForCommand("DPX001")->name, "DP");
}

TEST(SimProfileFile, ProfileWithoutGroupsIsRefused)
{
    sim::SimProfileFile file;
    file.parse("[GeneralInformation]\nVersion: X\n");
    sim::SimParamTable table;
    std::string error;
    // A profile without a ParameterGroups section builds no table and says why; loading a file
    // that does not exist fails as well.
    EXPECT_FALSE(table.build(file, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(file.load("/nonexistent/file.prf", error));
}

TEST(SimParamTable, AcceptsByTypeLengthAndBounds)
{
    const auto make = [](const char* type, int length, const char* low, const char* high) {
        sim::SimParamDef d;
        d.code = "X";
        d.fullName = "ABX";
        d.type = type;
        d.length = length;
        d.low = low;
        d.high = high;
        return d;
    };
    struct Case {
        sim::SimParamDef def;
        const char* value;
        bool accepted;
    };
    // INT needs exactly its length in digits within the bounds, so "100" is refused at length 4
    // and "2501" above 2500; HEXLIST counts two hex digits per entry, so "0D0A00" fits length 3
    // and the odd "0D0" does not; DOTLIST checks each part against the bounds, so 256 fails
    // against 255.
    const Case cases[] = {
        {make("INT", 4, "0", "2500"), "2500", true},  {make("INT", 4, "0", "2500"), "2501", false},
        {make("INT", 4, "0", "2500"), "100", false},  {make("SIGNEDINT", 3, "-27", "27"), "-27", true},
        {make("SIGNEDINT", 3, "-27", "27"), "+005", false}, {make("HEX", 2, "00", "7F"), "7F", true},
        {make("HEX", 2, "00", "7F"), "80", false},    {make("BOOLEAN", 1, "", ""), "2", false},
        {make("HEXLIST", 3, "", ""), "0D0A00", true}, {make("HEXLIST", 3, "", ""), "0D0", false},
        {make("DOTLIST", 15, "0", "255"), "192.168.0.256", false},
        {make("DOTLIST", 15, "0", "255"), "10.0.0.1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sim::SimParamTable::accepts(c.def, c.value), c.accepted) << c.def.type << " " << c.value;
}
