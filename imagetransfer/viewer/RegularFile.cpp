/*
 * Opens a path read-only and keeps the descriptor only when fstat on it reports a regular file.
 * The start of the file is read by pread from offset 0, so the file position never moves. Release
 * passes the descriptor on, so the destructor no longer closes it.
 */
#include "imagetransfer/viewer/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CRegularFile::~CRegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

OpenResult CRegularFile::Open(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return OpenResult::CannotOpen;
    struct stat st {};
    // The check runs on the opened descriptor, not the path, so the type and size belong to the
    // very file that is read. A refused file's descriptor is closed, and the object stays
    // unopened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return OpenResult::NotRegular;
    }
    m_fd = fd;
    m_nSize = static_cast<std::uint64_t>(st.st_size);
    return OpenResult::Ok;
}

int CRegularFile::Release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

bool CRegularFile::ReadStart(std::vector<std::uint8_t>& bytes, std::uint64_t count)
{
    // Example: count 512 of a 300-byte file reads 300 bytes, while count 0 or an empty file gives
    // an empty vector and true. Short reads and interrupted calls are continued; a zero return,
    // the file ending before its recorded size, fails.
    bytes.resize(static_cast<std::size_t>(std::min(count, m_nSize)));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

std::string OpenErrorText(OpenResult result, const std::string& path)
{
    switch (result) {
    case OpenResult::CannotOpen:
        return "Cannot open " + path;
    case OpenResult::NotRegular:
        return path + " is not a regular file";
    case OpenResult::Ok:
        break;
    }
    return {};
}
