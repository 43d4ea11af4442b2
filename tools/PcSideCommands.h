#pragma once
// The page commands that work on the PC side: copying one parameter set of the page "Edit DPS"
// onto another, resetting the code properties from the family's file, and starting the
// assistant from a page.

#include "tools/CDeviceCommand.h"

class EwCtrlVw;
class GwView;

// "Copy_DPS:<from>_<to>", the sets numbered 1 to 4.
class CDeviceCommandCopyDPS : public CDeviceCommand {
public:
    explicit CDeviceCommandCopyDPS(CCommandHandler* handler);
    bool Execute(GwString args) override;
    // Writes the page "Edit DPS" to the device.
    void DownloadDpsPage();

    // The parameter of the row (0..21) in the set (1..4).
    static GwString RowName(int set, int row);

private:
    // The page "Edit DPS" that holds "DPbH"; null when none.
    GwView* FindDpsPage(EwCtrlVw** anchor = nullptr) const;
    void CopyRow(GwView& page, const GwString& from, const GwString& to);
};

// "ResetCodeProp": the values of the family's "_code" command file become the profile values,
// the defaults and the current values.
class CDeviceCommandResetCodeProp : public CDeviceCommand {
public:
    explicit CDeviceCommandResetCodeProp(CCommandHandler* handler);
    bool Execute(GwString args) override;
};

// "CONNECT_TO_DEVICE": the frame's assistant start, then the connection anew.
class CDeviceCommandConnectToDevice : public CDeviceCommand {
public:
    explicit CDeviceCommandConnectToDevice(CCommandHandler* handler);
    bool Execute(GwString args) override;
};
