// Fuzz target: a script of any content is split into lines, its sections are looked up, every
// line is cut as a key-value line and as an extra command, and the whole file is read into a
// DXP73x device's repositories. Messages are recorded by the kit's test driver, not shown.
//
//   build/fuzz/views/ScriptFileFuzz -max_total_time=300

#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "core/OpDtRepo.h"
#include "core/ScanRepoBuilder.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/CIfCreator.h"
#include "kit/GwTest.h"
#include "views/FileRepositoryInterface.h"
#include "views/ScriptFileConstants.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Line splitting: as many lines as LFs, plus one for text after the last LF.
void checkLines(const ScriptFileReader& in, std::string_view bytes)
{
    const auto breaks = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
    const bool tail = !bytes.empty() && bytes.back() != '\n';
    check(in.line_count() == breaks + (tail ? 1 : 0));
    for (int i = 0; i < in.line_count(); ++i)
        check(in.line(i).find('\n') < 0);
}

}  // namespace

// The fonts Qt loads for the message boxes stay for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6Gui.so\nleak:libfreetype.so\nleak:libharfbuzz.so\nleak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "ScriptFileFuzz";
    static char* argv[] = {name, nullptr};
    static const bool platform = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    static QTemporaryDir dir;
    (void)platform;
    GwTest::enable();
    gb_InitMgr->SetDataDir(DXP_SOURCE_DIR "/data");

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ScriptFileReader in;
    in.set_text(bytes);
    checkLines(in, bytes);
    int status = 0;
    int lineNumber = 0;
    for (const char* section : {scriptfile::kParameterSection, "Extras", "["})
        ScriptFileReader::goto_section(in, section, status, lineNumber, 0);
    ScriptFileReader::goto_section(in, scriptfile::kParameterSection, status, lineNumber, 2);
    for (int i = 0; i < in.line_count(); ++i) {
        GwString text;
        if (FileRepositoryInterface::ExtractLine(in.line(i), text))
            check((!text.isEmpty() && text.find(';') < 0) || in.line(i).contains(scriptfile::kSemicolonValueLine));
        FileRepositoryInterface::ExtractExtrasLine(in.line(i), text);
    }

    const QString path = dir.filePath("fuzz.scl");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();

    // Built once: every read starts from the family's defaults anyway.
    static const std::unique_ptr<CDevRepoIf> device(CIfCreator().NewInterface(nullptr, "DXP73x"));
    static const std::unique_ptr<EwRepository> parameters = [] {
        ScanRepoBuilder builder;
        builder.SetCommandTextFile(DXP_SOURCE_DIR "/data/cmdtxt.ngw");
        return std::unique_ptr<EwRepository>(builder.build_repo(DXP_SOURCE_DIR "/data/DevDescr/DXP73x/DXP73x.prf"));
    }();
    static const std::unique_ptr<EwRepository> opData(NewOpDtRepo("DXP73x"));
    EwRepository* parametersRaw = parameters.get();
    EwRepository* opDataRaw = opData.get();
    FileRepositoryInterface files(device.get(), parametersRaw, opDataRaw, nullptr);
    EwExtraCommands extras;
    GwMessageBox* box = nullptr;
    files.scriptfile_to_repository(&extras, GwString::fromQString(path), box, GwString());
    // Nothing unsafe reaches the extra commands.
    if (DynGwStringPtrArray* lines = extras.item_list())
        for (const GwString* line : *lines)
            check(line->startsWith("3") && CDevRepoIf::IsSafeTelegramText(*line));
    files.commandfile_to_repository(GwString::fromQString(path), 1);
    GwTest::reset();
    return 0;
}
