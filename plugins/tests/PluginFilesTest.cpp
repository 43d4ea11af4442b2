// Each built family plug-in as the binutils and Python see it: its version block, the marker it
// exports and answers with, and the one library it needs.
#include "platform/testing/TestPaths.h"
#include "readerbasis/tests/OutsideTools.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

using outsidetools::RunTool;

namespace {

// One built plug-in: the file name on disk, and the family its version block names. The two need
// not match in case or digits, as with Dxp725.so for family DXP72x.
struct PluginFile {
    const char* file;
    const char* family;
};

const PluginFile kFiles[] = {{"DXP705.so", "DXP705"}, {"Dxp77x.so", "DXP77x"}, {"MPT12x.so", "MPT12x"},
                             {"MPT17x.so", "MPT17x"}, {"Dxp725.so", "DXP72x"}, {"Dxp76x.so", "DXP76x"},
                             {"DXP73x.so", "DXP73x"}, {"Dxp78x.so", "DXP78x"}};

// Builds the plug-in's path from RB_PLUGIN_DIR and its file name.
QString PathOf(const PluginFile& p)
{
    return QString(testpaths::Join(RB_PLUGIN_DIR, "/")) + p.file;
}

}  // namespace

TEST(PluginFilesTest, VersionBlocksNameTheProductAndTheFamily)
{
    for (const PluginFile& p : kFiles) {
        SCOPED_TRACE(p.file);
        // Each entry must appear under the StringFileInfo key and end its line, so a value that
        // merely begins the same way does not pass.
        const std::string strings = RunTool("readelf", {"-p", ".dxp_version", PathOf(p)});
        for (const std::string& entry : std::initializer_list<std::string>{
                 "FileVersion=V 5.2", "ProductVersion=V 5.2", "ProductName=DXP Setup", "InternalName=DXP Setup",
                 "FileDescription=DLL for Scanner " + std::string(p.family), "OriginalFilename=" + std::string(p.file)})
            EXPECT_NE(strings.find("StringFileInfo\\040704b0\\" + entry + "\n"), std::string::npos) << entry;
    }
}

TEST(PluginFilesTest, EachExportsItsMarkerAnsweringOneAndNeedsReaderBasis)
{
    for (const PluginFile& p : kFiles) {
        SCOPED_TRACE(p.file);
        const std::string symbols = RunTool("nm", {"-D", "--defined-only", PathOf(p)});
        // --defined-only leaves out imported symbols, and " T " requires the marker to be exported
        // as code.
        EXPECT_NE(symbols.find(" T IsADXPScannerDLL\n"), std::string::npos);
        const std::string dynamic = RunTool("readelf", {"-d", PathOf(p)});
        // Matches readelf's own spacing of a NEEDED line.
        EXPECT_NE(dynamic.find("(NEEDED)             Shared library: [libReaderBasis.so]"), std::string::npos);
        // Python loads the library through ctypes and calls the marker twice, so an answer that
        // changed between calls would fail.
        const std::string answers = RunTool(
            "/usr/bin/python3",
            {"-c", "import ctypes, sys; m = ctypes.CDLL(sys.argv[1]).IsADXPScannerDLL; print(m(), m())", PathOf(p)},
            outsidetools::PythonEnvironment());
        EXPECT_EQ(answers, "1 1\n");
    }
}
