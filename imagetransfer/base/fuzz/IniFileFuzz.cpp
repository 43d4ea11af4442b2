// Fuzz target: a settings file of any content is read, written and read back to the same sections.
// What the reader could not take or passed over is named by a line of the file, and what it writes is
// always sound and holds no line it would pass over. The same bytes, taken as names from outside (each
// line, and the whole input), are written as value names, plain or escaped, and must all read back.

#include "imagetransfer/base/IniEscapedName.h"
#include "imagetransfer/base/IniFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace {

constexpr const char* kPlainNames = "Plain";
constexpr const char* kEscapedNames = "Escaped";

std::string StoredName(const std::string& name)
{
    return iniescapedname::ReadsBackAsWritten(name) ? name : iniescapedname::Escape(name);
}

// Each line of the input and the input whole, as far as a line of the file holds them, each with a
// value of its own.
std::map<std::string, int> NamesFromOutside(std::string_view input)
{
    std::map<std::string, int> names;
    const auto add = [&names](std::string_view name) {
        const auto value = static_cast<int>(names.size());
        if (!name.empty() &&
            StoredName(std::string(name)).size() + 2 + std::to_string(value).size() <= CIniFile::kMaxLineBytes)
            names.try_emplace(std::string(name), value);
    };
    add(input);
    for (std::string_view rest = input; !rest.empty();) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        add(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return names;
}

void CheckNamesReadBack(const std::string& dir, std::string_view input)
{
    const std::map<std::string, int> names = NamesFromOutside(input);
    CIniFile out(dir + "/names.ini");
    for (const auto& [name, value] : names) {
        const bool plain = iniescapedname::ReadsBackAsWritten(name);
        out.SetInt(plain ? kPlainNames : kEscapedNames, StoredName(name), value, true);
    }
    out.WriteFile();
    CIniFile back(dir + "/names.ini");
    if (!back.ReadFile() || !back.GetReadErrors().empty() || back.HasHandEdits())
        __builtin_trap();
    std::map<std::string, int> read;
    for (const auto& [section, escaped] : {std::pair{kPlainNames, false}, std::pair{kEscapedNames, true}})
        for (int i = 0; i < back.GetValueCount(section); ++i) {
            const std::string stored = back.GetValueName(section, i);
            const std::string name = escaped ? iniescapedname::Unescape(stored) : stored;
            if (!read.try_emplace(name, back.GetInt(section, stored)).second)
                __builtin_trap();  // two stored forms of one name
        }
    if (read != names)
        __builtin_trap();
}

}  // namespace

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
    CheckNamesReadBack(dir, std::string_view(reinterpret_cast<const char*>(data), size));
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
