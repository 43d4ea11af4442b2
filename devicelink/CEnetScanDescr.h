#pragma once
// One device as the Ethernet scan reports it, and the array the scan fills. The descriptor reads
// the device's scan answer and writes the IP configuration document that assigns its new settings.

#include "kit/GwDynArray.h"
#include "kit/GwString.h"

#include <array>
#include <cstdint>

class CEnetScanDescr {
public:
    CEnetScanDescr() = default;
    // Fills the fields from a scan answer; Valid() tells whether the answer could be read whole.
    explicit CEnetScanDescr(const GwString& xml);
    virtual ~CEnetScanDescr() = default;

    // False when the reader refused or truncated the answer; the fields are then left empty.
    bool FillMembersFromXML(const GwString& xml);
    bool Valid() const { return m_bValid; }

    // The IP configuration document, its values escaped so that no user text changes another item.
    GwString GetIPConfigXML() const;
    // The MAC address as six bytes; false (and nothing written) unless the text is exactly six
    // hexadecimal numbers up to FF, separated by colons.
    bool GetMacAdrInHex(std::array<std::uint8_t, 6>& mac) const;

    GwString m_sMacAddr;
    GwString m_sIPAddress;
    GwString m_sIPMask;
    GwString m_sIPGateway;
    GwString m_sHostPortNo;
    GwString m_sHostModeClnEna;
    GwString m_sAuxPortNo;
    GwString m_sDeviceType;
    GwString m_sFirmwareVersion;
    GwString m_sSerialNumber;
    GwString m_sOrderNumber;
    GwString m_sIPConfigDuration;
    GwString m_sModeToHandleIP;
    GwString m_sUserText;

private:
    bool m_bValid = false;
};

// The scan's result: owns its descriptors.
class CDynEnetScanArray : public GwDynOwningArray<CEnetScanDescr> {
public:
    explicit CDynEnetScanArray(int initialSize = 10, int growthStep = 10)
        : GwDynOwningArray<CEnetScanDescr>(initialSize, growthStep)
    {
    }
};

namespace enetscan {
// `text` with & < > " ' as entities, for an attribute value in double quotes.
GwString EscapeXml(const GwString& text);
} // namespace enetscan
