/*
 * Fixed answers for three scanner families. Each abstract family class overrides the CDevRepoIf
 * queries its members share: enabled operating modes, terminal baud rate, project and CAN
 * switching both off, and the software version where the whole family has the same one. Each
 * member class adds only its name, short name and device ID. A caller holding a CDevRepoIf pointer
 * gets family values through the family class and member values through the leaf, so a new family
 * member needs only those three overrides.
 */
#pragma once
// The DXP 3xx line scanners: three abstract families and their members.

#include "devicelink/CDevRepoIf.h"

// Its two members report different software versions, so that query stays in each member rather
// than here.
class CDXP335_38xIf : public CDevRepoIf {
public:
    // The modes come as one text, "OP_MODES: " followed by comma-separated mode codes.
    GwString GetEnabledOPModes() override { return "OP_MODES: 11,12,13,14,15"; }
    // The baud rate is returned as text, not as a number.
    GwString GetTerminalBaudrate() override { return "2400"; }
    bool IsProjectEnable() override { return false; }
    bool IsCANSwitchingEnable() override { return false; }
};

class CDXP335If : public CDXP335_38xIf {
public:
    GwString GetDeviceName() override { return "DXP335"; }
    GwString GetShortDeviceName() override { return "335"; }
    GwString GetDeviceID() override { return "28"; }
    GwString GetValidSoftwareVersion() override { return "7.20"; }
};

class CDXP38xIf : public CDXP335_38xIf {
public:
    GwString GetDeviceName() override { return "DXP38x"; }
    GwString GetShortDeviceName() override { return "38x"; }
    GwString GetDeviceID() override { return "08"; }
    GwString GetValidSoftwareVersion() override { return "7.10"; }
};

// All three members share version 6.90, so unlike the 335/38x family the version lives in the
// family class.
class CDXP315_325_365If : public CDevRepoIf {
public:
    GwString GetValidSoftwareVersion() override { return "6.90"; }
    GwString GetEnabledOPModes() override { return "OP_MODES: 11,12,13,14,15"; }
    GwString GetTerminalBaudrate() override { return "2400"; }
    bool IsProjectEnable() override { return false; }
    bool IsCANSwitchingEnable() override { return false; }
};

class CDXP315If : public CDXP315_325_365If {
public:
    GwString GetDeviceName() override { return "DXP315"; }
    GwString GetShortDeviceName() override { return "315"; }
    GwString GetDeviceID() override { return "04"; }
};

class CDXP325If : public CDXP315_325_365If {
public:
    GwString GetDeviceName() override { return "DXP325"; }
    GwString GetShortDeviceName() override { return "325"; }
    GwString GetDeviceID() override { return "01"; }
};

class CDXP365If : public CDXP315_325_365If {
public:
    GwString GetDeviceName() override { return "DXP365"; }
    GwString GetShortDeviceName() override { return "365"; }
    GwString GetDeviceID() override { return "80"; }
};

// Same shape as the 315/325/365 family, with version 1.50 shared by both members.
class CDXP302_392If : public CDevRepoIf {
public:
    GwString GetValidSoftwareVersion() override { return "1.50"; }
    GwString GetEnabledOPModes() override { return "OP_MODES: 11,12,13,14,15"; }
    GwString GetTerminalBaudrate() override { return "2400"; }
    bool IsProjectEnable() override { return false; }
    bool IsCANSwitchingEnable() override { return false; }
};

class CDXP302If : public CDXP302_392If {
public:
    GwString GetDeviceName() override { return "DXP302"; }
    GwString GetShortDeviceName() override { return "302"; }
    GwString GetDeviceID() override { return "88"; }
};

class CDXP392If : public CDXP302_392If {
public:
    GwString GetDeviceName() override { return "DXP392"; }
    GwString GetShortDeviceName() override { return "392"; }
    GwString GetDeviceID() override { return "48"; }
};
