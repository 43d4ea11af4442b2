/*
 * Builds fixed operating-data layouts in code rather than from a profile. addGroup records each
 * group in order and fills each field with '0' characters of its length. setField fits later
 * values to their fields, reply concatenates "4", the group name and each code with its value, and
 * write handles only user-text and counter-reset commands.
 */
#include "sim/SimOpData.h"

#include <algorithm>

namespace sim {

namespace {
constexpr int kDeviceTypeLength = 11;
constexpr int kCameraDeviceTypeLength = 13;
constexpr int kUserTextLength = 30;
}

SimOpData SimOpData::standard(const std::string& deviceType)
{
    SimOpData d;
    d.addGroup("ID", {{"v", 5}, {"t", kDeviceTypeLength}, {"n", 7}, {"f", 9}, {"d", 8}, {"q", 3}, {"a", 4}, {"s", 5}});
    d.addGroup("TX", {{"u", kUserTextLength}});
    d.addGroup("DD", {{"t", 6}, {"c", 5}, {"o", 5}, {"a", 6}, {"i", 6}, {"g", 4}});
    d.addGroup("CN", {{"h", 7}, {"s", 5}});
    d.addGroup("CC", {{"c", 8}, {"g", 8}, {"x", 8}, {"m", 8}, {"n", 8}, {"y", 8}});
    d.setField("IDt", deviceType);
    return d;
}

SimOpData SimOpData::camera(const std::string& deviceType)
{
    SimOpData d = standard(deviceType);
    // Relies on the ID group being first and the device type being its second field, as standard
    // adds them. The type is set again after widening so that its blank padding fits the new
    // length.
    auto& id = d.m_groups.front().params;
    id[1].length = kCameraDeviceTypeLength;
    d.setField("IDt", deviceType);
    return d;
}

SimOpData SimOpData::dxp78x(const std::string& deviceType)
{
    SimOpData d;
    d.addGroup("ID", {{"v", 15}, {"t", kCameraDeviceTypeLength}, {"n", 7}, {"f", 8}, {"d", 8}, {"q", 2}});
    d.addGroup("DD", {{"t", 5}, {"c", 10}, {"o", 10}, {"g", 4}});
    d.addGroup("TX", {{"u", kUserTextLength}});
    d.addGroup("HD", {{"t", 5}, {"l", 10}});
    d.setField("IDt", deviceType);
    return d;
}

void SimOpData::addGroup(const std::string& name, const std::vector<std::pair<std::string, int>>& fields)
{
    SimDataSet set{name, {}};
    for (const auto& [code, length] : fields) {
        SimParamDef def;
        def.code = code;
        def.fullName = name + code;
        def.type = "STRING";
        def.length = length;
        set.params.push_back(def);
        // A field of length 5, for example, starts as "00000".
        m_values[def.fullName] = std::string(static_cast<std::size_t>(length), '0');
    }
    m_groups.push_back(std::move(set));
}

void SimOpData::setField(const std::string& name, const std::string& value)
{
    // The search does not stop at the first match. Full names are the group name plus the code, so
    // they repeat only if a group name does.
    for (const SimDataSet& g : m_groups)
        for (const SimParamDef& p : g.params)
            if (p.fullName == name) {
                // With length 11, "DXP73x" becomes "DXP73x" plus five blanks, and a longer value
                // is cut to 11 characters.
                std::string v = value.substr(0, static_cast<std::size_t>(p.length));
                v.resize(static_cast<std::size_t>(p.length), ' ');
                m_values[name] = v;
            }
}

const SimDataSet* SimOpData::group(const std::string& name) const
{
    for (const SimDataSet& g : m_groups)
        if (g.name == name)
            return &g;
    return nullptr;
}

std::string SimOpData::reply(const SimDataSet& group) const
{
    std::string text = "4" + group.name;
    for (const SimParamDef& p : group.params)
        text += p.code + m_values.at(p.fullName);
    return text;
}

bool SimOpData::write(const std::string& command)
{
    // The text after "4TXu" goes through setField, so it is cut or padded to the 30-character
    // user-text field.
    if (command.rfind("4TXu", 0) == 0) {
        setField("TXu", command.substr(4));
        return true;
    }
    // "4R" plus a full name fills that value with '0' characters and keeps its length. Unknown
    // names and ID fields are refused, and a bare "4R" falls through to false.
    if (command.rfind("4R", 0) == 0 && command.size() > 2) {
        const std::string name = command.substr(2);
        const auto it = m_values.find(name);
        if (it == m_values.end() || name.rfind("ID", 0) == 0)
            return false;
        std::fill(it->second.begin(), it->second.end(), '0');
        return true;
    }
    return false;
}

} // namespace sim
