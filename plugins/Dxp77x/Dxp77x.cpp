// The DXP77x line scanners: DXP775 and DXP773, each with a depth-of-field table for its distance
// configurations. Code types, modes and the frequency rule come from DXP76x_77x_72x.
#include "plugins/common/PluginSkeleton.h"

DXP_PLUGIN_MARKER();
DXP_PLUGIN_VERSION_BLOCK("DLL for Scanner DXP77x", "Dxp77x.so");

namespace {

using plugins::FillDepthOfField;
using plugins::FillReadSituation;

class DXP77X : public plugins::PluginFamily<DXP76x_77x_72x> {
public:
    GwString GetFamilyID() const override { return "DXP77x"; }
    GwString GetScannerType() const override { return "77"; }

    bool InitConfigurationMap() override
    {
        return AddConfigurationLists({
            {"LKF",
             {"0100", "0105", "0118", "0131", "0144", "0159", "0175", "0202", "0229", "0257", "0293", "0340", "0386",
              "0444", "0500"}},
            {"LKS", {"3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "="}},
            {"LKV", {"2", "3", "4"}},
        });
    }

protected:
    DXP_PLUGIN_BITMAP("Dxp77x/SCANNER")
};

const DXPReadSituationInfo kRecord(1.0, 2.0, 23, 300, 800, 50, 50);

class DXP775 : public DXP77X {
protected:
    bool GetReadSituationInfo(DXPReadSituationInfo& info) override
    {
        return FillReadSituation(info, kRecord,
                                 {{0.2, 60, 245}, {0.25, 60, 380}, {0.35, 50, 530}, {0.5, 58, 660}, {1.0, 150, 840}});
    }
    // No curve for 1.0 mm: the widest curve is 0.5 mm.
    bool GetDepthOfFieldInfo(CDepthOfFieldInfo& table) override
    {
        // One module width a row, as the curves are measured.
        // clang-format off
        return FillDepthOfField(table, {
            {0.2, 90, 62, 128}, {0.2, 140, 110, 190}, {0.2, 180, 160, 245},
            {0.25, 90, 60, 130}, {0.25, 140, 95, 205}, {0.25, 215, 165, 330}, {0.25, 250, 210, 380},
            {0.35, 90, 50, 130}, {0.35, 140, 70, 230}, {0.35, 215, 140, 400}, {0.35, 280, 220, 500},
            {0.35, 300, 250, 530},
            {0.5, 90, 55, 165}, {0.5, 140, 60, 260}, {0.5, 215, 90, 430}, {0.5, 280, 170, 580}, {0.5, 350, 250, 660},
        });
        // clang-format on
    }
};

class DXP773 : public DXP77X {
protected:
    bool GetReadSituationInfo(DXPReadSituationInfo& info) override
    {
        return FillReadSituation(info, kRecord, {{0.15, 30, 225}, {0.2, 30, 336}, {0.25, 30, 345}});
    }
    bool GetDepthOfFieldInfo(CDepthOfFieldInfo& table) override
    {
        // One module width a row, as the curves are measured.
        // clang-format off
        return FillDepthOfField(table, {
            {0.15, 35, 30, 40}, {0.15, 70, 61, 79}, {0.15, 125, 110, 140}, {0.15, 200, 177, 223},
            {0.2, 35, 29, 41}, {0.2, 70, 59, 81}, {0.2, 125, 107, 143}, {0.2, 200, 172, 228}, {0.2, 250, 216, 284},
            {0.2, 300, 262, 338},
            {0.25, 35, 28, 42}, {0.25, 70, 57, 83}, {0.25, 125, 102, 148}, {0.25, 200, 164, 236},
            {0.25, 250, 209, 291}, {0.25, 300, 255, 345},
        });
        // clang-format on
    }
};

}  // namespace

DXP_REGISTER_MODEL(DXP775, "DXP775");
DXP_REGISTER_MODEL(DXP773, "DXP773");
