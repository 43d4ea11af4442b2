// Fuzz target: template lines of any content are instantiated in the report language against a
// DXP73x device's repositories, as current and as profile values. Lines of one input share the
// output switch, as the lines of one template do.
//
//   build/fuzz/views/ReportLineFuzz -max_total_time=300

#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "core/OpDtRepo.h"
#include "core/ScanRepoBuilder.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/CIfCreator.h"
#include "kit/GwTest.h"
#include "views/ScriptFileReader.h"
#include "views/ScriptPrintMgr.h"

#include <QApplication>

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

}  // namespace

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6Gui.so\nleak:libfreetype.so\nleak:libharfbuzz.so\nleak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "ReportLineFuzz";
    static char* argv[] = {name, nullptr};
    static const bool platform = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    (void)platform;
    GwTest::enable();
    gb_InitMgr->SetDataDir(DXP_SOURCE_DIR "/data");

    static const std::unique_ptr<CDevRepoIf> device(CIfCreator().NewInterface(nullptr, "DXP73x"));
    static const std::unique_ptr<EwRepository> parameters = [] {
        ScanRepoBuilder builder;
        builder.SetCommandTextFile(DXP_SOURCE_DIR "/data/cmdtxt.ngw");
        return std::unique_ptr<EwRepository>(builder.build_repo(DXP_SOURCE_DIR "/data/DevDescr/DXP73x/DXP73x.prf"));
    }();
    static const std::unique_ptr<EwRepository> opData(NewOpDtRepo("DXP73x"));
    EwRepository* parametersRaw = parameters.get();
    EwRepository* opDataRaw = opData.get();
    ScriptPrintMgr report(device.get(), parametersRaw, opDataRaw);

    ScriptFileReader in;
    in.set_text(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int i = 0; i < in.line_count(); ++i) {
        const GwString& line = in.line(i);
        for (int mode : {0, 1}) {
            const GwString output = report.instantiate_line(parametersRaw, opDataRaw, line, "fuzz.tpl", mode);
            // A NUL byte reaches the output only from the template itself.
            check(output.find('\0') < 0 || line.find('\0') >= 0);
        }
    }
    GwTest::reset();
    return 0;
}
