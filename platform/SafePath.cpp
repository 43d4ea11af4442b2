#include "platform/SafePath.h"

namespace platform {

bool isPlainName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string joinPlainNames(const std::string& folder, const std::vector<std::string>& names)
{
    if (folder.empty())
        return {};
    std::string path = folder;
    for (const std::string& name : names) {
        if (!isPlainName(name))
            return {};
        if (path.back() != '/')
            path += '/';
        path += name;
    }
    return path;
}

}  // namespace platform
