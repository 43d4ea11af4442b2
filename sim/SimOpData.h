#pragma once
// Operating data of a simulated device: the fixed groups a device reports for "4?" queries
// (identity, user text, counters), in the field layout the program's operating-data
// repositories expect.

#include <string>
#include <vector>

#include "sim/SimParamTable.h"

namespace sim {

class SimOpData {
public:
    // The layout of the line scanners, or of the camera readers (longer device type field).
    static SimOpData standard(const std::string& deviceType);
    static SimOpData camera(const std::string& deviceType);
    // The layout of the DXP78x line scanners: a long version and device type, heating data.
    static SimOpData dxp78x(const std::string& deviceType);

    const std::vector<SimDataSet>& groups() const { return m_groups; }
    const SimDataSet* group(const std::string& name) const;
    SimValues& values() { return m_values; }
    const SimValues& values() const { return m_values; }

    std::string reply(const SimDataSet& group) const;
    // Sets a field, cut or padded with blanks to its length; unknown names change nothing.
    void setField(const std::string& name, const std::string& value);
    // "4TXu..." sets the user text; "4R" + name resets that counter. False for anything else.
    bool write(const std::string& command);

private:
    void addGroup(const std::string& name, const std::vector<std::pair<std::string, int>>& fields);

    std::vector<SimDataSet> m_groups;
    SimValues m_values;
};

} // namespace sim
