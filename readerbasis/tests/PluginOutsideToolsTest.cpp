// What the binutils and Python see in a built plug-in agrees with what the loader reads: the
// unmangled marker, the version block, the library it needs, and a marker that answers 1.

#include "platform/ElfVersion.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

const std::string kPlugin = RB_PLUGIN_DIR "/rbt_dxp73x.so";

std::string RunTool(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput().toStdString();
}

std::map<std::string, std::string> EntriesOf(const std::string& block)
{
    return platform::ParseVersionEntries(block.data(), block.size());
}

// The sanitizer runtime this test runs with, which a plain Python must load first; empty without.
std::string SanitizerRuntime()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const auto at = line.find('/');
        if (at != std::string::npos && line.find("/libasan.so") != std::string::npos)
            return line.substr(at);
    }
    return {};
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

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (const std::string runtime = SanitizerRuntime(); !runtime.empty()) {
        environment.insert("LD_PRELOAD", QString::fromStdString(runtime));
        environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    }
    const std::string answer = RunTool("/usr/bin/python3",
                                   {"-c", "import ctypes, sys; print(ctypes.CDLL(sys.argv[1]).IsADXPScannerDLL())",
                                    QString::fromStdString(kPlugin)},
                                   environment);
    EXPECT_EQ(answer, "1\n");
}
