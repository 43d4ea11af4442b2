/*
 * Turns the attribute text of diagnostic XML elements into record fields. FindAttribute locates a
 * quoted value after a key. ToInt, ToUnsigned32, ReadPosition and ReadColour convert that value
 * into clamped numbers, position lists and packed colours. Each record's ParseAttributes pulls its
 * own keys through the Read helpers, and an absent key leaves its field as it was. CopyForPage
 * duplicates a symbol or parcel with its identifying fields emptied, and Clear empties the data
 * and camera records.
 */
#include "imagetransfer/viewer/DiagRecords.h"

#include "imagetransfer/viewer/DiagXml.h"

#include <climits>
#include <cstdlib>

namespace diagxml {

namespace {

// The same six characters isspace accepts in the C locale, tested directly so the current locale
// has no effect.
bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The 99 marks a character that is no digit or letter, so it fails every base up to 36. A digit
// too large for the base also gives -1, e.g. '9' in base 8.
int DigitValue(char c, int base)
{
    int value = 99;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'z')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

}  // namespace

// ASCII-only folding: lowercase letters are shifted to uppercase by 32, and bytes outside a–z
// compare unchanged.
bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if ((x >= 'a' && x <= 'z' ? x - 32 : x) != (y >= 'a' && y <= 'z' ? y - 32 : y))
            return false;
    }
    return true;
}

// Finds the first occurrence of key anywhere in text. A key without a trailing '=' has one more
// character skipped, the one expected to be '='. nullopt means the key is absent, and an empty
// view means no quoted pair follows it. Example: text name="a" with key "name" gives at 0, from 5,
// open 5, close 7, and the result "a".
std::optional<std::string_view> FindAttribute(std::string_view text, std::string_view key)
{
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::size_t from = at + key.size();
    if (key.empty() || key.back() != '=')
        ++from;
    if (from >= text.size())
        return std::string_view{};
    const std::size_t open = text.find('"', from);
    if (open == std::string_view::npos)
        return std::string_view{};
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos)
        return std::string_view{};
    return text.substr(open + 1, close - open - 1);
}

// Reads optional leading space, a sign and decimal digits, and stops at the first other character,
// so "12abc" gives 12 and "" gives 0. The magnitude is capped at INT_MAX+1 so a negative value can
// reach INT_MIN, while a positive one is clamped to INT_MAX.
std::int32_t ToInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > std::int64_t{INT_MAX} + 1)
            value = std::int64_t{INT_MAX} + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<std::int32_t>(value);
}

// Uses strtoul-like prefixes: "0x" selects hex only when a hex digit follows, and a leading 0
// selects octal, so "08" stops at '8' and gives 0. Overflow gives UINT32_MAX even with a minus
// sign. Otherwise a minus negates modulo 2^32, so "-1" gives 4294967295.
std::uint32_t ToUnsigned32(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        i + 2 < text.size() && DigitValue(text[i + 2], 16) >= 0) {
        base = 16;
        i += 2;
    } else if (i < text.size() && text[i] == '0') {
        base = 8;
    }
    std::uint64_t value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0)
            break;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (value > UINT32_MAX) {
            overflow = true;
            value = UINT32_MAX;
        }
    }
    if (overflow)
        return UINT32_MAX;
    const auto result = static_cast<std::uint32_t>(value);
    return negative ? static_cast<std::uint32_t>(0u - result) : result;
}

// Splits at single spaces, so "10  INF" with count 3 yields the fields "10", "" and "INF", which
// read as 10, 0 and kInfinity. Slots past the returned count are left untouched.
std::size_t ReadPosition(std::string_view value, std::int32_t* out, std::size_t count)
{
    value = TrimXmlSpace(value);
    std::size_t filled = 0;
    std::size_t start = 0;
    while (filled < count) {
        const std::size_t space = value.find(' ', start);
        const std::string_view field = value.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start);
        out[filled++] = EqualsNoCase(field, "INF") ? kInfinity : ToInt(field);
        if (space == std::string_view::npos)
            break;
        start = space + 1;
    }
    return filled;
}

// Red goes in the low byte and blue in bits 16–23, and each part is masked to 8 bits, so 256
// becomes 0. Example: "255 128 0" gives 0x0080FF, and missing parts stay 0.
std::uint32_t ReadColour(std::string_view value)
{
    std::int32_t rgb[3] = {0, 0, 0};
    ReadPosition(value, rgb, 3);
    return (static_cast<std::uint32_t>(rgb[0]) & 0xFF) | ((static_cast<std::uint32_t>(rgb[1]) & 0xFF) << 8) |
           ((static_cast<std::uint32_t>(rgb[2]) & 0xFF) << 16);
}

// Unlike ReadPosition, runs of spaces are skipped rather than read as empty fields, and INF is not
// recognised.
std::size_t ReadNumberList(std::string_view text, std::int32_t* out, std::size_t count)
{
    std::size_t filled = 0;
    std::size_t i = 0;
    while (filled < count) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i >= text.size())
            break;
        const std::size_t end = std::min(text.find(' ', i), text.size());
        out[filled++] = ToInt(text.substr(i, end - i));
        i = end;
    }
    return filled;
}

// An empty quoted value still overwrites the field when the key is present.
void ReadString(std::string_view text, std::string_view key, std::string& field)
{
    if (const auto value = FindAttribute(text, key))
        field.assign(*value);
}

// Only a non-empty value replaces the field, so the field keeps its default when the attribute is
// empty.
void ReadInt(std::string_view text, std::string_view key, std::int32_t& field)
{
    if (const auto value = FindAttribute(text, key); value && !value->empty())
        field = ToInt(*value);
}

void ReadPositionAttribute(std::string_view text, std::int32_t* out, std::size_t count)
{
    // The key ends in '=', so FindAttribute skips no extra character.
    if (const auto value = FindAttribute(text, "pos="); value && !value->empty())
        ReadPosition(*value, out, count);
}

void ReadColourAttribute(std::string_view text, std::uint32_t& field)
{
    if (const auto value = FindAttribute(text, "color="); value && !value->empty())
        field = ReadColour(*value);
}

}  // namespace diagxml

using namespace diagxml;

// Every ParseAttributes here returns true, whatever the text holds.
bool CDiagPrimitive::ParseAttributes(std::string_view text)
{
    ReadString(text, "name", m_sName);
    ReadColourAttribute(text, m_nColour);
    ReadPositionAttribute(text, Coordinates(), CoordinateCount());
    return true;
}

bool CDiagText::ParseAttributes(std::string_view text)
{
    CDiagPrimitive::ParseAttributes(text);
    ReadString(text, "string", m_sString);
    ReadInt(text, "fontsize", m_nFontSize);
    return true;
}

// Splits at the two characters backslash and n, not at a newline character. "a\\nb" gives "a" and
// "b", and a trailing separator adds no empty last line. An empty string gives no lines at all.
std::vector<std::string> CDiagText::GetLines() const
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < m_sString.size()) {
        const std::size_t separator = m_sString.find("\\n", start);
        if (separator == std::string::npos) {
            lines.push_back(m_sString.substr(start));
            break;
        }
        lines.push_back(m_sString.substr(start, separator - start));
        start = separator + 2;
    }
    return lines;
}

bool CDiagGrade::ParseAttributes(std::string_view text)
{
    ReadString(text, "value", m_sValue);
    ReadString(text, "grade", m_sGrade);
    ReadString(text, "desc", m_sDesc);
    ReadColourAttribute(text, m_nColour);
    return true;
}

// The tags of the symbol and of its four sub-records are fixed here, so every symbol carries them
// from construction.
CDiagSymbol::CDiagSymbol()
{
    m_sTag = "symbol";
    m_info.m_sTag = "symbolinfo";
    m_verifier.m_sTag = "verifier";
    m_ecc.m_sTag = "eccinfo";
    m_module.m_sTag = "moduleinfo";
}

bool CDiagSymbol::ParseAttributes(std::string_view text)
{
    ReadString(text, "type", m_sType);
    ReadPositionAttribute(text, m_pos.data(), m_pos.size());
    ReadString(text, "index", m_sIndex);
    return true;
}

// Copies the whole symbol, sub-records included, then blanks its tag, name and index and sets its
// colour to 0.
std::unique_ptr<CDiagSymbol> CDiagSymbol::CopyForPage() const
{
    auto copy = std::make_unique<CDiagSymbol>(*this);
    copy->m_sTag.clear();
    copy->m_sName.clear();
    copy->m_sIndex.clear();
    copy->m_nColour = 0;
    return copy;
}

bool CDiagParcel::ParseAttributes(std::string_view text)
{
    ReadPositionAttribute(text, m_pos.data(), m_pos.size());
    ReadString(text, "objectid", m_sObjectId);
    return true;
}

// Starts from a fresh parcel and copies only the fields listed, leaving the rest at the defaults
// the new object has.
std::unique_ptr<CDiagParcel> CDiagParcel::CopyForPage() const
{
    auto copy = std::make_unique<CDiagParcel>();
    copy->m_sTag.clear();
    copy->m_pos = m_pos;
    copy->m_sObjectId = m_sObjectId;
    copy->m_sLength = m_sLength;
    copy->m_sWidth = m_sWidth;
    copy->m_sHeight = m_sHeight;
    copy->m_sDimensionUnit = m_sDimensionUnit;
    copy->m_sVolume = m_sVolume;
    copy->m_sVolumeUnit = m_sVolumeUnit;
    return copy;
}

bool CDiagImageInfo::ParseAttributes(std::string_view text)
{
    ReadString(text, "type", m_sType);
    return true;
}

bool CDiagData::ParseAttributes(std::string_view text)
{
    ReadString(text, "objectid", m_sObjectId);
    return true;
}

void CDiagData::Clear()
{
    m_sObjectId.clear();
    m_sTrayIndex.clear();
    m_sQualityJpeg.clear();
    m_sScaleBmp.clear();
    m_parcels.clear();
    m_symbols.clear();
    m_imageInfos.clear();
}

bool CDiagCamera::ParseAttributes(std::string_view text)
{
    ReadString(text, "name", m_sCameraName);
    ReadString(text, "company", m_sCompany);
    ReadString(text, "device", m_sDevice);
    return true;
}

// Clearing the camera also clears the nested data record, with its parcels, symbols and image
// infos.
void CDiagCamera::Clear()
{
    m_sCameraName.clear();
    m_sCompany.clear();
    m_sDevice.clear();
    m_data.Clear();
}
