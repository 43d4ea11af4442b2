#pragma once
// NtiFile: the one reader and writer of network init files (".nti"), the node table of a
// tracking network. The file is a plain ini file: the section "[Network Init]" holds one line
// "serial=node" per row, in table order ("serial : node" is read too). Other sections, empty
// lines and comments (";" or "#") are passed over.
//
// The reader takes at most kMaxBytes, kMaxLines lines and kMaxLineLength characters a line: a
// file beyond one of them is refused as a whole, never read in part or into a bigger buffer. It
// checks nothing of the values: whether a row may be used is the table's rule.

#include <QByteArray>

#include <string>
#include <vector>

namespace nti {

inline constexpr const char* kSection = "Network Init";
inline constexpr long long kMaxBytes = 1024 * 1024;
inline constexpr int kMaxLines = 4096;
inline constexpr int kMaxLineLength = 256;

struct Entry {
    std::string serial;  // the key
    std::string node;    // the value
};

enum class ReadStatus { Ok, NoSection, TooLarge, Unreadable };

// The entries of the section, in file order.
ReadStatus Parse(const QByteArray& bytes, std::vector<Entry>& entries);
ReadStatus ReadFile(const std::string& path, std::vector<Entry>& entries);
// Writes the section with the rows into a new file that then replaces the old one; false (the old
// file unchanged) when it cannot be written.
bool WriteFile(const std::string& path, const std::vector<Entry>& rows);

}  // namespace nti
