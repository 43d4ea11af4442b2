// One model on each family base, on the demo family "DXP73x": "DXP76T" on DXP76x_77x_72x with a
// read situation and a depth-of-field table of eight configurations, "DXP36T" on DXP365_325_315
// with no distance entries and a table of three. Both offer focus positions ("LKF") the demo
// profile accepts.
#include "readerbasis/DXPFamilyBases.h"
#include "readerbasis/PluginAbi.h"

DXP_PLUGIN_MARKER();
DXP_PLUGIN_VERSION_BLOCK("Family bases (test)", "rbt_bases.so");

namespace {

constexpr double kWidth = 0.35;

// One module width's curves: focus position to nearest and farthest reading distance.
void AddCurves(CDepthOfFieldInfo& table)
{
    const int points[][3] = {{100, 90, 130}, {300, 200, 300}, {500, 330, 520}, {700, 480, 780}};
    for (const auto& p : points) {
        table.AddFocusOnRdMinEntry(p[0], p[1], kWidth);
        table.AddFocusOnRdMaxEntry(p[0], p[2], kWidth);
    }
}

template <typename Base>
class RbtBasesModel : public Base {
public:
    GwString GetFamilyID() const override { return "DXP73x"; }
    GwString GetScannerType() const override { return "73"; }

protected:
    GwBitmapHandle GetBitmapHandle() override { return {}; }
    bool InitConfigurationMap() override
    {
        if (this->GetSizeOfConfigMap() == 0)
            for (const char* focus : {"050", "100", "150", "200"})
                this->AddConfiguration("LKF", focus);
        return true;
    }
};

class RbtDxp76T : public RbtBasesModel<DXP76x_77x_72x> {
protected:
    bool GetReadSituationInfo(DXPReadSituationInfo& info) override
    {
        // 400..1000 Hz in steps of 50, no internal light way, 60 degrees of aperture.
        info = DXPReadSituationInfo(1.0, 1.0, 0, 400, 1000, 50, 60);
        info.AddDistanceInfo(DXPReadSituationDistanceInfo(0.2, 0, 2000));
        info.AddDistanceInfo(DXPReadSituationDistanceInfo(0.35, 50, 2500));
        info.AddDistanceInfo(DXPReadSituationDistanceInfo(0.5, 100, 3000));
        return true;
    }
    bool GetDepthOfFieldInfo(CDepthOfFieldInfo& table) override
    {
        table = CDepthOfFieldInfo(8);
        AddCurves(table);
        return true;
    }
};

class RbtDxp36T : public RbtBasesModel<DXP365_325_315> {
protected:
    bool GetReadSituationInfo(DXPReadSituationInfo& info) override
    {
        info = DXPReadSituationInfo(1.0, 1.0, 0, 400, 1000, 50, 60);
        return true;
    }
    bool GetDepthOfFieldInfo(CDepthOfFieldInfo& table) override
    {
        table = CDepthOfFieldInfo(3);
        AddCurves(table);
        return true;
    }
};

}  // namespace

DXP_REGISTER_MODEL(RbtDxp76T, "DXP76T");
DXP_REGISTER_MODEL(RbtDxp36T, "DXP36T");
