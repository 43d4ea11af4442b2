/*
 * Declares the identity strings of four device classes, which CIfCreator reads when it matches a
 * name; each class overrides only getters of CDevRepoIf, so every transfer runs the base protocol
 * unchanged.
 */
#pragma once
// The 755 network devices JNB755 and WQE755, and the Velmo devices: the base protocol with
// their own constants.

#include "devicelink/CDevRepoIf.h"

class CJNB755If : public CDevRepoIf {
public:
    GwString GetDeviceName() override { return "JNB755"; }
    // The short name repeats the long name, so "jnb755" in any letter case picks this class
    // through either comparison.
    GwString GetShortDeviceName() override { return "JNB755"; }
    GwString GetDeviceID() override { return "C7"; }
    GwString GetValidSoftwareVersion() override { return "0.00"; }
    GwString GetHelpSubdir() override { return "Help\\Devices\\JNB_755"; }
    GwString GetEnabledOPModes() override { return "OP_MODES: 11,13"; }
    GwString GetTerminalBaudrate() override { return "9600"; }
    // Of the four classes here only this one overrides the network ID key; the others keep the
    // base value.
    GwString GetNetworkIDKey() override { return "DCN"; }
};

class CWQE755If : public CDevRepoIf {
public:
    GwString GetDeviceName() override { return "WQE755"; }
    // A request for "755" reaches this class unless a class earlier in CIfCreator's trial order
    // also answers to it.
    GwString GetShortDeviceName() override { return "755"; }
    GwString GetDeviceID() override { return "C4"; }
    GwString GetValidSoftwareVersion() override { return "0.10"; }
    GwString GetHelpSubdir() override { return "Help\\Devices\\WQE_755"; }
    GwString GetEnabledOPModes() override { return "OP_MODES: 11,13,14,15"; }
    GwString GetTerminalBaudrate() override { return "9600"; }
};

class CVelmoDeviceIf : public CDevRepoIf {
public:
    GwString GetDeviceName() override { return "VELMODevice"; }
    GwString GetShortDeviceName() override { return "VELMO"; }
    GwString GetDeviceID() override { return "ED"; }
    GwString GetEnabledOPModes() override { return "OP_MODES: ID_DEV_FUNC"; }
    GwString GetTerminalBaudrate() override { return "57600"; }
};

// A device no family class recognises: the base protocol, generic constants.
class CUnknownIf : public CDevRepoIf {
public:
    GwString GetDeviceName() override { return "Unknown"; }
    // CUnknownIf is absent from the trial order, so its empty short name never matches; it is
    // returned only when no class matched.
    GwString GetShortDeviceName() override { return {}; }
    GwString GetDeviceID() override { return "00"; }
    GwString GetEnabledOPModes() override { return {}; }
    GwString GetTerminalBaudrate() override { return "9600"; }
};
