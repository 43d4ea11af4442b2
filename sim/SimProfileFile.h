#pragma once
// Reads files in the kit's profile format (sections of "key: value" entries) for the simulator.
// A small reader of our own, so the simulator does not depend on the product's profile code;
// it reads the same files the same way.

#include <string>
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
    Section& sectionFor(const std::string& name);
    void addEntry(Section& section, std::string key, std::string value);

    std::vector<Section> m_sections;
};

// Splits text at `separator`, skipping empty fields, as the kit tokenizer does.
std::vector<std::string> splitSkippingEmpty(const std::string& text, char separator);
std::string trimmed(const std::string& text);

} // namespace sim
