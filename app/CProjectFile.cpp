// CProject: the project file. Two sections of the kit's profile format: "Devices" (key: device
// type) and "Files" (key: script path relative to the project file's folder), one entry per member
// in member order. Written as the kit writes profiles: CR LF, "# default section" first, the value
// after tabs.

#include "app/CProject.h"

#include "app/ProjectConstants.h"
#include "kit/GwProfile.h"

#include <algorithm>

using namespace project;

namespace {

struct Entries {
    std::vector<GwString> keys;
    std::vector<GwString> values;
};

Entries entriesOf(GwProfile& profile, const char* section)
{
    Entries entries;
    if (!profile.select(section))
        return entries;
    for (int i = 0; i < profile.entry_count(); ++i) {
        entries.keys.push_back(profile.key(i));
        entries.values.push_back(profile.value(i));
    }
    return entries;
}

// Both sections list the same keys (in any order).
bool sameKeys(std::vector<GwString> a, std::vector<GwString> b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

}  // namespace

bool CProject::ReadProjectFile()
{
    GwProfile profile;
    profile.read(m_sFilePath);
    const Entries devices = entriesOf(profile, kDevicesSection);
    const Entries files = entriesOf(profile, kFilesSection);
    // Paired by key when the sections agree on the keys: a hand-edited file whose "Files" are in
    // another order must not give one member another's script. Otherwise by position.
    const bool byKey = sameKeys(devices.keys, files.keys);
    for (size_t i = 0; i < files.keys.size(); ++i) {
        if (byKey) {
            const auto file = std::find(files.keys.begin(), files.keys.end(), devices.keys[i]);
            AppendMember(devices.keys[i], files.values[static_cast<size_t>(file - files.keys.begin())],
                         devices.values[i]);
            continue;
        }
        // Missing types count as "Not supported".
        const bool typed = i < devices.keys.size();
        AppendMember(typed ? devices.keys[i] : files.keys[i], files.values[i],
                     typed ? devices.values[i] : GwString(kNotSupported));
    }
    return true;
}

bool CProject::WriteProjectFile()
{
    GwProfile profile;
    profile.add_section(kDevicesSection);
    for (size_t i = 0; i < m_aKeys.size(); ++i)
        if (!m_aKeys[i].isEmpty())
            profile.set_value(m_aKeys[i], m_aTypes[i]);
    profile.add_section(kFilesSection);
    for (size_t i = 0; i < m_aKeys.size(); ++i)
        if (!m_aKeys[i].isEmpty())
            profile.set_value(m_aKeys[i], m_aFiles[i]);
    return profile.save(m_sFilePath);
}
