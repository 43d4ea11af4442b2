/*
 * Resolves the user's folders below the XDG base directories and creates them on demand. XdgBase
 * picks the base and ProgramFolderBelow adds two fixed levels through MakePrivateFolder. Each
 * getter gives a path ending in '/', or an empty string when no base or folder can be had.
 */
#include "imagetransfer/base/AppPaths.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace apppaths {

namespace {
constexpr const char* kCompanyFolder = "Norv";
constexpr const char* kProgramFolder = "PictureDrop";

std::string XdgBase(const char* variable, const char* fallbackBelowHome)
{
    const char* value = std::getenv(variable);
    // Only an absolute value counts. A relative or empty one falls back to the folder below $HOME,
    // and without $HOME every caller gets an empty path.
    if (value && *value == '/')
        return value;
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    return std::string(home) + "/" + fallbackBelowHome;
}

std::string ProgramFolderBelow(const std::string& base)
{
    if (base.empty())
        return {};
    const std::string folder = base + "/" + kCompanyFolder + "/" + kProgramFolder;
    return MakePrivateFolder(folder) ? folder + "/" : std::string();
}
}  // namespace

bool MakePrivateFolder(const std::string& path)
{
    if (path.empty())
        return false;
    // Starting at 1 skips the root's own '/'. Failures such as an existing level are ignored, and
    // only the final stat decides the result. Example: "/a/b" makes "/a" with 0755, then "/a/b"
    // with 0700.
    for (std::size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') {
            const std::string level = path.substr(0, pos);
            ::mkdir(level.c_str(), pos == path.size() ? 0700 : 0755);
        }
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string GetAppDataFolder()
{
    return ProgramFolderBelow(XdgBase("XDG_CONFIG_HOME", ".config"));
}

std::string GetAppDataFile(const std::string& name, bool isFolder)
{
    if (name.empty())
        return {};
    const std::string folder = GetAppDataFolder();
    if (folder.empty())
        return {};
    std::string path = folder + name;
    if (isFolder)
        return MakePrivateFolder(path) ? path + "/" : std::string();
    // O_EXCL creates the file only when it is missing, so an existing file is never truncated.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    return path;
}

std::string GetStateFolder()
{
    return ProgramFolderBelow(XdgBase("XDG_STATE_HOME", ".local/state"));
}

std::string GetDefaultLogFolder()
{
    const std::string state = GetStateFolder();
    if (state.empty())
        return {};
    return MakePrivateFolder(state + "Log") ? state + "Log/" : std::string();
}

std::string GetDataFolder()
{
    return ProgramFolderBelow(XdgBase("XDG_DATA_HOME", ".local/share"));
}

std::string GetSettingsStorePath()
{
    const std::string base = XdgBase("XDG_CONFIG_HOME", ".config");
    if (base.empty())
        return {};
    // This store's folder sits directly below the config base, not in the program folder that
    // GetAppDataFolder gives.
    MakePrivateFolder(base + "/Norv AG");
    return base + "/Norv AG/PictureDrop.ini";
}

}  // namespace apppaths
