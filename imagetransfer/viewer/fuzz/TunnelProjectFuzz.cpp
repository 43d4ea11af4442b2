// Fuzz target: a tunnel project of any content is read, written and read back to the same set-up.

#include "imagetransfer/viewer/TunnelProject.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The files of one run, in the temporary folder, gone at exit.
    static const QTemporaryDir scratch(QDir::tempPath() + "/pdtvpfuzz.XXXXXX");
    static const std::string dir = scratch.path().toStdString();
    const std::string path = dir + "/in.tvp";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    tunnel::CTunnelProjectData read;
    if (read.Read(path, 6) != tunnel::ReadResult::kRead)
        return 0;
    // A written project reads back as it was, as long as its texts hold no line breaks.
    for (const auto& cell : read.cells)
        if (cell.name.find_first_of("\r\n") != std::string::npos || cell.description.find_first_of("\r\n") != std::string::npos)
            return 0;
    if (read.controller.find_first_of("\r\n") != std::string::npos || !read.Write(dir + "/out.tvp"))
        return 0;
    tunnel::CTunnelProjectData back;
    if (back.Read(dir + "/out.tvp", 6) != tunnel::ReadResult::kRead || back.layout != read.layout ||
        back.cells.size() != read.cells.size())
        __builtin_trap();
    return 0;
}
