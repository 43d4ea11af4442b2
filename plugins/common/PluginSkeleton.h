#pragma once
// What the eight device-family plug-ins share beyond the plug-in contract (readerbasis/PluginAbi.h):
// the two tables a family builds one call per row, and the frequency grid its devices accept.
// A family class derives from PluginFamily<its base>, which adds operations and no data.
//
// Everything here is compiled into each plug-in and stays inside it: hidden, so that two loaded
// plug-ins never bind to each other's copy.

#include "readerbasis/DXPFamilyBases.h"
#include "readerbasis/PluginAbi.h"

#include <initializer_list>

#pragma GCC visibility push(hidden)
namespace plugins {

// One configuration list: its key and its values, in the order the device steps through them.
struct ConfigurationList {
    const char* key;
    std::initializer_list<const char*> values;
};

// A scan frequency the device can take: inside [lowest, highest] and a whole multiple of the step.
constexpr bool OnFrequencyGrid(long frequency, long lowest, long highest, long step)
{
    return frequency >= lowest && frequency <= highest && frequency % step == 0;
}

// One distance row of a read situation: module width, nearest and farthest reading distance (mm).
struct DistanceRow {
    double moduleWidth;
    double minDistance;
    double maxDistance;
};

// The model's read situation: its record, then the rows in the order given.
inline bool FillReadSituation(DXPReadSituationInfo& info, const DXPReadSituationInfo& record,
                              std::initializer_list<DistanceRow> rows)
{
    DXPReadSituationInfo filled(record);
    for (const DistanceRow& row : rows)
        filled.AddDistanceInfo(DXPReadSituationDistanceInfo(row.moduleWidth, row.minDistance, row.maxDistance));
    info = filled;
    return true;
}

// One base point pair of a depth-of-field table: at this focus position and module width, the
// nearest and the farthest reading distance (mm).
struct FocusPoint {
    double moduleWidth;
    int focus;
    int minDistance;
    int maxDistance;
};

// A table for eight distance configurations: per point the nearest, then the farthest distance.
inline bool FillDepthOfField(CDepthOfFieldInfo& table, std::initializer_list<FocusPoint> points)
{
    constexpr int kDistanceConfigurations = 8;
    CDepthOfFieldInfo filled(kDistanceConfigurations);
    for (const FocusPoint& p : points) {
        filled.AddFocusOnRdMinEntry(p.focus, p.minDistance, p.moduleWidth);
        filled.AddFocusOnRdMaxEntry(p.focus, p.maxDistance, p.moduleWidth);
    }
    table = filled;
    return true;
}

template <typename Base>
class PluginFamily : public Base {
protected:
    // One new object of each code-type class, in the order given, handed over at once; the first
    // refusal ends the table before another object is made.
    template <typename... CodeTypes>
    bool AddCodeTypes()
    {
        return (this->AddCodeType(new CodeTypes) && ...);
    }

    // The eight code types of the families on no intermediate base (DXP705 and the cameras).
    bool AddEightCodeTypes()
    {
        return AddCodeTypes<DXPCodabar, DXPCode39, DXPUPC, DXPEAN, DXP25Interleaved, DXPCode93, DXPEAN128,
                            DXPCode128>();
    }

    // The lists, key by key and value by value. A model that holds any list already keeps its
    // lists as they are (the table is built once); false at the first refused value.
    bool AddConfigurationLists(std::initializer_list<ConfigurationList> lists)
    {
        if (this->GetSizeOfConfigMap() > 0)
            return true;
        for (const ConfigurationList& list : lists)
            for (const char* value : list.values)
                if (!this->AddConfiguration(list.key, value))
                    return false;
        return true;
    }
};

}  // namespace plugins
#pragma GCC visibility pop
