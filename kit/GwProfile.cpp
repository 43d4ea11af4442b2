/*
 * Holds a sectioned "key: value" text as an ordered list of sections, each keeping its entries in
 * insertion order beside the file line that last set each value. read() clears down to a lone
 * default section, loads the bytes and hands them to parse(), which passes each line to
 * parse_line(); that routes headers to add_section() and entries to set_value(), both acting on
 * the section index m_nCurrent. Readers see only the current section, chosen by select(), while
 * to_text() and save() write every section back in order. parse() does not clear, so parsing two
 * texts merges them.
 */
#include "kit/GwProfile.h"

#include "kit/GwQt.h"

#include <QFile>
#include <QSaveFile>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

GwString trimLeft(const GwString& text)
{
    int first = 0;
    while (first < text.length() && isBlank(text[first]))
        ++first;
    return text.mid(first);
}

GwString trimRight(const GwString& text)
{
    int last = text.length() - 1;
    while (last >= 0 && isBlank(text[last]))
        --last;
    return text.left(last + 1);
}

// Key column: the key and ":" followed by tabs up to the value column, as the project files have it.
GwString tabsAfterKey(const GwString& key)
{
    constexpr int shortKey = 15;
    constexpr int valueColumn = 22;
    constexpr int tabWidth = 8;
    // Example: key "Name" (4 characters) gets 1 + (22 - 4) / 8 = 3 tabs and a 14-character key
    // gets 1 + 8 / 8 = 2; keys of 15 or more characters get a single tab.
    const int tabs = key.length() < shortKey ? 1 + (valueColumn - key.length()) / tabWidth : 1;
    GwString result;
    for (int i = 0; i < tabs; ++i)
        result += '\t';
    return result;
}

}  // namespace

GwProfile::GwProfile()
{
    clear();
}

GwProfile::GwProfile(const GwString& file)
{
    read(file);
}

void GwProfile::clear()
{
    m_aSections.clear();
    // Index 0 stays the default section, since sections are only ever appended after it; to_text()
    // relies on this when it writes the first section without a header.
    m_aSections.push_back(Section{DefaultSection, {}, {}});
    m_nCurrent = 0;
    m_bValid = false;
}

bool GwProfile::read(const GwString& file)
{
    clear();
    QFile in(GwToQString(file));
    // The contents are cleared before any failure, so a failed read leaves only the empty default
    // section and valid() false.
    if (file.isEmpty() || !in.open(QIODevice::ReadOnly))
        return false;
    if (in.size() > MaxFileBytes)
        return false;
    // What the file holds, not the bound: QIODevice::read(n) allocates n bytes before it reads.
    parse(GwFromBytes(in.read(in.isSequential() ? MaxFileBytes : in.size())));
    m_bValid = true;
    return true;
}

void GwProfile::parse(const GwString& text)
{
    int start = 0;
    m_nLine = 0;
    while (start < text.length()) {
        int end = text.find('\n', start);
        if (end < 0)
            end = text.length();
        ++m_nLine;
        // subString takes an inclusive end index, as the header case below also uses it, so the
        // '\n' is left out; a last line without '\n' still parses, and a final '\n' adds no empty
        // line.
        parse_line(text.subString(start, end - 1));
        start = end + 1;
    }
    m_nLine = 0;
    m_nCurrent = 0;
}

void GwProfile::parse_line(GwString line)
{
    line = trimLeft(line);
    if (line.isEmpty() || line[0] == '!' || line[0] == '#')
        return;
    // The header name is the text between '[' and the first ']', untrimmed, and anything after ']'
    // is ignored; a '[' line with no ']' falls through and is read as an entry if it holds a
    // colon.
    const int close = line.find(']', 1);
    if (line[0] == '[' && close > 0) {
        add_section(line.subString(1, close - 1));
        return;
    }
    // The first colon splits key from value, so "time: 12:30" gives key "time" and value "12:30".
    const int colon = line.find(':');
    if (colon < 0)
        return;
    set_value(trimRight(line.left(colon)), trimRight(trimLeft(line.mid(colon + 1))));
}

GwProfile::Section* GwProfile::find_section(const GwString& name)
{
    for (Section& s : m_aSections)
        if (s.name == name)
            return &s;
    return nullptr;
}

const GwProfile::Section* GwProfile::find_section(const GwString& name) const
{
    for (const Section& s : m_aSections)
        if (s.name == name)
            return &s;
    return nullptr;
}

const GwProfile::Section* GwProfile::current() const
{
    if (m_nCurrent < 0 || m_nCurrent >= section_count())
        return nullptr;
    return &m_aSections[static_cast<size_t>(m_nCurrent)];
}

GwProfile::Section& GwProfile::section_for_write()
{
    if (m_nCurrent < 0 || m_nCurrent >= section_count())
        m_nCurrent = 0;
    return m_aSections[static_cast<size_t>(m_nCurrent)];
}

bool GwProfile::select(const GwString& section)
{
    for (int i = 0; i < section_count(); ++i) {
        if (m_aSections[static_cast<size_t>(i)].name == section) {
            m_nCurrent = i;
            return true;
        }
    }
    m_nCurrent = -1;
    return false;
}

bool GwProfile::has_section(const GwString& section) const
{
    return find_section(section) != nullptr;
}

GwString GwProfile::current_section() const
{
    const Section* s = current();
    return s ? s->name : GwString();
}

GwString GwProfile::section_name(int index) const
{
    if (index < 0 || index >= section_count())
        return {};
    return m_aSections[static_cast<size_t>(index)].name;
}

int GwProfile::entry_count() const
{
    const Section* s = current();
    return s ? static_cast<int>(s->entries.size()) : 0;
}

GwString GwProfile::key(int index) const
{
    if (index < 0 || index >= entry_count())
        return {};
    return current()->entries[static_cast<size_t>(index)].first;
}

GwString GwProfile::value(int index) const
{
    if (index < 0 || index >= entry_count())
        return {};
    return current()->entries[static_cast<size_t>(index)].second;
}

int GwProfile::line(int index) const
{
    if (index < 0 || index >= entry_count())
        return 0;
    return current()->lines[static_cast<size_t>(index)];
}

GwString GwProfile::value(const GwString& key) const
{
    if (const Section* s = current())
        for (const auto& [k, v] : s->entries)
            if (k == key)
                return v;
    return {};
}

bool GwProfile::has_key(const GwString& key) const
{
    if (const Section* s = current())
        for (const auto& entry : s->entries)
            if (entry.first == key)
                return true;
    return false;
}

std::vector<GwProfile::Entry> GwProfile::entries() const
{
    std::vector<Entry> result;
    for (const Section& s : m_aSections)
        for (const auto& [k, v] : s.entries)
            result.push_back(Entry{s.name, k, v});
    return result;
}

void GwProfile::add_section(const GwString& section)
{
    // A header naming a section already present, the default section included, reselects it, so
    // its later entries join the earlier ones instead of forming a second section.
    if (!select(section)) {
        m_aSections.push_back(Section{section, {}, {}});
        m_nCurrent = section_count() - 1;
    }
}

void GwProfile::set_value(const GwString& key, const GwString& value)
{
    Section& s = section_for_write();
    for (std::size_t i = 0; i < s.entries.size(); ++i) {
        if (s.entries[i].first == key) {
            s.entries[i].second = value;
            s.lines[i] = m_nLine;
            return;
        }
    }
    s.entries.emplace_back(key, value);
    s.lines.push_back(m_nLine);
}

GwString GwProfile::to_text() const
{
    const GwString eol = "\r\n";
    // The text opens with a blank line and a "#" comment naming the default section; parse() skips
    // both, and the default section's entries, written first and without a header, read back into
    // it.
    GwString text = eol + "# " + DefaultSection + eol;
    for (const Section& s : m_aSections) {
        if (&s != &m_aSections.front())
            text += eol + "[" + s.name + "]" + eol;
        for (const auto& [k, v] : s.entries)
            text += k + ":" + tabsAfterKey(k) + v + eol;
    }
    return text;
}

bool GwProfile::save(const GwString& file) const
{
    // QSaveFile writes to a temporary file and only commit() replaces the target, so a failed
    // write returns false and leaves the old file as it was.
    QSaveFile out(GwToQString(file));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const GwString text = to_text();
    if (out.write(text.c_str(), text.length()) != text.length())
        return false;
    return out.commit();
}
