/*
 * Opens a system libm by its full path through platform::LoadedModule, resolves one symbol it has
 * and names it lacks, and checks that relative, missing and empty paths are refused with an error
 * text.
 */
#include "platform/ModuleLoader.h"
#include "platform/testing/MissingPeer.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A system library that every machine with a C library has.
std::string SystemLibrary()
{
    // Covers the multiarch folders of x86-64 and aarch64. With none present the path is empty, and
    // the test skips or, under CI, fails.
    for (const char* candidate : {"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6",
                                  "/lib/aarch64-linux-gnu/libm.so.6", "/usr/lib/aarch64-linux-gnu/libm.so.6"})
        if (QFileInfo::exists(candidate))
            return candidate;
    return {};
}

}  // namespace

TEST(ModuleLoader, LoadsByExactPathAndResolvesSymbols)
{
    const std::string path = SystemLibrary();
    if (path.empty())
        DXP_MISSING_PEER("no libm found");
    std::string error;
    auto module = platform::LoadedModule::open(path, &error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_NE(module->symbol("cos"), nullptr);
    // Names the library lacks give a null symbol and an empty text rather than an error.
    EXPECT_EQ(module->symbol("IsADXPScannerDLL"), nullptr);
    EXPECT_EQ(module->textOf("NoSuchVersionFunction"), "");
}

TEST(ModuleLoader, RefusesRelativeAndMissingFiles)
{
    std::string error;
    EXPECT_EQ(platform::LoadedModule::open("libm.so.6", &error), nullptr);
    EXPECT_NE(error.find("absolute"), std::string::npos);
    EXPECT_EQ(platform::LoadedModule::open("/nonexistent/plugin.so", &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(platform::LoadedModule::open("", &error), nullptr);
}
