// The DXP78x line scanners: DXP785, DXP783 and DXP787. Nine code types with the Pharmacode, 200 to
// 800 Hz, no hardware handshake and seven protocol types.
#include "plugins/common/PluginSkeleton.h"

DXP_PLUGIN_MARKER();
DXP_PLUGIN_VERSION_BLOCK("DLL for Scanner DXP78x", "Dxp78x.so");

namespace {

using plugins::FillReadSituation;

// Built straight on DXPReaderBasis rather than DXP76x_77x_72x, so the family states its own help
// folder, software version, modes, masks, frequency rule and code types.
class DXP78X : public plugins::PluginFamily<DXPReaderBasis> {
public:
    GwString GetFamilyID() const override { return "DXP78x"; }
    GwString GetScannerType() const override { return "18"; }
    GwString GetHelpSubdir() const override { return "Help\\Devices\\DXP_xxx\\DXP_78x"; }
    GwString GetValidSoftwareVersion() const override { return "1.33"; }
    GwString GetEnabledOPModes() const override { return "OP_MODES: 11,12,13,14,15,16"; }
    int GetSupportedStartTriggerMask() const override { return 0x97; }
    bool SupportsProfileProgramming() const override { return true; }
    int GetSupportedHostHardwareMask() const override { return 0; }
    int GetSupportedProtocolTypeMask() const override { return 0x7F; }

    // The grid check comes first and short-circuits. 550 Hz passes (inside 200 to 800, and 550 %
    // 50 == 0), 525 Hz fails on the step and 850 Hz on the range. A failed check returns false
    // without calling SetScanFrequencyWithLKSx.
    bool SetScanFrequency(long frequency) override
    {
        return plugins::OnFrequencyGrid(frequency, 200, 800, 50) && SetScanFrequencyWithLKSx(frequency);
    }

    bool InitConfigurationMap() override
    {
        // Thirteen frequency codes, "1" to "=", with no focus list or "LKV" list. The table is
        // built only while the configuration map is still empty.
        return AddConfigurationLists({
            {"LKS", {"1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "="}},
        });
    }

protected:
    DXP_PLUGIN_BITMAP("Dxp78x/SCANNER")
    bool InitCodeTypeMap() override
    {
        // Pharmacode joins the eight common code types, in an order different from
        // AddEightCodeTypes. A refused type stops the list before the next object is made.
        return AddCodeTypes<DXPCodabar, DXPEAN, DXPCode128, DXPCode39, DXP25Interleaved, DXPEAN128, DXPUPC, DXPCode93,
                            DXPPharmacode>();
    }
};

const DXPReadSituationInfo kRecord(1.0, 1.0, 23, 200, 800, 50, 60);

class DXP785 : public DXP78X {
protected:
    bool GetReadSituationInfo(DXPReadSituationInfo& info) override
    {
        return FillReadSituation(info, kRecord, {{0.2, 150, 210}, {0.35, 110, 240}, {0.5, 70, 280}, {1.0, 50, 380}});
    }
};

class DXP783 : public DXP78X {
protected:
    bool GetReadSituationInfo(DXPReadSituationInfo& info) override
    {
        return FillReadSituation(info, kRecord, {{0.1, 52, 79}, {0.15, 45, 86}, {0.2, 45, 93}});
    }
};

class DXP787 : public DXP78X {
protected:
    bool GetReadSituationInfo(DXPReadSituationInfo& info) override
    {
        return FillReadSituation(info, kRecord, {{0.2, 41, 99}});
    }
};

}  // namespace

DXP_REGISTER_MODEL(DXP785, "DXP785");
DXP_REGISTER_MODEL(DXP783, "DXP783");
DXP_REGISTER_MODEL(DXP787, "DXP787");
