/*
 * Parses a port parameter text of baud rate, parity letter, byte size and stop bits, separated by
 * commas, into LineSettings. A cursor reader takes one field at a time and refuses the text at the
 * first field it cannot read; the letter and the stop digit are mapped only once all four fields
 * have been read. Range checks on the baud rate and byte size are left to open.
 */
#include "portserver/core/PortParams.h"

#include <cstdint>
#include <limits>

namespace fanlink {

namespace {

// A cursor over the text; every access is checked against its end.
class ParamReader {
public:
    explicit ParamReader(std::string_view text) : m_text(text) {}

    void skipBlanks()
    {
        while (m_pos < m_text.size() && isBlank(m_text[m_pos]))
            ++m_pos;
    }
    bool literal(char c)
    {
        if (m_pos >= m_text.size() || m_text[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }
    std::optional<char> anyChar()
    {
        if (m_pos >= m_text.size())
            return std::nullopt;
        return m_text[m_pos++];
    }
    // Optional sign and at least one digit; a value beyond 32 bits counts as unreadable.
    std::optional<std::int32_t> decimal()
    {
        skipBlanks();
        bool negative = false;
        if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
            negative = m_text[m_pos++] == '-';
        std::int64_t value = 0;
        const size_t first = m_pos;
        while (m_pos < m_text.size() && isDigit(m_text[m_pos])) {
            value = value * 10 + (m_text[m_pos++] - '0');
            // Checked after each digit, so the 64-bit sum never grows more than one digit past the
            // 32-bit range.
            if (value > std::numeric_limits<std::int32_t>::max())
                return std::nullopt;
        }
        if (m_pos == first)
            return std::nullopt;
        return static_cast<std::int32_t>(negative ? -value : value);
    }
    // Exactly one digit after optional blanks (a field one character wide).
    std::optional<int> singleDigit()
    {
        skipBlanks();
        if (m_pos >= m_text.size() || !isDigit(m_text[m_pos]))
            return std::nullopt;
        return m_text[m_pos++] - '0';
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    // Blanks are the space and the ASCII controls from tab through carriage return.
    static bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    std::string_view m_text;
    size_t m_pos = 0;
};

std::optional<DXPPARITY> parityFromLetter(char letter)
{
    switch (letter) {
    case 'N': case 'n': return dxpParityNo;
    case 'O': case 'o': return dxpParityOdd;
    case 'E': case 'e': return dxpParityEven;
    case 'S': case 's': return dxpParitySpace;
    case 'M': case 'm': return dxpParityMark;
    default: return std::nullopt;
    }
}

// One and a half stop bits cannot be written as one digit.
std::optional<DXPSTOPBITS> stopBitsFromDigit(int digit)
{
    if (digit == 1)
        return dxpStopBits_1;
    if (digit == 2)
        return dxpStopBits_2;
    return std::nullopt;
}

}  // namespace

std::optional<LineSettings> parsePortParams(std::string_view text)
{
    ParamReader reader(text);
    const auto baud = reader.decimal();
    if (!baud || !reader.literal(','))
        return std::nullopt;
    // The letter is taken as it stands, with no blanks skipped, so "9600, E,8,1" reads a space as
    // the parity and is refused; blanks may stand before the numbers only, never before a comma.
    const auto letter = reader.anyChar();
    if (!letter || !reader.literal(','))
        return std::nullopt;
    // A two-digit byte size such as 10 leaves the 0 where a comma is required, so the text is
    // refused.
    const auto byteSize = reader.singleDigit();
    if (!byteSize || !reader.literal(','))
        return std::nullopt;
    // For example "9600,E,8,1" gives baud 9600, even parity, byte size 8 and one stop bit.
    const auto stopDigit = reader.singleDigit();
    if (!stopDigit)
        return std::nullopt;

    const auto parity = parityFromLetter(*letter);
    const auto stopBits = stopBitsFromDigit(*stopDigit);
    if (!parity || !stopBits)
        return std::nullopt;
    return LineSettings{*baud, *parity, static_cast<std::int16_t>(*byteSize), *stopBits};
}

}  // namespace fanlink
