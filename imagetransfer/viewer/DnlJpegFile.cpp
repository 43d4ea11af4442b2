/*
 * Copies the line count from the DNL segment that ends a streamed JPEG into the height field of
 * its frame header. PatchHeight opens the file read-write through Open and checks that the last
 * eight bytes begin FF DC 00 04. It then reads the start of the file and walks its markers to find
 * the height's offset, and writes the count there high byte first. Every path, successful or not,
 * ends in Close.
 */
#include "imagetransfer/viewer/DnlJpegFile.h"

#include "imagetransfer/viewer/ImageLimits.h"
#include "imagetransfer/viewer/JpegMarkers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kTrailerBytes = 8;       // DNL segment (6 bytes) and the end-of-image marker
constexpr unsigned kLineGranularity = 0xFFF8;  // the cameras round the count down to whole blocks of 8

// A short read counts as a failure, just as an error does.
bool ReadAt(int fd, void* buffer, std::size_t count, off_t offset)
{
    return ::pread(fd, buffer, count, offset) == static_cast<ssize_t>(count);
}

}  // namespace

CDnlJpegFile::~CDnlJpegFile()
{
    Close();
}

bool CDnlJpegFile::Open(const std::string& path)
{
    Close();
    m_fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return false;
    }
    m_bOpen = true;
    return true;
}

void CDnlJpegFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_bOpen = false;
}

bool CDnlJpegFile::PatchHeight(const std::string& path)
{
    if (!Open(path))
        return false;
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || st.st_size < static_cast<off_t>(kTrailerBytes)) {
        Close();
        return false;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    std::array<std::uint8_t, kTrailerBytes> tail{};
    if (!ReadAt(m_fd, tail.data(), tail.size(), static_cast<off_t>(size - kTrailerBytes)) || tail[0] != 0xFF ||
        tail[1] != 0xDC || tail[2] != 0x00 || tail[3] != 0x04) {
        Close();
        return false;
    }
    // With hh ll of 04 07, the count is 0x0407 = 1031 lines and the mask leaves 1024. A count
    // below 8 becomes 0, and the file is then left unchanged.
    const unsigned lines = (unsigned{tail[4]} << 8 | tail[5]) & kLineGranularity;
    // Only the first kMaxHeaderBytes are read for the marker walk, or the whole file when it is
    // smaller.
    std::vector<std::uint8_t> header(std::min(size, imagelimits::kMaxHeaderBytes));
    if (lines == 0 || !ReadAt(m_fd, header.data(), header.size(), 0)) {
        Close();
        return false;
    }
    const CJpegLayout layout = WalkJpegMarkers(header, JpegWalk::HeaderOnly);
    if (!layout.hasFrame) {
        Close();
        return false;
    }
    const std::array<std::uint8_t, 2> count{static_cast<std::uint8_t>(lines >> 8), static_cast<std::uint8_t>(lines)};
    const bool written =
        ::pwrite(m_fd, count.data(), count.size(), static_cast<off_t>(layout.heightOffset)) == 2;
    Close();
    return written;
}
