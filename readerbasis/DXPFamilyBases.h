#pragma once
// The two intermediate classes of device families whose models share code types, operating modes,
// help folder and scan-frequency rules. A plug-in derives its family and model classes from one of
// them and still provides the picture, the read situation, the family and the scanner type.

#include "readerbasis/DXPReaderBasis.h"

class DXP365_325_315 : public DXPReaderBasis {
public:
    ~DXP365_325_315() override;
    GwString GetHelpSubdir() const override;
    GwString GetValidSoftwareVersion() const override;
    GwString GetEnabledOPModes() const override;
    bool SupportsAutosetup() const override;
    // These devices keep their own frequency: any value is accepted and nothing changes.
    bool SetScanFrequency(long frequency) override;
    int GetSupportedStartTriggerMask() const override;
    int GetSupportedHostHardwareMask() const override;

protected:
    bool InitCodeTypeMap() override;
};

class DXP76x_77x_72x : public DXPReaderBasis {
public:
    ~DXP76x_77x_72x() override;
    GwString GetHelpSubdir() const override;
    GwString GetValidSoftwareVersion() const override;
    GwString GetEnabledOPModes() const override;
    bool SupportsProfileProgramming() const override;
    // 300 to 800 Hz in steps of 50, written as "LKS".
    bool SetScanFrequency(long frequency) override;
    int GetSupportedStartTriggerMask() const override;

protected:
    bool InitCodeTypeMap() override;
};
