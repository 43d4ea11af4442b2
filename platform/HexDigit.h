#pragma once
// The value of one hexadecimal digit. Header only and without dependencies, so that every layer that
// reads hex (the XML reader and the GUI kit, which sit beside this folder, too) decodes it the same way.

namespace platform {

// 0..15 for '0'-'9', 'a'-'f' and 'A'-'F'; -1 for any other character, bytes >= 0x80 included.
constexpr int HexDigitValue(char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace platform
