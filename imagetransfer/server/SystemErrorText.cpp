/*
 * Maps a system error number to the short phrase that replies and traces show, by a linear search
 * of a fixed table. A number with no entry falls back to a generic text that carries the number.
 */
#include "imagetransfer/server/SystemErrorText.h"

#include <cerrno>

namespace ftp {

std::string SystemErrorText(int error)
{
    struct Reason {
        int error;
        const char* text;
    };
    static constexpr Reason kReasons[] = {
        {ENAMETOOLONG, "name too long"},
        {ENOSPC, "disk full"},
        {EDQUOT, "disk quota exceeded"},
        {EACCES, "permission denied"},
        {EPERM, "permission denied"},
        {EROFS, "read-only file system"},
        {ENOENT, "no such file or folder"},
        {ENOTDIR, "no such folder"},
        {EISDIR, "is a folder"},
        {ELOOP, "symbolic link not followed"},
        {EIO, "input/output error"},
        {EMFILE, "too many open files"},
        {ENFILE, "too many open files"},
        {EINVAL, "not a regular file"},
        {EFBIG, "file too large"},
        {EMLINK, "too many links"},
    };
    for (const Reason& r : kReasons)
        if (r.error == error)
            return r.text;
    // Several numbers share one phrase, such as EACCES and EPERM. An unlisted number, for example
    // 9999, gives "system error 9999".
    return "system error " + std::to_string(error);
}

}  // namespace ftp
