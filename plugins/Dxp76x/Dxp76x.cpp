// The DXP76x line scanners: DXP765, DXP768 and DXP763. Code types, modes and the frequency rule
// come from DXP76x_77x_72x; the family lists its frequency codes but no focus positions.
#include "plugins/common/PluginSkeleton.h"

DXP_PLUGIN_MARKER();
DXP_PLUGIN_VERSION_BLOCK("DLL for Scanner DXP76x", "Dxp76x.so");

namespace {

using plugins::FillReadSituation;

class DXP76X : public plugins::PluginFamily<DXP76x_77x_72x> {
public:
    GwString GetFamilyID() const override { return "DXP76x"; }
    GwString GetScannerType() const override { return "76"; }

    // Only the frequency codes "3" to "=", eleven values in the device's step order. With no "LKF"
    // list, this family has no focus positions to offer. A map that already holds entries is left
    // as it is.
    bool InitConfigurationMap() override
    {
        return AddConfigurationLists({
            {"LKS", {"3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "="}},
            {"LKV", {"2", "3", "4"}},
        });
    }

protected:
    DXP_PLUGIN_BITMAP("Dxp76x/SCANNER")
};

// One record for all three models. FillReadSituation copies it and appends the model's own
// distance rows in the order given, so the models differ only in those rows.
const DXPReadSituationInfo kRecord(1.0, 2.0, 23, 300, 800, 50, 50);

class DXP765 : public DXP76X {
protected:
    bool GetReadSituationInfo(DXPReadSituationInfo& info) override
    {
        return FillReadSituation(info, kRecord, {{0.35, 220, 500}, {0.5, 170, 580}});
    }
};

class DXP768 : public DXP76X {
protected:
    bool GetReadSituationInfo(DXPReadSituationInfo& info) override
    {
        // Rows are added as written, not sorted by width or by distance.
        return FillReadSituation(info, kRecord, {{0.25, 172, 330}, {0.35, 240, 400}, {0.5, 90, 430}});
    }
};

class DXP763 : public DXP76X {
protected:
    bool GetReadSituationInfo(DXPReadSituationInfo& info) override
    {
        return FillReadSituation(info, kRecord, {{0.2, 110, 190}, {0.35, 70, 230}, {0.5, 60, 260}});
    }
};

}  // namespace

DXP_REGISTER_MODEL(DXP765, "DXP765");
DXP_REGISTER_MODEL(DXP768, "DXP768");
DXP_REGISTER_MODEL(DXP763, "DXP763");
