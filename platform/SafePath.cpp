#include "platform/SafePath.h"

#include <cstdlib>
#include <sys/stat.h>

namespace platform {

namespace {

std::string realPath(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string out = resolved;
    std::free(resolved);
    return out;
}

bool isPrefixFolder(const std::string& root, const std::string& path)
{
    if (root == "/")
        return !path.empty() && path[0] == '/';
    return path == root
        || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

}  // namespace

bool isPlainName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            return false;
    return true;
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

std::vector<std::string> splitVirtualPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

bool isBeneath(const std::string& root, const std::string& path)
{
    if (root.empty() || path.empty())
        return false;
    const std::string realRoot = realPath(root);
    if (realRoot.empty())
        return false;
    // Walk up to the deepest part that exists; the parts below it are plain names still to be made.
    std::string existing = path;
    struct stat st {};
    while (::lstat(existing.c_str(), &st) != 0) {
        const auto slash = existing.find_last_of('/');
        if (slash == std::string::npos || slash == 0)
            return false;
        existing.resize(slash);
    }
    const std::string realExisting = realPath(existing);
    return !realExisting.empty() && isPrefixFolder(realRoot, realExisting);
}

}  // namespace platform
