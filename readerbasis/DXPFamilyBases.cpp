/*
 * Supplies the fixed answers of two intermediate reader families: help folder, expected software
 * version, enabled operating modes, feature switches, bit masks, and the code types each one
 * registers. The 365/325/315 family turns auto setup off, supports no host hardware choice, and
 * accepts any scan frequency without writing anything. The 76x/77x/72x family turns profile
 * programming on and checks a frequency against the grid below before the base writes it.
 */
#include "readerbasis/DXPFamilyBases.h"

namespace {

// The grid of the 76x family's scan frequency: 300, 350, and so on up to 800, which gives eleven
// accepted values.
constexpr long kFrequencyLowest = 300;
constexpr long kFrequencyHighest = 800;
constexpr long kFrequencyStep = 50;

}  // namespace

// ---- DXP365_325_315

DXP365_325_315::~DXP365_325_315() = default;
GwString DXP365_325_315::GetHelpSubdir() const { return "Help"; }
GwString DXP365_325_315::GetValidSoftwareVersion() const { return "6.90"; }
GwString DXP365_325_315::GetEnabledOPModes() const { return "OP_MODES: 11,12,13,14,15"; }
bool DXP365_325_315::SupportsAutosetup() const { return false; }
bool DXP365_325_315::SetScanFrequency(long) { return true; }
int DXP365_325_315::GetSupportedStartTriggerMask() const { return 0x6F; }
// A zero mask makes SetHostHardwareWithHSH refuse every hardware choice except 0, which it accepts
// without writing.
int DXP365_325_315::GetSupportedHostHardwareMask() const { return 0; }

bool DXP365_325_315::InitCodeTypeMap()
{
    // The && chain stops at the first AddCodeType that returns false, so the later code types are
    // not added and the result is false.
    return AddCodeType(new DXPCodabar) && AddCodeType(new DXPCode39) && AddCodeType(new DXPUPC) &&
           AddCodeType(new DXPEAN) && AddCodeType(new DXP25Interleaved) && AddCodeType(new DXP25Industrial) &&
           AddCodeType(new DXP25IndustrialB) && AddCodeType(new DXPCode93) && AddCodeType(new DXPCode128) &&
           AddCodeType(new DXPEAN128);
}

// ---- DXP76x_77x_72x

DXP76x_77x_72x::~DXP76x_77x_72x() = default;
GwString DXP76x_77x_72x::GetHelpSubdir() const { return "dxp77x"; }
GwString DXP76x_77x_72x::GetValidSoftwareVersion() const { return "0.31"; }
GwString DXP76x_77x_72x::GetEnabledOPModes() const { return "OP_MODES: 11,12,13,14,15,16,1J,1K"; }
bool DXP76x_77x_72x::SupportsProfileProgramming() const { return true; }
int DXP76x_77x_72x::GetSupportedStartTriggerMask() const { return 0x9F; }

bool DXP76x_77x_72x::SetScanFrequency(long frequency)
{
    // Example: 650 passes (650 % 50 == 0), while 675 and 850 return false before anything reaches
    // the repository.
    if (frequency < kFrequencyLowest || frequency > kFrequencyHighest || frequency % kFrequencyStep != 0)
        return false;
    return SetScanFrequencyWithLKSx(frequency);
}

bool DXP76x_77x_72x::InitCodeTypeMap()
{
    return AddCodeType(new DXPCodabar) && AddCodeType(new DXPEAN) && AddCodeType(new DXPCode128) &&
           AddCodeType(new DXPCode39) && AddCodeType(new DXP25Interleaved) && AddCodeType(new DXPEAN128) &&
           AddCodeType(new DXPUPC) && AddCodeType(new DXPCode93);
}
