/*
 * Holds a profile as ordered sections of key-value pairs, filled by load from a file or by parse
 * from text, both through the kit's GwProfile reader. It also provides the trimmed and
 * splitSkippingEmpty helpers that the other sim files use. Lookups scan linearly, and a missing
 * section gives null while a missing key gives an empty string.
 */
#include "sim/SimProfileFile.h"

#include "kit/GwProfile.h"

namespace sim {

namespace {
const char* const kBlanks = " \t\r\n";
}

std::string trimmed(const std::string& text)
{
    // Blanks are space, tab, CR and LF, and an all-blank text yields an empty string.
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

std::vector<std::string> splitSkippingEmpty(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    std::string current;
    // Empty fields, including leading and trailing ones, are dropped: ",a,,b," gives {"a", "b"}.
    for (char c : text) {
        if (c == separator) {
            if (!current.empty())
                fields.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        fields.push_back(current);
    return fields;
}

bool SimProfileFile::load(const std::string& path, std::string& error)
{
    GwProfile profile;
    if (!profile.read(GwString(path))) {
        error = "cannot read " + path;
        return false;
    }
    take(profile);
    return true;
}

void SimProfileFile::parse(const std::string& text)
{
    GwProfile profile;
    profile.parse(GwString(text));
    take(profile);
}

// The kit's reader decides sections, keys and values, so the simulator reads a profile exactly
// as the program does.
void SimProfileFile::take(const GwProfile& profile)
{
    // Earlier content is dropped, so a second load or parse replaces the profile rather than
    // merging into it.
    m_sections.clear();
    for (const GwProfile::Entry& e : profile.entries())
        addEntry(sectionFor(e.section.str()), e.key.str(), e.value.str());
}

SimProfileFile::Section& SimProfileFile::sectionFor(const std::string& name)
{
    // Sections keep the order of their first appearance, and a repeated section name adds to the
    // existing section.
    for (Section& s : m_sections)
        if (s.name == name)
            return s;
    m_sections.push_back(Section{name, {}});
    return m_sections.back();
}

void SimProfileFile::addEntry(Section& section, std::string key, std::string value)
{
    // A repeated key overwrites the value but keeps the key's first position.
    for (Entry& e : section.entries)
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    section.entries.emplace_back(std::move(key), std::move(value));
}

const SimProfileFile::Section* SimProfileFile::section(const std::string& name) const
{
    for (const Section& s : m_sections)
        if (s.name == name)
            return &s;
    return nullptr;
}

std::string SimProfileFile::value(const std::string& sectionName, const std::string& key) const
{
    if (const Section* s = section(sectionName))
        for (const Entry& e : s->entries)
            if (e.first == key)
                return e.second;
    // An empty result does not tell a missing key from an empty value.
    return {};
}

} // namespace sim
