#pragma once
// A hand-built ELF64 file for tests of readers that judge files without loading them: header, the
// section table (null, names, ".dxp_version") and the two sections. Fields can be changed before
// Bytes() to make damaged files.

#include <cstring>
#include <elf.h>
#include <string>
#include <utility>

struct TinyElf {
    Elf64_Ehdr header {};
    Elf64_Shdr sections[3] {};
    std::string names = std::string("\0.shstrtab\0.dxp_version\0", 25);
    std::string block;

    explicit TinyElf(std::string version) : block(std::move(version))
    {
        std::memcpy(header.e_ident, ELFMAG, SELFMAG);
        header.e_ident[EI_CLASS] = ELFCLASS64;
        header.e_ident[EI_DATA] = ELFDATA2LSB;
        header.e_ident[EI_VERSION] = EV_CURRENT;
        header.e_type = ET_DYN;
        header.e_ehsize = sizeof(Elf64_Ehdr);
        header.e_shentsize = sizeof(Elf64_Shdr);
        header.e_shoff = sizeof(Elf64_Ehdr);
        header.e_shnum = 3;
        header.e_shstrndx = 1;
        const std::uint64_t data = sizeof(Elf64_Ehdr) + sizeof(sections);
        sections[1] = {1, SHT_STRTAB, 0, 0, data, names.size(), 0, 0, 1, 0};
        sections[2] = {11, SHT_PROGBITS, SHF_ALLOC, 0, data + names.size(), block.size(), 0, 0, 1, 0};
    }
    std::string Bytes() const
    {
        std::string out(reinterpret_cast<const char*>(&header), sizeof(header));
        out.append(reinterpret_cast<const char*>(sections), sizeof(sections));
        return out + names + block;
    }
};
