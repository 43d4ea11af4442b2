/*
 * Text helpers for the parameter model: trimming, token counting, hex and decimal conversions, and
 * a 34-row control-character table. ControlTokenName and ControlTokenCode expose the table by row;
 * Token2Hex and Hex2Token search it by name or code. hexOf is shared by Ascii2Hex and Int2Hex. All
 * functions return new texts, except FileAppendExtension, which rewrites its path argument.
 */
#include "core/TextFunctions.h"

#include "platform/HexDigit.h"
#include "platform/PlatformPath.h"

#include <cstdint>

// Upper case only, so IsInHexDigitSet rejects "a", while Hex2Ascii and Hex2IntNumber accept either
// case through HexDigitValue.
const char* const g_szHexDigits = "0123456789ABCDEF";

namespace {

struct ControlToken {
    const char* name;
    const char* code;
};

// Search order: codes 00 to 1F, then 20, then 7F.
constexpr ControlToken s_aControlTokens[] = {
    {"NUL", "00"}, {"SOH", "01"}, {"STX", "02"}, {"ETX", "03"}, {"EOT", "04"}, {"ENQ", "05"}, {"ACK", "06"},
    {"BEL", "07"}, {"BS", "08"},  {"HT", "09"},  {"LF", "0A"},  {"VT", "0B"},  {"FF", "0C"},  {"CR", "0D"},
    {"SO", "0E"},  {"SI", "0F"},  {"DLE", "10"}, {"DC1", "11"}, {"DC2", "12"}, {"DC3", "13"}, {"DC4", "14"},
    {"NAC", "15"}, {"SYN", "16"}, {"ETB", "17"}, {"CAN", "18"}, {"EM", "19"},  {"SUB", "1A"}, {"ESC", "1B"},
    {"FSP", "1C"}, {"GSP", "1D"}, {"RSP", "1E"}, {"USP", "1F"}, {"SPC", "20"}, {"DEL", "7F"},
};
// The static_assert keeps ControlTokenCount and the 0..33 row range stated for callers in step
// with the table.
constexpr int s_iControlTokenCount = static_cast<int>(sizeof s_aControlTokens / sizeof s_aControlTokens[0]);
static_assert(s_iControlTokenCount == 34);

// token removes the word from the string it is called on, hence the copy.
GwString firstWord(const GwString& text)
{
    GwString copy(text);
    return copy.token(" ");
}

// Digits are produced from the lowest nibble upward and inserted at the front: 255 gives "F", then
// "FF". The do-while makes 0 give "0" and not an empty text.
GwString hexOf(uint32_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return GwString(std::move(out));
}

}  // namespace

bool IsInHexDigitSet(const GwString& character)
{
    // contains means that "" and any run of the digits in order, such as "AB", also pass.
    return GwString(g_szHexDigits).contains(character);
}

int ControlTokenCount()
{
    return s_iControlTokenCount;
}

GwString ControlTokenName(int row)
{
    return row >= 0 && row < s_iControlTokenCount ? GwString(s_aControlTokens[row].name) : GwString();
}

GwString ControlTokenCode(int row)
{
    return row >= 0 && row < s_iControlTokenCount ? GwString(s_aControlTokens[row].code) : GwString();
}

// Only blanks and tabs count here; a line feed stays.
GwString EraseLeadingWhitespace(const GwString& text)
{
    int i = 0;
    while (i < text.length() && (text.at(i) == ' ' || text.at(i) == '\t'))
        ++i;
    return text.mid(i);
}

GwString EraseTrailingWhitespace(const GwString& text)
{
    int end = text.length();
    while (end > 0 && (text.at(end - 1) == ' ' || text.at(end - 1) == '\t'))
        --end;
    return text.left(end);
}

GwString EraseLeadingZeroes(const GwString& text)
{
    int i = 0;
    while (i < text.length() && text.at(i) == '0')
        ++i;
    return text.mid(i);
}

// Each pass removes one token from the copy and adds one to the count, until the copy is empty.
int token_count(const GwString& text, const GwString& separators)
{
    GwString copy(text);
    int count = 0;
    while (!copy.isEmpty()) {
        copy.token(separators);
        ++count;
    }
    return count;
}

GwString Ascii2Hex(const GwString& text)
{
    // The cast to unsigned char makes byte 0xE4 give "E4" and not a sign-extended value.
    return hexOf(static_cast<unsigned char>(text.at(0)));
}

GwString Hex2Ascii(const GwString& hex)
{
    int i = 0;
    // Skips blanks and '\t' through '\r', as scanf does before %x.
    while (i < hex.length() && (hex.at(i) == ' ' || (hex.at(i) >= '\t' && hex.at(i) <= '\r')))
        ++i;
    if (platform::HexDigitValue(hex.at(i)) < 0)
        return {};
    unsigned lowByte = 0;
    // Only the low byte is kept, so "141" and "41" both give "A".
    for (; i < hex.length() && platform::HexDigitValue(hex.at(i)) >= 0; ++i)
        lowByte = ((lowByte << 4) | static_cast<unsigned>(platform::HexDigitValue(hex.at(i)))) & 0xFFu;
    return GwString(static_cast<char>(lowByte));
}

GwString Token2Hex(const GwString& token)
{
    const GwString word = firstWord(token);
    // A one-character word is taken as the character itself: "1" gives "31", not "01".
    if (word.length() == 1)
        return Ascii2Hex(word);
    if (word.length() == 2 || word.length() == 3) {
        for (const ControlToken& row : s_aControlTokens)
            if (word == row.name)
                return GwString(row.code);
    }
    return word;
}

GwString Hex2Token(const GwString& hex)
{
    const GwString word = firstWord(hex);
    // The comparison is on text, not on value: "20" is not greater than itself and so falls
    // through to the table, giving "SPC".
    if (word > GwString("20") && word < GwString("7F"))
        return Hex2Ascii(word);
    for (const ControlToken& row : s_aControlTokens)
        if (word == row.code)
            return GwString(row.name);
    return word;
}

int Hex2IntNumber(const GwString& hex, bool* ok)
{
    uint32_t sum = 0;
    // i walks from the last character and k is that digit's power of 16: for "1a", 10·1 + 1·16 =
    // 26.
    for (int i = hex.length() - 1, k = 0; i >= 0; --i, ++k) {
        const int digit = platform::HexDigitValue(hex.at(i));
        if (digit < 0) {
            if (ok)
                *ok = false;
            return -1;
        }
        // 16^k truncated to 32 bits: 0 from the ninth digit on.
        const uint32_t power = k < 8 ? (uint32_t{1} << (4 * k)) : 0;
        sum += static_cast<uint32_t>(digit) * power;
    }
    if (ok)
        *ok = true;
    // The cast makes sums above 0x7FFFFFFF negative: "FFFFFFFF" gives -1.
    return static_cast<int32_t>(sum);
}

GwString Hex2Int(const GwString& hex, bool* ok)
{
    return GwString::number(Hex2IntNumber(hex, ok));
}

GwString Hex2Int(const GwString& hex)
{
    return Hex2Int(hex, nullptr);
}

GwString Int2Hex(const GwString& text)
{
    // A negative toInt result becomes its 32-bit two's complement: -1 gives "FFFFFFFF".
    return hexOf(static_cast<uint32_t>(text.toInt()));
}

void FileAppendExtension(GwString& path, GwString extension)
{
    // The extension goes only onto the file name, so a dot in a folder name does not count as one.
    const std::string directory = platform::pathRemoveFileName(path.str());
    const std::string fileName = platform::pathAddExtension(platform::pathStripPath(path.str()), extension.str());
    path = GwString(platform::pathAppend(directory, fileName));
}
