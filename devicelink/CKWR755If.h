#pragma once
// CKWR755If: the controller. It answers on channel "00" itself and reaches two further devices on
// "01" and "02" through its gateway. Its profile names every group and parameter with the channel
// prefix "{nn}", so one repository holds all three channels; the group and single-parameter
// transfers route each telegram to its channel and add and remove the prefixes. The whole-set
// upload and download of the base class run unchanged on top of these.

#include "devicelink/CDevRepoIf.h"

class CKWR755If : public CDevRepoIf {
public:
    using CDevRepoIf::DeviceIntoParametrization;
    using CDevRepoIf::DownloadOneParameter;
    using CDevRepoIf::UploadOneParameter;

    GwString GetParamGroupsOfDevice() override;
    // The control's help id names the parameters ("{01}ABC;{02}ABC"), not its id.
    bool DownloadOneParameter(EwRepository* repository, const ControlParam& control) override;
    GwString UploadOneParameter(EwRepository* repository, const ControlParam& control) override;
    GwString UploadGroupFromDevice(const GwString& groupId) override;
    GwString DownloadGroupToDevice(const GwString& telegram) override;
    // Every channel in turn; anything but a confirmed "3EEW" on each is reported and gives
    // StoreResult::TemporaryOnly.
    int StoreParameterPermanent(EwRepository* repository) override;
    GwString GetChannel() override { return {}; }
    bool DeviceIntoOperation() override;
    GwString UploadBGString(const GwString& telegram) override;
    bool IsProjectEnable() override { return false; }
    bool IsCANSwitchingEnable() override { return false; }
    GwString GetValidSoftwareVersion() override { return "2.00"; }
    GwString GetHelpSubdir() override { return "Help\\Devices\\DXP_xxx\\DXPX_715_705\\KWR_755"; }
    GwString GetEnabledOPModes() override { return "OP_MODES: ID_DEV_FUNC"; }
    GwString GetTerminalBaudrate() override { return "9600"; }
    GwString GetDeviceID() override { return "C5"; }
    GwString GetDeviceName() override { return "KWR755"; }
    GwString GetShortDeviceName() override { return "R755"; }

    virtual bool DeviceIntoParametrization();

protected:
    void GetArrayOfValues(EwRepository* repository, const GwString& groupId, const GwString& reply,
                          DynGwStringPtrArray* names, DynGwStringPtrArray* values, GwString& extra) override;

private:
    // Switches the gateway to the channel unless it is current (mode "11" before, `mode` after);
    // false when the switch failed.
    bool route_to(const GwString& channel, const GwString& mode);
    // After a change of the controller mode: outputs and triggers of every channel back to rest;
    // false when a channel could not be reached.
    bool reset_outputs();
    GwString ask(const GwString& telegram) { return Command(telegram, true); }
};
