#pragma once
// The sections and entries of a file in the kit's profile format, read with the kit's own
// reader and held as plain strings for the simulator's parameter table.

#include <string>

class GwProfile;
#include <utility>
#include <vector>

namespace sim {

class SimProfileFile {
public:
    using Entry = std::pair<std::string, std::string>;
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    // Reads the file; false with a reason when it cannot be opened or is too large.
    bool load(const std::string& path, std::string& error);
    void parse(const std::string& text);

    const Section* section(const std::string& name) const;
    std::string value(const std::string& section, const std::string& key) const;

private:
    void take(const GwProfile& profile);
    Section& sectionFor(const std::string& name);
    void addEntry(Section& section, std::string key, std::string value);

    std::vector<Section> m_sections;
};

// Splits text at `separator`, skipping empty fields, as the kit tokenizer does.
std::vector<std::string> splitSkippingEmpty(const std::string& text, char separator);
std::string trimmed(const std::string& text);

} // namespace sim
