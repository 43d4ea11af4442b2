#pragma once
// A program's or library's version block: the ELF section ".dxp_version" holding NUL-terminated
// "key=value" entries ("FileVersion=V 5.2", ...), in place of a version resource. `readelf -p
// .dxp_version` prints one entry a line.
//
// The block is read from the file without loading it (a plug-in is judged before any of its code
// runs), so the reader treats the file as hostile: no symlink is followed, only a regular file of
// at most kMaxElfFileSize bytes, ELF64 little-endian only, every offset and count checked against
// the file, the section at most kMaxVersionSectionSize bytes, of which the first kVersionBufferSize
// are used. Anything else gives an empty block.

#include <cstddef>
#include <map>
#include <string>

namespace platform {

inline constexpr std::size_t kMaxElfFileSize = 64u * 1024 * 1024;
inline constexpr std::size_t kMaxVersionSectionSize = 64u * 1024;
// The buffer the version block is read into; entries that end beyond it are not seen.
inline constexpr std::size_t kVersionBufferSize = 3000;
inline constexpr const char* kVersionSectionName = ".dxp_version";

// Defines the section in the program or library that includes it once:
// DXP_VERSION_BLOCK("FileVersion=V 5.2\0" "ProductName=PictureDrop\0").
#define DXP_VERSION_BLOCK(entries) \
    extern "C" __attribute__((section(".dxp_version"), used)) const char dxp_version_block[] = entries

// The entries of the section, or an empty map when the file has none or cannot be read safely.
// A key given twice keeps its first value; an entry without '=' is ignored.
std::map<std::string, std::string> ReadElfVersionBlock(const std::string& path);
// The same from an open file (the fuzz target feeds a memory file); the descriptor stays open.
std::map<std::string, std::string> ReadElfVersionBlockFromFd(int fd);
// The entries of a block's bytes as the section holds them (only NUL-terminated entries count).
std::map<std::string, std::string> ParseVersionEntries(const char* data, std::size_t size);

}  // namespace platform
