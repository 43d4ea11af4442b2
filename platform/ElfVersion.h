#pragma once
// A program's or library's version block: the ELF section ".dxp_version" holding pairs of
// NUL-terminated texts, key then value ("FileVersion", "V 5.2", ...), in place of a version resource.
// Reading checks every offset against the file, so a damaged or hostile file gives an empty block.

#include <map>
#include <string>

namespace platform {

// Defines the section in the program that includes it once: DXP_VERSION_BLOCK("FileVersion\0V 5.2\0").
#define DXP_VERSION_BLOCK(pairs) \
    extern "C" __attribute__((section(".dxp_version"), used)) const char dxp_version_block[] = pairs

// The pairs of the section, or an empty map when the file has none or cannot be read.
std::map<std::string, std::string> ReadElfVersionBlock(const std::string& path);

}  // namespace platform
