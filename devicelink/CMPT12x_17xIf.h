/*
 * Declares the identity strings and command-file names of the camera reader classes. The 17x
 * models derive from CMPT175If and inherit its family name, help path and alternative short name.
 * The 12x models share CMPT12xIf, which is abstract through GetMinResolution and takes its command
 * file from m_sCmdFile. Every command file passes through cmd_file.
 */
#pragma once
// The camera readers: the MPT17x models (all on CMPT175If) and the MPT12x models. Their device ID
// is the long model name itself.

#include "devicelink/CDevRepoIf.h"

class CMPT12x_17xIf : public CDevRepoIf {
public:
    GwString GetValidSoftwareVersion() override { return "0.00"; }
    GwString GetEnabledOPModes() override { return "OP_MODES: 11,12,13,14,15"; }
    GwString GetTerminalBaudrate() override { return "9600"; }
    GwString GetNetworkIDKey() override { return "DCN"; }
    // The default command file does not depend on the device software (yet): the name stays.
    static void GetPrfDependentOnVersion(GwString&) {}

protected:
    // Calls this class's static GetPrfDependentOnVersion, never a derived one, so a same-named
    // function in a subclass would not change the result; since that function does nothing,
    // "3PRF1" comes back as "3PRF1".
    static GwString cmd_file(GwString name)
    {
        GetPrfDependentOnVersion(name);
        return name;
    }
};

class CMPT175If : public CMPT12x_17xIf {
public:
    GwString GetDeviceName() override { return "MPT175"; }
    GwString GetShortDeviceName() override { return "175"; }
    // Every 17x subclass inherits "17x", so that name matches each of them; CIfCreator tries
    // CMPT175If first and so returns it.
    GwString GetAltShortDeviceName() override { return "17x"; }
    GwString GetDeviceID() override { return "MPT175"; }
    GwString GetFamilyName() override { return "MPT17x"; }
    GwString GetHelpSubdir() override { return "Help\\Devices\\MPT_xxx\\MPT_17x"; }
    GwString GetDefaultCmdFile() override { return cmd_file("3PRF1"); }
};

class CMPT172If : public CMPT175If {
public:
    GwString GetDeviceName() override { return "MPT172"; }
    GwString GetShortDeviceName() override { return "172"; }
    GwString GetDeviceID() override { return "MPT172"; }
    GwString GetDefaultCmdFile() override { return cmd_file("3PRF3"); }
};

class CMPT1723LIf : public CMPT175If {
public:
    GwString GetDeviceName() override { return "MPT172-3L"; }
    GwString GetShortDeviceName() override { return "172-3L"; }
    GwString GetDeviceID() override { return "MPT172-3L"; }
    GwString GetDefaultCmdFile() override { return cmd_file("3PRF23L"); }
};

class CMPT1703LIf : public CMPT175If {
public:
    GwString GetDeviceName() override { return "MPT170-3L"; }
    GwString GetShortDeviceName() override { return "170-3L"; }
    GwString GetDeviceID() override { return "MPT170-3L"; }
    GwString GetDefaultCmdFile() override { return cmd_file("3PRF03L"); }
};

class CMPT174If : public CMPT175If {
public:
    GwString GetDeviceName() override { return "MPT174"; }
    GwString GetShortDeviceName() override { return "174"; }
    GwString GetDeviceID() override { return "MPT174"; }
    GwString GetDefaultCmdFile() override { return cmd_file("3PRF4"); }
};

class CMPT1743LIf : public CMPT175If {
public:
    GwString GetDeviceName() override { return "MPT174-3L"; }
    GwString GetShortDeviceName() override { return "174-3L"; }
    GwString GetDeviceID() override { return "MPT174-3L"; }
    GwString GetDefaultCmdFile() override { return cmd_file("3PRF43L"); }
};

class CMPT12xIf : public CMPT12x_17xIf {
public:
    GwString GetDeviceName() override { return "MPT12x"; }
    GwString GetFamilyName() override { return "MPT12x"; }
    GwString GetHelpSubdir() override { return "Help\\Devices\\MPT_xxx\\MPT_12x"; }
    GwString GetDefaultCmdFile() override { return cmd_file(m_sCmdFile); }
    virtual double GetMaxFrequency() { return 15000.0; }
    // Pure virtual: CMPT12xIf cannot be created itself, only the three leaves below.
    virtual double GetMinResolution() = 0;

protected:
    GwString m_sCmdFile;
};

class CMPT125If : public CMPT12xIf {
public:
    // The leaf constructors are the only place m_sCmdFile gets a value, and all three set "3PRF3".
    CMPT125If() { m_sCmdFile = "3PRF3"; }
    GwString GetDeviceName() override { return "MPT125"; }
    GwString GetShortDeviceName() override { return "125"; }
    // Only CMPT125If answers to "12x"; the other two 12x models keep the base alternative short
    // name.
    GwString GetAltShortDeviceName() override { return "12x"; }
    GwString GetDeviceID() override { return "MPT125"; }
    double GetMinResolution() override { return 0.0411; }
};

class CMPT123If : public CMPT12xIf {
public:
    CMPT123If() { m_sCmdFile = "3PRF3"; }
    GwString GetDeviceName() override { return "MPT123"; }
    GwString GetShortDeviceName() override { return "123"; }
    GwString GetDeviceID() override { return "MPT123"; }
    double GetMinResolution() override { return 0.0208; }
};

class CMPT122If : public CMPT12xIf {
public:
    CMPT122If() { m_sCmdFile = "3PRF3"; }
    GwString GetDeviceName() override { return "MPT122"; }
    GwString GetShortDeviceName() override { return "122"; }
    GwString GetDeviceID() override { return "MPT122"; }
    // The only 12x model whose maximum frequency is above the default of 15000.
    double GetMaxFrequency() override { return 45000.0; }
    double GetMinResolution() override { return 0.0883; }
};
