// The version block is read back from a real ELF file (this test program carries one), and damaged
// files give an empty block instead of a wrong read.

#include "platform/ElfVersion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

DXP_VERSION_BLOCK("FileVersion\0V 5.2.7\0ProductName\0Test\0");

TEST(ElfVersionTest, ReadsTheBlockOfARealProgramAndNothingFromDamagedFiles)
{
    const auto block = platform::ReadElfVersionBlock("/proc/self/exe");
    EXPECT_EQ(block.at("FileVersion"), "V 5.2.7");
    EXPECT_EQ(block.at("ProductName"), "Test");
    EXPECT_TRUE(platform::ReadElfVersionBlock("/nonexistent").empty());
    EXPECT_TRUE(platform::ReadElfVersionBlock("/bin/sh").count("FileVersion") == 0);

    std::ifstream in("/proc/self/exe", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string path = ::testing::TempDir() + "elf_cut";
    for (const std::size_t keep : {std::size_t {0}, std::size_t {10}, std::size_t {64}, bytes.size() / 2, bytes.size() - 1}) {
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(keep));
        EXPECT_TRUE(platform::ReadElfVersionBlock(path).empty()) << keep;
    }
    std::remove(path.c_str());
}
