#include "platform/ElfVersion.h"

#include <cstring>
#include <elf.h>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform {

namespace {

constexpr std::size_t kMaxFileSize = 512u * 1024 * 1024;
constexpr const char* kSectionName = ".dxp_version";

// Bounded reads from the file image: every access is checked once, here.
struct Image {
    std::vector<char> bytes;
    template <typename T>
    bool Read(std::uint64_t offset, T& out) const
    {
        if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
            return false;
        std::memcpy(&out, bytes.data() + offset, sizeof(T));
        return true;
    }
    bool Range(std::uint64_t offset, std::uint64_t size) const
    {
        return offset <= bytes.size() && bytes.size() - offset >= size;
    }
};

std::map<std::string, std::string> ParsePairs(const char* data, std::size_t size)
{
    std::map<std::string, std::string> pairs;
    std::vector<std::string> texts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            texts.emplace_back(data + start, i - start);
            start = i + 1;
        }
    }
    for (std::size_t i = 0; i + 1 < texts.size(); i += 2)
        if (!texts[i].empty())
            pairs[texts[i]] = texts[i + 1];
    return pairs;
}

}  // namespace

std::map<std::string, std::string> ReadElfVersionBlock(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    in.seekg(0, std::ios::end);
    const auto length = static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg()));
    if (length > kMaxFileSize)
        return {};
    in.seekg(0);
    Image image;
    image.bytes.resize(length);
    if (!in.read(image.bytes.data(), static_cast<std::streamsize>(length)))
        return {};
    Elf64_Ehdr header {};
    if (!image.Read(0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr))
        return {};
    Elf64_Shdr names {};
    if (!image.Read(header.e_shoff + std::uint64_t {header.e_shstrndx} * sizeof(Elf64_Shdr), names) ||
        !image.Range(names.sh_offset, names.sh_size))
        return {};
    for (std::uint64_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section {};
        if (!image.Read(header.e_shoff + i * sizeof(Elf64_Shdr), section))
            return {};
        if (section.sh_name >= names.sh_size)
            continue;
        const char* name = image.bytes.data() + names.sh_offset + section.sh_name;
        const std::size_t room = names.sh_size - section.sh_name;
        if (strnlen(name, room) == room || std::strcmp(name, kSectionName) != 0)
            continue;
        if (section.sh_type == SHT_NOBITS || !image.Range(section.sh_offset, section.sh_size))
            return {};
        return ParsePairs(image.bytes.data() + section.sh_offset, section.sh_size);
    }
    return {};
}

}  // namespace platform
