#include "platform/SafePath.h"

#include "platform/UniqueFd.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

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

// The path as written below the root ("a/b"; empty for the root itself), when it starts with the root.
// A root of "/" is left to the full check, which treats names at the top level on its own terms.
bool relativeBelow(const std::string& root, const std::string& path, std::string& relative)
{
    std::string base = root;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    if (base == "/" || path.compare(0, base.size(), base) != 0)
        return false;
    if (path.size() == base.size()) {
        relative.clear();
        return true;
    }
    if (path[base.size()] != '/')
        return false;
    const auto first = path.find_first_not_of('/', base.size());
    relative = first == std::string::npos ? std::string() : path.substr(first);
    return true;
}

enum class Verdict { Inside, Unsure };

// The kernel walks the path from the opened root and refuses every step out of it (a "..", an absolute
// or escaping link, a magic link): two path walks in place of a readlink per component. Only "inside"
// is decided here; anything the kernel refuses (an absolute link that stays inside, a dangling link, a
// kernel without openat2) goes to the full check, which gives the same answer as before.
Verdict beneathByKernel(const std::string& root, std::string relative)
{
    const UniqueFd rootFd(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!rootFd.IsValid())
        return Verdict::Unsure;
    // The deepest part that exists; the parts below it are plain names still to be made.
    struct stat st {};
    while (!relative.empty() && ::fstatat(rootFd.Get(), relative.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        const auto slash = relative.find_last_of('/');
        relative.resize(slash == std::string::npos ? 0 : slash);
    }
    open_how how {};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const char* name = relative.empty() ? "." : relative.c_str();
    const UniqueFd target(static_cast<int>(::syscall(SYS_openat2, rootFd.Get(), name, &how, sizeof how)));
    return target.IsValid() ? Verdict::Inside : Verdict::Unsure;
}

bool beneathByRealPath(const std::string& root, const std::string& path)
{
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
    std::string relative;
    if (relativeBelow(root, path, relative)) {
        const Verdict verdict = beneathByKernel(root, relative);
        if (verdict != Verdict::Unsure)
            return verdict == Verdict::Inside;
    }
    return beneathByRealPath(root, path);
}

}  // namespace platform
