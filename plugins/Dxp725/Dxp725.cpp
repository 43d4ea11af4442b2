// The DXP72x line scanner DXP725: seven facets, distance configurations, 400 to 1000 Hz, and a
// maximum frequency by bands of module width and reading distance.
#include "plugins/common/PluginSkeleton.h"

DXP_PLUGIN_MARKER();
DXP_PLUGIN_VERSION_BLOCK("DLL for Scanner DXP72x", "Dxp725.so");

namespace {

class DXP72x : public plugins::PluginFamily<DXP76x_77x_72x> {
public:
    GwString GetFamilyID() const override { return "DXP72x"; }
    GwString GetScannerType() const override { return "72"; }
    int GetSupportedStartTriggerMask() const override { return 0x1F; }
    bool SupportsDistConfiguration() const override { return true; }

    bool SetScanFrequency(long frequency) override
    {
        return plugins::OnFrequencyGrid(frequency, 400, 1000, 50) && SetScanFrequencyWithLKSx(frequency);
    }

    // Focus positions twice those of the DXP77x at every place ("0514" between "0458" and "0586").
    bool InitConfigurationMap() override
    {
        return AddConfigurationLists({
            {"LKF",
             {"0200", "0210", "0236", "0262", "0288", "0318", "0350", "0404", "0458", "0514", "0586", "0680", "0772",
              "0888", "1000", "1200"}},
            {"LKS", {"5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?", "@", "A"}},
            {"LKV", {"2", "3", "4"}},
        });
    }

protected:
    DXP_PLUGIN_BITMAP("Dxp725/SCANNER")
    int GetNrOfFacets() override { return 7; }

    // Each bound belongs to the band below it: 0.3, 0.45 and 0.9 mm to the narrower band, 0.25 mm
    // to the wider one; narrower than 0.25 mm reads at no frequency.
    long ComputeMaxScanFrequency(const DXPReadSituationSetup& setup, const DXPReadSituationInfo&) override
    {
        const double width = setup.GetModuleWidth();
        const double distance = setup.GetMaxReadingDistance();
        if (width < 0.25)
            return 0;
        if (width <= 0.3)
            return 700;
        if (width <= 0.45)
            return distance <= 800 ? 800 : distance <= 950 ? 700 : 600;
        if (width <= 0.9)
            return 800;
        return distance <= 900 ? 1000 : 800;
    }
};

class DXP725 : public DXP72x {
protected:
    bool GetReadSituationInfo(DXPReadSituationInfo& info) override
    {
        return plugins::FillReadSituation(info, DXPReadSituationInfo(1.0, 6.0, 23, 400, 1000, 50, 50),
                                          {{0.25, 180, 550}, {0.35, 165, 1000}, {0.5, 150, 1200}, {1.0, 130, 1600}});
    }
    bool GetDepthOfFieldInfo(CDepthOfFieldInfo& table) override
    {
        // One module width a row, as the curves are measured.
        // clang-format off
        return plugins::FillDepthOfField(table, {
            {0.25, 200, 180, 225}, {0.25, 350, 310, 380}, {0.25, 500, 450, 550},
            {0.35, 200, 165, 238}, {0.35, 350, 290, 410}, {0.35, 500, 405, 570}, {0.35, 750, 640, 860},
            {0.35, 880, 770, 1000},
            {0.5, 200, 150, 260}, {0.5, 350, 265, 440}, {0.5, 500, 380, 615}, {0.5, 750, 575, 925},
            {0.5, 980, 770, 1200},
            {1.0, 200, 130, 310}, {1.0, 350, 210, 510}, {1.0, 500, 300, 680}, {1.0, 750, 500, 1050},
            {1.0, 980, 680, 1400}, {1.0, 1200, 900, 1600},
        });
        // clang-format on
    }
};

}  // namespace

DXP_REGISTER_MODEL(DXP725, "DXP725");
