#pragma once
// A small model of the demo family "DXP73x", as a plug-in would write it, for the tests that run
// the model base in the test program itself.

#include "readerbasis/tests/plugins/RbtModel.h"

class TestModel73x : public RbtModel {
public:
    using DXPReaderBasis::AddCodeType;
    using DXPReaderBasis::AddConfiguration;
    using DXPReaderBasis::CreateOpDtRepo;
    using DXPReaderBasis::Init;
    using DXPReaderBasis::RemoveCodeType;
    using DXPReaderBasis::GetCodeNameForCodeID;
    using DXPReaderBasis::GetCodeIDForCodeName;
    using DXPReaderBasis::InitRepository;
    using DXPReaderBasis::RestoreFromFile;
    using DXPReaderBasis::StorePermanentOrTemporary;

protected:
    bool InitCodeTypeMap() override
    {
        return AddCodeType(new DXPCodabar) && AddCodeType(new DXPEAN) && AddCodeType(new DXPCode128) &&
               AddCodeType(new DXPCode39) && AddCodeType(new DXP25Interleaved) && AddCodeType(new DXPEAN128) &&
               AddCodeType(new DXPUPC) && AddCodeType(new DXPCode93);
    }
};
