#pragma once
// The parameter table of a simulated device family: its data sets (command groups) in
// profile order, each with its parameters' codes, types and lengths. Built from the family
// profile so that the simulator's codes and lengths always agree with the program's.

#include <map>
#include <string>
#include <vector>

namespace sim {

class SimProfileFile;

struct SimParamDef {
    std::string code;      // own code; "NONAME" for the one parameter of "GN", "BT", "FD"
    std::string fullName;  // data-set name + code
    std::string type;      // type keyword of the profile
    int length = 0;
    std::vector<std::string> enumeration;
    std::string high;
    std::string low;
    std::vector<std::string> exception;
};

struct SimDataSet {
    std::string name;      // group code, plus the sub-group suffix when the group has several
    std::vector<SimParamDef> params;
    bool isNoName() const;
};

// Device-form values by full parameter name.
using SimValues = std::map<std::string, std::string>;

class SimParamTable {
public:
    // Builds the table from a parsed profile; false with a reason when it has no groups. With a
    // channel prefix ("{01}") only the groups whose code begins with it are taken, named without it:
    // a controller's profile describes itself and the devices behind its gateway in one file.
    bool build(const SimProfileFile& profile, std::string& error, const std::string& channelPrefix = {});

    const std::vector<SimDataSet>& sets() const { return m_sets; }
    const SimDataSet* set(const std::string& name) const;
    // The data set addressed by a write telegram's text after its "3": the longest set name
    // that begins it, so that "DPb..." finds "DPb" even beside a set "DP".
    const SimDataSet* setForCommand(const std::string& text) const;
    const SimParamDef* param(const std::string& fullName) const;

    // One value per parameter, generated from its type and bounds.
    SimValues defaultValues() const;
    // The fields of a group reply or write: every parameter's code and value, in profile order.
    std::string formatSet(const SimDataSet& set, const SimValues& values) const;
    // Whether the device accepts the value for the parameter (type, length, enumeration, bounds).
    static bool accepts(const SimParamDef& def, const std::string& value);
    static std::string defaultValue(const SimParamDef& def);
    // The value as the device's field holds it: a text narrower than its field, with another field
    // after it in its set, is filled with blanks, since a reply carries every field by its width.
    std::string held(const SimParamDef& def, const std::string& value) const;

private:
    bool addGroup(const SimProfileFile& profile, const std::string& sectionName,
                  const std::string& code, std::string& error);
    bool addChannelGroup(const SimProfileFile& profile, const std::string& sectionName,
                         const std::string& code, const std::string& channelPrefix, std::string& error);

    std::vector<SimDataSet> m_sets;
};

} // namespace sim
