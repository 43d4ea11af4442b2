/*
 * Plays the device's half of the Ethernet scan and IP setup, one datagram at a time. answer checks
 * the 16-byte header, reads the command, the request id and the target MAC, and sends a scan to
 * scanXml or an own-MAC set-IP to configure. Each reply is built by header plus an XML body whose
 * Item elements come from item or rawItem. configure reads the request's Item elements back
 * through items, attribute and unescaped, and writes the accepted values into m_config. The next
 * scanXml reports those values.
 */
#include "sim/SimScanResponder.h"

#include "sim/SimConstants.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace sim {

namespace {

constexpr std::size_t kMaxUserText = 200; // keeps the next scan reply inside one datagram

// Reads four bytes from `at` as a big-endian number: bytes 00 00 01 02 give 258. The caller makes
// sure `at + 4` is inside `d`.
std::uint32_t be32(const std::string& d, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<std::uint8_t>(d[at + i]);
    return v;
}

// Replaces the five XML-special characters with their predefined entities, so a value can sit
// inside a double-quoted attribute.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// The predefined entities back to their characters (numeric references are not written by the
// program and stay as they are).
std::string unescaped(const std::string& text)
{
    static const std::pair<const char*, char> entities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
    std::string out;
    // The scan goes left to right and never looks at output again, so "&amp;lt;" becomes "&lt;"
    // and not "<". The order of the table therefore does not matter.
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [entity, character] : entities) {
            const std::size_t length = std::char_traits<char>::length(entity);
            if (text.compare(i, length, entity) == 0) {
                out += character;
                i += length;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

// Writes the value exactly as given. item is the escaping form, and scanXml uses this one only for
// a raw user text.
std::string rawItem(const std::string& key, const std::string& value)
{
    return "<Item key=\"" + key + "\" value=\"" + value + "\"/>";
}

std::string item(const std::string& key, const std::string& value)
{
    return rawItem(key, escaped(value));
}

// The value of attribute `name` in `text` from `from` on; empty when absent.
std::string attribute(const std::string& text, const std::string& name, std::size_t from, std::size_t* end = nullptr)
{
    const std::string lead = name + "=\"";
    // The search is for `name="`, so key does not also match a longer name that ends in it, such
    // as a "mykey" attribute.
    const std::size_t at = text.find(lead, from);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + lead.size();
    const std::size_t close = text.find('"', start);
    if (close == std::string::npos)
        return {};
    if (end)
        *end = close + 1;
    return text.substr(start, close - start);
}

// "Item" elements with "key" and "value", read from a bounded payload.
std::map<std::string, std::string> items(const std::string& xml)
{
    std::map<std::string, std::string> result;
    std::size_t at = 0;
    // Each element is cut off at its first '>', and its attributes are searched only inside that
    // piece. An Item with no key or value is read as an empty string. A key that appears twice
    // keeps its last value.
    while ((at = xml.find("<Item", at)) != std::string::npos) {
        const std::size_t close = xml.find('>', at);
        if (close == std::string::npos)
            break;
        const std::string element = xml.substr(at, close - at);
        result[unescaped(attribute(element, "key", 0))] = unescaped(attribute(element, "value", 0));
        at = close;
    }
    return result;
}

} // namespace

// Layout: byte 0 is the code, byte 1 stays zero, bytes 2-3 hold the payload length big-endian,
// bytes 4-9 the MAC and bytes 10-13 the id big-endian. The rest is zero. A 300-byte payload gives
// h[2]=0x01 and h[3]=0x2C.
std::string SimScanResponder::header(std::uint8_t code, const std::array<std::uint8_t, 6>& mac, std::uint32_t id,
                                     std::size_t payloadLength)
{
    std::string h(kUdpHeader, '\0');
    h[0] = static_cast<char>(code);
    h[2] = static_cast<char>((payloadLength >> 8) & 0xFF);
    h[3] = static_cast<char>(payloadLength & 0xFF);
    for (std::size_t i = 0; i < 6; ++i)
        h[4 + i] = static_cast<char>(mac[i]);
    for (std::size_t i = 0; i < 4; ++i)
        h[10 + i] = static_cast<char>((id >> (24 - 8 * i)) & 0xFF);
    return h;
}

std::string SimScanResponder::macText() const
{
    // Seventeen characters of six uppercase hex pairs with colons, plus the terminating NUL.
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", m_config.mac[0], m_config.mac[1],
                  m_config.mac[2], m_config.mac[3], m_config.mac[4], m_config.mac[5]);
    return text;
}

std::string SimScanResponder::scanXml() const
{
    const SimNetConfig& c = m_config;
    return "<?xml version=\"1.0\"?><NetScanResult MACAddr=\"" + macText() + "\">" + item("IPAddress", c.ipAddress)
        + item("IPMask", c.ipMask) + item("IPGateway", c.ipGateway) + item("HostPortNo", c.hostPort)
        + item("HostModeClnEna", c.hostModeClientEnabled) + item("AuxPortNo", c.auxPort)
        + item("DeviceType", c.deviceType) + item("FirmwareVersion", c.firmwareVersion)
        + item("SerialNumber", c.serialNumber) + item("OrderNumber", c.orderNumber)
        + item("IPConfigDuration", c.ipConfigDuration) + item("ModeToHandleIP", c.modeToHandleIp)
        + (c.rawUserText ? rawItem("UserText", c.userText) : item("UserText", c.userText)) + "</NetScanResult>";
}

std::optional<std::string> SimScanResponder::answer(const std::string& d)
{
    // Datagrams shorter than a header, or longer than the largest datagram, get no answer.
    if (d.size() < kUdpHeader || d.size() > kMaxUdpDatagram)
        return std::nullopt;
    const auto command = static_cast<std::uint8_t>(d[0]);
    const std::uint32_t id = be32(d, 10);
    const std::size_t length = (static_cast<std::size_t>(static_cast<std::uint8_t>(d[2])) << 8)
        | static_cast<std::uint8_t>(d[3]);
    // A length field larger than the bytes that arrived is cut down to what is there. Any bytes
    // past the stated length are ignored.
    const std::string payload = d.substr(kUdpHeader, std::min(length, d.size() - kUdpHeader));
    bool toAll = true;
    bool toMe = true;
    // toAll means all six target bytes are 0xFF. toMe means they equal our MAC.
    for (std::size_t i = 0; i < 6; ++i) {
        const auto b = static_cast<std::uint8_t>(d[4 + i]);
        toAll = toAll && b == 0xFF;
        toMe = toMe && b == m_config.mac[i];
    }
    // A scan is answered when it is broadcast or addressed to us; a set-IP only when addressed to
    // us. A reply code is the request code plus kReplyOffset (16 becomes 144) and carries the
    // request's id.
    if (command == kScan && (toAll || toMe)) {
        const std::string xml = scanXml();
        return header(kScan + kReplyOffset, m_config.mac, id, xml.size()) + xml;
    }
    if (command == kSetIp && toMe)
        return configure(id, payload);
    return std::nullopt;
}

std::optional<std::string> SimScanResponder::configure(std::uint32_t id, const std::string& payload)
{
    std::string result;
    // Every set-IP gets a reply, even a refused one. Success is FALSE when there is no IPConfig
    // document or when a refusal text is configured, and nothing changes in that case.
    if (payload.find("<IPConfig") == std::string::npos) {
        result = item("Success", "FALSE") + item("Error", "no IPConfig document");
    } else if (!m_config.refuseIpConfig.empty()) {
        result = item("Success", "FALSE") + item("Error", m_config.refuseIpConfig);
    } else {
        const auto values = items(payload);
        const auto take = [&values](const char* key, std::string& field) {
            const auto it = values.find(key);
            if (it != values.end())
                field = it->second;
        };
        // Only the keys present in the request overwrite fields, and only the seven keys listed
        // here can change. Device type, versions, serial number and MAC stay as they are.
        take("IPAddress", m_config.ipAddress);
        take("IPMask", m_config.ipMask);
        take("IPGateway", m_config.ipGateway);
        take("HostPortNo", m_config.hostPort);
        take("HostModeClnEna", m_config.hostModeClientEnabled);
        take("AuxPortNo", m_config.auxPort);
        take("UserText", m_config.userText);
        // The user text is shortened after it is taken, so a long UserText is stored as its first
        // kMaxUserText characters.
        m_config.userText.resize(std::min<std::size_t>(m_config.userText.size(), kMaxUserText));
        result = item("Success", "TRUE") + item("IPConfigDuration", m_config.ipConfigDuration);
    }
    const std::string xml = "<?xml version=\"1.0\"?><IPConfigResult>" + result + "</IPConfigResult>";
    return header(kSetIp + kReplyOffset, m_config.mac, id, xml.size()) + xml;
}

} // namespace sim
