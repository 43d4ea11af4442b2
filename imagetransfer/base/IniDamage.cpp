#include "imagetransfer/base/IniDamage.h"

#include <sys/stat.h>

namespace inidamage {

std::vector<std::string> Describe(const std::string& path, const std::vector<CIniFileError>& errors)
{
    std::vector<std::string> texts;
    for (const auto& error : errors)
        texts.push_back(path + " is damaged at line " + std::to_string(error.line) + ": " + error.text + ".");
    return texts;
}

std::string FirstFault(const std::vector<CIniFileError>& errors)
{
    if (errors.empty())
        return {};
    return " at line " + std::to_string(errors.front().line) + " (" + errors.front().text + ")";
}

bool KeepCopy(const std::string& path)
{
    struct stat st {};
    const unsigned mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0600;
    return CIniFile::CopyFileReplacing(path, path + kCopySuffix, mode ? mode : 0600);
}

}  // namespace inidamage
