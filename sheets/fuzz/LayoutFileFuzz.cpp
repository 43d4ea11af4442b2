// Fuzz target: a layout file of any content is read into the settings, and the settings it gives
// are turned into a symbol geometry at the printer resolutions of the tests.
//
//   build/fuzz/sheets/LayoutFileFuzz -max_total_time=300

#include "sheets/Code128.h"
#include "sheets/ProfileSheetPrinter.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ProfileSheetSettings settings;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!parse_layout_file(bytes, settings))
        return 0;
    if (settings.codes_per_page < 1 || settings.head_comment.length() > kHeadCommentMax ||
        settings.foot_comment.length() > kFootCommentMax)
        std::abort();  // a refused value was taken over
    for (int dpi : {300, 600, 1200})
        for (int length : {0, 10, kMaxSymbolText})
            if (setup_bar_geometry(dpi, length, settings.geometry_input()) == kGeometryOk &&
                bar_geometry.module_width_dev < 1)
                std::abort();
    // What the reader accepted is written back and read again unchanged.
    ProfileSheetSettings again;
    if (!parse_layout_file(layout_file_bytes(settings), again) || again.codes_per_page != settings.codes_per_page)
        std::abort();
    return 0;
}
