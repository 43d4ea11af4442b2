/*
 * Reads the key=value version block from an ELF file without loading it. ElfFile checks every read
 * against the file size, and SectionTable uses it to walk the section headers.
 * ReadElfVersionBlockFromFd checks the header, opens the table and finds the version section by
 * name. ParseVersionEntries then splits the section's leading bytes into a map. Any failed check
 * gives an empty map, never a partial one.
 */
#include "platform/ElfVersion.h"

#include "platform/UniqueFd.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Bounded reads of the file: every access is checked against the file size here, and only here.
class ElfFile {
public:
    ElfFile(int fd, std::uint64_t size) : m_fd(fd), m_size(size) {}

    bool Contains(std::uint64_t offset, std::uint64_t length) const
    {
        // The test subtracts instead of adding offset and length, so it cannot overflow: with a
        // size of 100, offset 90 and length 20 give 10 >= 20, which is false.
        return offset <= m_size && m_size - offset >= length;
    }
    bool ReadBytes(std::uint64_t offset, void* out, std::size_t length) const
    {
        if (!Contains(offset, length))
            return false;
        auto* target = static_cast<char*>(out);
        std::size_t done = 0;
        // pread may return fewer bytes than asked, so it repeats from where it stopped; a return
        // of 0, as when the file shrank, or an error ends the read as a failure.
        while (done < length) {
            const ssize_t got = ::pread(m_fd, target + done, length - done, static_cast<off_t>(offset + done));
            if (got <= 0)
                return false;
            done += static_cast<std::size_t>(got);
        }
        return true;
    }
    template <typename T>
    bool Read(std::uint64_t offset, T& out) const
    {
        return ReadBytes(offset, &out, sizeof(T));
    }

private:
    int m_fd;
    std::uint64_t m_size;
};

class SectionTable {
public:
    explicit SectionTable(const ElfFile& file) : m_file(file) {}

    // The header's counts, with the escapes for tables of 0xff00 sections and more: a section
    // count of 0 and a name index of SHN_XINDEX are kept in section 0.
    bool Open(const Elf64_Ehdr& header)
    {
        // Entries are read as Elf64_Shdr at index times that size, so any other entry size is
        // refused.
        if (header.e_shoff == 0 || header.e_shentsize != sizeof(Elf64_Shdr))
            return false;
        m_offset = header.e_shoff;
        m_count = header.e_shnum;
        m_namesIndex = header.e_shstrndx;
        if (m_count == 0 || m_namesIndex == SHN_XINDEX) {
            Elf64_Shdr first {};
            if (!m_file.Read(m_offset, first))
                return false;
            if (m_count == 0)
                m_count = first.sh_size;
            if (m_namesIndex == SHN_XINDEX)
                m_namesIndex = first.sh_link;
        }
        // The whole table must lie in the file; that also bounds the loop over it.
        if (m_count == 0 || m_count > kMaxElfFileSize / sizeof(Elf64_Shdr) ||
            !m_file.Contains(m_offset, m_count * sizeof(Elf64_Shdr)) || m_namesIndex >= m_count)
            return false;
        // Section names are read only from this table, so it must be a string table that lies
        // inside the file.
        return At(m_namesIndex, m_names) && m_names.sh_type == SHT_STRTAB &&
               m_file.Contains(m_names.sh_offset, m_names.sh_size);
    }

    std::uint64_t Count() const { return m_count; }
    bool At(std::uint64_t index, Elf64_Shdr& out) const
    {
        return index < m_count && m_file.Read(m_offset + index * sizeof(Elf64_Shdr), out);
    }
    // Whether the section's name is exactly the given one (its NUL inside the names table).
    bool HasName(const Elf64_Shdr& section, const char* wanted) const
    {
        // The length includes the NUL, so a name that only starts with the wanted one does not
        // match: ".dxp_version" compares 13 bytes.
        const std::size_t length = std::strlen(wanted) + 1;
        if (section.sh_name >= m_names.sh_size || m_names.sh_size - section.sh_name < length)
            return false;
        std::vector<char> name(length);
        return m_file.ReadBytes(m_names.sh_offset + section.sh_name, name.data(), length) &&
               std::memcmp(name.data(), wanted, length) == 0;
    }

private:
    const ElfFile& m_file;
    std::uint64_t m_offset = 0;
    std::uint64_t m_count = 0;
    std::uint64_t m_namesIndex = 0;
    Elf64_Shdr m_names {};
};

bool IsLittleEndianElf64(const Elf64_Ehdr& header)
{
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == ELFCLASS64 &&
           header.e_ident[EI_DATA] == ELFDATA2LSB;
}

}  // namespace

std::map<std::string, std::string> ParseVersionEntries(const char* data, std::size_t size)
{
    std::map<std::string, std::string> entries;
    std::size_t start = 0;
    // Each NUL ends an entry that began at start; bytes after the last NUL form no entry.
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != '\0')
            continue;
        const std::string_view entry(data + start, i - start);
        start = i + 1;
        const auto equals = entry.find('=');
        // An entry without '=' or with an empty key is skipped; the key ends at the first '=', so
        // "k=a=b" gives k the value "a=b".
        if (equals == std::string_view::npos || equals == 0)
            continue;
        // emplace leaves an existing key alone, so a repeated key keeps its first value.
        entries.emplace(std::string(entry.substr(0, equals)), std::string(entry.substr(equals + 1)));
    }
    return entries;
}

std::map<std::string, std::string> ReadElfVersionBlockFromFd(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<std::uint64_t>(info.st_size) > kMaxElfFileSize)
        return {};
    const ElfFile file(fd, static_cast<std::uint64_t>(info.st_size));
    Elf64_Ehdr header {};
    if (!file.Read(0, header) || !IsLittleEndianElf64(header))
        return {};
    SectionTable sections(file);
    if (!sections.Open(header))
        return {};
    // Index 0 is the reserved null section of ELF, which Open has already read for the escapes.
    for (std::uint64_t i = 1; i < sections.Count(); ++i) {
        Elf64_Shdr section {};
        if (!sections.At(i, section))
            return {};
        if (!sections.HasName(section, kVersionSectionName))
            continue;
        // A section with the right name but another type, too large a size or a place outside the
        // file ends the search with an empty map instead of trying later sections.
        if (section.sh_type != SHT_PROGBITS || section.sh_size > kMaxVersionSectionSize ||
            !file.Contains(section.sh_offset, section.sh_size))
            return {};
        // Only the first kVersionBufferSize bytes are parsed: of a 5000-byte section 3000 are
        // read, and an entry that runs past byte 3000 lacks its NUL and is dropped.
        std::vector<char> buffer(std::min<std::uint64_t>(section.sh_size, kVersionBufferSize));
        if (!file.ReadBytes(section.sh_offset, buffer.data(), buffer.size()))
            return {};
        return ParseVersionEntries(buffer.data(), buffer.size());
    }
    return {};
}

std::map<std::string, std::string> ReadElfVersionBlock(const std::string& path)
{
    // O_NONBLOCK: a FIFO put in place of a file must not hang the open; it fails the regular-file test.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    // With O_NOFOLLOW the open fails when the path's last component is a symlink.
    if (!fd.IsValid())
        return {};
    return ReadElfVersionBlockFromFd(fd.Get());
}

}  // namespace platform
