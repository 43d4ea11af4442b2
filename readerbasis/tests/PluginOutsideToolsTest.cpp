// What the binutils and Python see in a built plug-in agrees with what the loader reads: the
// unmangled marker, the version block, the library it needs, and a marker that answers 1.

#include "platform/ElfVersion.h"
#include "platform/testing/TestPaths.h"
#include "readerbasis/tests/OutsideTools.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

using outsidetools::RunTool;

namespace {

const std::string kPlugin = testpaths::Join(RB_PLUGIN_DIR, "/rbt_dxp73x.so");

std::map<std::string, std::string> EntriesOf(const std::string& block)
{
    return platform::ParseVersionEntries(block.data(), block.size());
}

}  // namespace

TEST(PluginOutsideToolsTest, MarkerIsAnUnmangledExport)
{
    const std::string symbols = RunTool("nm", {"-D", "--defined-only", QString::fromStdString(kPlugin)});
    EXPECT_TRUE(QString::fromStdString(symbols).contains(QRegularExpression(" T IsADXPScannerDLL\\n")));
}

TEST(PluginOutsideToolsTest, VersionBlockAsReadelfAndObjdumpShowIt)
{
    const auto ours = platform::ReadElfVersionBlock(kPlugin);
    ASSERT_EQ(ours.at("StringFileInfo\\040704b0\\FileVersion"), "V 5.2");
    EXPECT_EQ(ours.at("StringFileInfo\\040704b0\\OriginalFilename"), "rbt_dxp73x.so");
    EXPECT_EQ(ours.size(), 6u);

    // readelf: one string a line after its offset.
    std::string strings;
    const QString dump = QString::fromStdString(RunTool("readelf", {"-p", ".dxp_version", QString::fromStdString(kPlugin)}));
    const QRegularExpression line("^\\s*\\[\\s*[0-9a-f]+\\]  (.*)$", QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(dump); match.hasNext();)
        strings += match.next().captured(1).toStdString() + '\0';
    EXPECT_EQ(EntriesOf(strings), ours);

    // objdump: the bytes in hex, four groups of up to eight digits a line after the address.
    std::string bytes;
    const QString hex = QString::fromStdString(RunTool("objdump", {"-s", "-j", ".dxp_version", QString::fromStdString(kPlugin)}));
    const QRegularExpression row("^ [0-9a-f]+ ((?:[0-9a-f]{2,8} ?){1,4})", QRegularExpression::MultilineOption);
    for (auto match = row.globalMatch(hex); match.hasNext();) {
        const QString digits = match.next().captured(1).remove(' ');
        bytes += QByteArray::fromHex(digits.toLatin1()).toStdString();
    }
    EXPECT_EQ(EntriesOf(bytes), ours);
}

TEST(PluginOutsideToolsTest, NeedsReaderBasisAndItsMarkerAnswersOne)
{
    const std::string dynamic = RunTool("readelf", {"-d", QString::fromStdString(kPlugin)});
    EXPECT_NE(dynamic.find("(NEEDED)             Shared library: [libReaderBasis.so]"), std::string::npos);

    const std::string answer = RunTool("/usr/bin/python3",
                                       {"-c", "import ctypes, sys; print(ctypes.CDLL(sys.argv[1]).IsADXPScannerDLL())",
                                        QString::fromStdString(kPlugin)},
                                       outsidetools::PythonEnvironment());
    EXPECT_EQ(answer, "1\n");
}
