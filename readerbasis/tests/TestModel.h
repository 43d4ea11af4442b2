#pragma once
// A small model of the demo family "DXP73x", as a plug-in would write it, for the tests that run
// the model base in the test program itself.

#include "readerbasis/DXPReaderBasis.h"

class TestModel73x : public DXPReaderBasis {
public:
    using DXPReaderBasis::AddCodeType;
    using DXPReaderBasis::AddConfiguration;
    using DXPReaderBasis::Init;
    using DXPReaderBasis::RemoveCodeType;
    using DXPReaderBasis::GetCodeNameForCodeID;
    using DXPReaderBasis::GetCodeIDForCodeName;
    using DXPReaderBasis::InitRepository;
    using DXPReaderBasis::SaveToFile;
    using DXPReaderBasis::RestoreFromFile;
    using DXPReaderBasis::StorePermanentOrTemporary;
    using DXPReaderBasis::SaveEssentialCommParameters;
    using DXPReaderBasis::RestoreEssentialCommParameters;

    GwString GetFamilyID() const override { return "DXP73x"; }
    GwString GetScannerType() const override { return "73"; }
    GwString GetHelpSubdir() const override { return "dxp73x"; }
    GwString GetValidSoftwareVersion() const override { return "0.31"; }
    GwString GetEnabledOPModes() const override { return "OP_MODES: 11,12,13,14,15,16"; }
    int GetSupportedStartTriggerMask() const override { return 0x9F; }
    bool SetScanFrequency(long frequency) override { return frequency > 0; }

    bool failCodeTypes = false;

protected:
    GwBitmapHandle GetBitmapHandle() override { return {}; }
    bool InitCodeTypeMap() override
    {
        if (failCodeTypes)
            return false;
        return AddCodeType(new DXPCodabar) && AddCodeType(new DXPEAN) && AddCodeType(new DXPCode128) &&
               AddCodeType(new DXPCode39) && AddCodeType(new DXP25Interleaved) && AddCodeType(new DXPEAN128) &&
               AddCodeType(new DXPUPC) && AddCodeType(new DXPCode93);
    }
    bool GetReadSituationInfo(DXPReadSituationInfo&) override { return false; }
};
