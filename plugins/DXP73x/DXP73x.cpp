// The DXP73x line scanners: DXP735, DXP738 and DXP733. The family takes its code types, modes and
// frequency rule (300 to 800 Hz) from DXP76x_77x_72x and has no configuration lists.
#include "plugins/common/PluginSkeleton.h"

DXP_PLUGIN_MARKER();
DXP_PLUGIN_VERSION_BLOCK("DLL for Scanner DXP73x", "DXP73x.so");

namespace {

using plugins::FillReadSituation;

class DXP73x : public plugins::PluginFamily<DXP76x_77x_72x> {
public:
    GwString GetFamilyID() const override { return "DXP73x"; }
    GwString GetScannerType() const override { return "73"; }

protected:
    DXP_PLUGIN_BITMAP("DXP73x/SCANNER")
};

// The record states 400 to 1200 Hz; the family's frequency rule takes 300 to 800 Hz, the range of
// the device's "LKS" codes, so a computed frequency above 800 Hz is refused when it is set.
const DXPReadSituationInfo kRecord(1.0, 1.8, 23, 400, 1200, 50, 50);

class DXP735 : public DXP73x {
protected:
    bool GetReadSituationInfo(DXPReadSituationInfo& info) override
    {
        return FillReadSituation(info, kRecord, {{0.2, 150, 200}, {0.35, 100, 250}, {0.5, 75, 275}, {1.0, 50, 365}});
    }
};

class DXP738 : public DXP73x {
protected:
    bool GetReadSituationInfo(DXPReadSituationInfo& info) override
    {
        return FillReadSituation(info, kRecord, {{0.35, 210, 480}, {0.5, 175, 560}, {1.0, 50, 730}});
    }
};

class DXP733 : public DXP73x {
protected:
    bool GetReadSituationInfo(DXPReadSituationInfo& info) override
    {
        return FillReadSituation(info, kRecord, {{0.15, 90, 140}, {0.2, 80, 150}, {0.35, 50, 175}, {0.5, 40, 200}});
    }
};

}  // namespace

DXP_REGISTER_MODEL(DXP735, "DXP735");
DXP_REGISTER_MODEL(DXP738, "DXP738");
DXP_REGISTER_MODEL(DXP733, "DXP733");
