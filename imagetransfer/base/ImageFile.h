#pragma once
// One received image or XML file as the pages see it: a value that they copy.

#include <cstdint>
#include <string>

struct CServerEvent;

class CImageFile {
public:
    std::string m_sFolder;       // with its trailing separator
    std::string m_sName;         // without the extension
    std::string m_sExtension;    // with its dot, as in ".jpg"
    std::string m_sUser;         // the account that uploaded the file
    std::string m_sCameraName;   // filled by the Image View
    std::string m_sCameraDevice;
    std::uint64_t m_nSize = 0;   // bytes
    std::int64_t m_nTime = 0;    // seconds since 1970
    std::uint32_t m_nReserved = 0;
    std::uint32_t m_bValid = 0;
    std::int32_t m_nIndex = -1;  // position in a history list

    // Splits the path into its parts (kept whatever follows), then reads size and modification time.
    // 1 for a regular file; 0 with valid 0 when it is missing or anything else. Never waits on a FIFO.
    int ReadFileInfo(const std::string& path);
    std::string GetFullPath() const;
    // The descriptor of a file-received record: receive time, not the file's own.
    static CImageFile FromFileReceived(const CServerEvent& event);
};
