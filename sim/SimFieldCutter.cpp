/*
 * Cuts a group telegram's field text into parameter values. For a no-name set, `cut` keeps the
 * whole text only when its length is exact. Otherwise it repeatedly finds a parameter whose code
 * starts the text and lets `cutOne` remove that field from the head. It stops when no code matches
 * or `cutOne` refuses, leaving the remainder in `rest`. `ownFormDefault` uses the same name lists
 * as `cutOne`, so the default form of a value matches the form in which it is cut.
 */
#include "sim/SimFieldCutter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace sim {

namespace {

constexpr std::array kCodeLength{"COaL", "CObL", "COcL", "COdL", "COeL", "COfL", "COFL", "COiL",
                                 "COjL", "COqL", "COrL", "COnL"};
constexpr std::array kCountedTwo{"CaC", "CbC", "CcC", "CdC", "CeC", "CfC", "CgC", "ChC", "CiC", "CjC", "TFQ"};
constexpr std::array kCountedThree{"MJC", "MOC", "M0C", "M1C", "M2C", "M3C", "M4C", "M5C", "M6C", "MCM"};
constexpr std::array kListTypes{"NULSTRING", "HEXCHAR", "HEXASCIILIST", "INTLIST", "HEXLIST", "HEXSTRING"};

template <std::size_t N>
bool nameAmong(const std::array<const char*, N>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The controller variant puts a four-character channel prefix before its names.
std::string withoutChannel(const std::string& name)
{
    // Only names longer than four characters that start with '{' lose their first four, e.g.
    // "{01}LKX" -> "LKX".
    return (name.size() > 4 && name[0] == '{') ? name.substr(4) : name;
}

std::string slice(const std::string& text, std::size_t from, std::size_t count)
{
    // Past the end gives the empty text; `substr` already shortens a count that runs over.
    return from < text.size() ? text.substr(from, count) : std::string();
}

std::size_t countAt(const std::string& text, std::size_t from, std::size_t digits)
{
    std::size_t m = 0;
    // Reads at most `digits` decimal digits and stops at a non-digit or the end, so "X07ab" from 1
    // with 2 digits gives 7, and "Xab" gives 0.
    for (std::size_t i = from; i < from + digits && i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        m = m * 10 + static_cast<std::size_t>(text[i] - '0');
    return m;
}

// Rules d and e: `length` characters from `start`, or what is left.
void takeFixed(std::string& text, std::size_t start, std::size_t length, std::string& value)
{
    value = slice(text, start, length);
    // Everything up to start + length goes, including the characters before `start`, and never
    // more than the text holds.
    text.erase(0, std::min(text.size(), start + length));
}

} // namespace

std::string SimFieldCutter::ownFormDefault(const SimParamDef& def)
{
    const std::string name = withoutChannel(def.fullName);
    if (nameAmong(kCodeLength, name))
        return "F";
    if (nameAmong(kCountedTwo, name) || ((name == "CVD" || name == "CVC") && def.type != "BOOLEAN"))
        return "00";
    if (nameAmong(kCountedThree, name))
        return "000";
    if (name == "COoL" && def.length == 0)
        return "000";
    if (name == "COnC")
        return std::string(13, ' ');
    return {};
}

SimCutResult SimFieldCutter::cut(const SimDataSet& set, std::string text)
{
    SimCutResult result;
    if (set.isNoName()) {
        const SimParamDef& def = set.params.front();
        // The single parameter takes the text only at exactly its length; any other size leaves no
        // fields and the whole text in `rest`.
        if (text.size() == static_cast<std::size_t>(def.length))
            result.fields.emplace_back(&def, text);
        else
            result.rest = text;
        return result;
    }
    // The loop ends when no code matches or `cutOne` refuses; a refusal leaves that text untouched
    // for `rest`.
    while (const SimParamDef* def = codeAtHead(set, text)) {
        std::string value;
        if (!cutOne(*def, text, value))
            break;
        result.fields.emplace_back(def, value);
    }
    result.rest = text;
    return result;
}

const SimParamDef* SimFieldCutter::codeAtHead(const SimDataSet& set, const std::string& text)
{
    // The first parameter in table order whose code prefixes the text wins, so an earlier short
    // code beats a later longer one that shares its start; empty and NONAME codes never match.
    for (const SimParamDef& p : set.params)
        if (!p.code.empty() && p.code.find("NONAME") == std::string::npos && text.compare(0, p.code.size(), p.code) == 0)
            return &p;
    return nullptr;
}

bool SimFieldCutter::cutOne(const SimParamDef& def, std::string& text, std::string& value)
{
    const std::string name = withoutChannel(def.fullName);
    const std::size_t c = def.code.size();
    const std::size_t k = static_cast<std::size_t>(def.length);

    if (nameAmong(kCodeLength, name)) {
        // The character after the first picks the form: 'F' drops two characters, 'I' takes six
        // from position 1 and drops seven, and 'E' takes up to 15 characters, or 3 × length when a
        // length is set. For example, length 2 on a long text takes text.substr(1, 6) and drops
        // seven.
        const char letter = text.size() > 1 ? text[1] : '\0';
        if (letter == 'F') {
            value.assign(1, 'F');  // not = "F": GCC 12 at -O2 takes that for an overlapping copy
            text.erase(0, std::min<std::size_t>(2, text.size()));
        } else if (letter == 'I') {
            value = slice(text, 1, 6);
            text.erase(0, std::min<std::size_t>(7, text.size()));
        } else if (letter == 'E') {
            const std::size_t last = std::min(text.size() - 1, k == 0 ? 15 : 3 * k);
            value = text.substr(1, last);
            text.erase(0, last + 1);
        } else {
            // Any other letter refuses without erasing, which ends the cut.
            return false;
        }
        return true;
    }
    if (nameAmong(kListTypes, def.type)) {
        // The window is length characters for NULSTRING and twice that for the hex forms, starting
        // after the code. It is scanned in pairs for "00". For example, code "X" with length 4 and
        // text "X12AB0000" scans "12", "AB", then "00", giving "12AB00"; the next "00" pair is
        // then eaten too.
        const std::size_t size = def.type == "NULSTRING" ? k : 2 * k;
        const std::size_t windowEnd = std::min(c + size, text.size()); // one past the window
        for (std::size_t p = c; p + 1 < windowEnd; p += 2)
            if (text[p] == '0' && text[p + 1] == '0') {
                value = text.substr(c, p + 2 - c);
                text.erase(0, p + 2);
                while (text.compare(0, 2, "00") == 0)
                    text.erase(0, 2);
                return true;
            }
        // Without a "00" pair, the value is the whole window, cut short where the text ends.
        value = slice(text, c, windowEnd > c ? windowEnd - c : 0);
        text.erase(0, windowEnd);
        return true;
    }
    if (def.type == "DOTLIST") {
        text.erase(0, c);
        std::size_t n = 0;
        // Takes the run of digits and dots after the code, so "1.2.3;" yields "1.2.3".
        while (n < text.size() && (std::isdigit(static_cast<unsigned char>(text[n])) || text[n] == '.'))
            ++n;
        value = text.substr(0, n);
        text.erase(0, n);
        return true;
    }
    const bool countedValue =
        nameAmong(kCountedTwo, name) || ((name == "CVD" || name == "CVC") && def.type != "BOOLEAN");
    // A counted value is its two count digits plus that many characters: "C03abcZ" gives count 3,
    // so the value is "03abc" and six characters go.
    if (countedValue)
        takeFixed(text, 1, countAt(text, 1, 2) + 2, value);
    else if (nameAmong(kCountedThree, name))
        takeFixed(text, 1, countAt(text, 1, 3) + 3, value);
    else if (name == "COoL" && k == 0)
        takeFixed(text, 1, 3, value);
    else if (name == "COnC")
        takeFixed(text, 1, 13, value);
    else
        takeFixed(text, c, k, value);
    // Every branch except an unknown format letter accepts, even when the text is shorter than the
    // field.
    return true;
}

} // namespace sim
