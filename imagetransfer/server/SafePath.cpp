/*
 * Checks names and paths a client supplies before they touch the disk: a single name is vetted and
 * joined onto a base, a virtual path is split into its parts, and a target path must resolve
 * inside a root folder once symbolic links are followed.
 */
#include "imagetransfer/server/SafePath.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace safepath {

namespace {
std::string RealPath(const std::string& path)
{
    // With a null buffer realpath allocates the result, freed here; any failure, such as a missing
    // file, yields an empty string.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string out = resolved;
    std::free(resolved);
    return out;
}

bool IsPrefixFolder(const std::string& root, const std::string& path)
{
    if (root == "/")
        return !path.empty() && path[0] == '/';
    // The separator check keeps sibling names out: root "/data" accepts "/data/x" but not
    // "/database".
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            path[root.size()] == '/');
}
}  // namespace

bool IsSafeSegment(const std::string& segment)
{
    if (segment.empty() || segment == "." || segment == "..")
        return false;
    for (unsigned char c : segment)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            return false;
    return true;
}

bool JoinSegment(const std::string& base, const std::string& segment, std::string& out)
{
    if (base.empty() || !IsSafeSegment(segment))
        return false;
    // A separator is added only when the base lacks one, so "/in" and "/in/" both give "/in/a".
    out = base.back() == '/' ? base + segment : base + "/" + segment;
    return true;
}

std::vector<std::string> SplitVirtual(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    // Empty parts from repeated, leading or trailing slashes are dropped: "//a/b/" gives "a" and
    // "b"; dot parts are kept.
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

bool IsBeneath(const std::string& root, const std::string& path)
{
    if (root.empty() || path.empty())
        return false;
    const std::string realRoot = RealPath(root);
    if (realRoot.empty())
        return false;
    // Walk up to the deepest part that exists; the parts below it are plain names still to be made.
    std::string existing = path;
    struct stat st {};
    // lstat succeeds on a link itself, and realpath then follows it, so a link pointing outside
    // the root fails the prefix test.
    while (::lstat(existing.c_str(), &st) != 0) {
        const auto slash = existing.find_last_of('/');
        if (slash == std::string::npos || slash == 0)
            return false;
        existing.resize(slash);
    }
    const std::string realExisting = RealPath(existing);
    return !realExisting.empty() && IsPrefixFolder(realRoot, realExisting);
}

}  // namespace safepath
