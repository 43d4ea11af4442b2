// Cutting group replies into values: the rules per kind of parameter, the unparsed rest, and
// replies that do not belong to the group.
#include "devicelink/Parser.h"

#include "core/EwDataSet.h"
#include "core/EwRepository.h"
#include "core/EwScalarTypes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// One parameter of a made-up group: its full name including the group ID, the repository type
// name, and the length given to the type. The cases use 0, negative and very large lengths on
// purpose.
struct Param {
    const char* name;
    const char* type;
    int length;
};

// A parser whose protected cut is reachable, with a repository of the given groups.
class TestParser : public Parser {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // Sets the group's parameter names on the parser before the cut, then copies the name and
    // value arrays into pairs. The pairs keep the order of the names array, which is the order the
    // expected lists are written in.
    Pairs cut(EwRepository& repo, const GwString& group, const GwString& reply, GwString& extra)
    {
        set_param_names(repo.list_of_param_names(group));
        DynGwStringPtrArray names;
        DynGwStringPtrArray values;
        GetArrayOfValues(&repo, group, reply, &names, &values, extra);
        Pairs pairs;
        for (int i = 0; i < names.size(); ++i)
            pairs.emplace_back(names.stringAt(i).str(), values.stringAt(i).str());
        return pairs;
    }
};

// Each group becomes one EwDataSet with one EwString per Param, added to the repository in the
// order given.
std::unique_ptr<EwRepository> makeRepo(const std::vector<std::pair<const char*, std::vector<Param>>>& groups)
{
    auto repo = std::make_unique<EwRepository>();
    for (const auto& [groupName, params] : groups) {
        auto* set = new EwDataSet(groupName);
        for (const Param& p : params) {
            auto* type = new EwString(p.name, p.type);
            // The length goes in as decimal text, so -3 is stored as "-3" and 2000000000 is stored
            // as written.
            type->set_length(GwString::number(p.length));
            set->add_item(type);
        }
        repo->add_item(set);
    }
    return repo;
}

// One row of the rule table: what names the case and the generated test, and extra is the rest the
// cut must hand back.
struct CutCase {
    const char* what;
    const char* group;
    std::vector<Param> params;
    const char* reply;
    TestParser::Pairs expected;
    const char* extra;
};

// Lets gtest print a failing parameter as its description instead of a dump of the struct's bytes.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.what; }

class ParserCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(ParserCut, CutsValuesAndHandsBackTheRest)
{
    const CutCase& c = GetParam();
    auto repo = makeRepo({{c.group, c.params}});
    TestParser parser;
    // Extra starts with text, so a case that expects "" proves the cut overwrites it rather than
    // leaving it alone.
    GwString extra("not cleared");
    EXPECT_EQ(parser.cut(*repo, c.group, c.reply, extra), c.expected) << c.what;
    EXPECT_EQ(extra, c.extra) << c.what;
}

// Code X takes two characters and Y takes three, so "3ABX12Y306" gives X=12 and Y=306 with nothing
// left over.
const std::vector<Param> kAB = {{"ABX", "STRING", 2}, {"ABY", "STRING", 3}};

INSTANTIATE_TEST_SUITE_P(
    Rules, ParserCut,
    ::testing::Values(
        CutCase{"generic lengths", "AB", kAB, "3ABX12Y306", {{"ABX", "12"}, {"ABY", "306"}}, ""},
        CutCase{"unknown rest", "AB", kAB, "3ABX12Y306Z9", {{"ABX", "12"}, {"ABY", "306"}}, "3ABZ9"},
        CutCase{"value cut short takes what is left", "AB", kAB, "3ABX12Y3", {{"ABX", "12"}, {"ABY", "3"}}, ""},
        CutCase{"a length of 0 takes nothing", "AB", {{"ABX", "STRING", 0}, {"ABY", "STRING", 1}}, "3ABXY1",
                {{"ABX", ""}, {"ABY", "1"}}, ""},
        CutCase{"first code in list order wins", "AB", {{"ABX", "STRING", 2}, {"ABXY", "STRING", 2}}, "3ABXY12",
                {{"ABX", "Y1"}}, "3AB2"},
        CutCase{"hex list ends at 00 on an element boundary", "HL",
                {{"HLA", "HEXLIST", 4}}, "3HLA0A0B0000FF",
                {{"HLA", "0A0B00"}}, "3HLFF"},
        CutCase{"hex list without terminator takes its size", "HL", {{"HLA", "HEXLIST", 2}, {"HLB", "STRING", 1}},
                "3HLA0A0BB7", {{"HLA", "0A0B"}, {"HLB", "7"}}, ""},
        CutCase{"dotted number", "DT", {{"DTV", "DOTLIST", 8}, {"DTW", "STRING", 1}}, "3DTV1.2.3W5",
                {{"DTV", "1.2.3"}, {"DTW", "5"}}, ""},
        CutCase{"two-digit counted value", "Ca", {{"CaC", "STRING", 0}, {"CaD", "STRING", 1}}, "3CaC03abcD1",
                {{"CaC", "03abc"}, {"CaD", "1"}}, ""},
        CutCase{"three-digit counted value", "MJ", {{"MJC", "STRING", 0}}, "3MJC002xy", {{"MJC", "002xy"}}, ""},
        CutCase{"code length F", "COa", {{"COaL", "STRING", 3}, {"COaM", "STRING", 1}}, "3COaLFM4",
                {{"COaL", "F"}, {"COaM", "4"}}, ""},
        CutCase{"code length I", "COa", {{"COaL", "STRING", 3}}, "3COaLI123456", {{"COaL", "I12345"}}, "3COa6"},
        CutCase{"code length E", "COa", {{"COaL", "STRING", 2}}, "3COaLE123456", {{"COaL", "E12345"}}, "3COa6"},
        CutCase{"code length with another letter stops", "COa", {{"COaL", "STRING", 2}}, "3COaLQ12", {}, "3COaLQ12"},
        CutCase{"unnamed group of the right length", "GN", {{"GNNONAME", "STRING", 4}}, "3GNabcd",
                {{"GNNONAME", "abcd"}}, ""},
        CutCase{"unnamed group of another length", "GN", {{"GNNONAME", "STRING", 4}}, "3GNabc", {}, "3GNabc"},
        CutCase{"a negative length takes nothing", "NG", {{"NGA", "STRING", -3}, {"NGB", "STRING", 1}}, "3NGAB1",
                {{"NGA", ""}, {"NGB", "1"}}, ""},
        CutCase{"a negative list length takes nothing", "NG", {{"NGA", "HEXLIST", -2}, {"NGB", "STRING", 1}},
                "3NGAB1", {{"NGA", ""}, {"NGB", "1"}}, ""},
        CutCase{"hex list longer than any reply", "HU", {{"HUA", "HEXLIST", 2000000000}}, "3HUA0A0B",
                {{"HUA", "0A0B"}}, ""},
        CutCase{"code length E longer than any reply", "COa", {{"COaL", "STRING", 1000000000}}, "3COaLE12",
                {{"COaL", "E12"}}, ""},
        CutCase{"operating data reply", "AB", kAB, "4ABX12", {{"ABX", "12"}}, ""},
        CutCase{"reply of another group is not stored", "AB", kAB, "3CDX12", {}, ""},
        CutCase{"refusal is not stored", "AB", kAB, "3ERR", {}, ""},
        CutCase{"empty reply", "AB", kAB, "", {}, ""},
        CutCase{"controller filler before the group", "{01}AB", {{"{01}ABX", "STRING", 2}}, "{--}3ABX12",
                {{"{01}ABX", "12"}}, ""}),
    [](const ::testing::TestParamInfo<CutCase>& info) {
        // Test names keep only letters and digits, so "code length F" becomes "codelengthF".
        std::string name;
        for (char c : std::string(info.param.what))
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
        return name;
    });

// Each reply ends inside a count, a hex element or a length code, or carries non-digits where a
// count belongs. The only check is that no value comes out longer than the reply it was cut from.
TEST(ParserCutHostile, GarbageNeverReadsOutsideTheReply)
{
    // Ca and COa use length 0, so their values depend on counts or codes read from the reply. HL
    // claims 99 elements, far more than any reply here holds.
    auto repo = makeRepo({{"Ca", {{"CaC", "STRING", 0}}}, {"HL", {{"HLA", "HEXLIST", 99}}},
                          {"COa", {{"COaL", "STRING", 0}}}});
    TestParser parser;
    const std::vector<std::pair<const char*, const char*>> replies = {
        {"Ca", "3CaC99"}, {"Ca", "3CaCxx"}, {"Ca", "3CaC"}, {"HL", "3HLA0"}, {"COa", "3COaLE"}, {"COa", "3COaLI"},
        {"COa", "3COaL"}, {"Ca", "3"}, {"Ca", "3C"}};
    for (const auto& [group, reply] : replies) {
        // A fresh extra for each reply, so one reply's rest cannot leak into the next.
        GwString extra;
        const auto pairs = parser.cut(*repo, group, reply, extra);
        for (const auto& [name, value] : pairs)
            EXPECT_LE(value.size(), std::string(reply).size()) << reply;
    }
}

TEST(ParserHelpers, GroupIdsAndOccurrences)
{
    // remove_group_id drops the group ID, and a trailing "NONAME" after it is dropped as well.
    EXPECT_EQ(Parser::remove_group_id("ABCD", "AB"), "CD");
    EXPECT_EQ(Parser::remove_group_id("GNNONAME", "GN"), "");
    EXPECT_EQ(Parser::remove_group_id("GNNONAMEX", "GN"), "X");

    // The arguments are text, pattern, which occurrence, start index and step. With step 2, the
    // second "00" in "00ab00cd00" is at 4. With step 1, the overlapping matches in "0000" are at 0
    // and 1.
    EXPECT_EQ(Parser::index_nth_occurrence("00ab00cd00", "00", 2, 0, 2), 4);
    EXPECT_EQ(Parser::index_nth_occurrence("0000", "00", 2, 0, 1), 1);
    EXPECT_EQ(Parser::index_nth_occurrence("00ab", "00", 2, 0, 2), -1);
    // Step 0 returns -1 instead of searching the same position forever.
    EXPECT_EQ(Parser::index_nth_occurrence("00ab", "00", 1, 0, 0), -1);  // no endless walk
    EXPECT_EQ(Parser::remove_nth_occurrence("00ab00cd", "00", 2, 0, 2), "00abcd");
    // A start past the end of the text leaves it unchanged.
    EXPECT_EQ(Parser::remove_nth_occurrence("00ab", "00", 1, 9, 2), "00ab");

    GwString text("000012");
    // Strips every leading copy of the pattern, not just one: "000012" becomes "12".
    Parser::strip_string_front(text, "00");
    EXPECT_EQ(text, "12");
    text = "12xyxy";
    Parser::strip_string_tail(text, "xy");
    EXPECT_EQ(text, "12");
    text = "abc";
    // An empty pattern leaves the text as it is.
    Parser::strip_string_front(text, "");
    EXPECT_EQ(text, "abc");

    // Appends the filler until the text is 6 characters long.
    EXPECT_EQ(Parser::fill_up_string("ab", "00", 6), "ab0000");
    // Only the doubled "$$Extras" counts as the insertion point; "$Extras" does not.
    EXPECT_EQ(Parser::is_extras_insertion_point("x $$Extras y"), 1);
    EXPECT_EQ(Parser::is_extras_insertion_point("x $Extras"), 0);
}

TEST(ParserHelpers, FindsParametersAndGroups)
{
    auto repo = makeRepo({{"AB", kAB}, {"CD", {{"CDZ", "STRING", 1}}}});
    TestParser parser;
    GwString name;
    int length = 0;
    // The command "CDZ1" names CDZ. The length returned is the length of the name (3), not the
    // declared value length.
    ASSERT_EQ(parser.get_param(repo.get(), "CDZ1", name, length), 1);
    EXPECT_EQ(name, "CDZ");
    EXPECT_EQ(length, 3);
    EXPECT_EQ(parser.get_param(repo.get(), "CDQ1", name, length), 0);

    GwString group;
    EXPECT_EQ(parser.get_group(repo.get(), "ABX12", group), 1);
    EXPECT_EQ(group, "AB");
    // When nothing matches, group still holds the last group tried, CD, rather than being cleared.
    EXPECT_EQ(parser.get_group(repo.get(), "QQ", group), 0);
    EXPECT_EQ(group, "CD");

    parser.set_param_names(repo->list_of_param_names("AB"));
    // param_prefix puts the group ID in front of the code at the start of the text and gives ""
    // when no parameter of the group has that code.
    EXPECT_EQ(parser.param_prefix("Y306", "AB"), "ABY");
    EXPECT_EQ(parser.param_prefix("Q", "AB"), "");
    // The second parameter code in "X12Y306" is the Y at index 3; with only one code the result is
    // -1.
    EXPECT_EQ(parser.find_nth_param_position("X12Y306", "AB", 2), 3);
    EXPECT_EQ(parser.find_nth_param_position("X12", "AB", 2), -1);
}

}  // namespace

// get_param asks only the groups whose ID begins the command; what it leaves in the name list is
// still the list of the last group tried: the one that matched, else the repository's last group.
TEST(ParserHelpers, GetParamLeavesTheLastGroupTried)
{
    // The ID of group A is a prefix of AB, so a command starting with "AB" is tried against both.
    // EF is the last group and owns what is left behind after a miss.
    auto repo = makeRepo({{"A", {{"AXY", "STRING", 1}}},
                          {"AB", {{"ABX", "STRING", 1}, {"ABY", "STRING", 1}}},
                          {"CD", {{"CDZ", "STRING", 1}}},
                          {"EF", {{"EFq", "STRING", 1}}}});
    struct Case {
        const char* command;
        int result;
        const char* name;
        const char* listOf;  // the group whose parameter names the parser holds afterwards
    };
    // On a miss ("ABQ", "QQ", ""), the name is empty and the parser holds the names of EF, the
    // repository's last group.
    const Case cases[] = {
        {"CDZ1", 1, "CDZ", "CD"},
        {"AXY5", 1, "AXY", "A"},
        {"ABY7", 1, "ABY", "AB"},  // A is tried first and has no code "BY"
        {"ABQ", 0, "", "EF"},
        {"QQ", 0, "", "EF"},
        {"EFq", 1, "EFq", "EF"},
        {"", 0, "", "EF"},
    };
    for (const Case& c : cases) {
        // A new parser for each case, so the name list it holds afterwards comes only from this
        // call.
        TestParser parser;
        GwString name;
        int length = 0;
        EXPECT_EQ(parser.get_param(repo.get(), c.command, name, length), c.result) << c.command;
        EXPECT_EQ(name, c.name) << c.command;
        EXPECT_EQ(length, GwString(c.name).length()) << c.command;
        // The test takes ownership of the list it asks the repository for and frees it at the end
        // of each iteration.
        std::unique_ptr<DynGwStringPtrArray> expected(repo->list_of_param_names(c.listOf));
        ASSERT_NE(parser.param_names(), nullptr);
        ASSERT_EQ(parser.param_names()->size(), expected->size()) << c.command;
        for (int i = 0; i < expected->size(); ++i)
            EXPECT_EQ(parser.param_names()->stringAt(i), expected->stringAt(i)) << c.command;
    }
}

// What the extra command lines give one parameter: the group that holds it cuts every line that
// begins with its ID, the last line naming the parameter wins (it is sent last), and a channel's
// line may name the channel on either side of the "3".
TEST(ParserCommands, ValueAParameterTakesFromCommandLines)
{
    // Group A is a prefix of AB, and the channel group "{01}AF" carries its channel in the ID.
    auto repo = makeRepo({{"A", {{"AXY", "STRING", 1}}},
                          {"AB", {{"ABX", "STRING", 1}, {"ABY", "STRING", 1}}},
                          {"{01}AF", {{"{01}AFM", "STRING", 1}, {"{01}AFV", "STRING", 1}}}});
    struct Case {
        const char* lines;  // separated by "|"
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"3ABY7", "ABY", "7"},  // A also begins the line, but does not hold ABY
        {"3ABX1Y2", "ABY", "2"},  // the second code of the line
        {"3ABY7|3ABX1|3ABY8", "ABY", "8"},  // the last line naming it
        {"3ABX1", "ABY", ""},  // its group, not its code
        {"ABY7|Device type: DXP735|", "ABY", ""},  // no write telegrams
        {"3AXY5", "AXY", "5"},  // the shorter group ID
        {"3ABY7", "AXY", ""},  // a line of the longer one
        {"3{01}AFMX", "{01}AFM", "X"},  // the channel after the "3"
        {"{01}3AFVX", "{01}AFV", "X"},  // and before it
        {"3{02}AFMX", "{01}AFM", ""},  // another channel
        {"3ABY7", "QQQ", ""},  // no such parameter
    };
    for (const Case& c : cases) {
        DynGwStringPtrArray lines;
        GwString rest = c.lines;
        // nextToken consumes rest up to each "|". A trailing "|" ends the loop with no extra empty
        // line after it.
        while (!rest.isEmpty())
            lines.appendString(rest.nextToken("|"));
        TestParser parser;
        EXPECT_EQ(parser.value_in_commands(repo.get(), lines, c.name), c.value) << c.name << " in " << c.lines;
    }
    TestParser parser;
    // A null repository with no lines gives an empty value.
    EXPECT_EQ(parser.value_in_commands(nullptr, DynGwStringPtrArray(), "ABY"), "");
}
