#pragma once
// Cuts the field text of a group telegram ("3" + group + fields) into parameter values, by the
// same rules the program's reply parser uses, so a telegram the program writes is read back
// exactly as it meant it. This is the one door through which telegram contents reach the
// device's parameter values; every cut is bounded by the text it is given.

#include "sim/SimParamTable.h"

#include <string>
#include <utility>
#include <vector>

namespace sim {

struct SimCutResult {
    std::vector<std::pair<const SimParamDef*, std::string>> fields;
    std::string rest; // text that no parameter code matched
};

class SimFieldCutter {
public:
    static SimCutResult cut(const SimDataSet& set, std::string text);

    // Parameters whose value has a form of its own (format letter or count) rather than the
    // profile's type and length; the empty text for all others.
    static std::string ownFormDefault(const SimParamDef& def);

private:
    static const SimParamDef* codeAtHead(const SimDataSet& set, const std::string& text);
    // One field cut from the head of `text`; false when the text cannot be cut further.
    static bool cutOne(const SimParamDef& def, std::string& text, std::string& value);
};

} // namespace sim
