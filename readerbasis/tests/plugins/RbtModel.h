#pragma once
// The models of the test plug-ins: the least a model class provides, on the demo family "DXP73x"
// unless a plug-in says otherwise.

#include "readerbasis/DXPReaderBasis.h"
#include "readerbasis/PluginAbi.h"

class RbtModel : public DXPReaderBasis {
public:
    GwString GetFamilyID() const override { return "DXP73x"; }
    GwString GetScannerType() const override { return "73"; }
    GwString GetHelpSubdir() const override { return "rbt"; }
    GwString GetValidSoftwareVersion() const override { return "0.31"; }
    GwString GetEnabledOPModes() const override { return "OP_MODES: 11,12,13,14,15,16"; }
    int GetSupportedStartTriggerMask() const override { return 0x9F; }
    bool SetScanFrequency(long frequency) override { return frequency > 0; }

protected:
    GwBitmapHandle GetBitmapHandle() override { return {}; }
    bool InitCodeTypeMap() override { return true; }
    bool GetReadSituationInfo(DXPReadSituationInfo&) override { return false; }
};
