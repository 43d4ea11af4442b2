#pragma once
// The camera readers' common ground (families "MPT12x" and "MPT17x"): one help folder, software
// version and operating modes, the eight code types, and frequencies that are the camera's own.
// A camera takes its frame rate from the model's record, and its reading field is a fixed height,
// which the record carries in the aperture field.

#include "plugins/common/PluginSkeleton.h"

#pragma GCC visibility push(hidden)
namespace plugins {

class CameraFamily : public PluginFamily<DXPReaderBasis> {
public:
    GwString GetHelpSubdir() const override { return "Help\\Devices\\MPT_xxx\\MPT_12x"; }
    GwString GetValidSoftwareVersion() const override { return "0.10"; }
    GwString GetEnabledOPModes() const override { return "OP_MODES: 11,12,13,14,15,16"; }
    int GetSupportedStartTriggerMask() const override { return 0x11F; }
    bool SupportsTesting() const override { return false; }
    bool NeedsAdjustment() const override { return true; }
    // Any frequency is the camera's own: accepted, nothing written.
    bool SetScanFrequency(long) override { return true; }

protected:
    bool InitCodeTypeMap() override { return AddEightCodeTypes(); }
    long ComputeMaxScanFrequency(const DXPReadSituationSetup&, const DXPReadSituationInfo& info) override
    {
        return info.GetFrequencyMax();
    }
    double GetReadingFieldHeight(const DXPReadSituationSetup&, const DXPReadSituationInfo& info) override
    {
        return info.GetApertureAngle();
    }
};

}  // namespace plugins
#pragma GCC visibility pop
