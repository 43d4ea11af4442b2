// Fuzz target: a settings file of any content is read, written and read back to the same sections.

#include "imagetransfer/base/IniFile.h"

#include <QDir>
#include <QTemporaryDir>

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
    ini.SetPath(dir + "/out.ini");
    ini.WriteFile();
    CIniFile back(dir + "/out.ini");
    back.ReadFile();
    // Values with line breaks (comments) may split; the sections themselves must all come back.
    for (int k = 0; k < ini.GetKeyCount(); ++k) {
        const std::string name = ini.GetKeyName(k);
        if (name.find_first_of("\r\n[]") == std::string::npos && !name.empty() && back.FindKey(name) < 0 &&
            name != "Comment")
            __builtin_trap();
    }
    return 0;
}
