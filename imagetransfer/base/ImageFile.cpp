/*
 * Holds one image's folder, title, extension, size and modification time. ReadFileInfo fills them
 * from disk; FromFileReceived fills them from a server event without touching disk. GetFullPath
 * joins the three path parts back.
 */
#include "imagetransfer/base/ImageFile.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/ServerNotifier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int CImageFile::ReadFileInfo(const std::string& path)
{
    m_sFolder = GetFolderPath(path);
    m_sName = GetFileTitle(path);
    m_sExtension = GetFileExtension(path);
    m_bValid = 0;
    // O_NONBLOCK keeps the open from waiting on a FIFO, and fstat on the same descriptor checks
    // the file actually opened. Anything but a regular file leaves m_bValid at 0.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular)
        return 0;
    m_nSize = static_cast<std::uint64_t>(st.st_size);
    m_nTime = static_cast<std::int64_t>(st.st_mtime);
    m_bValid = 1;
    return 1;
}

std::string CImageFile::GetFullPath() const
{
    return m_sFolder + m_sName + m_sExtension;
}

CImageFile CImageFile::FromFileReceived(const CServerEvent& event)
{
    CImageFile file;
    file.m_sFolder = event.folder;
    file.m_sName = GetFileTitle(event.fileName);
    file.m_sExtension = GetFileExtension(event.fileName);
    file.m_sUser = event.userName;
    file.m_nSize = event.size;
    file.m_nTime = event.calendarTime;
    file.m_bValid = 1;
    return file;
}
