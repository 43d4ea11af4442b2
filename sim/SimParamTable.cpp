/*
 * Turns a parsed family profile into data sets of parameter definitions, then uses them to
 * generate default values, format replies and check written values. build walks the
 * ParameterGroups section. In each group section, the first entry lists sub-group suffixes and
 * every further entry is a parameter line of ten semicolon-separated fields. Lookups scan m_sets
 * in profile order, and the pointers they return stay valid until the next build clears the
 * vector. defaultValue and accepts depend only on a definition, while held also needs the table to
 * find the parameter's place in its set.
 */
#include "sim/SimParamTable.h"

#include "sim/SimFieldCutter.h"
#include "sim/SimProfileFile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace sim {

namespace {

const char* const kNoName = "NONAME";
constexpr int kLineFields = 10;
constexpr int kMaxLength = 4096; // no device field is longer; guards the generated defaults

// The ten fields of a parameter line; a field ending in a backslash takes the next one.
std::vector<std::string> lineFields(const std::string& line)
{
    const std::vector<std::string> tokens = splitSkippingEmpty(line, ';');
    std::vector<std::string> fields;
    std::size_t joins = 0;
    for (int i = 0; i < kLineFields; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) + joins;
        std::string field = at < tokens.size() ? tokens[at] : std::string();
        if (!field.empty() && field.back() == '\\') {
            ++joins;
            field.pop_back();
            const std::size_t next = static_cast<std::size_t>(i) + joins;
            field += ";" + (next < tokens.size() ? tokens[next] : std::string());
        }
        fields.push_back(trimmed(field));
    }
    return fields;
}

std::vector<std::string> listField(const std::string& field)
{
    // "NA" marks an absent list.
    if (field == "NA")
        return {};
    return splitSkippingEmpty(field, ',');
}

bool allOf(const std::string& text, int (*pred)(int))
{
    return std::all_of(text.begin(), text.end(), [pred](char c) { return pred(static_cast<unsigned char>(c)) != 0; });
}

bool isNumber(const std::string& text) { return !text.empty() && allOf(text, ::isdigit); }

// The whole text must parse, otherwise the fallback is returned. "12x", "NA" and "" all give the
// fallback.
long numberOr(const std::string& text, long fallback, int base = 10)
{
    if (text.empty() || text == "NA")
        return fallback;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, base);
    return (end && *end == '\0') ? v : fallback;
}

std::string padLeft(std::string text, int length, char fill)
{
    if (static_cast<int>(text.size()) < length)
        text.insert(0, static_cast<std::size_t>(length) - text.size(), fill);
    return text;
}

// A missing or unparsable bound falls back to v itself, so that side never fails: with low "" and
// high "99", any v up to 99 passes.
bool inBounds(long v, const SimParamDef& def, int base = 10)
{
    const long low = numberOr(def.low, v, base);
    const long high = numberOr(def.high, v, base);
    return v >= low && v <= high;
}

bool isListType(const std::string& t)
{
    return t == "HEXCHAR" || t == "HEXASCIILIST" || t == "HEXLIST" || t == "INTLIST" || t == "HEXSTRING";
}

} // namespace

bool SimDataSet::isNoName() const
{
    // A set whose only parameter is coded "NONAME" is formatted without that code.
    return params.size() == 1 && params.front().code == kNoName;
}

bool SimParamTable::build(const SimProfileFile& profile, std::string& error, const std::string& channelPrefix)
{
    m_sets.clear();
    const SimProfileFile::Section* groups = profile.section("ParameterGroups");
    if (!groups || groups->entries.empty()) {
        error = "the profile has no parameter groups";
        return false;
    }
    for (const auto& [sectionName, code] : groups->entries)
        if (!addChannelGroup(profile, sectionName, code, channelPrefix, error))
            return false;
    if (m_sets.empty()) {
        error = "the profile has no parameter groups of channel " + channelPrefix;
        return false;
    }
    return true;
}

bool SimParamTable::addChannelGroup(const SimProfileFile& profile, const std::string& sectionName,
                                    const std::string& code, const std::string& channelPrefix, std::string& error)
{
    if (channelPrefix.empty())
        return addGroup(profile, sectionName, code, error);
    // The code must be strictly longer than the prefix. With prefix "{01}", code "{01}DP" gives
    // group "DP", and "{01}" alone is skipped.
    if (code.size() <= channelPrefix.size() || code.compare(0, channelPrefix.size(), channelPrefix) != 0)
        return true; // a group of another channel
    return addGroup(profile, sectionName, code.substr(channelPrefix.size()), error);
}

bool SimParamTable::addGroup(const SimProfileFile& profile, const std::string& sectionName,
                             const std::string& code, std::string& error)
{
    const SimProfileFile::Section* section = profile.section(sectionName);
    if (!section || code.empty()) {
        error = "group section missing: " + sectionName;
        return false;
    }
    std::vector<std::string> setNames;
    // The first entry holds the sub-group suffixes. For group code X, "a,b" gives sets Xa and Xb,
    // "a,b," also adds X, and an empty list gives X alone.
    const std::string subGroups = section->entries.empty() ? std::string() : section->entries[0].second;
    for (const std::string& suffix : splitSkippingEmpty(subGroups, ','))
        setNames.push_back(code + suffix);
    if (setNames.empty() || (!subGroups.empty() && subGroups.back() == ','))
        setNames.push_back(code);

    for (const std::string& name : setNames) {
        SimDataSet set{name, {}};
        // Each entry from index 1 on is a parameter line whose key is the parameter's own code.
        for (std::size_t i = 1; i < section->entries.size(); ++i) {
            const auto& [own, line] = section->entries[i];
            const std::vector<std::string> f = lineFields(line);
            SimParamDef def;
            def.code = own;
            def.fullName = name + own;
            // Field 0 is not used. Fields 1 to 6 are the type, length, enumeration, high bound,
            // low bound and exception list.
            def.type = f[1];
            // An unparsable length becomes 0, and every length is clamped to 0..kMaxLength.
            def.length = std::clamp(static_cast<int>(numberOr(f[2], 0)), 0, kMaxLength);
            def.enumeration = listField(f[3]);
            def.high = f[4] == "NA" ? std::string() : f[4];
            def.low = f[5] == "NA" ? std::string() : f[5];
            def.exception = listField(f[6]);
            if (def.type.empty())
                continue; // the program refuses such a line as well
            set.params.push_back(std::move(def));
        }
        // A set is added even when all of its lines were skipped.
        m_sets.push_back(std::move(set));
    }
    return true;
}

const SimDataSet* SimParamTable::set(const std::string& name) const
{
    for (const SimDataSet& s : m_sets)
        if (s.name == name)
            return &s;
    return nullptr;
}

const SimDataSet* SimParamTable::setForCommand(const std::string& text) const
{
    const SimDataSet* best = nullptr;
    for (const SimDataSet& s : m_sets)
        if (text.compare(0, s.name.size(), s.name) == 0 && (!best || s.name.size() > best->name.size()))
            best = &s;
    return best;
}

const SimParamDef* SimParamTable::param(const std::string& fullName) const
{
    for (const SimDataSet& s : m_sets)
        for (const SimParamDef& p : s.params)
            if (p.fullName == fullName)
                return &p;
    return nullptr;
}

// If a full name occurs in two sets, the later set's default wins.
SimValues SimParamTable::defaultValues() const
{
    SimValues values;
    for (const SimDataSet& s : m_sets)
        for (const SimParamDef& p : s.params)
            values[p.fullName] = defaultValue(p);
    return values;
}

std::string SimParamTable::formatSet(const SimDataSet& set, const SimValues& values) const
{
    std::string fields;
    for (const SimParamDef& p : set.params) {
        const auto it = values.find(p.fullName);
        // Missing values fall back to defaults, so the result carries each field of the set.
        const std::string value = it == values.end() ? defaultValue(p) : it->second;
        fields += set.isNoName() ? value : p.code + value;
    }
    return fields;
}

std::string SimParamTable::defaultValue(const SimParamDef& def)
{
    const std::string& t = def.type;
    const int n = def.length;
    // A form defined by the cutter takes precedence over all the type rules below.
    if (const std::string own = SimFieldCutter::ownFormDefault(def); !own.empty())
        return own;
    if ((t == "ENUMERATEDCHAR" || t == "ENUMERATEDINT") && !def.enumeration.empty())
        return def.enumeration.front();
    if (t == "BOOLEAN")
        return "0";
    // INT takes the low bound, or 0 if that is negative or absent, padded with zeros: low "5" and
    // length 3 give "005".
    if (t == "INT")
        return padLeft(std::to_string(std::max(0L, numberOr(def.low, 0))), n, '0');
    if (t == "SIGNEDINT") {
        // Takes 0 if it is in bounds, otherwise the low bound, written as a sign and n-1 digits.
        // Low "-20", high "-5" and length 4 give "-020".
        const long v = inBounds(0, def) ? 0 : numberOr(def.low, 0);
        return (v < 0 ? "-" : "+") + padLeft(std::to_string(v < 0 ? -v : v), n - 1, '0');
    }
    if (t == "HEX") {
        // The low bound is upper-cased and padded: "a" with length 4 gives "000A".
        std::string low = def.low.empty() ? "0" : def.low;
        std::transform(low.begin(), low.end(), low.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return padLeft(low, n, '0');
    }
    if (t == "RANGEDIGIT")
        return def.low.empty() ? std::string(static_cast<std::size_t>(n), '0') : def.low;
    if (isListType(t) || t == "NULSTRING")
        return "00";
    if (t == "DOTLIST")
        return "0.0.0.0";
    // STRING and any other remaining type default to blanks of the field length.
    return std::string(static_cast<std::size_t>(n), ' ');
}

std::string SimParamTable::held(const SimParamDef& def, const std::string& value) const
{
    const auto width = static_cast<std::size_t>(std::max(def.length, 0));
    if (def.type != "STRING" || value.size() >= width || !SimFieldCutter::ownFormDefault(def).empty())
        return value;
    // Pads only a parameter that is not its set's last one. Definitions are matched by address, so
    // def must be an element of this table, not a copy. With length 8, "AB" in a middle field
    // becomes "AB" plus six blanks.
    for (const SimDataSet& set : m_sets)
        if (!set.params.empty() && &set.params.back() != &def &&
            std::any_of(set.params.begin(), set.params.end(), [&](const SimParamDef& p) { return &p == &def; }))
            return value + std::string(width - value.size(), ' ');
    return value;
}

bool SimParamTable::accepts(const SimParamDef& def, const std::string& value)
{
    const std::string& t = def.type;
    const std::size_t n = static_cast<std::size_t>(def.length);
    if (!SimFieldCutter::ownFormDefault(def).empty())
        return true; // the cutter has checked the format letter or count already
    const auto excluded = [&](const std::string& v) {
        return std::find(def.exception.begin(), def.exception.end(), v) != def.exception.end();
    };
    if (t == "ENUMERATEDCHAR" || t == "ENUMERATEDINT")
        return def.enumeration.empty()
            || std::find(def.enumeration.begin(), def.enumeration.end(), value) != def.enumeration.end();
    if (t == "BOOLEAN")
        return value == "0" || value == "1";
    // Needs exactly n digits, bounds and no exception match. With length 3, low 1 and high 100,
    // "050" passes and "50" fails on length.
    if (t == "INT")
        return value.size() == n && isNumber(value) && inBounds(numberOr(value, 0), def) && !excluded(value);
    // n >= 2 leaves room for a sign and a digit. strtol reads the sign, so "+007" is checked as 7.
    if (t == "SIGNEDINT")
        return value.size() == n && n >= 2 && (value[0] == '+' || value[0] == '-')
            && isNumber(value.substr(1)) && inBounds(numberOr(value, 0), def);
    // Both the value and its bounds are read as hexadecimal.
    if (t == "HEX")
        return value.size() == n && allOf(value, ::isxdigit) && inBounds(numberOr(value, 0, 16), def, 16);
    if (t == "RANGEDIGIT")
        return value.size() == n && isNumber(value);
    // Needs an even number of characters, at most 2n+2, so up to 10 for length 4. INTLIST takes
    // decimal digits and the other list types take hex digits.
    if (isListType(t))
        return value.size() % 2 == 0 && value.size() <= 2 * n + 2
            && allOf(value, t == "INTLIST" ? ::isdigit : ::isxdigit);
    // Shorter texts pass, and the limit is at least 2 even for lengths 0 and 1.
    if (t == "NULSTRING" || t == "STRING")
        return value.size() <= std::max<std::size_t>(n, 2);
    if (t == "DOTLIST") {
        if (value.empty() || !allOf(value, [](int c) { return (std::isdigit(c) || c == '.') ? 1 : 0; }))
            return false;
        for (const std::string& part : splitSkippingEmpty(value, '.'))
            if (part.size() > 9 || !inBounds(numberOr(part, 0), def))
                return false;
        return true;
    }
    // Types not named above accept any value.
    return true;
}

} // namespace sim
