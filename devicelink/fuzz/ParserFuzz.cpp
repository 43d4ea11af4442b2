// Group replies from a device: whatever arrives, the parser cuts only inside the reply, ends, and
// hands back no more text than it got.
#include "core/EwDataSet.h"
#include "core/EwRepository.h"
#include "core/EwScalarTypes.h"
#include "devicelink/Parser.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// One parameter to put into the repository: the data set it belongs to, its own name, its type
// text and its length text. Groups "AB" and "HL" appear twice, so their data sets hold two
// parameters each.
struct GroupShape {
    const char* group;
    const char* name;
    const char* type;
    const char* length;
};

// One parameter of every cutting rule.
constexpr GroupShape kGroupShapes[] = {
    {"AB", "ABX", "STRING", "2"},      {"AB", "ABY", "STRING", "0"},        {"HL", "HLA", "HEXLIST", "4"},
    {"HL", "HLN", "NULSTRING", "3"},   {"DT", "DTV", "DOTLIST", "8"},       {"Ca", "CaC", "STRING", "0"},
    {"MJ", "MJC", "STRING", "0"},      {"COa", "COaL", "STRING", "2"},      {"COo", "COoL", "STRING", "0"},
    {"COn", "COnC", "STRING", "0"},    {"GN", "GNNONAME", "STRING", "4"},   {"{01}AB", "{01}ABX", "STRING", "2"},
};

class FuzzParser : public Parser {
public:
    // Loads the group's parameter names into the parser, then splits the reply. It traps if the
    // names and values differ in count, if the values together are longer than the reply, or if
    // the left-over text is more than 8 characters longer than the reply.
    void cut(EwRepository& repo, const GwString& group, const GwString& reply)
    {
        set_param_names(repo.list_of_param_names(group));
        DynGwStringPtrArray names;
        DynGwStringPtrArray values;
        GwString extra;
        GetArrayOfValues(&repo, group, reply, &names, &values, extra);
        int total = 0;
        for (int i = 0; i < values.size(); ++i)
            total += values.stringAt(i).length();
        if (names.size() != values.size() || total > reply.length() || extra.length() > reply.length() + 8)
            __builtin_trap();
    }
};

// Reuses a data set that `item` already finds for the group, so each group is added once and every
// later shape with that group gains one more parameter.
std::unique_ptr<EwRepository> makeRepo()
{
    auto repo = std::make_unique<EwRepository>();
    for (const GroupShape& s : kGroupShapes) {
        EwDataSet* set = repo->item(s.group);
        if (!set) {
            set = new EwDataSet(s.group);
            repo->add_item(set);
        }
        auto* type = new EwString(s.name, s.type);
        type->set_length(s.length);
        set->add_item(type);
    }
    return repo;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static so the repository is built on the first input only and shared by all later ones.
    static const std::unique_ptr<EwRepository> repo = makeRepo();
    if (size == 0)
        return 0;
    // The first byte picks the shape. With 12 shapes, a first byte of 13 gives index 1, which is
    // "AB"/"ABY".
    const GroupShape& shape = kGroupShapes[data[0] % (sizeof kGroupShapes / sizeof kGroupShapes[0])];
    FuzzParser parser;
    const GwString rest(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
    parser.cut(*repo, shape.group, rest);
    // The same bytes again, this time behind "3" and the group name (for example "3AB..."), so the
    // text reads like an answer addressed to that group.
    parser.cut(*repo, shape.group, "3" + GwString(shape.group) + rest);
    // The same text as extra command lines, as a page looks for a value the profile cannot hold.
    DynGwStringPtrArray lines;
    lines.appendString(rest);
    lines.appendString("3" + GwString(shape.group) + rest);
    const GwString found = parser.value_in_commands(repo.get(), lines, shape.name);
    // The value found may be no longer than the longer of the two command lines.
    if (found.length() > lines.stringAt(1).length())
        __builtin_trap();
    return 0;
}
