/*
 * Parses one device's scan answer into string fields and builds the IP configuration document from
 * them. The kItems table drives both directions: parsing assigns every listed key through its
 * member pointer, and writing emits only the entries marked inConfig, in table order, with each
 * value passed through EscapeXml. The MAC address sits outside the table and is converted to bytes
 * separately.
 */
#include "devicelink/CEnetScanDescr.h"

#include "platform/HexDigit.h"
#include "xml/CXmlParser.h"

#include <utility>

namespace {

// The descriptor field of each item key, in the order of the IP configuration document where
// the key belongs to it.
struct ItemField {
    const char* key;
    GwString CEnetScanDescr::*field;
    bool inConfig;
};

// Reordering entries reorders the items in the written document. A new key here is read on every
// parse, and it is written as well when inConfig is true.
constexpr ItemField kItems[] = {
    {"IPAddress", &CEnetScanDescr::m_sIPAddress, true},
    {"IPMask", &CEnetScanDescr::m_sIPMask, true},
    {"IPGateway", &CEnetScanDescr::m_sIPGateway, true},
    {"HostPortNo", &CEnetScanDescr::m_sHostPortNo, true},
    {"HostModeClnEna", &CEnetScanDescr::m_sHostModeClnEna, true},
    {"AuxPortNo", &CEnetScanDescr::m_sAuxPortNo, true},
    {"DeviceType", &CEnetScanDescr::m_sDeviceType, false},
    {"FirmwareVersion", &CEnetScanDescr::m_sFirmwareVersion, false},
    {"SerialNumber", &CEnetScanDescr::m_sSerialNumber, false},
    {"OrderNumber", &CEnetScanDescr::m_sOrderNumber, false},
    {"IPConfigDuration", &CEnetScanDescr::m_sIPConfigDuration, false},
    {"ModeToHandleIP", &CEnetScanDescr::m_sModeToHandleIP, false},
    {"UserText", &CEnetScanDescr::m_sUserText, true},
};

} // namespace

GwString enetscan::EscapeXml(const GwString& text)
{
    std::string out;
    out.reserve(text.str().size());
    for (char c : text.str()) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c; break;
        }
    }
    return GwString(std::move(out));
}

CEnetScanDescr::CEnetScanDescr(const GwString& xml)
{
    FillMembersFromXML(xml);
}

bool CEnetScanDescr::FillMembersFromXML(const GwString& xml)
{
    kitbag::CXmlParser parser;
    // A failed parse returns before any field is touched, so a reused descriptor keeps its earlier
    // values.
    m_bValid = parser.FillAndParse(xml.str());
    if (!m_bValid)
        return false;
    // The MAC is read only when the root element is NetScanResult; under any other root m_sMacAddr
    // stays as it was.
    if (parser.Document().GetRootElement()->Name() == "NetScanResult")
        m_sMacAddr = parser.GetValue("NetScanResult", "MACAddr", "", "");
    for (const ItemField& item : kItems)
        this->*item.field = parser.GetValue("Item", "key", item.key, "value");
    return true;
}

GwString CEnetScanDescr::GetIPConfigXML() const
{
    std::string xml = "<?xml version=\"1.0\" ?><IPConfig MACAddr=\"" + enetscan::EscapeXml(m_sMacAddr).str() + "\">";
    bool first = true;
    for (const ItemField& item : kItems) {
        if (!item.inConfig)
            continue;
        // A space separates consecutive items, and the closing tag is also preceded by one.
        if (!first)
            xml += ' ';
        first = false;
        xml += "<Item key=\"" + std::string(item.key) + "\" value=\"" + enetscan::EscapeXml(this->*item.field).str()
            + "\" />";
    }
    xml += " </IPConfig>";
    return GwString(std::move(xml));
}

bool CEnetScanDescr::GetMacAdrInHex(std::array<std::uint8_t, 6>& mac) const
{
    const std::string& text = m_sMacAddr.str();
    std::array<std::uint8_t, 6> bytes{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        int value = 0;
        int digits = 0;
        // Reading up to three digits lets an over-long group be rejected below instead of being
        // split, so "0AB:..." fails rather than yielding 0A, while a single digit such as "A"
        // gives 0x0A.
        while (at < text.size() && platform::HexDigitValue(text[at]) >= 0 && digits < 3) {
            value = value * 16 + platform::HexDigitValue(text[at++]);
            ++digits;
        }
        if (digits == 0 || digits > 2)
            return false;
        bytes[i] = static_cast<std::uint8_t>(value);
        const bool last = i + 1 == bytes.size();
        // Every group but the last must be followed by a colon, and the last must end the text. So
        // "00:1B:44:11:3A:B7" yields six bytes, while a trailing colon or a seventh group fails.
        if (last ? at != text.size() : (at >= text.size() || text[at++] != ':'))
            return false;
    }
    mac = bytes;
    return true;
}
