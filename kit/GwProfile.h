#pragma once
// GwProfile: the kit's sectioned text files (parameter profiles, "statrepo.ini", project files,
// print layouts). Entries are "key : value" lines grouped under "[section]" headers; entries before
// the first header belong to GwProfile::DefaultSection.

#include "kit/GwString.h"

#include <vector>

class GwProfile {
public:
    static constexpr const char* DefaultSection = "default section";
    // Profiles are small; anything larger is not a profile and is refused unread.
    static constexpr long long MaxFileBytes = 16LL * 1024 * 1024;

    struct Entry {
        GwString section;
        GwString key;
        GwString value;
    };

    GwProfile();
    // Reads the file at exactly this path (no search along any path list).
    explicit GwProfile(const GwString& file);

    // Replaces the contents by the file's. A file that cannot be opened (or is too large) reads as
    // empty and the result is false.
    bool read(const GwString& file);
    // Parses text as the contents of a file.
    void parse(const GwString& text);
    bool valid() const { return m_bValid; }

    void clear();

    // Makes an existing section current; false (and no current section) when there is none.
    bool select(const GwString& section);
    bool has_section(const GwString& section) const;
    GwString current_section() const;
    int section_count() const { return static_cast<int>(m_aSections.size()); }
    GwString section_name(int index) const;

    // Entries of the current section; out-of-range positions give empty texts.
    int entry_count() const;
    GwString key(int index) const;
    GwString value(int index) const;
    GwString value(const GwString& key) const;
    // The line of the file (from 1) that gave the entry its value; 0 for an entry set by set_value.
    int line(int index) const;
    bool has_key(const GwString& key) const;

    // All entries, sections in the order they were first opened, entries in file order.
    std::vector<Entry> entries() const;

    // Creates the section when missing and makes it current.
    void add_section(const GwString& section);
    // Adds the entry to the current section (the default section when none is current); an
    // existing key keeps its position and takes the new value.
    void set_value(const GwString& key, const GwString& value);

    // The written form: lines end in CR LF. False when the file cannot be written.
    bool save(const GwString& file) const;
    GwString to_text() const;

private:
    struct Section {
        GwString name;
        std::vector<std::pair<GwString, GwString>> entries;
        std::vector<int> lines;  // beside entries: where each value was read
    };

    Section* find_section(const GwString& name);
    const Section* find_section(const GwString& name) const;
    Section& section_for_write();
    const Section* current() const;
    void parse_line(GwString line);

    std::vector<Section> m_aSections;
    int m_nCurrent = 0;
    bool m_bValid = false;
    int m_nLine = 0;  // the line being parsed; 0 outside parse
};
