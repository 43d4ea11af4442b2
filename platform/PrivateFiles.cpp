#include "platform/PrivateFiles.h"

#include "platform/UniqueFd.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

std::string systemTempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// A directory (not a link to one) owned by this user, closed to everyone else.
bool isOwnClosedFolder(const std::string& folder)
{
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) == 0)
        return true;
    // Ours, but opened up by someone's umask or chmod: close it again.
    return ::chmod(folder.c_str(), 0700) == 0;
}

bool writeAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

std::string privateTempFolder(const std::string& prefix)
{
    const std::string folder = systemTempFolder() + "/" + prefix + "-" + std::to_string(::geteuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    return isOwnClosedFolder(folder) ? folder : std::string();
}

bool writeFileReplacing(const std::string& path, const void* data, std::size_t size)
{
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemp creates the file exclusively, so a link planted under the temporary name is refused.
    UniqueFd fd(::mkostemp(name.data(), O_CLOEXEC | O_NOFOLLOW));
    if (!fd.IsValid())
        return false;
    const std::string temporary(name.data());
    const bool written = ::fchmod(fd.Get(), 0600) == 0 && writeAll(fd.Get(), data, size);
    const bool closed = ::close(fd.Release()) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
