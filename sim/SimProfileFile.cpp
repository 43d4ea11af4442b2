#include "sim/SimProfileFile.h"

#include "sim/SimConstants.h"

#include <fstream>
#include <sstream>

namespace sim {

namespace {
const char* const kDefaultSection = "default section";
const char* const kBlanks = " \t\r\n";
}

std::string trimmed(const std::string& text)
{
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string text;
    text.resize(kMaxProfileBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxProfileBytes) {
        error = "file too large: " + path;
        return false;
    }
    parse(text);
    return true;
}

void SimProfileFile::parse(const std::string& text)
{
    Section* current = &sectionFor(kDefaultSection);
    std::istringstream lines(text);
    std::string raw;
    while (std::getline(lines, raw)) {
        if (raw.size() > kMaxProfileLine)
            continue; // no line of a real profile is this long
        const std::string line = trimmed(raw);
        if (line.empty() || line[0] == '!' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            const auto close = line.find(']', 1);
            if (close != std::string::npos) {
                current = &sectionFor(line.substr(1, close - 1));
                continue;
            }
        }
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        addEntry(*current, trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    }
}

SimProfileFile::Section& SimProfileFile::sectionFor(const std::string& name)
{
    for (Section& s : m_sections)
        if (s.name == name)
            return s;
    m_sections.push_back(Section{name, {}});
    return m_sections.back();
}

void SimProfileFile::addEntry(Section& section, std::string key, std::string value)
{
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
    return {};
}

} // namespace sim
