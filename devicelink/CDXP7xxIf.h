/*
 * Fixed answers for the DXP 7xx scanners. DXP752, DXP78x and DXP73x derive straight from
 * CDevRepoIf and answer every query themselves. The 72x/77x/76x and 705/715 families put their
 * shared version, operating modes, baud rate and network ID key in an abstract family class, and
 * leave name, short name, device ID and help folder to each member. A query a class does not
 * override falls back to the CDevRepoIf implementation.
 */
#pragma once
// The DXP 7xx line scanners: DXP752, DXP78x, DXP73x and the families 72x/77x/76x and 705/715.

#include "devicelink/CDevRepoIf.h"

class CDXP752If : public CDevRepoIf {
public:
    GwString GetDeviceName() override { return "DXP752"; }
    GwString GetShortDeviceName() override { return "752"; }
    GwString GetDeviceID() override { return "39"; }
    GwString GetValidSoftwareVersion() override { return "0.00"; }
    // The doubled backslashes are C++ escapes, so the text holds a relative path with single
    // backslashes as separators.
    GwString GetHelpSubdir() override { return "Help\\Devices\\DXP_xxx\\DXP_752"; }
    // This list has 16 but not 15, unlike the 3xx families and the 73x list.
    GwString GetEnabledOPModes() override { return "OP_MODES: 11,12,13,14,16"; }
    GwString GetTerminalBaudrate() override { return "9600"; }
    bool IsProjectEnable() override { return false; }
    bool IsCANSwitchingEnable() override { return false; }
};

class CDXP78xIf : public CDevRepoIf {
public:
    GwString GetDeviceName() override { return "DXP78x"; }
    GwString GetShortDeviceName() override { return "78x"; }
    GwString GetDeviceID() override { return "18"; }
    GwString GetValidSoftwareVersion() override { return "1.33"; }
    GwString GetHelpSubdir() override { return "Help\\Devices\\DXP_xxx\\DXP_78x"; }
    GwString GetEnabledOPModes() override { return "OP_MODES: 11,12,13,14,16"; }
    GwString GetTerminalBaudrate() override { return "9600"; }
    // Profiles are reported as enabled for DXP78x, DXP73x and the whole 72x/77x/76x family, but
    // not for DXP752 or the 705/715 family.
    bool IsProfileEnable() override { return true; }
    bool IsProjectEnable() override { return false; }
    bool IsCANSwitchingEnable() override { return false; }
    // DXP78x is the only class in this file that overrides network detection and the default TmpOn
    // query, both to true.
    bool IsNetworkDetectEnable() override { return true; }
    bool IsDefaultTmpOnEnable() override { return true; }
};

class CDXP73xIf : public CDevRepoIf {
public:
    GwString GetDeviceName() override { return "DXP73x"; }
    GwString GetShortDeviceName() override { return "73x"; }
    GwString GetDeviceID() override { return "73"; }
    GwString GetValidSoftwareVersion() override { return "0.00"; }
    GwString GetHelpSubdir() override { return "Help\\Devices\\DXP_xxx\\DXP_73x_72x\\DXP_73x"; }
    // The 73x mode list also carries the codes 1J and 1K, which the 78x and 752 lists lack.
    GwString GetEnabledOPModes() override { return "OP_MODES: 11,12,13,14,15,16,1J,1K"; }
    GwString GetTerminalBaudrate() override { return "9600"; }
    // The network ID key "GN" is shared by DXP73x and both families below; DXP752 and DXP78x do
    // not override it.
    GwString GetNetworkIDKey() override { return "GN"; }
    bool IsProfileEnable() override { return true; }
};

// This family class holds everything that is not per device, including the profile flag, so its
// members differ only in name, ID and help folder.
class CDXP72x_77x_76xIf : public CDevRepoIf {
public:
    GwString GetValidSoftwareVersion() override { return "0.31"; }
    GwString GetEnabledOPModes() override { return "OP_MODES: 11,12,13,14,15,16,1J,1K"; }
    GwString GetTerminalBaudrate() override { return "9600"; }
    GwString GetNetworkIDKey() override { return "GN"; }
    bool IsProfileEnable() override { return true; }
};

class CDXP72xQZTIf : public CDXP72x_77x_76xIf {
public:
    GwString GetDeviceName() override { return "DXP72xQZT"; }
    GwString GetShortDeviceName() override { return "72xQZT"; }
    GwString GetDeviceID() override { return "79"; }
    GwString GetHelpSubdir() override { return "Help\\Devices\\DXP_xxx\\DXP_73x_72x\\DXP_72x_QZT"; }
};

class CDXP72xIf : public CDXP72x_77x_76xIf {
public:
    GwString GetDeviceName() override { return "DXP72x"; }
    GwString GetShortDeviceName() override { return "72x"; }
    GwString GetDeviceID() override { return "72"; }
    GwString GetHelpSubdir() override { return "Help\\Devices\\DXP_xxx\\DXP_73x_72x\\DXP_72x"; }
};

class CDXP77xIf : public CDXP72x_77x_76xIf {
public:
    GwString GetDeviceName() override { return "DXP77x"; }
    GwString GetShortDeviceName() override { return "77x"; }
    GwString GetDeviceID() override { return "77"; }
    GwString GetHelpSubdir() override { return "Help\\Devices\\DXP_xxx\\DXP_73x_72x\\DXP_77x"; }
};

class CDXP76xIf : public CDXP72x_77x_76xIf {
public:
    GwString GetDeviceName() override { return "DXP76x"; }
    GwString GetShortDeviceName() override { return "76x"; }
    GwString GetDeviceID() override { return "76"; }
    GwString GetHelpSubdir() override { return "Help\\Devices\\DXP_xxx\\DXP_73x_72x\\DXP_76x"; }
};

// Unlike the 72x family, this family leaves the profile query to CDevRepoIf.
class CDXP_DXQ705If : public CDevRepoIf {
public:
    GwString GetValidSoftwareVersion() override { return "0.10"; }
    GwString GetEnabledOPModes() override { return "OP_MODES: 11,12,13,14,15,1J,1K"; }
    GwString GetTerminalBaudrate() override { return "9600"; }
    GwString GetNetworkIDKey() override { return "GN"; }
};

class CDXQ705If : public CDXP_DXQ705If {
public:
    GwString GetDeviceName() override { return "DXQ705"; }
    GwString GetShortDeviceName() override { return "X705"; }
    GwString GetDeviceID() override { return "7A"; }
    GwString GetHelpSubdir() override { return "Help\\Devices\\DXP_xxx\\DXPX_715_705\\DXQ_705"; }
    // DXQ705 narrows the family's mode list to 11 through 15, dropping the 1J and 1K that its
    // siblings inherit.
    GwString GetEnabledOPModes() override { return "OP_MODES: 11,12,13,14,15"; }
};

class CDXP705If : public CDXP_DXQ705If {
public:
    GwString GetDeviceName() override { return "DXP705"; }
    GwString GetShortDeviceName() override { return "705"; }
    GwString GetDeviceID() override { return "70"; }
    GwString GetHelpSubdir() override { return "Help\\Devices\\DXP_xxx\\DXPX_715_705\\DXP_705"; }
};

class CDXP715If : public CDXP_DXQ705If {
public:
    GwString GetDeviceName() override { return "DXP715"; }
    GwString GetShortDeviceName() override { return "715"; }
    GwString GetDeviceID() override { return "74"; }
    GwString GetHelpSubdir() override { return "Help\\Devices\\DXP_xxx\\DXPX_715_705\\DXP_715"; }
};

class CDXP712If : public CDXP_DXQ705If {
public:
    GwString GetDeviceName() override { return "DXP712"; }
    GwString GetShortDeviceName() override { return "712"; }
    GwString GetDeviceID() override { return "7B"; }
    GwString GetHelpSubdir() override { return "Help\\Devices\\DXP_xxx\\DXPX_715_705\\DXP_705"; }
};
