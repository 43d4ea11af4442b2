#pragma once
// The one reader of a camera's directory listing (LIST output in the Unix or the DOS form). It
// reads a bounded text line by line and yields the entries with their kind; lines it does not
// understand are counted and skipped, never guessed at.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class FtpEntryKind { File, Folder, Link, Other };

struct CFtpListingEntry {
    std::string name;
    FtpEntryKind kind = FtpEntryKind::Other;
};

class CFtpListingReader {
public:
    explicit CFtpListingReader(std::string_view text);

    const std::vector<CFtpListingEntry>& Entries() const { return m_entries; }
    int SkippedLines() const { return m_nSkipped; }

    // A name that may become a local file name and travel in an FTP command: not empty, not "."
    // or "..", no separator, no control character, not over-long.
    static bool IsSafeFileName(std::string_view name);

private:
    void ReadLine(std::string_view line);
    bool ReadUnixLine(std::string_view line);
    bool ReadDosLine(std::string_view line);

    std::vector<CFtpListingEntry> m_entries;
    int m_nSkipped = 0;
};
