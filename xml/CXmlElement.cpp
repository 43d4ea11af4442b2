/*
 * Decodes XML character references and parses an element's attribute text into name and value
 * pairs. DecodeEntities replaces the five named entities and decimal or hex references from 1 to
 * 0xFF; any other '&' is kept as it is. FillAttributes splits the text at spaces and '=', decodes
 * each value and appends the pairs up to kMaxAttributes. FindAttribute and GetValue return the
 * first attribute whose name matches exactly, and Clear resets every member, including the parent
 * link.
 */
#include "xml/CXmlElement.h"

#include "xml/KitbagLimits.h"
#include "platform/HexDigit.h"

#include <array>
#include <string_view>

namespace kitbag {

namespace {

struct NamedEntity {
    std::string_view name;
    char character;
};

constexpr std::array<NamedEntity, 5> kEntities{{
    {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''},
}};

constexpr std::size_t kLongestReference = 8; // "&#x000FF;" minus its "&": longer is not one of ours

// The character a reference body ("amp", "#38", "#x26") stands for; -1 when it is none of ours.
int ReferenceValue(std::string_view body)
{
    for (const NamedEntity& e : kEntities)
        if (body == e.name)
            return static_cast<unsigned char>(e.character);
    // A reference that is not named must start with '#' and have at least one character after it.
    if (body.size() < 2 || body[0] != '#')
        return -1;
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty())
        return -1;
    int value = 0;
    for (char c : digits) {
        const int d = hex ? platform::HexDigitValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (d < 0)
            return -1;
        value = value * (hex ? 16 : 10) + d;
        // The check after each digit keeps long digit strings from overflowing. For example, #256
        // gives -1 once the third digit takes the value to 256.
        if (value > 0xFF)
            return -1;
    }
    // A reference to character 0 is not decoded.
    return value == 0 ? -1 : value;
}

} // namespace

std::string DecodeEntities(const std::string& text)
{
    // Text without '&' is returned whole, with no scan.
    if (text.find('&') == std::string::npos)
        return text;
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, amp - i);
        const std::size_t semicolon = text.find(';', amp + 1);
        int value = -1;
        // The ';' found may belong to later text, so the length limit bounds the body. In "a & b;
        // c", the body " b" is no reference, and the '&' stays.
        if (semicolon != std::string::npos && semicolon - amp - 1 <= kLongestReference)
            value = ReferenceValue(std::string_view(text).substr(amp + 1, semicolon - amp - 1));
        if (value < 0) {
            out += '&';
            // Only the '&' is consumed and the scan resumes right after it, so "&&amp;" becomes
            // "&&".
            i = amp + 1;
        } else {
            // For example, &#9; gives a space.
            out += value < 0x20 ? ' ' : static_cast<char>(value);  // control characters read as blanks
            i = semicolon + 1;
        }
    }
    return out;
}

namespace {

bool IsBlank(char c)
{
    // Only the space counts as blank, so tabs and line breaks stay inside names and values.
    return c == ' ';
}

std::size_t SkipBlanks(const std::string& text, std::size_t i)
{
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return i;
}

} // namespace

const std::string* CXmlElement::FindAttribute(const std::string& attribute) const
{
    for (const CXmlAttribute& a : m_aAttributes)
        if (a.Name() == attribute)
            return &a.ValueRef();
    return nullptr;
}

std::string CXmlElement::GetValue(const std::string& attribute) const
{
    const std::string* value = FindAttribute(attribute);
    return value ? *value : std::string();
}

bool CXmlElement::FillAttributes(const std::string& text)
{
    std::size_t i = SkipBlanks(text, 0);
    while (i < text.size()) {
        const std::size_t nameStart = i;
        while (i < text.size() && !IsBlank(text[i]) && text[i] != '=')
            ++i;
        std::string name = text.substr(nameStart, i - nameStart);
        i = SkipBlanks(text, i);
        // The loop restarts at the next word, so in "a b=1" the bare a is dropped and b gets 1.
        if (i >= text.size() || text[i] != '=')
            continue;  // a name without a value is no attribute
        i = SkipBlanks(text, i + 1);
        std::string value;
        if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
            const std::size_t close = text.find(text[i], i + 1);
            // An unclosed quote takes the rest of the text as its value.
            const std::size_t end = close == std::string::npos ? text.size() : close;
            value = text.substr(i + 1, end - i - 1);
            i = close == std::string::npos ? text.size() : close + 1;
        } else {
            const std::size_t valueStart = i;
            while (i < text.size() && !IsBlank(text[i]))
                ++i;
            value = text.substr(valueStart, i - valueStart);
        }
        i = SkipBlanks(text, i);
        // Text such as "=x" has an empty name, so its value is read and then dropped.
        if (name.empty())
            continue;
        // Past the limit, the result is false, and the attributes already added are kept.
        if (m_aAttributes.size() >= static_cast<std::size_t>(kitbag::kMaxAttributes))
            return false;
        // Only the value is decoded; the name is stored as read.
        m_aAttributes.emplace_back(std::move(name), kitbag::DecodeEntities(value));
    }
    return true;
}

void CXmlElement::Clear()
{
    m_sName.clear();
    m_sAttributeText.clear();
    m_sValue.clear();
    m_aChildren.clear();
    m_aAttributes.clear();
    m_pParent = nullptr;
    m_nCursor = 0;
    m_sSearchTag.clear();
    m_bValueSet = false;
}

} // namespace kitbag
