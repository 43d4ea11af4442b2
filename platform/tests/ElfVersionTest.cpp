// The version block is read back from a real ELF file (this test program carries one) and from
// small hand-built files, and every damaged or refused file gives an empty block, never a wrong read.

#include "platform/ElfVersion.h"
#include "platform/tests/TinyElf.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

// Two entries here are meant to be dropped: the second FileVersion, because the first key wins,
// and the entry without '='. The first test therefore expects exactly two keys.
DXP_VERSION_BLOCK("FileVersion=V 5.2.7\0ProductName=Test\0FileVersion=second\0no-equals\0");

namespace {

// /proc/self/exe is itself a symbolic link, and the last test shows that a link gives an empty
// block. Resolving it first hands the reader the real file's own name.
std::string SelfPath()
{
    return std::filesystem::canonical("/proc/self/exe").string();
}

// Truncates, because the cases reuse the same file names and each must see only its own bytes.
// Returns the path written.
std::string WriteFile(const std::string& name, const std::string& bytes)
{
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace

TEST(ElfVersionTest, ReadsTheBlockOfARealProgramFirstKeyWinning)
{
    const auto block = platform::ReadElfVersionBlock(SelfPath());
    EXPECT_EQ(block.at("FileVersion"), "V 5.2.7");
    EXPECT_EQ(block.at("ProductName"), "Test");
    EXPECT_EQ(block.size(), 2u);
    EXPECT_TRUE(platform::ReadElfVersionBlock("/nonexistent").empty());
    // Neither a missing path nor a program without the block is an error: both give an empty map.
    EXPECT_TRUE(platform::ReadElfVersionBlock("/bin/sh").empty());
}

TEST(ElfVersionTest, HandBuiltFilesAndTheirDamage)
{
    // The length is given so that the NULs inside stay part of the string: "FileVersion=V 5.2" and
    // its NUL are 18 bytes, "ProductName=X" and its NUL 14, 32 in all.
    const std::string good("FileVersion=V 5.2\0ProductName=X\0", 32);
    struct Case {
        const char* name;
        std::function<void(TinyElf&)> change;
        const char* fileVersion;  // null: an empty block
    } cases[] = {
        {"as built", [](TinyElf&) {}, "V 5.2"},
        {"section count and name index in section 0",
         [](TinyElf& e) { e.header.e_shnum = 0; e.header.e_shstrndx = SHN_XINDEX;
                          // With e_shnum 0 and e_shstrndx SHN_XINDEX, ELF moves the section count
                          // into section 0's sh_size and the names index into its sh_link. Setting
                          // them to 3 and 1 describes the same file, so it still reads.
                          e.sections[0].sh_size = 3; e.sections[0].sh_link = 1; }, "V 5.2"},
        {"name index escape pointing past the table",
         [](TinyElf& e) { e.header.e_shstrndx = SHN_XINDEX; e.sections[0].sh_link = 7; }, nullptr},
        {"huge escaped section count", [](TinyElf& e) { e.header.e_shnum = 0; e.sections[0].sh_size = ~0ull; }, nullptr},
        {"big-endian", [](TinyElf& e) { e.header.e_ident[EI_DATA] = ELFDATA2MSB; }, nullptr},
        {"ELF32", [](TinyElf& e) { e.header.e_ident[EI_CLASS] = ELFCLASS32; }, nullptr},
        {"bad magic", [](TinyElf& e) { e.header.e_ident[1] = 'X'; }, nullptr},
        {"odd entry size", [](TinyElf& e) { e.header.e_shentsize = 40; }, nullptr},
        {"table past the end", [](TinyElf& e) { e.header.e_shoff = ~0ull - 8; }, nullptr},
        {"names past the end", [](TinyElf& e) { e.sections[1].sh_offset = 1u << 30; }, nullptr},
        {"name offset past the names", [](TinyElf& e) { e.sections[2].sh_name = 24; }, nullptr},
        {"section past the end", [](TinyElf& e) { e.sections[2].sh_size = 1u << 20; }, nullptr},
        {"section offset wraps", [](TinyElf& e) { e.sections[2].sh_offset = ~0ull; }, nullptr},
        {"no bits", [](TinyElf& e) { e.sections[2].sh_type = SHT_NOBITS; }, nullptr},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh file, so the changes never add up.
        TinyElf elf(good);
        c.change(elf);
        const auto block = platform::ReadElfVersionBlock(WriteFile("tiny.so", elf.Bytes()));
        // A missing key shows as "-", so the failure prints instead of at() throwing.
        if (c.fileVersion)
            EXPECT_EQ(block.count("FileVersion") ? block.at("FileVersion") : "-", c.fileVersion) << c.name;
        else
            EXPECT_TRUE(block.empty()) << c.name;
    }
    const std::string bytes = TinyElf(good).Bytes();
    // Cuts the file after 0, 7, 14, … bytes, up to but short of its full length. Every cut must
    // read as empty.
    for (std::size_t keep = 0; keep < bytes.size(); keep += 7)
        EXPECT_TRUE(platform::ReadElfVersionBlock(WriteFile("cut.so", bytes.substr(0, keep))).empty()) << keep;
}

TEST(ElfVersionTest, SizeLimitsOfTheSectionAndTheBuffer)
{
    // An entry that ends past the first 3000 bytes is not seen; one that ends inside is.
    const std::string filler = "Pad=" + std::string(2980, 'p') + '\0';
    // "Pad=", 2980 bytes and a NUL end at byte 2985, inside the limit. The 18-byte FileVersion
    // entry then ends at 3003, past it.
    auto block = platform::ReadElfVersionBlock(WriteFile("late.so", TinyElf(filler + std::string("FileVersion=V 5.2\0", 18)).Bytes()));
    EXPECT_EQ(block.count("FileVersion"), 0u);
    EXPECT_EQ(block.count("Pad"), 1u);
    // A section of 4 + 65532 = 65536 bytes is still read. One byte more, in the next case, and the
    // whole block is refused.
    block = platform::ReadElfVersionBlock(WriteFile("limit.so", TinyElf(std::string("A=1\0", 4) + std::string(64 * 1024 - 4, 'x')).Bytes()));
    EXPECT_EQ(block.at("A"), "1");
    block = platform::ReadElfVersionBlock(WriteFile("over.so", TinyElf(std::string("A=1\0", 4) + std::string(64 * 1024 - 3, 'x')).Bytes()));
    EXPECT_TRUE(block.empty());
}

TEST(ElfVersionTest, OnlyRegularFilesByTheirOwnName)
{
    const std::string dir = ::testing::TempDir() + "elfkinds/";
    // Clears what an earlier run left, so create_symlink does not fail on an existing name.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The link points at a program that does carry a block. Only the link is refused.
    std::filesystem::create_symlink(SelfPath(), dir + "link");
    EXPECT_TRUE(platform::ReadElfVersionBlock(dir + "link").empty());
    ASSERT_EQ(::mkfifo((dir + "fifo").c_str(), 0600), 0);
    EXPECT_TRUE(platform::ReadElfVersionBlock(dir + "fifo").empty());  // returns at once, no writer needed
    EXPECT_TRUE(platform::ReadElfVersionBlock(dir).empty());
    // resize_file pads with zeros to one byte over kMaxElfFileSize, so only the size refuses this
    // file.
    std::filesystem::resize_file(WriteFile("elfkinds/big", TinyElf("FileVersion=V 5.2").Bytes()), platform::kMaxElfFileSize + 1);
    EXPECT_TRUE(platform::ReadElfVersionBlock(dir + "big").empty());
    std::filesystem::remove_all(dir);
}
