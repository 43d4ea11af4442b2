#include "devicelink/Parser.h"

#include "core/ErrorHandler.h"
#include "core/EwDataSet.h"
#include "core/EwRepository.h"
#include "core/EwType.h"
#include "devicelink/ProtocolConstants.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr int kChannelPrefixLength = 4;  // "{nn}" in front of the controller's names
constexpr const char* kNoName = "NONAME";
constexpr std::array<const char*, 3> kUnnamedGroups = {"GN", "BT", "FD"};
constexpr std::array<const char*, 12> kCodeLengthParams = {"COaL", "CObL", "COcL", "COdL", "COeL", "COfL",
                                                           "COFL", "COiL", "COjL", "COqL", "COrL", "COnL"};
constexpr std::array<const char*, 6> kListTypes = {"NULSTRING", "HEXCHAR", "HEXASCIILIST",
                                                   "INTLIST",   "HEXLIST", "HEXSTRING"};
constexpr std::array<const char*, 11> kTwoDigitCounted = {"CaC", "CbC", "CcC", "CdC", "CeC", "CfC",
                                                          "CgC", "ChC", "CiC", "CjC", "TFQ"};
// "M6C" is counted like "M0C".."M5C": the script files store it counted, so it reads the same way.
constexpr std::array<const char*, 10> kThreeDigitCounted = {"MJC", "MOC", "M0C", "M1C", "M2C",
                                                            "M3C", "M4C", "M5C", "M6C", "MCM"};

template <size_t N>
bool among(const std::array<const char*, N>& list, const GwString& text)
{
    return std::any_of(list.begin(), list.end(), [&](const char* entry) { return text == entry; });
}

GwString without_channel_prefix(const GwString& name)
{
    return name.startsWith("{") ? name.mid(kChannelPrefixLength) : name;
}

// The number written in the digits first..first+count-1; 0 for anything else (a garbled count then
// cuts a minimal value instead of reading far ahead).
int count_at(const GwString& text, int first, int count)
{
    int n = 0;
    for (int i = first; i < first + count; ++i) {
        const char c = text.at(i);
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

Parser::Parser()
    : m_papszErrorGroups(std::make_unique<DynGwStringPtrArray>()),
      m_papszParamNames(std::make_unique<DynGwStringPtrArray>())
{
}

Parser::~Parser() = default;

void Parser::set_param_names(std::unique_ptr<DynGwStringPtrArray> names)
{
    m_papszParamNames = names ? std::move(names) : std::make_unique<DynGwStringPtrArray>();
}

GwString Parser::param_prefix(const GwString& text, const GwString& groupId) const
{
    for (const GwString* name : *m_papszParamNames) {
        if (!name)
            continue;
        const GwString code = remove_group_id(*name, groupId);
        if (!code.isEmpty() && text.startsWith(code))
            return groupId + code;
    }
    return {};
}

int Parser::get_param(EwRepository* repository, const GwString& command, GwString& name, int& length)
{
    if (!repository)
        return 0;
    // A group whose ID does not begin the command cannot give a parameter that does: its name
    // list is not built. The list stays on the last group tried all the same.
    const EwDataSet* last = nullptr;
    for (int i = 0; i < repository->size(); ++i) {
        const EwDataSet* group = repository->at(i);
        if (!group)
            continue;
        last = group;
        const GwString id = group->get_name();
        if (!command.startsWith(id))
            continue;
        set_param_names(repository->list_of_param_names(id));
        const GwString prefix = param_prefix(command.mid(id.length()), id);
        if (!prefix.isEmpty() && command.startsWith(prefix)) {
            name = prefix;
            length = prefix.length();
            return 1;
        }
    }
    if (last && !command.startsWith(last->get_name()))
        set_param_names(repository->list_of_param_names(last->get_name()));
    return 0;
}

int Parser::get_group(EwRepository* repository, const GwString& command, GwString& group) const
{
    if (!repository)
        return 0;
    for (int i = 0; i < repository->size(); ++i) {
        const EwDataSet* dataSet = repository->at(i);
        if (!dataSet)
            continue;
        group = dataSet->get_name();
        if (command.startsWith(group))
            return 1;
    }
    return 0;
}

GwString Parser::value_in_commands(EwRepository* repository, const DynGwStringPtrArray& lines, const GwString& name)
{
    GwString found;
    for (int g = 0; repository && g < repository->size(); ++g) {
        // Only the group that holds the parameter cuts a line for it: a shorter group ID that
        // also begins the line would cut it by codes of its own.
        const EwDataSet* set = repository->at(g);
        if (!set || !set->GetTypePtr(name))
            continue;
        const GwString group = set->get_name();
        // A channel's line names the channel after the "3" or before it ("3{01}AF..." or
        // "{01}3AF..."); the cut takes the second form.
        const GwString channel = group.startsWith("{") ? group.left(kChannelPrefixLength) : GwString();
        const GwString head = channel + "3" + group.mid(channel.length());
        bool namesSet = false;
        for (const GwString* line : lines) {
            if (!line)
                continue;
            const GwString reply = !channel.isEmpty() && line->startsWith("3" + channel)
                ? channel + "3" + line->mid(1 + channel.length())
                : *line;
            if (!reply.startsWith(head))
                continue;
            // The group's names are copied only for a line that names the group: a page reads
            // every control through here.
            if (!namesSet) {
                set_param_names(repository->list_of_param_names(group));
                namesSet = true;
            }
            DynGwStringPtrArray names;
            DynGwStringPtrArray values;
            GwString rest;
            GetArrayOfValues(repository, group, reply, &names, &values, rest);
            for (int i = 0; i < names.size() && i < values.size(); ++i)
                if (names.stringAt(i) == name)
                    found = values.stringAt(i);
        }
        break;
    }
    return found;
}

GwString Parser::remove_group_id(const GwString& name, const GwString& groupId)
{
    GwString rest = name.mid(groupId.length());
    if (rest.contains(kNoName))
        return rest == kNoName ? GwString() : rest.mid(6);
    return rest;
}

int Parser::index_nth_occurrence(const GwString& text, const GwString& pattern, int n, int start, int step)
{
    if (n < 1 || step < 1 || start < 0)
        return -1;
    int found = 0;
    for (int pos = start; pos <= text.length() - pattern.length(); pos += step) {
        if (text.view().substr(static_cast<size_t>(pos), static_cast<size_t>(pattern.length())) == pattern.view()
            && ++found == n)
            return pos;
    }
    return -1;
}

GwString Parser::remove_nth_occurrence(const GwString& text, const GwString& pattern, int n, int start, int step)
{
    const int pos = index_nth_occurrence(text, pattern, n, start, step);
    if (pos < 0)
        return text;
    GwString result = text;
    result.remove(pos, pattern.length());
    return result;
}

void Parser::strip_string_front(GwString& text, const GwString& prefix)
{
    if (prefix.isEmpty())
        return;
    while (!text.isEmpty() && text.startsWith(prefix))
        text = text.mid(prefix.length());
}

void Parser::strip_string_tail(GwString& text, const GwString& suffix)
{
    if (suffix.isEmpty())
        return;
    while (!text.isEmpty() && text.endsWith(suffix))
        text.truncate(text.length() - suffix.length());
}

GwString Parser::fill_up_string(const GwString& text, const GwString& filler, int targetLength)
{
    if (filler.isEmpty())
        return text;
    if ((targetLength - text.length()) % filler.length() != 0) {
        using namespace protocol::err;
        ErrorHandler::show_error(ErrorHandler::error_msg(kFillUpA) + " " + text + "\n" + ErrorHandler::error_msg(kFillUpB)
                                 + " " + GwString::number(targetLength) + "\n" + ErrorHandler::error_msg(kFillUpC) + "\n"
                                 + ErrorHandler::error_msg(kFillUpD));
        return {};
    }
    GwString result = text;
    while (result.length() <= targetLength - filler.length())
        result += filler;
    return result;
}

int Parser::find_nth_param_position(const GwString& text, const GwString& groupId, int n) const
{
    int found = 0;
    for (int pos = 0; pos < text.length(); ++pos)
        if (!param_prefix(text.mid(pos), groupId).isEmpty() && ++found == n)
            return pos;
    return -1;
}

int Parser::is_extras_insertion_point(const GwString& line)
{
    return line.contains("$$Extras") ? 1 : 0;
}

bool Parser::reply_fits_group(const GwString& groupId, const GwString& reply)
{
    // The controller's replies carry no channel prefix; the parser sees them behind a filler.
    const bool prefixed = groupId.startsWith("{");
    const int pre = prefixed && reply.startsWith("{") ? kChannelPrefixLength : 0;
    const GwString code = groupId.mid(prefixed ? kChannelPrefixLength : 0);
    const char kind = reply.at(pre);
    if (kind != '3' && kind != '4')
        return false;
    return reply.length() >= pre + 1 + code.length() && reply.view().substr(static_cast<size_t>(pre + 1), code.view().size()) == code.view();
}

GwString Parser::telegram_value(EwRepository* repository, const GwString& name, const GwString& value, bool followed)
{
    if (!followed || !repository || repository->type(name) != "STRING")
        return value;
    // Only a value cut by its field's width: the counted and code-length values carry their own.
    const GwString bare = without_channel_prefix(name);
    if (among(kCodeLengthParams, bare) || among(kTwoDigitCounted, bare) || among(kThreeDigitCounted, bare) ||
        bare == "CVD" || bare == "CVC" || bare == "COoL" || bare == "COnC" || name.contains(kNoName))
        return value;
    const int width = repository->length(name).toInt();
    return value.length() < width ? value + GwString(std::string(static_cast<size_t>(width - value.length()), ' '))
                                  : value;
}

bool Parser::followed_in_group(EwRepository* repository, const GwString& name)
{
    for (int s = 0; repository && s < repository->size(); ++s) {
        const EwDataSet* set = repository->at(s);
        for (int i = 0; set && i < set->size(); ++i)
            if (set->at(i) && set->at(i)->name() == name)
                return i + 1 < set->size();
    }
    return false;
}

// Cuts the value of parameter `name` off the front of `rest`. False stops the parsing (an unknown
// format letter); `rest` then still begins with the parameter's code.
bool Parser::cut_one(EwRepository* repository, const GwString& groupId, const GwString& name, GwString& rest,
                     GwString& value) const
{
    const GwString type = repository->type(name);
    // The length comes from the profile: one beyond the reply cuts the same as the reply's own
    // length, and a negative one would leave the text where it is and cut the same code forever.
    const int repoLength = std::clamp(repository->length(name).toInt(), 0, rest.length());
    const int codeLength = name.length() - groupId.length();
    const GwString bare = without_channel_prefix(name);

    if (among(kCodeLengthParams, bare)) {
        switch (rest.at(1)) {
        case 'F':
            value = "F";
            rest = rest.mid(2);
            return true;
        case 'I':
            value = rest.subString(1, 6);
            if (value.isEmpty())
                value = rest.mid(1);
            rest = rest.mid(7);
            return true;
        case 'E': {
            const int span = repoLength == 0 ? 15 : 3 * repoLength;
            const int last = std::min(rest.length() - 1, span);
            value = rest.subString(1, last);
            rest = rest.mid(last + 1);
            return true;
        }
        default:
            return false;
        }
    }

    if (among(kListTypes, type)) {
        const int size = type == "NULSTRING" ? repoLength : 2 * repoLength;
        const int last = std::min(codeLength + size - 1, rest.length() - 1);
        for (int p = codeLength; p + 1 <= last; p += 2) {
            if (rest.at(p) == '0' && rest.at(p + 1) == '0') {
                value = rest.subString(codeLength, p + 1);
                rest = rest.mid(p + 2);
                strip_string_front(rest, "00");
                return true;
            }
        }
        value = rest.subString(codeLength, last);
        rest = rest.mid(last + 1);
        return true;
    }

    if (type == "DOTLIST") {
        rest = rest.mid(codeLength);
        int end = 0;
        while (end < rest.length() && (std::isdigit(static_cast<unsigned char>(rest.at(end))) || rest.at(end) == '.'))
            ++end;
        value = rest.left(end);
        rest = rest.mid(end);
        return true;
    }

    int start = codeLength;
    int length = repoLength;
    if (among(kTwoDigitCounted, bare) || ((bare == "CVD" || bare == "CVC") && type != "BOOLEAN")) {
        start = 1;
        length = count_at(rest, 1, 2) + 2;
    } else if (among(kThreeDigitCounted, bare)) {
        start = 1;
        length = count_at(rest, 1, 3) + 3;
    } else if (bare == "COoL" && repository->length(name) == "0") {
        start = 1;
        length = 3;
    } else if (bare == "COnC") {
        start = 1;
        length = 13;
    }
    // A value cut short by the end of the reply takes what is left; a length of 0 takes nothing
    // (taking the rest there would hand the same text out again for every following code).
    value = start + length > rest.length() ? rest.mid(start) : rest.subString(start, start + length - 1);
    rest = rest.mid(start + length);
    return true;
}

void Parser::GetArrayOfValues(EwRepository* repository, const GwString& groupId, const GwString& reply,
                              DynGwStringPtrArray* names, DynGwStringPtrArray* values, GwString& extra)
{
    extra.clear();
    if (!repository || !names || !values || !reply_fits_group(groupId, reply))
        return;
    GwString rest = reply.mid(groupId.length() + 1);

    if (among(kUnnamedGroups, without_channel_prefix(groupId))) {
        const GwString name = groupId + kNoName;
        if (rest.length() == repository->length(name).toInt()) {
            names->appendString(name);
            values->appendString(rest);
        } else {
            extra = "3" + groupId + rest;
        }
        return;
    }

    // Every cut removes at least one character, so the loop ends with the text.
    for (GwString name = param_prefix(rest, groupId); !name.isEmpty(); name = param_prefix(rest, groupId)) {
        GwString value;
        if (!cut_one(repository, groupId, name, rest, value))
            break;
        names->appendString(name);
        values->appendString(value);
    }
    if (!rest.isEmpty())
        extra = "3" + groupId + rest;
}
