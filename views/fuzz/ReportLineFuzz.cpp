// Fuzz target: template lines of any content are instantiated in the report language against a
// DXP73x device's repositories, as current and as profile values. Lines of one input share the
// output switch, as the lines of one template do.
//
//   build/fuzz/views/ReportLineFuzz -max_total_time=300

#include "kit/GwTest.h"
#include "platform/fuzz/FuzzApplication.h"
#include "views/ScriptFileReader.h"
#include "views/ScriptPrintMgr.h"
#include "views/fuzz/Dxp73xFuzzDevice.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApplication<QApplication>();
    GwTest::enable();
    Dxp73xFuzzDevice& demo = Dxp73xFuzzDevice::Get();
    ScriptPrintMgr report(demo.device.get(), &demo.repositories);

    ScriptFileReader in;
    in.set_text(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int i = 0; i < in.line_count(); ++i) {
        const GwString& line = in.line(i);
        for (int mode : {0, 1}) {
            const GwString output = report.instantiate_line(demo.parameters.get(), demo.opData.get(), line, "fuzz.tpl", mode);
            // A NUL byte reaches the output only from the template itself.
            check(output.find('\0') < 0 || line.find('\0') >= 0);
        }
    }
    GwTest::reset();
    return 0;
}
