#pragma once
// The daily server log "YYYYMMDD_PictureDrop.log": one line per event whose level passes the threshold,
// in a private folder, rolled over at the first line of a new day and restarted past 10 MiB.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

class CStdLogFile {
public:
    CStdLogFile() = default;
    ~CStdLogFile();
    CStdLogFile(const CStdLogFile&) = delete;
    CStdLogFile& operator=(const CStdLogFile&) = delete;

    // Opens today's file in the folder part of the path (a folder needs its trailing separator).
    void Open(const std::string& pathInLogFolder);
    void Write(const std::string& source, const std::string& text, int level,
               const std::chrono::system_clock::time_point* time = nullptr);
    void Close();
    void Clear();

    // The application's settings: threshold and folder; a new folder reopens the log there.
    void SetLogSettings(int threshold, const std::string& folder);
    void SetThreshold(int threshold) { m_nThreshold = threshold; }
    int GetThreshold() const { return m_nThreshold; }
    const std::string& GetPath() const { return m_sPath; }
    bool IsOpen() const { return m_pFile != nullptr; }
    const std::string& GetLastError() const { return m_sLastError; }
    // The open file's descriptor, or -1: the crash handler appends its last line with write().
    int GetDescriptor() const { return m_nDescriptor.load(std::memory_order_relaxed); }

    std::uint64_t m_nMaxSize = 10ull * 1024 * 1024;
    // Old log files are handed here for deletion (the file thread); without it they go at once.
    std::function<void(const std::string&)> m_deleteFile;
    // A failed open is reported here (a message box in the program); without it, on stderr.
    std::function<void(const std::string&)> m_reportError;
    std::string m_sVersion = "5.2";

    static std::string FileNameFor(std::chrono::system_clock::time_point time);
    static bool IsOwnLogFileName(const std::string& name);

private:
    void WriteBanner(const std::string& text);
    void WriteLine(const std::string& line);
    void RemoveOldLogFiles(const std::string& folder);
    std::string Folder() const;
    void CloseStream();

    std::FILE* m_pFile = nullptr;
    std::atomic<int> m_nDescriptor {-1};
    int m_nThreshold = 2;
    int m_nLevel = 0;
    std::string m_sPath;
    std::string m_sDateKey;
    std::uint64_t m_nSize = 0;
    std::string m_sLastError;
};
