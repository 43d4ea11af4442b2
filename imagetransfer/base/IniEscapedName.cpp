#include "imagetransfer/base/IniEscapedName.h"

#include "imagetransfer/base/IniFile.h"
#include "platform/HexDigit.h"

namespace {

constexpr char kEscape = '%';

// A byte the reader takes as damage (control bytes other than the tab) or as the end of the name.
bool BreaksLine(unsigned char byte)
{
    return (byte < 0x20 && byte != '\t') || byte == 0x7f || byte == '=';
}

// A first non-blank that makes the line a comment or a section line.
bool OpensOtherLine(char c)
{
    return c == ';' || c == '#' || c == '[';
}

bool NeedsEscape(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7f || byte == '=' || byte == kEscape || OpensOtherLine(static_cast<char>(byte));
}

}  // namespace

namespace iniescapedname {

bool ReadsBackAsWritten(std::string_view name)
{
    for (char c : name)
        if (BreaksLine(static_cast<unsigned char>(c)))
            return false;
    for (char c : name)
        if (!CIniFile::IsBlank(c))
            return !OpensOtherLine(c);
    return !name.empty();  // blanks alone: the reader keeps them as the name
}

std::string Escape(std::string_view name)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string stored;
    stored.reserve(name.size());
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsEscape(byte)) {
            stored.push_back(kEscape);
            stored.push_back(kHex[byte >> 4]);
            stored.push_back(kHex[byte & 0x0f]);
        } else {
            stored.push_back(c);
        }
    }
    return stored;
}

std::string Unescape(std::string_view stored)
{
    std::string name;
    name.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const int high = stored[i] == kEscape && i + 2 < stored.size() ? platform::HexDigitValue(stored[i + 1]) : -1;
        const int low = high >= 0 ? platform::HexDigitValue(stored[i + 2]) : -1;
        if (low < 0) {
            name.push_back(stored[i]);
            continue;
        }
        name.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return name;
}

}  // namespace iniescapedname
