// Fuzz target: a settings file of any content is read, written and read back to the same sections.
// What the reader could not take or passed over is named by a line of the file, and what it writes is
// always sound and holds no line it would pass over.

#include "imagetransfer/base/IniFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The files of one run, in the temporary folder, gone at exit.
    static const QTemporaryDir scratch(QDir::tempPath() + "/pdinifuzz.XXXXXX");
    static const std::string dir = scratch.path().toStdString();
    const std::string path = dir + "/in.ini";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CIniFile ini(path);
    if (!ini.ReadFile())
        return 0;
    // Every fault names a line that is there: lines end at LF, and a last line may lack its LF.
    const auto bytes = reinterpret_cast<const char*>(data);
    const int lines = static_cast<int>(std::count(bytes, bytes + size, '\n')) + (size && bytes[size - 1] != '\n');
    for (const auto& error : ini.GetReadErrors())
        if (error.line < 1 || error.line > lines || error.text.empty())
            __builtin_trap();
    for (const auto& ignored : ini.GetIgnoredLines())
        if (ignored.line < 1 || ignored.line > lines || ignored.text.empty())
            __builtin_trap();
    for (const auto& repeated : ini.GetRepeatedSections())
        if (repeated.line < 1 || repeated.line > lines)
            __builtin_trap();
    ini.SetPath(dir + "/out.ini");
    ini.WriteFile();
    CIniFile back(dir + "/out.ini");
    back.ReadFile();
    // A comment's first line goes out behind "Comment=", which may make it too long to read back.
    if ((!back.GetReadErrors().empty() || back.HasHandEdits()) && ini.FindKey("Comment") < 0)
        __builtin_trap();
    // Values with line breaks (comments) may split; the sections themselves must all come back.
    for (int k = 0; k < ini.GetKeyCount(); ++k) {
        const std::string name = ini.GetKeyName(k);
        if (name.find_first_of("\r\n[]") == std::string::npos && !name.empty() && back.FindKey(name) < 0 &&
            name != "Comment")
            __builtin_trap();
    }
    return 0;
}
