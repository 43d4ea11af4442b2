#pragma once
// Opening an image file for reading: without waiting on a FIFO or a device (O_NONBLOCK), and only
// when it is a regular file. Uploads are named only once complete, so nothing is locked.

#include <cstdint>
#include <string>
#include <vector>

enum class OpenResult { Ok, CannotOpen, NotRegular };

class CRegularFile {
public:
    CRegularFile() = default;
    ~CRegularFile();
    CRegularFile(const CRegularFile&) = delete;
    CRegularFile& operator=(const CRegularFile&) = delete;

    OpenResult Open(const std::string& path);
    int Fd() const { return m_fd; }
    std::uint64_t Size() const { return m_nSize; }
    // Hands the descriptor to a new owner (libtiff closes what it was given).
    int Release();
    // Reads the file whole; false on a read error or when it changed size meanwhile.
    bool ReadAll(std::vector<std::uint8_t>& bytes) { return ReadStart(bytes, m_nSize); }
    // Reads the first count bytes (fewer when the file is shorter).
    bool ReadStart(std::vector<std::uint8_t>& bytes, std::uint64_t count);

private:
    int m_fd = -1;
    std::uint64_t m_nSize = 0;
};

// The error texts every reader of image files shares.
std::string OpenErrorText(OpenResult result, const std::string& path);
